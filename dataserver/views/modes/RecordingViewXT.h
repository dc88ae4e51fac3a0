#pragma once
// CRecordingViewXT: the scanned line across, time down.
#include "dataserver/views/modes/RecordingViewTimeImages.h"

class CRecordingViewXT : public CRecordingViewTimeImages {
  DECLARE_DYNCREATE(CRecordingViewXT)
 public:
  CRecordingViewXT() : CRecordingViewTimeImages(0x2002, TRUE) {}
};
