/*
 * Runs a job on its own thread and ends it through an event that is also the tick timer: a wait
 * that times out means tick, a signalled one means stop. Owner and thread each hold a reference to
 * Run, so whichever lets go last frees the job and closes the event.
 */
#include "dataserver/toolbars/tools/PollingThread.h"

#include "dataserver/foundation/ThreadEndWait.h"
#include "dataserver/foundation/ThreadsLeftRunning.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"

// What the thread shares with its owner; the thread keeps one reference.
struct CPollingThread::Run {
  std::shared_ptr<Job> job;
  HANDLE stop = nullptr;
  DWORD period = 100;
  ~Run() {
    if (stop) CloseHandle(stop);
  }
};

namespace {
struct Start {
  std::shared_ptr<void> run;
};
}  // namespace

BOOL CPollingThread::Start(std::shared_ptr<Job> job, int priority, DWORD periodMs) {
  Stop(5000);
  auto run = std::make_shared<Run>();
  run->job = std::move(job);
  run->period = periodMs;
  // Auto-reset, but a stop set during Begin or Tick stays signalled until the next wait takes it,
  // so it is not lost.
  run->stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!run->stop) return FALSE;
  // The thread gets its reference through this heap copy, which Main deletes; if no thread was
  // made, Start deletes it.
  auto* start = new std::shared_ptr<Run>(run);
  DWORD id = 0;
  m_thread = CreateThread(nullptr, 0, &CPollingThread::Main, start, 0, &id);
  if (!m_thread) {
    delete start;
    return FALSE;
  }
  SetThreadPriority(m_thread, priority);
  m_run = std::move(run);
  return TRUE;
}

BOOL CPollingThread::Stop(DWORD timeoutMs) {
  if (!m_thread) return TRUE;
  SetEvent(m_run->stop);
  const BOOL ended = WaitForThreadEnd(m_thread, timeoutMs) == WAIT_OBJECT_0;
  if (ended) {
    CloseHandle(m_thread);
  } else {
    TerminateThread(m_thread, 1);  // marks it abandoned; it ends on its own
    KeepUntilEnded(m_thread);      // in this library's code, which stays loaded until then
  }
  m_thread = nullptr;
  m_run.reset();  // an abandoned thread keeps its own reference
  return ended;
}

DWORD CPollingThread::Main(LPVOID parameter) {
  std::shared_ptr<Run> run = *static_cast<std::shared_ptr<Run>*>(parameter);
  delete static_cast<std::shared_ptr<Run>*>(parameter);
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  if (run->job->Begin()) {
    while (WaitForSingleObject(run->stop, run->period) == WAIT_TIMEOUT) run->job->Tick();
  }
  // End runs also after a failed Begin, so a job must cope with being half connected.
  run->job->End();
  CoUninitialize();
  return 0;
}
