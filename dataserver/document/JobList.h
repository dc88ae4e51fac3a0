#pragma once
// CJobList: the background jobs of one owner (a recording window, or the
// session root for the jobs its closed windows left running), each with
// one reference held. When the owner ends, jobs that may be cut short are
// stopped, the others handed to another list or waited for in the
// "Remaining Operations..." dialog. A job past its stop time-out is
// abandoned, never killed: its thread keeps its own reference, so the job
// and what it holds live until that thread ends.
//
// Owner: its owner's member. Threads: the main thread; the jobs run on
// their own threads and are only queried and stopped from here.
#include <vector>

#include "interfaces/dataserver/IBackgroundJob.h"

class CJobList {
 public:
  CJobList() = default;
  ~CJobList();
  CJobList(const CJobList&) = delete;
  CJobList& operator=(const CJobList&) = delete;

  // Purges finished jobs, then keeps `job` (when given) with a reference.
  // started: the added job changes the display and no purged one did;
  // ended: a purged job changed the display or left samples not yet shown
  // (a calculation into the owner), and the added one does not change it.
  BOOL Add(IBackgroundJob* job, BOOL* started = nullptr, BOOL* ended = nullptr);
  // Releases the finished jobs; the number left. displayEnded: a purged job
  // changed the display; dataEnded: a purged job left samples not yet shown.
  int Purge(BOOL* displayEnded = nullptr, BOOL* dataEnded = nullptr);
  // After a purge, the first job (no reference added) or null; ended: a
  // purged job changed the display or left samples not yet shown.
  IBackgroundJob* FirstJob(BOOL* ended = nullptr);
  void RequestStopFirst();
  int GetCount() const { return static_cast<int>(m_jobs.size()); }
  bool IsEmpty() const { return m_jobs.empty(); }

  // Ends every job: stop-at-exit jobs are stopped (5000 ms); the others go
  // to `other` when given, else are waited for with the dialog and then
  // stopped.
  void WaitAllOrHandOver(CJobList* other);
  void WaitAll() { WaitAllOrHandOver(nullptr); }

 private:
  std::vector<IBackgroundJob*> m_jobs;
};
