#pragma once
// CWorkerProgressJob: a view's calculation worker as a job of the document,
// so that the image window's status line shows the worker's progress text
// while it calculates. The job ends when the worker marks its progress
// finished; it cannot be stopped from the status line (the view owns the
// worker and its requests).
//
// Ownership: counted; holds a use of the worker. Threads: user interface.
#include "interfaces/dataserver/IBackgroundJob.h"
#include "dataserver/foundation/ProgressThread.h"

class CRecordingDocument;

class CWorkerProgressJob final : public IBackgroundJob {
 public:
  // Made with one use (the caller's).
  explicit CWorkerProgressJob(CProgressThread* worker);
  // Hands a new job of the worker to the document.
  static void AddTo(CRecordingDocument* document, CProgressThread* worker);

  LONG AddRef() override;
  LONG Release() override;
  DWORD Stop(DWORD) override { return 0; }
  BOOL RequestStop() override { return FALSE; }
  BOOL IsFinished() const override;
  const char* GetName() override;
  BOOL IsLiveDisplay() override { return FALSE; }
  BOOL IsRunning() override { return !IsFinished(); }
  BOOL IsStoppable() override { return FALSE; }
  BOOL GetProgressText(char* text, int size) override;

 private:
  ~CWorkerProgressJob();

  LONG m_uses = 1;
  CProgressThread* m_worker;
};
