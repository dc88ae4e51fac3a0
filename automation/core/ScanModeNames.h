#pragma once
// The names of the recording's scan modes as the data server keeps them in
// its ScanMode text: 0 "Point", 1 "Line", 2 "LineSelect", 3 "Plane",
// 4 "Stack", 5 "ZScan"; empty for any other number.
#include "platform/afx/String.h"

namespace kqv {

enum : LONG { kScanModePoint = 0, kScanModeLine, kScanModeLineSelect, kScanModePlane, kScanModeStack, kScanModeZScan };

CString MakeScanModeName(LONG mode);

}  // namespace kqv
