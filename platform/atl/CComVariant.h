#pragma once
// An owned VARIANT: cleared when the object goes. Constructors pick the
// automation type of the C++ value (bool is VT_BOOL with -1 for true, int and
// LONG are VT_I4, text is a new BSTR); copies are deep, as VariantCopy makes.
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

class CComVariant : public tagVARIANT {
 public:
  CComVariant() { VariantInit(this); }
  CComVariant(const VARIANT& other) {  // NOLINT
    VariantInit(this);
    VariantCopy(this, &other);
  }
  CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
  CComVariant(CComVariant&& other) noexcept {
    *static_cast<VARIANT*>(this) = other;
    VariantInit(&other);
  }
  CComVariant(bool value) { Set(VT_BOOL), boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }  // NOLINT
  CComVariant(BYTE value) { Set(VT_UI1), bVal = value; }                                 // NOLINT
  CComVariant(SHORT value) { Set(VT_I2), iVal = value; }                                 // NOLINT
  CComVariant(LONG value, VARTYPE vt = VT_I4) { Set(vt), lVal = value; }                 // NOLINT: VT_I4 or VT_ERROR
  CComVariant(ULONG value) { Set(VT_UI4), ulVal = value; }                               // NOLINT
  CComVariant(LONGLONG value) { Set(VT_I8), llVal = value; }                             // NOLINT
  CComVariant(FLOAT value) { Set(VT_R4), fltVal = value; }                               // NOLINT
  CComVariant(DOUBLE value, VARTYPE vt = VT_R8) { Set(vt), dblVal = value; }             // NOLINT: VT_R8 or VT_DATE
  CComVariant(LPCOLESTR text) { Set(VT_BSTR), bstrVal = text ? SysAllocString(text) : nullptr; }  // NOLINT
  CComVariant(const char* utf8) { Set(VT_BSTR), bstrVal = yrel::com::BstrFromUtf8(utf8 ? utf8 : ""); }  // NOLINT
  CComVariant(IDispatch* object) {  // NOLINT
    Set(VT_DISPATCH), pdispVal = object;
    if (object) object->AddRef();
  }
  CComVariant(IUnknown* object) {  // NOLINT
    Set(VT_UNKNOWN), punkVal = object;
    if (object) object->AddRef();
  }
  ~CComVariant() { VariantClear(this); }

  CComVariant& operator=(const CComVariant& other) {
    if (this != &other) VariantCopy(this, &other);
    return *this;
  }
  CComVariant& operator=(const VARIANT& other) {
    if (this != &other) VariantCopy(this, &other);
    return *this;
  }
  CComVariant& operator=(CComVariant&& other) noexcept {
    if (this != &other) {
      VariantClear(this);
      *static_cast<VARIANT*>(this) = other;
      VariantInit(&other);
    }
    return *this;
  }
  // Same type and equal value (strings by content, objects by pointer).
  bool operator==(const VARIANT& other) const;
  bool operator!=(const VARIANT& other) const { return !(*this == other); }

  HRESULT Clear() { return VariantClear(this); }
  HRESULT Copy(const VARIANT* source) { return VariantCopy(this, source); }
  // Takes over source's content; source is left empty.
  HRESULT Attach(VARIANT* source);
  // Hands the content to target (cleared first); this is left empty.
  HRESULT Detach(VARIANT* target);
  // Converts in place, or from source when given.
  HRESULT ChangeType(VARTYPE vt, const VARIANT* source = nullptr) {
    return VariantChangeType(this, source ? source : this, 0, vt);
  }

 private:
  void Set(VARTYPE type) {
    VariantInit(this);
    vt = type;
  }
};
