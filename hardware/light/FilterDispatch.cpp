/*
 * Answers automation queries about one filter by reading the CFilterOle it is attached to. A lock
 * guards the pointer to that filter, because clients may keep the automation object after the
 * filter has gone. The two functions at the end create the object with the filter's reference and
 * later detach and release it.
 */
#include "hardware/light/FilterDispatch.h"

#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsColl.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {
BSTR Number(long value) { return yrel::com::BstrFromUtf8(std::to_string(value)); }
}  // namespace

// Null detaches. The call waits for a query running on another thread, so once it returns no such
// query still uses the old filter.
void FilterDispatch::Attach(CFilterOle* filter) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  filter_ = filter;
}

// Common path of the queries: a null out pointer gives E_POINTER, a detached object E_FAIL. The
// lock stays held while read runs, which keeps the filter from being detached halfway.
template <typename Out, typename Read>
HRESULT FilterDispatch::Answer(Out* out, Read read) {
  if (!out) return E_POINTER;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!filter_) return E_FAIL;
  *out = read(*filter_);
  return S_OK;
}

using F = const CFilterOle;

STDMETHODIMP FilterDispatch::strName(BSTR* v) {
  return Answer(v, [](F& f) { return yrel::com::BstrFromUtf8(f.Name()); });
}
STDMETHODIMP FilterDispatch::strSummary(BSTR* v) {
  return Answer(v, [](F& f) { return yrel::com::BstrFromUtf8(f.Summary()); });
}
STDMETHODIMP FilterDispatch::lCenterWavelength(LONG* v) {
  return Answer(v, [](F& f) { return LONG(f.CenterWavelength()); });
}
STDMETHODIMP FilterDispatch::strCenterWavelength(BSTR* v) {
  return Answer(v, [](F& f) { return Number(f.CenterWavelength()); });
}
STDMETHODIMP FilterDispatch::lLowerWavelength(LONG* v) {
  return Answer(v, [](F& f) { return LONG(f.LowerWavelength()); });
}
STDMETHODIMP FilterDispatch::strLowerWavelength(BSTR* v) {
  return Answer(v, [](F& f) { return Number(f.LowerWavelength()); });
}
STDMETHODIMP FilterDispatch::lUpperWavelength(LONG* v) {
  return Answer(v, [](F& f) { return LONG(f.UpperWavelength()); });
}
STDMETHODIMP FilterDispatch::strUpperWavelength(BSTR* v) {
  return Answer(v, [](F& f) { return Number(f.UpperWavelength()); });
}
STDMETHODIMP FilterDispatch::dTransmission(DOUBLE* v) {
  return Answer(v, [](F& f) { return f.AverageTransmission(); });
}
// Active means that the owning set's logical position equals this filter's: with the set at 2, the
// filter at 2 answers 1 and the one at 3 answers 0. A filter without an owner answers 0.
STDMETHODIMP FilterDispatch::bIsActive(SHORT* v) {
  return Answer(v, [](F& f) {
    if (!f.Owner()) return SHORT(0);
    int position = 0;
    f.Owner()->ReadLogPosition(position);
    return SHORT(position == f.LogicalPosition() ? 1 : 0);
  });
}
STDMETHODIMP FilterDispatch::lPosition(LONG* v) {
  return Answer(v, [](F& f) { return LONG(f.LogicalPosition()); });
}
STDMETHODIMP FilterDispatch::lPhysicalPosition(LONG* v) {
  return Answer(v, [](F& f) { return LONG(f.PhysicalPosition()); });
}
STDMETHODIMP FilterDispatch::strIDPotential(BSTR* v) {
  return Answer(v, [](F& f) { return yrel::com::BstrFromUtf8(f.CodeNumber()); });
}
STDMETHODIMP FilterDispatch::strKind(BSTR* v) {
  return Answer(v, [](F& f) { return yrel::com::BstrFromUtf8(f.SpectralType()); });
}

FilterDispatch* MakeFilterDispatch(CFilterOle* filter) {
  CComObject<FilterDispatch>* dispatch = nullptr;
  if (FAILED(CComObject<FilterDispatch>::CreateInstance(&dispatch))) return nullptr;
  // CreateInstance hands out an object with a reference count of zero; this is the reference that
  // the filter holds.
  dispatch->AddRef();
  dispatch->Attach(filter);
  return dispatch;
}

void DropFilterDispatch(FilterDispatch*& dispatch) {
  if (!dispatch) return;
  // Detaching has to come before Release: if a client still holds a reference, the object lives on
  // and must no longer point to the filter.
  dispatch->Attach(nullptr);
  dispatch->Release();
  dispatch = nullptr;
}

}  // namespace yrel::hardware
