/*
 * Turns member names into DISPIDs and invokes them on the held object, converting answers to the
 * type the caller wants. The typed getters go through Read, which uses Call; GetObject uses Call
 * directly because it checks the variant type itself. An unset wrapper answers E_UNEXPECTED, and a
 * name absent from the table answers DISP_E_MEMBERNOTFOUND without reaching the object.
 */
#include "stand/elements/DeviceDispatch.h"

#include <cstring>
#include <vector>

#include "platform/com/Utf16.h"

namespace stativo {

DISPID CDeviceDispatch::Dispid(const char* member) const {
  if (!table_) return DISPID_UNKNOWN;
  // The search is linear and matches the whole name with case, so a misspelt member shows up only
  // at run time.
  for (const yrel::com::DispatchMember* entry : table_->AllMembers())
    if (entry->name == member) return entry->dispid;
  return DISPID_UNKNOWN;
}

HRESULT CDeviceDispatch::Call(const char* member, std::initializer_list<CComVariant> args, VARIANT* result) const {
  if (!object_) return E_UNEXPECTED;
  const DISPID dispid = Dispid(member);
  if (dispid == DISPID_UNKNOWN) return DISP_E_MEMBERNOTFOUND;
  // Both flags are passed because callers do not say whether the member is a method or a property.
  return yrel::com::DispatchInvoke(object_, dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.begin(),
                                   static_cast<UINT>(args.size()), result);
}

HRESULT CDeviceDispatch::Put(const char* member, const CComVariant& value) const {
  if (!object_) return E_UNEXPECTED;
  const DISPID dispid = Dispid(member);
  if (dispid == DISPID_UNKNOWN) return DISP_E_MEMBERNOTFOUND;
  return yrel::com::DispatchInvoke(object_, dispid, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

HRESULT CDeviceDispatch::Read(const char* member, std::initializer_list<CComVariant> args, VARTYPE vt,
                              CComVariant* value) const {
  CComVariant answer;
  HRESULT hr = Call(member, args, &answer);
  if (FAILED(hr)) return hr;
  // An answer of the right type is moved without conversion; others are converted, for instance a
  // VT_I2 answer of 5 to a VT_I4 of 5.
  if (answer.vt == vt) {
    *value = std::move(answer);
    return S_OK;
  }
  return VariantChangeType(value, &answer, 0, vt);
}

HRESULT CDeviceDispatch::GetBool(const char* member, std::initializer_list<CComVariant> args, bool* value) const {
  CComVariant answer;
  HRESULT hr = Read(member, args, VT_I4, &answer);
  // Going through VT_I4 accepts both forms of true: VARIANT_TRUE arrives as -1 and a plain number
  // as 1, and both are nonzero.
  if (SUCCEEDED(hr)) *value = answer.lVal != 0;
  return hr;
}

HRESULT CDeviceDispatch::GetLong(const char* member, LONG* value) const {
  CComVariant answer;
  HRESULT hr = Read(member, {}, VT_I4, &answer);
  if (SUCCEEDED(hr)) *value = answer.lVal;
  return hr;
}

HRESULT CDeviceDispatch::GetDouble(const char* member, double* value) const {
  CComVariant answer;
  HRESULT hr = Read(member, {}, VT_R8, &answer);
  if (SUCCEEDED(hr)) *value = answer.dblVal;
  return hr;
}

HRESULT CDeviceDispatch::GetText(const char* member, CSafeString* text) const {
  CComVariant answer;
  HRESULT hr = Read(member, {}, VT_BSTR, &answer);
  if (FAILED(hr)) return hr;
  // A null BSTR is a valid empty string, so it gives empty text and not an error.
  const std::string narrow =
      answer.bstrVal ? yrel::com::Utf16ToUtf8(std::u16string_view(answer.bstrVal, SysStringLen(answer.bstrVal)))
                     : std::string();
  return text->Assign(narrow.c_str()) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDeviceDispatch::GetObject(const char* member, std::initializer_list<CComVariant> args,
                                   const yrel::com::DispatchInterface& table, CDeviceDispatch* object) const {
  *object = CDeviceDispatch();
  CComVariant answer;
  HRESULT hr = Call(member, args, &answer);
  if (FAILED(hr)) return hr;
  IDispatch* found = nullptr;
  if (answer.vt == VT_DISPATCH) found = answer.pdispVal;
  else if (answer.vt != VT_EMPTY && answer.vt != VT_NULL) return DISP_E_TYPEMISMATCH;
  if (!found) return S_OK;
  CComPtr<IDispatch> typed;
  // An object without the requested interface counts as no object: the result is S_OK with an
  // empty wrapper, so callers must test the wrapper as well as the HRESULT.
  if (FAILED(found->QueryInterface(table.Iid(), reinterpret_cast<void**>(&typed))) || !typed) return S_OK;
  *object = CDeviceDispatch(typed, table);
  return S_OK;
}

}  // namespace stativo
