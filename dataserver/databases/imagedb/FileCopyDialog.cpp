/*
 * Runs a file copy as a modal operation on the calling thread: Copy starts a worker, then loops
 * until it ends, dispatching window messages, moving the progress bar and watching the cancel
 * flag. The Cancel button reaches that loop through WindowProcedure, which only sets the flag.
 * When no window can be made, the copy still runs, just without a display. The worker's outcome
 * decides which message is reported and what Copy returns.
 */
#include "dataserver/databases/imagedb/FileCopyDialog.h"

#include <memory>
#include <vector>

#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"
#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kPollMs = 10;

// 1814 and 2551 must match kCaptionText and kProgressBar, and 2 is IDCANCEL, which WindowProcedure
// looks for. Without WS_VISIBLE the window stays hidden until ShowWindow has filled it in.
const char kScript[] = R"(3045 DIALOGEX 0, 0, 220, 62
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Copying..."
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "", 1814, 7, 7, 206, 10
    CONTROL         "", 2551, "msctls_progress32", 0, 7, 22, 206, 12
    PUSHBUTTON      "&Cancel", 2, 85, 41, 50, 14
END
)";

// Disables the program's other visible top-level windows while it lives.
class OtherWindowsDisabled {
 public:
  // Only windows found enabled are listed, so the destructor does not enable one that was already
  // disabled for another reason.
  explicit OtherWindowsDisabled(HWND keep) {
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
      if (w != keep && ::IsWindowVisible(w) && ::IsWindowEnabled(w)) m_disabled.push_back(w);
    for (HWND w : m_disabled) ::EnableWindow(w, FALSE);
  }
  ~OtherWindowsDisabled() {
    for (HWND w : m_disabled)
      if (::IsWindow(w)) ::EnableWindow(w, TRUE);
  }

 private:
  std::vector<HWND> m_disabled;
};

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

BOOL CFileCopyDialog::Copy(const char* source, const char* destination, const char* caption) {
  m_cancel = false;
  m_progress = 0;
  m_caption.Assign(caption ? caption : "");
  CFileCopyWorker* worker = MakeWorker();
  if (worker == nullptr || !worker->SetFiles(source, destination)) {
    if (worker) worker->Release();
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The window is there before the worker starts, so its first progress has somewhere to go.
  HWND window = ShowWindow();
  std::unique_ptr<OtherWindowsDisabled> modal;
  if (window) {
    modal = std::make_unique<OtherWindowsDisabled>(window);
    OnWindowShown(window);
  }
  if (!worker->Create() || !worker->Resume()) {
    // The other windows are enabled before this one goes, so that Windows has an enabled one to
    // activate; the normal end below keeps the same order.
    modal.reset();
    if (window) ::DestroyWindow(window);
    ReportMessage(kMsgCopyThreadNotStarted);
    worker->Release();
    return FALSE;
  }
  while (worker->IsRunning()) {
    PumpMessages();
    m_progress = worker->GetProgress();
    // Dispatched messages may have destroyed the window, hence the new test. A progress of 0.25
    // becomes position 250 of 1000.
    if (window && ::IsWindow(window))
      ::SendDlgItemMessageA(window, kProgressBar, PBM_SETPOS, static_cast<WPARAM>(m_progress * kProgressRange), 0);
    if (m_cancel) {
      worker->Stop(kDefaultStopTimeoutMs);
      break;
    }
    Sleep(kPollMs);
  }
  m_progress = worker->GetProgress();
  modal.reset();
  if (window && ::IsWindow(window)) ::DestroyWindow(window);
  CFileCopyWorker::Outcome outcome = worker->GetOutcome();
  // The last error is kept per thread, so the worker's value is carried over to the calling
  // thread.
  SetLastError(worker->GetError());
  switch (outcome) {
    case CFileCopyWorker::Outcome::kCopied:
      break;
    case CFileCopyWorker::Outcome::kStopped:
    case CFileCopyWorker::Outcome::kRunning:  // cancelled; a worker past its stop time is left alone
      break;
    case CFileCopyWorker::Outcome::kDiskFull:
      ReportMessage(kMsgOutOfDiskSpace, destination);
      break;
    case CFileCopyWorker::Outcome::kSourceUnreadable:
    case CFileCopyWorker::Outcome::kFailed:
      ReportMessage(kMsgCannotCopyFile, source, destination);
      break;
  }
  // Released only after progress, outcome and error were read, since this may be the last
  // reference.
  worker->Release();
  return outcome == CFileCopyWorker::Outcome::kCopied;
}

HWND CFileCopyDialog::ShowWindow() {
  // The static runs the registration once and its result holds for later calls too, so after a
  // failure no window is shown again.
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  if (!added) return nullptr;
  CWnd* main = AfxGetMainWnd();
  HWND window = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCE(3045), main ? main->m_hWnd : nullptr,
                                     &CFileCopyDialog::WindowProcedure, reinterpret_cast<LPARAM>(this));
  if (window == nullptr) return nullptr;
  CSafeString title;
  if (LoadModuleString(kStrCopyingTitle, title)) ::SetWindowTextA(window, title);
  ::SetDlgItemTextA(window, kCaptionText, m_caption);
  ::SendDlgItemMessageA(window, kProgressBar, PBM_SETRANGE32, 0, kProgressRange);
  ::ShowWindow(window, SW_SHOW);
  return window;
}

INT_PTR CALLBACK CFileCopyDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrA(window, DWLP_USER, lParam);
    return TRUE;
  }
  // Messages sent before WM_INITDIALOG find no pointer here yet, hence the test of self below.
  auto* self = reinterpret_cast<CFileCopyDialog*>(::GetWindowLongPtrA(window, DWLP_USER));
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && self) {
    self->Cancel();
    return TRUE;
  }
  return FALSE;
}
