// The trackbar (slider) class.
#include <algorithm>

#include "platform/win/ControlBase.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

// The range is inclusive at both ends. A drag and a page press are separate modes, since they end
// differently when the button is released.
struct TrackbarState : ControlState {
  int min = 0, max = 100, pos = 0;
  int line = 1, page = 20;
  bool dragging = false, paging = false;
};

bool Vertical(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_STYLE) & TBS_VERT; }

// The parent hears of changes as scroll messages with the code in the low word, the position in
// the high word and this control in lParam. The high word holds 16 bits, so larger positions have
// to be read with TBM_GETPOS.
void Notify(HWND hwnd, UINT code, int pos) {
  SendMessageA(GetParent(hwnd), Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
               reinterpret_cast<LPARAM>(hwnd));
}

// Turns a mouse point into a position. The channel starts 5 pixels in from both ends, and adding
// half the length rounds to the nearest step: in a 210 pixel wide control with range 0 to 10, x =
// 36 gives (31 * 10 + 100) / 200 = 2. Points past the ends, common while dragging, are clamped.
int PosAt(HWND hwnd, const TrackbarState& s, LPARAM point) {
  RECT client;
  GetClientRect(hwnd, &client);
  // At least 1, so that a control of 10 pixels or less does not divide by zero.
  int length = std::max<int>(1, (Vertical(hwnd) ? client.bottom : client.right) - 10);
  int at = (Vertical(hwnd) ? GET_Y_LPARAM(point) : GET_X_LPARAM(point)) - 5;
  return std::clamp(s.min + (at * (s.max - s.min) + length / 2) / length, s.min, s.max);
}

// The thumb's centre along the channel, in client pixels.
int ThumbAt(HWND hwnd, const TrackbarState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int length = (Vertical(hwnd) ? client.bottom : client.right) - 10;
  // The reverse of PosAt: with a 200 pixel channel and range 0 to 10, position 2 lies at 5 + 400 /
  // 10 = 45. An empty range would divide by zero, so the thumb then rests at the start.
  return 5 + (s.max > s.min ? length * (s.pos - s.min) / (s.max - s.min) : 0);
}

// The path for user input. The position is stored before the parent is notified, so a handler that
// sends TBM_GETPOS reads the new value. The parent is told even when clamping left the position
// unchanged.
void Move(HWND hwnd, TrackbarState& s, int pos, UINT code) {
  s.pos = std::clamp(pos, s.min, s.max);
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, code, code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? s.pos : 0);
}

LRESULT CALLBACK TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& s = StateOf<TrackbarState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  switch (message) {
    case TBM_GETPOS: return s.pos;
    case TBM_GETRANGEMIN: return s.min;
    case TBM_GETRANGEMAX: return s.max;
    // Setting the position by message does not notify the parent, unlike Move, so a parent can set
    // it from its own scroll handler without a loop.
    case TBM_SETPOS:
      s.pos = std::clamp(static_cast<int>(lParam), s.min, s.max);
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETRANGE:
      // The words are read as signed, so a range such as -10 to 10 survives the packing.
      s.min = static_cast<SHORT>(LOWORD(lParam)), s.max = static_cast<SHORT>(HIWORD(lParam));
      // std::clamp needs its low bound not above its high one; a reversed range of 10 to 0
      // therefore gives position 10.
      s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
      return 0;
    case TBM_SETRANGEMIN: s.min = static_cast<int>(lParam), s.pos = std::max(s.pos, s.min); return 0;
    case TBM_SETRANGEMAX: s.max = static_cast<int>(lParam), s.pos = std::min(s.pos, s.max); return 0;
    case TBM_SETTICFREQ:
    case TBM_SETTIC: return TRUE;
    case TBM_SETPAGESIZE: { int old = s.page; s.page = static_cast<int>(lParam); return old; }
    case TBM_GETPAGESIZE: return s.page;
    case TBM_SETLINESIZE: { int old = s.line; s.line = static_cast<int>(lParam); return old; }
    case TBM_GETLINESIZE: return s.line;
    case WM_KEYDOWN: {
      int before = s.pos;
      switch (wParam) {
        case VK_LEFT: case VK_UP: Move(hwnd, s, s.pos - s.line, TB_LINEUP); break;
        case VK_RIGHT: case VK_DOWN: Move(hwnd, s, s.pos + s.line, TB_LINEDOWN); break;
        case VK_PRIOR: Move(hwnd, s, s.pos - s.page, TB_PAGEUP); break;
        case VK_NEXT: Move(hwnd, s, s.pos + s.page, TB_PAGEDOWN); break;
        case VK_HOME: Move(hwnd, s, s.min, TB_TOP); break;
        case VK_END: Move(hwnd, s, s.max, TB_BOTTOM); break;
        default: return 0;
      }
      (void)before;
      return 0;
    }
    case WM_KEYUP:
      // The virtual key codes from VK_PRIOR to VK_DOWN run without a gap over the page, end, home
      // and arrow keys, the same keys that WM_KEYDOWN handles.
      if (wParam >= VK_PRIOR && wParam <= VK_DOWN) Notify(hwnd, TB_ENDTRACK, 0);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      // Capture keeps moves and the release coming here when the pointer leaves the control during
      // a drag.
      SetCapture(hwnd);
      // The thumb is dragged; a press on the channel beside it moves it a
      // page toward the press.
      const int at = (Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam)), thumb = ThumbAt(hwnd, s);
      // These nine pixels match the thumb that WM_PAINT draws: a centre of 45 takes presses from
      // 41 to 49.
      if (at >= thumb - 4 && at < thumb + 5) {
        s.dragging = true;
      } else {
        s.paging = true;
        if (at < thumb) Move(hwnd, s, s.pos - s.page, TB_PAGEUP);
        else Move(hwnd, s, s.pos + s.page, TB_PAGEDOWN);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.dragging) Move(hwnd, s, PosAt(hwnd, s, lParam), TB_THUMBTRACK);
      return 0;
    case WM_LBUTTONUP:
      // A page press has already moved the thumb, so its release ends the tracking without sending
      // a thumb position.
      if (s.paging) {
        s.paging = false;
        ReleaseCapture();
        Notify(hwnd, TB_ENDTRACK, 0);
        return 0;
      }
      if (!s.dragging) return 0;
      s.dragging = false;
      ReleaseCapture();
      // The release point is applied once more as the final position, and TB_ENDTRACK follows it
      // as the last message of the drag.
      Move(hwnd, s, PosAt(hwnd, s, lParam), TB_THUMBPOSITION);
      Notify(hwnd, TB_ENDTRACK, 0);
      return 0;
    // Without this a dialog would take the arrow keys to move the focus between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      PaintTextControl(hwnd, hdc, WM_CTLCOLORSTATIC, "", 0);
      RECT client;
      GetClientRect(hwnd, &client);
      bool vertical = Vertical(hwnd);
      int at = ThumbAt(hwnd, s);
      RECT channel = vertical ? RECT{client.right / 2 - 2, 5, client.right / 2 + 2, client.bottom - 5}
                              : RECT{5, client.bottom / 2 - 2, client.right - 5, client.bottom / 2 + 2};
      DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
      RECT thumb = vertical ? RECT{2, at - 4, client.right - 2, at + 5} : RECT{at - 4, 2, at + 5, client.bottom - 2};
      FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterTrackbarClass() { RegisterControlClass(TRACKBAR_CLASS, TrackbarProc); }

}  // namespace yrel::platform::win
