/*
 * Implements the functions and constants a macro can use without declaring them, as tables
 * searched by name. FindBuiltin turns a name into a table index and BuiltinAt turns that index
 * back into its entry, so a caller can look the name up once and keep the number. A handler gets
 * the running Program and its already evaluated arguments, reads them through the small helpers at
 * the top, and returns a new Value or throws BasicError. Dates share one path: split into calendar
 * parts and a day serial, computed on, then joined again. The random engine is the one piece of
 * state that lasts between calls.
 */
#include "platform/vba/basic/BasicBuiltins.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>
#include <random>

#include "platform/base/Clock.h"
#include "platform/base/SystemTime.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/OleDate.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Utf16.h"
#include "platform/vba/basic/BasicCalendar.h"
#include "platform/vba/basic/BasicError.h"
#include "platform/vba/basic/BasicFormat.h"
#include "platform/vba/basic/BasicLexer.h"
#include "platform/vba/basic/BasicRuntime.h"

namespace yrel::vba::basic {
namespace {

using Args = std::vector<Value>;

// Does no bounds check. An index below the entry's minimum argument count may be read directly,
// and a later one needs Has first.
const VARIANT& A(Args& a, size_t i) { return *a[i].get(); }
// An optional argument can be absent in two ways, past the end of the list or present as an
// omitted placeholder, and both answer false here.
bool Has(Args& a, size_t i) { return i < a.size() && !IsMissing(A(a, i)); }
// The reference is followed first and the VT_BYREF bit masked off, so a Null held in a variable is
// caught like a literal one.
void NotNull(const VARIANT& v) {
  if ((Deref(v).vt & ~VT_BYREF) == VT_NULL) throw BasicError(kErrInvalidNull);
}
// Raises the invalid-Null error before conversion. Functions that must pass Null through, such as
// Len, test IsNullArg and avoid this helper.
std::u16string S(Args& a, size_t i) {
  NotNull(A(a, i));
  return ToText16(A(a, i));
}
double D(Args& a, size_t i) { return ToDouble(A(a, i)); }
LONG L(Args& a, size_t i) { return ToLong(A(a, i)); }
// The length is passed explicitly, so text with embedded zero characters, such as vbNullChar,
// keeps its full size.
Value Text16(const std::u16string& s) {
  Value v;
  v.get()->vt = VT_BSTR;
  v.get()->bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  if (!v.get()->bstrVal) throw BasicError(kErrOutOfMemory);
  return v;
}
Value Conv(Args& a, VARTYPE vt) {
  Value out;
  ConvertTo(A(a, 0), vt, out.get());
  return out;
}
// Error 6 when a result is not finite.
double Finite(double r) {
  // Infinity and NaN both fail the test, so Exp(1000) raises overflow and no infinite value
  // reaches a macro.
  if (!std::isfinite(r)) throw BasicError(kErrOverflow);
  return r;
}
Value Real(double r) { return Value::Double(Finite(r)); }
// Case is mapped one UTF-16 unit at a time, so folded text keeps its length. InStr and InStrRev
// depend on that: a position found in the folded copy is also the position in the original.
char16_t Lower(char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::tolower(c)) : static_cast<char16_t>(std::towlower(c)); }
char16_t Upper(char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::toupper(c)) : static_cast<char16_t>(std::towupper(c)); }
std::u16string Folded(std::u16string s) {
  for (auto& c : s) c = Lower(c);
  return s;
}
// The keep-type rule of Int/Fix/Abs: numbers stay in their type.
Value SameType(const VARIANT& like, double r) {
  const VARTYPE t = Deref(like).vt & ~VT_BYREF;
  Value out = Real(r);
  // The work is done in Double and then converted back, so Int of a Currency 2.75 is a Currency 2.
  // Types outside this list, such as text or Boolean, come back as Double.
  if (t == VT_I2 || t == VT_I4 || t == VT_UI1 || t == VT_R4 || t == VT_CY || t == VT_DATE) ConvertTo(*out.get(), t, out.get());
  return out;
}
// The functions of one number.
double SquareRoot(double d) {
  // Checked before the call because sqrt of a negative gives NaN, which Finite would report as
  // overflow and not as an invalid argument.
  if (d < 0) throw BasicError(kErrInvalidCall);
  return std::sqrt(d);
}
double Logarithm(double d) {
  // Zero is refused too, since its logarithm is minus infinity.
  if (d <= 0) throw BasicError(kErrInvalidCall);
  return std::log(d);
}
double Exponential(double d) { return Finite(std::exp(d)); }
double Sine(double d) { return Finite(std::sin(d)); }
double Cosine(double d) { return Finite(std::cos(d)); }
double Tangent(double d) { return Finite(std::tan(d)); }
double ArcTangent(double d) { return Finite(std::atan(d)); }
// Taking the function as a template argument makes each instance a plain function with the
// handler's signature. The table can then hold both this wrapper and the bare double function for
// the same entry.
template <double (*F)(double)>
Value OfReal(Program&, Args& a) {
  return Value::Double(F(D(a, 0)));
}
bool IsNullArg(Args& a, size_t i) { return (Deref(A(a, i)).vt & ~VT_BYREF) == VT_NULL; }

SAFEARRAY* ArrayArg(Args& a, size_t i) {
  const VARIANT& d = Deref(A(a, i));
  if (!(d.vt & VT_ARRAY)) throw BasicError(kErrTypeMismatch);
  // A by-reference array stores a pointer to the array pointer, so it needs one more step. Either
  // way the array still belongs to the argument, and callers must not destroy it.
  SAFEARRAY* sa = (d.vt & VT_BYREF) ? *d.pparray : d.parray;
  // An array variable with no storage yet has a null pointer, so LBound, UBound and Join raise the
  // subscript error here before touching it.
  if (!sa) throw BasicError(kErrSubscript);
  return sa;
}
Value Bound(Args& a, bool upper) {
  SAFEARRAY* sa = ArrayArg(a, 0);
  const LONG dim = Has(a, 1) ? L(a, 1) : 1;
  // Dimensions count from 1. Testing below 1 first keeps a negative number from turning into a
  // huge unsigned one in the second comparison.
  if (dim < 1 || static_cast<UINT>(dim) > SafeArrayGetDim(sa)) throw BasicError(kErrSubscript);
  LONG b = 0;
  if (upper) SafeArrayGetUBound(sa, static_cast<UINT>(dim), &b);
  else SafeArrayGetLBound(sa, static_cast<UINT>(dim), &b);
  return Value::Int(b);
}

DATE Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  DOUBLE d = 0;
  SystemTimeToVariantTime(&t, &d);
  return d;
}
Value DateValue(double d) {
  Value v;
  v.get()->vt = VT_DATE;
  v.get()->date = d;
  return v;
}
// Goes through a conversion to VT_DATE, so date text and plain numbers work as well as dates. A
// serial the platform can't split into parts raises an invalid call.
SYSTEMTIME Parts(Args& a) {
  Value d;
  ConvertTo(A(a, 0), VT_DATE, d.get());
  SYSTEMTIME t{};
  if (!VariantTimeToSystemTime(d.get()->date, &t)) throw BasicError(kErrInvalidCall);
  return t;
}
// Turns year, month and day into a day serial. Only the first of the month is converted by the
// platform, and the day is added as a number, so day 0 is the last day of the month before and day
// 32 of January is 1 February.
double Serial(LONG y, LONG m, LONG d) {
  // Months and days out of range roll over, as the language's DateSerial does.
  y += (m - 1) / 12;
  // From here the month is zero-based. Month 14 of 2024 adds one year and leaves 1, February 2025;
  // month 0 leaves -1, which the next line turns into 11 and the year before, so December.
  m = (m - 1) % 12;
  if (m < 0) m += 12, --y;
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m + 1);
  t.wDay = 1;
  DOUBLE base = 0;
  // The year is tested on the full LONG before the conversion runs, because wYear holds only 16
  // bits and a large year would have been cut down to a plausible one.
  if (y < 100 || y > 9999 || !SystemTimeToVariantTime(&t, &base)) throw BasicError(kErrInvalidCall);
  return base + (d - 1);
}

// A date's calendar parts and its whole seconds from the serial of its day,
// so that differences count the boundaries the language's DateDiff counts.
struct DateParts {
  SYSTEMTIME t;
  double day;  // the serial of the date's day
  // A straight count of seconds in which the time always adds forward, even for negative days.
  // Date serials don't work that way, so sums and differences use this count and WithTime converts
  // back.
  long long seconds() const { return static_cast<long long>(day) * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond; }
};
DateParts PartsAt(Args& a, size_t i) {
  Value d;
  ConvertTo(A(a, i), VT_DATE, d.get());
  DateParts p{};
  if (!VariantTimeToSystemTime(d.get()->date, &p.t)) throw BasicError(kErrInvalidCall);
  // The day is rebuilt from the calendar parts and not rounded from the serial. The serial -1.75
  // means day -1 at 18:00, and rounding it down would give day -2.
  p.day = Serial(p.t.wYear, p.t.wMonth, p.t.wDay);
  return p;
}
// The fraction of a day, ignoring milliseconds: 06:00 gives 21600 / 86400 = 0.25.
double TimeOfDay(const SYSTEMTIME& t) { return (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond) / 86400.0; }
// A date serial with its time of day (times of days before 1899-12-30 count away from zero).
double WithTime(double day, double time) { return day < 0 ? day - time : day + time; }
// The month must be 1 to 12, as it indexes the table directly. 2000 is a leap year by the 400 rule
// and 1900 is not.
int DaysInMonth(LONG y, LONG m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}
// Returns the interval code in lower case and throws for one not in the list. That is why the last
// else of the date functions can take what is left to be seconds.
std::string Interval(Args& a) {
  std::string s = yrel::com::Utf16ToUtf8(Folded(S(a, 0)));
  static const char* kIntervals[] = {"yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s"};
  for (const char* k : kIntervals)
    if (s == k) return s;
  throw BasicError(kErrInvalidCall);
}
// Division that rounds toward minus infinity, where C++ rounds toward zero. For -1 and 60 the
// quotient 0 has a remainder and the signs differ, so the result is -1. Without it, the minutes on
// both sides of serial zero would fall into one bucket.
long long FloorDiv(long long x, long long d) { return x / d - ((x % d != 0) && ((x < 0) != (d < 0))); }
// Reads the optional first day of the week, 1 for Sunday to 7 for Saturday. Omitted and 0 both
// give Sunday.
LONG FirstDay(Args& a, size_t i) {
  const LONG first = Has(a, i) ? L(a, i) : 1;
  if (first < 0 || first > 7) throw BasicError(kErrInvalidCall);
  return first == 0 ? 1 : first;
}

// One engine serves the whole process. Its fixed seed gives the same sequence after each start
// until Randomize reseeds it, and nothing here locks it.
std::mt19937& Random() {
  static std::mt19937 engine(12345);
  return engine;
}

Value Hexadecimal(Args& a, int base) {
  LONG v = L(a, 0);
  const VARTYPE t = Deref(A(a, 0)).vt & ~VT_BYREF;
  // Negative numbers show their two's complement at the width of their type: -1 as an Integer
  // gives FFFF, as a Long FFFFFFFF. Narrow types are cut to 16 bits, since ToLong has already
  // sign-extended them.
  ULONG u = (t == VT_I2 || t == VT_UI1 || t == VT_BOOL) ? static_cast<USHORT>(v) : static_cast<ULONG>(v);
  // Zero is answered here because the loop below would produce no digits for it.
  if (u == 0) return Value::Text("0");
  std::string s;
  while (u) {
    s += "0123456789ABCDEF"[u % base];
    u /= base;
  }
  // Digits were collected lowest first: 255 in base 8 gives 7, 7, 3 and reads 377 once reversed.
  std::reverse(s.begin(), s.end());
  return Value::Text(s);
}

Value TypeNameOf(Program& program, const VARIANT& v) {
  const VARIANT& d = Deref(v);
  VARTYPE t = d.vt & ~VT_BYREF;
  std::string suffix;
  // An array is named after its element type plus the suffix, so an array of strings is
  // "String()". The bit must go before the name lookup, which compares bare types.
  if (t & VT_ARRAY) t &= ~VT_ARRAY, suffix = "()";
  static const struct {
    VARTYPE vt;
    const char* name;
  } kNames[] = {{VT_EMPTY, "Empty"}, {VT_NULL, "Null"}, {VT_I2, "Integer"}, {VT_I4, "Long"}, {VT_R4, "Single"},
                {VT_R8, "Double"}, {VT_CY, "Currency"}, {VT_DATE, "Date"}, {VT_BSTR, "String"}, {VT_DISPATCH, "Object"},
                {VT_ERROR, "Error"}, {VT_BOOL, "Boolean"}, {VT_VARIANT, "Variant"}, {VT_UI1, "Byte"}, {VT_UNKNOWN, "Unknown"}};
  // A single object is asked for its class through the host. If the host has no name for it, the
  // generic "Object" from the table is used.
  if (t == VT_DISPATCH && suffix.empty()) {
    IDispatch* o = (d.vt & VT_BYREF) ? *d.ppdispVal : d.pdispVal;
    if (!o) return Value::Text("Nothing");
    std::string name;
    if (program.Host().ClassNameOf(o, &name)) return Value::Text(name);
  }
  for (const auto& n : kNames)
    if (n.vt == t) return Value::Text(std::string(n.name) + suffix);
  return Value::Text("Unknown");
}

// Cuts the text at each separator and keeps empty pieces: "a,,b" gives three parts with an empty
// middle one, and "a," ends in an empty part. Empty text gives no parts, and an empty separator
// gives the whole text as one part.
std::vector<std::u16string> SplitText(const std::u16string& s, const std::u16string& sep) {
  std::vector<std::u16string> parts;
  if (s.empty()) return parts;
  if (sep.empty()) return {s};
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    if (at == std::u16string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + sep.size();
  }
}

// A row holds the name, the least and greatest argument counts, the handler and, for functions of
// one real number, the bare double function. Handlers index required arguments without a check, so
// the counts must be enforced before the call. A row's position is its index, so an index is good
// only for this order of the table.
const Builtin kBuiltins[] = {
    // Conversions.
    {"CInt", 1, 1, [](Program&, Args& a) { return Conv(a, VT_I2); }},
    {"CLng", 1, 1, [](Program&, Args& a) { return Conv(a, VT_I4); }},
    {"CSng", 1, 1, [](Program&, Args& a) { return Conv(a, VT_R4); }},
    {"CDbl", 1, 1, [](Program&, Args& a) { return Conv(a, VT_R8); }},
    {"CStr", 1, 1, [](Program&, Args& a) { return Conv(a, VT_BSTR); }},
    {"CBool", 1, 1, [](Program&, Args& a) { return Conv(a, VT_BOOL); }},
    {"CByte", 1, 1, [](Program&, Args& a) { return Conv(a, VT_UI1); }},
    {"CCur", 1, 1, [](Program&, Args& a) { return Conv(a, VT_CY); }},
    {"CDate", 1, 1, [](Program&, Args& a) { return Conv(a, VT_DATE); }},
    {"CVar", 1, 1, [](Program&, Args& a) { return Conv(a, VT_VARIANT); }},
    {"Int", 1, 1, [](Program&, Args& a) { return IsNullArg(a, 0) ? Value(a[0]) : SameType(A(a, 0), std::floor(D(a, 0))); }},
    {"Fix", 1, 1, [](Program&, Args& a) { return IsNullArg(a, 0) ? Value(a[0]) : SameType(A(a, 0), std::trunc(D(a, 0))); }},
    {"Val", 1, 1, [](Program&, Args& a) {
       std::string s = yrel::com::Utf16ToUtf8(S(a, 0));
       // Blanks are dropped anywhere in the text, so "1 2 3" reads as 123.
       s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; }), s.end());
       if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) return Value::Double(static_cast<double>(std::strtoll(s.c_str() + 2, nullptr, 16)));
       // Reading stops at the first character that can't belong to a number, so "12abc" gives 12
       // and text with no leading number gives 0, with no error raised.
       return Value::Double(std::strtod(s.c_str(), nullptr));
     }},
    {"Str", 1, 1, [](Program&, Args& a) {
       std::string s = ToText(A(a, 0));
       // A number that isn't negative gets a leading space where the minus sign would stand: 5
       // becomes " 5".
       if (!s.empty() && s[0] != '-') s = " " + s;
       return Value::Text(s);
     }},
    {"Hex", 1, 1, [](Program&, Args& a) { return Hexadecimal(a, 16); }},
    {"Oct", 1, 1, [](Program&, Args& a) { return Hexadecimal(a, 8); }},
    // Numbers.
    {"Abs", 1, 1, [](Program&, Args& a) { return IsNullArg(a, 0) ? Value(a[0]) : SameType(A(a, 0), std::fabs(D(a, 0))); }},
    {"Sgn", 1, 1, [](Program&, Args& a) { const double d = D(a, 0); return Value::Short(d > 0 ? 1 : d < 0 ? -1 : 0); }},
    {"Sqr", 1, 1, OfReal<SquareRoot>, SquareRoot},
    {"Exp", 1, 1, OfReal<Exponential>, Exponential},
    {"Log", 1, 1, OfReal<Logarithm>, Logarithm},
    {"Sin", 1, 1, OfReal<Sine>, Sine},
    {"Cos", 1, 1, OfReal<Cosine>, Cosine},
    {"Tan", 1, 1, OfReal<Tangent>, Tangent},
    {"Atn", 1, 1, OfReal<ArcTangent>, ArcTangent},
    {"Rnd", 0, 1, [](Program&, Args& a) {
       if (Has(a, 0) && D(a, 0) == 0) return Value::Double(0);
       Value v;
       v.get()->vt = VT_R4;
       v.get()->fltVal = std::uniform_real_distribution<float>(0.0f, 1.0f)(Random());
       return v;
     }},
    {"Randomize", 0, 1, [](Program&, Args& a) {
       // With an argument the sequence can be repeated, because the same number gives the same
       // seed. Without one the tick count is used.
       Random().seed(Has(a, 0) ? static_cast<unsigned>(L(a, 0)) : static_cast<unsigned>(GetTickCount()));
       return Value();
     }},
    {"Round", 1, 2, [](Program&, Args& a) {
       const LONG digits = Has(a, 1) ? L(a, 1) : 0;
       if (digits < 0 || digits > 15) throw BasicError(kErrInvalidCall);
       // The digits to keep are shifted in front of the decimal point, rounded and shifted back.
       // With 0 digits, 2.5 gives 2 and 3.5 gives 4, as ties go to the even neighbour.
       const double scale = std::pow(10.0, digits);
       const double r = std::nearbyint(D(a, 0) * scale) / scale;  // to even, as the language rounds
       return SameType(A(a, 0), r);
     }},
    // Text.
    {"Len", 1, 1, [](Program&, Args& a) {
       // Null is returned as it is, because the length of Null is Null and not an error.
       if (IsNullArg(a, 0)) return Value(a[0]);
       return Value::Int(static_cast<LONG>(ToText16(A(a, 0)).size()));
     }},
    {"Left", 2, 2, [](Program&, Args& a) {
       const LONG n = L(a, 1);
       if (n < 0) throw BasicError(kErrInvalidCall);
       // A count beyond the text is fine, since substr stops at the end.
       return Text16(S(a, 0).substr(0, static_cast<size_t>(n)));
     }},
    {"Right", 2, 2, [](Program&, Args& a) {
       const LONG n = L(a, 1);
       if (n < 0) throw BasicError(kErrInvalidCall);
       const std::u16string s = S(a, 0);
       // The comparison must come first: subtracting a larger count from the unsigned size would
       // wrap round.
       return Text16(static_cast<size_t>(n) >= s.size() ? s : s.substr(s.size() - n));
     }},
    {"Mid", 2, 3, [](Program&, Args& a) {
       const LONG start = L(a, 1);
       if (start < 1 || (Has(a, 2) && L(a, 2) < 0)) throw BasicError(kErrInvalidCall);
       const std::u16string s = S(a, 0);
       // A start beyond the text gives an empty result. The test also guards substr, which throws
       // its own exception when the position lies past the end.
       if (static_cast<size_t>(start) > s.size()) return Text16(u"");
       return Text16(Has(a, 2) ? s.substr(start - 1, static_cast<size_t>(L(a, 2))) : s.substr(start - 1));
     }},
    {"InStr", 2, 4, [](Program&, Args& a) {
       // InStr([start,] text, find [, compare])
       size_t start = 1, i = 0;
       // The start position comes first but is optional, so it is recognised by being numeric when
       // at least three arguments are given. The other arguments then shift by one, which i
       // tracks.
       if (a.size() >= 3 && IsNumeric(A(a, 0))) start = static_cast<size_t>(L(a, 0)), i = 1;
       if (start < 1) throw BasicError(kErrInvalidCall);
       std::u16string s = S(a, i), f = S(a, i + 1);
       if (a.size() > i + 2 && Has(a, i + 2) && L(a, i + 2) == 1) s = Folded(s), f = Folded(f);
       if (start > s.size() + 1) return Value::Int(0);
       const size_t at = s.find(f, start - 1);
       // find counts from 0 and the macro from 1, with 0 for no match. Looking for "a" in "abcabc"
       // from 2 searches from offset 1, hits offset 3 and returns 4.
       return Value::Int(at == std::u16string::npos ? 0 : static_cast<LONG>(at + 1));
     }},
    {"InStrRev", 2, 4, [](Program&, Args& a) {
       std::u16string s = S(a, 0), f = S(a, 1);
       LONG start = Has(a, 2) ? L(a, 2) : -1;
       if (start == 0 || start < -1) throw BasicError(kErrInvalidCall);
       if (Has(a, 3) && L(a, 3) == 1) s = Folded(s), f = Folded(f);
       const size_t from = start < 0 ? std::u16string::npos : static_cast<size_t>(start - 1);
       if (start > 0 && static_cast<size_t>(start) > s.size()) return Value::Int(0);
       // The start limits where a match may end, while rfind limits where it may begin, so the
       // length of the sought text is taken off. For "bc" in "abcabc" with start 5, from is 4 and
       // the limit 4 + 1 - 2 = 3, so the match at offset 1 is found and 2 returned.
       const size_t at = s.rfind(f, from == std::u16string::npos ? from : (from + 1 >= f.size() ? from + 1 - f.size() : 0));
       return Value::Int(at == std::u16string::npos ? 0 : static_cast<LONG>(at + 1));
     }},
    {"LCase", 1, 1, [](Program&, Args& a) { return Text16(Folded(S(a, 0))); }},
    {"UCase", 1, 1, [](Program&, Args& a) {
       std::u16string s = S(a, 0);
       for (auto& c : s) c = Upper(c);
       return Text16(s);
     }},
    {"Trim", 1, 1, [](Program&, Args& a) {
       std::u16string s = S(a, 0);
       const size_t b = s.find_first_not_of(u' ');
       // Text made only of spaces is answered here, as there is no last character to measure to.
       // Only the space itself is trimmed; tabs and line breaks stay.
       if (b == std::u16string::npos) return Text16(u"");
       return Text16(s.substr(b, s.find_last_not_of(u' ') - b + 1));
     }},
    {"LTrim", 1, 1, [](Program&, Args& a) {
       std::u16string s = S(a, 0);
       const size_t b = s.find_first_not_of(u' ');
       return Text16(b == std::u16string::npos ? u"" : s.substr(b));
     }},
    {"RTrim", 1, 1, [](Program&, Args& a) {
       std::u16string s = S(a, 0);
       const size_t e = s.find_last_not_of(u' ');
       return Text16(e == std::u16string::npos ? u"" : s.substr(0, e + 1));
     }},
    {"Space", 1, 1, [](Program&, Args& a) {
       const LONG n = L(a, 0);
       // The size is capped at 1 << 26 characters, so a macro can't ask for a huge allocation by
       // mistake. A negative count and one that is too large raise different errors.
       if (n < 0 || n > (1 << 26)) throw BasicError(n < 0 ? kErrInvalidCall : kErrOutOfMemory);
       return Text16(std::u16string(static_cast<size_t>(n), u' '));
     }},
    {"String", 2, 2, [](Program&, Args& a) {
       const LONG n = L(a, 0);
       if (n < 0 || n > (1 << 26)) throw BasicError(n < 0 ? kErrInvalidCall : kErrOutOfMemory);
       char16_t c;
       if ((Deref(A(a, 1)).vt & ~VT_BYREF) == VT_BSTR) {
         const std::u16string s = S(a, 1);
         if (s.empty()) throw BasicError(kErrInvalidCall);
         c = s[0];
       } else {
         // A number gives a character by its low byte only: 321 & 0xFF is 65, the letter A.
         c = static_cast<char16_t>(L(a, 1) & 0xFF);
       }
       return Text16(std::u16string(static_cast<size_t>(n), c));
     }},
    {"Replace", 3, 6, [](Program&, Args& a) {
       std::u16string s = S(a, 0);
       const std::u16string f = S(a, 1), r = S(a, 2);
       // An empty search text must leave here. It would match at every position without moving on,
       // and the loop below would never end.
       if (f.empty()) return Text16(s);
       std::u16string out;
       size_t at = 0;
       for (;;) {
         const size_t hit = s.find(f, at);
         if (hit == std::u16string::npos) break;
         out += s.substr(at, hit - at) + r;
         // The search goes on behind the match in the source, so inserted text is never searched
         // again. Replacing "aa" by "b" in "aaa" gives "ba".
         at = hit + f.size();
       }
       return Text16(out + s.substr(at));
     }},
    {"StrComp", 2, 3, [](Program&, Args& a) {
       std::u16string x = S(a, 0), y = S(a, 1);
       if (Has(a, 2) && L(a, 2) == 1) x = Folded(x), y = Folded(y);
       // Compares by the numeric value of the UTF-16 units and not by a locale's order, so "Z"
       // sorts before "a" unless text comparison is asked for.
       return Value::Short(x < y ? -1 : x > y ? 1 : 0);
     }},
    {"StrReverse", 1, 1, [](Program&, Args& a) {
       std::u16string s = S(a, 0);
       std::reverse(s.begin(), s.end());
       return Text16(s);
     }},
    {"Chr", 1, 1, [](Program&, Args& a) {
       const LONG c = L(a, 0);
       if (c < 0 || c > 255) throw BasicError(kErrInvalidCall);
       return Text16(std::u16string(1, static_cast<char16_t>(c)));
     }},
    {"ChrW", 1, 1, [](Program&, Args& a) {
       const LONG c = L(a, 0);
       // Negative numbers are accepted because AscW returns a signed Integer. The mask below turns
       // -3 back into 0xFFFD, so ChrW(AscW(x)) restores the character.
       if (c < -32768 || c > 65535) throw BasicError(kErrInvalidCall);
       return Text16(std::u16string(1, static_cast<char16_t>(c & 0xFFFF)));
     }},
    {"Asc", 1, 1, [](Program&, Args& a) {
       const std::u16string s = S(a, 0);
       if (s.empty()) throw BasicError(kErrInvalidCall);
       return Value::Short(static_cast<SHORT>(s[0]));
     }},
    {"AscW", 1, 1, [](Program&, Args& a) {
       const std::u16string s = S(a, 0);
       if (s.empty()) throw BasicError(kErrInvalidCall);
       // Units above 32767 come out negative, as the result is a signed 16-bit Integer.
       return Value::Short(static_cast<SHORT>(s[0]));
     }},
    {"Split", 1, 2, [](Program&, Args& a) {
       const std::vector<std::u16string> parts = SplitText(S(a, 0), Has(a, 1) ? S(a, 1) : u" ");
       // The array starts at 0. Empty text gives an array with no elements, whose upper bound is
       // -1, so a macro's loop from LBound to UBound doesn't run.
       SAFEARRAY* sa = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(parts.size()));
       if (!sa) throw BasicError(kErrOutOfMemory);
       for (LONG i = 0; i < static_cast<LONG>(parts.size()); ++i) {
         BSTR b = SysAllocStringLen(parts[i].data(), static_cast<UINT>(parts[i].size()));
         SafeArrayPutElement(sa, &i, b);
         // SafeArrayPutElement stores its own copy of the string, so this one must be freed here.
         SysFreeString(b);
       }
       Value v;
       v.get()->vt = VT_ARRAY | VT_BSTR;
       v.get()->parray = sa;
       return v;
     }},
    {"Join", 1, 2, [](Program&, Args& a) {
       SAFEARRAY* sa = ArrayArg(a, 0);
       if (SafeArrayGetDim(sa) != 1) throw BasicError(kErrInvalidCall);
       const std::u16string sep = Has(a, 1) ? S(a, 1) : u" ";
       // The starting values describe an empty range, so the loop is skipped if the bounds can't
       // be read.
       LONG lo = 0, hi = -1;
       SafeArrayGetLBound(sa, 1, &lo);
       SafeArrayGetUBound(sa, 1, &hi);
       VARTYPE vt = VT_VARIANT;
       SafeArrayGetVartype(sa, &vt);
       std::u16string out;
       for (LONG i = lo; i <= hi; ++i) {
         void* p = nullptr;
         SafeArrayPtrOfIndex(sa, &i, &p);
         VARIANT ref;
         VariantInit(&ref);
         // The element is read in place through a by-reference variant. It owns nothing, so it
         // needs no clearing, and the array keeps its data.
         ref.vt = vt == VT_VARIANT ? (VT_BYREF | VT_VARIANT) : (VT_BYREF | vt);
         ref.byref = p;
         if (i > lo) out += sep;
         out += ToText16(ref);
       }
       return Text16(out);
     }},
    {"Format", 1, 4, [](Program&, Args& a) {
       // Without a pattern, Null stays Null and other values become their ordinary text.
       if (!Has(a, 1)) return IsNullArg(a, 0) ? Value(a[0]) : Value::Text(ToText(A(a, 0)));
       const LONG firstDay = FirstDay(a, 2);
       const LONG firstWeek = Has(a, 3) ? L(a, 3) : 1;
       return FormatValue(A(a, 0), ToText(A(a, 1)), firstDay, firstWeek);
     }},
    // Dates on the platform clock.
    {"Now", 0, 0, [](Program&, Args&) { return DateValue(Now()); }},
    {"Date", 0, 0, [](Program&, Args&) { return DateValue(std::floor(Now())); }},
    {"Time", 0, 0, [](Program&, Args&) { const double n = Now(); return DateValue(n - std::floor(n)); }},
    // The seconds since midnight to the millisecond: a date keeps whole seconds only.
    {"Timer", 0, 0, [](Program&, Args&) {
       SYSTEMTIME t;
       GetLocalTime(&t);
       Value v;
       v.get()->vt = VT_R4;
       v.get()->fltVal = static_cast<float>(t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0);
       return v;
     }},
    {"Year", 1, 1, [](Program&, Args& a) { return Value::Short(static_cast<SHORT>(Parts(a).wYear)); }},
    {"Month", 1, 1, [](Program&, Args& a) { return Value::Short(static_cast<SHORT>(Parts(a).wMonth)); }},
    {"Day", 1, 1, [](Program&, Args& a) { return Value::Short(static_cast<SHORT>(Parts(a).wDay)); }},
    {"Hour", 1, 1, [](Program&, Args& a) { return Value::Short(static_cast<SHORT>(Parts(a).wHour)); }},
    {"Minute", 1, 1, [](Program&, Args& a) { return Value::Short(static_cast<SHORT>(Parts(a).wMinute)); }},
    {"Second", 1, 1, [](Program&, Args& a) { return Value::Short(static_cast<SHORT>(Parts(a).wSecond)); }},
    {"Weekday", 1, 1, [](Program&, Args& a) { return Value::Short(static_cast<SHORT>(Parts(a).wDayOfWeek + 1)); }},
    {"DateSerial", 3, 3, [](Program&, Args& a) { return DateValue(Serial(L(a, 0), L(a, 1), L(a, 2))); }},
    {"TimeSerial", 3, 3, [](Program&, Args& a) {
       // The parts aren't limited to their usual ranges: 1 hour and 90 minutes add up to 9000
       // seconds, which is 02:30.
       return DateValue((L(a, 0) * 3600.0 + L(a, 1) * 60.0 + L(a, 2)) / 86400.0);
     }},
    {"DateAdd", 3, 3, [](Program&, Args& a) {
       const std::string k = Interval(a);
       // Fractions of an interval are dropped toward zero, so adding 1.9 days adds 1 and -1.9
       // takes off 1.
       const double n = std::trunc(D(a, 1));
       const DateParts p = PartsAt(a, 2);
       const double time = TimeOfDay(p.t);
       if (k == "yyyy" || k == "q" || k == "m") {
         const double months = n * (k == "yyyy" ? 12 : k == "q" ? 3 : 1);
         // Bounds the count while it is still a double, so that the cast to LONG and the sum on
         // the next line can't overflow.
         if (std::fabs(months) > 120000) throw BasicError(kErrInvalidCall);
         // Months are counted from year 0 in one number. 31 January 2024 plus one month is 24288 +
         // 0 + 1 = 24289, which splits into year 2024 and month 2, and the day is then cut to 29.
         LONG total = p.t.wYear * 12 + (p.t.wMonth - 1) + static_cast<LONG>(months);
         const LONG y = total / 12, m = total % 12 + 1;
         // Must come before DaysInMonth: a negative total has a negative remainder, and the month
         // taken from it would index outside the table.
         if (y < 100 || y > 9999) throw BasicError(kErrInvalidCall);
         const LONG d = std::min<LONG>(p.t.wDay, DaysInMonth(y, m));  // the month's last day at most
         return DateValue(WithTime(Serial(y, m, d), time));
       }
       double seconds = static_cast<double>(p.seconds());
       if (k == "d" || k == "y" || k == "w") seconds += n * 86400;
       else if (k == "ww") seconds += n * 7 * 86400;
       else if (k == "h") seconds += n * 3600;
       else if (k == "n") seconds += n * 60;
       else seconds += n;
       // Floor keeps the time part between 0 and one day for negative totals too. Six hours before
       // serial 0 is -21600 seconds: day -1 and time 0.75, which WithTime joins as -1.75, the day
       // before at 18:00.
       const double day = std::floor(seconds / 86400);
       const double result = WithTime(day, (seconds - day * 86400) / 86400);
       if (result < -657434 || result >= 2958466) throw BasicError(kErrInvalidCall);
       return DateValue(result);
     }},
    {"DateDiff", 3, 5, [](Program&, Args& a) {
       const std::string k = Interval(a);
       const DateParts x = PartsAt(a, 1), y = PartsAt(a, 2);
       long long r = 0;
       // Counts changes of the calendar year and not elapsed years, so 31 December to 1 January is
       // 1. Quarters and months below work alike, on a running number made from year and part.
       if (k == "yyyy") r = y.t.wYear - x.t.wYear;
       else if (k == "q") r = (y.t.wYear * 4 + (y.t.wMonth - 1) / 3) - (x.t.wYear * 4 + (x.t.wMonth - 1) / 3);
       else if (k == "m") r = (y.t.wYear * 12 + y.t.wMonth) - (x.t.wYear * 12 + x.t.wMonth);
       else if (k == "d" || k == "y") r = static_cast<long long>(y.day - x.day);
       else if (k == "w") r = static_cast<long long>(y.day - x.day) / 7;
       else if (k == "ww") {
         // Week starts crossed: the first day of the week of each date.
         const LONG first = FirstDay(a, 3);
         // Taking off the weekday offset moves both dates to the start of their week, so the
         // difference is a whole multiple of 7. From Saturday to the next Sunday, with weeks
         // starting on Sunday, the offsets are 6 and 0 and the result is 7 / 7 = 1.
         r = (static_cast<long long>(y.day) - WeekdayFrom(y.day, first) -
              (static_cast<long long>(x.day) - WeekdayFrom(x.day, first))) / 7;
       } else {
         const long long unit = k == "h" ? 3600 : k == "n" ? 60 : 1;
         // Both ends are rounded down to the unit before subtracting, so boundaries are counted:
         // 10:59 to 11:01 is one hour, though only two minutes passed.
         r = FloorDiv(y.seconds(), unit) - FloorDiv(x.seconds(), unit);
       }
       // The result is a Long, which differences in seconds exceed after about 68 years.
       if (r < LONG_MIN || r > LONG_MAX) throw BasicError(kErrOverflow);
       return Value::Int(static_cast<LONG>(r));
     }},
    {"DatePart", 2, 4, [](Program&, Args& a) {
       const std::string k = Interval(a);
       const DateParts p = PartsAt(a, 1);
       const LONG first = FirstDay(a, 2);
       LONG r = 0;
       // Base for the day and week of the year. The week adds the weekday offset of 1 January, so
       // week 1 may be short: if that day is a Saturday and weeks start on Sunday, 1 January gives
       // 6 / 7 + 1 = 1 and 2 January gives 7 / 7 + 1 = 2.
       const double janFirst = Serial(p.t.wYear, 1, 1);
       if (k == "yyyy") r = p.t.wYear;
       else if (k == "q") r = (p.t.wMonth - 1) / 3 + 1;
       else if (k == "m") r = p.t.wMonth;
       else if (k == "y") r = static_cast<LONG>(p.day - janFirst) + 1;
       else if (k == "d") r = p.t.wDay;
       else if (k == "w") r = WeekdayFrom(p.day, first) + 1;
       else if (k == "ww") r = static_cast<LONG>((p.day - janFirst + WeekdayFrom(janFirst, first)) / 7) + 1;
       else if (k == "h") r = p.t.wHour;
       else if (k == "n") r = p.t.wMinute;
       else r = p.t.wSecond;
       return Value::Int(r);
     }},
    {"DateValue", 1, 1, [](Program&, Args& a) { return DateValue(PartsAt(a, 0).day); }},
    {"TimeValue", 1, 1, [](Program&, Args& a) { return DateValue(TimeOfDay(PartsAt(a, 0).t)); }},
    {"MonthName", 1, 2, [](Program&, Args& a) {
       const LONG m = L(a, 0);
       if (m < 1 || m > 12) throw BasicError(kErrInvalidCall);
       const std::string name = kMonthNames[m - 1];
       return Value::Text(Has(a, 1) && ToBool(A(a, 1)) ? name.substr(0, 3) : name);
     }},
    {"WeekdayName", 1, 3, [](Program&, Args& a) {
       const LONG w = L(a, 0);
       const LONG first = FirstDay(a, 2);
       if (w < 1 || w > 7) throw BasicError(kErrInvalidCall);
       // The number counts from the chosen first day, so the index is shifted and wrapped. With
       // weeks starting on Monday (2), day 7 gives (6 + 1) % 7 = 0, the table's first name.
       const std::string name = kDayNames[(w - 1 + first - 1) % 7];
       return Value::Text(Has(a, 1) && ToBool(A(a, 1)) ? name.substr(0, 3) : name);
     }},
    // Types.
    {"IsNumeric", 1, 1, [](Program&, Args& a) {
       const VARTYPE t = Deref(A(a, 0)).vt & ~VT_BYREF;
       if (t == VT_BSTR) {
         VARIANT out;
         VariantInit(&out);
         // Text counts as numeric if automation can convert it to Double. The converted value is
         // dropped; being a Double at most, it needs no clearing.
         return Value::Bool(SUCCEEDED(VariantChangeType(&out, &A(a, 0), 0, VT_R8)));
       }
       return Value::Bool(IsNumeric(A(a, 0)) && t != VT_DATE);
     }},
    {"IsEmpty", 1, 1, [](Program&, Args& a) { return Value::Bool((Deref(A(a, 0)).vt & ~VT_BYREF) == VT_EMPTY); }},
    {"IsNull", 1, 1, [](Program&, Args& a) { return Value::Bool(IsNullArg(a, 0)); }},
    {"IsObject", 1, 1, [](Program&, Args& a) { return Value::Bool(IsObjectValue(A(a, 0))); }},
    {"IsArray", 1, 1, [](Program&, Args& a) { return Value::Bool((Deref(A(a, 0)).vt & VT_ARRAY) != 0); }},
    {"IsMissing", 1, 1, [](Program&, Args& a) { return Value::Bool(IsMissing(A(a, 0))); }},
    {"IsDate", 1, 1, [](Program&, Args& a) {
       VARIANT out;
       VariantInit(&out);
       const VARTYPE t = Deref(A(a, 0)).vt & ~VT_BYREF;
       // Only dates and text that converts to a date qualify. A plain number gives False, although
       // CDate can convert one.
       return Value::Bool(t == VT_DATE || (t == VT_BSTR && SUCCEEDED(VariantChangeType(&out, &A(a, 0), 0, VT_DATE))));
     }},
    {"IsError", 1, 1, [](Program&, Args& a) { return Value::Bool((Deref(A(a, 0)).vt & ~VT_BYREF) == VT_ERROR && !IsMissing(A(a, 0))); }},
    // Choices: every argument is evaluated, as the language does.
    {"IIf", 3, 3, [](Program&, Args& a) { return Value(a[ToBool(A(a, 0)) ? 1 : 2]); }},
    {"Choose", 2, 64, [](Program&, Args& a) {
       const double i = std::trunc(D(a, 0));
       Value none;
       none.get()->vt = VT_NULL;
       // The selector itself is a[0], so a choice's number is also its index and the list size is
       // the first invalid one. With two choices the size is 3, and Choose(3, ...) returns Null.
       // Comparing as doubles keeps huge selectors away from the cast below.
       if (i < 1 || i >= static_cast<double>(a.size())) return none;
       return Value(a[static_cast<size_t>(i)]);
     }},
    {"TypeName", 1, 1, [](Program& p, Args& a) { return TypeNameOf(p, A(a, 0)); }},
    {"VarType", 1, 1, [](Program&, Args& a) {
       // The array bit is kept, so an array of strings gives 8192 + 8 = 8200, which a macro can
       // test as vbArray + vbString.
       const VARTYPE t = Deref(A(a, 0)).vt & ~VT_BYREF;
       return Value::Short(static_cast<SHORT>(t));
     }},
    // Arrays.
    {"LBound", 1, 2, [](Program&, Args& a) { return Bound(a, false); }},
    {"UBound", 1, 2, [](Program&, Args& a) { return Bound(a, true); }},
    {"Array", 0, 64, [](Program&, Args& a) {
       SAFEARRAY* sa = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(a.size()));
       if (!sa) throw BasicError(kErrOutOfMemory);
       for (LONG i = 0; i < static_cast<LONG>(a.size()); ++i) {
         Value item;
         item.Copy(A(a, static_cast<size_t>(i)));
         // The array gets its own copy of the element, so item can release its own at the end of
         // each turn.
         SafeArrayPutElement(sa, &i, item.get());
       }
       Value v;
       v.get()->vt = VT_ARRAY | VT_VARIANT;
       v.get()->parray = sa;
       return v;
     }},
    // The host.
    {"MsgBox", 1, 3, [](Program& p, Args& a) {
       const std::string title = Has(a, 2) ? ToText(A(a, 2)) : std::string();
       return Value::Short(static_cast<SHORT>(p.Host().ShowBox(ToText(A(a, 0)), Has(a, 1) ? static_cast<UINT>(L(a, 1)) : 0, title)));
     }},
    {"InputBox", 1, 3, [](Program& p, Args& a) {
       std::string answer;
       // If the host reports no answer, whatever it may have written is cleared, so the macro gets
       // empty text.
       if (!p.Host().InputBox(ToText(A(a, 0)), Has(a, 1) ? ToText(A(a, 1)) : std::string(),
                              Has(a, 2) ? ToText(A(a, 2)) : std::string(), &answer))
         answer.clear();
       return Value::Text(answer);
     }},
    {"DoEvents", 0, 0, [](Program& p, Args&) {
       p.Host().DoEvents();
       return Value::Short(0);
     }},
    {"CreateObject", 1, 2, [](Program&, Args& a) {
       const std::u16string progId = S(a, 0);
       CLSID clsid;
       IDispatch* object = nullptr;
       // An unknown ProgID, a failed creation and a null object all end in the same error. Only
       // in-process servers are asked for.
       if (FAILED(CLSIDFromProgID(progId.c_str(), &clsid)) ||
           FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object))) ||
           !object)
         throw BasicError(kErrCannotCreate);
       Value v = Value::Object(object);
       // Gives up the reference received from CoCreateInstance, which relies on Value::Object
       // having taken its own.
       object->Release();
       return v;
     }},
    {"RGB", 3, 3, [](Program&, Args& a) {
       auto part = [&](size_t i) { return std::clamp<LONG>(L(a, i), 0, 255); };
       // Red sits in the lowest byte and blue in the third, so RGB(0, 0, 255) is 16711680, the
       // value of vbBlue. Parts outside 0 to 255 were clamped, so they can't spill into a
       // neighbour.
       return Value::Int(part(0) | (part(1) << 8) | (part(2) << 16));
     }},
};

struct Constant {
  const char* name;
  LONG value;
};
// Values are kept as LONG here. FindBuiltinConstant decides whether the macro sees an Integer or a
// Long.
const Constant kConstants[] = {
    {"vbOKOnly", 0}, {"vbOKCancel", 1}, {"vbAbortRetryIgnore", 2}, {"vbYesNoCancel", 3}, {"vbYesNo", 4},
    {"vbRetryCancel", 5}, {"vbCritical", 16}, {"vbQuestion", 32}, {"vbExclamation", 48}, {"vbInformation", 64},
    {"vbDefaultButton1", 0}, {"vbDefaultButton2", 256}, {"vbDefaultButton3", 512}, {"vbApplicationModal", 0},
    {"vbSystemModal", 4096}, {"vbOK", 1}, {"vbCancel", 2}, {"vbAbort", 3}, {"vbRetry", 4}, {"vbIgnore", 5},
    {"vbYes", 6}, {"vbNo", 7}, {"vbEmpty", 0}, {"vbNull", 1}, {"vbInteger", 2}, {"vbLong", 3}, {"vbSingle", 4},
    {"vbDouble", 5}, {"vbCurrency", 6}, {"vbDate", 7}, {"vbString", 8}, {"vbObject", 9}, {"vbError", 10},
    {"vbBoolean", 11}, {"vbVariant", 12}, {"vbByte", 17}, {"vbArray", 8192}, {"vbObjectError", -2147221504},
    {"vbBinaryCompare", 0}, {"vbTextCompare", 1}, {"vbSunday", 1}, {"vbMonday", 2}, {"vbTuesday", 3},
    {"vbWednesday", 4}, {"vbThursday", 5}, {"vbFriday", 6}, {"vbSaturday", 7}, {"vbBlack", 0}, {"vbRed", 255},
    {"vbGreen", 65280}, {"vbBlue", 16711680}, {"vbWhite", 16777215},
};
// These texts end at their first zero character, so the entry for vbNullChar measures as empty and
// FindBuiltinConstant has to give its length of 1 itself.
const struct {
  const char* name;
  const char16_t* text;
} kTextConstants[] = {{"vbCrLf", u"\r\n"}, {"vbNewLine", u"\r\n"}, {"vbCr", u"\r"}, {"vbLf", u"\n"},
                      {"vbTab", u"\t"}, {"vbNullString", u""}, {"vbNullChar", u"\0"}, {"vbBack", u"\b"}};

}  // namespace

// Scans the table from the start and returns the row's index, or -1 if the name isn't a built-in.
int FindBuiltin(const std::string& lowerName) {
  for (size_t i = 0; i < std::size(kBuiltins); ++i)
    if (SameName(kBuiltins[i].name, lowerName)) return static_cast<int>(i);
  return -1;
}

// The index isn't checked, so the -1 of a failed FindBuiltin must never get here.
const Builtin& BuiltinAt(int index) { return kBuiltins[index]; }

// Leaves value untouched when it returns false. Numbers that fit 16 bits become Integer and the
// rest Long, so vbRed (255) is an Integer and vbGreen (65280) a Long.
bool FindBuiltinConstant(const std::string& lowerName, Value* value) {
  for (const Constant& c : kConstants)
    if (SameName(c.name, lowerName)) {
      *value = c.value >= -32768 && c.value <= 32767 ? Value::Short(static_cast<SHORT>(c.value)) : Value::Int(c.value);
      return true;
    }
  for (const auto& c : kTextConstants)
    if (SameName(c.name, lowerName)) {
      *value = Text16(std::u16string(c.text, SameName(c.name, "vbNullChar") ? 1 : std::char_traits<char16_t>::length(c.text)));
      return true;
    }
  // From here on names are compared exactly, so the caller must really pass them in lower case.
  // True is -1, with all bits set, which lets Not turn it into 0.
  if (lowerName == "vbtrue") return *value = Value::Short(-1), true;
  if (lowerName == "vbfalse") return *value = Value::Short(0), true;
  if (lowerName == "empty") return *value = Value(), true;
  if (lowerName == "null") {
    *value = Value();
    // A fresh Value is Empty, and Null differs from it only by this type tag.
    value->get()->vt = VT_NULL;
    return true;
  }
  return false;
}

}  // namespace yrel::vba::basic
