// The static class: labels, frames, icons, bitmaps and statics their parent draws.
#include "platform/win/ControlBase.h"
#include "platform/win/IconMessages.h"
#include "platform/win/Resources.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

struct StaticState : ControlState {
  ~StaticState() override {
    if (bitmap && ownsBitmap) DeleteObject(bitmap);
  }
  HICON icon = nullptr;      // SS_ICON: the icon shown
  HBITMAP bitmap = nullptr;  // SS_BITMAP: the bitmap shown
  bool ownsBitmap = true;    // its resource's, deleted with the control; not one given by STM_SETIMAGE
};

// The control takes the size of its bitmap, keeping its top-left corner.
void FitToBitmap(HWND hwnd, HBITMAP bitmap) {
  BITMAP size{};
  if (bitmap && GetObjectA(bitmap, sizeof size, &size))
    SetWindowPos(hwnd, nullptr, 0, 0, size.bmWidth, size.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A named icon's control likewise takes the icon's size.
void FitToIcon(HWND hwnd, HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return;
  BITMAP size{};
  if (info.hbmMask && GetObjectA(info.hbmMask, sizeof size, &size))
    SetWindowPos(hwnd, nullptr, 0, 0, size.bmWidth, size.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  StaticState& state = StateOf<StaticState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  switch (message) {
    case WM_CREATE: {
      // A bitmap or icon static's text names its resource ("#132" or a name).
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      const bool named = create && create->lpszName && *create->lpszName;
      if ((style & SS_TYPEMASK) == SS_BITMAP && named) {
        state.bitmap = LoadBitmapA(create->hInstance, create->lpszName);
        FitToBitmap(hwnd, state.bitmap);
      } else if ((style & SS_TYPEMASK) == SS_ICON && named) {
        state.icon = LoadIconA(create->hInstance, create->lpszName);
        FitToIcon(hwnd, state.icon);
      }
      break;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      UINT type = static_cast<UINT>(style & SS_TYPEMASK);
      if (type == SS_ICON) {
        // The ground the parent gives its statics under the icon's corners and beside it.
        PaintTextControl(hwnd, hdc, WM_CTLCOLORSTATIC, "", 0);
        if (state.icon) DrawIcon(hdc, 0, 0, state.icon);
      } else if (type == SS_BITMAP) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));  // where there is no bitmap
        BITMAP size{};
        HDC source = state.bitmap ? CreateCompatibleDC(hdc) : nullptr;
        if (source && GetObjectA(state.bitmap, sizeof size, &size)) {
          HGDIOBJ old = SelectObject(source, state.bitmap);
          BitBlt(hdc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
          SelectObject(source, old);
        }
        if (source) DeleteDC(source);
      } else if (type == SS_OWNERDRAW) {
        // The parent draws the whole control.
        RECT client;
        GetClientRect(hwnd, &client);
        DRAWITEMSTRUCT item{ODT_STATIC, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE,
                            static_cast<UINT>(IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED), hwnd, hdc, client, 0};
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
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
    case STM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP) return 0;
      // The previous bitmap goes to the caller, the new one stays the caller's.
      HBITMAP old = state.bitmap;
      state.bitmap = reinterpret_cast<HBITMAP>(lParam);
      state.ownsBitmap = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(state.bitmap) : 0;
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
