#include "dataserver/toolbars/controls/ControlWindowClass.h"

#include <mutex>

#include "platform/afx/Wnd.h"

namespace {
constexpr const char* kClassName = "KqvToolbarControl";
}  // namespace

LPCSTR OwnDrawnControlClass() {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // A class left by an earlier load of the library names a procedure that is gone.
  WNDCLASSEXA current{};
  current.cbSize = sizeof(current);
  if (GetClassInfoExA(nullptr, kClassName, &current) && current.lpfnWndProc == AfxWndProc) return kClassName;
  UnregisterClassA(kClassName, nullptr);
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = AfxWndProc;
  info.lpszClassName = kClassName;
  return RegisterClassExA(&info) ? kClassName : nullptr;
}
