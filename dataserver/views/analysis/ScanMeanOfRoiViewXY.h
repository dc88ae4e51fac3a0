#pragma once
// CScanMeanOfRoiViewXY: the image pane of the scan-mean-of-regions view:
// the image the regions were drawn on, which is whichever of the window's
// two stores does not hold the means, with the regions over it. Plane
// images are painted with the regions as the display's overlay; line
// layouts as their plain x-z section.
//
// Ownership: created by CScanMeanOfRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/modes/RecordingViewXY.h"

class CScanMeanOfRoiView;
class CVectorOverlay;

class CScanMeanOfRoiViewXY : public CRecordingViewXY {
  DECLARE_DYNCREATE(CScanMeanOfRoiViewXY)
 public:
  CScanMeanOfRoiViewXY() = default;

  void SetOwner(CScanMeanOfRoiView* owner) { m_owner = owner; }
  CImageDataStore* QueryRecording() const override;
  // The display's mode word for the image: 0x2181 for line layouts (line
  // scans, one line through planes and time), else 0x180.
  static DWORD ModeWord(CImageDataStore* image);
  // The display's overlay of plane images becomes a copy of the regions:
  // those of the main store's recording moved into its image when that
  // store is not the means and its scan used regions, else those of the
  // second store's recording as they stand; empty when neither has any.
  void ApplyRoiOverlay();
  // That copy; null when there are none. The caller releases it.
  CVectorOverlay* CopyShownRegions() const;

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Into a metafile (the clipboard's copy): the pane's picture fitted with
  // its aspect; other devices as the image view prints.
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

 private:
  // Before a paint: the mode word, the shown plane and time.
  void PrepareDisplay();

  CScanMeanOfRoiView* m_owner = nullptr;
};
