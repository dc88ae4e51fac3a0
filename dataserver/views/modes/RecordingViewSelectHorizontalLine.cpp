/*
 * Draws a line over the image at the selected image line, m_line, and lets the user or a linked
 * client move it. A drag writes m_line through LineUnder, a client through
 * SetSelectedLinePosition, and OnDraw and NearLine turn it into a window row with LineRow. The
 * link to the document is bound in OnInitialUpdate and unbound in the destructor. The end of a
 * drag is reported through the selection interface.
 */
#include "dataserver/views/modes/RecordingViewSelectHorizontalLine.h"

#include <algorithm>
#include <cstdlib>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/OverlayLine.h"
#include "dataserver/views/modes/SelectionLinkBinding.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"

IMPLEMENT_DYNCREATE(CRecordingViewSelectHorizontalLine, CRecordingViewXY)

LinkResult CLineSelectionInterface::Op4(LinkWord x, LinkWord y) {
  // The two words carry the addresses of the caller's doubles, which the view fills directly.
  return m_view.GetSelectedLinePosition(reinterpret_cast<double*>(x), reinterpret_cast<double*>(y));
}

LinkResult CLineSelectionInterface::Op5(LinkWord xLow, LinkWord xHigh, LinkWord yLow, LinkWord yHigh) {
  return m_view.SetSelectedLinePosition(DoubleOfLinkWords(xLow, xHigh), DoubleOfLinkWords(yLow, yHigh));
}

CRecordingViewSelectHorizontalLine::~CRecordingViewSelectHorizontalLine() {
  // The body runs before the members are destroyed, so m_selection still exists while it is
  // unbound.
  if (CRecordingDocument* document = GetRecordingDocument())
    UnbindSelectionLink<ILineSelectionLink>(document->m_xLineSelectionLink, m_selection);
}

BOOL CRecordingViewSelectHorizontalLine::Axis(LineAxis* axis) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return FALSE;
  axis->lines = static_cast<int>(store->GetGeometry().m_nLines);
  axis->step = store->GetVoxelSizeY();
  store->GetPositionAndRotation(axis->originX, axis->originY, axis->rotation);
  return axis->lines > 0;
}

void CRecordingViewSelectHorizontalLine::OnInitialUpdate() {
  CRecordingViewXY::OnInitialUpdate();
  LineAxis axis;
  if (Axis(&axis)) m_line = axis.lines / 2;
  if (CRecordingDocument* document = GetRecordingDocument())
    BindSelectionLink<ILineSelectionLink>(document->m_xLineSelectionLink, m_selection);
}

BOOL CRecordingViewSelectHorizontalLine::GetSelectedLinePosition(double* x, double* y) {
  LineAxis axis;
  // Without data x and y keep the caller's values; the result is TRUE in both cases.
  if (Axis(&axis)) LinePosition(axis, m_line, x, y);
  return TRUE;
}

// A position set from outside repaints but does not call OnSelectedLineChanged; only the end of a
// drag reports.
BOOL CRecordingViewSelectHorizontalLine::SetSelectedLinePosition(double x, double y) {
  LineAxis axis;
  if (Axis(&axis)) m_line = LineThrough(axis, x, y, m_line);
  if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

BOOL CRecordingViewSelectHorizontalLine::LineRow(int line, LONG* y) const {
  SIZE size{};
  RECT image{};
  if (!GetImageSize(&size) || !CalcImageRect(&image)) return FALSE;
  *y = image.top + static_cast<LONG>((2LL * line + 1) * (image.bottom - image.top) / (2LL * size.cy));
  return TRUE;
}

BOOL CRecordingViewSelectHorizontalLine::LineUnder(POINT pt, int* line) { return HitTestInside(pt, nullptr, line); }

// With the line at row 211 and a distance of 20, rows 191 to 231 count as near, between the
// image's left and right edges inclusive.
BOOL CRecordingViewSelectHorizontalLine::NearLine(POINT pt, int distance) const {
  RECT image{};
  LONG row = 0;
  return LineRow(m_line, &row) && CalcImageRect(&image) && pt.x >= image.left && pt.x <= image.right &&
         std::abs(pt.y - row) <= distance;
}

void CRecordingViewSelectHorizontalLine::OnDraw(CDC* dc) {
  // The lock covers both image and line; there is no return before the unlock at the end.
  LockView();
  ShowFirstSection();
  CRecordingViewXY::OnDraw(dc);
  RECT image{};
  LONG row = 0;
  if (CalcImageRect(&image) && LineRow(m_line, &row)) {
    // The image rectangle is in client coordinates, so the scroll position is added for drawing:
    // row 211 scrolled by 200 is drawn at 411.
    const CPoint scroll = GetScrollPosition();
    DrawOverlayLine(dc->GetSafeHdc(), POINT{image.left + scroll.x, row + scroll.y},
                    POINT{image.right + scroll.x, row + scroll.y}, kLineColour, 1);
  }
  UnlockView();
}

LRESULT CRecordingViewSelectHorizontalLine::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign: while the mouse is captured it can be left of or above the window,
  // and 0xFFFB must read as -5, not 65531.
  const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN:
      // LineUnder already moves the line to the pressed row, so the selection can change without
      // any mouse move.
      if (NearLine(pt, kCatchDistance) && LineUnder(pt, &m_line)) {
        m_dragging = TRUE;
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
      }
      return 0;
    case WM_MOUSEMOVE:
      ::SetCursor(m_dragging || NearLine(pt, kCatchDistance - 1)
                      ? ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kLineCursor))
                      : ::LoadCursor(nullptr, IDC_ARROW));
      if ((wParam & MK_LBUTTON) && m_dragging && LineUnder(pt, &m_line)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP:
      if (m_dragging) {
        // The drag is over before the report goes out, so IsDragging is FALSE during it.
        m_dragging = FALSE;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        OnSelectedLineChanged();
      }
      return 0;
    // Handled here so that default processing does not replace the cursor chosen at the mouse
    // move.
    case WM_SETCURSOR:
      return 0;
    default:
      break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
