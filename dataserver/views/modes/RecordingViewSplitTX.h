#pragma once
// CRecordingViewSplitTX: a t-x image per channel and one of all channels, stacked.
#include "dataserver/views/modes/RecordingViewSplitTimeImages.h"

class CRecordingViewSplitTX : public CRecordingViewSplitTimeImages {
  DECLARE_DYNCREATE(CRecordingViewSplitTX)
 public:
  CRecordingViewSplitTX() : CRecordingViewSplitTimeImages(0x1009, FALSE) {}
};
