#pragma once
// CMeanOfRoiViewXY: the image pane of the mean-of-regions view: the image
// with the region overlay, which the mode bar's tools draw and edit. Every
// change of the overlay's element set asks the view to measure again
// (command 3011); a finished element brings the selection tool back. Plane
// images are painted as the mode's threshold display: the samples of the
// bar's threshold channel below its lower threshold in the lower threshold
// colour, those above its upper one in the upper colour. Line layouts
// (z-scans, one line through planes and time) show the plain section.
//
// Ownership: created by CMeanOfRoiView::CreatePanes, a child of that view.
// Threads: the user-interface thread.
#include "dataserver/views/modes/RecordingViewXY.h"

class CMeanOfRoiView;

class CMeanOfRoiViewXY : public CRecordingViewXY {
  DECLARE_DYNCREATE(CMeanOfRoiViewXY)
 public:
  CMeanOfRoiViewXY() = default;

  void SetOwner(CMeanOfRoiView* owner) { m_owner = owner; }
  // The drawing mode of the mode bar's pressed tool (none: 0).
  void ApplyDrawingTool();
  // After an edit: a changed element set posts 3011 to the view; a
  // finished element selects the selection tool again.
  void OnOverlayChanged();
  // The display's mode word of the mode for the recording: the threshold
  // display for plane images, the plain x-z section for line layouts.
  static DWORD LayoutModeWord(CImageDataStore* store);
  // The bar's per-channel thresholds become the display's.
  void ApplyThresholds();
  // The bar's two threshold colours become the display's marking colours.
  void ApplyThresholdColors();

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Before a paint: the mode word, and for plane images the marks of the
  // bar's threshold channel at the shown plane and time (none for a channel
  // the statistics cannot read).
  void PrepareThresholdDisplay();

  CMeanOfRoiView* m_owner = nullptr;
  BOOL m_editFinished = FALSE;
};
