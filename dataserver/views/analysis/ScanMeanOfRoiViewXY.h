#pragma once
// CScanMeanOfRoiViewXY: the image pane of the scan-mean-of-regions view:
// the image the regions were drawn on, which is whichever of the window's
// two stores does not hold the means.
//
// Ownership: created by CScanMeanOfRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/modes/RecordingViewXY.h"

class CScanMeanOfRoiView;

class CScanMeanOfRoiViewXY : public CRecordingViewXY {
  DECLARE_DYNCREATE(CScanMeanOfRoiViewXY)
 public:
  CScanMeanOfRoiViewXY() = default;

  void SetOwner(CScanMeanOfRoiView* owner) { m_owner = owner; }
  CImageDataStore* QueryRecording() const override;

 private:
  CScanMeanOfRoiView* m_owner = nullptr;
};
