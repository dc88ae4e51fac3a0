// Scroll bars: the scroll-bar class and the bars of windows with
// WS_HSCROLL / WS_VSCROLL, with the scroll-information calls.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/win/ControlBase.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

struct ScrollData {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
};

struct ScrollBarState : ControlState {
  ScrollData data;
  // While the thumb is dragged: where in the thumb it was taken.
  bool dragging = false;
  int grip = 0;
};

// The bars of ordinary windows, by window and bar. Handles are never
// reused, so an entry of a destroyed window is never read again.
std::mutex& BarsLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::pair<HWND, int>, ScrollData>& WindowBars() {
  static auto* bars = new std::map<std::pair<HWND, int>, ScrollData>;
  return *bars;
}

int Clamp(const ScrollData& d, int pos) {
  int top = d.max - std::max<int>(static_cast<int>(d.page) - 1, 0);
  return std::max(d.min, std::min(pos, std::max(d.min, top)));
}

// Applies `info` to `d`; returns the new position.
int Apply(ScrollData& d, const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) d.min = info.nMin, d.max = std::max(info.nMin, info.nMax);
  if (info.fMask & SIF_PAGE) d.page = std::min<UINT>(info.nPage, static_cast<UINT>(d.max - d.min + 1));
  if (info.fMask & SIF_POS) d.pos = info.nPos;
  d.pos = Clamp(d, d.pos);
  return d.pos;
}

void Read(const ScrollData& d, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) info.nMin = d.min, info.nMax = d.max;
  if (info.fMask & SIF_PAGE) info.nPage = d.page;
  if (info.fMask & SIF_POS) info.nPos = d.pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = d.trackPos;
}

bool IsScrollBarControl(HWND hwnd) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof(name));
  return std::string(name) == WC_SCROLLBAR;
}

template <typename F>
auto WithBar(HWND hwnd, int bar, F f) {
  if (bar == SB_CTL) return f(StateOf<ScrollBarState>(hwnd).data);
  std::lock_guard<std::mutex> guard(BarsLock());
  return f(WindowBars()[{hwnd, bar}]);
}

void Send(HWND bar, UINT code, int pos) {
  bool vertical = GetWindowLongPtrA(bar, GWL_STYLE) & SBS_VERT;
  SendMessageA(GetParent(bar), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar));
}

// Where a bar's parts lie along its length: an arrow button at each end,
// the track between them and the thumb in it, as long as the page is of
// the range (never shorter than 8 pixels).
struct BarParts {
  bool vertical = false;
  int length = 0, thickness = 0, arrow = 0, trackStart = 0, trackLength = 0, thumbAt = 0, thumbLength = 0;
  int lastPos = 0;  // the largest position a page allows
};

BarParts PartsOf(HWND hwnd, const ScrollData& d) {
  BarParts p;
  RECT client;
  GetClientRect(hwnd, &client);
  p.vertical = GetWindowLongPtrA(hwnd, GWL_STYLE) & SBS_VERT;
  p.length = p.vertical ? client.bottom : client.right;
  p.thickness = p.vertical ? client.right : client.bottom;
  p.arrow = std::min(p.thickness, p.length / 2);
  p.trackStart = p.arrow;
  p.trackLength = std::max(0, p.length - 2 * p.arrow);
  const long long range = static_cast<long long>(d.max) - d.min + 1;
  p.thumbLength = d.page > 0 && range > 0 ? static_cast<int>(p.trackLength * static_cast<long long>(d.page) / range)
                                          : p.thickness;
  p.thumbLength = std::min(p.trackLength, std::max(8, p.thumbLength));
  p.lastPos = Clamp(d, d.max);
  const int span = p.lastPos - d.min;
  p.thumbAt = p.trackStart +
              (span > 0 ? static_cast<int>(static_cast<long long>(p.trackLength - p.thumbLength) * (d.pos - d.min) / span) : 0);
  return p;
}

// The position whose thumb starts at `thumbAt`.
int PositionAt(const BarParts& p, const ScrollData& d, int thumbAt) {
  const int free = p.trackLength - p.thumbLength;
  if (free <= 0) return d.min;
  const int along = std::max(0, std::min(free, thumbAt - p.trackStart));
  return d.min + static_cast<int>(static_cast<long long>(p.lastPos - d.min) * along / free);
}

void DrawArrow(HDC hdc, const RECT& r, bool vertical, bool forward) {
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = r;
  DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const int size = std::max(2, static_cast<int>(std::min(r.right - r.left, r.bottom - r.top)) / 4);
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  POINT tip[3];
  if (vertical)
    tip[0] = {cx, forward ? cy + size : cy - size}, tip[1] = {cx - size, forward ? cy - size / 2 : cy + size / 2},
    tip[2] = {cx + size, forward ? cy - size / 2 : cy + size / 2};
  else
    tip[0] = {forward ? cx + size : cx - size, cy}, tip[1] = {forward ? cx - size / 2 : cx + size / 2, cy - size},
    tip[2] = {forward ? cx - size / 2 : cx + size / 2, cy + size};
  Polygon(hdc, tip, 3);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& state = StateOf<ScrollBarState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  ScrollData& d = state.data;
  switch (message) {
    case SBM_SETPOS: {
      int old = d.pos;
      d.pos = Clamp(d, static_cast<int>(wParam));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case SBM_GETPOS: return d.pos;
    case SBM_SETRANGE:
      d.min = static_cast<int>(wParam), d.max = std::max(d.min, static_cast<int>(lParam));
      d.pos = Clamp(d, d.pos);
      return d.pos;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<LPINT>(wParam) = d.min;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = d.max;
      return 0;
    case SBM_SETSCROLLINFO: {
      auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      int pos = info ? Apply(d, *info) : d.pos;
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!info) return FALSE;
      Read(d, *info);
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      // An arrow moves a line, the track beside the thumb a page; the thumb
      // is dragged.
      const BarParts p = PartsOf(hwnd, d);
      const int at = p.vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      if (at >= p.thumbAt && at < p.thumbAt + p.thumbLength && p.trackLength > p.thumbLength) {
        state.dragging = true;
        state.grip = at - p.thumbAt;
        d.trackPos = d.pos;
        SetCapture(hwnd);
        return 0;
      }
      const UINT code = at < p.arrow                ? SB_LINEUP
                        : at >= p.length - p.arrow  ? SB_LINEDOWN
                        : at < p.thumbAt            ? SB_PAGEUP
                                                    : SB_PAGEDOWN;
      Send(hwnd, code, 0);
      Send(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!state.dragging) return 0;
      const BarParts p = PartsOf(hwnd, d);
      const int at = p.vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      const int pos = PositionAt(p, d, at - state.grip);
      if (pos != d.trackPos) {
        d.trackPos = pos;
        Send(hwnd, SB_THUMBTRACK, pos);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (!state.dragging) return 0;
      state.dragging = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      Send(hwnd, SB_THUMBPOSITION, d.trackPos);
      Send(hwnd, SB_ENDSCROLL, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(hdc, &client, GetSysColorBrush(COLOR_SCROLLBAR));
      const BarParts p = PartsOf(hwnd, d);
      auto along = [&](int from, int to) {
        return p.vertical ? RECT{0, from, client.right, to} : RECT{from, 0, to, client.bottom};
      };
      if (p.arrow > 0) {
        DrawArrow(hdc, along(0, p.arrow), p.vertical, false);
        DrawArrow(hdc, along(p.length - p.arrow, p.length), p.vertical, true);
      }
      RECT r = along(p.thumbAt, p.thumbAt + p.thumbLength);
      FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterScrollBarClass() { RegisterControlClass(WC_SCROLLBAR, ScrollBarProc); }

}  // namespace yrel::platform::win

using namespace yrel::platform::win;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!IsWindow(hwnd) || !info) return 0;
  if (bar == SB_CTL && !IsScrollBarControl(hwnd)) return 0;
  int pos = WithBar(hwnd, bar, [&](ScrollData& d) { return Apply(d, *info); });
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!IsWindow(hwnd) || !info) return FALSE;
  if (bar == SB_CTL && !IsScrollBarControl(hwnd)) return FALSE;
  WithBar(hwnd, bar, [&](ScrollData& d) { Read(d, *info); return 0; });
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!IsWindow(hwnd)) return 0;
  int old = WithBar(hwnd, bar, [&](ScrollData& d) { return d.pos; });
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (!IsWindow(hwnd)) return 0;
  return WithBar(hwnd, bar, [&](ScrollData& d) { return d.pos; });
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  return IsWindow(hwnd) && (SetScrollInfo(hwnd, bar, &info, redraw), TRUE);
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
  if (minPos) *minPos = info.nMin;
  if (maxPos) *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) return FALSE;
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  LONG_PTR bits = (bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL | WS_VSCROLL);
  SetWindowLongPtrA(hwnd, GWL_STYLE, show ? style | bits : style & ~bits);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT, UINT) { return IsWindow(hwnd); }
