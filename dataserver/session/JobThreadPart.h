#pragma once
// CJobThreadPart: a background job of the session (an image calculation, a
// render series) as a job of its destination window, which lists it while
// it runs: the window's status line shows the job's name and progress, and
// its "Stop" stops the job.
//
// Ownership: counted, made with the caller's use; holds one reference of
// the job. Threads: the main thread; the job runs on its own.
#include <atomic>

#include "dataserver/document/ScanJob.h"
#include "dataserver/foundation/JobThread.h"
#include "dataserver/foundation/SafeString.h"

class CJobThreadPart final : public IScanJob {
 public:
  explicit CJobThreadPart(CJobThread* job) : m_job(job) {
    m_job->AddRef();
    m_job->GetName(m_name);
  }
  LONG AddRef() override { return ++m_count; }
  LONG Release() override {
    const LONG count = --m_count;
    if (count == 0) delete this;
    return count;
  }
  void Stop(DWORD timeout) override { m_job->Stop(timeout); }
  void RequestStop() override { m_job->RequestStop(); }
  BOOL IsFinished() override { return m_job->IsFinished(); }
  const char* GetName() override { return m_name; }
  BOOL IsLiveDisplay() override { return FALSE; }
  BOOL IsRunning() override { return m_job->IsRunning() ? TRUE : FALSE; }
  double GetProgressFraction() override { return m_job->GetProgress(); }

 private:
  ~CJobThreadPart() { m_job->Release(); }
  CJobThread* m_job;
  CSafeString m_name;
  std::atomic<LONG> m_count{1};
};
