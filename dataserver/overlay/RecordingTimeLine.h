#pragma once
// The time axis of a recording: one stamp per time point as the scan wrote it
// (absolute seconds) and a list of events sorted by time. Owned by its image
// data store, which destroys it with itself; every operation runs under the
// time line's own lock, so the scan's worker thread writes stamps while views
// read them.
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

enum TimeLineEventKind : int {
  kEventNone = 0,
  kEventMarker = 1,
  kEventTimerChange = 2,
  kEventBleachStart = 3,
  kEventBleachStop = 4,
};

class CRecordingTimeLine {
 public:
  // n zeroed stamps (the table is zeroed when n is unchanged); 0 when n < 0.
  int SetStampCount(int n);
  int GetStampCount() const;
  BOOL GetStamp(int index, double& value) const;
  // Overwrites stamps first..first+count-1 that exist; returns how many.
  int SetStamps(int first, int count, const double* values);
  // Takes the source's stamps first, first + step, ... up to last (-1: to
  // the end) in place of its own; 0 when memory runs out.
  int CopyStampsFrom(const CRecordingTimeLine& source, int first, int last, int step);
  // A heap copy (new[]) of the first n stamps relative to the first, or null.
  double* CreateStampArray(int n) const;
  // The last stamp minus the first; FALSE without stamps.
  BOOL GetTotalTime(double& value) const;
  // At least two stamps, never falling, the last after the first.
  BOOL HasValidStamps() const;

  // Index of the new event (after events of equal time), negative on failure.
  int AddEvent(double time, int kind, const char* text);
  BOOL RemoveEvent(int index);
  BOOL IsEventKind(int index, int kind) const;
  double GetEventStoredTime(int index) const;
  // Empty for a bad index.
  int GetEventDescription(CSafeString& text, int index) const;
  int GetEventCount() const;
  void ClearEvents();

 private:
  struct Event {
    double time;
    int kind;
    std::string text;
  };
  mutable std::recursive_mutex m_lock;
  std::vector<double> m_stamps;
  std::vector<Event> m_events;
};
