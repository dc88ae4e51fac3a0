// The static class: labels, frames and icons.
#include "platform/win/ControlBase.h"
#include "platform/win/IconMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

struct StaticState : ControlState {
  HICON icon = nullptr;  // SS_ICON: the icon shown
};

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  StaticState& state = StateOf<StaticState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      UINT type = static_cast<UINT>(style & SS_TYPEMASK);
      if (type == SS_ICON) {
        if (state.icon) DrawIcon(hdc, 0, 0, state.icon);
      } else if (type == SS_BLACKRECT) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      } else if (type == SS_ETCHEDHORZ) {
        PaintTextControl(hwnd, hdc, WM_CTLCOLORSTATIC, "", 0);
        RECT client;
        GetClientRect(hwnd, &client);
        DrawEdge(hdc, &client, EDGE_ETCHED, BF_TOP);
      } else {
        UINT format = DT_WORDBREAK | (type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT) |
                      ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
        PaintTextControl(hwnd, hdc, WM_CTLCOLORSTATIC, WindowText(hwnd), format);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (style & SS_NOTIFY) NotifyCommand(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (style & SS_NOTIFY) NotifyCommand(hwnd, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: {
      HICON old = state.icon;
      state.icon = reinterpret_cast<HICON>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(state.icon);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() { RegisterControlClass(WC_STATIC, StaticProc, CS_DBLCLKS); }

}  // namespace yrel::platform::win
