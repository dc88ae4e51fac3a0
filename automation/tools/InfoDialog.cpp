/*
 * Makes an information window on the heap, tracks it in a process-wide set and lets it free
 * itself. Show creates, registers and displays it, then starts the timer; the timer, the user or
 * CloseAll destroys the window, and PostNcDestroy takes it out of the set and deletes it. One
 * mutex guards the set and is held for set access alone.
 */
#include "automation/tools/InfoDialog.h"

#include <mutex>
#include <set>
#include <vector>

#include "automation/VobrinResource.h"
#include "platform/win/WinUser.h"

namespace {

std::mutex g_shownLock;
// Never destroyed: the host ends from its module's own static destructors,
// after a function-local set would be gone.
std::set<CKqvInfoDialog*>& Shown() {
  static auto* shown = new std::set<CKqvInfoDialog*>;
  return *shown;
}

}  // namespace

CKqvInfoDialog::CKqvInfoDialog(HWND parent, LPCSTR text, LONG seconds)
    : CKqvNonModalDialog(IDD_INFORMATION, parent), text_(text), seconds_(seconds) {}

CKqvInfoDialog* CKqvInfoDialog::Show(HWND parent, LPCSTR text, LONG seconds) {
  auto* window = new CKqvInfoDialog(parent, text, seconds);
  if (!window->CreateModeless()) {
    delete window;
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(g_shownLock);
    Shown().insert(window);
  }
  ::ShowWindow(window->m_hWnd, SW_SHOW);
  if (seconds > 0) ::SetTimer(window->m_hWnd, kCloseTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
  return window;
}

// A timer close can end in PostNcDestroy deleting this object before DestroyWindow returns, so the
// branch returns at once without touching a member.
LRESULT CKqvInfoDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kCloseTimer) {
    ::KillTimer(m_hWnd, kCloseTimer);
    DestroyWindow();
    return 0;
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

BOOL CKqvInfoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_INFORMATION_TEXT, text_);
  return TRUE;
}

void CKqvInfoDialog::PostNcDestroy() {
  {
    std::lock_guard<std::mutex> lock(g_shownLock);
    Shown().erase(this);
  }
  delete this;
}

void CKqvInfoDialog::CloseAll() {
  std::vector<CKqvInfoDialog*> windows;
  {
    std::lock_guard<std::mutex> lock(g_shownLock);
    // Works on a copy taken under the lock: DestroyWindow leads to PostNcDestroy on the same
    // thread, which locks the same non-recursive mutex and erases from the set.
    windows.assign(Shown().begin(), Shown().end());
  }
  for (CKqvInfoDialog* window : windows)
    if (window->m_hWnd) window->DestroyWindow();  // its end forgets and deletes it
}
