/*
 * Runs a view's work repeatedly on a low-priority thread until it is asked to stop. Start builds
 * the object and sets the thread going, Run alternates passes and pauses, and StopViewWorker ends
 * it from the view's side.
 */
#include "dataserver/databases/imagedb/DatabaseViewWorker.h"

#include "platform/base/KernelObject.h"
#include "platform/base/EventObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/base/ThreadObject.h"

CDatabaseViewWorker::CDatabaseViewWorker(Pass pass)
    : m_pass(std::move(pass)), m_wake(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CDatabaseViewWorker::~CDatabaseViewWorker() {
  if (m_wake) CloseHandle(m_wake);
}

CDatabaseViewWorker* CDatabaseViewWorker::Start(Pass pass) {
  auto* worker = new CDatabaseViewWorker(std::move(pass));
  if (worker->m_wake == nullptr || !worker->Create()) {
    // Dropping the first reference is the whole cleanup here, as no thread has been created.
    worker->Release();
    return nullptr;
  }
  // The priority is set before Resume, so the first pass already runs below normal.
  worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  if (!worker->Resume()) {
    worker->Stop(kDefaultStopTimeoutMs);
    worker->Release();
    return nullptr;
  }
  return worker;
}

void CDatabaseViewWorker::Wake() {
  if (m_wake) SetEvent(m_wake);
}

DWORD CDatabaseViewWorker::Run() {
  while (!WaitForStopRequest(0)) {
    // A wait of 0 ms resets the auto-reset event without blocking; otherwise an old wake would
    // cancel the new pass at once.
    WaitForSingleObject(m_wake, 0);
    const DWORD pause = m_pass(m_wake);
    // A wake does not shorten this pause; it stays signalled and is consumed when the next pass
    // starts.
    if (WaitForStopRequest(pause)) break;
  }
  return 0;
}

void StopViewWorker(CDatabaseViewWorker*& worker) {
  if (worker == nullptr) return;
  // The wake goes first so that a pass waiting on the event can give up before the stop time runs
  // out.
  worker->Wake();
  worker->Stop(kDefaultStopTimeoutMs);
  worker->Release();
  worker = nullptr;
}
