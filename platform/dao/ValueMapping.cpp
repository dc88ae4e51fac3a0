/*
 * Field values pass in both directions between VARIANTs and DbValue. ToVariant lets the column's
 * type choose the VARIANT kind and falls back to Natural when the stored kind does not fit.
 * FromVariant settles nulls, binaries and untyped columns first, then has VariantChangeType coerce
 * the rest to the kind VarTypeOf names, and folds the result into an integer, a double or a text.
 * Nothing is kept between calls, and refusals leave FromVariant through ThrowDaoError.
 */
#include "platform/dao/ValueMapping.h"

#include <cmath>
#include <limits>

#include "platform/com/Utf16.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"

namespace yrel::dao {

namespace {

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "µm" has three
// bytes but counts as 2. Text field sizes are compared with this count.
size_t Utf8Length(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// The VARIANT kind follows the stored kind alone. An integer outside the LONG range goes out as a
// double, so 3000000000 becomes 3000000000.0.
COleVariant Natural(const DbValue& value) {
  if (const int64_t* i = std::get_if<int64_t>(&value)) {
    if (*i >= std::numeric_limits<LONG>::min() && *i <= std::numeric_limits<LONG>::max())
      return COleVariant(static_cast<long>(*i));
    return COleVariant(static_cast<double>(*i));
  }
  if (const double* d = std::get_if<double>(&value)) return COleVariant(*d);
  if (const std::string* s = std::get_if<std::string>(&value)) return COleVariant(*s);
  if (const Blob* b = std::get_if<Blob>(&value)) return COleVariant(std::vector<BYTE>(b->begin(), b->end()));
  return NullVariant();
}

// Returns false and leaves out untouched for texts, blobs and nulls, so callers must test the
// result before using the number.
bool Number(const DbValue& value, double& out) {
  if (const int64_t* i = std::get_if<int64_t>(&value)) {
    out = static_cast<double>(*i);
    return true;
  }
  if (const double* d = std::get_if<double>(&value)) {
    out = *d;
    return true;
  }
  return false;
}

// VT_EMPTY means that the type has no single target kind. FromVariant reads it as a computed
// column, having dealt with the binary types before it asks.
VARTYPE VarTypeOf(int type) {
  switch (type) {
    case dbBoolean:
      return VT_BOOL;
    case dbByte:
      return VT_UI1;
    case dbInteger:
      return VT_I2;
    case dbLong:
      return VT_I4;
    case dbCurrency:
      return VT_CY;
    case dbSingle:
      return VT_R4;
    case dbDouble:
      return VT_R8;
    case dbDate:
      return VT_DATE;
    case dbText:
    case dbMemo:
      return VT_BSTR;
    default:
      return VT_EMPTY;
  }
}

}  // namespace

COleVariant ToVariant(const DbValue& value, int type) {
  if (IsNull(value)) return NullVariant();
  double number = 0;
  bool numeric = Number(value, number);
  switch (type) {
    case dbBoolean:
      if (numeric) return COleVariant(static_cast<short>(number != 0), VT_BOOL);
      break;
    case dbByte:
      if (numeric) return COleVariant(static_cast<BYTE>(number));
      break;
    case dbInteger:
      if (numeric) return COleVariant(static_cast<short>(number));
      break;
    case dbLong:
      if (const int64_t* i = std::get_if<int64_t>(&value)) return COleVariant(static_cast<long>(*i));
      if (numeric) return COleVariant(static_cast<long>(number));
      break;
    case dbCurrency:
      if (numeric) {
        CY cy;
        // CY holds ten-thousandths in an integer, so 12.34 becomes 123400. Rounding matters
        // because the product may land just below the whole number, and a plain cast would cut it
        // to 123399.
        cy.int64 = static_cast<LONGLONG>(std::llround(number * 10000.0));
        return COleVariant(cy);
      }
      break;
    case dbSingle:
      if (numeric) return COleVariant(static_cast<float>(number));
      break;
    case dbDouble:
      if (numeric) return COleVariant(number);
      break;
    case dbDate:
      if (numeric) return COleVariant(number, VT_DATE);
      break;
    case dbText:
    case dbMemo:
      if (const std::string* s = std::get_if<std::string>(&value)) return COleVariant(*s);
      break;
    default:
      break;
  }
  // Reached for types without a case and for values that do not fit theirs: a text stored in a
  // Long column is handed out as text instead of failing.
  return Natural(value);
}

DbValue FromVariant(const VARIANT& input, const FieldType& field) {
  VARIANT value;
  VariantInit(&value);
  // Follows VT_BYREF, so the code below sees plain values. The copy is then attached to owner,
  // which frees it on each return and throw.
  if (FAILED(VariantCopyInd(&value, &input))) ThrowDaoError(kErrConversion);
  COleVariant owner;
  owner.Attach(value);
  if (owner.vt == VT_EMPTY || owner.vt == VT_NULL) return std::monostate();
  if (field.type == dbBinary || field.type == dbLongBinary) {
    if (owner.vt == (VT_ARRAY | VT_UI1)) {
      std::vector<BYTE> bytes = VariantBytes(owner);
      // The size of a dbBinary field counts bytes; dbLongBinary has no limit here, nor has a size
      // of 0.
      if (field.type == dbBinary && field.size > 0 && static_cast<long>(bytes.size()) > field.size)
        ThrowDaoError(kErrFieldTooSmall);
      return Blob(bytes.begin(), bytes.end());
    }
    if (owner.vt == VT_BSTR) {
      std::string text = VariantText(owner);
      return Blob(text.begin(), text.end());
    }
    ThrowDaoError(kErrConversion);
  }
  VARTYPE target = VarTypeOf(field.type);
  if (target == VT_EMPTY) {
    // A computed column: keep the value's own kind.
    switch (owner.vt) {
      case VT_BSTR:
        return VariantText(owner);
      case VT_ARRAY | VT_UI1: {
        std::vector<BYTE> bytes = VariantBytes(owner);
        return Blob(bytes.begin(), bytes.end());
      }
      case VT_R4:
      case VT_R8:
      case VT_DATE:
      case VT_CY: {
        COleVariant real;
        if (FAILED(VariantChangeType(&real, &owner, 0, VT_R8))) ThrowDaoError(kErrConversion);
        return real.dblVal;
      }
      default: {
        COleVariant whole;
        if (FAILED(VariantChangeType(&whole, &owner, 0, VT_I8))) ThrowDaoError(kErrConversion);
        return static_cast<int64_t>(whole.llVal);
      }
    }
  }
  // A byte array belongs in a binary or computed column, so it is refused before any conversion to
  // a number or text is tried.
  if (owner.vt == (VT_ARRAY | VT_UI1)) ThrowDaoError(kErrConversion);
  if (target == VT_CY && owner.vt != VT_CY) {
    // Currency is kept as its value; any number converts to it.
    COleVariant real;
    HRESULT hr = VariantChangeType(&real, &owner, 0, VT_R8);
    if (hr == DISP_E_OVERFLOW) ThrowDaoError(kErrNumericOverflow);
    if (FAILED(hr)) ThrowDaoError(kErrConversion);
    // Keeps four decimals, as CY does: 1.23456 becomes 12346 ten-thousandths, then 1.2346.
    return std::round(real.dblVal * 10000.0) / 10000.0;
  }
  COleVariant converted;
  HRESULT hr = owner.vt == target ? VariantCopy(&converted, &owner) : VariantChangeType(&converted, &owner, 0, target);
  // Overflow has its own error: 70000 for an Integer field is a number too large for VT_I2,
  // whereas "abc" is no number and gives kErrConversion.
  if (hr == DISP_E_OVERFLOW) ThrowDaoError(kErrNumericOverflow);
  if (FAILED(hr)) ThrowDaoError(kErrConversion);
  switch (target) {
    case VT_BOOL:
      return static_cast<int64_t>(converted.boolVal ? -1 : 0);
    case VT_UI1:
      return static_cast<int64_t>(converted.bVal);
    case VT_I2:
      return static_cast<int64_t>(converted.iVal);
    case VT_I4:
      return static_cast<int64_t>(converted.lVal);
    case VT_CY:
      return static_cast<double>(converted.cyVal.int64) / 10000.0;
    case VT_R4:
      return static_cast<double>(converted.fltVal);
    case VT_R8:
      return converted.dblVal;
    case VT_DATE:
      return converted.date;
    default: {
      std::string text = VariantText(converted);
      if (field.type == dbText && field.size > 0 && static_cast<long>(Utf8Length(text)) > field.size)
        ThrowDaoError(kErrFieldTooSmall);
      return text;
    }
  }
}

}  // namespace yrel::dao
