/*
 * Paints the border around an in-place view and turns a mouse drag on it into a new frame
 * rectangle. OnLButtonDown records which edges move, the starting point and the starting
 * rectangle; OnLButtonUp has Tracked compute the result and passes it to the frame. Nothing is
 * moved or redrawn while the drag goes on.
 */
#include "platform/afx/OleResizeBar.h"

#include <algorithm>

#include "platform/afx/Dc.h"
#include "platform/afx/OleIPFrameWnd.h"

IMPLEMENT_DYNAMIC(COleResizeBar, CControlBar)

BEGIN_MESSAGE_MAP(COleResizeBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// With a border of 4 a handle is 8 pixels long.
constexpr int kHandle = 2 * COleResizeBar::kBorder;  // a handle's side along the border

}  // namespace

BOOL COleResizeBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->m_hWnd) return FALSE;
  m_dwStyle = 0;
  if (!CreateEx(0, nullptr, nullptr, style | WS_CHILD, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  // The window is created empty and gets its size from the parent's layout.
  if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, parent)) frame->RecalcLayout();
  return TRUE;
}

void COleResizeBar::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  HBRUSH hatch = ::CreateHatchBrush(HS_BDIAGONAL, ::GetSysColor(COLOR_WINDOWFRAME));
  const int b = kBorder;
  // The top and bottom strips run the full width and the side strips fit between them, so no
  // corner is painted twice.
  const RECT edges[] = {{client.left, client.top, client.right, client.top + b},
                        {client.left, client.bottom - b, client.right, client.bottom},
                        {client.left, client.top + b, client.left + b, client.bottom - b},
                        {client.right - b, client.top + b, client.right, client.bottom - b}};
  for (const RECT& edge : edges) ::FillRect(dc.m_hDC, &edge, hatch);
  ::DeleteObject(hatch);
  // The handles at the corners and the middles of the sides.
  HBRUSH solid = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOWFRAME));
  // Centres the handle: in a client area 100 wide, midX is (100 - 8) / 2 = 46 and the handle
  // covers 46 to 54.
  const int midX = (client.left + client.right - kHandle) / 2, midY = (client.top + client.bottom - kHandle) / 2;
  const POINT corners[] = {{client.left, client.top},           {midX, client.top},
                           {client.right - kHandle, client.top}, {client.left, midY},
                           {client.right - b, midY},             {client.left, client.bottom - b},
                           {midX, client.bottom - b},            {client.right - kHandle, client.bottom - b}};
  for (const POINT& at : corners) {
    const bool side = at.x == client.left || at.x == client.right - b;
    // The middle handle of a side is 4 wide and 8 high, that of the top or bottom 8 wide and 4
    // high.
    RECT handle{at.x, at.y, at.x + (side ? b : kHandle), at.y + (side && at.y != client.top && at.y != client.bottom - b ? kHandle : b)};
    ::FillRect(dc.m_hDC, &handle, solid);
  }
  ::DeleteObject(solid);
}

void COleResizeBar::OnLButtonDown(UINT, CPoint point) {
  RECT client;
  GetClientRect(&client);
  const int grab = kHandle;  // the corners reach along both sides
  // Two flags can be set together: a press at (3,5) lies within 8 pixels of both the left and the
  // top edge, so it drags that corner.
  m_moves[0] = point.x < client.left + grab;
  m_moves[1] = point.y < client.top + grab;
  m_moves[2] = point.x >= client.right - grab;
  m_moves[3] = point.y >= client.bottom - grab;
  if (!m_moves[0] && !m_moves[1] && !m_moves[2] && !m_moves[3]) return;
  CWnd* frame = GetParent();
  if (!frame) return;
  m_tracking = true;
  m_start = point;
  ClientToScreen(&m_start);
  frame->GetWindowRect(&m_startRect);
  // Converted to the coordinates OnResizeChild takes; the mouse point stays in screen pixels, and
  // only differences of it are used.
  if (CWnd* container = frame->GetParent()) container->ScreenToClient(&m_startRect);
  ::SetCapture(m_hWnd);
}

CRect COleResizeBar::Tracked(CPoint point) const {
  CPoint screen = point;
  ClientToScreen(&screen);
  const int dx = screen.x - m_start.x, dy = screen.y - m_start.y;
  CRect rect = m_startRect;
  // At least 9 pixels remain, so that one is left for the view once OnResizeChild takes 4 off each
  // side.
  const int least = 2 * kBorder + 1;
  // The fixed edge sets the limit: with left 10, right 110 and dx 200, left stops at 101 and does
  // not pass the right edge.
  if (m_moves[0]) rect.left = std::min(rect.left + dx, rect.right - least);
  if (m_moves[1]) rect.top = std::min(rect.top + dy, rect.bottom - least);
  if (m_moves[2]) rect.right = std::max(rect.right + dx, rect.left + least);
  if (m_moves[3]) rect.bottom = std::max(rect.bottom + dy, rect.top + least);
  return rect;
}

void COleResizeBar::OnLButtonUp(UINT, CPoint point) {
  if (!m_tracking) return;
  m_tracking = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  const CRect rect = Tracked(point);
  // A click without movement asks the container for nothing.
  if (rect == m_startRect) return;
  if (auto* frame = DYNAMIC_DOWNCAST(COleIPFrameWnd, GetParent())) frame->OnResizeChild(&rect);
}
