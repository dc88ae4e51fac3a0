#pragma once
// CRecordingViewSplitXT: an x-t image per channel and one of all channels, side by side.
#include "dataserver/views/modes/RecordingViewSplitTimeImages.h"

class CRecordingViewSplitXT : public CRecordingViewSplitTimeImages {
  DECLARE_DYNCREATE(CRecordingViewSplitXT)
 public:
  CRecordingViewSplitXT() : CRecordingViewSplitTimeImages(0x2002, TRUE) {}
};
