#pragma once
// COleVariant: a VARIANT that owns its value (cleared on destruction, deep
// copied on copy). Text given as "ANSI" (UTF-8) is kept as a BSTR, for
// VT_BSTR and VT_BSTRT alike. Used by one thread at a time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"

#define VT_BSTRT VT_BSTR

class COleVariant : public tagVARIANT {
 public:
  COleVariant();
  COleVariant(const VARIANT& src);
  COleVariant(const COleVariant& src);
  COleVariant(COleVariant&& src) noexcept;
  // Text; vtSrc VT_BSTR or VT_BSTRT.
  COleVariant(LPCTSTR text, VARTYPE vtSrc = VT_BSTR);
  COleVariant(const std::string& text);
  COleVariant(BYTE value);
  // vtSrc VT_I2 or VT_BOOL (any non-zero value is VARIANT_TRUE).
  COleVariant(short value, VARTYPE vtSrc = VT_I2);
  // vtSrc VT_I4, VT_ERROR or VT_BOOL.
  COleVariant(long value, VARTYPE vtSrc = VT_I4);
  COleVariant(int value, VARTYPE vtSrc = VT_I4) : COleVariant(static_cast<long>(value), vtSrc) {}
  COleVariant(float value);
  // vtSrc VT_R8 or VT_DATE.
  COleVariant(double value, VARTYPE vtSrc = VT_R8);
  COleVariant(CY value);
  // A one-dimensional VT_UI1 array with lower bound 0.
  COleVariant(const std::vector<BYTE>& bytes);
  ~COleVariant();

  COleVariant& operator=(const VARIANT& src);
  COleVariant& operator=(const COleVariant& src);
  COleVariant& operator=(COleVariant&& src) noexcept;
  COleVariant& operator=(LPCTSTR text);

  bool operator==(const VARIANT& other) const;
  bool operator!=(const VARIANT& other) const { return !(*this == other); }

  void Clear();
  // Converts in place (or from src) with VariantChangeType; the HRESULT of
  // the conversion, the value unchanged on failure.
  HRESULT ChangeType(VARTYPE vartype, const VARIANT* src = nullptr);
  void SetString(LPCTSTR text, VARTYPE vtSrc);
  void Attach(VARIANT& src);
  VARIANT Detach();

  operator LPVARIANT() { return this; }
  operator const VARIANT*() const { return this; }
};

namespace yrel::dao {
// A new VT_NULL value.
COleVariant NullVariant();
// The UTF-8 text of a VT_BSTR value ("" for any other type).
std::string VariantText(const VARIANT& value);
// The bytes of a one-dimensional VT_UI1 array value (empty for any other).
std::vector<BYTE> VariantBytes(const VARIANT& value);
}  // namespace yrel::dao
