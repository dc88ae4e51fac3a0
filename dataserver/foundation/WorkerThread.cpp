#include "dataserver/foundation/WorkerThread.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ThreadEndWait.h"
#include "dataserver/foundation/ThreadsLeftRunning.h"
#include "platform/base/EventObject.h"
#include "platform/base/Interlocked.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"

CWorkerThread::CWorkerThread() : CWorkerThread(kDefaultStopTimeoutMs, kMsgThreadAbnormalEnd) {}

CWorkerThread::CWorkerThread(DWORD defaultStopMs, DWORD abnormalEndCode)
    : m_defaultStopMs(defaultStopMs), m_abnormalEndCode(abnormalEndCode) {}

CWorkerThread::~CWorkerThread() {
  StopThread(m_defaultStopMs);
  if (m_stopEvent) CloseHandle(m_stopEvent);
  m_stopEvent = nullptr;
  CloseThreadHandle();
}

void CWorkerThread::CloseThreadHandle() {
  if (m_thread) CloseHandle(m_thread);
  m_thread = nullptr;
  m_threadId = 0;
}

BOOL CWorkerThread::Create() {
  StopThread(m_defaultStopMs);
  if (m_stopEvent) CloseHandle(m_stopEvent);
  m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!m_stopEvent) return FALSE;
  CloseThreadHandle();
  // The thread's own reference is taken before it can run, so nothing can
  // delete the object under a thread that has not reached its first line.
  InterlockedIncrement(&m_refCount);
  m_running = true;
  m_started = false;
  m_runReturned = false;
  unsigned id = 0;
  uintptr_t handle = _beginthreadex(nullptr, 0, &CWorkerThread::ThreadProcedure, this, CREATE_SUSPENDED, &id);
  if (!handle) {
    m_running = false;
    InterlockedDecrement(&m_refCount);
    return FALSE;
  }
  m_thread = reinterpret_cast<HANDLE>(handle);
  m_threadId = id;
  return TRUE;
}

BOOL CWorkerThread::Resume() {
  if (!m_thread && !Create()) return FALSE;
  return ResumeThread(m_thread) != static_cast<DWORD>(-1);
}

BOOL CWorkerThread::SetPriority(int priority) {
  if (!m_thread) return FALSE;
  return SetThreadPriority(m_thread, priority);
}

BOOL CWorkerThread::RequestStop() {
  if (!m_stopEvent || !m_thread) return FALSE;
  // The event first: a suspended thread resumed before it is set could run
  // its first round as though no stop had been asked for.
  const BOOL set = SetEvent(m_stopEvent);
  ResumeThread(m_thread);  // a suspended thread would never see the event
  return set;
}

BOOL CWorkerThread::WaitForStopRequest(DWORD timeoutMs) {
  if (!m_stopEvent) return FALSE;
  return WaitForSingleObject(m_stopEvent, timeoutMs) != WAIT_TIMEOUT;
}

BOOL CWorkerThread::IsCreated() const { return m_stopEvent != nullptr; }

DWORD CWorkerThread::Stop(DWORD timeoutMs) { return StopThread(timeoutMs); }

DWORD CWorkerThread::StopThread(DWORD timeoutMs) {
  if (!m_thread || !m_threadId) return kThreadStillActive;
  if (GetCurrentThreadId() == m_threadId) return kThreadStillActive;
  DWORD exitCode = 0;
  BOOL queried = GetExitCodeThread(m_thread, &exitCode);
  if (queried && exitCode != kThreadStillActive) {
    CloseThreadHandle();
    return exitCode;
  }
  if (queried) {
    ResumeThread(m_thread);
    SetThreadPriority(m_thread, GetThreadPriority(GetCurrentThread()));
    // A thread past its routine is on its way out: it is waited for, never
    // given up on a short wait.
    const DWORD waitMs = m_runReturned ? std::max(timeoutMs, m_defaultStopMs) : timeoutMs;
    // Called through the override on purpose: a job whose loop watches its
    // own flag, which only its RequestStop sets, would never end otherwise.
    if (RequestStop() && WaitForThreadEnd(m_thread, waitMs) != WAIT_TIMEOUT &&
        GetExitCodeThread(m_thread, &exitCode)) {
      CloseThreadHandle();
      return exitCode;
    }
  }
  // Detached, not killed: the thread's own reference keeps the object alive
  // until it ends.
  TerminateThread(m_thread, 0);
  if (WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0 && !m_started) {
    // It never reached its routine and never will: drop its reference here.
    m_running = false;
    InterlockedDecrement(&m_refCount);
  }
  // Its code is this library's: the library stays loaded until it ends.
  KeepUntilEnded(m_thread);
  m_thread = nullptr;
  CloseThreadHandle();
  ReportMessage(m_abnormalEndCode);
  return kThreadStillActive;
}

LONG CWorkerThread::AddRef() { return InterlockedIncrement(&m_refCount); }

LONG CWorkerThread::Release() {
  if (m_refCount == 1) Stop(m_defaultStopMs);
  LONG count = InterlockedDecrement(&m_refCount);
  if (count == 0) delete this;
  return count;
}

DWORD CWorkerThread::Run() { return 0; }

void CWorkerThread::OnRunEnd() {}

unsigned CWorkerThread::ThreadProcedure(void* parameter) {
  auto* self = static_cast<CWorkerThread*>(parameter);
  // Without an object there is nothing to run: the thread ends at once, since
  // one left asleep could never be joined.
  if (!self) return 0;
  self->m_started = true;
  DWORD exitCode = self->Run();
  self->m_runReturned = true;
  self->OnRunEnd();
  self->m_running = false;
  self->Release();
  return exitCode;
}
