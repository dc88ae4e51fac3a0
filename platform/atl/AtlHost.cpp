/*
 * Implements a host window that carries one COM control, whose pointer lives in the window's user
 * data. AtlAxWinInit registers the class, after which AtlAxAttachControl can store a referenced
 * control in a window of that class. AtlAxGetControl fetches it by sending the registered message,
 * which HostWindowProc answers. The stored reference is released when another control is attached
 * or when the window is destroyed.
 */
#include "platform/atl/AtlHost.h"

#include <string_view>

#include "platform/base/Module.h"
#include "platform/com/Com.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

HINSTANCE ThisModule() {
  // An address inside this code identifies the module it is linked into, which may be a DLL and
  // not the program itself.
  return static_cast<HINSTANCE>(yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&AtlAxWinInit)));
}

// Hands back the stored pointer without adding a reference.
IUnknown* Hosted(HWND host) { return reinterpret_cast<IUnknown*>(GetWindowLongPtrA(host, GWLP_USERDATA)); }

bool PassedToParent(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK HostWindowProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == AtlAxGetControlMessage()) {
    IUnknown* control = Hosted(host);
    // This reference belongs to whoever sent the message; with no control the answer is 0.
    if (control) control->AddRef();
    return reinterpret_cast<LRESULT>(control);
  }
  if (PassedToParent(message))
    if (HWND parent = GetParent(host)) return SendMessageA(parent, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      if (HWND child = GetWindow(host, GW_CHILD)) MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    case WM_ERASEBKGND:
      return 1;  // the control covers the host
    case WM_NCDESTROY:
      if (IUnknown* control = Hosted(host)) {
        // Cleared before Release, so a message arriving while the control shuts down finds none.
        SetWindowLongPtrA(host, GWLP_USERDATA, 0);
        control->Release();
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(host, message, wParam, lParam);
}

WindowClassRemoval g_classRemoval(kAtlHostWindowClass);

}  // namespace

UINT AtlAxGetControlMessage() {
  static const UINT message = RegisterWindowMessageA("WM_ATLGETCONTROL");
  return message;
}

BOOL AtlAxWinInit() {
  if (!AtlAxGetControlMessage()) return FALSE;
  WNDCLASSA existing{};
  // An existing class is not marked in g_classRemoval, so that object is told of a class only when
  // this call registered it.
  if (GetClassInfoA(ThisModule(), kAtlHostWindowClass, &existing)) return TRUE;
  WNDCLASSA hostClass{};
  hostClass.style = CS_DBLCLKS;
  hostClass.lpfnWndProc = &HostWindowProc;
  hostClass.hInstance = ThisModule();
  hostClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  hostClass.lpszClassName = kAtlHostWindowClass;
  if (!RegisterClassA(&hostClass)) return FALSE;
  g_classRemoval.Registered(true);
  return TRUE;
}

HRESULT AtlAxAttachControl(IUnknown* control, HWND host, IUnknown** container) {
  // Set before the checks, so the caller finds null after a failure too.
  if (container) *container = nullptr;
  if (!control) return E_INVALIDARG;
  if (!host || !IsWindow(host)) return E_INVALIDARG;
  char className[32] = {};
  GetClassNameA(host, className, sizeof className);
  if (std::string_view(className) != kAtlHostWindowClass) return E_INVALIDARG;
  // Taken before the previous control is released, so attaching the same control again cannot drop
  // its last reference.
  control->AddRef();
  if (IUnknown* previous = Hosted(host)) previous->Release();
  SetWindowLongPtrA(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  return S_OK;
}

HRESULT AtlAxGetControl(HWND host, IUnknown** control) {
  if (!control) return E_POINTER;
  *control = host && IsWindow(host) ? reinterpret_cast<IUnknown*>(SendMessageA(host, AtlAxGetControlMessage(), 0, 0))
                                    : nullptr;
  return *control ? S_OK : E_FAIL;
}
