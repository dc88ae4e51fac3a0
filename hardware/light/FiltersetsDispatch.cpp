/*
 * Passes the automation calls of clients on to the bound CFiltersetsOle. Answer hands that object
 * to a lambda and puts the lambda's result into the client's out pointer; Do serves the call that
 * fills two numbers. Names arrive as BSTR, are turned into UTF-8 before the lambda and back into
 * BSTR inside it. Filters leave through Handed, which adds the client's reference.
 */
#include "hardware/light/FiltersetsDispatch.h"

#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsOle.h"

namespace yrel::hardware {
namespace {

using O = CFiltersetsOle;

// By the COM rule the client releases an interface pointer it receives, so the reference it will
// give back is added here. No filter gives a null pointer.
IDispatch* Handed(CFilterOle* filter) {
  IDispatch* dispatch = filter ? filter->GetDispatch() : nullptr;
  if (dispatch) dispatch->AddRef();
  return dispatch;
}

}  // namespace

STDMETHODIMP FiltersetsDispatch::lCount(LONG* count) {
  // Only real sets are listed in Devices(), so finding o there tells a set from the collection
  // object. With two sets, one of them holding 5 filters, that set answers 5 and the collection 2.
  return Answer(count, [](O& o) {
    for (O* device : O::Devices().All())
      if (device == &o) return LONG(o.ReturnLogicalPositions());
    return LONG(O::Devices().Count());
  });
}
STDMETHODIMP FiltersetsDispatch::lPositionCount(LONG* count) {
  // Counts filters, not places: a wheel with 8 places and 5 filters answers 5 here and 8 in
  // lPhysicalPositionCount.
  return Answer(count, [](O& o) { return LONG(o.ReturnLogicalPositions()); });
}
STDMETHODIMP FiltersetsDispatch::lPhysicalPositionCount(LONG* count) {
  return Answer(count, [](O& o) { return LONG(o.ReturnPhysicalPositions()); });
}
STDMETHODIMP FiltersetsDispatch::bSetPhysicalPosition(LONG position, SHORT* result) {
  return Answer(result, [position](O& o) { return YesNo(o.SetPhysicalPosition(int(position))); });
}
STDMETHODIMP FiltersetsDispatch::lGetPhysicalPosition(LONG* position) {
  return Answer(position, [](O& o) {
    // The success flag is dropped, so p starts at 0: a read that fails without setting it answers
    // 0, which is no position.
    int p = 0;
    o.ReadPhysPosition(p);
    return LONG(p);
  });
}
STDMETHODIMP FiltersetsDispatch::lGetPosition(LONG* position) {
  return Answer(position, [](O& o) {
    // 0 can also be a proper answer here: the wheel stands at a place without a filter.
    int p = 0;
    o.ReadLogPosition(p);
    return LONG(p);
  });
}
STDMETHODIMP FiltersetsDispatch::bSetByPosition(LONG value, SHORT* result) {
  return Answer(result, [value](O& o) { return YesNo(o.SetLogicalPosition(int(value))); });
}
STDMETHODIMP FiltersetsDispatch::bSetByTransmission(DOUBLE transmission, SHORT* result) {
  return Answer(result, [transmission](O& o) { return YesNo(o.SelectFilterfromTransmission(transmission)); });
}
STDMETHODIMP FiltersetsDispatch::bSetByWavelength(LONG wavelength, SHORT* result) {
  return Answer(result, [wavelength](O& o) { return YesNo(o.SelectFilterfromWavelength(int(wavelength))); });
}
STDMETHODIMP FiltersetsDispatch::bSetByFilterID(BSTR name, SHORT* result) {
  const std::string text = yrel::com::BstrToUtf8(name);
  // The lambda borrows text by reference, so it has to run before this method returns.
  return Answer(result, [&text](O& o) { return YesNo(o.SelectFilterfromName(text)); });
}
STDMETHODIMP FiltersetsDispatch::strGetCurrentFilterID(BSTR* name) {
  return Answer(name, [](O& o) {
    CFilterOle* filter = nullptr;
    o.ReturnCurrentFilter(filter);
    // No current filter gives an empty name.
    return yrel::com::BstrFromUtf8(filter ? filter->Name() : std::string());
  });
}
STDMETHODIMP FiltersetsDispatch::bExistsFilter(BSTR name, SHORT* exists) {
  const std::string text = yrel::com::BstrToUtf8(name);
  return Answer(exists, [&text](O& o) {
    CFilterOle* filter = nullptr;
    // Only the success counts; the filter found is not handed out, so no reference is added.
    return YesNo(o.ReturnFilter(filter, text));
  });
}
STDMETHODIMP FiltersetsDispatch::pFilterByID(BSTR name, IDispatch** filter) {
  const std::string text = yrel::com::BstrToUtf8(name);
  return Answer(filter, [&text](O& o) {
    CFilterOle* found = nullptr;
    o.ReturnFilter(found, text);
    return Handed(found);
  });
}
STDMETHODIMP FiltersetsDispatch::pFilterByPosition(LONG position, IDispatch** filter) {
  return Answer(filter, [position](O& o) {
    CFilterOle* found = nullptr;
    o.ReturnFilterByPosition(found, int(position));
    return Handed(found);
  });
}
STDMETHODIMP FiltersetsDispatch::pCurrentFilter(IDispatch** filter) {
  return Answer(filter, [](O& o) {
    CFilterOle* found = nullptr;
    o.ReturnCurrentFilter(found);
    return Handed(found);
  });
}
STDMETHODIMP FiltersetsDispatch::lKind(LONG* kind) {
  // The motorization number: 0 manual, 1 coded, 2 motorized, 3 fixed.
  return Answer(kind, [](O& o) { return LONG(o.lMotorization()); });
}
STDMETHODIMP FiltersetsDispatch::bIsManualChangeable(SHORT* changeable) {
  return Answer(changeable, [](O& o) { return YesNo(o.ManualControl()); });
}
STDMETHODIMP FiltersetsDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP FiltersetsDispatch::lKindOfMotorization(LONG* kind) {
  return Answer(kind, [](O& o) { return LONG(o.lMotorization()); });
}
STDMETHODIMP FiltersetsDispatch::lKindOfFWAutomation(LONG* kind) {
  return Answer(kind, [](O& o) { return LONG(o.HasFWAutomation() ? 1 : 0); });
}
STDMETHODIMP FiltersetsDispatch::bEnableFWAutomation(SHORT enable, SHORT* result) {
  // Any nonzero value enables, so both 1 and the automation TRUE of -1 work.
  return Answer(result, [enable](O& o) { return YesNo(o.EnableFWAutomation(enable != 0) != 0); });
}
STDMETHODIMP FiltersetsDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](O& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}
STDMETHODIMP FiltersetsDispatch::ErrorStatistic(LONG* accesses, LONG* errors) {
  return Do([accesses, errors](O& o) {
    // The numbers land in locals first, so a client may pass null for either one it does not want.
    long a = 0, e = 0;
    o.GetErrorStatistic(a, e);
    if (accesses) *accesses = LONG(a);
    if (errors) *errors = LONG(e);
  });
}
STDMETHODIMP FiltersetsDispatch::ErrorInfoFromNo(LONG number, LONG* count, BSTR* info) {
  return Answer(info, [number, count](O& o) {
    long c = 0;
    const std::string text = o.GetErrorInfoFromNo(number, c);
    // count is a side result and may be null; the text is the one that Answer delivers.
    if (count) *count = LONG(c);
    return yrel::com::BstrFromUtf8(text);
  });
}

}  // namespace yrel::hardware
