/*
 * Paints the lambda-maximum picture with the region overlay on it. Each drawing path (screen,
 * fitted image, metafile) runs AttachOverlayToDisplay before the base class paints, so the
 * overlay, the mode word and the owner's plane and time are set first. Mouse input goes the other
 * way: the base handles it, then the owner's side hears of the overlay change.
 */
#include "dataserver/views/analysis/SpectralRoiViewLambdaMaximum.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/analysis/SpectralRoiViewXY.h"
#include "dataserver/views/base/DisplayMode.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CSpectralRoiViewLambdaMaximum, CRecordingViewLambdaCodeMaximum)

namespace {

// The qualified call skips virtual dispatch; a plain DrawToMetafile would land in the override
// below, which passes this function on again. The cast requires a pane of this class.
BOOL PrintLambdaMaximum(CRecordingView* pane, CDC* dc, int item, const RECT* rect, double sx, double sy) {
  return static_cast<CSpectralRoiViewLambdaMaximum*>(pane)->CRecordingViewLambdaCodeMaximum::DrawToMetafile(dc, item, rect, sx, sy);
}

}  // namespace

BOOL CSpectralRoiViewLambdaMaximum::AttachOverlayToDisplay() {
  // Without a display or recording there is nothing to set up, which counts as success.
  if (!GetBoundDisplay() || !QueryRecording()) return TRUE;
  if (CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr) overlay->SetOverlayEnabled(TRUE);
  // Every channel goes into the lambda picture; the slider positions are the view's.
  DisplayMode().SetModeWord(0);
  if (m_owner) OnSliceBarMoved(m_owner->GetPlanePosition(), m_owner->GetTimePosition());
  return TRUE;
}

void CSpectralRoiViewLambdaMaximum::ApplyDrawingTool() { ApplySpectralRoiTool(this, m_owner, FALSE); }

void CSpectralRoiViewLambdaMaximum::OnOverlayChanged() { OnSpectralRoiOverlayChanged(this, m_owner, FALSE, FALSE); }

void CSpectralRoiViewLambdaMaximum::OnInitialUpdate() {
  CRecordingViewLambdaCodeMaximum::OnInitialUpdate();
  AttachOverlayToDisplay();
}

void CSpectralRoiViewLambdaMaximum::OnDraw(CDC* dc) {
  AttachOverlayToDisplay();
  CRecordingViewLambdaCodeMaximum::OnDraw(dc);
}

BOOL CSpectralRoiViewLambdaMaximum::DrawImageFitted(CDC* dc, const RECT* rect) {
  AttachOverlayToDisplay();
  return CRecordingViewLambdaCodeMaximum::DrawImageFitted(dc, rect);
}

BOOL CSpectralRoiViewLambdaMaximum::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  AttachOverlayToDisplay();
  return DrawSpectralRoiPaneItem(this, dc, item, rect, scaleX, scaleY, PrintLambdaMaximum);
}

LRESULT CSpectralRoiViewLambdaMaximum::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // High word 0 means a menu choice or button click; accelerators (1) and other notifications
      // go to the base.
      if (HIWORD(wParam) == 0 && IsSpectralRoiToolCommand(LOWORD(wParam))) {
        ApplyDrawingTool();
        return 0;
      }
      break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      // The base runs first, so the change is reported after its handling of the message. Button
      // up and double click report a finished edit, button down and dragging an unfinished one;
      // moves without the left button report nothing.
      const LRESULT result = CRecordingViewLambdaCodeMaximum::WindowProc(message, wParam, lParam);
      const BOOL finished = message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
      if (message != WM_MOUSEMOVE || (wParam & MK_LBUTTON)) OnSpectralRoiOverlayChanged(this, m_owner, FALSE, finished);
      return result;
    }
    default:
      break;
  }
  return CRecordingViewLambdaCodeMaximum::WindowProc(message, wParam, lParam);
}
