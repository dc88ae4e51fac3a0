#include "dataserver/document/JobList.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/document/RemainingOperationsDialog.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"

namespace {

// Keeps the main thread's queue going (the job may wait for a box or a
// posted notice) until the job reports finished.
void WaitUntilFinished(IBackgroundJob* job) {
  while (!job->IsFinished() && job->IsRunning()) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (!job->IsFinished() && job->IsRunning()) Sleep(10);
  }
}

}  // namespace

CJobList::~CJobList() {
  for (IBackgroundJob* job : m_jobs) job->Release();
}

int CJobList::Purge(BOOL* displayEnded, BOOL* dataEnded) {
  bool ended = false;
  for (auto it = m_jobs.begin(); it != m_jobs.end();) {
    IBackgroundJob* job = *it;
    if (job->IsFinished()) {
      if (displayEnded && job->IsLiveDisplay()) *displayEnded = TRUE;
      if (job->TakeNewData() && dataEnded) *dataEnded = TRUE;
      it = m_jobs.erase(it);
      job->Release();
      ended = true;
    } else {
      ++it;
    }
  }
  // What an ended job forwarded is shown here, on the thread that may
  // show boxes (elsewhere this shows nothing and keeps it).
  if (ended) ShowRecordedErrors();
  return GetCount();
}

BOOL CJobList::Add(IBackgroundJob* job, BOOL* started, BOOL* ended) {
  BOOL purgedDisplay = FALSE, purgedData = FALSE;
  Purge(&purgedDisplay, &purgedData);
  if (started) *started = job && job->IsLiveDisplay() && !purgedDisplay;
  if (ended) *ended = (purgedDisplay || purgedData) && !(job && job->IsLiveDisplay());
  if (!job) return TRUE;
  try {
    m_jobs.push_back(job);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
  job->AddRef();
  return TRUE;
}

IBackgroundJob* CJobList::FirstJob(BOOL* ended) {
  BOOL purgedDisplay = FALSE, purgedData = FALSE;
  Purge(&purgedDisplay, &purgedData);
  if (ended && (purgedDisplay || purgedData)) *ended = TRUE;
  return m_jobs.empty() ? nullptr : m_jobs.front();
}

void CJobList::RequestStopFirst() {
  if (!m_jobs.empty()) m_jobs.front()->RequestStop();
}

void CJobList::WaitAllOrHandOver(CJobList* other) {
  std::vector<IBackgroundJob*> jobs;
  jobs.swap(m_jobs);
  for (IBackgroundJob* job : jobs) {
    if (job->IsStopAtExit()) {
      job->Stop(kDefaultStopTimeoutMs);
    } else if (other && other->Add(job)) {
      job->Release();  // the other list holds its own reference now
      continue;
    } else {
      CRemainingOperationsDialog dialog;
      // Without its window the wait still happens, only without a dialog.
      if (dialog.RunFor(job) || dialog.FailedToOpen()) WaitUntilFinished(job);
      job->Stop(kDefaultStopTimeoutMs);
    }
    job->Release();
  }
}
