#pragma once
// The time axis of a recording: one stamp per time point as the scan wrote it
// (absolute seconds on the scan's clock) and a list of events sorted by time,
// each with a kind and a description. Stored as the time-stamp block and the
// event block of image files.
//
// Owned by its image data store, which destroys it with itself. Every
// operation runs under the time line's own re-entrant lock, so the scan's
// worker thread writes stamps while views read them; the array handed out by
// AllocateTimeStamps is filled by the scan job while nothing else changes
// the stamps.
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

enum TimeLineEventKind : int {
  kEventNone = 0,
  kEventMarker = 1,
  kEventTimerChange = 2,
  kEventBleachStart = 3,
  kEventBleachStop = 4,
  kEventTrigger = 5,
};

class CRecordingTimeLine {
 public:
  void Clear();
  void ClearEvents();
  void ClearTimeStamps();
  // count zeroed stamps (zeroed in place when the count is unchanged); the
  // array to fill, or null for count <= 0 or no memory (no stamps then).
  double* AllocateTimeStamps(int count);
  int GetStampCount() const;
  // Drops the stamps from `count` on (a series cut to the time points it scanned).
  void KeepTimeStamps(int count);
  // Overwrites the stamps first..first+count-1 that exist; returns how many.
  int SetStamps(int first, int count, const double* values);

  // Index of the new event (after events of equal time), -1 on failure.
  int AddEvent(double time, int kind, const char* description);
  BOOL RemoveEvent(int index);
  BOOL IsEventKind(int index, int kind) const;
  int GetEventKind(int index) const;
  // Relative to the first stamp when there are stamps.
  double GetEventTime(int index) const;
  double GetEventTimeRaw(int index) const;
  int GetEventDescription(CSafeString& out, int index) const;
  int GetEventCount() const;

  // Relative to the first stamp; FALSE for a bad index.
  BOOL GetTimeStamp(int index, double* out) const;
  BOOL GetTimeStampRaw(int index, double* out) const;
  // A new[] array of the first count relative times, or null.
  double* GetRelativeTimeStamps(int count) const;
  // The largest relative time; FALSE without stamps.
  BOOL GetDuration(double* out) const;
  // At least two stamps, never falling, the last after the first.
  BOOL HasValidStamps() const;
  int FindTimeIndex(double relativeTime) const;
  // Events and the stamps first, first + step, ... up to last (-1: to the end).
  BOOL CopyFrom(const CRecordingTimeLine& other, int first, int last, int step);
  int MakeTimeStampsMonotonic();

  // Blocks are malloc'd (the caller frees them); null with size 0 when
  // there is nothing to store. Readers take at most `length` bytes.
  int SerializeTimeStamps(void** block, unsigned* size) const;
  int DeserializeTimeStamps(const void* block, size_t length, int step);
  int SerializeEvents(void** block, unsigned* size) const;
  int DeserializeEvents(const void* block, size_t length);

 private:
  struct Event {
    double time;
    int kind;
    std::string description;
  };
  // The lock with its owner bookkeeping.
  class Hold {
   public:
    explicit Hold(const CRecordingTimeLine& line);
    ~Hold();

   private:
    const CRecordingTimeLine& m_line;
  };
  mutable std::recursive_mutex m_lock;
  mutable std::thread::id m_owner;
  mutable int m_depth = 0;
  std::vector<Event> m_events;
  std::vector<double> m_stamps;
};
