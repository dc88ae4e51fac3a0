// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/MacroRunWindow.h"

#include "automation/core/KqvModuleState.h"
#include "automation/host/KqvVbaDoc.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/WinUser.h"

namespace {

constexpr const char* kClassName = "MacroRunWindow";

// The class goes with this library: the window table outlives it, and a class
// left behind would keep a procedure of the unloaded code and fail the next
// load's registration, so that no macro would run again.
WindowClassRemoval g_classRemoval(kClassName);

LRESULT CALLBACK RunWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (!create || !create->lpCreateParams) return -1;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      PostMessageA(window, WM_TIMER, 0, 0);
      return 0;
    }
    case WM_TIMER: {
      auto* document = reinterpret_cast<CKqvVbaDoc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      if (!document) return 0;
      char name[512] = {};
      GetWindowTextA(window, name, sizeof name);
      CKqvModuleScope scope;
      CKqvVbaApp* app = CKqvVbaApp::Get();
      if (app && app->IsOpenProject(document)) document->RunNow(name);
      if (app) {
        VARIANT empty;
        VariantInit(&empty);
        app->PostEvent(kqv7vba::eEventMacroStopped, empty);
      }
      DestroyWindow(window);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int ScheduleMacroRun(CKqvVbaDoc* document, const char* fullName) {
  static const ATOM registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &RunWindowProc;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = KqvInstance();
    windowClass.lpszClassName = kClassName;
    const ATOM atom = RegisterClassA(&windowClass);
    g_classRemoval.Registered(atom != 0);
    return atom;
  }();
  if (!registered) return FALSE;
  HWND window = CreateWindowExA(0, kClassName, fullName, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, KqvInstance(), document);
  return window != nullptr;
}
