#pragma once
// The recording's part of the status window's figures: objective, depth,
// sizes, lasers, illumination, averaging, next-scan memory and the scan
// time from its scan controller. Read under the recording's lock on the
// UI thread; the scan time keeps its previous value when the call fails.
#include "dataserver/toolbars/tools/StatusLayout.h"

class COleRecording;

void GatherStatusFigures(COleRecording& recording, StatusFigures& figures);
