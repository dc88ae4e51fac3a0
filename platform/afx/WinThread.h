#pragma once
// A user-interface thread: it runs InitInstance, then its own message loop
// until WM_QUIT, then ExitInstance; messages posted to the thread itself
// (no window) go to OnThreadMessage, others are pre-translated and
// dispatched. CreateThread returns once the thread's queue exists, so
// thread messages posted after it are never lost.
//
// Ownership: with m_bAutoDelete (the default) the object deletes itself
// when its thread ends and closes its handle then; whoever waits for the
// thread after that waits on a duplicate of m_hThread. Threads: its own,
// apart from CreateThread, SetThreadPriority and PostThreadMessage.
#include "platform/afx/CmdTarget.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

class CWnd;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread() = default;
  ~CWinThread() override;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  // Starts the thread (CREATE_SUSPENDED is not offered); FALSE when it cannot start.
  BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0);
  BOOL SetThreadPriority(int priority);
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // FALSE ends the thread at once (ExitInstance still runs).
  virtual BOOL InitInstance() { return FALSE; }
  virtual int Run();
  virtual int ExitInstance() { return 0; }
  virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
  // A message posted to the thread; TRUE when handled.
  virtual BOOL OnThreadMessage(const MSG&) { return FALSE; }

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;  // as the window layer names the thread (PostThreadMessage)
  CWnd* m_pMainWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;

 private:
  static DWORD WINAPI Start(LPVOID self);
  HANDLE started_ = nullptr;
};
