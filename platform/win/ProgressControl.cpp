// The progress bar class.
#include <algorithm>

#include "platform/win/ControlBase.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

// SetPos is the one place that writes pos, and it keeps pos within min and max.
struct ProgressState : ControlState {
  int min = 0, max = 100, pos = 0, step = 10;
};

LRESULT SetPos(HWND hwnd, ProgressState& s, int pos) {
  int old = s.pos;
  // std::clamp needs ordered bounds; a range whose max lies below min collapses onto min.
  s.pos = std::clamp(pos, s.min, std::max(s.min, s.max));
  if (old != s.pos) InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& s = StateOf<ProgressState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  switch (message) {
    case PBM_SETRANGE: {
      // The old range is returned packed, with only the low 16 bits of each limit.
      LRESULT old = MAKELONG(static_cast<WORD>(s.min), static_cast<WORD>(s.max));
      s.min = LOWORD(lParam), s.max = HIWORD(lParam);
      // Brings the position into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
      SetPos(hwnd, s, s.pos);
      return old;
    }
    case PBM_SETRANGE32: {
      LRESULT old = MAKELONG(static_cast<WORD>(s.min), static_cast<WORD>(s.max));
      s.min = static_cast<int>(wParam), s.max = static_cast<int>(lParam);
      SetPos(hwnd, s, s.pos);
      return old;
    }
    case PBM_GETRANGE: {
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{s.min, s.max};
      return wParam ? s.min : s.max;
    }
    case PBM_SETPOS: return SetPos(hwnd, s, static_cast<int>(wParam));
    // The cast makes a negative delta signed again. Unlike a step, the sum is clamped and does not
    // wrap.
    case PBM_DELTAPOS: return SetPos(hwnd, s, s.pos + static_cast<int>(wParam));
    case PBM_SETSTEP: { int old = s.step; s.step = static_cast<int>(wParam); return old; }
    case PBM_STEPIT: {
      // Stepping past the end starts again at the beginning.
      int next = s.pos + s.step;
      // In a range of 0 to 100, 95 + 10 = 105 goes on at 5, while exactly 100 stays at the end.
      if (next > s.max) next = s.min + (next - s.max);
      return SetPos(hwnd, s, next);
    }
    case PBM_GETPOS: return s.pos;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
      // At least 1, as an empty range would divide by zero. At position 25 of 0 to 100, a bar 200
      // wide is filled for 200 * 25 / 100 = 50 pixels.
      int span = std::max(1, s.max - s.min);
      RECT done{0, 0, client.right * (s.pos - s.min) / span, client.bottom};
      FillRect(hdc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Reported as erased because WM_PAINT fills the whole client area; erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterProgressClass() { RegisterControlClass(PROGRESS_CLASS, ProgressProc); }

}  // namespace yrel::platform::win
