/*
 * Implements the window, grid arithmetic and mouse tracking shared by the palettes, leaving cell
 * drawing to DrawItem. Open creates and places the window, and the mouse handlers turn m_hotIndex
 * into m_chosen. CloseWithChoice then notifies the owner and destroys the window, and derived
 * classes override it to convert m_chosen first. Cell positions are computed on demand by
 * GetItemRect, which both painting and hit testing use.
 */
#include "dataserver/toolbars/controls/PopupPalette.h"

#include <algorithm>

#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/PopupPlacement.h"

IMPLEMENT_DYNAMIC(CPopupPalette, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CPopupPalette, CMiniFrameWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_ACTIVATEAPP, OnActivateApp)
ON_MESSAGE(WM_ACTIVATE, OnActivate)
END_MESSAGE_MAP()

CPopupPalette::~CPopupPalette() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Fewer items than columns narrow the grid: 3 items with m_columns 5 give 3 columns. The minimum
// of 1 prevents a division by zero when there are no items.
int CPopupPalette::Columns() const { return std::max(std::min(m_itemCount, m_columns), 1); }

SIZE CPopupPalette::CalcClientSize() const {
  // Rows round up, and spacing surrounds the grid as well as separating cells. The default 20
  // cells of 50 x 30 in 5 columns make 4 rows and a size of 24 + 250 + 2 = 276 by 20 + 120 + 2 =
  // 142.
  const int columns = Columns(), rows = (m_itemCount + columns - 1) / columns;
  return SIZE{m_spacing * (columns + 1) + columns * m_cellWidth + 2, m_spacing * (rows + 1) + rows * m_cellHeight + 2};
}

BOOL CPopupPalette::GetItemRect(int index, RECT* out) const {
  // On FALSE the output rectangle is left untouched.
  if (!out || index < 0 || index >= m_itemCount) return FALSE;
  const int columns = Columns();
  // With the default sizes, item 7 is in column 2, row 1, so x = 54 * 2 + 4 + 1 = 113 and y = 4 +
  // 34 + 1 = 39.
  const int x = (m_spacing + m_cellWidth) * (index % columns) + m_spacing + 1;
  const int y = m_spacing + (index / columns) * (m_spacing + m_cellHeight) + 1;
  *out = RECT{x, y, x + m_cellWidth, y + m_cellHeight};
  return TRUE;
}

BOOL CPopupPalette::Open(CWnd* owner, UINT commandId, const RECT& anchor) {
  m_owner = owner;
  m_commandId = commandId;
  // m_chosen is not reset here; CPredefinedColorPopup::Open clears it before calling this.
  m_hotIndex = -1;
  m_initialPress = TRUE;
  // A new window is created per opening, since CloseWithChoice destroys the old one.
  if (!Create(nullptr, " ", WS_POPUP, RECT{0, 0, 10, 10}, owner)) return FALSE;
  const SIZE size = CalcClientSize();
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  const RECT r = PlacePopupBeside(anchor, size, desktop);
  MoveWindow(r.left, r.top, size.cx, size.cy, TRUE);
  POINT cursor{};
  if (::GetCursorPos(&cursor)) {
    ScreenToClient(&cursor);
    // Keeps the cursor off the cells, so that releasing the opening press without a move does not
    // choose one.
    if (CellAt(cursor) >= 0) ::SetCursorPos(r.left, r.top);
  }
  ShowWindow(SW_SHOW);
  m_open = true;
  ::SetCapture(m_hWnd);
  SetFocus();
  return TRUE;
}

void CPopupPalette::CloseWithChoice() {
  if (!m_open) return;
  // Clearing the flag first stops a second command if losing the capture, the owner's handler or
  // the window's destruction leads back here.
  m_open = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_owner && ::IsWindow(m_owner->m_hWnd))
    m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(m_commandId, 0), reinterpret_cast<LPARAM>(m_hWnd));
  // Destroyed after the command, so the window handle passed to the owner is still valid while it
  // is handled. The owner must keep this object alive until this call returns.
  DestroyWindow();
}

int CPopupPalette::CellAt(POINT point) const {
  RECT r{};
  for (int i = 0; i < m_itemCount; ++i)
    if (GetItemRect(i, &r) && ::PtInRect(&r, point)) return i;
  return -1;
}

void CPopupPalette::SetHot(int index) {
  if (index == m_hotIndex) return;
  m_hotIndex = index;
  Invalidate(FALSE);
}

void CPopupPalette::OnMouseMove(UINT, CPoint point) {
  RECT r{};
  // The highlight follows the cursor during the opening drag; after a fresh press, leaving the hot
  // cell clears it until another press.
  if (m_initialPress)
    SetHot(CellAt(point));
  else if (m_hotIndex >= 0 && GetItemRect(m_hotIndex, &r) && !::PtInRect(&r, point))
    SetHot(-1);
}

void CPopupPalette::OnLButtonDown(UINT, CPoint point) {
  m_initialPress = FALSE;
  const int at = CellAt(point);
  if (at >= 0) SetHot(at);
}

void CPopupPalette::OnLButtonUp(UINT, CPoint point) {
  if (m_initialPress) {
    m_initialPress = FALSE;
    const int at = CellAt(point);
    if (at < 0) return;  // released outside every cell: stays open
    SetHot(at);
    m_chosen = at;
    CloseWithChoice();
    return;
  }
  // Acts on the pressed cell, whatever the release point. If the drag left that cell, m_hotIndex
  // is -1 and m_chosen keeps its earlier value.
  if (m_hotIndex >= 0) m_chosen = m_hotIndex;
  CloseWithChoice();
}

void CPopupPalette::OnLButtonDblClk(UINT flags, CPoint point) {
  // Runs both halves of a click, because the double-click message replaces the second button-down.
  OnLButtonDown(flags, point);
  OnLButtonUp(flags, point);
}

void CPopupPalette::OnKeyDown(UINT, UINT, UINT) { CloseWithChoice(); }

LRESULT CPopupPalette::OnActivateApp(WPARAM active, LPARAM thread) {
  if (!active) CloseWithChoice();
  return DefWindowProc(WM_ACTIVATEAPP, active, thread);
}

LRESULT CPopupPalette::OnActivate(WPARAM state, LPARAM other) {
  TrackModelessActivation(m_hWnd, state);
  return DefWindowProc(WM_ACTIVATE, state, other);
}

void CPopupPalette::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(&client);
  // The background is filled here because OnEraseBkgnd reports the erase as done without drawing;
  // the edges go on top of it.
  FillRectFast(dc, client, GetSysColor(COLOR_BTNFACE));
  FillRectFast(dc, RECT{0, 0, client.right, 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRectFast(dc, RECT{0, 0, 1, client.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRectFast(dc, RECT{0, client.bottom - 1, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillRectFast(dc, RECT{client.right - 1, 0, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW));
  RECT cell{};
  for (int i = 0; i < m_itemCount; ++i)
    if (GetItemRect(i, &cell)) DrawItem(dc, cell, i == m_hotIndex, FALSE, i);
  ::EndPaint(m_hWnd, &paint);
}
