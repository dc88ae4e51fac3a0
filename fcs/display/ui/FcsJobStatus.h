#pragma once
// What the views show of the first job of their document: its status text,
// progress, free status text and whether it still runs, and whether the
// views poll their measurement update at every tick. The job base of the
// display server implements it; the document hands out its first job.
#include "dataserver/foundation/SafeString.h"

class IFcsJobStatus {
 public:
  virtual ~IFcsJobStatus() = default;
  // The string id of the status text (0: none).
  virtual int GetStatusTextId() const = 0;
  virtual double GetProgress() const = 0;  // 0 to 1
  virtual BOOL GetFreeStatusText(CSafeString& text) const = 0;
  virtual BOOL IsDone() const = 0;
  virtual BOOL IsViewPolling() const = 0;
};

// A document whose first job the views display.
class IFcsJobSource {
 public:
  virtual ~IFcsJobSource() = default;
  // The first job (null without one), with one reference for the caller,
  // released with ReleaseJobStatus.
  virtual IFcsJobStatus* AcquireFirstJobStatus() = 0;
  virtual void ReleaseJobStatus(IFcsJobStatus* job) = 0;
};
