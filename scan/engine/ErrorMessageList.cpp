/*
 * Keeps a bounded queue of timed messages between the engine's threads and the client. Adding puts
 * a record at the end and, when the list is full, first drops the one at the front and counts it.
 * Popping reports that count once, then takes records from the front. Errors carry type 0,
 * warnings and the drop notice type 1.
 */
#include "scan/engine/ErrorMessageList.h"

#include <ctime>
#include <new>

#include "platform/base/SectionLock.h"
#include "platform/com/OleDate.h"

using yrel::platform::SectionLock;

// A capacity below 1 becomes 1, so a full list has a record to drop.
CErrorMessageList::CErrorMessageList(int capacity, TimeSource now)
    : m_capacity(capacity > 0 ? capacity : 1), m_now(now ? std::move(now) : TimeSource(&LocalNow)) {
  InitializeCriticalSection(&m_lock);
}

CErrorMessageList::~CErrorMessageList() { DeleteCriticalSection(&m_lock); }

double CErrorMessageList::LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form, since several threads may add messages at once.
  localtime_r(&now, &local);
  SYSTEMTIME time{};
  // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  time.wSecond = static_cast<WORD>(local.tm_sec);
  double date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

BOOL CErrorMessageList::AddError(const char* text) { return Add(0, text); }
BOOL CErrorMessageList::AddWarning(const char* text) { return Add(1, text); }

BOOL CErrorMessageList::Add(LONG type, const char* text) {
  const double now = m_now();
  SectionLock hold(m_lock);
  // With a capacity of 3 and 3 records, the front one goes and the new one makes it 3 again.
  if (m_messages.GetSize() >= m_capacity) {
    m_messages.RemoveAt(0);
    ++m_dropped;
    m_droppedAt = now;
  }
  Record* record = m_messages.InsertNew(m_messages.GetSize());
  if (!record) return FALSE;
  record->type = type;
  record->time = now;
  if (!record->text.Assign(text ? text : "")) {
    // Takes the half-made record out again, so no message without its text is handed out.
    m_messages.RemoveAt(m_messages.GetSize() - 1);
    return FALSE;
  }
  return TRUE;
}

HRESULT CErrorMessageList::PopMessage(LONG* type, BSTR* text, double* time) {
  SectionLock hold(m_lock);
  if (m_dropped > 0) {
    // Tell of the dropped records before the oldest one kept.
    CSafeString notice;
    if (!notice.Format("%d older messages were dropped.", m_dropped)) return E_OUTOFMEMORY;
    if (text) {
      *text = yrel::com::BstrFromUtf8(static_cast<const char*>(notice));
      if (!*text) return E_OUTOFMEMORY;
    }
    if (type) *type = 1;
    if (time) *time = m_droppedAt;
    // Cleared last: a failure above keeps the count, and the next pop tries the notice again.
    m_dropped = 0;
    return S_OK;
  }
  if (m_messages.GetSize() == 0) return E_FAIL;
  const Record* first = m_messages.GetAt(0);
  if (type) *type = first->type;
  if (text) {
    *text = yrel::com::BstrFromUtf8(static_cast<const char*>(first->text));
    if (!*text) return E_OUTOFMEMORY;
  }
  if (time) *time = first->time;
  // Removed after the text was converted, so a failed conversion leaves the record for the next
  // pop.
  m_messages.RemoveAt(0);
  return S_OK;
}

int CErrorMessageList::GetCount() {
  SectionLock hold(m_lock);
  return m_messages.GetSize();
}

int CErrorMessageList::GetDroppedCount() {
  SectionLock hold(m_lock);
  return m_dropped;
}
