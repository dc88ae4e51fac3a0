/*
 * Shows the recording's image with its region overlay, lets the user edit the regions, and marks
 * the samples outside the threshold window of the bar's current channel. Mouse, key and delete
 * messages go to the base view first; the overlay change they may have caused is then handled in
 * one place, which posts a recalculation to the parent window. Each of the three drawing paths
 * sets the display mode, position and threshold marks before the base view paints. Tool,
 * thresholds and mark colours are read from the owner's dialog bar, so the steps that need it are
 * skipped when owner or bar is null.
 */
#include "dataserver/views/analysis/MeanOfRoiViewXY.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/analysis/ThresholdMarks.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CMeanOfRoiViewXY, CRecordingViewXY)

namespace {

// The display's marking colours of the samples below (index 255) and above
// (254) the threshold window.
constexpr int kMarkBelow = 8, kMarkAbove = 9;

// A further drawing tool needs its command id here and its kind number in ApplyDrawingTool;
// without the id the command falls through to the base view.
bool IsToolCommand(UINT id) {
  return id == kCmdRoiSelection || id == kCmdRoiRectangle || id == kCmdRoiEllipse || id == kCmdRoiCircle ||
         id == kCmdRoiPolyline || id == kCmdRoiFreeShape;
}

}  // namespace

void CMeanOfRoiViewXY::ApplyDrawingTool() {
  CMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (bar) {
    // Kind 0 stays when the bar reports no tool. The tests are not exclusive: if several were
    // true, the last one would win.
    int kind = 0;
    if (bar->IsSelectionTool()) kind = 1;
    if (bar->IsPolylineTool()) kind = 2;
    if (bar->IsEllipseTool()) kind = 8;
    if (bar->IsFreeShapeTool()) kind = 4;
    if (bar->IsCircleTool()) kind = 9;
    if (bar->IsRectangleTool()) kind = 10;
    EnableOverlayEditing(kind);
    OnOverlayChanged();
  }
  ResetControlBars(kDrawingMouseMode);
}

void CMeanOfRoiViewXY::OnOverlayChanged() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return;
  // The editor's own handling takes the change and select requests first;
  // the element-set flag is this pane's. A moved or resized region changes
  // no element set, so a finished mouse edit asks for a measurement too
  // (the job measures again only the regions whose mask changed).
  const BOOL listChanged = display->ReadChangeFlag(store, kOverlayFlagListChanged, TRUE);
  CMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  // Kind 1 is selection. When the pane is back at it while the bar still shows a shape tool, the
  // bar is brought into line.
  if (bar && GetDrawingKind() == 1 && !bar->IsSelectionTool()) bar->SelectSelectionTool();
  RedrawOverlayCells();
  // Posted, not sent, so the parent recalculates only after the current message has been handled.
  if ((listChanged || m_editFinished) && GetParent())
    ::PostMessage(GetParent()->m_hWnd, WM_COMMAND, CMeanOfRoiView::kCmdRecalculate, 0);
  // Cleared so that one finished edit asks for one measurement and a later call does not repeat
  // it.
  m_editFinished = FALSE;
  if (bar && bar->m_hWnd) bar->RefreshRoiTable();
}

// Writes only the display's range parameters; nothing is redrawn here.
void CMeanOfRoiViewXY::ApplyThresholds() {
  CImageDisplay* display = GetBoundDisplay();
  CMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (!display || !bar) return;
  for (int c = 0; c < bar->GetChannelCount(); ++c) {
    display->Parameters().SetRangeFirst(c, bar->GetLowThreshold(c));
    display->Parameters().SetRangeLast(c, bar->GetHighThreshold(c));
  }
}

void CMeanOfRoiViewXY::ApplyThresholdColors() {
  CImageDisplay* display = GetBoundDisplay();
  CMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  if (display && bar) {
    display->Parameters().m_defaultColors[kMarkBelow] = bar->m_lowColorValue;
    display->Parameters().m_defaultColors[kMarkAbove] = bar->m_highColorValue;
    RefreshDisplayImage();
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Example: 1 line, 20 planes and 50 time points give kXY; with 512 lines the same recording gives
// kMeanOfRoi, unless its image kind is 1 or 9.
DWORD CMeanOfRoiViewXY::LayoutModeWord(CImageDataStore* store) {
  if (!store) return IDisplayMode::kMeanOfRoi;
  const CImageGeometry g = store->GetGeometry();
  const int kind = store->GetImageKind();
  // The XY view paints these as their x-z section whatever the word says.
  const bool lineLayout = kind == 1 || kind == 9 || (g.m_nLines < 2 && g.m_nPlanes > 1 && g.m_nTimePoints > 1);
  return lineLayout ? IDisplayMode::kXY : IDisplayMode::kMeanOfRoi;
}

void CMeanOfRoiViewXY::PrepareThresholdDisplay() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store || !store->HasData()) return;
  const DWORD word = LayoutModeWord(store);
  DisplayMode().SetModeWord(word);
  // The mode word is already set at this point; a line layout gets neither the section position
  // nor threshold marks.
  if (word != IDisplayMode::kMeanOfRoi) return;
  DisplayPosition().SetSectionZ(GetPlanePosition());
  DisplayPosition().SetTimeIndex(GetTimePosition());
  CMeanOfRoiDialogBar* bar = m_owner ? m_owner->Bar() : nullptr;
  MarkThresholdChannel(display, store, bar ? bar->m_currentChannel : -1);
}

void CMeanOfRoiViewXY::OnDraw(CDC* dc) {
  BeginUpdate();
  PrepareThresholdDisplay();
  CRecordingViewXY::OnDraw(dc);
  EndUpdate();
}

BOOL CMeanOfRoiViewXY::DrawImageFitted(CDC* dc, const RECT* rect) {
  BeginUpdate();
  PrepareThresholdDisplay();
  // The result is held in a variable so that EndUpdate still runs before the return and the pair
  // stays balanced.
  const BOOL drawn = CRecordingViewXY::DrawImageFitted(dc, rect);
  EndUpdate();
  return drawn;
}

BOOL CMeanOfRoiViewXY::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  BeginUpdate();
  PrepareThresholdDisplay();
  const BOOL drawn = CRecordingViewXY::DrawToMetafile(dc, index, rect, scaleX, scaleY);
  EndUpdate();
  return drawn;
}

LRESULT CMeanOfRoiViewXY::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && IsToolCommand(LOWORD(wParam))) {
        // The command id is not passed on: the kind comes from the bar's state, so the bar must
        // have switched tools before this command arrives.
        ApplyDrawingTool();
        return 0;
      }
      if (HIWORD(wParam) == 0 && LOWORD(wParam) == kDeleteElements) {
        const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
        m_editFinished = TRUE;
        OnOverlayChanged();
        return result;
      }
      break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      // Button-up example: the flag becomes TRUE, OnOverlayChanged posts command 3011 even if the
      // element list is unchanged, then resets the flag. Button-down and drag moves leave it
      // FALSE, so they post only when the list changed.
      m_editFinished = message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
      // Moves without the left button held are skipped, which spares a cell redraw and a table
      // refresh on plain hovering.
      if (message != WM_MOUSEMOVE || (wParam & MK_LBUTTON)) OnOverlayChanged();
      return result;
    }
    case WM_KEYDOWN: {
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      // Any key counts as a finished edit, since the base view's handling does not tell here
      // whether a region was moved.
      m_editFinished = TRUE;
      OnOverlayChanged();
      return result;
    }
    default:
      break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
