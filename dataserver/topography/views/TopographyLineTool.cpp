// The topography image pane's line tool: the profile lines are line
// elements of the stack's overlay, drawn and dragged by the overlay's editor
// while the pane keeps the view told that they moved.
#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/topography/views/TopographyIsoLinesView.h"
#include "dataserver/topography/views/TopographyView.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

namespace {

// The stack's overlay with one use the caller drops; null without one.
CVectorOverlay* StackOverlay(CTopographyView* view) {
  // A null view or a missing stack also ends as null, so callers need to test only the overlay
  // before using it and calling DropUse.
  CImageDataStore* stack = view ? view->GetStack() : nullptr;
  CVectorOverlay* overlay = nullptr;
  return stack && stack->GetOverlay(1, &overlay) ? overlay : nullptr;
}

// A line across the middle of the store's image in the colour.
void AddMiddleLine(CVectorOverlay* overlay, CImageDataStore* store, COLORREF colour) {
  // Accepting a null overlay or store lets callers pass on what they looked up without testing it
  // first.
  if (!overlay || !store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  const double middle = g.m_nLines / 2;
  const OverlayPoint across[2] = {{0, middle}, {static_cast<double>(g.m_nSamples), middle}};
  // The new element is taken to be the last one, so the colour goes to index count - 1, and only
  // when the element was really added.
  if (overlay->AddElement(kOverlayLine, 2, across)) overlay->SetElementColor(overlay->GetElementCount() - 1, colour);
}

}  // namespace

// The use taken by StackOverlay is given back before returning, so this can be asked on each mouse
// move without piling up uses.
BOOL CTopographyIsoLinesView::IsOverlayActive() const {
  CVectorOverlay* overlay = StackOverlay(GetTopographyView());
  if (!overlay) return FALSE;
  const BOOL shown = overlay->IsOverlayEnabled();
  overlay->DropUse();
  return shown;
}

BOOL CTopographyIsoLinesView::UpdateMouseCapture() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  // A width chosen in the overlay (a selected line's) goes to the bar when it changed something.
  RECT area{};
  // The area itself is not read; the call serves as the test for a pending change. It is made
  // before OnOverlayEdited below deals with that change.
  if (bar && display && store && IsOverlayActive() && display->GetDirtyRect(store, &area, FALSE)) {
    const int width = display->GetLineWidth(store);
    if (width != -1) bar->SetProfileLineWidth(std::clamp(width, 1, 6));
  }
  const BOOL changed = OnOverlayEdited();
  // Paints the invalidated part now instead of when the message queue runs empty, so a dragged
  // line keeps up with the mouse.
  if (m_hWnd) ::UpdateWindow(m_hWnd);
  return changed;
}

void CTopographyIsoLinesView::StartLineTool() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  // Done even without a bar; only the choice between drawing and selecting depends on it.
  ResetControlBars(kLineToolMode);
  if (!bar) return;
  EnableOverlayEditing(bar->IsSetLineMode() ? kOverlayLine : kOverlaySelect);
  UpdateMouseCapture();
}

void CTopographyIsoLinesView::ApplyLineWidth() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDisplay* display = GetBoundDisplay();
  ResetControlBars(kLineToolMode);
  if (!bar || !display || !QueryRecording()) return;
  // The bar is the source here, the reverse of UpdateMouseCapture, which then runs to show the
  // result and may write the display's width back to the bar.
  display->SetLineWidth(QueryRecording(), bar->GetProfileLineWidth(), FALSE);
  UpdateMouseCapture();
}

void CTopographyIsoLinesView::ApplyLineColor() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDisplay* display = GetBoundDisplay();
  ResetControlBars(kLineToolMode);
  if (!bar || !display || !QueryRecording()) return;
  display->SetColor(QueryRecording(), static_cast<int>(bar->GetProfileColor()), FALSE);
  UpdateMouseCapture();
}

// Prepares the overlay for a press that has not reached the editor yet: OnLineToolMouse calls this
// first and then hands the press to the base class.
void CTopographyIsoLinesView::BeginProfileLine() {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  CVectorOverlay* overlay = StackOverlay(view);
  if (!bar || !overlay) {
    if (overlay) overlay->DropUse();
    return;
  }
  const BOOL drawing = bar->IsSetLineMode();
  TopographyProfileLine first{};
  // In "Move line" mode without a line, one is made so the press has something to drag. The height
  // map sets its size if it has data, otherwise the shown image does.
  if (!GetOverlayLine(0, &first)) {
    // Something to move; a drawn line needs none.
    if (!drawing) AddMiddleLine(overlay, map && map->HasData() ? map : QueryRecording(), bar->GetProfileColor());
  } else {
    // A new line replaces them all; a moved first line leaves its parallels behind.
    int lines = 0;
    for (int i = 0; i < overlay->GetElementCount(); ++i) lines += overlay->GetElementType(i) == kOverlayLine;
    // Runs from the end so that a removal does not shift the indices still to be visited, and
    // skips elements of other types. With three lines in "Move line" mode, lines goes 3, 2, 1: the
    // last two are removed and the first stays. In "Set line" mode all three go.
    for (int i = overlay->GetElementCount() - 1; i >= 0; --i) {
      if (overlay->GetElementType(i) != kOverlayLine) continue;
      if (drawing || lines > 1) overlay->RemoveElement(i);
      --lines;
    }
  }
  overlay->DropUse();
  EnableOverlayEditing(drawing ? kOverlayLine : kOverlaySelect);
  if (CImageDisplay* display = GetBoundDisplay(); display && QueryRecording())
    display->SetColor(QueryRecording(), static_cast<int>(bar->GetProfileColor()), FALSE);
}

BOOL CTopographyIsoLinesView::OnLineToolMouse(UINT message, WPARAM wParam, POINT at, LRESULT* result) {
  CTopographyView* view = GetTopographyView();
  const bool ctrl = (wParam & MK_CONTROL) != 0;
  const RECT& image = GetImageRect();
  // PtInRect leaves out the right and bottom edges, so a press exactly on them is not on the
  // image.
  const bool inside = ::PtInRect(&image, at) != FALSE;
  // A sent message is finished before the drag goes on, so the view follows every handled move; a
  // posted one waits until this handler has returned.
  auto tellView = [&](bool send) {
    if (!view || !view->m_hWnd) return;
    const LPARAM from = reinterpret_cast<LPARAM>(m_hWnd);
    if (send) ::SendMessage(view->m_hWnd, WM_COMMAND, CTopographyView::kCmdProfileLineMoved, from);
    else ::PostMessage(view->m_hWnd, WM_COMMAND, CTopographyView::kCmdProfileLineMoved, from);
  };
  *result = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      // The press is used up even when no parallel line could be added, so it never starts a drag.
      if (ctrl) {
        AddParallelLine(at);
        return TRUE;
      }
      if (!inside || !IsOverlayActive()) return FALSE;
      // Must come before the base class sees the press, since it removes old lines and sets the
      // editing mode that the press acts in.
      BeginProfileLine();
      *result = CRecordingViewXY::WindowProc(message, wParam, MAKELPARAM(at.x, at.y));
      UpdateMouseCapture();
      {
        // The drag stays on the image.
        RECT screen = image;
        ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&screen.left));
        ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&screen.right));
        // ClipCursor needs screen coordinates, hence the two converted corners. The result is kept
        // so that the release lifts only a confinement made here.
        m_cursorConfined = ::ClipCursor(&screen);
      }
      return TRUE;
    case WM_MOUSEMOVE:
      if (ctrl) return TRUE;
      *result = CRecordingViewXY::WindowProc(message, wParam, MAKELPARAM(at.x, at.y));
      // The base class gets moves outside the image too, but the view is told only of those inside
      // with the button down.
      if (inside && (wParam & MK_LBUTTON) && IsOverlayActive()) {
        UpdateMouseCapture();
        tellView(true);
      }
      return TRUE;
    case WM_LBUTTONUP:
      if (ctrl) return TRUE;
      *result = CRecordingViewXY::WindowProc(message, wParam, MAKELPARAM(at.x, at.y));
      if (m_cursorConfined) ::ClipCursor(nullptr);
      m_cursorConfined = FALSE;
      // Unlike the move, this does not ask for inside, so the line's final place is reported even
      // when the button comes up off the image.
      if (IsOverlayActive()) {
        UpdateMouseCapture();
        tellView(false);
      }
      return TRUE;
    default: return FALSE;
  }
}

void CTopographyIsoLinesView::OnInitialUpdate() {
  CRecordingViewXY::OnInitialUpdate();
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  if (bar) {
    bar->SelectSetLineMode();
    TopographyProfileLine first{};
    CVectorOverlay* overlay = StackOverlay(view);
    // A line already in the overlay is kept. The default line takes its size from the stack, not
    // from the height map as in BeginProfileLine.
    if (!GetOverlayLine(0, &first)) AddMiddleLine(overlay, view->GetStack(), bar->GetProfileColor());
    if (overlay) overlay->DropUse();
    if (CImageDisplay* display = GetBoundDisplay(); display && QueryRecording()) {
      display->SetLineWidth(QueryRecording(), bar->GetProfileLineWidth(), FALSE);
      display->SetColor(QueryRecording(), static_cast<int>(bar->GetProfileColor()), FALSE);
    }
  }
  // Runs without a bar as well, after the base class has finished its own initial update.
  UpdateTiltControls();
}
