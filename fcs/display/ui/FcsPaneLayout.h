#pragma once
// The pane tree of the FCS multi-pane views: the data server's tree,
// reporting this library's messages (28826 for a bad pane path).
#include "dataserver/display/PaneLayout.h"
#include "fcs/display/data/FcsMessages.h"

inline CPaneLayout::Messages FcsPaneLayoutMessages() { return {kMsgFcsPanePath, kMsgFcsSplitLowOnMemory}; }
