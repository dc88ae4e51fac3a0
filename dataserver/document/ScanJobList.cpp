/*
 * Keeps one counted use of each job in arrival order and gives it back when a purge finds the job
 * finished, when HandOver has stopped it, or in the destructor.
 */
#include "dataserver/document/ScanJobList.h"

#include <algorithm>

namespace {
constexpr DWORD kHandOverStopTimeout = 5000;  // ms
}

CScanJobList::~CScanJobList() {
  for (IScanJob* job : m_jobs) job->Release();
}

BOOL CScanJobList::Purge() {
  BOOL liveDropped = FALSE;
  std::vector<IScanJob*> kept;
  for (IScanJob* job : m_jobs) {
    if (job->IsFinished()) {
      // The live flag has to be read before Release, which may end the job.
      if (job->IsLiveDisplay()) liveDropped = TRUE;
      job->Release();
    } else {
      kept.push_back(job);
    }
  }
  m_jobs.swap(kept);
  return liveDropped;
}

void CScanJobList::AddJob(IScanJob* job, BOOL& liveAdded, BOOL& liveDropped) {
  liveDropped = Purge();
  liveAdded = FALSE;
  if (!job) return;
  job->AddRef();
  m_jobs.push_back(job);
  liveAdded = job->IsLiveDisplay();
}

IScanJob* CScanJobList::GetFirstJob(BOOL& liveDropped) {
  liveDropped = Purge();
  return m_jobs.empty() ? nullptr : m_jobs.front();
}

void CScanJobList::RequestStopFirstJob() {
  if (!m_jobs.empty()) m_jobs.front()->RequestStop();
}

void CScanJobList::HandOver(CScanJobList* target) {
  std::vector<IScanJob*> jobs;
  // The list is emptied first, so it holds nothing while Stop waits, up to 5000 ms for each
  // running job.
  jobs.swap(m_jobs);
  for (IScanJob* job : jobs) {
    if (job->IsRunning() || !target) {
      job->Stop(kHandOverStopTimeout);
      job->Release();
    } else {
      target->m_jobs.push_back(job);  // the use moves with it
    }
  }
}
