/*
 * Runs a thread object with its own message loop and lifetime. CreateThread starts Start on the
 * new thread and waits on an event until the queue and its id exist; Start then runs InitInstance
 * and Run, and deletes the object if m_bAutoDelete is set.
 */
#include "platform/afx/WinThread.h"

#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::~CWinThread() {
  // Closing the handle neither stops the thread nor waits for it.
  if (m_hThread) CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD, UINT stackSize) {
  if (m_hThread) return FALSE;
  started_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!started_) return FALSE;
  DWORD systemId = 0;
  m_hThread = ::CreateThread(nullptr, stackSize, &CWinThread::Start, this, 0, &systemId);
  if (m_hThread) WaitForSingleObject(started_, INFINITE);
  CloseHandle(started_);
  started_ = nullptr;
  return m_hThread != nullptr;
}

BOOL CWinThread::SetThreadPriority(int priority) { return m_hThread && ::SetThreadPriority(m_hThread, priority); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_nThreadID && ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
}

DWORD WINAPI CWinThread::Start(LPVOID self) {
  auto* thread = static_cast<CWinThread*>(self);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
  thread->m_nThreadID = yrel::platform::CurrentQueueThreadId();  // the id thread messages are posted to
  // Signalled after the id is stored, since PostThreadMessage refuses while the id is 0.
  SetEvent(thread->started_);
  int code = 0;
  // The base Run calls ExitInstance itself, so it is called here just when Run is skipped.
  if (thread->InitInstance()) code = thread->Run();
  else code = thread->ExitInstance();
  if (thread->m_bAutoDelete) delete thread;
  return static_cast<DWORD>(code);
}

int CWinThread::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // A thread message that is declined still goes on to PreTranslateMessage.
    if (!msg.hwnd && OnThreadMessage(msg)) continue;
    if (PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return ExitInstance();
}
