#pragma once
// CJobGroup: the one job the scan worker drives per scan. It passes start,
// stop, stop requests and every grab buffer to all its jobs and answers
// progress and byte counts from the current job (the image destination's).
// Every job sees every buffer: one failing job starves no other, and the
// group reports the failure.
//
// Owner: the engine, one per scan start. The jobs it adopts (the engine's
// destination jobs) and the destinations it keeps for them are its own and
// live as long as the group, so a finished scan's progress reads from what
// it kept; jobs it is only given stay their giver's. Threads: no lock of its
// own; it never holds one while calling into its jobs.
#include <memory>
#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/AcquisitionJob.h"

class CJobGroup : public CAcquisitionJob {
 public:
  BOOL AddJob(CAcquisitionJob* job) { return job ? m_jobs.Add(job) : FALSE; }
  // Adds a job the group owns from now on; FALSE (and the job deleted) when
  // it cannot be added.
  BOOL AdoptJob(std::unique_ptr<CAcquisitionJob> job);
  // Keeps a destination that one of its jobs may still write into until the
  // group goes (after its jobs).
  void KeepDestination(std::unique_ptr<CScanDestination> destination);
  void SetCurrentJob(int index) { m_current = index; }
  CAcquisitionJob* GetCurrentJob() const;

  int GetProgressY() override;
  int GetProgressZ() override;
  int GetProgressTime() override;
  int GetProgressTrack() override;
  int GetProgressChannel() override;
  int GetProgressAverage() override;
  int GetProgressCycle() override;
  double GetRemainingTime() override;
  double GetTotalTime() override;
  void AddTiming(double seconds) override;
  int64_t GetBytesGrabbed() override;
  int64_t GetBytesToGrab() override;
  void RequestStop() override;
  int IsFinished() override;
  int GetJobCount() override { return m_jobs.GetSize(); }
  CAcquisitionJob* GetJob(int index) override { return m_jobs.GetAt(index); }
  int UsesScanRegions() override;
  // Rolls back the jobs started before one that fails.
  int Start(BOOL continuous) override;
  int Stop() override;
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) override;

 private:
  template <class T, class Query>
  T FromCurrent(T none, Query query) const {
    CAcquisitionJob* job = GetCurrentJob();
    return job ? query(job) : none;
  }

  // Declared before the jobs: destroyed after them.
  std::vector<std::unique_ptr<CScanDestination>> m_kept;
  std::vector<std::unique_ptr<CAcquisitionJob>> m_owned;
  CDynArray<CAcquisitionJob*> m_jobs;
  int m_current = 0;
};
