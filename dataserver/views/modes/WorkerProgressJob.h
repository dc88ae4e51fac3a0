#pragma once
// CWorkerProgressJob: one request of a view's calculation worker as a job of
// the document, so the image window's status line shows the worker's
// progress text until that request is worked off (or a newer one replaces
// it). Stopping the job drops the worker's pending request.
//
// Ownership: counted; holds a use of the worker. Threads: user interface.
#include "dataserver/calc/LockedWorkerThread.h"
#include "dataserver/document/ScanJob.h"

class CWorkerProgressJob final : public IScanJob {
 public:
  // Made with one use (the caller's).
  explicit CWorkerProgressJob(CLockedWorkerThread* worker);

  LONG AddRef() override;
  LONG Release() override;
  void Stop(DWORD timeout) override;
  void RequestStop() override;
  BOOL IsFinished() override;
  const char* GetName() override;
  BOOL IsLiveDisplay() override { return FALSE; }
  BOOL IsRunning() override { return !IsFinished(); }
  BOOL IsStoppable() override { return FALSE; }
  BOOL GetProgressText(char* text, int size) override;

 private:
  ~CWorkerProgressJob();

  LONG m_uses = 1;
  CLockedWorkerThread* m_worker;
  unsigned m_serial;
};
