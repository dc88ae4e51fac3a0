#include "dataserver/views/analysis/MeanOfLineViewXT.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"
#include "dataserver/views/analysis/MeanOfLineView.h"
#include "dataserver/views/analysis/ThresholdMarks.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CMeanOfLineViewXT, CRecordingViewXT)

namespace {

// The display's marking colours of the samples below (255) and above (254)
// the threshold window.
constexpr int kMarkBelow = 8, kMarkAbove = 9;

}  // namespace

CMeanOfLineViewXT::CMeanOfLineViewXT() = default;

BOOL CMeanOfLineViewXT::SelectImageCell(int) {
  SetModeWord(kModeWord);
  return TRUE;
}

void CMeanOfLineViewXT::OnInitialUpdate() {
  CRecordingViewXT::OnInitialUpdate();
  SelectImageCell(0);
  m_drawingMode = 10;
  if (CMeanOfLineDialogBar* bar = m_owner ? m_owner->Bar() : nullptr) bar->SelectRectangleMode();
  ResetControlBars(1);
}

void CMeanOfLineViewXT::MarkThresholds() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  CMeanOfLineDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !store || !store->HasData()) return;
  SelectImageCell(0);
  MarkThresholdChannel(display, store, bar ? bar->m_currentChannel : -1);
}

void CMeanOfLineViewXT::OnDraw(CDC* dc) {
  BeginUpdate();
  MarkThresholds();
  CRecordingViewXT::OnDraw(dc);
  EndUpdate();
}

void CMeanOfLineViewXT::AfterCellDrawn(HDC dc, int index, const RECT& cell) {
  // The selection is part of the image wherever the cell is drawn: on the
  // screen and fitted into a rectangle.
  if (index == 0 && m_owner) CTimeImageRectangle::Draw(*this, m_owner->Overlay(), dc, cell);
}

BOOL CMeanOfLineViewXT::DrawImageFitted(CDC* dc, const RECT* rect) {
  BeginUpdate();
  MarkThresholds();
  const BOOL drawn = CRecordingViewXT::DrawImageFitted(dc, rect);
  EndUpdate();
  return drawn;
}

BOOL CMeanOfLineViewXT::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  if (index != 0 || !dc || !rect) return FALSE;
  BeginUpdate();
  MarkThresholds();
  // A metafile's item is the pane's share many times over: the image is
  // stretched into it, not drawn at window size into its corner.
  const bool metafile = IsMetafileDC(dc->GetSafeHdc());
  const BOOL drawn = metafile ? DrawShownImageFitted(dc, *rect)
                              : CRecordingViewXT::DrawToMetafile(dc, index, rect, scaleX, scaleY);
  EndUpdate();
  if (drawn && !metafile && m_owner) CTimeImageRectangle::DrawOverPrinted(*this, m_owner->Overlay(), dc->GetSafeHdc(), *rect);
  return drawn;
}

void CMeanOfLineViewXT::ApplyDrawingMode() {
  CMeanOfLineDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  m_drawingMode = !bar ? 0 : bar->IsSelectionMode() ? 1 : bar->IsRectangleMode() ? 10 : 0;
  RedrawOverlayChange();
  ResetControlBars(1);
}

BOOL CMeanOfLineViewXT::ApplyThresholds() {
  CImageDisplay* display = GetBoundDisplay();
  CMeanOfLineDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !bar) return FALSE;
  for (int c = 0; c < bar->m_channelCount; ++c) {
    display->Parameters().SetRangeFirst(c, bar->GetLowThreshold(c));
    display->Parameters().SetRangeLast(c, bar->GetHighThreshold(c));
  }
  display->Parameters().SetPlane(bar->m_currentChannel);
  MarkThresholds();
  return TRUE;
}

BOOL CMeanOfLineViewXT::ApplyThresholdColors() {
  CImageDisplay* display = GetBoundDisplay();
  CMeanOfLineDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !bar) return FALSE;
  display->Parameters().m_defaultColors[kMarkBelow] = bar->m_lowColorValue;
  display->Parameters().m_defaultColors[kMarkAbove] = bar->m_highColorValue;
  display->Parameters().SetPlane(bar->m_currentChannel);
  RefreshDisplayImage();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return TRUE;
}

void CMeanOfLineViewXT::RedrawOverlayChange() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CMeanOfLineViewXT::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_owner && m_rectangle.OnPaneMessage(*this, m_owner->Overlay(), message, lParam, m_drawingMode,
                                           CMeanOfLineView::kCmdSelectionChanged, [this] {
                                             if (CMeanOfLineDialogBar* bar = m_owner->Bar()) bar->SelectSelectionMode();
                                           }))
    return 0;
  return CRecordingViewXT::WindowProc(message, wParam, lParam);
}
