#pragma once
// CServerModule: the program's one COM server module. Every COM object of
// the program takes a lock while it lives; when the last lock is given back
// the shutdown monitor waits until 10 ms pass without a lock being taken or
// returned and then posts WM_QUIT to the main thread, which ends the
// entry function's last message loop.
//
// Owner: the entry function (one per process, reached through Module()).
// Threads: Lock and Unlock from any thread (interlocked); the monitor thread
// touches only the count, the activity flag, the event and PostThreadMessage.
#include "platform/base/WinTypes.h"

class CServerModule {
 public:
  static constexpr DWORD kMonitorTimeoutMs = 10;
  static constexpr DWORD kPauseAfterRevokeMs = 10;

  CServerModule() = default;
  CServerModule(const CServerModule&) = delete;
  CServerModule& operator=(const CServerModule&) = delete;
  virtual ~CServerModule();

  // Takes the main thread's identifier.
  void Init();
  void Term();
  LONG Lock();
  LONG Unlock();
  LONG GetLockCount() const { return m_locks; }
  DWORD GetMainThreadId() const { return m_mainThread; }

  // The auto-reset shutdown event; false when it cannot be made.
  virtual bool CreateShutdownEvent();
  // Starts the monitor thread; false when it cannot be started.
  virtual bool StartMonitor();
  // Closes the monitor thread's handle (the thread ends by itself).
  void CloseMonitor();

  // The monitor thread's body.
  static DWORD WINAPI MonitorShutdown(LPVOID module);

 private:
  void Monitor();

  volatile LONG m_locks = 0;
  volatile LONG m_activity = 0;
  HANDLE m_shutdownEvent = nullptr;
  HANDLE m_monitorThread = nullptr;
  DWORD m_mainThread = 0;
};

// The process's module.
CServerModule& Module();
// Replaces the process's module (tests); null restores the default one.
void SetModule(CServerModule* module);
