/*
 * Run polls until a stop is requested; PollEvents copies the waiting events into m_buffer and
 * calls the listeners in turn, among them this object's own OnDspEvent. That turns a trigger into
 * a notification and a bleach mark into a record of m_events, which clients fetch with
 * RemoveEvents. The scan state takes a separate path: the setters store it and NotifyScanState
 * decides whether clients hear of it. The nested holds rely on a critical section being re-entrant
 * for its own thread.
 */
#include "scan/engine/HardwareEventThread.h"

#include <cmath>
#include <cstring>

#include "scan/engine/EngineLockHold.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/setup/ScanSetup.h"

class CHardwareEventThread::Hold : public CEngineLockHold {
 public:
  using CEngineLockHold::CEngineLockHold;
};

CHardwareEventThread::CHardwareEventThread() = default;

// The thread works on this object's members, so it must be ended before they are destroyed.
CHardwareEventThread::~CHardwareEventThread() { EndThread(); }

BOOL CHardwareEventThread::Attach(CScanSetup* setup, CHardwareAccess* access, CRITICAL_SECTION* lock) {
  if (m_setup || m_access || !setup || !access) return FALSE;
  m_lock = lock;
  // m_lock has to be set already, because AddListener takes it; when that fails it is cleared
  // again, so Attach can be retried.
  if (!AddListener(this)) {
    m_lock = nullptr;
    return FALSE;
  }
  Hold hold(m_lock);
  m_setup = setup;
  m_access = access;
  return Resume();
}

BOOL CHardwareEventThread::AddListener(IDspEventListener* listener) {
  Hold hold(m_lock);
  return m_listeners.Add(listener);
}

BOOL CHardwareEventThread::RemoveListener(IDspEventListener* listener) {
  Hold hold(m_lock);
  for (int i = 0; i < m_listeners.GetSize(); ++i)
    if (m_listeners.GetAt(i) == listener) return m_listeners.RemoveAt(i);
  return FALSE;
}

DWORD CHardwareEventThread::Run() {
  do {
    PollEvents();
  } while (!WaitForStopRequest(kPollMs));
  return 0;
}

BOOL CHardwareEventThread::PollEvents() {
  Hold hold(m_lock);
  long count = 0;
  if (!m_access || !m_access->DspGetNumberEvents(&count)) return FALSE;
  if (count <= 0) return TRUE;
  // The buffer is kept between polls and grown only when a batch exceeds it, so it may be larger
  // than count; just the first count entries belong to this poll.
  if (m_buffer.GetSize() < count && !m_buffer.SetSize(static_cast<int>(count))) return FALSE;
  if (!m_access->DspRemoveEvents(m_buffer.GetData(), count)) return FALSE;
  for (long e = 0; e < count; ++e) {
    const YrelDspEvent& event = m_buffer.GetData()[e];
    // A listener may remove itself; the list is read afresh for each call.
    for (int i = 0; i < m_listeners.GetSize(); ++i)
      if (IDspEventListener* listener = m_listeners.GetAt(i))
        listener->OnDspEvent(event.eEventType, event.dEventTime, event.eEventOrigin, event.fTimeInterval);
  }
  return TRUE;
}

void CHardwareEventThread::OnDspEvent(int eventType, double eventTime, int, double) {
  Hold hold(m_lock);
  if (!m_setup) return;
  if (eventType >= eYrelDspEventTriggerIn0 && eventType <= eYrelDspEventTriggerIn3) {
    // Inputs count from 0 in the event type but from 1 as pins: eYrelDspEventTriggerIn0 gives pin
    // 1.
    const int pin = eventType - eYrelDspEventTriggerIn0 + 1;
    if (m_setup->IsTriggerInReportEnabled(pin)) m_notifier.Notify(kEventUserTrigger, pin, 0.0);
  } else if (eventType == eYrelDspEventBleachStart) {
    AddBleachStartEvent(eventTime);
  } else if (eventType == eYrelDspEventBleachDone) {
    AddBleachStopEvent(eventTime);
  }
}

int CHardwareEventThread::AddEvent(double time, enumReportedEvent kind, int parameter, double value) {
  Hold hold(m_lock);
  const tagYrelReportedEvent record{time, kind, parameter, value};
  if (!m_events.Add(record)) return -1;
  return m_events.GetSize() - 1;
}

int CHardwareEventThread::AddTimerChangeEvent(double time, double value) {
  return AddEvent(time, eReportedTimerChange, 0, value);
}
int CHardwareEventThread::AddBleachStartEvent(double time) { return AddEvent(time, eReportedBleachStart, 0, 0.0); }
int CHardwareEventThread::AddBleachStopEvent(double time) { return AddEvent(time, eReportedBleachStop, 0, 0.0); }
int CHardwareEventThread::AddTriggerEvent(double time, int pin) { return AddEvent(time, eReportedTrigger, pin, 0.0); }

void CHardwareEventThread::ClearEvents() {
  Hold hold(m_lock);
  m_events.Free();
}

int CHardwareEventThread::GetNumberEvents() {
  Hold hold(m_lock);
  return m_events.GetSize();
}

BOOL CHardwareEventThread::RemoveEvents(tagYrelReportedEvent* buffer, int n) {
  Hold hold(m_lock);
  if (!buffer || n < 0 || n > m_events.GetSize()) return FALSE;
  if (n == 0) return TRUE;
  std::memcpy(buffer, m_events.GetData(), sizeof(tagYrelReportedEvent) * static_cast<size_t>(n));
  const int rest = m_events.GetSize() - n;
  // The ranges may overlap, hence memmove: with 5 records and n = 2, records 2 to 4 slide to 0 to
  // 2 and 3 remain.
  std::memmove(m_events.GetData(), m_events.GetData() + n, sizeof(tagYrelReportedEvent) * static_cast<size_t>(rest));
  m_events.SetSize(rest);
  return TRUE;
}

int CHardwareEventThread::GetScanState() {
  Hold hold(m_lock);
  return m_state;
}

void CHardwareEventThread::SetScanState(int state) {
  Hold hold(m_lock);
  m_state = state;
  NotifyScanState();
}

void CHardwareEventThread::SetStateValue(double value) {
  Hold hold(m_lock);
  m_stateValue = value;
  NotifyScanState();
}

void CHardwareEventThread::NotifyScanState() {
  bool valueChanged = false;
  if (m_state == eScanStateWaitInterval) {
    if (m_notifiedState == eScanStateWaitInterval) {
      // The comparison is with the last value sent, not the last one set, so small steps add up.
      // After 5.0 was sent, 4.9 stays silent, while 4.7 is sent and becomes the new reference.
      if (std::fabs(m_stateValue - m_notifiedValue) > 0.2) {
        valueChanged = true;
        m_notifiedValue = m_stateValue;
      }
    } else {
      m_notifiedValue = m_stateValue;
    }
  }
  // Outside the wait state a new value alone sends nothing, and setting the same state again is
  // silent too.
  if (m_state != m_notifiedState || valueChanged) {
    m_notifiedState = m_state;
    m_notifier.Notify(kEventScanStateChanged, m_state, m_stateValue);
  }
}
