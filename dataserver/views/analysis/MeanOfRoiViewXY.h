#pragma once
// CMeanOfRoiViewXY: the image pane of the mean-of-regions view: the image
// with the region overlay, which the mode bar's tools draw and edit. Every
// change of the overlay's element set asks the view to measure again
// (command 3011); a finished element brings the selection tool back.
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
  // The bar's per-channel thresholds become the display's.
  void ApplyThresholds();
  void ApplyThresholdColors();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CMeanOfRoiView* m_owner = nullptr;
  BOOL m_editFinished = FALSE;
};
