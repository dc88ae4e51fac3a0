#pragma once
// CScanJobList: the jobs scanning into one document (or kept by the session
// root), each with one use taken by the list. Finished jobs are dropped
// whenever the list is asked.
//
// Threads: the main thread; the jobs answer their queries from any thread.
#include <vector>

#include "dataserver/document/ScanJob.h"

class CScanJobList {
 public:
  CScanJobList() = default;
  CScanJobList(const CScanJobList&) = delete;
  CScanJobList& operator=(const CScanJobList&) = delete;
  ~CScanJobList();

  // Drops finished jobs, then appends the job with a use of it. liveAdded:
  // the job is a live-display one; liveDropped: a dropped job was one.
  void AddJob(IScanJob* job, BOOL& liveAdded, BOOL& liveDropped);
  // Releases the finished jobs; TRUE when one of them showed its scan live.
  BOOL Purge();
  // The first job after a purge (no use added), or null.
  IScanJob* GetFirstJob(BOOL& liveDropped);
  void RequestStopFirstJob();
  // Moves every job to the target list; jobs still running are stopped
  // (5000 ms) and released instead. Without target all are stopped.
  void HandOver(CScanJobList* target);
  bool IsEmpty() const { return m_jobs.empty(); }

 private:
  std::vector<IScanJob*> m_jobs;
};
