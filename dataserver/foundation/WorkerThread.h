#pragma once
// CWorkerThread: the one start and stop protocol of the data server's
// background work. The thread is created suspended, started by the owner,
// asked to stop through a manual-reset stop event and, when it does not stop
// in time, left to end on its own (threads are never killed) and reported.
//
// Owner: reference counted. The owner holds the first reference, the running
// thread its own, so the object (and whatever it holds) outlives an owner
// that lets go, or a stop that timed out, until the thread has finished; the
// last Release deletes it, on whichever thread that is.
// Threads: Create, Resume, Stop and RequestStop from the owner's thread;
// Run, OnRunEnd and the thread's Release on the worker. A Stop from the
// main thread keeps its message queue going, so a worker waiting for the
// answer to a question is answered and the two never wait on each other.
// Builds differ in two settings, given at construction: the wait of the
// destructor, Create and the last Release (5000 ms in the data server), and
// the message reported when a thread does not stop in time.
#include <atomic>

#include "platform/base/WinTypes.h"

constexpr DWORD kThreadStillActive = 259;
constexpr DWORD kDefaultStopTimeoutMs = 5000;

class CWorkerThread {
 public:
  CWorkerThread();
  // A build's own settings: the default stop wait and the message code of
  // an abnormal end.
  CWorkerThread(DWORD defaultStopMs, DWORD abnormalEndCode);
  virtual ~CWorkerThread();
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  // Stops the thread: its exit code, or 259 when it was not stopped normally
  // or there was nothing to stop.
  virtual DWORD Stop(DWORD timeoutMs);
  virtual BOOL RequestStop();
  // For Run: TRUE when a stop was requested (waiting up to the time-out).
  virtual BOOL WaitForStopRequest(DWORD timeoutMs);
  virtual BOOL IsCreated() const;
  // Drops one reference; the last one deletes the object. The new count.
  virtual LONG Release();
  // Takes one more reference (atomically). The new count.
  LONG AddRef();

  // Creates the thread suspended (stopping a previous one first).
  BOOL Create();
  // Creates the thread when there is none, then lets it run.
  BOOL Resume();
  BOOL SetPriority(int priority);

  DWORD GetThreadId() const { return m_threadId; }
  DWORD GetDefaultStopTimeout() const { return m_defaultStopMs; }
  // True from Create until the thread's run and OnRunEnd are over.
  bool IsRunning() const { return m_running.load(); }

 protected:
  virtual DWORD Run();
  virtual void OnRunEnd();
  // Stop of this class alone (what the destructor and Create use).
  DWORD StopThread(DWORD timeoutMs);
  // For a Run that waits on the stop event beside others (null before Create).
  HANDLE GetStopEvent() const { return m_stopEvent; }

 private:
  static unsigned ThreadProcedure(void* parameter);
  void CloseThreadHandle();

  const DWORD m_defaultStopMs;
  const DWORD m_abnormalEndCode;
  DWORD m_threadId = 0;
  volatile LONG m_refCount = 1;
  HANDLE m_stopEvent = nullptr;
  HANDLE m_thread = nullptr;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_runReturned{false};  // Run is over; OnRunEnd may still be at work
};
