#pragma once
// CErrorMessageList: errors and warnings raised on the engine's threads,
// with the local time they occurred, taken out by the client oldest first.
// The list is bounded: when it is full the oldest record goes, and the next
// pop first hands out a warning telling how many records were dropped.
//
// Owner: the engine, made by its Initialize. Threads: workers add while a
// client pops; every operation holds the list's own lock (independent of
// the engine's lock).
#include <functional>
#include <memory>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/CriticalSection.h"
#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"
#include "scan/support/OwningPtrArray.h"

class CErrorMessageList {
 public:
  static constexpr int kDefaultCapacity = 1000;
  // Now as an automation date (days since 30 December 1899, whole seconds).
  using TimeSource = std::function<double()>;

  explicit CErrorMessageList(int capacity = kDefaultCapacity, TimeSource now = {});
  ~CErrorMessageList();
  CErrorMessageList(const CErrorMessageList&) = delete;
  CErrorMessageList& operator=(const CErrorMessageList&) = delete;

  BOOL AddError(const char* text);
  BOOL AddWarning(const char* text);
  // E_FAIL when empty; each out may be null. The text is a new BSTR.
  HRESULT PopMessage(LONG* type, BSTR* text, double* time);
  int GetCount();
  int GetDroppedCount();

  // The local time of the system as an automation date.
  static double LocalNow();

 private:
  struct Record {
    LONG type = 0;
    double time = 0;
    CSafeString text;
    int CopyFrom(const Record& other) {
      type = other.type;
      time = other.time;
      return text.Assign(static_cast<const char*>(other.text)) ? 1 : 0;
    }
  };
  BOOL Add(LONG type, const char* text);

  CRITICAL_SECTION m_lock;
  COwningPtrArray<Record> m_messages;
  int m_capacity;
  int m_dropped = 0;      // records dropped since the last pop told of it
  double m_droppedAt = 0; // time of the last drop
  TimeSource m_now;
};
