/*
 * Runs a grid popup from opening press to reported choice. Open sizes the window from its items,
 * places it, lays out the cells and captures the mouse. The mouse handlers then move m_hotIndex,
 * and a release over an item copies it to m_selectedIndex and raises m_selectionMade before Close
 * notifies the toolbar. Hit testing and painting both read the rectangles that LayoutItems stored
 * in the items, so layout has to come before either. m_open limits Close to one notification per
 * opening.
 */
#include "dataserver/toolbars/controls/KqvToolbarPopup.h"

#include <algorithm>

#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/PopupPlacement.h"
#include "dataserver/toolbars/controls/ToolbarButtonFace.h"

IMPLEMENT_DYNCREATE(CKqvToolbarPopup, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CKqvToolbarPopup, CMiniFrameWnd)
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

namespace {
// Rounds up, so 7 items in columns of 3 need (7 + 2) / 3 = 3. A divisor of zero or less gives 0,
// which the callers raise to 1.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

CKqvToolbarPopup::~CKqvToolbarPopup() {
  ClearItems();
  // The window may not have been created yet. PostNcDestroy is overridden as empty, so destroying
  // the window does not delete this object again, as the frame class default would.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

void CKqvToolbarPopup::AddItem(CToolbarButton* item) {
  // Replaces whatever state and style the item was constructed with, so a separator or hidden item
  // becomes an ordinary visible one here.
  item->m_state = kButtonEnabled;
  item->m_style = 0;
  item->m_ditherWhenDown = 0;
  m_items.push_back(item);
}

void CKqvToolbarPopup::ClearItems() {
  for (CToolbarButton* item : m_items) delete item;
  m_items.clear();
  // Both indexes would otherwise point at deleted items; OnMouseMove uses m_hotIndex on m_items
  // without a range check.
  m_hotIndex = -1;
  m_selectedIndex = -1;
}

CToolbarButton* CKqvToolbarPopup::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index] : nullptr;
}

void CKqvToolbarPopup::SetLayout(int rows, int columns, BOOL columnFirst) {
  m_rows = rows, m_columns = columns, m_columnFirst = columnFirst;
}

int CKqvToolbarPopup::EffectiveColumns() const {
  const int n = GetItemCount();
  // One dimension is set and the other follows from the item count. With 10 items, columnFirst and
  // m_columns 4 give 4 columns by 3 rows; without it, m_rows 2 gives 5 columns by 2 rows. The
  // lower limit of 1 keeps the divisions in LayoutItems valid.
  return m_columnFirst ? std::max(m_columns, 1) : std::max(CeilDiv(n, std::max(m_rows, 1)), 1);
}

int CKqvToolbarPopup::EffectiveRows() const {
  const int n = GetItemCount();
  return m_columnFirst ? std::max(CeilDiv(n, std::max(m_columns, 1)), 1) : std::max(m_rows, 1);
}

// All cells share the largest natural width and height, but at least the minimum cell size. Six 24
// x 20 cells in 3 columns and 2 rows, with spacing 2 and border 3, need 72 + 4 + 6 + 2 = 84 by 40
// + 2 + 6 + 2 = 50.
SIZE CKqvToolbarPopup::CalcSize() {
  int cw = m_minCellWidth, ch = m_minCellHeight;
  for (CToolbarButton* item : m_items) {
    const SIZE s = item->GetNaturalSize();
    cw = std::max<int>(cw, s.cx), ch = std::max<int>(ch, s.cy);
  }
  const int columns = EffectiveColumns(), rows = EffectiveRows();
  return SIZE{cw * columns + (columns - 1) * m_spacing + 2 * m_border + 2,
              ch * rows + (rows - 1) * m_spacing + 2 * m_border + 2};
}

void CKqvToolbarPopup::LayoutItems(const RECT& client) {
  int cw = m_minCellWidth, ch = m_minCellHeight;
  for (CToolbarButton* item : m_items) {
    const SIZE s = item->GetNaturalSize();
    cw = std::max<int>(cw, s.cx), ch = std::max<int>(ch, s.cy);
  }
  const int columns = EffectiveColumns(), rows = EffectiveRows();
  for (int i = 0; i < GetItemCount(); ++i) {
    // Column-first order fills downwards: with 3 rows, item 4 lands in column 1, row 1. Otherwise
    // it fills across: with 5 columns, item 7 lands in column 2, row 1.
    const int column = m_columnFirst ? i / rows : i % columns;
    const int row = m_columnFirst ? i % rows : i / columns;
    RECT r{column * (cw + m_spacing) + m_border + 1, row * (ch + m_spacing) + m_border + 1, 0, 0};
    r.right = r.left + cw, r.bottom = r.top + ch;
    // The last row and column stretch or shrink to the client edge, absorbing any difference
    // between the real client area and CalcSize. When the two agree, these lines change nothing.
    if (row == rows - 1) r.bottom = client.bottom - m_border - 1;
    if (column == columns - 1) r.right = client.right - m_border - 1;
    m_items[i]->m_rect = r;
  }
}

BOOL CKqvToolbarPopup::Open(CWnd* toolbar, UINT commandId, const RECT& button) {
  m_notifyWindow = toolbar;
  m_commandId = static_cast<WORD>(commandId);
  m_hotIndex = -1;
  // The mouse button that opened the popup is taken as still held, so the first release is handled
  // as the end of that drag.
  m_initialPress = TRUE;
  m_selectionMade = FALSE;
  // Close just hides the window, so later openings reuse it. The 10 x 10 size is provisional; a
  // window must exist before its frame can be measured.
  if (!m_hWnd || !::IsWindow(m_hWnd)) {
    if (!Create(nullptr, " ", WS_POPUP, RECT{0, 0, 10, 10}, toolbar)) return FALSE;
  }
  RECT window{}, client{};
  GetWindowRect(&window);
  GetClientRect(&client);
  const SIZE need = CalcSize();
  // Adds the non-client part, window size minus client size, so that the client area comes out as
  // CalcSize asked. The client rectangle starts at 0, so its right and bottom are its width and
  // height.
  const int width = need.cx + (window.right - window.left) - client.right;
  const int height = need.cy + (window.bottom - window.top) - client.bottom;

  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  const RECT r = PlacePopupBeside(button, SIZE{width, height}, desktop);
  MoveWindow(r.left, r.top, width, height, TRUE);
  GetClientRect(&client);
  LayoutItems(client);
  POINT cursor{};
  // If the popup opens under the cursor, the cursor moves to the popup's corner, outside the
  // cells. Otherwise releasing the opening press without moving would choose an item.
  if (::GetCursorPos(&cursor)) {
    POINT local = cursor;
    ScreenToClient(&local);
    if (ItemAt(local) >= 0) ::SetCursorPos(r.left, r.top);
  }
  ShowWindow(SW_SHOW);
  // Until this is set Close returns at once, so an activation message handled during creation or
  // showing sends no command. The capture that follows brings in moves and releases from outside
  // the window.
  m_open = true;
  ::SetCapture(m_hWnd);
  SetFocus();
  Invalidate(FALSE);
  return TRUE;
}

void CKqvToolbarPopup::Close() {
  if (!m_open) return;
  // Cleared before anything else because releasing the capture, the command handler and hiding can
  // all lead back into Close.
  m_open = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // SendMessage returns after the toolbar has handled the command, so the choice is read while the
  // window is still shown. The handler must not delete this popup, which is used again on the next
  // line.
  if (m_notifyWindow && ::IsWindow(m_notifyWindow->m_hWnd))
    m_notifyWindow->SendMessage(WM_COMMAND, MAKEWPARAM(m_commandId, 0), reinterpret_cast<LPARAM>(m_hWnd));
  ShowWindow(SW_HIDE);
}

int CKqvToolbarPopup::ItemAt(POINT point) const {
  // PtInRect leaves out the right and bottom edges, so with zero spacing a point on a shared edge
  // belongs to one cell.
  for (int i = 0; i < GetItemCount(); ++i)
    if (::PtInRect(&m_items[i]->m_rect, point)) return i;
  return -1;
}

void CKqvToolbarPopup::SetHot(int index) {
  if (index == m_hotIndex) return;
  m_hotIndex = index;
  Invalidate(FALSE);
}

void CKqvToolbarPopup::Select(int index) {
  m_selectedIndex = index;
  // m_selectedIndex survives from one opening to the next; this flag is what tells a new choice
  // from an old index.
  m_selectionMade = TRUE;
}

void CKqvToolbarPopup::OnMouseMove(UINT, CPoint point) {
  // During the opening drag the highlight follows the cursor from item to item. After a fresh
  // press it can only be dropped: leaving the pressed item clears it, and coming back does not
  // restore it.
  if (m_initialPress) {
    SetHot(ItemAt(point));
  } else if (m_hotIndex >= 0 && !::PtInRect(&m_items[m_hotIndex]->m_rect, point)) {
    SetHot(-1);
  }
}

void CKqvToolbarPopup::OnLButtonDown(UINT, CPoint point) {
  m_initialPress = FALSE;
  const int at = ItemAt(point);
  if (at >= 0) SetHot(at);
}

void CKqvToolbarPopup::OnLButtonUp(UINT, CPoint point) {
  if (m_initialPress) {
    m_initialPress = FALSE;
    const int at = ItemAt(point);
    // Releasing the opening press off the items leaves the popup open, so a plain click on the
    // toolbar button allows a second click to choose.
    if (at < 0) return;
    SetHot(at);
    Select(at);
    Close();
    return;
  }
  // Here the hot item decides, not the release point. Pressing an item and dragging off it has
  // already cleared m_hotIndex, so the popup closes without a selection.
  if (m_hotIndex >= 0) Select(m_hotIndex);
  Close();
}

void CKqvToolbarPopup::OnLButtonDblClk(UINT flags, CPoint point) {
  // Windows sends a double-click in place of the second button-down, so it is played as a whole
  // click, which closes the popup without waiting for the release.
  OnLButtonDown(flags, point);
  OnLButtonUp(flags, point);
}

void CKqvToolbarPopup::OnKeyDown(UINT, UINT, UINT) { Close(); }

LRESULT CKqvToolbarPopup::OnActivateApp(WPARAM active, LPARAM thread) {
  // Closes without calling Select, so m_selectionMade stays FALSE and the toolbar can tell that
  // nothing was chosen.
  if (!active) Close();
  return DefWindowProc(WM_ACTIVATEAPP, active, thread);
}

LRESULT CKqvToolbarPopup::OnActivate(WPARAM state, LPARAM other) {
  TrackModelessActivation(m_hWnd, state);
  return DefWindowProc(WM_ACTIVATE, state, other);
}

void CKqvToolbarPopup::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(&client);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  RECT inside = client;
  InflateRect(&inside, -1, -1);
  // OnEraseBkgnd paints nothing, so this handler has to cover the whole client area: the face
  // inside, then one-pixel edges, light at top and left and dark at bottom and right.
  FillRectFast(dc, inside, GetSysColor(COLOR_BTNFACE));
  FillRectFast(dc, RECT{client.left, client.top, client.right, client.top + 1}, highlight);
  FillRectFast(dc, RECT{client.left, client.top, client.left + 1, client.bottom}, highlight);
  FillRectFast(dc, RECT{client.left, client.bottom - 1, client.right, client.bottom}, shadow);
  FillRectFast(dc, RECT{client.right - 1, client.top, client.right, client.bottom}, shadow);
  for (int i = 0; i < GetItemCount(); ++i)
    DrawToolbarButtonFace(dc, *m_items[i], m_items[i]->m_rect, i == m_hotIndex, false, true, false);
  ::EndPaint(m_hWnd, &paint);
}
