#pragma once
// Values of the macro language: VARIANTs (Value owns one), and the
// language's operators and conversions on them: numeric promotion (Byte <
// Integer < Long < Single < Double, Currency, Date), overflow as error 6,
// banker's rounding to whole numbers, text and number mixed as the language
// mixes them (error 13 when text is not a number), Null propagation, and
// comparisons. All functions take by-reference VARIANTs as their targets.
#include <cmath>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/vba/basic/BasicAst.h"

namespace yrel::vba::basic {

// Whether clearing a VARIANT frees something (else it is only marked empty).
inline bool OwnsResources(VARTYPE vt) {
  if (vt < VT_BSTR) return false;  // the numbers and Empty, the most common
  return !(vt & VT_BYREF) && (vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN || (vt & VT_ARRAY) || vt == VT_RECORD);
}
inline void QuickClear(VARIANT* v) {
  if (OwnsResources(v->vt)) VariantClear(v);
  v->vt = VT_EMPTY;
}

class Value {
 public:
  Value() { v_.vt = VT_EMPTY; }
  Value(const Value& other) : Value() { Copy(other.v_); }
  Value(Value&& other) noexcept : v_(other.v_) { other.v_.vt = VT_EMPTY; }
  Value& operator=(const Value& other) {
    if (this != &other) Copy(other.v_);
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      QuickClear(&v_);
      v_ = other.v_;
      other.v_.vt = VT_EMPTY;
    }
    return *this;
  }
  ~Value() {
    if (OwnsResources(v_.vt)) VariantClear(&v_);
  }

  static Value Int(LONG v);
  static Value Short(SHORT v);
  static Value Double(double v);
  static Value Bool(bool v);
  static Value Text(std::string_view utf8);
  static Value Object(IDispatch* object);  // adds a reference; null: Nothing
  static Value Missing();                  // an omitted optional argument

  VARIANT* get() { return &v_; }
  const VARIANT* get() const { return &v_; }
  void Clear() { QuickClear(&v_); }
  // Takes a VARIANT's content over (the source is left empty).
  void Take(VARIANT* source) {
    QuickClear(&v_);
    v_ = *source;
    source->vt = VT_EMPTY;
  }
  void Copy(const VARIANT& source);  // a deep copy, by-reference values dereferenced
  VARTYPE vt() const { return v_.vt; }

 private:
  VARIANT v_;
};

// The VARIANT behind any number of VT_BYREF|VT_VARIANT levels (a by-reference
// scalar stays as it is).
inline const VARIANT& Deref(const VARIANT& v) {
  if (v.vt != (VT_BYREF | VT_VARIANT)) [[likely]] return v;
  const VARIANT* p = &v;
  for (int i = 0; i < 8 && p->vt == (VT_BYREF | VT_VARIANT) && p->pvarVal; ++i) p = p->pvarVal;
  return *p;
}
bool IsMissing(const VARIANT& v);
bool IsObjectValue(const VARIANT& v);  // an object or Nothing
bool IsNumeric(const VARIANT& v);      // a number, Boolean, Date or Empty (not text)

// Conversions; errors 13 and 6 as the language raises them.
void ConvertTo(const VARIANT& in, VARTYPE vt, VARIANT* out);
LONG ToLong(const VARIANT& v);
double ToDouble(const VARIANT& v);
bool ToBool(const VARIANT& v);
std::string ToText(const VARIANT& v);  // UTF-8; Null is error 94
std::u16string ToText16(const VARIANT& v);

// A plain number as the interpreter's fast paths carry it, without a
// VARIANT: the type it has (VT_EMPTY, VT_BOOL, VT_UI1, VT_I2, VT_I4, VT_R4
// or VT_R8), whole numbers exact in i (a Boolean -1 or 0), reals in r (a
// Single already rounded to float).
struct Number {
  VARTYPE vt = VT_EMPTY;
  bool whole = true;
  union {
    LONGLONG i = 0;
    double r;
  };
};
// False when the value is not a plain number (text, dates, objects, ...).
[[gnu::always_inline]] inline bool ReadNumber(const VARIANT& in, Number* n) {
  const VARIANT& v = Deref(in);
  const bool ref = (v.vt & VT_BYREF) != 0;
  const VARTYPE t = v.vt & ~VT_BYREF;
  n->vt = t;
  n->whole = true;
  // The common kinds tested one by one: each call site learns its own.
  if (t == VT_I4) return n->i = ref ? *v.plVal : v.lVal, true;
  if (t == VT_R8) return n->r = ref ? *v.pdblVal : v.dblVal, n->whole = false, true;
  if (t == VT_R4) return n->r = ref ? *v.pfltVal : v.fltVal, n->whole = false, true;
  switch (t) {
    case VT_I2: n->i = ref ? *v.piVal : v.iVal; return true;
    case VT_UI1: n->i = ref ? *v.pbVal : v.bVal; return true;
    case VT_BOOL: n->i = (ref ? *v.pboolVal : v.boolVal) ? -1 : 0; return true;
    case VT_EMPTY: n->i = 0; return !ref;
    default: return false;
  }
}
// *out is overwritten (it must own nothing).
[[gnu::always_inline]] inline void WriteNumber(const Number& n, VARIANT* out) {
  const VARTYPE t = n.vt;  // read once: out may share its memory's type
  out->vt = t;
  if (t == VT_I4) return void(out->lVal = static_cast<LONG>(n.i));
  if (t == VT_R8) return void(out->dblVal = n.r);
  if (t == VT_R4) return void(out->fltVal = static_cast<float>(n.r));
  switch (t) {
    case VT_I2: out->iVal = static_cast<SHORT>(n.i); return;
    case VT_UI1: out->bVal = static_cast<BYTE>(n.i); return;
    case VT_BOOL: out->boolVal = n.i ? VARIANT_TRUE : VARIANT_FALSE; return;
    default: out->vt = VT_EMPTY; return;
  }
}
inline double NumberToDouble(const Number& n) { return n.whole ? static_cast<double>(n.i) : n.r; }
// Error 6 outside Long; reals rounded to even.
LONG RealToLong(double r);
inline LONG NumberToLong(const Number& n) {
  if (!n.whole) return RealToLong(n.r);
  if (n.i >= -2147483648LL && n.i <= 2147483647LL) return static_cast<LONG>(n.i);
  return RealToLong(static_cast<double>(n.i));
}
inline int CompareNumbers(const Number& a, const Number& b) {
  if (a.whole && b.whole) return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
  const double x = NumberToDouble(a), y = NumberToDouble(b);
  return x < y ? -1 : x > y ? 1 : 0;
}
// + - * Mod and the comparisons of two plain numbers, with the language's
// promotion and overflow; false when the kinds or the operator need the
// general path (Binary).
bool AnyNumberOperation(BinOp op, const Number& a, const Number& b, Number* out);
// The same, the commonest cases inline: + - * of Integers and Longs within
// range, and of anything with a Double giving a finite Double.
[[gnu::always_inline]] inline bool NumberOperation(BinOp op, const Number& a, const Number& b, Number* out) {
  const VARTYPE ta = a.vt, tb = b.vt;
  if (op == BinOp::Mod) {
    // Integers and Longs by neither 0 nor -1 (the errors and the one overflow go the long way).
    if ((ta == VT_I4 || ta == VT_I2) && (tb == VT_I4 || tb == VT_I2) && b.i != 0 && b.i != -1) {
      out->vt = ta == VT_I2 && tb == VT_I2 ? VT_I2 : VT_I4;
      out->whole = true;
      out->i = static_cast<LONG>(a.i) % static_cast<LONG>(b.i);
      return true;
    }
  } else if (op == BinOp::Add || op == BinOp::Sub || op == BinOp::Mul) {
    if ((ta == VT_I4 || ta == VT_I2) && (tb == VT_I4 || tb == VT_I2)) {
      const LONGLONG r = op == BinOp::Add ? a.i + b.i : op == BinOp::Sub ? a.i - b.i : a.i * b.i;
      const bool small = ta == VT_I2 && tb == VT_I2;
      if (small ? (r >= -32768 && r <= 32767) : (r >= -2147483648LL && r <= 2147483647LL)) {
        out->vt = small ? VT_I2 : VT_I4;
        out->whole = true;
        out->i = r;
        return true;
      }
    } else if ((ta == VT_R8 || tb == VT_R8) && ta != VT_BOOL && tb != VT_BOOL && ta != VT_UI1 && tb != VT_UI1) {
      const double x = NumberToDouble(a), y = NumberToDouble(b);
      const double r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
      if (std::isfinite(r)) {
        out->vt = VT_R8;
        out->whole = false;
        out->r = r;
        return true;
      }
    }
  }
  return AnyNumberOperation(op, a, b, out);
}
// A plain number as an Integer, Long, Single, Double or Byte, with the
// language's rounding and overflow; false for other types.
[[noreturn]] void RaiseOverflow();
[[gnu::always_inline]] inline bool ConvertNumber(const Number& n, VARTYPE vt, Number* out) {
  switch (vt) {
    case VT_R8: case VT_R4: {
      const double d = NumberToDouble(n);
      if (vt == VT_R4 && std::isfinite(d) && std::fabs(d) > 3.402823466e38) RaiseOverflow();
      out->vt = vt;
      out->whole = false;
      out->r = vt == VT_R8 ? d : static_cast<float>(d);
      return true;
    }
    case VT_I4: case VT_I2: case VT_UI1: {
      const LONG l = NumberToLong(n);
      if ((vt == VT_I2 && (l < -32768 || l > 32767)) || (vt == VT_UI1 && (l < 0 || l > 255))) RaiseOverflow();
      out->vt = vt;
      out->whole = true;
      out->i = l;
      return true;
    }
    default: return false;
  }
}

Value Binary(BinOp op, const VARIANT& a, const VARIANT& b);
Value Unary(UnOp op, const VARIANT& a);
// -1, 0 or 1; text compared by code units (binary compare).
int Compare(const VARIANT& a, const VARIANT& b);
// The language's Like: * ? # [list] [!list].
bool Like(std::u16string_view text, std::u16string_view pattern);

}  // namespace yrel::vba::basic
