#pragma once
// CScanThread: the thread base of every scan controller thread. No reference
// count: the thread runs Run and ends with its result. Resume restarts a
// thread that has ended. Stop sets the stop event and waits; a thread that
// does not end in time is abandoned (never killed): it keeps running, and
// the object with what its thread uses stays alive until it ends, so
// destruction waits for an abandoned thread. A derived class calls
// EndThread in its destructor, before its own members go.
//
// Owner: the engine or the scan controller object. Threads: Resume, Stop and
// RequestStop from the owner's threads; Run and WaitForStopRequest on the
// thread.
#include <atomic>

#include "platform/base/ThreadObject.h"
#include "platform/base/WinTypes.h"

class CScanThread {
 public:
  static constexpr DWORD kStillActive = 259;

  CScanThread() = default;
  virtual ~CScanThread();
  CScanThread(const CScanThread&) = delete;
  CScanThread& operator=(const CScanThread&) = delete;

  // Lets the thread run, making a new one when there is none or it ended.
  BOOL Resume();
  // The exit code; 259 when there is no thread, from the thread itself, or
  // when it did not end within the time-out (it is then abandoned).
  DWORD Stop(DWORD timeoutMs);
  BOOL RequestStop();
  BOOL IsRunning();
  // The scheduling priority of the thread, kept for the next one made.
  BOOL SetPriority(int priority);
  int GetPriority();
  // For Run: TRUE when the stop event is set within the time-out.
  BOOL WaitForStopRequest(DWORD timeoutMs);

 protected:
  virtual DWORD Run() = 0;
  // Stops with the usual time-out, then waits for an abandoned thread.
  void EndThread();

 private:
  static DWORD WINAPI ThreadProcedure(LPVOID self);
  void Collect();

  HANDLE m_thread = nullptr;
  HANDLE m_stopEvent = nullptr;
  DWORD m_threadId = 0;
  int m_priority = THREAD_PRIORITY_NORMAL;
};
