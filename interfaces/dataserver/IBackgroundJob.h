#pragma once
// IBackgroundJob: what the job lists, the "Remaining Operations..." dialog
// and the image windows' views know of a job that works for a recording
// window or the session (scans, file jobs, calculations, rendering).
// Counted (AddRef/Release); the job runs on its own worker, so its queries
// may be asked from the main thread at any time. Every CJobThread is one;
// a few wrappers make other workers look like one.
#include "platform/base/WinTypes.h"

// Where a running scan stands: its kind (1 frames, 2 lines in time, 3 whole
// frames only) and counters (last line written, plane, pass - the channel
// scanned in turn -, time point, frames completed).
struct ScanProgressReport {
  LONG kind = 0;
  BOOL withOverlay = FALSE;
  LONG line = 0, plane = 0, pass = 0, time = 0, frames = 0;
};

class IBackgroundJob {
 public:
  virtual LONG AddRef() = 0;
  virtual LONG Release() = 0;
  // Stops the job, waiting at most timeout milliseconds for its end.
  virtual DWORD Stop(DWORD timeout) = 0;
  // Asks the job to stop and returns at once.
  virtual BOOL RequestStop() = 0;
  virtual BOOL IsFinished() const = 0;
  // "Scanning" (string 4051) while the job scans.
  virtual const char* GetName() = 0;
  // The job changes its window's display while it runs.
  virtual BOOL IsLiveDisplay() = 0;
  virtual BOOL IsRunning() = 0;
  // Stopped at once when its owner ends; a job that must finish answers
  // FALSE and is handed over or waited for.
  virtual BOOL IsStopAtExit() { return TRUE; }

  // The report the image window's status line shows; a job that does not
  // give one reports nothing.
  virtual BOOL IsStoppable() { return TRUE; }
  // 0.0 to 1.0.
  virtual double GetProgressFraction() { return 0; }
  // Writes the job's own progress text; FALSE when it has none.
  virtual BOOL GetProgressText(char* text, int size) {
    if (text && size > 0) *text = '\0';
    return FALSE;
  }
  // A string id of the job's alert message; 0 for none.
  virtual UINT GetAlertMessage() { return 0; }
  // TRUE once for each delivery of new samples since the last call.
  virtual BOOL TakeNewData() { return FALSE; }
  // The job's progress report; FALSE when it gives none.
  virtual BOOL GetScanProgress(ScanProgressReport*) { return FALSE; }

 protected:
  ~IBackgroundJob() = default;
};
