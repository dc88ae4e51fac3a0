// Scroll bars: the scroll-bar class and the bars of windows with
// WS_HSCROLL / WS_VSCROLL, with the scroll-information calls.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/win/ControlBase.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

struct ScrollBarState : ControlState {
  ScrollData data;
  // While the thumb is dragged: where in the thumb it was taken.
  bool dragging = false;
  // Pixels from the thumb's start to the press: a press at 100 on a thumb starting at 91 gives 9.
  // WM_MOUSEMOVE takes it off the mouse's place again, so the thumb keeps its place under the
  // mouse.
  int grip = 0;
};

// The bars of ordinary windows, by window and bar. Handles are never
// reused, so an entry of a destroyed window is never read again.
std::mutex& BarsLock() {
  static std::mutex lock;
  return lock;
}
// Read and change the map, and the entries WindowBar returns, with BarsLock held.
std::map<std::pair<HWND, int>, ScrollData>& WindowBars() {
  // Never deleted, so calls made while the program's statics are destroyed still find it.
  static auto* bars = new std::map<std::pair<HWND, int>, ScrollData>;
  return *bars;
}
// A window's bar has an empty range until the window gives it one: it
// shows disabled, as a window that never scrolls by it (a list keeping its
// own top row) would otherwise show a thumb that moves nothing.
ScrollData& WindowBar(HWND hwnd, int bar) {
  auto [it, fresh] = WindowBars().try_emplace({hwnd, bar});
  if (fresh) it->second.max = 0;
  return it->second;
}

// Applies `info` to `d`; returns the new position.
int Apply(ScrollData& d, const SCROLLINFO& info) {
  // The order matters: the page is limited by the new range, and the position by both. With range
  // 0..9, a page of 20 becomes 10 and a position of 7 becomes 0. A maximum below the minimum is
  // raised to it.
  if (info.fMask & SIF_RANGE) d.min = info.nMin, d.max = std::max(info.nMin, info.nMax);
  if (info.fMask & SIF_PAGE) d.page = std::min<UINT>(info.nPage, static_cast<UINT>(d.max - d.min + 1));
  if (info.fMask & SIF_POS) d.pos = info.nPos;
  // Done even without SIF_POS, since a smaller range or larger page can leave the old position
  // outside.
  d.pos = ClampPosition(d, d.pos);
  return d.pos;
}

// Writes the fields the mask asks for; the others keep the caller's values.
void Read(const ScrollData& d, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) info.nMin = d.min, info.nMax = d.max;
  if (info.fMask & SIF_PAGE) info.nPage = d.page;
  if (info.fMask & SIF_POS) info.nPos = d.pos;
  // The tracking flag is not looked at, so after a drag this still gives the last dragged
  // position.
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = d.trackPos;
}

bool IsScrollBarControl(HWND hwnd) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof(name));
  return std::string(name) == WC_SCROLLBAR;
}

// Runs `f` on the bar's data: a control's own state for SB_CTL, else the window's map entry under
// BarsLock. The lock is not recursive, so `f` must not call back into the scroll calls for window
// bars; callers redraw after it returns.
template <typename F>
auto WithBar(HWND hwnd, int bar, F f) {
  if (bar == SB_CTL) return f(StateOf<ScrollBarState>(hwnd).data);
  std::lock_guard<std::mutex> guard(BarsLock());
  return f(WindowBar(hwnd, bar));
}

// The position travels in the upper 16 bits of wParam, so 70000 arrives as 4464. A parent with a
// larger range reads the whole value with GetScrollInfo and SIF_TRACKPOS.
void Send(HWND bar, UINT code, int pos) {
  bool vertical = GetWindowLongPtrA(bar, GWL_STYLE) & SBS_VERT;
  SendMessageA(GetParent(bar), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar));
}

// Worked out anew for each press, move and paint, so a changed size, range or page needs no update
// elsewhere.
BarParts PartsOf(HWND hwnd, const ScrollData& d) {
  RECT client;
  GetClientRect(hwnd, &client);
  const bool vertical = GetWindowLongPtrA(hwnd, GWL_STYLE) & SBS_VERT;
  return PartsAlong(vertical, vertical ? client.bottom : client.right, vertical ? client.right : client.bottom, d);
}

// The mouse never changes d.pos here. It sends scroll codes to the parent, which moves the bar by
// setting a position; a drag changes trackPos alone.
LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& state = StateOf<ScrollBarState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  ScrollData& d = state.data;
  switch (message) {
    case SBM_SETPOS: {
      int old = d.pos;
      // Clamped as in Apply, while the answer is the position before the change.
      d.pos = ClampPosition(d, static_cast<int>(wParam));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case SBM_GETPOS: return d.pos;
    case SBM_SETRANGE:
      // The minimum is set first because the maximum is held at or above it.
      d.min = static_cast<int>(wParam), d.max = std::max(d.min, static_cast<int>(lParam));
      d.pos = ClampPosition(d, d.pos);
      return d.pos;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<LPINT>(wParam) = d.min;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = d.max;
      return 0;
    case SBM_SETSCROLLINFO: {
      auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      // Without a structure nothing changes and the current position is the answer.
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
      const UINT code = CodeAt(p, at);
      if (code == kOnThumb) {
        state.dragging = true;
        state.grip = at - p.thumbAt;
        // Set before tracking goes on: from then PartsAlong places the thumb by trackPos, which
        // may still hold an earlier drag's value.
        d.trackPos = d.pos;
        d.tracking = true;
        // With the capture, moves and the release arrive even when the mouse leaves the bar.
        SetCapture(hwnd);
        return 0;
      }
      Send(hwnd, code, 0);
      Send(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!state.dragging) return 0;
      const BarParts p = PartsOf(hwnd, d);
      const int at = p.vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      const int pos = PositionAt(p, d, at - state.grip);
      // Moves within one position send nothing, so the parent gets SB_THUMBTRACK only for a new
      // value.
      if (pos != d.trackPos) {
        d.trackPos = pos;
        InvalidateRect(hwnd, nullptr, TRUE);
        Send(hwnd, SB_THUMBTRACK, pos);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (!state.dragging) return 0;
      // The drag is ended before the parent hears of it, so whatever it sets or draws in answer
      // uses d.pos. If it sets no position, the thumb goes back to where the drag began.
      state.dragging = false;
      d.tracking = false;
      InvalidateRect(hwnd, nullptr, TRUE);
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
      DrawBar(hdc, client, PartsOf(hwnd, d), d);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // DrawBar fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterScrollBarClass() { RegisterControlClass(WC_SCROLLBAR, ScrollBarProc); }

// Returns a copy, so the caller can measure and draw without the lock.
ScrollData WindowBarData(HWND hwnd, int bar) {
  std::lock_guard<std::mutex> guard(BarsLock());
  return WindowBar(hwnd, bar);
}

void SetWindowBarTracking(HWND hwnd, int bar, bool tracking, int trackPos) {
  {
    std::lock_guard<std::mutex> guard(BarsLock());
    ScrollData& d = WindowBar(hwnd, bar);
    d.tracking = tracking;
    d.trackPos = trackPos;
  }
  // Called after the lock is released, as a redraw that reads WindowBarData on this thread would
  // otherwise block.
  NativeContentChanged(hwnd);
}

}  // namespace yrel::platform::win

using namespace yrel::platform::win;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!IsWindow(hwnd) || !info) return 0;
  // Only a scroll-bar control holds the ScrollBarState that WithBar asks for with SB_CTL.
  if (bar == SB_CTL && !IsScrollBarControl(hwnd)) return 0;
  int pos = WithBar(hwnd, bar, [&](ScrollData& d) { return Apply(d, *info); });
  // A window's bars lie in its frame: its picture is shown again, its
  // client area stays as it is.
  if (redraw) bar == SB_CTL ? (void)InvalidateRect(hwnd, nullptr, TRUE) : NativeContentChanged(hwnd);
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
  // Read first, because SetScrollInfo returns the new position.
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
  // The comma drops the position SetScrollInfo returns: the answer is TRUE for an existing window.
  return IsWindow(hwnd) && (SetScrollInfo(hwnd, bar, &info, redraw), TRUE);
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
  // On failure the caller's variables stay untouched; on success either pointer may be null.
  if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
  if (minPos) *minPos = info.nMin;
  if (maxPos) *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) return FALSE;
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  // A value other than SB_HORZ and SB_VERT means both bars here, as SB_CTL has returned above.
  LONG_PTR bits = (bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL | WS_VSCROLL);
  SetWindowLongPtrA(hwnd, GWL_STYLE, show ? style | bits : style & ~bits);
  NativeContentChanged(hwnd);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (!IsWindow(hwnd)) return FALSE;
  if (bar == SB_CTL && !IsScrollBarControl(hwnd)) return FALSE;
  // SB_BOTH matches the first two passes and leaves out SB_CTL, whose state an ordinary window
  // lacks. The flags replace the earlier ones, so ESB_ENABLE_BOTH turns both arrows on again.
  for (int one : {SB_HORZ, SB_VERT, SB_CTL})
    if (static_cast<UINT>(one) == bar || (bar == SB_BOTH && one != SB_CTL))
      WithBar(hwnd, one, [&](ScrollData& d) { return d.disabled = arrows & ESB_DISABLE_BOTH; });
  if (bar == SB_CTL) InvalidateRect(hwnd, nullptr, TRUE);
  else NativeContentChanged(hwnd);
  return TRUE;
}
