#pragma once
// CFcsJobList: the jobs attached to a document, one reference each. Jobs
// that are done are dropped whenever a job is added or the first job is
// asked for; the first job is the one whose progress the document's windows
// show. When the document closes, WaitAll stops the jobs that stop on close
// and moves the others to another list (the automation root's) or waits for
// them with the "Remaining Operations..." dialog.
//
// Owner: its document (or the automation root). Threads: the main thread.
#include <vector>

#include "platform/base/WinTypes.h"

class CFcsJob;

class CFcsJobList {
 public:
  CFcsJobList() = default;
  ~CFcsJobList() { WaitAll(nullptr); }
  CFcsJobList(const CFcsJobList&) = delete;
  CFcsJobList& operator=(const CFcsJobList&) = delete;

  // Drops done jobs and appends the job (when given, taking a reference).
  // gained: the first job now shows progress and did not before; lost: it
  // did and does not now.
  BOOL Add(CFcsJob* job, BOOL* gained = nullptr, BOOL* lost = nullptr);
  int Count() const { return static_cast<int>(m_jobs.size()); }
  // The first job or null; with `lost` asked for, done jobs are dropped
  // first and lost tells whether the first job stopped showing progress.
  CFcsJob* First(BOOL* lost = nullptr);
  // Releases and removes every done job; the number left.
  int DropFinished();
  void WaitAll(CFcsJobList* other);

 private:
  BOOL FirstShowsProgress() const;

  std::vector<CFcsJob*> m_jobs;
};
