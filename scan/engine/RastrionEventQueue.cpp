/*
 * QueueEvent copies an event into a record and appends it to m_queue; Run, on the event thread,
 * swaps the whole queue out in each pass and fires the records. The other queueing methods only
 * pack their arguments and end up in QueueEvent, as does the timer inside Run, whose event is
 * queued just before the swap. A record owns its variants, so whoever drops or delivers it must
 * pass it to ClearRecord. The timer settings have a lock of their own.
 */
#include "scan/engine/RastrionEventQueue.h"

#include <new>

#include "platform/com/Bstr.h"

namespace {

// The engine lock when set, else the queue's own.
class QueueHold {
 public:
  // The choice is stored, so the destructor leaves the same section that was entered even if the
  // engine lock is changed meanwhile.
  QueueHold(CRITICAL_SECTION* engine, CRITICAL_SECTION& own) : m_lock(engine ? engine : &own) {
    EnterCriticalSection(m_lock);
  }
  ~QueueHold() { LeaveCriticalSection(m_lock); }

 private:
  CRITICAL_SECTION* m_lock;
};

}  // namespace

CRastrionEventQueue::CRastrionEventQueue(yrel::com::ConnectionPoint* point) : m_point(point) {
  InitializeCriticalSection(&m_queueLock);
}

CRastrionEventQueue::~CRastrionEventQueue() {
  // The thread uses the queue and its lock, so it must end first; events still waiting are then
  // freed without being delivered.
  EndThread();
  for (Record& record : m_queue) ClearRecord(record);
  DeleteCriticalSection(&m_queueLock);
}

void CRastrionEventQueue::SetEngineLock(CRITICAL_SECTION* lock) {
  QueueHold hold(m_engineLock, m_queueLock);
  m_engineLock = lock;
}

void CRastrionEventQueue::ClearRecord(Record& record) {
  for (VARIANT& v : record) VariantClear(&v);
  record.clear();
}

HRESULT CRastrionEventQueue::QueueEvent(DISPID dispid, UINT count, const VARIANT* args) {
  Record record;
  try {
    record.resize(count + 1);
  } catch (const std::bad_alloc&) {
    QueueHold hold(m_engineLock, m_queueLock);
    ++m_dropped;
    return E_OUTOFMEMORY;
  }
  for (VARIANT& v : record) VariantInit(&v);
  record[0].vt = VT_I4;
  record[0].lVal = dispid;
  for (UINT i = 0; i < count; ++i) {
    // VariantCopy duplicates strings, so the caller keeps its arguments and may free them on
    // return. Element 0 holds the dispid, hence the offset by one.
    const HRESULT hr = VariantCopy(&record[i + 1], &args[i]);
    if (FAILED(hr)) {
      ClearRecord(record);
      QueueHold hold(m_engineLock, m_queueLock);
      ++m_dropped;
      return hr;
    }
  }
  QueueHold hold(m_engineLock, m_queueLock);
  try {
    // When push_back throws, the record has not been moved from, so its variants must still be
    // cleared here.
    m_queue.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    ClearRecord(record);
    ++m_dropped;
    return E_OUTOFMEMORY;
  }
  Resume();
  return S_OK;
}

HRESULT CRastrionEventQueue::QueueFireEvent(LONG eventNumber, const VARIANT& parameter) {
  VARIANT args[2];
  args[0].vt = VT_I4;
  args[0].lVal = eventNumber;
  // A shallow copy is enough, as QueueEvent copies again; clearing args here would free the
  // caller's data.
  args[1] = parameter;
  return QueueEvent(kFireEvent, 2, args);
}

HRESULT CRastrionEventQueue::QueueFirePropertyEvent(LONG eventNumber, BSTR objectName, LONG propertyNumber,
                                                    const VARIANT& parameter) {
  VARIANT args[4];
  args[0].vt = VT_I4;
  args[0].lVal = eventNumber;
  args[1].vt = VT_BSTR;
  args[1].bstrVal = objectName;
  args[2].vt = VT_I4;
  args[2].lVal = propertyNumber;
  args[3] = parameter;
  return QueueEvent(kFirePropertyEvent, 4, args);
}

void CRastrionEventQueue::Notify(int eventNumber, int propertyNumber, double value) {
  BSTR name = yrel::com::BstrFromUtf8(kObjectName);
  if (!name) return;
  VARIANT parameter;
  VariantInit(&parameter);
  parameter.vt = VT_R8;
  parameter.dblVal = value;
  QueueFirePropertyEvent(eventNumber, name, propertyNumber, parameter);
  SysFreeString(name);
}

void CRastrionEventQueue::SetTimer(LONG eventNumber, double periodSeconds) {
  {
    std::lock_guard<std::mutex> hold(m_timerLock);
    m_timerEvent = eventNumber;
    m_timerPeriod = periodSeconds;
  }
  if (eventNumber != 0 && !IsRunning()) Resume();
}

int CRastrionEventQueue::GetQueuedCount() {
  QueueHold hold(m_engineLock, m_queueLock);
  return static_cast<int>(m_queue.size());
}

int CRastrionEventQueue::GetDroppedCount() {
  QueueHold hold(m_engineLock, m_queueLock);
  return m_dropped;
}

DWORD CRastrionEventQueue::Run() {
  double elapsed = 0;  // seconds, counted in passes
  while (!WaitForStopRequest(kPassMs)) {
    LONG timerEvent;
    double period;
    {
      std::lock_guard<std::mutex> hold(m_timerLock);
      timerEvent = m_timerEvent;
      period = m_timerPeriod;
    }
    if (timerEvent != 0) {
      elapsed += 0.05;
      // With a period of 0.12 s the sum goes 0.05, 0.10, 0.15 and the event goes out in the third
      // pass.
      if (elapsed > period) {
        VARIANT empty;
        VariantInit(&empty);
        QueueFireEvent(timerEvent, empty);
        elapsed = 0;
      }
    }
    std::deque<Record> batch;
    {
      QueueHold hold(m_engineLock, m_queueLock);
      batch.swap(m_queue);
    }
    for (Record& record : batch) {
      if (m_point) m_point->Fire(static_cast<DISPID>(static_cast<SHORT>(record[0].lVal)), record.data() + 1,
                                 static_cast<UINT>(record.size() - 1));
      ClearRecord(record);
    }
  }
  return 0;
}
