#pragma once
// CPollingThread: a worker thread that runs a job's Tick every period until
// stopped, in a COM apartment of its own. The job connects in Begin (false
// ends the thread quietly) and lets go in End, both on the thread.
//
// Stopping is cooperative: the stop event ends the wait between ticks; a
// stop on the main thread keeps delivering what the thread sends it (the
// hardware it connects to may make a window under one of the main thread's).
// A thread still busy (inside a hardware call) when the time-out passes is
// left abandoned; the job and the stop event it waits on stay alive with it,
// and the library stays loaded until it ends (ThreadsLeftRunning).
//
// Owner: a tool window. Start and Stop on the owner's thread.
#include <memory>

#include "platform/base/WinTypes.h"

class CPollingThread {
 public:
  struct Job {
    virtual ~Job() = default;
    virtual bool Begin() = 0;
    virtual void Tick() = 0;
    virtual void End() {}
  };

  CPollingThread() = default;
  ~CPollingThread() { Stop(5000); }
  CPollingThread(const CPollingThread&) = delete;
  CPollingThread& operator=(const CPollingThread&) = delete;

  // Stops a running thread first; FALSE when the event or thread cannot be made.
  BOOL Start(std::shared_ptr<Job> job, int priority, DWORD periodMs);
  // TRUE when the thread ended within the time-out (or none ran); FALSE when it was left abandoned.
  BOOL Stop(DWORD timeoutMs);
  bool IsRunning() const { return m_thread != nullptr; }

 private:
  struct Run;
  static DWORD Main(LPVOID parameter);
  std::shared_ptr<Run> m_run;
  HANDLE m_thread = nullptr;
};
