/*
 * Shows a five by five grid whose top left two by two block is a preview of the selected colour,
 * with the 21 choices in the other cells. Cell and GetPreviewRect derive the layout from the
 * current client size, and painting and clicking share it. A click or SelectColor changes
 * m_selected, from which the preview is painted; only a click also notifies the parent.
 */
#include "dataserver/toolbars/controls/ColorSelectWindow.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/ControlWindowClass.h"

IMPLEMENT_DYNCREATE(CColorSelectWindow, CWnd)

BEGIN_MESSAGE_MAP(CColorSelectWindow, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

const COLORREF CColorSelectWindow::kColors[kColorCount] = {
    RGB(0, 255, 0),     RGB(0, 192, 0),     RGB(0, 128, 0),   RGB(255, 0, 0),   RGB(192, 0, 0),
    RGB(128, 0, 0),     RGB(0, 0, 255),     RGB(0, 0, 192),   RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(0, 128, 128), RGB(128, 128, 0), RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
    RGB(0, 0, 0),
};

CColorSelectWindow::~CColorSelectWindow() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CColorSelectWindow::CreateIn(CWnd* parent, UINT id) {
  LPCSTR className = OwnDrawnControlClass();
  // The 10 by 10 rectangle is just a starting size; CalcSize gives the size the grid is designed
  // for.
  return parent && className && CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent, id);
}

BOOL CColorSelectWindow::CalcSize(RECT* out) const {
  if (!out) return FALSE;
  // This is 2 * (2 + 25 + 2) = 58. Without the borders and four gaps, 50 pixels remain, or 10 for
  // each of the five cells.
  const int side = 2 * (m_border + 5 * m_columns + 2 * m_gap);
  *out = RECT{0, 0, side, side};
  return TRUE;
}

// Compares the full 32-bit value, so a colour with anything in its high byte matches no entry.
BOOL CColorSelectWindow::SelectColor(COLORREF color) {
  int found = -1;
  for (int i = 0; i < kColorCount; ++i)
    if (kColors[i] == color) found = i;
  if (found < 0) return FALSE;
  m_selected = found;
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

RECT CColorSelectWindow::Cell(int column, int row) const {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  RECT inner = client;
  InflateRect(&inner, -m_border, -m_border);
  const double cw = (inner.right - inner.left - (m_columns - 1) * m_gap) / static_cast<double>(m_columns);
  const double ch = (inner.bottom - inner.top - (m_rows - 1) * m_gap) / static_cast<double>(m_rows);
  // Edges are computed from the fractional size and then truncated, so rounding errors don't add
  // up across the grid. At 58 wide, column 2 runs from 2 + 11 * 2 = 24 to 2 + 30 + 2 = 34.
  RECT r{inner.left + static_cast<int>((cw + m_gap) * column), inner.top + static_cast<int>((ch + m_gap) * row),
         inner.left + static_cast<int>(cw * (column + 1) + m_gap * column),
         inner.top + static_cast<int>(ch * (row + 1) + m_gap * row)};
  RECT clipped{};
  IntersectRect(&clipped, &r, &inner);
  return clipped;
}

RECT CColorSelectWindow::GetCellRect(int index) const {
  if (index < 0 || index >= kColorCount) return RECT{};
  // The first six entries sit to the right of the preview, in columns 2 to 4 of the top two rows;
  // the rest fill rows 2 to 4. Index 4 lands in column 3, row 1, and index 13 in column 2, row 3.
  if (index < 6) return Cell(index % 3 + 2, index / 3);
  return Cell((index - 6) % 5, (index - 6) / 5 + 2);
}

RECT CColorSelectWindow::GetPreviewRect() const {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  RECT inner = client;
  InflateRect(&inner, -m_border, -m_border);
  const double cw = (inner.right - inner.left - (m_columns - 1) * m_gap) / static_cast<double>(m_columns);
  const double ch = (inner.bottom - inner.top - (m_rows - 1) * m_gap) / static_cast<double>(m_rows);
  // Covers two cells and the gap between them: at 58 wide it spans 2 to 23, one pixel short of
  // column 2.
  return RECT{inner.left, inner.top, inner.left + m_gap + static_cast<int>(2 * cw),
              inner.top + m_gap + static_cast<int>(2 * ch)};
}

void CColorSelectWindow::PaintInto(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  // Tracks the area not yet painted. Nothing erases the background beforehand, so whatever is left
  // here gets the button colour at the end, without painting over the cells.
  HRGN rest = CreateRectRgnIndirect(&client);
  auto exclude = [&](const RECT& r) {
    HRGN cell = CreateRectRgnIndirect(&r);
    CombineRgn(rest, rest, cell, RGN_DIFF);
    DeleteObject(cell);
  };
  Draw3dFrame(dc, client, TRUE);
  RECT outer = client;
  InflateRect(&outer, -1, -1);
  // Takes the outermost pixel out of the remaining area so that the final fill doesn't cover the
  // frame.
  HRGN inside = CreateRectRgnIndirect(&outer);
  CombineRgn(rest, rest, inside, RGN_AND);
  DeleteObject(inside);
  const RECT preview = GetPreviewRect();
  Draw3dFrame(dc, preview, TRUE);
  RECT swatch = preview;
  InflateRect(&swatch, -2, -2);
  FillRectFast(dc, swatch, RGB(0, 0, 0));
  RECT fill = swatch;
  InflateRect(&fill, -1, -1);
  FillRectFast(dc, fill, GetSelectedColor());
  exclude(preview);
  for (int i = 0; i < kColorCount; ++i) {
    const RECT r = GetCellRect(i);
    FillRectFast(dc, r, RGB(0, 0, 0));
    RECT in = r;
    InflateRect(&in, -1, -1);
    FillRectFast(dc, in, kColors[i]);
    exclude(r);
  }
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRgn(dc, rest, face);
  DeleteObject(face);
  DeleteObject(rest);
}

void CColorSelectWindow::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc) PaintInto(dc);
  ::EndPaint(m_hWnd, &paint);
}

void CColorSelectWindow::OnLButtonDown(UINT, CPoint point) {
  for (int i = 0; i < kColorCount; ++i) {
    const RECT r = GetCellRect(i);
    // A click on a gap, the border or the preview matches no cell and changes nothing.
    if (!::PtInRect(&r, point)) continue;
    // Set before the message is posted, so the parent reads the new colour when it handles the
    // command.
    m_selected = i;
    Invalidate(FALSE);
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    return;
  }
}
