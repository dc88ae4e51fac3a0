/*
 * Implements a VARIANT that frees its own contents. The constructors put the base into the empty
 * state before a value is set or copied, and the destructor clears it, so strings and arrays held
 * by it have one owner. Copies go through VariantCopy, while moves, Attach and Detach transfer the
 * raw bits and empty the source. The helpers at the end read text and bytes out of plain variants,
 * and operator== uses VariantBytes for arrays.
 */
#include "platform/dao/OleVariant.h"

#include <cstring>
#include <utility>

#include "platform/com/SafeArray.h"

COleVariant::COleVariant() { VariantInit(this); }

COleVariant::COleVariant(const VARIANT& src) {
  // VariantCopy clears its target first, so the target must be a valid empty variant and not raw
  // memory.
  VariantInit(this);
  VariantCopy(this, &src);
}

COleVariant::COleVariant(const COleVariant& src) : COleVariant(static_cast<const VARIANT&>(src)) {}

COleVariant::COleVariant(COleVariant&& src) noexcept {
  std::memcpy(static_cast<VARIANT*>(this), static_cast<const VARIANT*>(&src), sizeof(VARIANT));
  // The source is reset without being freed, since its string or array now belongs to this object;
  // otherwise both destructors would free it.
  VariantInit(&src);
}

COleVariant::COleVariant(LPCTSTR text, VARTYPE vtSrc) {
  VariantInit(this);
  SetString(text, vtSrc);
}

COleVariant::COleVariant(const std::string& text) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = yrel::com::BstrFromUtf8(text);
}

COleVariant::COleVariant(BYTE value) {
  VariantInit(this);
  vt = VT_UI1;
  bVal = value;
}

COleVariant::COleVariant(short value, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    // VARIANT_TRUE is -1, so a value of 1 is stored as -1 and compares equal to other true values.
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = value;
  }
}

COleVariant::COleVariant(long value, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (vtSrc == VT_ERROR) {
    vt = VT_ERROR;
    scode = static_cast<SCODE>(value);
  } else {
    vt = VT_I4;
    lVal = static_cast<LONG>(value);
  }
}

COleVariant::COleVariant(float value) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = value;
}

COleVariant::COleVariant(double value, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc == VT_DATE) {
    vt = VT_DATE;
    date = value;
  } else {
    vt = VT_R8;
    dblVal = value;
  }
}

COleVariant::COleVariant(CY value) {
  VariantInit(this);
  vt = VT_CY;
  cyVal = value;
}

COleVariant::COleVariant(const std::vector<BYTE>& bytes) {
  VariantInit(this);
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  // If the array cannot be created the object stays VT_EMPTY.
  if (!array) return;
  void* data = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
    // data() of an empty vector may be null, which memcpy does not allow even for zero bytes.
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
  }
  vt = VT_ARRAY | VT_UI1;
  parray = array;
}

COleVariant::~COleVariant() { VariantClear(this); }

COleVariant& COleVariant::operator=(const VARIANT& src) {
  if (&src != this) VariantCopy(this, &src);
  return *this;
}

COleVariant& COleVariant::operator=(const COleVariant& src) { return *this = static_cast<const VARIANT&>(src); }

COleVariant& COleVariant::operator=(COleVariant&& src) noexcept {
  if (&src != this) {
    // The old value is freed before its bits are overwritten, or it would leak. The self test
    // above keeps a self-move from destroying the value.
    VariantClear(this);
    std::memcpy(static_cast<VARIANT*>(this), static_cast<const VARIANT*>(&src), sizeof(VARIANT));
    VariantInit(&src);
  }
  return *this;
}

COleVariant& COleVariant::operator=(LPCTSTR text) {
  SetString(text, VT_BSTR);
  return *this;
}

// Types must agree first, with no conversion: a VT_I2 of 5 differs from a VT_I4 of 5. Two VT_NULL
// values are equal, unlike in SQL.
bool COleVariant::operator==(const VARIANT& other) const {
  if (vt != other.vt) return false;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_UI1:
      return bVal == other.bVal;
    case VT_I2:
      return iVal == other.iVal;
    case VT_BOOL:
      return boolVal == other.boolVal;
    case VT_I4:
    case VT_ERROR:
      // An error code shares the storage of lVal in the union.
      return lVal == other.lVal;
    case VT_R4:
      return fltVal == other.fltVal;
    case VT_R8:
      return dblVal == other.dblVal;
    case VT_DATE:
      return date == other.date;
    case VT_CY:
      return cyVal.int64 == other.cyVal.int64;
    case VT_BSTR:
      return yrel::com::BstrView(bstrVal) == yrel::com::BstrView(other.bstrVal);
    case VT_ARRAY | VT_UI1:
      return yrel::dao::VariantBytes(*this) == yrel::dao::VariantBytes(other);
    default:
      // Other types compare by their eight raw bytes, so pointers are equal by address and not by
      // content.
      return std::memcmp(&llVal, &other.llVal, sizeof(llVal)) == 0;
  }
}

void COleVariant::Clear() { VariantClear(this); }

HRESULT COleVariant::ChangeType(VARTYPE vartype, const VARIANT* src) {
  // Source and target may be the same variant; VariantChangeType supports converting in place.
  return VariantChangeType(this, src ? src : this, 0, vartype);
}

void COleVariant::SetString(LPCTSTR text, VARTYPE) {
  VariantClear(this);
  vt = VT_BSTR;
  // Null text becomes an empty string; other text is read up to its terminating zero.
  bstrVal = yrel::com::BstrFromUtf8(text ? std::string_view(text) : std::string_view());
}

// Takes over the contents of src and leaves it empty, so clearing src later does no harm. src must
// be another variant, because this object is cleared first.
void COleVariant::Attach(VARIANT& src) {
  VariantClear(this);
  std::memcpy(static_cast<VARIANT*>(this), &src, sizeof(VARIANT));
  VariantInit(&src);
}

// The caller owns the result and has to call VariantClear on it.
VARIANT COleVariant::Detach() {
  VARIANT out;
  std::memcpy(&out, static_cast<VARIANT*>(this), sizeof(VARIANT));
  VariantInit(this);
  return out;
}

namespace yrel::dao {

COleVariant NullVariant() {
  COleVariant value;
  value.vt = VT_NULL;
  return value;
}

std::string VariantText(const VARIANT& value) {
  return value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : std::string();
}

std::vector<BYTE> VariantBytes(const VARIANT& value) {
  std::vector<BYTE> bytes;
  if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray || SafeArrayGetDim(value.parray) != 1) return bytes;
  // These starting bounds describe an empty array, the result if the bounds cannot be read.
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(value.parray, 1, &lower);
  SafeArrayGetUBound(value.parray, 1, &upper);
  if (upper < lower) return bytes;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(value.parray, &data))) return bytes;
  const BYTE* begin = static_cast<const BYTE*>(data);
  // Both bounds are inclusive: 0 to 4 means five bytes.
  bytes.assign(begin, begin + (upper - lower + 1));
  SafeArrayUnaccessData(value.parray);
  return bytes;
}

}  // namespace yrel::dao
