// DefWindowProc: the default handling of messages a window procedure passes on.
#include <algorithm>
#include <cstring>

#include "platform/win/Controls.h"
#include "platform/win/MenuLoop.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::win;

namespace {

// A null text is stored as an empty string, and a handle with no window object is ignored. Title
// changes from WM_NCCREATE and WM_SETTEXT both come through here.
void StoreText(HWND hwnd, LPCSTR text) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  if (WindowPtr window = PeekWindowObject(hwnd)) window->text = text ? text : "";
}

// Returns a copy made under the window lock, so callers can measure or copy the text after the
// lock is released, even if another thread changes it meanwhile.
std::string TextOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = PeekWindowObject(hwnd);
  return window ? window->text : std::string();
}

bool IsChildWindow(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

}  // namespace

// Several cases work by sending a further message to the same window, so the window's own
// procedure gets a chance to handle each step. Others hand the message to a child's parent, so it
// climbs until some procedure answers or a top-level window is reached. Whatever has no case
// returns 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Another process of the program asked for this window to come to the front.
  if (message == PeerRaiseMessage()) return SetForegroundWindow(hwnd), 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // A name may be a resource ordinal packed into the pointer; reading that as a string would
      // dereference a tiny address, so only real pointers are stored.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) StoreText(hwnd, cs->lpszName);
      return TRUE;
    }
    case WM_SETTEXT:
      StoreText(hwnd, reinterpret_cast<LPCSTR>(lParam));
      NativeShowChanged(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      std::string text = TextOf(hwnd);
      // wParam counts the terminator too. With "Hello" and wParam 4, n is min(5, 3) = 3, so the
      // buffer gets "Hel" plus a zero and 3 is returned. The test for 0 above keeps the
      // subtraction from wrapping round.
      size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(TextOf(hwnd).size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!pos) return 0;
      // WM_SIZE and WM_MOVE are derived here, so a procedure that keeps WM_WINDOWPOSCHANGED to
      // itself gets neither by this route.
      if (!(pos->flags & SWP_NOSIZE)) {
        RECT client;
        GetClientRect(hwnd, &client);
        WPARAM kind = IsIconic(hwnd) ? SIZE_MINIMIZED : (IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED);
        SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
      }
      if (!(pos->flags & SWP_NOMOVE)) {
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        // WM_MOVE reports the client area's corner: in screen coordinates for a top-level window,
        // relative to the parent's client area for a child.
        if (IsChildWindow(hwnd)) ScreenToClient(GetAncestor(hwnd, GA_PARENT), &origin);
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
      }
      return 0;
    }
    // Nothing is drawn, but the pair must still run: BeginPaint clears the pending update, which
    // would otherwise stay set, and has the background erased if that is due.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The class brush (or a system colour index plus one) paints the background.
      HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
      // The 0 tells BeginPaint that nothing was erased, and it then leaves fErase set for the
      // painter.
      if (!brush || !wParam) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SYSCHAR:
      // Alt with a letter: the window's menu bar, or the mnemonics of its own.
      if (wParam > ' ' && wParam < 0x7F) SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window the key reached.
      if (wParam == VK_F4) {
        SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      return 0;
    case WM_SYSKEYUP: {
      // Alt or F10 pressed and released alone selects the bar.
      MSG keyUp{hwnd, message, wParam, lParam, 0, {0, 0}};
      if (MenuKeyWasAlone(keyUp)) SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    }
    case WM_SYSCOMMAND:
      // A command the window greyed in its window menu is not carried out.
      if (!SystemCommandAllowed(hwnd, static_cast<UINT>(wParam))) return 0;
      // The low four bits of a system command are reserved for the system, so they are masked off
      // before comparing: 0xF063 still counts as SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
          // The menu is the top-level window's: a child hands the key up.
          if (IsChildWindow(hwnd)) return SendMessageA(GetAncestor(hwnd, GA_PARENT), message, wParam, lParam);
          MenuKeyCommand(hwnd, static_cast<char>(lParam));
          return 0;
        // Goes through WM_CLOSE and not straight to DestroyWindow, so a procedure can ask the user
        // or refuse.
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
      }
      return 0;
    case WM_ACTIVATE:
      // The high word is nonzero when the window is minimised; it then gets no focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_MOUSEACTIVATE:
      if (IsChildWindow(hwnd)) {
        LRESULT answer = SendMessageA(GetAncestor(hwnd, GA_PARENT), WM_MOUSEACTIVATE, wParam, lParam);
        // A nonzero answer from the parent wins, so an ancestor can decide whether a click in a
        // child activates.
        if (answer) return answer;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      // Parents are asked first and may set a cursor of their own. wParam is passed up unchanged,
      // so an ancestor that lands in this default still uses the class cursor of the window under
      // the pointer, not its own.
      if (IsChildWindow(hwnd) && SendMessageA(GetAncestor(hwnd, GA_PARENT), WM_SETCURSOR, wParam, lParam)) return TRUE;
      // Over a client area the cursor of the window under the pointer's class.
      HWND under = reinterpret_cast<HWND>(wParam);
      if (LOWORD(lParam) != HTCLIENT || !IsWindow(under)) return FALSE;
      HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(under, GCLP_HCURSOR));
      if (!cursor) return FALSE;
      SetCursor(cursor);
      return TRUE;
    }
    case WM_HELP:
      if (IsChildWindow(hwnd)) return SendMessageA(GetAncestor(hwnd, GA_PARENT), message, wParam, lParam);
      return TRUE;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      if (IsChildWindow(hwnd)) return SendMessageA(GetAncestor(hwnd, GA_PARENT), message, wParam, lParam);
      return 0;
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT window;
      GetWindowRect(hwnd, &window);
      if (p.x < window.left || p.x >= window.right || p.y < window.top || p.y >= window.bottom) return HTNOWHERE;
      // From here p is in client coordinates, so a point left of or above the client area is
      // negative.
      ScreenToClient(hwnd, &p);
      RECT client;
      GetClientRect(hwnd, &client);
      if (p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom) return HTCLIENT;
      // Scroll bars lie outside the client rectangle, so they must be tested before the frame,
      // which would claim the same points as its right or bottom edge.
      if (LRESULT bar = ScrollBarHitTest(hwnd, p)) return bar;
      // A sizing frame answers its edges and corners; the rest is caption.
      if (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_THICKFRAME) {
        // The side border is half the width the client area leaves over: a 408 pixel window with a
        // 400 pixel client gives 4. The top edge is measured from the window's own top, since the
        // caption lies between it and the client area; here only the first 4 rows resize and the
        // rest is caption.
        const int border = ((window.right - window.left) - client.right) / 2;
        const bool left = p.x < 0, right = p.x >= client.right, bottom = p.y >= client.bottom;
        const bool top = GET_Y_LPARAM(lParam) < window.top + border;
        // Corners come before edges, because a corner point satisfies both edge tests.
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
      }
      return HTCAPTION;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        TrackWindowScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SETFONT: {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      if (WindowPtr window = PeekWindowObject(hwnd)) window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    }
    case WM_GETFONT: {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      WindowPtr window = PeekWindowObject(hwnd);
      return window ? reinterpret_cast<LRESULT>(window->font) : 0;
    }
    case WM_SETICON: {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      WindowPtr window = PeekWindowObject(hwnd);
      if (!window) return 0;
      // Nonzero wParam selects the big icon, zero the small one. The previous handle goes back to
      // the sender and is not destroyed here.
      HICON& slot = wParam ? window->bigIcon : window->smallIcon;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: {
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      WindowPtr window = PeekWindowObject(hwnd);
      if (!window) return 0;
      return reinterpret_cast<LRESULT>(wParam ? window->bigIcon : window->smallIcon);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return 0;
  }
  return 0;
}

// Takes the pending update from the window, then erases if needed. On failure the structure stays
// zeroed, so EndPaint finds no device context to release.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  std::memset(paint, 0, sizeof(*paint));
  WindowPtr window = FindWindowObject(hwnd);
  if (!window) return nullptr;
  bool erase;
  {
    // The update is read and cleared in one locked step, before WM_ERASEBKGND is sent. An area
    // invalidated by the erase handler therefore stays pending for the next paint, and the lock
    // taken here is not held while the handler runs.
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    paint->rcPaint = window->hasUpdate ? window->update : RECT{0, 0, 0, 0};
    erase = window->eraseNeeded;
    window->hasUpdate = false;
    window->eraseNeeded = false;
    window->internalPaint = false;
    window->update = RECT{0, 0, 0, 0};
  }
  paint->hdc = GetDC(hwnd);
  paint->fErase = TRUE;
  // fErase ends up TRUE only when an erase was due and the handler returned 0, which leaves the
  // background to the caller.
  if (erase && SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0)) paint->fErase = FALSE;
  if (!erase) paint->fErase = FALSE;
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(hwnd, paint->hdc);
  // The top-level ancestor is the one reported, even when a child was painted.
  NativeContentChanged(GetAncestor(hwnd, GA_ROOT));
  return TRUE;
}
