/*
 * Each message gets CFrameWnd's handling first; on an activation ActivationTarget then picks the
 * window to bring to the foreground, and it searches the top-level windows only while the main
 * frame is disabled.
 */
#include "dataserver/session/HiddenFrame.h"

#include "platform/afx/WinApp.h"
#include "platform/base/ProcessId.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CHiddenFrame, CFrameWnd)

namespace {

struct EnabledSearch {
  HWND self;
  HWND found = nullptr;
};

BOOL CALLBACK FindEnabledWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<EnabledSearch*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  // TRUE goes on to the next window; FALSE below ends the search at the first match.
  if (window == search->self || process != ::GetCurrentProcessId() || !::IsWindowEnabled(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND CHiddenFrame::ActivationTarget(HWND mainFrame, HWND self) {
  if (!mainFrame || !::IsWindow(mainFrame)) return nullptr;
  if (::IsWindowEnabled(mainFrame)) return mainFrame;
  EnabledSearch search{self};
  ::EnumWindows(&FindEnabledWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

LRESULT CHiddenFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CFrameWnd::WindowProc(message, wParam, lParam);
  // Handing the foreground on deactivates this frame, and that WA_INACTIVE message must not start
  // another hand-over.
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    CWnd* main = AfxGetMainWnd();
    if (HWND target = ActivationTarget(main ? main->m_hWnd : nullptr, m_hWnd)) ::SetForegroundWindow(target);
  }
  return result;
}
