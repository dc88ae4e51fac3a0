#pragma once
// CVolumeSourceList: the recordings the volume dialogs offer: neither
// spectral, mean-of-regions nor animation data; with a plane minimum, only
// stacks of more planes than that.
#include "dataserver/operations/CalculationSourceList.h"

class CVolumeSourceList : public CCalculationSourceList {
 public:
  explicit CVolumeSourceList(int morePlanesThan = 0) : m_morePlanesThan(morePlanesThan) {}
  BOOL AcceptRecording(CRecordingDocument* recording) override;

 private:
  int m_morePlanesThan;
};
