#include "dataserver/views/analysis/ScanMeanOfRoiViewXY.h"

#include "dataserver/views/analysis/ScanMeanOfRoiView.h"

IMPLEMENT_DYNCREATE(CScanMeanOfRoiViewXY, CRecordingViewXY)

CImageDataStore* CScanMeanOfRoiViewXY::QueryRecording() const {
  return m_owner ? m_owner->ReferenceImage() : nullptr;
}
