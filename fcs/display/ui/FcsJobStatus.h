#pragma once
// What the views show of the first job of their document: its status text,
// progress, free status text and whether it still runs, and whether the
// views poll their measurement update at every tick. The job base of the
// display server implements it; the document hands out its first job.
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/WorkQueue.h"

class IFcsJobStatus {
 public:
  virtual ~IFcsJobStatus() = default;
  // The string id of the status text (0: none).
  virtual int GetStatusTextId() const = 0;
  virtual double GetProgress() const = 0;  // 0 to 1
  virtual BOOL GetFreeStatusText(CSafeString& text) const = 0;
  virtual BOOL IsDone() const = 0;
  virtual BOOL IsViewPolling() const = 0;
  // The next entry the job announced to the views since the last call
  // (FALSE: none left), and the element it works on now (its correlation
  // -1: every correlation of that position). A job without them says FALSE.
  virtual BOOL TakeAnnouncedElement(FcsElement& element) {
    (void)element;
    return FALSE;
  }
  virtual BOOL GetCurrentElement(FcsElement& element) {
    (void)element;
    return FALSE;
  }
};

// A document whose first job the views display.
class IFcsJobSource {
 public:
  virtual ~IFcsJobSource() = default;
  // The first job (null without one), with one reference for the caller,
  // released with ReleaseJobStatus.
  virtual IFcsJobStatus* AcquireFirstJobStatus() = 0;
  virtual void ReleaseJobStatus(IFcsJobStatus* job) = 0;
  // Lets go of the jobs that are done, so that the next one reaches the
  // views and the document is free for the next measurement.
  virtual void DropFinishedJobs() {}
};
