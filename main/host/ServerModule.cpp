/*
 * Counts locks and, when the count is zero after a quiet interval, ends the main thread's message
 * loop. Unlock signals an event at zero; the monitor thread waits on it, tests the count and the
 * activity flag, and posts WM_QUIT. Init must run on the main thread, and CreateShutdownEvent
 * before StartMonitor, because the new thread waits on the event at once.
 */
#include "main/host/ServerModule.h"

#include "platform/base/EventObject.h"
#include "platform/base/Interlocked.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/WinUser.h"

namespace {
CServerModule g_defaultModule;
CServerModule* g_module = &g_defaultModule;
}  // namespace

CServerModule& Module() { return *g_module; }
void SetModule(CServerModule* module) { g_module = module ? module : &g_defaultModule; }

CServerModule::~CServerModule() { CloseMonitor(); }

// The message queue's id of the thread (the queue is made here).
void CServerModule::Init() { m_mainThread = yrel::platform::CurrentQueueThreadId(); }

void CServerModule::Term() {}

LONG CServerModule::Lock() { return InterlockedIncrement(&m_locks); }

LONG CServerModule::Unlock() {
  const LONG count = InterlockedDecrement(&m_locks);
  if (count == 0) {
    // Set before the event, so a monitor whose wait has just timed out sees the flag; the SetEvent
    // that follows then wakes it again.
    InterlockedExchange(&m_activity, 1);
    if (m_shutdownEvent) SetEvent(m_shutdownEvent);
  }
  return count;
}

bool CServerModule::CreateShutdownEvent() {
  m_shutdownEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  return m_shutdownEvent != nullptr;
}

bool CServerModule::StartMonitor() {
  DWORD id = 0;
  m_monitorThread = CreateThread(nullptr, 0, &CServerModule::MonitorShutdown, this, 0, &id);
  return m_monitorThread != nullptr;
}

void CServerModule::CloseMonitor() {
  if (m_monitorThread) CloseHandle(m_monitorThread);
  m_monitorThread = nullptr;
}

DWORD WINAPI CServerModule::MonitorShutdown(LPVOID module) {
  static_cast<CServerModule*>(module)->Monitor();
  return 0;
}

void CServerModule::Monitor() {
  for (;;) {
    WaitForSingleObject(m_shutdownEvent, INFINITE);
    DWORD wait;
    do {
      InterlockedExchange(&m_activity, 0);
      wait = WaitForSingleObject(m_shutdownEvent, kMonitorTimeoutMs);
    } while (wait == WAIT_OBJECT_0);
    // Reads both values without changing them; a lock taken during the wait sends the thread back
    // to the unlimited wait.
    if (InterlockedCompareExchange(&m_activity, 0, 0) == 0 && InterlockedCompareExchange(&m_locks, 0, 0) == 0) break;
  }
  // The handle value stays: a late Unlock then sets a closed handle, which fails harmlessly.
  CloseHandle(m_shutdownEvent);
  PostThreadMessage(m_mainThread, WM_QUIT, 0, 0);
}
