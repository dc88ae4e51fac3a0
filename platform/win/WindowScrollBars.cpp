#include "platform/win/WindowScrollBars.h"

#include <algorithm>
#include <chrono>

#include "platform/win/NonClientMetrics.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowInternals.h"

namespace yrel::platform::win {

namespace {

// A bar's strip in the window's client coordinates; empty when the style
// has no such bar (never given, or hidden by ShowScrollBar).
RECT BarStripOf(HWND hwnd, int bar) {
  RECT c{};
  GetClientRect(hwnd, &c);
  const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  if (bar == SB_VERT) return (style & WS_VSCROLL) ? RECT{c.right, 0, c.right + kScrollBarWidth, c.bottom} : RECT{};
  return (style & WS_HSCROLL) ? RECT{0, c.bottom, c.right, c.bottom + kScrollBarWidth} : RECT{};
}

bool InBarStrip(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

BarParts BarPartsIn(const RECT& strip, int bar, const ScrollData& d) {
  const int width = strip.right - strip.left, height = strip.bottom - strip.top;
  return bar == SB_VERT ? PartsAlong(true, height, width, d) : PartsAlong(false, width, height, d);
}

// How far along the bar a screen point lies.
int AlongBar(HWND hwnd, const RECT& strip, int bar, POINT screen) {
  ScreenToClient(hwnd, &screen);
  return bar == SB_VERT ? screen.y - strip.top : screen.x - strip.left;
}

uint64_t BarClockMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

void PaintWindowScrollBars(HWND hwnd, HDC hdc, POINT origin) {
  const RECT vertical = BarStripOf(hwnd, SB_VERT), horizontal = BarStripOf(hwnd, SB_HORZ);
  for (int bar : {SB_VERT, SB_HORZ}) {
    RECT strip = bar == SB_VERT ? vertical : horizontal;
    if (strip.right <= strip.left || strip.bottom <= strip.top) continue;
    const ScrollData d = WindowBarData(hwnd, bar);
    const BarParts parts = BarPartsIn(strip, bar, d);
    strip = RECT{strip.left + origin.x, strip.top + origin.y, strip.right + origin.x, strip.bottom + origin.y};
    DrawBar(hdc, strip, parts, d);
  }
  if (vertical.right > vertical.left && horizontal.bottom > horizontal.top) {
    RECT corner{vertical.left + origin.x, horizontal.top + origin.y, vertical.right + origin.x, horizontal.bottom + origin.y};
    FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

LRESULT ScrollBarHitTest(HWND hwnd, POINT client) {
  if (InBarStrip(BarStripOf(hwnd, SB_VERT), client)) return HTVSCROLL;
  if (InBarStrip(BarStripOf(hwnd, SB_HORZ), client)) return HTHSCROLL;
  return HTNOWHERE;
}

// The bar keeps the mouse until the button is let go: an arrow or the
// track repeats its step while held there (after a pause, as a key
// repeats); the thumb follows the pointer and reports each new position.
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen) {
  const RECT strip = BarStripOf(hwnd, bar);
  if (strip.right <= strip.left || strip.bottom <= strip.top) return;
  const ScrollData start = WindowBarData(hwnd, bar);
  const BarParts parts = BarPartsIn(strip, bar, start);
  if (!Scrollable(parts, start)) return;
  const UINT code = CodeAt(parts, AlongBar(hwnd, strip, bar, screen));
  if ((code == SB_LINEUP && (start.disabled & ESB_DISABLE_LTUP)) ||
      (code == SB_LINEDOWN && (start.disabled & ESB_DISABLE_RTDN)))
    return;
  const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  auto send = [&](UINT c, int pos) { SendMessageA(hwnd, message, MAKEWPARAM(c, pos), 0); };
  const bool thumb = code == kOnThumb;
  const int grip = AlongBar(hwnd, strip, bar, screen) - parts.thumbAt;
  int trackPos = start.pos;
  if (thumb)
    SetWindowBarTracking(hwnd, bar, true, trackPos);
  else
    send(code, 0);
  SetCapture(hwnd);
  constexpr uint64_t kFirstRepeatMs = 400, kRepeatMs = 50;
  uint64_t nextRepeat = BarClockMs() + kFirstRepeatMs;
  for (;;) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      // Input given before the press was taken was hit-tested then: over
      // the bar it came as the non-client messages (screen coordinates).
      if (msg.hwnd == hwnd && (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)) break;
      if (msg.hwnd == hwnd && (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)) {
        if (!thumb) continue;
        POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        if (msg.message == WM_MOUSEMOVE) ClientToScreen(hwnd, &at);
        ScrollData now = WindowBarData(hwnd, bar);
        const int pos = PositionAt(BarPartsIn(strip, bar, now), now, AlongBar(hwnd, strip, bar, at) - grip);
        if (pos != trackPos) {
          trackPos = pos;
          SetWindowBarTracking(hwnd, bar, true, pos);
          send(SB_THUMBTRACK, pos);
        }
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    // Nothing queued: a release taken elsewhere (or none ever, as when the
    // press came as a message alone) ends the tracking too.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000) || GetCapture() != hwnd || !IsWindow(hwnd)) break;
    if (!thumb && BarClockMs() >= nextRepeat) {
      POINT cursor;
      GetCursorPos(&cursor);
      const ScrollData now = WindowBarData(hwnd, bar);
      if (CodeAt(BarPartsIn(strip, bar, now), AlongBar(hwnd, strip, bar, cursor)) == code) send(code, 0);
      nextRepeat = BarClockMs() + kRepeatMs;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, thumb ? 100 : 20, QS_ALLINPUT);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  if (thumb) {
    send(SB_THUMBPOSITION, trackPos);
    SetWindowBarTracking(hwnd, bar, false, trackPos);
  }
  send(SB_ENDSCROLL, 0);
}

void ShowSpanOnBar(HWND hwnd, int bar, int at, int page, int count) {
  if (!(GetWindowLongPtrA(hwnd, GWL_STYLE) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), static_cast<UINT>(std::max(1, page)),
                  at, 0};
  SetScrollInfo(hwnd, bar, &info, FALSE);
}

void ShowRowsOnBar(HWND hwnd, int top, int page, int count) { ShowSpanOnBar(hwnd, SB_VERT, top, page, count); }

int OffsetAfter(WPARAM scroll, int at, int page, int count, int line) {
  page = std::max(1, page);
  switch (LOWORD(scroll)) {
    case SB_LINEUP: at -= line; break;
    case SB_LINEDOWN: at += line; break;
    case SB_PAGEUP: at -= page; break;
    case SB_PAGEDOWN: at += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: at = HIWORD(scroll); break;
    case SB_TOP: at = 0; break;
    case SB_BOTTOM: at = count; break;
  }
  return std::max(0, std::min(at, count - page));
}

int TopRowAfter(WPARAM scroll, int top, int page, int count) { return OffsetAfter(scroll, top, page, count, 1); }

}  // namespace yrel::platform::win
