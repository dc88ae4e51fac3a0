#pragma once
// CScanMeanOfRoiViewXY: the image pane of the scan-mean-of-regions view:
// the image the regions were drawn on, which is whichever of the window's
// two stores does not hold the means, with the regions over it. Plane
// images are painted in the regions' display (the regions in the store's
// region slot); line layouts as their plain x-z section.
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
  // The display's mode word for the image: 0x2181 for line layouts (line
  // scans, one line through planes and time), else 0x180.
  static DWORD ModeWord(CImageDataStore* image);
  // The means' regions into the image's region slot (plane images only).
  void ApplyRoiOverlay();

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;

 private:
  // Before a paint: the mode word, the shown plane and time, the regions.
  void PrepareDisplay();

  CScanMeanOfRoiView* m_owner = nullptr;
};
