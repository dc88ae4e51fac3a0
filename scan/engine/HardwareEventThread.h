#pragma once
// CHardwareEventThread: drains the electronics unit's event queue every
// 100 ms and hands each event to its listeners, itself first: trigger
// inputs the set-up object reports become client notifications (the same
// bits put the report into the unit's event table), bleach start and end become
// reported events. It keeps the reported-event list that clients read and
// the scan state, notifying the clients when the state changes.
//
// Owner: the engine, made by its Initialize and deleted with it. Threads: the
// thread and the clients share the engine's lock; the poll, the listener
// calls, the list and the state all run under it.
#include "dataserver/foundation/DynArray.h"
#include "interfaces/hardware/YrelDspTypes.h"
#include "interfaces/scan/RastrionEventTypes.h"
#include "platform/base/CriticalSection.h"
#include "scan/engine/DspEventListener.h"
#include "scan/engine/EventNotifier.h"
#include "scan/engine/ScanThread.h"

class CHardwareAccess;
class CScanSetup;

class CHardwareEventThread : public CScanThread, public IDspEventListener {
 public:
  static constexpr DWORD kPollMs = 100;
  static constexpr int kEventUserTrigger = 14;
  static constexpr int kEventScanStateChanged = 13;

  CHardwareEventThread();
  ~CHardwareEventThread() override;

  CEventNotifier& Notifier() { return m_notifier; }
  // Registers itself as first listener, keeps the bindings and starts the
  // thread; 0 when already attached or an object is missing.
  BOOL Attach(CScanSetup* setup, CHardwareAccess* access, CRITICAL_SECTION* lock);
  BOOL AddListener(IDspEventListener* listener);
  BOOL RemoveListener(IDspEventListener* listener);
  // One pass: fetch the queued events and hand them to every listener.
  BOOL PollEvents();

  void OnDspEvent(int eventType, double eventTime, int origin, double timeInterval) override;

  // Reported events: the index of the new record, -1 when the list cannot grow.
  int AddTimerChangeEvent(double time, double value);
  int AddBleachStartEvent(double time);
  int AddBleachStopEvent(double time);
  int AddTriggerEvent(double time, int pin);
  void ClearEvents();
  int GetNumberEvents();
  // Moves the first n records into buffer; 0 (nothing changed) for a null
  // buffer or n outside 0 .. count.
  BOOL RemoveEvents(tagYrelReportedEvent* buffer, int n);

  int GetScanState();
  void SetScanState(int state);
  // The state's value: seconds left of the interval in eScanStateWaitInterval.
  void SetStateValue(double value);

 protected:
  DWORD Run() override;

 private:
  class Hold;
  int AddEvent(double time, enumReportedEvent kind, int parameter, double value);
  void NotifyScanState();

  CEventNotifier m_notifier;
  CRITICAL_SECTION* m_lock = nullptr;
  CScanSetup* m_setup = nullptr;
  CHardwareAccess* m_access = nullptr;
  int m_state = eScanStateReady;
  int m_notifiedState = eScanStateReady;
  double m_notifiedValue = -1.0;
  double m_stateValue = -1.0;
  CDynArray<tagYrelReportedEvent> m_events;
  CDynArray<IDspEventListener*> m_listeners;
  CDynArray<YrelDspEvent> m_buffer;  // only grows
};
