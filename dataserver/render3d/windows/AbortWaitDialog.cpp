/*
 * Blocks the calling window thread in a nested message loop behind a modeless dialog until an
 * event is set or the user gives up. Run disables the thread's visible windows, creates the dialog
 * and pumps messages, testing the event before each one is fetched. DialogProc finds the object
 * through the dialog's user data, and WM_DESTROY clears m_dialog, which is how the loop learns
 * that the dialog has gone. A failure while the dialog initialises travels back to Run in
 * m_result.
 */
#include "dataserver/render3d/windows/AbortWaitDialog.h"

#include <new>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/windows/ThreadWindows.h"
#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WindowMessages.h"

namespace {


bool SetTableText(HWND window, LONG id) {
  CSafeString text;
  return text.LoadTableString(id) && SetWindowTextA(window, text);
}

}  // namespace

HRESULT CAbortWaitDialog::Run(HWND centreOn, HANDLE event) {
  // m_dialog is set while the dialog exists, so a call nested in the message loop below is turned
  // away.
  if (m_dialog) return RecordError(E_UNEXPECTED);
  m_event = event;
  m_startTime = GetTickCount();
  std::vector<HWND> disabled;
  try {
    // Collected before the dialog is created, so the dialog itself is not in the list and stays
    // usable.
    disabled = VisibleThreadWindows();
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  DisableWindows(disabled);

  // Both error stores are reset first, so that a failure read after the creation belongs to this
  // dialog and not to an earlier call.
  m_result = S_OK;
  ClearRecordedError();
  HWND dialog = CreateDialogParamA(GetRenderLibraryInstance(), MAKEINTRESOURCEA(kDialogId), GetForegroundWindow(),
                                   &CAbortWaitDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  HRESULT result = S_OK;
  // DialogProc may already have destroyed the window during WM_INITDIALOG, hence the IsWindow test
  // on a handle that is not null. The cause is taken from m_result first, then from the recorded
  // error, and last from the operating system.
  if (!dialog || !IsWindow(dialog)) {
    m_dialog = nullptr;
    result = FAILED(m_result) ? m_result : FAILED(GetRecordedError()) ? GetRecordedError() : RecordOsError(kErrOsError);
  } else {
    CentreWindowOn(dialog, centreOn);
    ShowWindow(dialog, SW_SHOW);
    MSG msg;
    // Checked before the first message too: an event already set ends the
    // wait without one.
    for (;;) {
      // A zero timeout only polls. GetMessageA below sleeps until a message arrives and does not
      // watch the event, so the 200 ms dialog timer is what brings the loop back here when the
      // thread has no other messages.
      if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) {
        result = S_OK;
        break;
      }
      if (!m_dialog) {
        // The user gave up (or the dialog failed while it initialised).
        result = FAILED(m_result) ? m_result : RecordError(E_ABORT);
        break;
      }
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0 || got == -1) {
        // A quit stays for the loop that waits for it.
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        result = S_OK;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The other windows are enabled before the dialog goes: if they were still disabled at that
  // moment, Windows could not activate one of them and would pass activation to another
  // application.
  EnableWindows(disabled);
  if (m_dialog && IsWindow(m_dialog)) DestroyWindow(m_dialog);
  m_dialog = nullptr;
  return result;
}

INT_PTR CALLBACK CAbortWaitDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for the messages that arrive before WM_INITDIALOG has stored the pointer, which is why
  // the other cases test it.
  auto* self = reinterpret_cast<CAbortWaitDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<CAbortWaitDialog*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      if (!self) return FALSE;
      const HRESULT hr = self->OnInitDialog(dialog);
      if (FAILED(hr)) {
        // Stored before DestroyWindow, because WM_DESTROY runs inside that call and Run reads
        // m_result afterwards.
        self->m_result = hr;
        DestroyWindow(dialog);
      }
      return TRUE;
    }
    case WM_TIMER:
      if (!self) return FALSE;
      self->ShowCounter();
      return TRUE;
    case WM_COMMAND:
      if (!self) return FALSE;
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kTerminateId)
        DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      if (!self) return FALSE;
      if (self->m_timer) KillTimer(dialog, self->m_timer);
      self->m_timer = 0;
      self->m_dialog = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

HRESULT CAbortWaitDialog::OnInitDialog(HWND dialog) {
  m_dialog = dialog;
  HWND text = GetDlgItem(dialog, kTextId);
  HWND button = GetDlgItem(dialog, kTerminateId);
  if (!text || !button) return RecordOutOfMemory();
  CSafeString caption;
  if (!caption.LoadTableString(kTextAbortRendering) || !SetWindowTextA(dialog, caption)) return RecordOutOfMemory();
  if (!SetTableText(text, kTextRendererNotResponding) || !SetTableText(button, kTextTerminateRenderer))
    return RecordOutOfMemory();
  // The timer drives the counter and also wakes the loop in Run.
  m_timer = SetTimer(dialog, kTimerId, 200, nullptr);
  if (!m_timer) return RecordOsError(kErrOsError);
  return S_OK;
}

void CAbortWaitDialog::ShowCounter() {
  CSafeString text;
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x200 is 0x300,
  // or 768 ms. Adding 1 counts the second in progress, so 768 ms shows 1 and 2500 ms shows 3.
  const long seconds = static_cast<long>((GetTickCount() - m_startTime) / 1000 + 1);
  if (text.FormatTableString(kTextWaitingSeconds, "%ld", seconds)) SetDlgItemTextA(m_dialog, kCounterId, text);
}
