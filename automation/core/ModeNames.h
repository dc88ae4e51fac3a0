#pragma once
// The tool functions' names of scan modes (tag_ScanMode 0 to 5, as the data
// server's recording names them) and special scan modes (tag_SpecialScanMode
// 0 to 4), and the display colour of a wavelength. Each answers a new text,
// empty for a number it does not name.
#include "platform/afx/String.h"

namespace kqv {

// 0 "Point", 1 "Line", 2 "LineSelect", 3 "Plane", 4 "Stack", 5 "ZScan".
CString MakeScanModeName(LONG mode);
// 0 "NoSpecialMode", 1 "FocusStep", 2 "OnTheFly", 3 and 4 "ZScanner".
CString MakeSpecialScanModeName(LONG mode);
// The COLORREF (0x00BBGGRR) of a wavelength in nm from the one wavelength
// colour table (101 to 1199 nm; black below 173 and above 1113 nm); 0 outside.
LONG WavelengthToColor(LONG nanometres);

}  // namespace kqv
