/*
 * Sizes, places and paints a small text box and hands its mouse messages to an owner window. Show
 * stores text, anchor and side before it creates the window, because WM_CREATE arrives during
 * creation and already measures and places the tip from them. Update stores new values and goes
 * through the same placing step. Painting uses the stored text with the font it was measured in,
 * so both have to change together.
 */
#include "dataserver/views/modes/AnnotationWindow.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr DWORD kSynchroniseActivation = 0x100;
constexpr char kFont[] = "MS Sans Serif";
constexpr int kFontSize = 8;

void Move(RECT& r, LONG dx, LONG dy) { ::OffsetRect(&r, dx, dy); }

// Leaves an overrun on the right to the caller. The top is corrected last, so a box taller than
// the desktop keeps its top in view and loses its bottom.
void KeepOnDesktop(RECT& r, const RECT& desktop) {
  if (r.bottom > desktop.bottom) Move(r, 0, desktop.bottom - r.bottom);
  if (r.left < desktop.left) Move(r, desktop.left - r.left, 0);
  if (r.top < desktop.top) Move(r, 0, desktop.top - r.top);
}

}  // namespace

// For a box of 100 by 20 and the anchor (500, 300), the centred form starts at (450, 280) and the
// beside form at (400, 290).
RECT CAnnotationWindow::Place(SIZE client, POINT anchor, BOOL besideAnchor, const RECT& desktop) {
  const LONG left = besideAnchor ? anchor.x - client.cx : anchor.x - client.cx / 2;
  const LONG top = besideAnchor ? anchor.y - client.cy / 2 : anchor.y - client.cy;
  RECT r{left, top, left + client.cx, top + client.cy};
  KeepOnDesktop(r, desktop);
  // A box that overruns on the right is hung below the anchor and pulled back to the edge. On a
  // desktop 1920 wide, a 100 by 20 box for the anchor (1900, 300) ends at x 1920 with its top at
  // 300. The move down can overrun the bottom, hence the second correction.
  if (r.right > desktop.right) {
    Move(r, anchor.x - r.left, anchor.y - r.top);
    Move(r, -(r.right - desktop.right), 0);
    KeepOnDesktop(r, desktop);
  }
  return r;
}

BOOL CAnnotationWindow::Show(CWnd* owner, const char* text, int x, int y, BOOL besideAnchor, UINT id) {
  m_text = text ? text : "";
  m_anchor = POINT{x, y};
  m_beside = besideAnchor;
  // Kept as a plain pointer and read at each mouse message, so the owner has to outlive the tip.
  m_owner = owner;
  CWnd* parent = owner ? owner->GetParentFrame() : nullptr;
  return CMiniFrameWnd::Create(nullptr, "", WS_POPUP | WS_VISIBLE | kSynchroniseActivation, RECT{0, 0, 10, 10},
                               parent, id);
}

BOOL CAnnotationWindow::Update(const char* text, int x, int y, BOOL besideAnchor) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  m_text = text ? text : "";
  m_anchor = POINT{x, y};
  m_beside = besideAnchor;
  PlaceWindow();
  return TRUE;
}

void CAnnotationWindow::PlaceWindow() {
  RECT text{};
  DrawTextWithFontName(m_hWnd, nullptr, m_text.c_str(), &text, kFont, kFontSize, DT_CALCRECT, static_cast<COLORREF>(-1),
                       static_cast<COLORREF>(-1), TRANSPARENT);
  // The 6 is twice the 3 pixels that Paint takes off each side: one black frame and two yellow
  // ones. Text of 80 by 13 makes a box of 86 by 19.
  const SIZE client{text.right - text.left + 6, text.bottom - text.top + 6};
  RECT desktop{};
  ::GetClientRect(::GetDesktopWindow(), &desktop);
  const RECT r = Place(client, m_anchor, m_beside, desktop);
  ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CAnnotationWindow::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT r{};
  ::GetClientRect(m_hWnd, &r);
  FrameRectColor(dc, r, RGB(0, 0, 0));
  for (int i = 0; i < 2; ++i) {
    ::InflateRect(&r, -1, -1);
    FrameRectColor(dc, r, kPaleYellow);
  }
  ::InflateRect(&r, -1, -1);
  DrawTextWithFontName(m_hWnd, dc, m_text.c_str(), &r, kFont, kFontSize, DT_LEFT, RGB(0, 0, 0), kPaleYellow, OPAQUE);
  ::EndPaint(m_hWnd, &paint);
}

LRESULT CAnnotationWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      PlaceWindow();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE: {
      const LRESULT result = CMiniFrameWnd::WindowProc(message, wParam, lParam);
      if (m_owner && m_owner->m_hWnd && ::IsWindow(m_owner->m_hWnd)) {
        // The coordinates are signed: 0xFFFB has to become -5, not 65531. They are then mapped to
        // the owner's client area, so the owner can treat the message as its own.
        POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        ::MapWindowPoints(m_hWnd, m_owner->m_hWnd, &p, 1);
        ::SendMessage(m_owner->m_hWnd, message, wParam, MAKELPARAM(p.x, p.y));
      }
      return result;
    }
    case WM_ACTIVATEAPP:
      if (!wParam) ::ShowWindow(m_hWnd, SW_HIDE);
      break;
    case WM_COMMAND:
      // A window can be destroyed only by the thread that made it, and the command carries the
      // request there. The object may be gone afterwards, so the code returns without touching it.
      if (LOWORD(wParam) == kDestroyCommand) {
        DestroyWindow();
        return 0;
      }
      break;
    default:
      break;
  }
  return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}
