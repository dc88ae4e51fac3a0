/*
 * Runs a small state machine on one timer: wait for the cursor to rest, show the tip, hide it,
 * then wait for the cursor to leave the owner. StartHover creates the window and starts the timer,
 * OnTimerStep moves between the states, and ShowAtCursor measures the text and places the window.
 * m_tick and m_anchor hold when and where the current wait began, and m_shown stays set after the
 * tip is hidden so that it does not come back during the same visit.
 */
#include "dataserver/toolbars/measure/CursorTooltip.h"

#include <mutex>

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/MulDiv.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr const char* kClassName = "Yrel3DTooltip";

HFONT CreateTipFont(HDC dc) {
  // A negative height asks for the character height without internal leading. Eight points at 96
  // dpi give 8 * 96 / 72, rounded to 11 pixels.
  return ::CreateFontA(-MulDiv(8, ::GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | VARIABLE_PITCH,
                       "Ms Sans Serif");
}

bool NoButtonDown() {
  // The high bit of GetKeyState tells that the button is down; the low bit is only a toggle state
  // and is masked out.
  return !(::GetKeyState(VK_LBUTTON) & 0x8000) && !(::GetKeyState(VK_MBUTTON) & 0x8000) &&
         !(::GetKeyState(VK_RBUTTON) & 0x8000);
}

POINT LastMessagePos() {
  const DWORD pos = ::GetMessagePos();
  // The halves are signed: on a monitor left of the primary one x is negative, and 0xFFF6 has to
  // become -10, not 65526.
  return POINT{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))};
}

UINT ReadHoverValue(UINT action, UINT fallback) {
  UINT value = 0;
  return ::SystemParametersInfoA(action, 0, &value, 0) ? value : fallback;
}

}  // namespace

CCursorTooltip::~CCursorTooltip() {
  // Clearing the user data first means that messages sent during DestroyWindow find no object and
  // cannot call into one being destroyed.
  if (m_tip && ::IsWindow(m_tip)) {
    ::SetWindowLongPtrA(m_tip, GWLP_USERDATA, 0);
    ::DestroyWindow(m_tip);
  }
}

BOOL CCursorTooltip::SetOwner(HWND owner) {
  m_owner = owner;
  return TRUE;
}

BOOL CCursorTooltip::SetText(const char* text) {
  // The flag is only raised here and stays up until ShowAtCursor has succeeded, so a changed text
  // is measured again even if an equal one is set in between.
  if (m_text.Compare(text ? text : "") != 0) m_textChanged = 1;
  return m_text.Assign(text ? text : "");
}

BOOL CCursorTooltip::StartHover() {
  // TRUE here means that nothing needs starting: a wait is running, the tip is showing or has been
  // shown on this visit, the mouse is captured, or there is no text or owner.
  if (m_shown || ::GetCapture() || m_text.IsEmpty() || !m_owner || (m_tip && ::IsWindowVisible(m_tip)) || m_timer)
    return TRUE;
  if (!m_tip) {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA known{};
    known.cbSize = sizeof(known);
    // A class of this name that has another window procedure would never reach this object, so it
    // is unregistered and registered anew.
    if (!::GetClassInfoExA(instance, kClassName, &known) || known.lpfnWndProc != &CCursorTooltip::WindowProc) {
      ::UnregisterClassA(kClassName, instance);
      WNDCLASSEXA info{};
      info.cbSize = sizeof(info);
      info.style = CS_HREDRAW | CS_VREDRAW;
      info.lpfnWndProc = &CCursorTooltip::WindowProc;
      info.cbWndExtra = 4;
      info.hInstance = instance;
      info.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
      info.hbrBackground = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
      info.lpszClassName = kClassName;
      if (!::RegisterClassExA(&info)) return FALSE;
    }
    // The object travels as the creation parameter and WM_CREATE stores it in the user data. The
    // window has no owner window, so it does not vanish with the served window; the destructor
    // destroys it. It starts hidden and off the screen at (-10, -10).
    m_tip = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, kClassName,
                              WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, -10, -10, 10, 10, nullptr, nullptr, instance,
                              this);
    if (!m_tip) return FALSE;
  }
  // The timer belongs to the tip window, so its WM_TIMER arrives in WindowProc and ends with that
  // window.
  if (!::SetTimer(m_tip, kTimerId, kTimerPeriodMs, nullptr)) return FALSE;
  m_timer = kTimerId;
  m_tick = ::GetTickCount();
  m_anchor = LastMessagePos();
  return TRUE;
}

void CCursorTooltip::KillTimer() {
  if (m_timer && m_tip) ::KillTimer(m_tip, m_timer);
  // A zero m_timer is what lets StartHover begin a new wait.
  m_timer = 0;
}

// The order of the tests matters: a visible tip is only checked for hiding, a tip already shown
// waits for the cursor to leave, and only otherwise does the hover wait count.
void CCursorTooltip::OnTimerStep() {
  POINT cursor{};
  if (!::GetCursorPos(&cursor)) {
    KillTimer();
    return;
  }
  RECT owner{};
  const bool inside = m_owner && ::GetWindowRect(m_owner, &owner) && ::PtInRect(&owner, cursor);
  const bool buttonsUp = NoButtonDown();
  if (::IsWindowVisible(m_tip)) {
    // The unsigned difference stays right when the tick counter wraps to zero. After Hide the
    // timer keeps running, because the next steps must notice when the cursor leaves the owner.
    if (!(inside && buttonsUp && ::GetTickCount() - m_tick < kShowTimeMs)) Hide();
    return;
  }
  if (m_shown) {
    if (inside) return;
    KillTimer();
    m_shown = 0;
    MSG pending;
    // Killing a timer does not remove WM_TIMER messages already in the queue. They are drained
    // here, or a late one would run another step after the visit had ended.
    while (::PeekMessageA(&pending, m_tip, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    return;
  }
  const UINT hoverTime = ReadHoverValue(SPI_GETMOUSEHOVERTIME, 400);
  const int hoverHeight = static_cast<int>(ReadHoverValue(SPI_GETMOUSEHOVERHEIGHT, 4));
  const int hoverWidth = static_cast<int>(ReadHoverValue(SPI_GETMOUSEHOVERWIDTH, 4));
  // The cursor may move half the hover size to each side: with a width of 4, an anchor at x = 100
  // allows 98 to 102. A larger move restarts the wait from the new place.
  if (cursor.x < m_anchor.x - hoverWidth / 2 || cursor.x > m_anchor.x + hoverWidth / 2 ||
      cursor.y < m_anchor.y - hoverHeight / 2 || cursor.y > m_anchor.y + hoverHeight / 2) {
    m_shown = 0;
    m_tick = ::GetTickCount();
    m_anchor = cursor;
    return;
  }
  if (inside && buttonsUp) {
    if (::GetTickCount() - m_tick <= hoverTime) return;
    if (!ShowAtCursor()) KillTimer();
    m_tick = ::GetTickCount();
    m_shown = 1;
    return;
  }
  // The cursor rests outside the owner or a button is down, so the wait is given up; another
  // StartHover is needed to begin again.
  m_shown = 0;
  KillTimer();
}

BOOL CCursorTooltip::ShowAtCursor() {
  if (!m_tip) return FALSE;
  // A visible tip with unchanged text and no request to move keeps its place instead of following
  // the cursor.
  if (!m_textChanged && !m_reposition && ::IsWindowVisible(m_tip)) return TRUE;
  const POINT at = LastMessagePos();
  HWND desktop = ::GetDesktopWindow();
  HDC dc = ::GetDC(desktop);
  if (!dc) return FALSE;
  HFONT font = CreateTipFont(dc);
  if (!font) {
    ::ReleaseDC(desktop, dc);
    return FALSE;
  }
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  RECT text{0, 0, 0, 0};
  const int measured = ::DrawTextA(dc, m_text, -1, &text, DT_CALCRECT);
  ::SelectObject(dc, oldFont);
  ::DeleteObject(font);
  ::ReleaseDC(desktop, dc);
  if (!measured) return FALSE;
  // The extra 4 and 2 pixels are the margins that Paint leaves, 2 at each side and 1 above and
  // below. The two places have to change together.
  const int needWidth = text.right - text.left + 4, needHeight = text.bottom - text.top + 2;
  RECT window{}, client{}, screen{};
  if (!::GetWindowRect(m_tip, &window) || !::GetClientRect(m_tip, &client) || !::GetWindowRect(desktop, &screen))
    return FALSE;
  // The border is the difference between the window and client sizes. A window 10 wide with a
  // client 8 wide that needs 60 for its text becomes 62 wide.
  const int width = window.right - window.left + needWidth - (client.right - client.left);
  const int height = window.bottom - window.top + needHeight - (client.bottom - client.top);

  int drop = ::GetSystemMetrics(SM_CYCURSOR);
  ICONINFO icon{};
  // The tip goes below the cursor picture, so the part beneath the hot spot is scaled to the
  // system cursor height. A 32-row mask with its hot spot in row 8 and a system height of 32 give
  // a drop of 24.
  if (HCURSOR cursor = ::GetCursor(); cursor && ::GetIconInfo(cursor, &icon)) {
    BITMAP mask{};
    if (icon.hbmMask && ::GetObjectA(icon.hbmMask, sizeof(mask), &mask) && mask.bmHeight > 0)
      drop = MulDiv(mask.bmHeight - static_cast<int>(icon.yHotspot), ::GetSystemMetrics(SM_CYCURSOR), mask.bmHeight);
    // GetIconInfo creates both bitmaps for the caller, so they have to be deleted on each call or
    // GDI handles leak.
    if (icon.hbmMask) ::DeleteObject(icon.hbmMask);
    if (icon.hbmColor) ::DeleteObject(icon.hbmColor);
  }
  int left = at.x, top = at.y + drop;
  // The right edge is corrected before the left one, so a tip wider than the screen shows the
  // beginning of its text. The same holds for bottom and top.
  if (left + width > screen.right) left -= left + width - screen.right;
  if (left < screen.left) left = screen.left;
  if (top + height > screen.bottom) top -= top + height - screen.bottom;
  if (top < screen.top) top = screen.top;
  // SWP_NOACTIVATE leaves the keyboard focus where it is. The flags below are cleared only after
  // success, so a failed placement is tried again in full.
  if (!::SetWindowPos(m_tip, HWND_TOP, left, top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE)) return FALSE;
  m_textChanged = 0;
  m_reposition = 0;
  return TRUE;
}

void CCursorTooltip::Hide() {
  if (m_tip && ::IsWindowVisible(m_tip)) ::ShowWindow(m_tip, SW_HIDE);
}

void CCursorTooltip::Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  if (!dc) return;
  // Without a font the text is left out, but EndPaint still runs and validates the window.
  if (HFONT font = CreateTipFont(dc)) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    // The old font, mode and colours are kept to restore them afterwards; a font must not be
    // deleted while it is selected in a DC.
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    const int oldMode = ::SetBkMode(dc, OPAQUE);
    const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(COLOR_INFOBK));
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    ::ExtTextOutA(dc, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &client, " ", 1, nullptr);
    RECT inner{client.left + 2, client.top + 1, client.right - 2, client.bottom - 1};
    ::DrawTextA(dc, m_text, -1, &inner, DT_LEFT | DT_TOP);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
  }
  ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK CCursorTooltip::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // Answering -1 to WM_CREATE makes the window creation fail, so no tip window exists without
    // its object.
    if (!create || !create->lpCreateParams) return -1;
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return 0;
  }
  // Messages that arrive before WM_CREATE or after the destructor cleared the user data find null
  // here, hence the test of self in each case.
  auto* self = reinterpret_cast<CCursorTooltip*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_TIMER:
      if (self) self->OnTimerStep();
      return 0;
    case WM_DESTROY:
      if (self) self->KillTimer();
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      // A zero wParam means that the window or the application is being deactivated; activation
      // leaves the tip alone.
      if (wParam == 0 && self) self->Hide();
      break;
    case WM_CAPTURECHANGED:
      if (self) self->Hide();
      break;
    case WM_PAINT:
      // Without an object the area is only marked as valid, since otherwise Windows would go on
      // sending WM_PAINT.
      if (self)
        self->Paint(hwnd);
      else
        ::ValidateRect(hwnd, nullptr);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}
