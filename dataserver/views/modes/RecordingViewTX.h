#pragma once
// CRecordingViewTX: time across, the scanned line down.
#include "dataserver/views/modes/RecordingViewTimeImages.h"

class CRecordingViewTX : public CRecordingViewTimeImages {
  DECLARE_DYNCREATE(CRecordingViewTX)
 public:
  CRecordingViewTX() : CRecordingViewTimeImages(0x1009, FALSE) {}
};
