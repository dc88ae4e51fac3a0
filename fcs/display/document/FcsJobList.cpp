/*
 * Keeps counted job pointers in the order they were added, with the oldest job not yet dropped at
 * the front. Add and First compare the front's progress display before and after dropping finished
 * jobs and report a change to the caller. WaitAll empties the list and then stops, hands over or
 * waits for each job.
 */
#include "fcs/display/document/FcsJobList.h"

#include <algorithm>
#include <new>

#include "fcs/display/document/FcsJob.h"
#include "fcs/display/document/RemainingOperationsDialog.h"

BOOL CFcsJobList::FirstShowsProgress() const { return !m_jobs.empty() && m_jobs.front()->HasProgressDisplay(); }

int CFcsJobList::DropFinished() {
  // The partition is stable, so the remaining jobs keep their order: A done, B, C done, D becomes
  // B, D.
  auto done = std::stable_partition(m_jobs.begin(), m_jobs.end(), [](CFcsJob* job) { return !job->IsDone(); });
  std::vector<CFcsJob*> finished(done, m_jobs.end());
  m_jobs.erase(done, m_jobs.end());
  for (CFcsJob* job : finished) job->Release();
  return Count();
}

BOOL CFcsJobList::Add(CFcsJob* job, BOOL* gained, BOOL* lost) {
  const BOOL before = FirstShowsProgress();
  DropFinished();
  if (job) {
    try {
      m_jobs.push_back(job);
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    // The reference is taken only once the pointer is stored, so a failed push_back leaves the
    // job's count unchanged.
    job->AddRef();
  }
  const BOOL after = FirstShowsProgress();
  if (gained) *gained = after && !before;
  if (lost) *lost = before && !after;
  return TRUE;
}

CFcsJob* CFcsJobList::First(BOOL* lost) {
  if (lost) {
    const BOOL before = FirstShowsProgress();
    DropFinished();
    *lost = before && !FirstShowsProgress();
  }
  return m_jobs.empty() ? nullptr : m_jobs.front();
}

void CFcsJobList::WaitAll(CFcsJobList* other) {
  std::vector<CFcsJob*> jobs;
  jobs.swap(m_jobs);
  for (CFcsJob* job : jobs) {
    if (job->IsStopOnClose()) {
      job->Stop(kFcsJobStopTimeoutMs);
      job->Release();
      continue;
    }
    if (other && other->Add(job)) {
      job->Release();  // the other list holds it now
      continue;
    }
    // Reached when there is no other list, as from the destructor, or when that list could not
    // take the job.
    yrel::fcs::CRemainingOperationsDialog dialog;
    dialog.RunModal(job);
    job->Stop(kFcsJobStopTimeoutMs);
    job->Release();
  }
}
