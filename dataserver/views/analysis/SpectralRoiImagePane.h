#pragma once
// CSpectralRoiImagePane<Base>: what the three image panes of the
// spectral-region view share. The pane shows its picture with the region
// overlay, which the bar's region tools draw and edit; every change of the
// overlay's element set asks the view to measure again (command 3011), and a
// finished element brings the selection tool back. Drawn into a metafile it
// is a picture of its bitmap.
//
// A pane says in ShowOwnerPositions what it shows at the view's slider
// positions. The single-channel pane also draws cross hairs and sets its
// display again before each mouse message. CSpectralRoiLambdaPane<Base> is
// the two lambda panes' form.
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/modes/RecordingViewLambdaCodeColor.h"
#include "dataserver/views/modes/RecordingViewLambdaCodeMaximum.h"
#include "dataserver/views/modes/RecordingViewXY.h"

class CSpectralRoiView;

// The bar's region tool commands (selection to cross hair).
BOOL IsSpectralRoiToolCommand(UINT id);
// The overlay drawing mode of the bar's pressed tool (0 none, 1 selection,
// 2 polyline, 4 free shape, 8 ellipse, 9 circle, 10 rectangle, 23 cross
// hair when allowed).
int SpectralRoiDrawingMode(const CSpectralRoiView* owner, BOOL crossHair);

template <class Base>
class CSpectralRoiImagePane : public Base {
 public:
  void SetOwner(CSpectralRoiView* owner) { m_owner = owner; }
  // The display shows the owner's slider positions with the image window's
  // current overlay.
  BOOL AttachOverlayToDisplay();
  // Applies the bar's tool to the overlay, then handles the change.
  void ApplyDrawingTool();
  void OnOverlayChanged() { OverlayChanged(FALSE); }

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Item 0: into a metafile as the pane's bitmap, fitted and centred;
  // elsewhere the base's printing. FALSE for other items or no context.
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

 protected:
  explicit CSpectralRoiImagePane(BOOL singleChannel) : m_singleChannel(singleChannel) {}

  // Called by AttachOverlayToDisplay when there are a display and a
  // recording, with or without an owner.
  virtual void ShowOwnerPositions() = 0;
  // After an edit: capture follows drawing, a changed element set posts 3011
  // to the owning view, a finished element selects the selection tool again.
  void OverlayChanged(BOOL editFinished);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CSpectralRoiView* m_owner = nullptr;

 private:
  const BOOL m_singleChannel;
};

template <class Base>
class CSpectralRoiLambdaPane : public CSpectralRoiImagePane<Base> {
 protected:
  CSpectralRoiLambdaPane() : CSpectralRoiImagePane<Base>(FALSE) {}

  // Every channel goes into the lambda picture at the owner's plane and time.
  void ShowOwnerPositions() override;
};

extern template class CSpectralRoiImagePane<CRecordingViewXY>;
extern template class CSpectralRoiImagePane<CRecordingViewLambdaCodeColor>;
extern template class CSpectralRoiImagePane<CRecordingViewLambdaCodeMaximum>;
extern template class CSpectralRoiLambdaPane<CRecordingViewLambdaCodeColor>;
extern template class CSpectralRoiLambdaPane<CRecordingViewLambdaCodeMaximum>;
