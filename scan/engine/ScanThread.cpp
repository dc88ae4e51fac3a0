/*
 * Wraps a Win32 thread that can be started, asked to stop and started again on the same object.
 * Resume makes a fresh stop event and a suspended thread that enters Run; Stop sets the event and
 * waits, and Collect closes the handle once the end is seen. A null m_thread is the shared sign
 * that nothing is left to wait for.
 */
#include "scan/engine/ScanThread.h"

#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"

namespace {
constexpr DWORD kStopTimeoutMs = 5000;
}

CScanThread::~CScanThread() {
  EndThread();
  if (m_stopEvent) CloseHandle(m_stopEvent);
}

void CScanThread::EndThread() {
  if (!m_thread) return;
  // 259 has several meanings, so the handle and thread id are checked too; a thread waiting for
  // itself would never return.
  if (Stop(kStopTimeoutMs) == kStillActive && m_thread && GetCurrentThreadId() != m_threadId) {
    // Abandoned: it still uses this object, so it is waited for here.
    WaitForSingleObject(m_thread, INFINITE);
    Collect();
  }
}

DWORD WINAPI CScanThread::ThreadProcedure(LPVOID self) { return static_cast<CScanThread*>(self)->Run(); }

void CScanThread::Collect() {
  if (m_thread) CloseHandle(m_thread);
  m_thread = nullptr;
  m_threadId = 0;
}

BOOL CScanThread::IsRunning() {
  if (!m_thread) return FALSE;
  DWORD code = 0;
  // Run must not return 259 itself, or an ended thread would pass for a running one.
  return GetExitCodeThread(m_thread, &code) && code == kStillActive;
}

BOOL CScanThread::Resume() {
  if (m_thread && IsRunning()) return ResumeThread(m_thread) != static_cast<DWORD>(-1);
  // The thread has ended, so this only collects its handle.
  if (m_thread) Stop(0);
  if (m_thread) return FALSE;
  if (m_stopEvent) CloseHandle(m_stopEvent);
  m_stopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!m_stopEvent) return FALSE;
  // Created suspended so that the priority is set before Run begins.
  m_thread = CreateThread(nullptr, 0, &CScanThread::ThreadProcedure, this, CREATE_SUSPENDED, &m_threadId);
  if (!m_thread) return FALSE;
  SetThreadPriority(m_thread, m_priority);
  return ResumeThread(m_thread) != static_cast<DWORD>(-1);
}

BOOL CScanThread::SetPriority(int priority) {
  m_priority = priority;
  return m_thread ? SetThreadPriority(m_thread, priority) : TRUE;
}

int CScanThread::GetPriority() { return m_thread ? GetThreadPriority(m_thread) : m_priority; }

DWORD CScanThread::Stop(DWORD timeoutMs) {
  if (!m_thread || GetCurrentThreadId() == m_threadId) return kStillActive;
  DWORD code = 0;
  if (GetExitCodeThread(m_thread, &code) && code != kStillActive) {
    Collect();
    return code;
  }
  // A suspended thread could never notice the stop event.
  ResumeThread(m_thread);
  SetThreadPriority(m_thread, GetThreadPriority(GetCurrentThread()));
  RequestStop();
  if (WaitForSingleObject(m_thread, timeoutMs) == WAIT_OBJECT_0 && GetExitCodeThread(m_thread, &code)) {
    Collect();
    return code;
  }
  // Abandoned, not killed: the handle is kept so the end can be waited for.
  return kStillActive;
}

BOOL CScanThread::RequestStop() { return m_stopEvent ? SetEvent(m_stopEvent) : FALSE; }

BOOL CScanThread::WaitForStopRequest(DWORD timeoutMs) {
  return m_stopEvent && WaitForSingleObject(m_stopEvent, timeoutMs) == WAIT_OBJECT_0;
}
