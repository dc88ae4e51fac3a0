// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/StopMacroThread.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvModuleState.h"
#include "automation/core/WindowPositions.h"
#include "automation/host/MainFrame.h"
#include "platform/com/Apartment.h"
#include "platform/vba/ApcControl.h"
#include "platform/win/WinUser.h"

BOOL CStopMacroLink::MacroRunning() {
  std::lock_guard<std::mutex> guard(lock_);
  return app_ ? app_->MacroRunning() : FALSE;
}

BOOL CStopMacroLink::MacroRunsCode() { return MacroRunning() && !yrel::vba::MacroWaitsForUser(); }

void CStopMacroLink::CancelMacros() {
  std::lock_guard<std::mutex> guard(lock_);
  if (app_) app_->CancelMacros();
}

HWND CStopMacroLink::MainWindow() {
  std::lock_guard<std::mutex> guard(lock_);
  return app_ && app_->GetMainFrame() ? app_->GetMainFrame()->m_hWnd : nullptr;
}

BOOL CStopMacroLink::IsConnected() {
  std::lock_guard<std::mutex> guard(lock_);
  return app_ != nullptr;
}

void CStopMacroLink::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  app_ = nullptr;
}

CStopMacro::CStopMacro(std::shared_ptr<CStopMacroLink> link, HWND parent)
    : CKqvModalDialog(IDD_STOPMACRO, parent, FALSE), link_(std::move(link)) {}

BOOL CStopMacro::CreateModeless() {
  LPCDLGTEMPLATE dialog = HostTemplate();
  return dialog && CreateIndirect(dialog, parent_ ? CWnd::FromHandle(parent_) : nullptr);
}

BOOL CStopMacro::OnInitDialog() {
  if (link_->IsConnected()) {
    CKqvModalDialog::OnInitDialog();
    RestoreWindowPosition(m_hWnd, kPositionKey);
  }
  // No focus: the window is made hidden, and taking the focus would make it
  // active and its owner's last active pop-up, from its own thread at
  // whatever moment that thread starts, so that a modal dialog of the host
  // would give the activation back to the owner instead of the pop-up the
  // user had active.
  return FALSE;
}

LRESULT CStopMacro::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      OnTick();
      return 0;
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_DESTROY:
      SaveWindowPosition(m_hWnd, kPositionKey);
      break;
  }
  return CKqvModalDialog::WindowProc(message, wParam, lParam);
}

BOOL CStopMacro::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_STOPMACRO_STOP) {
    link_->CancelMacros();
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) return TRUE;  // Esc and Enter leave it open
  return CKqvModalDialog::OnCommand(wParam, lParam);
}

void CStopMacro::OnTick() {
  if (!link_->IsConnected()) return;
  ticks_ = link_->MacroRunsCode() ? ticks_.load() + 1 : 0;
  if (ticks_ < 5) {
    ::ShowWindow(m_hWnd, SW_HIDE);
  } else if (!::IsWindowVisible(m_hWnd)) {
    // On top of the program's windows while the macro runs: its owner is
    // the host's hidden frame, which keeps it above none of them, and a
    // window the user clicks must not come over it.
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

CStopMacroThread::CStopMacroThread(std::shared_ptr<CStopMacroLink> link) : link_(std::move(link)) {}

BOOL CStopMacroThread::InitInstance() {
  oleInitialized_ = SUCCEEDED(CoInitialize(nullptr));
  window_ = new CStopMacro(link_, link_->MainWindow());
  if (!window_->CreateModeless()) {
    delete window_;
    window_ = nullptr;
    return TRUE;  // the thread still serves its messages
  }
  m_pMainWnd = window_;
  timer_ = SetTimer(window_->m_hWnd, 1, kTickMilliseconds, nullptr);
  return TRUE;
}

BOOL CStopMacroThread::OnThreadMessage(const MSG& msg) {
  switch (msg.message) {
    case kStopWindowHide:
      if (window_ && window_->m_hWnd) ShowWindow(window_->m_hWnd, SW_HIDE);
      return TRUE;
    case kStopWindowShow:
      if (window_ && window_->m_hWnd) ShowWindow(window_->m_hWnd, SW_SHOW);
      return TRUE;
    case kStopAllMacros:
      link_->CancelMacros();
      return TRUE;
    default:
      return FALSE;
  }
}

int CStopMacroThread::ExitInstance() {
  if (window_) {
    if (window_->m_hWnd && IsWindow(window_->m_hWnd)) {
      if (timer_) KillTimer(window_->m_hWnd, timer_);
      window_->DestroyWindow();
    }
    delete window_;
    window_ = nullptr;
  }
  timer_ = 0;
  m_pMainWnd = nullptr;
  if (oleInitialized_) CoUninitialize();
  return 0;
}
