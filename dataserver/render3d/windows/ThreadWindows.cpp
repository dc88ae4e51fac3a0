/*
 * Collects a thread's usable top-level windows so that a dialog can disable and later restore
 * exactly those, and centres one window on another.
 */
#include "dataserver/render3d/windows/ThreadWindows.h"

#include "platform/base/ProcessId.h"
#include "platform/win/WindowStyles.h"

std::vector<HWND> VisibleThreadWindows() {
  std::vector<HWND> windows;
  const DWORD thread = yrel::platform::CurrentQueueThreadId();
  const DWORD process = GetCurrentProcessId();
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    DWORD owner = 0;
    // The process is compared too, besides the thread.
    if (GetWindowThreadProcessId(window, &owner) != thread || owner != process) continue;
    // Windows already disabled are left out, so EnableWindows does not enable them by mistake
    // later.
    if ((GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(window)) windows.push_back(window);
  }
  return windows;
}

void DisableWindows(const std::vector<HWND>& windows) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) EnableWindow(*it, FALSE);
}

void EnableWindows(const std::vector<HWND>& windows) {
  for (HWND window : windows) EnableWindow(window, TRUE);
}

void CentreWindowOn(HWND window, HWND centre) {
  RECT target{}, own{};
  if (!centre || !::GetWindowRect(centre, &target) || !::GetWindowRect(window, &own)) return;
  // Sums of opposite edges are twice the centre, so one division suffices: a target spanning 0 to
  // 200 and a window spanning 0 to 100 give (200 - 100) / 2 = 50.
  const int dx = ((target.left + target.right) - (own.left + own.right)) / 2;
  const int dy = ((target.top + target.bottom) - (own.top + own.bottom)) / 2;
  MoveWindow(window, own.left + dx, own.top + dy, own.right - own.left, own.bottom - own.top, TRUE);
}
