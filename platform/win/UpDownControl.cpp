// The up-down (spin button) class: a position in a range, stepped by the
// arrows with acceleration while an arrow is held, shown in a buddy window.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/win/ControlBase.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// A held arrow repeats only after a pause, as the scroll bars do, so a click
// steps once however late its release comes.
constexpr UINT kFirstRepeatMs = 400, kRepeatMs = 100;

struct UpDownState : ControlState {
  int min = 100, max = 0;  // the default range runs downwards
  int pos = 0;
  HWND buddy = nullptr;
  std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
  int held = 0;            // +1 upper arrow, -1 lower arrow, 0 none
  ULONGLONG heldSince = 0;  // clock milliseconds
  bool repeating = false;   // past the first pause of a held arrow
};

LONG_PTR Style(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_STYLE); }

void ShowInBuddy(HWND hwnd, const UpDownState& s) {
  if (!s.buddy || !(Style(hwnd) & UDS_SETBUDDYINT)) return;
  char text[16];
  std::snprintf(text, sizeof(text), "%d", s.pos);
  SetWindowTextA(s.buddy, text);
}

// Reads the position back from a buddy that shows it (the user may have typed).
void ReadBuddy(HWND hwnd, UpDownState& s) {
  if (!s.buddy || !(Style(hwnd) & UDS_SETBUDDYINT)) return;
  std::string text = WindowText(s.buddy);
  int value;
  if (std::sscanf(text.c_str(), "%d", &value) == 1) s.pos = value;
}

int Low(const UpDownState& s) { return std::min(s.min, s.max); }
int High(const UpDownState& s) { return std::max(s.min, s.max); }

// One step in the held direction with the increment the hold time selects.
void Step(HWND hwnd, UpDownState& s) {
  ReadBuddy(hwnd, s);
  ULONGLONG seconds = (GetTickCount64() - s.heldSince) / 1000;
  UINT increment = s.accel.empty() ? 1 : s.accel.front().nInc;
  for (const UDACCEL& a : s.accel)
    if (seconds >= a.nSec) increment = a.nInc;
  // The upper arrow moves towards the range's maximum.
  int direction = s.max >= s.min ? s.held : -s.held;
  NMUPDOWN change{};
  change.iPos = s.pos;
  change.iDelta = direction * static_cast<int>(increment);
  if (NotifyHeader(hwnd, &change.hdr, UDN_DELTAPOS)) return;  // the parent refused
  int next = s.pos + change.iDelta;
  if (next > High(s) || next < Low(s)) {
    if (Style(hwnd) & UDS_WRAP) next = next > High(s) ? Low(s) : High(s);
    else next = std::clamp(next, Low(s), High(s));
  }
  s.pos = next;
  ShowInBuddy(hwnd, s);
  UINT scroll = (Style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageA(GetParent(hwnd), scroll, MAKEWPARAM(SB_THUMBPOSITION, s.pos), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& s = StateOf<UpDownState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  switch (message) {
    case UDM_SETRANGE:
      s.max = static_cast<SHORT>(LOWORD(lParam)), s.min = static_cast<SHORT>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(s.max), static_cast<WORD>(s.min));
    case UDM_SETRANGE32: s.min = static_cast<int>(wParam), s.max = static_cast<int>(lParam); return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s.min;
      if (lParam) *reinterpret_cast<int*>(lParam) = s.max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s.pos;
      int value = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
      s.pos = std::clamp(value, Low(s), High(s));
      ShowInBuddy(hwnd, s);
      return old;
    }
    case UDM_GETPOS:
      ReadBuddy(hwnd, s);
      return MAKELONG(static_cast<WORD>(s.pos), 0);
    case UDM_GETPOS32:
      ReadBuddy(hwnd, s);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
      return s.pos;
    case UDM_SETBUDDY: {
      HWND old = s.buddy;
      s.buddy = reinterpret_cast<HWND>(wParam);
      ShowInBuddy(hwnd, s);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETACCEL: {
      if (!lParam || !wParam) return FALSE;
      auto* accel = reinterpret_cast<const UDACCEL*>(lParam);
      s.accel.assign(accel, accel + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      size_t n = std::min<size_t>(wParam, s.accel.size());
      if (out) std::copy(s.accel.begin(), s.accel.begin() + static_cast<ptrdiff_t>(n), out);
      return static_cast<LRESULT>(s.accel.size());
    }
    case WM_CREATE:
      if (Style(hwnd) & UDS_AUTOBUDDY) s.buddy = GetWindow(hwnd, GW_HWNDPREV);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(hwnd, &client);
      bool horizontal = Style(hwnd) & UDS_HORZ;
      bool first = horizontal ? GET_X_LPARAM(lParam) < client.right / 2 : GET_Y_LPARAM(lParam) < client.bottom / 2;
      // The upper (or, horizontally, the right) arrow counts up.
      s.held = horizontal ? (first ? -1 : 1) : (first ? 1 : -1);
      s.heldSince = GetTickCount64();
      SetCapture(hwnd);
      Step(hwnd, s);
      s.repeating = false;
      SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam != kRepeatTimer || !s.held) return 0;
      if (!s.repeating) s.repeating = true, SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
      Step(hwnd, s);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (!s.held) return 0;
      s.held = 0;
      KillTimer(hwnd, kRepeatTimer);
      if (message == WM_LBUTTONUP) ReleaseCapture();
      SendMessageA(GetParent(hwnd), (Style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                   MAKEWPARAM(SB_ENDSCROLL, s.pos), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      // Two arrow buttons: up and down, or (UDS_HORZ) left and right.
      const bool horizontal = (Style(hwnd) & UDS_HORZ) != 0;
      RECT first{0, 0, client.right, client.bottom / 2}, second{0, client.bottom / 2, client.right, client.bottom};
      if (horizontal) first = {0, 0, client.right / 2, client.bottom}, second = {client.right / 2, 0, client.right, client.bottom};
      const bool enabled = IsWindowEnabled(hwnd);
      DrawArrowButton(hdc, first, !horizontal, false, enabled);
      DrawArrowButton(hdc, second, !horizontal, true, enabled);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:  // the arrows turn grey or black
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterUpDownClass() { RegisterControlClass(UPDOWN_CLASS, UpDownProc); }

}  // namespace yrel::platform::win
