/*
 * Registers a window class that routes messages to AfxWndProc and returns its name, or null when
 * the registration fails.
 */
#include "dataserver/toolbars/controls/ControlWindowClass.h"

#include "platform/afx/Wnd.h"
#include "platform/win/ModuleWindowClass.h"

namespace {
constexpr const char* kClassName = "KqvToolbarControl";
}  // namespace

LPCSTR OwnDrawnControlClass() {
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = AfxWndProc;
  info.lpszClassName = kClassName;
  return RegisterModuleWindowClass(info) ? kClassName : nullptr;
}
