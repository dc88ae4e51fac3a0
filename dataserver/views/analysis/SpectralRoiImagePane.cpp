/*
 * Keeps three kinds of image pane in step with the owner view's slider positions, its region tools
 * and its overlay. Drawing and printing first go through AttachOverlayToDisplay, so the base class
 * paints with the overlay enabled and the owner's positions set. Mouse messages run the other way:
 * the base class handles them first, then OverlayChanged looks at the result, posts the measuring
 * command to the parent and updates the tool bar. Tool commands reach the same OverlayChanged
 * through ApplyDrawingTool. The owner pointer may be null, and each use of it is guarded.
 */
#include "dataserver/views/analysis/SpectralRoiImagePane.h"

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

BOOL IsSpectralRoiToolCommand(UINT id) {
  return id == kCmdRoiSelection || id == kCmdRoiRectangle || id == kCmdRoiEllipse || id == kCmdRoiCircle ||
         id == kCmdRoiPolyline || id == kCmdRoiFreeShape || id == kCmdRoiCrossHair;
}

// Gives 0 without an owner or bar, and also when no permitted button is down. With crossHair FALSE
// a pressed cross hair button is skipped, so a pane that may not draw cross hairs gets 0 or the
// mode of another pressed tool.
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

template <class Base>
BOOL CSpectralRoiImagePane<Base>::AttachOverlayToDisplay() {
  // A pane without a display or recording has nothing to attach yet. That counts as success, and
  // the next draw tries again.
  if (!this->GetBoundDisplay() || !this->QueryRecording()) return TRUE;
  if (CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr) overlay->SetOverlayEnabled(TRUE);
  ShowOwnerPositions();
  return TRUE;
}

template <class Base>
void CSpectralRoiImagePane<Base>::ApplyDrawingTool() {
  // Without an overlay the tool has nothing to draw in: the mouse stays with its tool.
  if (!m_owner || !m_owner->Overlay()) return;
  if (m_owner->Bar()) {
    // The mode must be set before OverlayChanged runs, because that method reads the drawing kind
    // back and may press the selection button.
    this->EnableOverlayEditing(SpectralRoiDrawingMode(m_owner, m_singleChannel));
    OverlayChanged(FALSE);
  }
  this->ResetControlBars(CRecordingViewWithOverlay::kDrawingMouseMode);
}

template <class Base>
void CSpectralRoiImagePane<Base>::OverlayChanged(BOOL editFinished) {
  CImageDisplay* display = this->GetBoundDisplay();
  CImageDataStore* store = this->QueryRecording();
  if (!display || !store) return;
  const BOOL listChanged = display->ReadChangeFlag(store, kOverlayFlagListChanged, TRUE);
  // A moved or resized region changes no element set: a finished mouse
  // edit asks for a measurement as well (unchanged regions are reused).
  if ((listChanged || editFinished) && this->GetParent())
    ::PostMessage(this->GetParent()->m_hWnd, WM_COMMAND, CSpectralRoiView::kCmdElementsChanged, 0);
  CSpectralRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  // A finished element left the overlay selecting: the bar's tool follows.
  if (bar && this->GetDrawingKind() == 1 && !bar->m_region.IsButtonDown(kCmdRoiSelection))
    bar->m_region.PressButton(kCmdRoiSelection, TRUE);
  this->RedrawOverlayCells();
  if (bar && bar->m_hWnd) bar->OnOverlayChanged();
}

template <class Base>
void CSpectralRoiImagePane<Base>::OnInitialUpdate() {
  Base::OnInitialUpdate();
  AttachOverlayToDisplay();
}

template <class Base>
void CSpectralRoiImagePane<Base>::OnDraw(CDC* dc) {
  AttachOverlayToDisplay();
  Base::OnDraw(dc);
}

template <class Base>
BOOL CSpectralRoiImagePane<Base>::DrawImageFitted(CDC* dc, const RECT* rect) {
  AttachOverlayToDisplay();
  return Base::DrawImageFitted(dc, rect);
}

template <class Base>
BOOL CSpectralRoiImagePane<Base>::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX,
                                                 double scaleY) {
  // Runs before the arguments are checked, so a rejected item still brings the display up to date.
  AttachOverlayToDisplay();
  if (item != 0 || !dc || !rect) return FALSE;
  if (::GetDeviceCaps(dc->GetSafeHdc(), TECHNOLOGY) != DT_METAFILE && !IsMetafileDC(dc->GetSafeHdc()))
    return Base::DrawToMetafile(dc, item, rect, scaleX, scaleY);
  return this->DrawRenderingFitted(dc, *rect);
}

template <class Base>
LRESULT CSpectralRoiImagePane<Base>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // A high word of 0 means a menu item or a plain button click. Accelerators carry 1 and go on
      // to the base class, as do other notifications.
      if (HIWORD(wParam) == 0 && IsSpectralRoiToolCommand(LOWORD(wParam))) {
        ApplyDrawingTool();
        return 0;
      }
      break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      if (m_singleChannel) AttachOverlayToDisplay();
      const LRESULT result = Base::WindowProc(message, wParam, lParam);
      const BOOL finished = message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
      // Moves without the left button change nothing in the overlay and are skipped. During a drag
      // finished is FALSE, so a command is posted only if the element list changed; releasing the
      // button posts one in any case.
      if (message != WM_MOUSEMOVE || (wParam & MK_LBUTTON)) OverlayChanged(finished);
      return result;
    }
    default:
      break;
  }
  return Base::WindowProc(message, wParam, lParam);
}

template <class Base>
void CSpectralRoiLambdaPane<Base>::ShowOwnerPositions() {
  this->DisplayMode().SetModeWord(0);
  if (this->m_owner) this->OnSliceBarMoved(this->m_owner->GetPlanePosition(), this->m_owner->GetTimePosition());
}

// The template bodies are in this source file, so each base class needs its instantiation here and
// the matching extern line in the header; without it other sources fail to link. Instantiating a
// lambda pane does not explicitly instantiate its base, hence the separate lines.
template class CSpectralRoiImagePane<CRecordingViewXY>;
template class CSpectralRoiImagePane<CRecordingViewLambdaCodeColor>;
template class CSpectralRoiImagePane<CRecordingViewLambdaCodeMaximum>;
template class CSpectralRoiLambdaPane<CRecordingViewLambdaCodeColor>;
template class CSpectralRoiLambdaPane<CRecordingViewLambdaCodeMaximum>;
