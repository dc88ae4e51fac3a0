#pragma once
// IScanJob: what recording documents and the session know of a job that
// scans into a document. Counted (AddRef/Release); the job runs on its own
// worker, so its queries may be asked from the main thread at any time.
#include "platform/base/WinTypes.h"

class IScanJob {
 public:
  virtual LONG AddRef() = 0;
  virtual LONG Release() = 0;
  // Stops the job, waiting at most timeout milliseconds for its end.
  virtual void Stop(DWORD timeout) = 0;
  // Asks the job to stop and returns at once.
  virtual void RequestStop() = 0;
  virtual BOOL IsFinished() = 0;
  // "Scanning" (string 4051) while the job scans.
  virtual const char* GetName() = 0;
  // The job shows the scan live in the document's views.
  virtual BOOL IsLiveDisplay() = 0;
  virtual BOOL IsRunning() = 0;

 protected:
  ~IScanJob() = default;
};
