// VariantChangeType(Ex): every conversion goes through one intermediate value
// (an exact integer, a real, a text, ...) and from there to the target type,
// so each rule (rounding, ranges, texts) is written once.
#include <charconv>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/com/Dispatch.h"
#include "platform/com/OleDate.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace {

// One source value reduced to a kind plus the field that goes with it; the other fields mean
// nothing for that kind. Text and object are not owned, so the VARIANT they were loaded from must
// outlive this struct.
struct Value {
  enum Kind { Empty, Null, Signed, Unsigned, Real, Bool, Date, Text, Error, Object } kind = Empty;
  LONGLONG s = 0;   // Signed, Bool (-1 or 0)
  ULONGLONG u = 0;  // Unsigned
  double r = 0;     // Real, Date
  BSTR text = nullptr;        // Text: borrowed from the source
  IUnknown* object = nullptr;  // Object: borrowed from the source
  bool isDispatch = false;
  SCODE error = 0;
  bool single = false;  // Real came from VT_R4: printed with 7 digits
};

// Widens the source into one of the few kinds of Value and takes no ownership. Convert deals with
// references and arrays before this runs, so a plain type code is expected; one with no case here
// ends as DISP_E_BADVARTYPE.
HRESULT Load(const VARIANT* v, Value* out) {
  switch (v->vt) {
    case VT_EMPTY: out->kind = Value::Empty; return S_OK;
    case VT_NULL: out->kind = Value::Null; return S_OK;
    case VT_I1: out->kind = Value::Signed; out->s = v->cVal; return S_OK;
    case VT_I2: out->kind = Value::Signed; out->s = v->iVal; return S_OK;
    case VT_I4: out->kind = Value::Signed; out->s = v->lVal; return S_OK;
    case VT_INT: out->kind = Value::Signed; out->s = v->intVal; return S_OK;
    case VT_I8: out->kind = Value::Signed; out->s = v->llVal; return S_OK;
    case VT_UI1: out->kind = Value::Unsigned; out->u = v->bVal; return S_OK;
    case VT_UI2: out->kind = Value::Unsigned; out->u = v->uiVal; return S_OK;
    case VT_UI4: out->kind = Value::Unsigned; out->u = v->ulVal; return S_OK;
    case VT_UINT: out->kind = Value::Unsigned; out->u = v->uintVal; return S_OK;
    case VT_UI8: out->kind = Value::Unsigned; out->u = v->ullVal; return S_OK;
    // The float widens exactly, which would show its binary error at 15 digits: 0.1f would print
    // as 0.100000001490116. The flag makes FormatReal go back to float and 7 digits, giving 0.1.
    case VT_R4: out->kind = Value::Real; out->r = v->fltVal; out->single = true; return S_OK;
    case VT_R8: out->kind = Value::Real; out->r = v->dblVal; return S_OK;
    case VT_DATE: out->kind = Value::Date; out->r = v->date; return S_OK;
    case VT_BOOL: out->kind = Value::Bool; out->s = v->boolVal ? -1 : 0; return S_OK;
    case VT_BSTR: out->kind = Value::Text; out->text = v->bstrVal; return S_OK;
    case VT_ERROR: out->kind = Value::Error; out->error = v->scode; return S_OK;
    case VT_UNKNOWN: out->kind = Value::Object; out->object = v->punkVal; return S_OK;
    case VT_DISPATCH:
      out->kind = Value::Object;
      out->object = v->pdispVal;
      out->isDispatch = true;
      return S_OK;
    default: return DISP_E_BADVARTYPE;
  }
}

bool IsSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }

// A number in text, with the English rules of automation: white space around
// it, a leading or trailing sign or parentheses, "$", "," thousands
// separators, "." decimals, an exponent, and "&H" / "&O" integers.
HRESULT ParseNumber(std::u16string_view s, Value* out) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  s = s.substr(b, e - b);
  if (s.empty()) return DISP_E_TYPEMISMATCH;
  // "&H1F" is 31 and "&O17" is 15; with neither letter the digits are read as octal, so "&17" is
  // 15 too. Signs, separators and decimals are not accepted on this path.
  if (s[0] == '&') {
    unsigned base = 8;
    size_t i = 1;
    if (i < s.size() && (s[i] | 0x20) == 'h') base = 16, ++i;
    else if (i < s.size() && (s[i] | 0x20) == 'o') ++i;
    if (i == s.size()) return DISP_E_TYPEMISMATCH;
    ULONGLONG v = 0;
    for (; i < s.size(); ++i) {
      char16_t c = s[i];
      unsigned d = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : 99;
      if (d >= base) return DISP_E_TYPEMISMATCH;
      // Tested before multiplying, since an unsigned product would wrap silently. "&H" with
      // sixteen F digits still fits; one more digit gives DISP_E_OVERFLOW.
      if (v > (std::numeric_limits<ULONGLONG>::max() - d) / base) return DISP_E_OVERFLOW;
      v = v * base + d;
    }
    out->kind = Value::Unsigned;
    out->u = v;
    return S_OK;
  }
  bool negative = false, signSeen = false;
  size_t i = 0, end = s.size();
  // Parentheses mean a negative amount: "(5)" is -5. They count as the sign, so "(-5)" runs into
  // an unexpected '-' in the digit loop and is a type mismatch.
  if (s[0] == '(' && s[end - 1] == ')') {
    negative = signSeen = true;
    ++i, --end;
  }
  auto skipSpace = [&] { while (i < end && IsSpace(s[i])) ++i; };
  if (!signSeen && i < end && (s[i] == '-' || s[i] == '+')) {
    negative = s[i] == '-';
    signSeen = true;
    ++i;
    skipSpace();
  }
  if (i < end && s[i] == '$') {
    ++i;
    skipSpace();
  }
  // A trailing sign is taken only if none came before: "5-" is -5, while "-5-" keeps its last '-'
  // and fails in the digit loop.
  if (!signSeen && end > i && (s[end - 1] == '-' || s[end - 1] == '+')) {
    negative = s[end - 1] == '-';
    --end;
    while (end > i && IsSpace(s[end - 1])) --end;
  }
  std::string digits;
  bool any = false, point = false, exponent = false;
  // Copies the number in the plain form that from_chars reads: "1,234.5" becomes "1234.5". Commas
  // after the first digit and before the decimal point are dropped without checking group sizes,
  // so "1,2" is 12.
  for (; i < end; ++i) {
    char16_t c = s[i];
    if (c >= '0' && c <= '9') {
      digits.push_back(static_cast<char>(c));
      any = true;
    } else if (c == ',' && any && !point) {
      continue;
    } else if (c == '.' && !point) {
      digits.push_back('.');
      point = true;
    } else if ((c | 0x20) == 'e' && any) {
      exponent = true;
      digits.push_back('e');
      ++i;
      if (i < end && (s[i] == '-' || s[i] == '+')) digits.push_back(static_cast<char>(s[i++]));
      size_t start = i;
      for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i) digits.push_back(static_cast<char>(s[i]));
      if (i == start || i != end) return DISP_E_TYPEMISMATCH;
      break;
    } else {
      return DISP_E_TYPEMISMATCH;
    }
  }
  if (!any) return DISP_E_TYPEMISMATCH;
  // Plain whole numbers stay 64-bit integers, because a double has 53 bits of precision and would
  // turn 9007199254740993 into 9007199254740992. A number too large for 64 bits, such as
  // 18446744073709551616, falls through and becomes a Real.
  if (!point && !exponent) {
    ULONGLONG v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc() && p == digits.data() + digits.size()) {
      if (!negative) {
        out->kind = Value::Unsigned;
        out->u = v;
        return S_OK;
      }
      // The negative side reaches one further than the positive. For "-9223372036854775808" v is
      // 2^63, and 0 - v wraps to the same bits, which as a LONGLONG are the minimum.
      if (v <= static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()) + 1) {
        out->kind = Value::Signed;
        out->s = static_cast<LONGLONG>(0 - v);
        return S_OK;
      }
    }
  }
  double r = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), r);
  if (ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  if (ec != std::errc() || p != digits.data() + digits.size()) return DISP_E_TYPEMISMATCH;
  out->kind = Value::Real;
  out->r = negative ? -r : r;
  return S_OK;
}

bool EqualsNoCase(std::u16string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((a[i] < 128 ? (a[i] | 0x20) : a[i]) != (b[i] | 0x20)) return false;
  return true;
}

// Reduces text to a number (or, for bool targets, to true or false).
HRESULT TextToNumber(Value* v, bool forBool) {
  std::u16string_view text = yrel::com::BstrView(v->text);
  if (forBool) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    std::u16string_view t = text.substr(b, e - b);
    // The words count for bool targets alone: "true" converted to VT_I4 goes to ParseNumber and is
    // a mismatch. Other text for a bool is read as a number, so "2.5" ends as True.
    if (EqualsNoCase(t, "true") || EqualsNoCase(t, "#true#")) {
      v->kind = Value::Bool, v->s = -1;
      return S_OK;
    }
    if (EqualsNoCase(t, "false") || EqualsNoCase(t, "#false#")) {
      v->kind = Value::Bool, v->s = 0;
      return S_OK;
    }
  }
  // Overwrites v in place, so ConvertValue goes on as if the source had been numeric. Blank text
  // is a mismatch, not zero.
  return ParseNumber(text, v);
}

// Rounds half to even, as automation does when a real becomes an integer.
double RoundEven(double r) {
  // nearbyint follows the thread's current rounding mode, so nearest is set for the call and the
  // caller's mode is put back. 2.5 gives 2 and 3.5 gives 4.
  int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double out = std::nearbyint(r);
  std::fesetround(mode);
  return out;
}

// Writes *out only when the value fits T, so a failure leaves the target untouched. Text has to go
// through TextToNumber first; a Value still of kind Text is a mismatch here.
template <class T>
HRESULT ToInteger(const Value& v, T* out) {
  using Limits = std::numeric_limits<T>;
  switch (v.kind) {
    case Value::Empty: *out = 0; return S_OK;
    case Value::Bool:
      // True is all bits set in every integer type.
      *out = static_cast<T>(v.s);
      return S_OK;
    case Value::Signed:
      // Without this test the unsigned comparison below would turn -1 into the largest ULONGLONG,
      // which would pass as a valid VT_UI8.
      if (v.s < 0 && !Limits::is_signed) return DISP_E_OVERFLOW;
      if (Limits::is_signed ? (v.s < static_cast<LONGLONG>(Limits::min()) || v.s > static_cast<LONGLONG>(Limits::max()))
                            : static_cast<ULONGLONG>(v.s) > static_cast<ULONGLONG>(Limits::max()))
        return DISP_E_OVERFLOW;
      *out = static_cast<T>(v.s);
      return S_OK;
    case Value::Unsigned:
      if (v.u > static_cast<ULONGLONG>(Limits::max())) return DISP_E_OVERFLOW;
      *out = static_cast<T>(v.u);
      return S_OK;
    case Value::Real:
    case Value::Date: {
      // NaN compares false with both bounds below, so it would reach the cast, which is undefined
      // for it.
      if (std::isnan(v.r)) return DISP_E_OVERFLOW;
      // Rounding comes before the range test: for a BYTE 255.4 becomes 255 and fits, while 255.5
      // becomes 256 and overflows.
      double r = RoundEven(v.r);
      // The bounds as reals: min is exact, max + 1 is exact (a power of two).
      double lo = static_cast<double>(Limits::min());
      // The maximum of a 64-bit type cannot be the bound, because as a double it rounds up to the
      // next power of two. For a BYTE this gives (127 + 1) * 2 = 256.
      double hiExclusive = (static_cast<double>(Limits::max() / 2 + 1)) * 2.0;
      if (r < lo || r >= hiExclusive) return DISP_E_OVERFLOW;
      *out = static_cast<T>(r);
      return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToReal(const Value& v, double* out) {
  switch (v.kind) {
    case Value::Empty: *out = 0; return S_OK;
    case Value::Bool:
    case Value::Signed: *out = static_cast<double>(v.s); return S_OK;
    case Value::Unsigned: *out = static_cast<double>(v.u); return S_OK;
    case Value::Real:
    case Value::Date: *out = v.r; return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

std::u16string Ascii(const char* text, size_t n) { return std::u16string(text, text + n); }

// The general format drops trailing zeros and turns to an exponent once the precision is used up:
// 123456789012345 is written in full, 1e15 as "1E+15".
std::u16string FormatReal(double r, bool single) {
  if (r == 0) return u"0";
  char buffer[64];
  auto [p, ec] = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(r), std::chars_format::general, 7)
                        : std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::general, 15);
  if (ec != std::errc()) return u"0";
  for (char* c = buffer; c < p; ++c)
    if (*c == 'e') *c = 'E';
  return Ascii(buffer, p - buffer);
}

HRESULT ToText(const Value& v, USHORT flags, BSTR* out) {
  std::u16string text;
  switch (v.kind) {
    case Value::Empty: break;
    case Value::Bool:
      if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) text = v.s ? u"True" : u"False";
      else text = v.s ? u"-1" : u"0";
      break;
    case Value::Signed: {
      std::string s = std::to_string(v.s);
      text = Ascii(s.data(), s.size());
      break;
    }
    case Value::Unsigned: {
      std::string s = std::to_string(v.u);
      text = Ascii(s.data(), s.size());
      break;
    }
    case Value::Real: text = FormatReal(v.r, v.single); break;
    case Value::Date: text = yrel::com::DateToText(v.r); break;
    case Value::Text:
      *out = v.text ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(v.text), SysStringByteLen(v.text))
                    : SysAllocStringLen(u"", 0);
      return *out ? S_OK : E_OUTOFMEMORY;
    default: return DISP_E_TYPEMISMATCH;
  }
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Asks an object for its value property (DISPID_VALUE) into result.
HRESULT ValueProperty(const Value& v, LCID lcid, VARIANT* result) {
  if (!v.object) return DISP_E_TYPEMISMATCH;
  IDispatch* dispatch = nullptr;
  if (v.isDispatch) {
    dispatch = static_cast<IDispatch*>(v.object);
    dispatch->AddRef();
  } else if (FAILED(v.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    return DISP_E_TYPEMISMATCH;
  }
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VariantInit(result);
  HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
  dispatch->Release();
  // A failing property may have left something in result, so it is cleared. The object's own error
  // code is replaced by a type mismatch.
  if (FAILED(hr)) {
    VariantClear(result);
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

HRESULT Convert(VARIANT* dest, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt, int depth);

// Converts a value that is neither an array nor a reference.
HRESULT ConvertValue(VARIANT* out, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt, int depth) {
  Value v;
  HRESULT hr = Load(src, &v);
  if (FAILED(hr)) return hr;
  if (vt == VT_EMPTY) return S_OK;  // out is already empty
  if (vt == VT_NULL) {
    if (v.kind != Value::Null && v.kind != Value::Empty) return DISP_E_TYPEMISMATCH;
    out->vt = VT_NULL;
    return S_OK;
  }
  // An object asked for a plain type is replaced by its value property, which may be an object
  // again. depth starts at 0, so up to five properties in a row are read and a sixth is refused;
  // this ends a chain in which an object returns itself.
  if (v.kind == Value::Object && vt != VT_DISPATCH && vt != VT_UNKNOWN) {
    if ((flags & VARIANT_NOVALUEPROP) || depth > 4) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    hr = ValueProperty(v, lcid, &value);
    if (FAILED(hr)) return hr;
    hr = Convert(out, &value, lcid, flags, vt, depth + 1);
    VariantClear(&value);
    return hr;
  }
  if (v.kind == Value::Null || (v.kind == Value::Error && vt != VT_ERROR)) return DISP_E_TYPEMISMATCH;
  // VT_BSTR copies the text and VT_DATE parses it with date rules, so for those two it stays Text.
  if (v.kind == Value::Text && vt != VT_BSTR && vt != VT_DATE) {
    hr = TextToNumber(&v, vt == VT_BOOL);
    if (FAILED(hr)) return hr;
  }
  switch (vt) {
    case VT_I1: hr = ToInteger(v, &out->cVal); break;
    case VT_UI1: hr = ToInteger(v, &out->bVal); break;
    case VT_I2: hr = ToInteger(v, &out->iVal); break;
    case VT_UI2: hr = ToInteger(v, &out->uiVal); break;
    case VT_I4: hr = ToInteger(v, &out->lVal); break;
    case VT_UI4: hr = ToInteger(v, &out->ulVal); break;
    case VT_INT: hr = ToInteger(v, &out->intVal); break;
    case VT_UINT: hr = ToInteger(v, &out->uintVal); break;
    case VT_I8: hr = ToInteger(v, &out->llVal); break;
    case VT_UI8: hr = ToInteger(v, &out->ullVal); break;
    case VT_R8: hr = ToReal(v, &out->dblVal); break;
    case VT_R4: {
      double r;
      hr = ToReal(v, &r);
      // A finite double beyond FLT_MAX has no float value and is refused before the cast;
      // infinities pass through as float infinities.
      if (SUCCEEDED(hr) && std::isfinite(r) && std::fabs(r) > FLT_MAX) hr = DISP_E_OVERFLOW;
      if (SUCCEEDED(hr)) out->fltVal = static_cast<float>(r);
      break;
    }
    case VT_BOOL: {
      double r;
      if (v.kind == Value::Unsigned) out->boolVal = v.u ? VARIANT_TRUE : VARIANT_FALSE;
      else if (v.kind == Value::Signed || v.kind == Value::Bool) out->boolVal = v.s ? VARIANT_TRUE : VARIANT_FALSE;
      else if (SUCCEEDED(hr = ToReal(v, &r))) out->boolVal = r != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    }
    case VT_DATE: {
      double r;
      if (v.kind == Value::Text) {
        hr = yrel::com::DateFromText(yrel::com::BstrView(v.text), &r);
      } else {
        hr = ToReal(v, &r);
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well. The check covers numbers; for text the outcome of DateFromText stands.
        if (SUCCEEDED(hr) && !(r >= OLE_DATE_MIN && r < OLE_DATE_MAX + 1e-8)) hr = DISP_E_OVERFLOW;
      }
      if (SUCCEEDED(hr)) out->date = r;
      break;
    }
    case VT_BSTR: hr = ToText(v, flags, &out->bstrVal); break;
    case VT_ERROR:
      if (v.kind != Value::Error) return DISP_E_TYPEMISMATCH;
      out->scode = v.error;
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (v.kind != Value::Object) return DISP_E_TYPEMISMATCH;
      if (!v.object) {
        out->punkVal = nullptr;
      } else if (vt == VT_UNKNOWN || v.isDispatch) {
        // The interface members share the union's storage, so writing punkVal serves VT_DISPATCH
        // too. v.object is borrowed, so out needs a reference of its own.
        out->punkVal = v.object;
        v.object->AddRef();
      } else {
        hr = v.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out->pdispVal));
        if (FAILED(hr)) return E_NOINTERFACE;
      }
      break;
    default: return DISP_E_BADVARTYPE;
  }
  // The type code is set last: after a failed step out is still VT_EMPTY, so clearing it frees
  // nothing, whatever the union holds.
  if (SUCCEEDED(hr)) out->vt = vt;
  return hr;
}

HRESULT Convert(VARIANT* out, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt, int depth) {
  // Done before anything can fail, so that the caller can clear out on every path.
  VariantInit(out);
  if (src->vt & VT_BYREF) {
    VARIANT value;
    VariantInit(&value);
    // The reference is resolved into a local copy and the conversion starts again on that. The
    // copy must outlive the inner call, because Value borrows its string or object.
    HRESULT hr = VariantCopyInd(&value, src);
    if (FAILED(hr)) return hr;
    hr = Convert(out, &value, lcid, flags, vt, depth);
    VariantClear(&value);
    return hr;
  }
  if ((vt & VT_ARRAY) || (src->vt & VT_ARRAY)) {
    // Arrays are not converted element by element: the type codes must match exactly, and the
    // result is a deep copy.
    if (vt != src->vt) return DISP_E_TYPEMISMATCH;
    return VariantCopy(out, src);
  }
  return ConvertValue(out, src, lcid, flags, vt, depth);
}

bool IsTargetType(VARTYPE vt) {
  if (vt & (VT_BYREF | VT_RESERVED)) return false;
  VARTYPE base = vt & VT_TYPEMASK;
  if ((vt & VT_ARRAY) && (base == VT_EMPTY || base == VT_NULL)) return false;
  switch (base) {
    case VT_EMPTY: case VT_NULL: case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_INT: case VT_UINT: case VT_I8: case VT_UI8: case VT_R4: case VT_R8: case VT_DATE: case VT_BSTR:
    case VT_BOOL: case VT_ERROR: case VT_DISPATCH: case VT_UNKNOWN:
      return true;
    case VT_VARIANT: return (vt & VT_ARRAY) != 0;
    default: return false;
  }
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsTargetType(vt)) return (vt & VT_BYREF) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
  // The result is completed before dest is touched, which is what lets dest and src be the same
  // VARIANT.
  VARIANT result;
  HRESULT hr = Convert(&result, src, lcid, flags, vt, 0);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  // The plain struct copy handed the string, array or interface reference over to dest, so result
  // must not be cleared here.
  return S_OK;
}

// The locale reaches the Invoke call for an object's value property and nothing else; number and
// date texts do not depend on it.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}
