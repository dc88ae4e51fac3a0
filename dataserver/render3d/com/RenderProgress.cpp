/*
 * Turns each progress call into one hold on the record's lock. Plain fields go through Read and
 * Write, while put_Position and Advance share ClampPosition. A null out pointer is refused before
 * the lock is taken, and a refused exclusive hold ends the call with nothing changed. The fraction
 * is not stored: it is worked out from position and total on each call.
 */
#include "dataserver/render3d/com/RenderProgress.h"

#include <new>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

// The field comes by reference so that its value is fetched under the hold. Passed by value, it
// would be read before the lock is taken.
template <class T>
HRESULT CRenderProgress::Read(T* out, const T& field) {
  if (!out) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  *out = field;
  return S_OK;
}

template <class T>
HRESULT CRenderProgress::Write(T& field, T value) {
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  field = value;
  return S_OK;
}

// Needs the caller's exclusive hold, as it takes none itself. With a total of 10, a position of 13
// becomes 10 and -2 becomes 0.
void CRenderProgress::ClampPosition(double position) {
  // Written as a negated test because NaN fails every comparison, so NaN lands on 0 too.
  if (!(position >= 0)) position = 0;
  m_position = position < m_total ? position : m_total;
}

STDMETHODIMP CRenderProgress::get_Fraction(double* fraction) {
  if (!fraction) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  *fraction = m_total > 0 ? m_position / m_total : 0.0;
  return S_OK;
}

STDMETHODIMP CRenderProgress::put_Fraction(double fraction) {
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  // Without a positive total a fraction has no position to stand for, so the call is denied and
  // the position stays.
  if (!(m_total > 0)) return RecordError(E_ACCESSDENIED);
  // With a total of 200, 0.25 stores position 50, 1.5 stores 200, and a negative or NaN fraction
  // stores 0.
  if (!(fraction >= 0))
    m_position = 0;
  else if (fraction > 1)
    m_position = m_total;
  else
    m_position = m_total * fraction;
  return S_OK;
}

STDMETHODIMP CRenderProgress::get_Position(double* position) { return Read(position, m_position); }

STDMETHODIMP CRenderProgress::put_Position(double position) {
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  ClampPosition(position);
  return S_OK;
}

STDMETHODIMP CRenderProgress::get_Total(double* total) { return Read(total, m_total); }

STDMETHODIMP CRenderProgress::put_Total(double total) {
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  m_total = total;
  // A new total starts unfinished; the counters keep their values here.
  m_finished = FALSE;
  return S_OK;
}

STDMETHODIMP CRenderProgress::get_Finished(VARIANT_BOOL* finished) {
  if (!finished) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  *finished = m_finished ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CRenderProgress::put_Finished(VARIANT_BOOL finished) {
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  m_finished = finished != 0;
  // Clearing the flag also zeroes the five counters under the same hold; setting it leaves them
  // for the host to read.
  if (!finished)
    for (LONG& counter : m_counters) counter = 0;
  return S_OK;
}

STDMETHODIMP CRenderProgress::get_Text(BSTR* text) {
  if (!text) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  *text = m_text.AllocSysString();
  return *text ? S_OK : RecordOutOfMemory();
}

STDMETHODIMP CRenderProgress::put_Text(BSTR text) {
  // The text is converted and allocated before the lock is taken, so running out of memory leaves
  // the old text in place and readers don't wait for the conversion.
  CSafeString value;
  try {
    const std::string ansi = yrel::com::BstrToUtf8(text);
    if (!value.Assign(ansi.c_str(), static_cast<int>(ansi.size()))) return RecordOutOfMemory();
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  m_text.TakeFrom(&value);
  return S_OK;
}

STDMETHODIMP CRenderProgress::get_Abort(VARIANT_BOOL* abort) {
  if (!abort) return RecordError(E_INVALIDARG);
  CSharedReadGuard hold(&m_lock);
  *abort = m_abort ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// The cast makes both arguments BOOL; a plain bool would give Write two different types for T.
STDMETHODIMP CRenderProgress::put_Abort(VARIANT_BOOL abort) { return Write(m_abort, static_cast<BOOL>(abort != 0)); }

STDMETHODIMP CRenderProgress::get_Counter0(LONG* value) { return Read(value, m_counters[0]); }
STDMETHODIMP CRenderProgress::put_Counter0(LONG value) { return Write(m_counters[0], value); }
STDMETHODIMP CRenderProgress::get_Counter1(LONG* value) { return Read(value, m_counters[1]); }
STDMETHODIMP CRenderProgress::put_Counter1(LONG value) { return Write(m_counters[1], value); }
STDMETHODIMP CRenderProgress::get_Counter2(LONG* value) { return Read(value, m_counters[2]); }
STDMETHODIMP CRenderProgress::put_Counter2(LONG value) { return Write(m_counters[2], value); }
STDMETHODIMP CRenderProgress::get_Counter3(LONG* value) { return Read(value, m_counters[3]); }
STDMETHODIMP CRenderProgress::put_Counter3(LONG value) { return Write(m_counters[3], value); }
STDMETHODIMP CRenderProgress::get_Counter4(LONG* value) { return Read(value, m_counters[4]); }
STDMETHODIMP CRenderProgress::put_Counter4(LONG value) { return Write(m_counters[4], value); }

STDMETHODIMP CRenderProgress::Advance(double delta) {
  CExclusiveGuard hold(&m_lock);
  if (!hold.IsGranted()) return E_UNEXPECTED;  // recorded by the lock
  // Reading and storing happen under one exclusive hold, so steps added by two threads at once
  // both count. A negative delta moves back, at most to 0.
  ClampPosition(m_position + delta);
  return S_OK;
}
