/*
 * Carries typed calls to the measurement controller's IDispatch. Puts, gets and method calls all
 * pass through one helper, which takes the arguments as a vector of variants in the order the
 * caller names them. The typed readers then convert the answer variant to a long, double or text,
 * so a call can succeed and its reader still fail with DISP_E_TYPEMISMATCH. No state changes here
 * between calls.
 */
#include "fcs/display/objects/FcsControllerDriver.h"

#include <vector>

#include "platform/com/DispatchCall.h"

namespace yrel::fcs {

namespace {

HRESULT Invoke(IDispatch* object, DISPID member, WORD flags, const std::vector<CComVariant>& args, VARIANT* result) {
  // A driver built on a null controller fails here with E_POINTER, so callers may skip
  // IsAttached() and test the HRESULT.
  if (!object) return E_POINTER;
  return yrel::com::DispatchInvoke(object, member, flags, args.empty() ? nullptr : args.data(),
                                   static_cast<UINT>(args.size()), result);
}

}  // namespace

HRESULT CFcsControllerDriver::Put(DISPID member, const CComVariant& value) const {
  return Invoke(m_controller, member, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

HRESULT CFcsControllerDriver::PutAt(DISPID member, LONG index, const CComVariant& value) const {
  // The index goes before the value, as in the property's own parameter list.
  return Invoke(m_controller, member, DISPATCH_PROPERTYPUT, {CComVariant(index), value}, nullptr);
}

HRESULT CFcsControllerDriver::Get(DISPID member, VARIANT* value) const {
  return Invoke(m_controller, member, DISPATCH_PROPERTYGET, {}, value);
}

HRESULT CFcsControllerDriver::GetAt(DISPID member, LONG index, VARIANT* value) const {
  return Invoke(m_controller, member, DISPATCH_PROPERTYGET, {CComVariant(index)}, value);
}

namespace {

// The answer is converted in place, and value is assigned only once that worked. An out-of-range
// number also ends as DISP_E_TYPEMISMATCH, while an empty answer converts to 0 and succeeds.
// Returning hr keeps success codes other than S_OK.
HRESULT AsLong(HRESULT hr, CComVariant& answer, LONG& value) {
  if (FAILED(hr)) return hr;
  if (FAILED(VariantChangeType(&answer, &answer, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
  value = answer.lVal;
  return hr;
}

HRESULT AsDouble(HRESULT hr, CComVariant& answer, double& value) {
  if (FAILED(hr)) return hr;
  if (FAILED(VariantChangeType(&answer, &answer, 0, VT_R8))) return DISP_E_TYPEMISMATCH;
  value = answer.dblVal;
  return hr;
}

}  // namespace

HRESULT CFcsControllerDriver::GetLong(DISPID member, LONG& value) const {
  CComVariant answer;
  return AsLong(Get(member, &answer), answer, value);
}

HRESULT CFcsControllerDriver::GetLongAt(DISPID member, LONG index, LONG& value) const {
  CComVariant answer;
  return AsLong(GetAt(member, index, &answer), answer, value);
}

HRESULT CFcsControllerDriver::GetDoubleAt(DISPID member, LONG index, double& value) const {
  CComVariant answer;
  return AsDouble(GetAt(member, index, &answer), answer, value);
}

HRESULT CFcsControllerDriver::Call(DISPID member, std::initializer_list<CComVariant> args, VARIANT* result) const {
  // Copying a RefTo argument into the vector copies its pointer, so the callee still writes to the
  // caller's variable.
  return Invoke(m_controller, member, DISPATCH_METHOD, std::vector<CComVariant>(args), result);
}

HRESULT CFcsControllerDriver::CallBool(DISPID member, std::initializer_list<CComVariant> args, BOOL& result) const {
  LONG value = 0;
  CComVariant answer;
  const HRESULT hr = AsLong(Call(member, args, &answer), answer, value);
  // VARIANT_TRUE arrives as -1 after the conversion to long and becomes TRUE (1).
  if (SUCCEEDED(hr)) result = value != 0 ? TRUE : FALSE;
  return hr;
}

HRESULT CFcsControllerDriver::CallLong(DISPID member, std::initializer_list<CComVariant> args, LONG& result) const {
  CComVariant answer;
  return AsLong(Call(member, args, &answer), answer, result);
}

HRESULT CFcsControllerDriver::CallDouble(DISPID member, std::initializer_list<CComVariant> args,
                                         double& result) const {
  CComVariant answer;
  return AsDouble(Call(member, args, &answer), answer, result);
}

HRESULT CFcsControllerDriver::CallText(DISPID member, std::initializer_list<CComVariant> args,
                                       CComVariant& result) const {
  // Releases what the caller's variant still holds, because the call below sees only a plain
  // VARIANT to fill.
  result.Clear();
  const HRESULT hr = Call(member, args, &result);
  if (FAILED(hr)) return hr;
  return FAILED(VariantChangeType(&result, &result, 0, VT_BSTR)) ? DISP_E_TYPEMISMATCH : hr;
}

// The variant borrows the pointer: the variable must outlive the call, and clearing the variant
// does not free it.
CComVariant CFcsControllerDriver::RefTo(double* value) {
  CComVariant reference;
  reference.vt = VT_BYREF | VT_R8;
  reference.pdblVal = value;
  return reference;
}

CComVariant CFcsControllerDriver::RefTo(LONG* value) {
  CComVariant reference;
  reference.vt = VT_BYREF | VT_I4;
  reference.plVal = value;
  return reference;
}

// VARIANT_BOOL is 16 bits wide, so it needs its own type tag beside the LONG overload.
CComVariant CFcsControllerDriver::RefTo(VARIANT_BOOL* value) {
  CComVariant reference;
  reference.vt = VT_BYREF | VT_BOOL;
  reference.pboolVal = value;
  return reference;
}

}  // namespace yrel::fcs
