/*
 * Shows a self-deleting information window and keeps a set of those still open, so that CloseAll
 * can end them together. A window enters the set after its creation succeeded and leaves it in
 * PostNcDestroy, just before its memory is freed. Pointers returned by Show are therefore good
 * only until the window closes.
 */
#include "automation/tools/InfoWindow.h"

#include <mutex>
#include <set>
#include <vector>

#include "automation/VobrinResource.h"
#include "platform/win/WinUser.h"

namespace {

std::mutex g_shownLock;
// Never destroyed: the host ends from its module's own static destructors,
// after a function-local set would be gone.
std::set<CKqvInfoWindow*>& Shown() {
  static auto* shown = new std::set<CKqvInfoWindow*>;
  return *shown;
}

}  // namespace

CKqvInfoWindow::CKqvInfoWindow(HWND parent, LPCSTR text, LONG seconds)
    : CKqvNonModalDialog(IDD_INFORMATION, parent), text_(text), seconds_(seconds) {}

CKqvInfoWindow* CKqvInfoWindow::Show(HWND parent, LPCSTR text, LONG seconds) {
  auto* window = new CKqvInfoWindow(parent, text, seconds);
  if (!window->CreateModeless()) {
    delete window;
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(g_shownLock);
    Shown().insert(window);
  }
  ::ShowWindow(window->m_hWnd, SW_SHOW);
  // The timer counts in milliseconds, so 5 seconds become 5000; with 0 or a negative value no
  // timer starts and the window stays until something else closes it.
  if (seconds > 0) ::SetTimer(window->m_hWnd, kCloseTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
  return window;
}

LRESULT CKqvInfoWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kCloseTimer) {
    ::KillTimer(m_hWnd, kCloseTimer);
    DestroyWindow();
    return 0;
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

// Calls CDialog directly, passing over the step in CKqvModalDialog that sets the caption icons.
BOOL CKqvInfoWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_INFORMATION_TEXT, text_);
  return TRUE;
}

void CKqvInfoWindow::PostNcDestroy() {
  {
    // The inner block releases the mutex before the object is deleted.
    std::lock_guard<std::mutex> lock(g_shownLock);
    Shown().erase(this);
  }
  delete this;
}

void CKqvInfoWindow::CloseAll() {
  std::vector<CKqvInfoWindow*> windows;
  {
    std::lock_guard<std::mutex> lock(g_shownLock);
    windows.assign(Shown().begin(), Shown().end());
  }
  // The lock is already released here, because each DestroyWindow re-enters this class through
  // PostNcDestroy.
  for (CKqvInfoWindow* window : windows)
    if (window->m_hWnd) window->DestroyWindow();  // its end forgets and deletes it
}
