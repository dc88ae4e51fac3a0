/*
 * Draws a fixed palette as a grid of cells and turns a click into a selected index. Painting and
 * hit testing both take their rectangles from GetCellRect, so a colour reacts exactly where it is
 * drawn and a change of the grid reaches both. The cells follow the present client size, so the
 * window may be larger than the size CalcSize gives. GetSelectedColor indexes the palette with
 * m_selected unchecked, so the index has to stay between 0 and kColorCount - 1.
 */
#include "dataserver/toolbars/measure/ProfileColorSelectWindow.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/ControlWindowClass.h"

IMPLEMENT_DYNCREATE(CProfileColorSelectWindow, CWnd)

BEGIN_MESSAGE_MAP(CProfileColorSelectWindow, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

const COLORREF CProfileColorSelectWindow::kColors[kColorCount] = {
    RGB(0, 0, 255),     RGB(0, 0, 192),     RGB(0, 255, 0),     RGB(255, 0, 0),   RGB(0, 0, 128),
    RGB(0, 192, 0),     RGB(192, 0, 0),     RGB(128, 0, 128),   RGB(0, 128, 0),   RGB(128, 0, 0),
    RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(0, 128, 128),   RGB(128, 128, 0), RGB(255, 255, 0),
    RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),  RGB(0, 0, 0),
};

CProfileColorSelectWindow::~CProfileColorSelectWindow() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CProfileColorSelectWindow::CreateIn(CWnd* parent, UINT id) {
  LPCSTR className = OwnDrawnControlClass();
  return parent && className && CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent, id);
}

BOOL CProfileColorSelectWindow::CalcSize(RECT* out) const {
  if (!out) return FALSE;
  *out = RECT{0, 0, 2 * (m_gap + 5 * m_columns + m_border), 2 * m_border + 7 * m_gap + 10 * m_rows};
  return TRUE;
}

RECT CProfileColorSelectWindow::Cell(int column, int row) const {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  RECT inner = client;
  ::InflateRect(&inner, -m_border, -m_border);
  // Worked out in doubles so that a size that does not divide evenly spreads its remainder over
  // the cells. At 36 x 91 the inner area is 32 x 87, a cell is 10 x 10, and Cell(2, 1) spans 24 to
  // 34 across and 13 to 23 down.
  const double cw = (inner.right - inner.left - (m_columns - 1) * m_gap) / static_cast<double>(m_columns);
  const double ch = (inner.bottom - inner.top - (m_rows - 1) * m_gap) / static_cast<double>(m_rows);
  const RECT r{inner.left + static_cast<int>((cw + m_gap) * column), inner.top + static_cast<int>((ch + m_gap) * row),
               inner.left + static_cast<int>(cw * (column + 1) + m_gap * column),
               inner.top + static_cast<int>(ch * (row + 1) + m_gap * row)};
  RECT clipped{};
  ::IntersectRect(&clipped, &r, &inner);
  return clipped;
}

RECT CProfileColorSelectWindow::GetCellRect(int index) const {
  if (index < 0 || index >= kColorCount) return RECT{};
  if (index < 2) return Cell(2, index);
  // Index 7 gives column 5 % 3 = 2 and row 5 / 3 + 2 = 3; the last index, 19, lands in column 2 of
  // row 7.
  return Cell((index - 2) % 3, (index - 2) / 3 + 2);
}

RECT CProfileColorSelectWindow::GetPreviewRect() const {
  const RECT first = Cell(0, 0), last = Cell(1, 1);
  return RECT{first.left, first.top, last.right, last.bottom};
}

void CProfileColorSelectWindow::PaintInto(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // The whole client area has to be filled here, since OnEraseBkgnd erases nothing.
  FillRectFast(dc, client, face);
  Draw3dFrame(dc, client, TRUE);
  const RECT preview = GetPreviewRect();
  Draw3dFrame(dc, preview, TRUE);
  RECT swatch = preview;
  ::InflateRect(&swatch, -2, -2);
  FillRectFast(dc, swatch, RGB(0, 0, 0));
  ::InflateRect(&swatch, -1, -1);
  FillRectFast(dc, swatch, GetSelectedColor());
  for (int i = 0; i < kColorCount; ++i) {
    // A button-face ring, a black frame, the colour.
    RECT r = GetCellRect(i);
    FrameRectColor(dc, r, face);
    ::InflateRect(&r, -1, -1);
    FrameRectColor(dc, r, RGB(0, 0, 0));
    ::InflateRect(&r, -1, -1);
    FillRectFast(dc, r, kColors[i]);
  }
}

void CProfileColorSelectWindow::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc) PaintInto(dc);
  ::EndPaint(m_hWnd, &paint);
}

void CProfileColorSelectWindow::OnLButtonDown(UINT, CPoint point) {
  for (int i = 0; i < kColorCount; ++i) {
    const RECT r = GetCellRect(i);
    // A click in a gap, on the border or on the preview hits no cell and changes nothing.
    if (!::PtInRect(&r, point)) continue;
    // Stored before the message is posted, so the parent reads the new colour when it handles the
    // message.
    m_selected = i;
    Invalidate(FALSE);
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    return;
  }
}
