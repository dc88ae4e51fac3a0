#pragma once
// CRastrionEventQueue: the scan controller's outgoing events. Every
// notification is queued and delivered to the connected sinks by the event
// thread in passes of 50 ms, in queue order, never on a caller's thread. It
// is the root of the notification chain: a notification becomes a property
// event of the object "Rastrion". With a timer event number set, FireEvent
// of that number goes out whenever the passes add up to more than its period.
//
// An event is queued whole or not at all: when an argument cannot be copied
// the event is dropped and counted.
//
// Owner: the scan controller object; the connection point is its member.
// Threads: queueing from any thread under the engine lock (when set); the
// event thread takes the queue under that lock and invokes the sinks with no
// lock held.
#include <deque>
#include <mutex>
#include <vector>

#include "platform/base/CriticalSection.h"
#include "platform/com/ConnectionPoint.h"
#include "scan/engine/EventNotifier.h"
#include "scan/engine/ScanThread.h"

class CRastrionEventQueue : public CScanThread, public CEventNotifier {
 public:
  static constexpr DWORD kPassMs = 50;
  static constexpr DISPID kFireEvent = 1;
  static constexpr DISPID kFirePropertyEvent = 2;
  static constexpr const char* kObjectName = "Rastrion";

  explicit CRastrionEventQueue(yrel::com::ConnectionPoint* point);
  ~CRastrionEventQueue() override;

  void SetEngineLock(CRITICAL_SECTION* lock);
  // Arguments in call order. E_OUTOFMEMORY or the copy's failure when the
  // event is dropped.
  HRESULT QueueEvent(DISPID dispid, UINT count, const VARIANT* args);
  HRESULT QueueFireEvent(LONG eventNumber, const VARIANT& parameter);
  HRESULT QueueFirePropertyEvent(LONG eventNumber, BSTR objectName, LONG propertyNumber, const VARIANT& parameter);
  // A property event of "Rastrion" with the value as VT_R8.
  void Notify(int eventNumber, int propertyNumber, double value) override;
  // Event number 0 ends the timer events (the thread keeps running).
  void SetTimer(LONG eventNumber, double periodSeconds);

  int GetQueuedCount();
  int GetDroppedCount();

 protected:
  DWORD Run() override;

 private:
  using Record = std::vector<VARIANT>;  // element 0: the dispid as VT_I4
  static void ClearRecord(Record& record);

  yrel::com::ConnectionPoint* m_point;
  CRITICAL_SECTION* m_engineLock = nullptr;
  CRITICAL_SECTION m_queueLock;  // guards the queue when there is no engine lock
  std::deque<Record> m_queue;
  int m_dropped = 0;
  std::mutex m_timerLock;
  LONG m_timerEvent = 0;
  double m_timerPeriod = -1.0;  // seconds
};
