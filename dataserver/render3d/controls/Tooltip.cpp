/*
 * Shows a short text in a popup once the mouse has rested on the owner window. The owner passes
 * its mouse moves to OnMouseMove, which creates the popup on first need and starts a timer; from
 * then on OnTimer polls the cursor and decides when to show, hide or stop. m_timer marks a running
 * watch and m_shown a tip already given for this visit. m_lastTick is the start of the rest until
 * the tip appears, and the moment of showing after that.
 */
#include "dataserver/render3d/controls/Tooltip.h"

#include <cstdlib>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryWindowClass.h"
#include "platform/base/Clock.h"
#include "platform/base/MulDiv.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The tooltip's 8-point face for a DC.
HFONT MakeTooltipFont(HDC dc) {
  // A negative height asks for character height rather than cell height. Eight points at 96 dots
  // per inch come to 8 * 96 / 72, rounded to 11. The caller deletes the font.
  return CreateFontA(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | VARIABLE_PITCH,
                     "Ms Sans Serif");
}

bool AnyMouseButtonDown() {
  // GetKeyState reports a held key in its top bit, which makes the signed result negative.
  return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
}

POINT MessagePoint() {
  const DWORD pos = GetMessagePos();
  // The halves are signed: on a monitor left of the primary one, 0xFFF6 must read as -10, not
  // 65526.
  return POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
}

UINT HoverValue(UINT action, UINT fallback) {
  UINT value = 0;
  return SystemParametersInfoA(action, 0, &value, 0) ? value : fallback;
}

}  // namespace

CTooltip::~CTooltip() {
  if (m_window && IsWindow(m_window)) {
    // With the link cleared, WM_DESTROY no longer reaches StopTimer, so the timer is ended here.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    if (m_timer) KillTimer(m_window, m_timer);
    DestroyWindow(m_window);
  }
}

HRESULT CTooltip::SetOwner(HWND owner) {
  m_owner = owner;
  return S_OK;
}

HRESULT CTooltip::SetText(const char* text) {
  return m_text.Assign(text ? text : "") ? S_OK : RecordOutOfMemory();
}

HRESULT CTooltip::OnMouseMove() {
  // Nothing starts during a drag, without text or owner, or when this visit has already had its
  // tip.
  if (m_shown || GetCapture() || m_text.IsEmpty() || !m_owner) return S_OK;
  if (m_window && IsWindowVisible(m_window)) return S_OK;
  // A running timer is left alone; OnTimer follows later movement itself, so moves need not
  // restart it.
  if (m_timer) return S_OK;
  if (!m_window)
    if (HRESULT hr = CreatePopup(); FAILED(hr)) return hr;
  // The timer belongs to the popup, which is why that window is created first, still hidden: its
  // WM_TIMER messages lead to OnTimer.
  if (!SetTimer(m_window, kTimerId, kTimerMs, nullptr)) return RecordOsError(kErrOsError);
  m_timer = kTimerId;
  m_lastTick = GetTickCount();
  const POINT at = MessagePoint();
  m_lastX = at.x;
  m_lastY = at.y;
  return S_OK;
}

HRESULT CTooltip::CreatePopup() {
  const HINSTANCE instance = GetRenderLibraryInstance();
  if (!instance) return RecordError(E_UNEXPECTED);
  if (HRESULT hr = EnsureLibraryWindowClass(instance, kWindowClass, &CTooltip::WindowProc); FAILED(hr)) return hr;
  ClearRecordedError();
  // Starts hidden and off the corner of the screen with a token size; ShowAtCursor gives it the
  // real place and size.
  m_window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kWindowClass, kWindowClass,
                             WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, -10, -10, 10, 10, nullptr, nullptr, instance, this);
  if (!m_window) {
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordOsError(kErrOsError);
  }
  return S_OK;
}

void CTooltip::Hide() {
  if (!m_window || !IsWindowVisible(m_window)) return;
  ShowWindow(m_window, SW_HIDE);
  // ShowWindow returns the earlier visibility, not success, so the outcome is checked separately.
  // m_shown stays set, which keeps the tip from coming straight back.
  if (IsWindowVisible(m_window)) {
    RecordOsError(kErrOsError);
    ShowRecordedErrorsOnce();
  }
}

void CTooltip::StopTimer() {
  if (m_timer && m_window) KillTimer(m_window, m_timer);
  // Zero lets the next OnMouseMove start a new watch.
  m_timer = 0;
}

void CTooltip::OnTimer() {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) {
    StopTimer();
    RecordOsError(kErrOsError);
    ShowRecordedErrorsOnce();
    return;
  }
  RECT owner{};
  ::GetWindowRect(m_owner, &owner);
  const bool inside = PtInRect(&owner, cursor) != FALSE;
  const bool buttonDown = AnyMouseButtonDown();
  if (IsWindowVisible(m_window)) {
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 5 is 21
    // milliseconds.
    if (!inside || buttonDown || GetTickCount() - m_lastTick > kShowLimitMs) Hide();
    return;
  }
  // The tip was shown and is hidden again. The timer runs on only to notice the cursor leaving,
  // which ends the visit.
  if (m_shown) {
    if (inside) return;
    StopTimer();
    m_shown = FALSE;
    MSG stale;
    // Stopping a timer does not remove messages already queued; a leftover one would run OnTimer
    // again as if a new watch had begun.
    while (PeekMessageA(&stale, m_window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    return;
  }
  const DWORD hoverTime = HoverValue(SPI_GETMOUSEHOVERTIME, 400);
  const int height = static_cast<int>(HoverValue(SPI_GETMOUSEHOVERHEIGHT, 4));
  const int width = static_cast<int>(HoverValue(SPI_GETMOUSEHOVERWIDTH, 4));
  // The cursor may drift by half the hover size either way: a width of 4 allows 2 pixels left or
  // right.
  if (std::abs(cursor.x - m_lastX) <= width / 2 && std::abs(cursor.y - m_lastY) <= height / 2) {
    if (inside && !buttonDown) {
      if (GetTickCount() - m_lastTick > hoverTime) {
        if (FAILED(ShowAtCursor())) {
          StopTimer();
          ShowRecordedErrorsOnce();
          return;
        }
        // From here the tick measures how long the tip has been visible, against kShowLimitMs.
        m_lastTick = GetTickCount();
        m_shown = TRUE;
      }
    } else {
      // Resting outside the owner, or with a button held, ends the watch; the next mouse move can
      // begin another.
      m_shown = FALSE;
      StopTimer();
    }
  } else {
    m_shown = FALSE;
    // The cursor moved too far, so the rest is timed afresh from the new point.
    m_lastTick = GetTickCount();
    m_lastX = cursor.x;
    m_lastY = cursor.y;
  }
}

HRESULT CTooltip::ShowAtCursor() {
  if (!m_window) return RecordError(E_UNEXPECTED);
  if (IsWindowVisible(m_window)) return S_OK;
  const POINT point = MessagePoint();
  const HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  if (!dc) return RecordOsError(kErrOsError);
  HRESULT hr = S_OK;
  HFONT font = MakeTooltipFont(dc);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  RECT text{0, 0, 0, 0};
  RECT window{}, client{}, screen{};
  if (!font || !oldFont) {
    hr = RecordOsError(kErrOsError);
  } else if (!DrawTextA(dc, m_text, -1, &text, DT_CALCRECT) || !::GetWindowRect(m_window, &window) ||
             !::GetClientRect(m_window, &client) || !::GetWindowRect(desktop, &screen)) {
    hr = RecordOsError(kErrOsError);
  } else {
    // Adds the margins Paint leaves, 2 pixels left and right and 1 above and below, and the
    // window's border. Text of 60 by 13 with a one-pixel border needs 66 by 17.
    const int width = text.right - text.left + 4 + (window.right - window.left) - (client.right - client.left);
    const int height = text.bottom - text.top + 2 + (window.bottom - window.top) - (client.bottom - client.top);
    int offset = GetSystemMetrics(SM_CYCURSOR);
    ICONINFO icon{};
    // Places the tip below the visible cursor: the part of its mask under the hotspot, scaled to
    // the system cursor height. Without that information the full height is used.
    if (HCURSOR cursor = GetCursor(); cursor && GetIconInfo(cursor, &icon)) {
      BITMAP mask{};
      if (icon.hbmMask && GetObjectA(icon.hbmMask, sizeof mask, &mask) && mask.bmHeight > 0)
        offset = MulDiv(mask.bmHeight - static_cast<int>(icon.yHotspot), GetSystemMetrics(SM_CYCURSOR), mask.bmHeight);
      // GetIconInfo makes new bitmaps for the caller, so both are deleted here.
      if (icon.hbmMask) DeleteObject(icon.hbmMask);
      if (icon.hbmColor) DeleteObject(icon.hbmColor);
    }
    RECT place{point.x, point.y + offset, point.x + width, point.y + offset + height};
    // Pushes the tip back onto the screen: 1900 to 1966 on a screen ending at 1920 moves to 1854.
    // Left is tested after right, and top after bottom, so an oversized tip keeps its beginning
    // visible.
    if (place.right > screen.right) OffsetRect(&place, screen.right - place.right, 0);
    if (place.left < screen.left) OffsetRect(&place, screen.left - place.left, 0);
    if (place.bottom > screen.bottom) OffsetRect(&place, 0, screen.bottom - place.bottom);
    if (place.top < screen.top) OffsetRect(&place, 0, screen.top - place.top);
    // Shown without activation, so the keyboard focus stays where it was.
    if (!SetWindowPos(m_window, HWND_TOPMOST, place.left, place.top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE))
      hr = RecordOsError(kErrOsError);
  }
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  ReleaseDC(desktop, dc);
  return hr;
}

void CTooltip::Paint(HDC dc) {
  RECT client{};
  if (!::GetClientRect(m_window, &client)) {
    RecordOsError(kErrOsError);
    ShowRecordedErrorsOnce();
    return;
  }
  HFONT font = MakeTooltipFont(dc);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, OPAQUE);
  const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_INFOBK));
  const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // The opaque flag fills the whole client rectangle with the tip colour; the single space only
  // carries the call. This replaces the erasing that WindowProc suppresses.
  bool failed = !font || !oldFont || !ExtTextOutA(dc, 0, 0, ETO_CLIPPED | ETO_OPAQUE, &client, " ", 1, nullptr);
  // Matches the margins that ShowAtCursor added to the text size.
  InflateRect(&client, -2, -1);
  if (!failed && !DrawTextA(dc, m_text, -1, &client, 0)) failed = true;
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  if (failed) {
    RecordOsError(kErrOsError);
    ShowRecordedErrorsOnce();
  }
}

LRESULT CALLBACK CTooltip::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    if (!create || !create->lpCreateParams) return -1;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return 0;
  }
  auto* tip = reinterpret_cast<CTooltip*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages before WM_CREATE, or after the destructor has cleared the link, have no object to go
  // to.
  if (!tip) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      tip->StopTimer();
      return 0;
    case WM_TIMER:
      tip->OnTimer();
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      // The low word is 0 when the window or the application is deactivated; for WM_ACTIVATE the
      // high word carries the minimised state and must be left out.
      if (LOWORD(wParam) == 0) tip->Hide();
      break;
    case WM_CAPTURECHANGED:
      tip->Hide();
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      if (dc) tip->Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
