/*
 * Thin helpers that drive an IDispatch object and turn its answers into text. The forms that take
 * a name look up the DISPID with IdOf and pass it to the matching form that takes a DISPID. Reads
 * and calls expect S_OK themselves and return the value even after a failure, while puts hand back
 * the HRESULT for the test to judge.
 */
#pragma once
// Reaching parameter objects the way a macro does: by DISPID through
// IDispatch::Invoke, and by name through GetIDsOfNames. Values are shown as
// "TYPE:value" so a table of cases compares one text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/atl/CComVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"

inline std::string Shown(const VARIANT& v) {
  char number[64];
  switch (v.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_I2: return "I2:" + std::to_string(v.iVal);
    case VT_I4: return "I4:" + std::to_string(v.lVal);
    case VT_BOOL: return "BOOL:" + std::to_string(v.boolVal);
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // values.
    case VT_R8: std::snprintf(number, sizeof number, "R8:%.17g", v.dblVal); return number;
    case VT_DATE: std::snprintf(number, sizeof number, "DATE:%.17g", v.date); return number;
    case VT_BSTR: return "BSTR:" + yrel::com::BstrToUtf8(v.bstrVal);
    // Shows only whether there is an object, not which one. A type without a case of its own shows
    // just its number: a VT_I4 by reference is "VT16387".
    case VT_DISPATCH: return v.pdispVal ? "DISPATCH" : "DISPATCH:null";
    default: return "VT" + std::to_string(v.vt);
  }
}

// Widens char by char without decoding, which is right for ASCII names only.
inline std::u16string Wide(const char* name) { return std::u16string(name, name + std::char_traits<char>::length(name)); }

inline DISPID IdOf(IDispatch* object, const char* name) {
  DISPID id = DISPID_UNKNOWN;
  std::u16string wide = Wide(name);
  // A failed lookup gives DISPID_UNKNOWN, so a test can compare the id directly.
  if (FAILED(yrel::com::DispatchIdOfName(object, wide.c_str(), &id))) return DISPID_UNKNOWN;
  return id;
}

inline CComVariant GetAt(IDispatch* object, DISPID id) {
  CComVariant value;
  HRESULT hr = yrel::com::DispatchInvoke(object, id, DISPATCH_PROPERTYGET, nullptr, 0, &value);
  EXPECT_EQ(hr, S_OK) << "get of DISPID " << id;
  return value;
}

inline HRESULT PutAt(IDispatch* object, DISPID id, const VARIANT& value) {
  return yrel::com::DispatchInvoke(object, id, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

// A method call with its arguments in call order.
inline CComVariant CallAt(IDispatch* object, DISPID id, std::initializer_list<CComVariant> args = {}) {
  CComVariant result;
  HRESULT hr = yrel::com::DispatchInvoke(object, id, DISPATCH_METHOD, args.begin(), static_cast<UINT>(args.size()),
                                         &result);
  EXPECT_EQ(hr, S_OK) << "call of DISPID " << id;
  return result;
}

inline CComVariant Get(IDispatch* object, const char* name) { return GetAt(object, IdOf(object, name)); }
inline HRESULT Put(IDispatch* object, const char* name, const VARIANT& value) {
  return PutAt(object, IdOf(object, name), value);
}
inline CComVariant Call(IDispatch* object, const char* name, std::initializer_list<CComVariant> args = {}) {
  return CallAt(object, IdOf(object, name), args);
}
