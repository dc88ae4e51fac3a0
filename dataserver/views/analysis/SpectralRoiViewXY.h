#pragma once
// CSpectralRoiViewXY: the single-channel image pane of the spectral-region
// view: the spectral channel at the slice bar's lambda position with the
// region overlay, which the mode bar's tools draw and edit (regions and
// cross hairs). Every change of the overlay's element set asks the view to
// measure again (command 3011); a finished element brings the selection
// tool back. Drawn into a metafile it is a picture of its bitmap.
//
// The helpers below are shared with the two lambda panes.
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/modes/RecordingViewXY.h"

class CSpectralRoiView;

// The overlay drawing mode of the bar's pressed tool (0 none, 1 selection,
// 2 polyline, 4 free shape, 8 ellipse, 9 circle, 10 rectangle, 23 cross
// hair when allowed).
// The bar's region tool commands (selection to cross hair).
BOOL IsSpectralRoiToolCommand(UINT id);
int SpectralRoiDrawingMode(const CSpectralRoiView* owner, BOOL crossHair);
// Applies the bar's tool to the pane's overlay, then handles the change.
void ApplySpectralRoiTool(CRecordingViewWithOverlay* pane, CSpectralRoiView* owner, BOOL crossHair);
// After an edit: capture follows drawing, a changed element set posts 3011
// to the owning view, a finished element selects the selection tool again.
void OnSpectralRoiOverlayChanged(CRecordingViewWithOverlay* pane, CSpectralRoiView* owner, BOOL crossHair,
                                 BOOL editFinished);
// Item 0 of a pane: into a metafile as its bitmap, fitted and centred;
// elsewhere the pane's own printing. FALSE for other items or no context.
BOOL DrawSpectralRoiPaneItem(CRecordingView* pane, CDC* dc, int item, const RECT* rect, double scaleX, double scaleY,
                             BOOL (*print)(CRecordingView*, CDC*, int, const RECT*, double, double));

class CSpectralRoiViewXY : public CRecordingViewXY {
  DECLARE_DYNCREATE(CSpectralRoiViewXY)
 public:
  CSpectralRoiViewXY() = default;

  void SetOwner(CSpectralRoiView* owner) { m_owner = owner; }
  // The display shows the channel at the owner's lambda position with the
  // image window's current overlay.
  BOOL AttachOverlayToDisplay();
  void ApplyDrawingTool();
  void OnOverlayChanged();
  // The overlay's current element removed (the Delete key, command 2418).
  void DeleteCurrentElement();

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSpectralRoiView* m_owner = nullptr;
};
