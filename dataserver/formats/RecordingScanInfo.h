#pragma once
// Binds a recording's parameter tree to the neutral scan-information tree:
// the recording, its lasers, tracks with their four channel collections,
// timers and markers, value by value through the objects' own accessors.
// Values the objects do not carry are written as 0 or left out (texts).
#include "dataserver/formats/ScanInfoItem.h"
#include "platform/base/WinTypes.h"

class COleRecording;

// The tree of a recording; of the data channels only those a scan needs.
CScanInfoItem ScanInfoOfRecording(COleRecording& recording);

// Applies the values of a tree to a recording and appends the items of its
// collections to the recording's (nothing is removed first). FALSE when an
// item cannot be created; what was applied until then stays.
BOOL ApplyScanInfo(const CScanInfoItem& info, COleRecording& recording);
