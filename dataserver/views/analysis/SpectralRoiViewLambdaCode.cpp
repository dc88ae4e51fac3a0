#include "dataserver/views/analysis/SpectralRoiViewLambdaCode.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/analysis/SpectralRoiViewXY.h"
#include "dataserver/views/base/DisplayMode.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CSpectralRoiViewLambdaCode, CRecordingViewLambdaCodeColor)

namespace {

BOOL PrintLambdaCode(CRecordingView* pane, CDC* dc, int item, const RECT* rect, double sx, double sy) {
  return static_cast<CSpectralRoiViewLambdaCode*>(pane)->CRecordingViewLambdaCodeColor::DrawToMetafile(dc, item, rect, sx, sy);
}

}  // namespace

BOOL CSpectralRoiViewLambdaCode::AttachOverlayToDisplay() {
  if (!GetBoundDisplay() || !QueryRecording()) return TRUE;
  if (CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr) overlay->SetOverlayEnabled(TRUE);
  // Every channel goes into the lambda picture; the slider positions are the view's.
  DisplayMode().SetModeWord(0);
  if (m_owner) OnSliceBarMoved(m_owner->GetPlanePosition(), m_owner->GetTimePosition());
  return TRUE;
}

void CSpectralRoiViewLambdaCode::ApplyDrawingTool() { ApplySpectralRoiTool(this, m_owner, FALSE); }

void CSpectralRoiViewLambdaCode::OnOverlayChanged() { OnSpectralRoiOverlayChanged(this, m_owner, FALSE, FALSE); }

void CSpectralRoiViewLambdaCode::OnInitialUpdate() {
  CRecordingViewLambdaCodeColor::OnInitialUpdate();
  AttachOverlayToDisplay();
}

void CSpectralRoiViewLambdaCode::OnDraw(CDC* dc) {
  AttachOverlayToDisplay();
  CRecordingViewLambdaCodeColor::OnDraw(dc);
}

BOOL CSpectralRoiViewLambdaCode::DrawImageFitted(CDC* dc, const RECT* rect) {
  AttachOverlayToDisplay();
  return CRecordingViewLambdaCodeColor::DrawImageFitted(dc, rect);
}

BOOL CSpectralRoiViewLambdaCode::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  AttachOverlayToDisplay();
  return DrawSpectralRoiPaneItem(this, dc, item, rect, scaleX, scaleY, PrintLambdaCode);
}

LRESULT CSpectralRoiViewLambdaCode::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && IsSpectralRoiToolCommand(LOWORD(wParam))) {
        ApplyDrawingTool();
        return 0;
      }
      break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingViewLambdaCodeColor::WindowProc(message, wParam, lParam);
      const BOOL finished = message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
      if (message != WM_MOUSEMOVE || (wParam & MK_LBUTTON)) OnSpectralRoiOverlayChanged(this, m_owner, FALSE, finished);
      return result;
    }
    default:
      break;
  }
  return CRecordingViewLambdaCodeColor::WindowProc(message, wParam, lParam);
}
