#pragma once
// CAbortWaitDialog: shown by a render window whose render thread does not
// become idle after an abort. It says that the renderer does not respond,
// counts the seconds of waiting and keeps the thread's other windows
// disabled while it runs its own message loop; the wait ends when the
// event (the window's idle event) is set, or when the user gives up.
//
// Dialog resource 501 of the render library's module: text 402, counter
// 401, button 3 "&Terminate Renderer"; Enter and Esc give up as well.
//
// Owner: the render window, made on first need and run on its window
// thread; only the event crosses threads (not owned).
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"

class CAbortWaitDialog {
 public:
  static constexpr int kDialogId = 501;
  static constexpr int kCounterId = 401;
  static constexpr int kTextId = 402;
  static constexpr int kTerminateId = 3;
  static constexpr UINT_PTR kTimerId = 3627;

  CAbortWaitDialog() = default;
  CAbortWaitDialog(const CAbortWaitDialog&) = delete;
  CAbortWaitDialog& operator=(const CAbortWaitDialog&) = delete;

  // S_OK once the event is set; a failure (recorded) when the user ended the
  // wait, the dialog could not be shown, or it is already running
  // (E_UNEXPECTED). Every window it disabled is enabled again.
  HRESULT Run(HWND centreOn, HANDLE event);

  HWND GetDialog() const { return m_dialog; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT OnInitDialog(HWND dialog);
  void ShowCounter();

  HWND m_dialog = nullptr;
  UINT_PTR m_timer = 0;
  HANDLE m_event = nullptr;
  DWORD m_startTime = 0;
  HRESULT m_result = S_OK;
};
