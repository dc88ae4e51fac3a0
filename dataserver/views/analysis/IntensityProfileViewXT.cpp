/*
 * Shows the line-time image and lets the user draw the selection rectangle on it. The rectangle
 * lives in the owner's overlay; this pane draws it after the image cell and routes mouse messages
 * to the rectangle helper before the base class sees them. The bar's buttons decide the drawing
 * mode, and a finished change reaches the owner as a command.
 */
#include "dataserver/views/analysis/IntensityProfileViewXT.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/views/analysis/IntensityProfileView.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CIntensityProfileViewXT, CRecordingViewXT)

BOOL CIntensityProfileViewXT::SelectImageCell(int) {
  // The index is ignored, as this pane has a single cell. Drawing calls this first so that the
  // base class works with this pane's mode word.
  SetModeWord(kModeWord);
  return TRUE;
}

void CIntensityProfileViewXT::OnInitialUpdate() {
  CRecordingViewXT::OnInitialUpdate();
  SelectImageCell(0);
  // 10 is the rectangle mode of UpdateDrawingMode; the bar's button is set to match, so both start
  // out alike.
  m_drawingMode = 10;
  if (CIntensityProfileDialogBar* bar = m_owner ? m_owner->Bar() : nullptr) bar->SelectRectangleMode();
  ResetControlBars(1);
}

void CIntensityProfileViewXT::OnDraw(CDC* dc) {
  SelectImageCell(0);
  CRecordingViewXT::OnDraw(dc);
}

void CIntensityProfileViewXT::AfterCellDrawn(HDC dc, int index, const RECT& cell) {
  // The selection is part of the image wherever the cell is drawn: on the
  // screen and fitted into a rectangle.
  if (index == 0 && m_owner) CTimeImageRectangle::Draw(*this, m_owner->Overlay(), dc, cell);
}

BOOL CIntensityProfileViewXT::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  if (index != 0 || !dc || !rect) return FALSE;
  SelectImageCell(0);
  // The base class's printing does not bring the selection along, so it is drawn over the result.
  // The metafile branch goes through the fitted drawing instead and does not use the two scales.
  if (!IsMetafileDC(dc->GetSafeHdc())) {
    if (!CRecordingViewXT::DrawToMetafile(dc, index, rect, scaleX, scaleY)) return FALSE;
    if (m_owner) CTimeImageRectangle::DrawOverPrinted(*this, m_owner->Overlay(), dc->GetSafeHdc(), *rect);
    return TRUE;
  }
  BeginUpdate();
  const BOOL drawn = DrawShownImageFitted(dc, *rect);
  EndUpdate();
  return drawn;
}

void CIntensityProfileViewXT::UpdateDrawingMode() {
  CIntensityProfileDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  // Mode 1 selects, 10 draws a rectangle and 0 does neither, which also applies without a bar.
  m_drawingMode = !bar ? 0 : bar->IsSelectionMode() ? 1 : bar->IsRectangleMode() ? 10 : 0;
  RedrawOverlayChange();
  ResetControlBars(1);
}

void CIntensityProfileViewXT::RedrawOverlayChange() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CIntensityProfileViewXT::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The owner is tested first because the overlay and the callback both go through it. A message
  // the helper consumes ends here.
  if (m_owner && m_rectangle.OnPaneMessage(*this, m_owner->Overlay(), message, lParam, m_drawingMode,
                                           CIntensityProfileView::kCmdSelectionFromImage, [this] {
                                             if (CIntensityProfileDialogBar* bar = m_owner->Bar())
                                               bar->SelectSelectionMode();
                                           }))
    return 0;
  return CRecordingViewXT::WindowProc(message, wParam, lParam);
}
