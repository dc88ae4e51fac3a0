#include "automation/tools/WinHandleList.h"

#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"
#include "platform/base/ProcessId.h"
#include "platform/win/WinUser.h"

namespace {

HWND MainWindow() {
  if (CKqvServices* services = KqvServices())
    if (HWND parent = services->GetParentWindowHandle(); parent && ::IsWindow(parent)) return parent;
  CWnd* main = AfxGetMainWnd();
  return main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
}

void EnableModeless(BOOL enable) {
  if (CKqvServices* services = KqvServices()) services->EnableModeless(enable);
}

struct Collect {
  DWORD hostProcess;
  DWORD mainProcess;
  std::vector<WndHandle>* windows;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM param) {
  auto* collect = reinterpret_cast<Collect*>(param);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != collect->hostProcess && process != collect->mainProcess) return TRUE;
  if (!::IsWindowEnabled(window)) return TRUE;
  ::EnableWindow(window, FALSE);
  collect->windows->push_back({window});
  return TRUE;
}

}  // namespace

CWinHandleList::CWinHandleList(BOOL disable) : active_(disable) {
  if (!active_) return;
  HWND main = MainWindow();
  if (main) {
    HWND popup = ::GetLastActivePopup(main);
    reactivate_ = popup && ::IsWindow(popup) && ::IsWindowEnabled(popup) ? popup : main;
  }
  EnableModeless(FALSE);
  Collect collect{GetCurrentProcessId(), GetCurrentProcessId(), &windows_};
  if (main) ::GetWindowThreadProcessId(main, &collect.mainProcess);
  ::EnumWindows(DisableOne, reinterpret_cast<LPARAM>(&collect));
}

CWinHandleList::~CWinHandleList() {
  if (!active_) return;
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (::IsWindow(it->hwnd)) ::EnableWindow(it->hwnd, TRUE);
  windows_.clear();
  EnableModeless(TRUE);
  if (reactivate_ && ::IsWindow(reactivate_)) {
    ::SetForegroundWindow(reactivate_);
    ::SetActiveWindow(reactivate_);
  }
}
