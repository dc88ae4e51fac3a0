/*
 * Builds, converts, compares and combines VARIANT values by the macro language's rules, and
 * reports failures by throwing BasicError. Inputs may be references, so public entry points follow
 * them with Deref or hand them to a helper that does. Binary first tries the quick Number form,
 * then settles object identity, Null, text and comparisons, and only then promotes numeric
 * operands by Rank to choose the result's kind. ConvertTo is the conversion the others fall back
 * on, with Currency going through ConvertCurrency, which calls back into ConvertTo with Double as
 * the middle step. Like is a separate pattern matcher that Binary calls with both operands as
 * UTF-16 text.
 */
#include "platform/vba/basic/BasicValue.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/com/Bstr.h"
#include "platform/com/Utf16.h"
#include "platform/vba/basic/BasicError.h"

namespace yrel::vba::basic {

Value Value::Int(LONG v) {
  Value r;
  r.v_.vt = VT_I4;
  r.v_.lVal = v;
  return r;
}
Value Value::Short(SHORT v) {
  Value r;
  r.v_.vt = VT_I2;
  r.v_.iVal = v;
  return r;
}
Value Value::Double(double v) {
  Value r;
  r.v_.vt = VT_R8;
  r.v_.dblVal = v;
  return r;
}
Value Value::Bool(bool v) {
  Value r;
  r.v_.vt = VT_BOOL;
  r.v_.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  // VARIANT_TRUE is -1, all bits set, so the bitwise operators give the expected truth values when
  // a Boolean is read as a whole number.
  return r;
}
Value Value::Text(std::string_view utf8) {
  Value r;
  r.v_.vt = VT_BSTR;
  r.v_.bstrVal = yrel::com::BstrFromUtf8(utf8);
  // A null BSTR would read as empty text, so a failed allocation has to be raised here or it would
  // pass unnoticed.
  if (!r.v_.bstrVal) throw BasicError(kErrOutOfMemory);
  return r;
}
// Takes its own reference and leaves the caller's alone. A null pointer is allowed and gives an
// object value that refers to nothing.
Value Value::Object(IDispatch* object) {
  Value r;
  r.v_.vt = VT_DISPATCH;
  r.v_.pdispVal = object;
  if (object) object->AddRef();
  return r;
}
// This error code in a VT_ERROR is COM's mark for an omitted optional argument; IsMissing tests
// for the same pair.
Value Value::Missing() {
  Value r;
  r.v_.vt = VT_ERROR;
  r.v_.scode = DISP_E_PARAMNOTFOUND;
  return r;
}

void Value::Copy(const VARIANT& source) {
  const VARIANT& d = Deref(source);
  const VARTYPE t = d.vt;
  // These kinds own no memory, so a plain structure copy is enough. The test is on the unmasked
  // type: a typed reference such as VT_BYREF | VT_I4 does not match and goes to VariantCopyInd
  // below, which follows it.
  if (t == VT_I2 || t == VT_I4 || t == VT_R4 || t == VT_R8 || t == VT_BOOL || t == VT_UI1 || t == VT_EMPTY ||
      t == VT_DATE || t == VT_CY) {
    QuickClear(&v_);
    v_ = d;
    return;
  }
  // The copy is complete before the old value is released. A failure therefore leaves this value
  // as it was, and the source may live inside what this value holds, such as an element of its
  // array.
  VARIANT copy;
  VariantInit(&copy);
  const HRESULT hr = VariantCopyInd(&copy, &Deref(source));
  if (FAILED(hr)) throw BasicError(hr == E_OUTOFMEMORY ? kErrOutOfMemory : kErrTypeMismatch);
  VariantClear(&v_);
  v_ = copy;
}


bool IsMissing(const VARIANT& v) {
  const VARIANT& d = Deref(v);
  return d.vt == VT_ERROR && d.scode == DISP_E_PARAMNOTFOUND;
}

bool IsObjectValue(const VARIANT& v) {
  // Deref can still leave a typed reference, so the VT_BYREF bit is masked off before the kind is
  // tested.
  const VARTYPE t = Deref(v).vt & ~VT_BYREF;
  return t == VT_DISPATCH || t == VT_UNKNOWN;
}

namespace {

VARTYPE Base(const VARIANT& v) { return Deref(v).vt & ~VT_BYREF; }

// Maps a failed conversion to a language error. Text that spells no number ends up as a type
// mismatch, while a number too large for its target stays an overflow.
[[noreturn]] void Raise(HRESULT hr) {
  if (hr == DISP_E_OVERFLOW) throw BasicError(kErrOverflow);
  if (hr == E_OUTOFMEMORY) throw BasicError(kErrOutOfMemory);
  throw BasicError(kErrTypeMismatch);
}

// The numeric rank of a value for promotion; 0 for text and others.
int Rank(VARTYPE t) {
  switch (t) {
    case VT_UI1: return 1;
    // Empty and Boolean rank with Integer, so arithmetic treats them as 0 and -1 and answers in
    // Integer: True + True is -2.
    case VT_EMPTY: case VT_BOOL: case VT_I2: return 2;
    case VT_I4: return 3;
    case VT_R4: return 4;
    case VT_R8: return 5;
    case VT_CY: return 6;
    case VT_DATE: return 7;
    default: return 0;
  }
}
// Turns a rank back into the kind a result is stored as; r must be 0 to 7. Rank 2 gives Integer,
// so a Boolean or Empty operand never makes a Boolean or Empty result.
VARTYPE OfRank(int r) {
  static const VARTYPE kTypes[] = {VT_EMPTY, VT_UI1, VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE};
  return kTypes[r];
}

// A text operand of arithmetic as the Double it spells (error 13 otherwise).
double TextNumber(const VARIANT& v) {
  VARIANT out;
  VariantInit(&out);
  const HRESULT hr = VariantChangeType(&out, &v, 0, VT_R8);
  if (FAILED(hr)) Raise(hr);
  // A VT_R8 owns nothing, so out needs no clearing.
  return out.dblVal;
}

// Puts a real result into kind t through ConvertTo, which applies that kind's own rounding and
// range check.
Value Store(double r, VARTYPE t) {
  VARIANT in;
  VariantInit(&in);
  in.vt = VT_R8;
  in.dblVal = r;
  Value out;
  ConvertTo(in, t, out.get());
  return out;
}

// Range-checks a 64-bit result before narrowing it. Any t other than Byte and Integer is stored as
// Long. Two Bytes 200 and 100 add to 300, beyond 255, so the result is an overflow and not a wider
// kind.
Value StoreInteger(LONGLONG r, VARTYPE t) {
  Value out;
  if (t == VT_UI1) {
    if (r < 0 || r > 255) throw BasicError(kErrOverflow);
    out.get()->vt = VT_UI1;
    out.get()->bVal = static_cast<BYTE>(r);
  } else if (t == VT_I2) {
    if (r < -32768 || r > 32767) throw BasicError(kErrOverflow);
    out.get()->vt = VT_I2;
    out.get()->iVal = static_cast<SHORT>(r);
  } else {
    if (r < std::numeric_limits<LONG>::min() || r > std::numeric_limits<LONG>::max()) throw BasicError(kErrOverflow);
    out.get()->vt = VT_I4;
    out.get()->lVal = static_cast<LONG>(r);
  }
  return out;
}

bool IsNull(const VARIANT& v) { return Base(v) == VT_NULL; }

// Banker's rounding of a real to a whole number within LONG; false when outside.
bool RoundToLong(double r, LONG* out) {
  // The upper bound is excluded because 2147483647.5 would round to the even 2147483648, one past
  // the largest Long. The negated form also refuses NaN, for which both comparisons are false.
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  if (!(r > -2147483648.5 && r < 2147483647.5)) return false;
  *out = static_cast<LONG>(std::nearbyint(r));
  return true;
}
Value NullValue() {
  Value n;
  n.get()->vt = VT_NULL;
  return n;
}

}  // namespace

bool IsNumeric(const VARIANT& v) { return Rank(Base(v)) > 0; }

LONG RealToLong(double r) {
  LONG l = 0;
  if (!RoundToLong(r, &l)) throw BasicError(kErrOverflow);
  return l;
}

namespace {

// A whole result in Integer or Long (error 6 beyond).
Number WholeResult(LONGLONG r, bool small) {
  // The result keeps the operands' width and does not grow: 30000 + 30000 in Integer overflows,
  // while the same sum with one Long operand gives 60000.
  if (small ? (r < -32768 || r > 32767) : (r < std::numeric_limits<LONG>::min() || r > std::numeric_limits<LONG>::max()))
    throw BasicError(kErrOverflow);
  Number n;
  n.vt = small ? VT_I2 : VT_I4;
  n.i = r;
  return n;
}

Number BoolResult(bool b) {
  Number n;
  n.vt = VT_BOOL;
  // True is -1 here as well, matching VARIANT_TRUE.
  n.i = b ? -1 : 0;
  return n;
}

}  // namespace

// Works on operands already read as Number. Returning false means the operator or the kinds are
// not handled here and *out is untouched; errors such as overflow are thrown, not returned.
bool AnyNumberOperation(BinOp op, const Number& a, const Number& b, Number* out) {
  if (op != BinOp::Add && op != BinOp::Sub && op != BinOp::Mul && op != BinOp::Mod) switch (op) {
    // Numbers compare as numbers whatever their kinds (Null and text are not numbers).
    case BinOp::Eq: *out = BoolResult(CompareNumbers(a, b) == 0); return true;
    case BinOp::Ne: *out = BoolResult(CompareNumbers(a, b) != 0); return true;
    case BinOp::Lt: *out = BoolResult(CompareNumbers(a, b) < 0); return true;
    case BinOp::Le: *out = BoolResult(CompareNumbers(a, b) <= 0); return true;
    case BinOp::Gt: *out = BoolResult(CompareNumbers(a, b) > 0); return true;
    case BinOp::Ge: *out = BoolResult(CompareNumbers(a, b) >= 0); return true;
    default: return false;
  }
  // Integers and reals of the common kinds, promoted as the general path does.
  const VARTYPE ta = a.vt, tb = b.vt;
  // Boolean and Byte need the finer ranking in Binary, where Byte with Byte stays Byte, so they
  // are declined here.
  if (ta == VT_BOOL || tb == VT_BOOL || ta == VT_UI1 || tb == VT_UI1) return false;
  // Only when both sides are Integer or Empty is a whole result held to Integer range; one Long
  // operand makes it Long.
  const bool small = (ta == VT_I2 || ta == VT_EMPTY) && (tb == VT_I2 || tb == VT_EMPTY);
  if (op == BinOp::Mod) {
    LONG x = 0, y = 0;
    // Mod works on whole numbers, so a real operand is rounded first: 7.5 Mod 4 becomes 8 Mod 4,
    // which is 0, and the result is a Long because one operand was not Integer.
    if (!(a.whole ? (x = static_cast<LONG>(a.i), true) : RoundToLong(a.r, &x)) ||
        !(b.whole ? (y = static_cast<LONG>(b.i), true) : RoundToLong(b.r, &y)))
      throw BasicError(kErrOverflow);
    // Tested after rounding, so a divisor such as 0.4 also counts as zero.
    if (y == 0) throw BasicError(kErrDivisionByZero);
    *out = WholeResult(y == -1 ? 0 : x % y, small);  // a 32-bit division, without its one overflow
    return true;
  }
  if (a.whole && b.whole) {
    // Computed in 64 bits, where the product of two Longs always fits (at most 2 to the 62nd), so
    // WholeResult sees the true value and can detect overflow.
    const LONGLONG r = op == BinOp::Add ? a.i + b.i : op == BinOp::Sub ? a.i - b.i : a.i * b.i;
    *out = WholeResult(r, small);
    return true;
  }
  const double x = NumberToDouble(a), y = NumberToDouble(b);
  const double r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
  if (!std::isfinite(r)) throw BasicError(kErrOverflow);
  // Single with Single or Integer stays Single; with Long or Double it is Double.
  const bool single = (ta == VT_R4 || tb == VT_R4) && ta != VT_R8 && tb != VT_R8 && ta != VT_I4 && tb != VT_I4;
  out->whole = false;
  if (single) {
    // The range is tested before the cast, since converting a double beyond float's range is
    // undefined in C++. The cast then drops the digits a Single cannot hold.
    if (std::fabs(r) > 3.402823466e38) throw BasicError(kErrOverflow);
    out->vt = VT_R4;
    out->r = static_cast<float>(r);
  } else {
    out->vt = VT_R8;
    out->r = r;
  }
  return true;
}

// Currency, a count of ten-thousandths in 64 bits: to it rounds to even at
// four decimals (error 6 beyond its range); from it goes through Double,
// and its text is exact, without trailing zeros.
static void ConvertCurrency(const VARIANT& source, VARTYPE vt, VARIANT* out) {
  if (vt == VT_CY && (source.vt & ~VT_BYREF) == VT_CY) {
    // Read into a local before out is cleared, so out may be the same variant as the source.
    const CY value = (source.vt & VT_BYREF) ? *source.pcyVal : source.cyVal;
    QuickClear(out);
    out->vt = VT_CY;
    out->cyVal = value;
    return;
  }
  if (vt == VT_CY) {
    Value real;
    // Any source kind other than Currency is brought to Double first. Null, objects and unreadable
    // text therefore fail here with ConvertTo's usual errors, before out is touched.
    ConvertTo(source, VT_R8, real.get());
    const double d = real.get()->dblVal;
    // Written as a negated comparison so that NaN is refused too. The limit is the largest 64-bit
    // count divided by 10000.
    if (!(std::fabs(d) < 922337203685477.5807)) throw BasicError(kErrOverflow);
    // The whole part exactly, the fraction rounded: large amounts keep their digits.
    const double whole = std::trunc(d);
    QuickClear(out);
    out->vt = VT_CY;
    // 1.23456 splits into 1 and 0.23456: 10000 plus 2345.6 rounded to 2346 gives the count 12346,
    // which stands for 1.2346.
    out->cyVal.int64 = static_cast<LONGLONG>(whole) * 10000 + static_cast<LONGLONG>(std::nearbyint((d - whole) * 10000.0));
    return;
  }
  const LONGLONG n = (source.vt & VT_BYREF) ? source.pcyVal->int64 : source.cyVal.int64;
  if (vt != VT_BSTR) {
    const Value real = Value::Double(static_cast<double>(n) / 10000.0);
    Value converted;
    ConvertTo(*real.get(), vt, converted.get());
    QuickClear(out);
    *out = *converted.get();
    // The structure copy above handed any owned pointer to out, so this value must forget it or
    // its destructor would release it a second time.
    converted.get()->vt = VT_EMPTY;
    return;
  }
  // Negated in unsigned arithmetic because the lowest 64-bit value has no positive signed
  // counterpart.
  const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  std::string text = (n < 0 ? "-" : "") + std::to_string(magnitude / 10000);
  // Adding 10000 and dropping the first digit keeps leading zeros. For a count of -12500 the whole
  // part is "-1", the remainder 2500 becomes 12500, then "2500", and trimming leaves "-1.25".
  std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  const Value t = Value::Text(text);
  QuickClear(out);
  VariantCopy(out, t.get());
}

void RaiseOverflow() { throw BasicError(kErrOverflow); }

// Writes in as kind vt into *out, which must already be an initialised variant because its old
// content is released. Each path finishes reading the source before clearing out, so converting a
// variant in place works.
void ConvertTo(const VARIANT& in, VARTYPE vt, VARIANT* out) {
  const VARIANT& source = Deref(in);
  // The common numeric cases without the general conversion.
  {
    Number n, c;
    if (ReadNumber(source, &n) && ConvertNumber(n, vt, &c)) {
      QuickClear(out);
      WriteNumber(c, out);
      return;
    }
  }
  // VT_VARIANT asks for a plain copy, so a Currency value is kept as it is in that case and does
  // not enter the Currency path.
  if ((vt == VT_CY || (source.vt & ~VT_BYREF) == VT_CY) && vt != VT_VARIANT) {
    ConvertCurrency(source, vt, out);
    return;
  }
  VARIANT result;
  VariantInit(&result);
  if (vt == VT_VARIANT) {
    const HRESULT hr = VariantCopyInd(&result, &source);
    if (FAILED(hr)) Raise(hr);
  } else {
    // Null converts to no specific kind; only the VT_VARIANT branch above lets it through.
    if ((source.vt & ~VT_BYREF) == VT_NULL) throw BasicError(kErrInvalidNull);
    // Refusing objects here keeps VariantChangeType from fetching an object's default property on
    // its own.
    if (IsObjectValue(source) && vt != VT_DISPATCH && vt != VT_UNKNOWN) throw BasicError(kErrTypeMismatch);
    if ((source.vt & VT_ARRAY) && vt != VT_VARIANT) throw BasicError(kErrTypeMismatch);
    // VARIANT_ALPHABOOL makes a Boolean turn into a word such as "True" and not into "-1".
    const HRESULT hr = VariantChangeType(&result, &source, vt == VT_BSTR ? VARIANT_ALPHABOOL : 0, vt);
    if (FAILED(hr)) Raise(hr);
  }
  // out is released only once the new value exists, so a failed conversion leaves it unchanged.
  VariantClear(out);
  *out = result;
}

// Numbers take the short way; the rest, such as text, goes through ConvertTo and raises its
// errors.
LONG ToLong(const VARIANT& v) {
  Number n;
  if (ReadNumber(v, &n)) return NumberToLong(n);
  Value out;
  ConvertTo(v, VT_I4, out.get());
  return out.get()->lVal;
}
double ToDouble(const VARIANT& v) {
  Number n;
  if (ReadNumber(v, &n)) return NumberToDouble(n);
  Value out;
  ConvertTo(v, VT_R8, out.get());
  return out.get()->dblVal;
}
bool ToBool(const VARIANT& v) {
  Value out;
  ConvertTo(v, VT_BOOL, out.get());
  return out.get()->boolVal != VARIANT_FALSE;
}
std::u16string ToText16(const VARIANT& v) {
  const VARIANT& d = Deref(v);
  // A null BSTR is valid empty text. SysStringLen gives the stored length, so text with embedded
  // zero characters is kept whole.
  if (d.vt == VT_BSTR) return d.bstrVal ? std::u16string(d.bstrVal, SysStringLen(d.bstrVal)) : std::u16string();
  if (d.vt == (VT_BYREF | VT_BSTR))
    return d.pbstrVal && *d.pbstrVal ? std::u16string(*d.pbstrVal, SysStringLen(*d.pbstrVal)) : std::u16string();
  Value out;
  ConvertTo(v, VT_BSTR, out.get());
  BSTR b = out.get()->bstrVal;
  return b ? std::u16string(b, SysStringLen(b)) : std::u16string();
}
std::string ToText(const VARIANT& v) { return yrel::com::Utf16ToUtf8(ToText16(v)); }

// Returns -1, 0 or 1. Null, arrays and objects cannot be ordered and raise a type mismatch; Binary
// answers Null before it calls here.
int Compare(const VARIANT& a, const VARIANT& b) {
  {
    Number x, y;
    if (ReadNumber(a, &x) && ReadNumber(b, &y)) return CompareNumbers(x, y);
  }
  const VARTYPE ta = Base(a), tb = Base(b);
  if (IsObjectValue(a) || IsObjectValue(b) || (ta & VT_ARRAY) || (tb & VT_ARRAY)) throw BasicError(kErrTypeMismatch);
  const bool textA = ta == VT_BSTR, textB = tb == VT_BSTR;
  // Empty counts as "" when it meets text. The order is by UTF-16 code unit, so it is
  // case-sensitive and "B" comes before "a".
  if ((textA || ta == VT_EMPTY) && (textB || tb == VT_EMPTY) && (textA || textB)) {
    const std::u16string x = ta == VT_EMPTY ? std::u16string() : ToText16(a);
    const std::u16string y = tb == VT_EMPTY ? std::u16string() : ToText16(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  // When text meets a number, the text is read as a number: "10" against 9 is greater, although as
  // text "10" would sort before "9". Text that spells no number raises a type mismatch.
  if ((textA || Rank(ta)) && (textB || Rank(tb))) {
    const double x = textA ? TextNumber(Deref(a)) : ToDouble(a);
    const double y = textB ? TextNumber(Deref(b)) : ToDouble(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  throw BasicError(kErrTypeMismatch);
}

Value Binary(BinOp op, const VARIANT& aIn, const VARIANT& bIn) {
  const VARIANT& a = Deref(aIn);
  const VARIANT& b = Deref(bIn);
  if (op == BinOp::Add || op == BinOp::Sub || op == BinOp::Mul || op == BinOp::Mod) {
    Number x, y, r;
    // A false answer from either step is no error; it sends the operands on to the general path
    // below.
    if (ReadNumber(a, &x) && ReadNumber(b, &y) && NumberOperation(op, x, y, &r)) {
      Value out;
      WriteNumber(r, out.get());
      return out;
    }
  }
  const VARTYPE ta = Base(a), tb = Base(b);
  // Has to come before the check that rejects objects, as Is takes nothing else.
  if (op == BinOp::Is) {
    if (!IsObjectValue(a) || !IsObjectValue(b)) throw BasicError(kErrTypeMismatch);
    // VT_DISPATCH and VT_UNKNOWN share the same pointer slot in the union, and IDispatch derives
    // from IUnknown, so one read serves both.
    IUnknown* x = (a.vt & VT_BYREF) ? *a.ppunkVal : a.punkVal;
    IUnknown* y = (b.vt & VT_BYREF) ? *b.ppunkVal : b.punkVal;
    if (!x || !y) return Value::Bool(x == y);
    IUnknown* ix = nullptr;
    IUnknown* iy = nullptr;
    // An object may expose several interface pointers, but COM requires it to give the same
    // pointer for every request for IUnknown, so only these can be compared for identity. Each
    // successful query adds a reference, released below.
    x->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ix));
    y->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&iy));
    const bool same = ix == iy;
    if (ix) ix->Release();
    if (iy) iy->Release();
    return Value::Bool(same);
  }
  if (IsObjectValue(a) || IsObjectValue(b) || (ta & VT_ARRAY) || (tb & VT_ARRAY) || ta == VT_ERROR || tb == VT_ERROR)
    throw BasicError(kErrTypeMismatch);
  if (op == BinOp::Concat) {
    // Concat is settled before the general Null rule because one Null operand counts as empty
    // text: "a" & Null is "a", and only Null & Null is Null.
    if (IsNull(a) && IsNull(b)) return NullValue();
    const std::u16string s = (IsNull(a) ? std::u16string() : ToText16(a)) + (IsNull(b) ? std::u16string() : ToText16(b));
    Value r;
    r.get()->vt = VT_BSTR;
    r.get()->bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    if (!r.get()->bstrVal) throw BasicError(kErrOutOfMemory);
    return r;
  }
  // From here on a single Null operand makes the whole result Null, comparisons included: Null =
  // Null gives Null, not True.
  if (IsNull(a) || IsNull(b)) return NullValue();
  if (op == BinOp::Like) return Value::Bool(Like(ToText16(a), ToText16(b)));
  switch (op) {
    case BinOp::Eq: return Value::Bool(Compare(a, b) == 0);
    case BinOp::Ne: return Value::Bool(Compare(a, b) != 0);
    case BinOp::Lt: return Value::Bool(Compare(a, b) < 0);
    case BinOp::Le: return Value::Bool(Compare(a, b) <= 0);
    case BinOp::Gt: return Value::Bool(Compare(a, b) > 0);
    case BinOp::Ge: return Value::Bool(Compare(a, b) >= 0);
    default: break;
  }
  // Plus joins only when both sides are text: "1" + "2" is "12", while "1" + 2 reads the text as a
  // Double and gives 3.
  if (op == BinOp::Add && ta == VT_BSTR && tb == VT_BSTR) return Binary(BinOp::Concat, a, b);
  // Text in arithmetic is the number it spells.
  Value na, nb;
  // pa and pb point at the original operand or at its converted Double; na and nb are declared
  // outside the blocks so that they outlive these pointers.
  const VARIANT* pa = &a;
  const VARIANT* pb = &b;
  if (ta == VT_BSTR) {
    na = Value::Double(TextNumber(a));
    pa = na.get();
  }
  if (tb == VT_BSTR) {
    nb = Value::Double(TextNumber(b));
    pb = nb.get();
  }
  const int ra = Rank(Base(*pa)), rb = Rank(Base(*pb));
  if (!ra || !rb) throw BasicError(kErrTypeMismatch);
  switch (op) {
    case BinOp::And: case BinOp::Or: case BinOp::Xor: case BinOp::Eqv: case BinOp::Imp: {
      // Two Booleans give a Boolean; any other mix is worked bit by bit and gives a number, so
      // True And 6 is -1 And 6, which is 6.
      const bool boolean = Base(*pa) == VT_BOOL && Base(*pb) == VT_BOOL;
      const LONG x = ToLong(*pa), y = ToLong(*pb);
      LONG r = 0;
      if (op == BinOp::And) r = x & y;
      else if (op == BinOp::Or) r = x | y;
      else if (op == BinOp::Xor) r = x ^ y;
      else if (op == BinOp::Eqv) r = ~(x ^ y);
      else r = ~x | y;
      if (boolean) return Value::Bool(r != 0);
      // Byte, Integer, Boolean and Empty give Integer; wider operands, including text read as
      // Double, are rounded to Long and give Long.
      return StoreInteger(r, std::max(ra, rb) <= 2 ? VT_I2 : VT_I4);
    }
    case BinOp::IntDiv: case BinOp::Mod: {
      const LONG x = ToLong(*pa), y = ToLong(*pb);
      if (y == 0) throw BasicError(kErrDivisionByZero);
      const LONGLONG r = op == BinOp::IntDiv ? static_cast<LONGLONG>(x) / y : static_cast<LONGLONG>(x) % y;
      return StoreInteger(r, std::max(ra, rb) <= 2 ? (std::max(ra, rb) == 1 ? VT_UI1 : VT_I2) : VT_I4);
    }
    case BinOp::Pow: {
      const double x = ToDouble(*pa), y = ToDouble(*pb);
      if (x == 0 && y < 0) throw BasicError(kErrInvalidCall);
      // A negative base has a real result only for a whole exponent: (-8) ^ 2 is 64, but (-8) ^
      // 0.5 is refused.
      if (x < 0 && y != std::floor(y)) throw BasicError(kErrInvalidCall);
      const double r = std::pow(x, y);
      if (!std::isfinite(r)) throw BasicError(kErrOverflow);
      return Value::Double(r);
    }
    case BinOp::Div: {
      const double x = ToDouble(*pa), y = ToDouble(*pb);
      // 0 / 0 is reported as an overflow, any other number over zero as a division by zero.
      if (y == 0) throw BasicError(x == 0 ? kErrOverflow : kErrDivisionByZero);
      const double r = x / y;
      // Single remains only if a Single takes part and the other side is Single, Integer, Byte,
      // Boolean or Empty. Other pairs give Double, so 1 / 2 in Integer is 0.5.
      const bool single = (ra == 4 || rb == 4) && ra <= 4 && rb <= 4 && ra != 3 && rb != 3;
      if (!std::isfinite(r)) throw BasicError(kErrOverflow);
      return Store(r, single ? VT_R4 : VT_R8);
    }
    default: break;
  }
  // + - *
  int rank = std::max(ra, rb);
  if (rank == 4 && (ra == 3 || rb == 3)) rank = 5;  // Long with Single: Double
  const VARTYPE t = OfRank(rank);
  if (rank <= 3) {
    const LONGLONG x = ToLong(*pa), y = ToLong(*pb);
    const LONGLONG r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
    return StoreInteger(r, t);
  }
  const double x = ToDouble(*pa), y = ToDouble(*pb);
  const double r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
  if (!std::isfinite(r)) throw BasicError(kErrOverflow);
  if (t == VT_DATE) {
    // The difference of two dates is a number of days, not a date; a date plus or minus a number
    // stays a date.
    if (op == BinOp::Sub && ra == 7 && rb == 7) return Value::Double(r);
    return Store(r, VT_DATE);
  }
  return Store(r, t);
}

Value Unary(UnOp op, const VARIANT& aIn) {
  const VARIANT& a = Deref(aIn);
  const VARTYPE t = Base(a);
  if (t == VT_NULL) return NullValue();
  if (IsObjectValue(a) || (t & VT_ARRAY) || t == VT_ERROR) throw BasicError(kErrTypeMismatch);
  if (op == UnOp::Not) {
    if (t == VT_BOOL) return Value::Bool(!ToBool(a));
    // Not "5" reads 5 and flips its bits to give the Long -6. The temporary Value lives until the
    // end of the full expression, so the reference into it stays valid for ToLong.
    if (t == VT_BSTR) return StoreInteger(~ToLong(Value::Double(TextNumber(a)).get()[0]), VT_I4);
    return StoreInteger(~ToLong(a), Rank(t) <= 2 ? VT_I2 : VT_I4);
  }
  if (t == VT_BSTR) return Value::Double(-TextNumber(a));
  const int rank = Rank(t);
  // Byte has no negative values, so it is widened to Integer: minus Byte 5 is Integer -5. Negating
  // in 64 bits lets StoreInteger catch -32768 in Integer and the lowest Long, whose opposites do
  // not fit.
  if (rank <= 3) return StoreInteger(-static_cast<LONGLONG>(ToLong(a)), rank == 1 ? static_cast<VARTYPE>(VT_I2) : OfRank(std::max(rank, 2)));
  return Store(-ToDouble(a), OfRank(rank));
}

// Matches the whole of s against p, where ? is one character, # a digit, * any run including an
// empty one, and brackets a set. Only the latest star needs remembering, since giving an earlier
// one more characters can never help. "abcd" against "a*d" lets the star take b, then c, before d
// matches.
bool Like(std::u16string_view s, std::u16string_view p) {
  // Iterative match with backtracking over the last '*'.
  size_t si = 0, pi = 0, starP = std::u16string_view::npos, starS = 0;
  // Tests one character against the pattern element at pj and moves pj past it even on a mismatch.
  // The caller therefore passes a copy of its position and adopts it only on a match.
  auto matchOne = [&](size_t& pj, char16_t c) -> bool {
    const char16_t q = p[pj];
    if (q == u'?') return ++pj, true;
    if (q == u'#') return ++pj, c >= u'0' && c <= u'9';
    if (q == u'[') {
      size_t k = pj + 1;
      bool negate = false;
      if (k < p.size() && p[k] == u'!') negate = true, ++k;
      bool hit = false;
      const size_t start = k;
      // A closing bracket directly after the opening one, or after the !, is an ordinary member of
      // the set and does not end it.
      while (k < p.size() && (p[k] != u']' || k == start)) {
        // A hyphen forms a range only between two members: [a-c] matches b, while in [a-] it
        // stands for itself.
        if (k + 2 < p.size() && p[k + 1] == u'-' && p[k + 2] != u']') {
          if (c >= p[k] && c <= p[k + 2]) hit = true;
          k += 3;
        } else {
          if (c == p[k]) hit = true;
          ++k;
        }
      }
      // A set without its closing bracket is an error, but it is raised only when matching gets as
      // far as that set.
      if (k >= p.size()) throw BasicError(kErrInvalidCall);
      pj = k + 1;
      return hit != negate;
    }
    return ++pj, c == q;
  };
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == u'*') {
      starP = ++pi;
      starS = si;
      continue;
    }
    size_t pj = pi;
    if (pi < p.size() && matchOne(pj, s[si])) {
      pi = pj;
      ++si;
      continue;
    }
    if (starP != std::u16string_view::npos) {
      // On a mismatch the last star takes one more character of s and matching resumes just after
      // the star.
      pi = starP;
      si = ++starS;
      continue;
    }
    return false;
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  // Trailing stars match nothing and are skipped; any other leftover element needed a character
  // that s no longer has, so "" is like "*" but not like "?".
  return pi == p.size();
}

}  // namespace yrel::vba::basic
