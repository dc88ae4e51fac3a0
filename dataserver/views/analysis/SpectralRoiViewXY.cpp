#include "dataserver/views/analysis/SpectralRoiViewXY.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/base/DisplayMode.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CSpectralRoiViewXY, CRecordingViewXY)

namespace {

constexpr DWORD kSingleChannelWord = IDisplayMode::kSingleChannel;

BOOL PrintXY(CRecordingView* pane, CDC* dc, int item, const RECT* rect, double sx, double sy) {
  return static_cast<CSpectralRoiViewXY*>(pane)->CRecordingViewXY::DrawToMetafile(dc, item, rect, sx, sy);
}

}  // namespace

BOOL IsSpectralRoiToolCommand(UINT id) {
  return id == kCmdRoiSelection || id == kCmdRoiRectangle || id == kCmdRoiEllipse || id == kCmdRoiCircle ||
         id == kCmdRoiPolyline || id == kCmdRoiFreeShape || id == kCmdRoiCrossHair;
}

int SpectralRoiDrawingMode(const CSpectralRoiView* owner, BOOL crossHair) {
  CSpectralRoiDialogBar* bar = owner ? owner->Bar() : nullptr;
  if (!bar) return 0;
  // In the bar's order; a later pressed button wins.
  struct Tool {
    int command, mode;
  } const tools[] = {{kCmdRoiSelection, 1}, {kCmdRoiPolyline, 2}, {kCmdRoiEllipse, 8}, {kCmdRoiFreeShape, 4},
                     {kCmdRoiCircle, 9},    {kCmdRoiRectangle, 10}, {kCmdRoiCrossHair, 23}};
  int mode = 0;
  for (const Tool& t : tools)
    if ((crossHair || t.command != kCmdRoiCrossHair) && bar->m_region.IsButtonDown(t.command)) mode = t.mode;
  return mode;
}

void ApplySpectralRoiTool(CRecordingViewWithOverlay* pane, CSpectralRoiView* owner, BOOL crossHair) {
  if (!pane) return;
  if (owner && owner->Overlay() && owner->Bar()) {
    const int mode = SpectralRoiDrawingMode(owner, crossHair);
    pane->EnableOverlayEditing(mode);
    OnSpectralRoiOverlayChanged(pane, owner, crossHair, FALSE);
  }
  pane->ResetControlBars(CRecordingViewWithOverlay::kDrawingMouseMode);
}

void OnSpectralRoiOverlayChanged(CRecordingViewWithOverlay* pane, CSpectralRoiView* owner, BOOL,
                                 BOOL editFinished) {
  CImageDisplay* display = pane ? pane->GetBoundDisplay() : nullptr;
  CImageDataStore* store = pane ? pane->QueryRecording() : nullptr;
  if (!display || !store) return;
  const BOOL listChanged = display->ReadChangeFlag(store, kOverlayFlagListChanged, TRUE);
  // A moved or resized region changes no element set: a finished mouse
  // edit asks for a measurement as well (unchanged regions are reused).
  if ((listChanged || editFinished) && pane->GetParent())
    ::PostMessage(pane->GetParent()->m_hWnd, WM_COMMAND, CSpectralRoiView::kCmdElementsChanged, 0);
  CSpectralRoiDialogBar* bar = owner ? owner->Bar() : nullptr;
  // A finished element left the overlay selecting: the bar's tool follows.
  if (bar && pane->GetDrawingKind() == 1 && !bar->m_region.IsButtonDown(kCmdRoiSelection))
    bar->m_region.PressButton(kCmdRoiSelection, TRUE);
  pane->RedrawOverlayCells();
  if (bar && bar->m_hWnd) bar->OnOverlayChanged();
}

BOOL DrawSpectralRoiPaneItem(CRecordingView* pane, CDC* dc, int item, const RECT* rect, double scaleX, double scaleY,
                             BOOL (*print)(CRecordingView*, CDC*, int, const RECT*, double, double)) {
  if (!pane || item != 0 || !dc || !rect) return FALSE;
  if (::GetDeviceCaps(dc->GetSafeHdc(), TECHNOLOGY) != DT_METAFILE && !IsMetafileDC(dc->GetSafeHdc()))
    return print(pane, dc, item, rect, scaleX, scaleY);
  HBITMAP bitmap = pane->RenderToBitmap(TRUE);
  if (!bitmap) return FALSE;
  const BOOL drawn = DrawBitmapFitted(dc->GetSafeHdc(), *rect, bitmap);
  ::DeleteObject(bitmap);
  return drawn;
}

BOOL CSpectralRoiViewXY::AttachOverlayToDisplay() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return TRUE;
  if (CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr) overlay->SetOverlayEnabled(TRUE);
  if (m_owner) {
    // One channel, frame or time-image form alike: the lambda slider's.
    const int lambda = m_owner->GetLambdaPosition();
    DisplayMode().SetModeWithPlane(kSingleChannelWord, lambda);
    if (GetPlanePosition() != m_owner->GetPlanePosition() || GetTimePosition() != m_owner->GetTimePosition())
      SetPositions(m_owner->GetPlanePosition(), m_owner->GetTimePosition());
  }
  return TRUE;
}

void CSpectralRoiViewXY::ApplyDrawingTool() { ApplySpectralRoiTool(this, m_owner, TRUE); }

void CSpectralRoiViewXY::OnOverlayChanged() { OnSpectralRoiOverlayChanged(this, m_owner, TRUE, FALSE); }

void CSpectralRoiViewXY::DeleteCurrentElement() {
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (overlay && overlay->GetCurrentElementIndex() >= 0) overlay->RemoveElement(overlay->GetCurrentElementIndex());
  OnSpectralRoiOverlayChanged(this, m_owner, TRUE, TRUE);
}

void CSpectralRoiViewXY::OnInitialUpdate() {
  CRecordingViewXY::OnInitialUpdate();
  AttachOverlayToDisplay();
}

void CSpectralRoiViewXY::OnDraw(CDC* dc) {
  AttachOverlayToDisplay();
  CRecordingViewXY::OnDraw(dc);
}

BOOL CSpectralRoiViewXY::DrawImageFitted(CDC* dc, const RECT* rect) {
  AttachOverlayToDisplay();
  return CRecordingViewXY::DrawImageFitted(dc, rect);
}

BOOL CSpectralRoiViewXY::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  AttachOverlayToDisplay();
  return DrawSpectralRoiPaneItem(this, dc, item, rect, scaleX, scaleY, PrintXY);
}

LRESULT CSpectralRoiViewXY::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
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
      AttachOverlayToDisplay();
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      const BOOL finished = message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
      if (message != WM_MOUSEMOVE || (wParam & MK_LBUTTON)) OnSpectralRoiOverlayChanged(this, m_owner, TRUE, finished);
      return result;
    }
    default:
      break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
