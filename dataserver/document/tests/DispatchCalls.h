#pragma once
// Calls of automation members by DISPID with plain VARIANT arguments, as a
// macro engine makes them.
#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/Com.h"
#include "platform/com/Variant.h"

// An argument VARIANT; the caller keeps the values that by-reference ones point to.
inline VARIANT I4(LONG v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_I4;
  V_I4(&r) = v;
  return r;
}
inline VARIANT R8(double v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_R8;
  V_R8(&r) = v;
  return r;
}
inline VARIANT Str(const char* v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_BSTR;
  V_BSTR(&r) = yrel::com::BstrFromUtf8(v);
  return r;
}
inline VARIANT Ref(LONG* v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_BYREF | VT_I4;
  r.plVal = v;
  return r;
}
inline VARIANT RefR8(double* v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_BYREF | VT_R8;
  r.pdblVal = v;
  return r;
}
inline VARIANT Disp(IDispatch* v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_DISPATCH;
  V_DISPATCH(&r) = v;
  return r;
}

// Invokes a member with the arguments in declaration order; the result
// VARIANT is the caller's to clear. A failed Invoke gives VT_ERROR with the code.
inline VARIANT Call(IDispatch* object, DISPID dispid, std::vector<VARIANT> args = {},
                    WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET) {
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID named = DISPID_PROPERTYPUT;
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
  for (VARIANT& a : args)
    if (V_VT(&a) == VT_BSTR) VariantClear(&a);
  if (FAILED(hr)) {
    V_VT(&result) = VT_ERROR;
    result.scode = hr;
  }
  return result;
}

// The result as text, so tables can compare any kind: "I4 5", "BOOL -1",
// "R8 2e-07", "BSTR Image1", "EMPTY", "DISPATCH null" ...
inline std::string Text(VARIANT v) {
  std::string text;
  switch (V_VT(&v)) {
    case VT_EMPTY: text = "EMPTY"; break;
    case VT_I4: text = "I4 " + std::to_string(V_I4(&v)); break;
    case VT_BOOL: text = "BOOL " + std::to_string(V_BOOL(&v)); break;
    case VT_R8: {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "R8 %g", V_R8(&v));
      text = buffer;
      break;
    }
    case VT_BSTR: text = "BSTR " + yrel::com::BstrToUtf8(V_BSTR(&v)); break;
    case VT_DISPATCH: text = V_DISPATCH(&v) ? "DISPATCH set" : "DISPATCH null"; break;
    case VT_ERROR: {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "ERROR %08lx", static_cast<unsigned long>(v.scode));
      text = buffer;
      break;
    }
    default: text = "VT " + std::to_string(V_VT(&v)); break;
  }
  VariantClear(&v);
  return text;
}
