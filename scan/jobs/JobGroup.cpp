/*
 * Fans out one scan's calls to a list of jobs and answers progress questions from a single one of
 * them. m_jobs lists every job in call order, whether adopted or merely added, while m_owned and
 * m_kept hold what the group must delete. Start, Stop and ProcessGrabBuffer combine the jobs'
 * results; the progress getters go through GetCurrentJob and FromCurrent, which supply a fallback
 * when the group is empty.
 */
#include "scan/jobs/JobGroup.h"

#include <new>

BOOL CJobGroup::AdoptJob(std::unique_ptr<CAcquisitionJob> job) {
  if (!job) return FALSE;
  try {
    // Room for the job and for the one destination it writes into, so
    // keeping that destination later needs no memory.
    m_owned.reserve(m_owned.size() + 1);
    m_kept.reserve(m_owned.size() + 1);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // If this fails, the job is deleted on return. Once it succeeds, push_back cannot throw because
  // of the reserve above, so m_jobs never keeps an adopted pointer without its owner.
  if (!m_jobs.Add(job.get())) return FALSE;
  m_owned.push_back(std::move(job));
  return TRUE;
}

void CJobGroup::KeepDestination(std::unique_ptr<CScanDestination> destination) {
  if (!destination) return;
  if (m_kept.size() == m_kept.capacity()) {
    // More than one per job: without room it is left alive rather than
    // freed under a job that may still write into it.
    try {
      m_kept.reserve(m_kept.size() + 1);
    } catch (const std::bad_alloc&) {
      destination.release();
      return;
    }
  }
  m_kept.push_back(std::move(destination));
}

CAcquisitionJob* CJobGroup::GetCurrentJob() const {
  if (m_jobs.GetSize() == 0) return nullptr;
  // An index out of range, e.g. 5 in a group of 2, falls back to the first job.
  if (m_current >= 0 && m_current < m_jobs.GetSize()) return m_jobs.GetAt(m_current);
  return m_jobs.GetAt(0);
}

int CJobGroup::GetProgressY() { return FromCurrent(0, [](CAcquisitionJob* j) { return j->GetProgressY(); }); }
int CJobGroup::GetProgressZ() { return FromCurrent(0, [](CAcquisitionJob* j) { return j->GetProgressZ(); }); }
int CJobGroup::GetProgressTime() { return FromCurrent(0, [](CAcquisitionJob* j) { return j->GetProgressTime(); }); }
int CJobGroup::GetProgressTrack() { return FromCurrent(0, [](CAcquisitionJob* j) { return j->GetProgressTrack(); }); }
int CJobGroup::GetProgressChannel() {
  return FromCurrent(0, [](CAcquisitionJob* j) { return j->GetProgressChannel(); });
}
int CJobGroup::GetProgressAverage() {
  return FromCurrent(0, [](CAcquisitionJob* j) { return j->GetProgressAverage(); });
}
int CJobGroup::GetProgressCycle() { return FromCurrent(0, [](CAcquisitionJob* j) { return j->GetProgressCycle(); }); }
// Without a job the answer is -1, which stays distinct from a real 0 seconds.
double CJobGroup::GetRemainingTime() {
  return FromCurrent(-1.0, [](CAcquisitionJob* j) { return j->GetRemainingTime(); });
}
double CJobGroup::GetTotalTime() { return FromCurrent(-1.0, [](CAcquisitionJob* j) { return j->GetTotalTime(); }); }

void CJobGroup::AddTiming(double seconds) {
  if (CAcquisitionJob* job = GetCurrentJob()) job->AddTiming(seconds);
}

int64_t CJobGroup::GetBytesGrabbed() {
  return FromCurrent(int64_t{0}, [](CAcquisitionJob* j) { return j->GetBytesGrabbed(); });
}
int64_t CJobGroup::GetBytesToGrab() {
  return FromCurrent(int64_t{0}, [](CAcquisitionJob* j) { return j->GetBytesToGrab(); });
}

void CJobGroup::RequestStop() {
  for (int i = 0; i < m_jobs.GetSize(); ++i)
    if (CAcquisitionJob* job = m_jobs.GetAt(i)) job->RequestStop();
}

int CJobGroup::IsFinished() {
  // One finished job is enough to report the group as finished; an empty group is not.
  for (int i = 0; i < m_jobs.GetSize(); ++i)
    if (CAcquisitionJob* job = m_jobs.GetAt(i); job && job->IsFinished()) return 1;
  return 0;
}

int CJobGroup::UsesScanRegions() {
  for (int i = 0; i < m_jobs.GetSize(); ++i)
    if (CAcquisitionJob* job = m_jobs.GetAt(i); job && job->UsesScanRegions()) return 1;
  return 0;
}

int CJobGroup::Start(BOOL continuous) {
  for (int i = 0; i < m_jobs.GetSize(); ++i) {
    CAcquisitionJob* job = m_jobs.GetAt(i);
    if (!job || job->Start(continuous)) continue;
    // The undo runs backwards: if job 2 fails, job 1 is stopped before job 0. The failed job
    // itself is not stopped.
    for (int k = i - 1; k >= 0; --k) {
      CAcquisitionJob* started = m_jobs.GetAt(k);
      if (started && !started->Stop()) break;
    }
    return 0;
  }
  return 1;
}

int CJobGroup::Stop() {
  int all = 1;
  // A failing Stop lowers the result but does not end the loop, so later jobs are still stopped.
  for (int i = 0; i < m_jobs.GetSize(); ++i)
    if (CAcquisitionJob* job = m_jobs.GetAt(i); job && !job->Stop()) all = 0;
  return all;
}

int CJobGroup::ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) {
  int all = 1;
  for (int i = 0; i < m_jobs.GetSize(); ++i)
    if (CAcquisitionJob* job = m_jobs.GetAt(i); job && !job->ProcessGrabBuffer(data, bytes, stamps, stampCount))
      all = 0;
  return all;
}
