/*
 * Checks the VARIANT functions and the OLE date conversions against tables of inputs and expected
 * results. Var builds a source value and frees it, VariantChangeType converts it into a second
 * VARIANT, and Show turns that into text holding both type and value, so one string comparison
 * catches either being wrong. The later tests cover what a table can't show well: conversion in
 * place, references, who owns a string after a copy, and types that can't be cleared. The date
 * test converts each time both ways and compares its parts down to the hour.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/com/Com.h"

namespace {

// Makes VARIANTs for the tables; each owns what it holds.
struct Var {
  VARIANT v;
  Var() { VariantInit(&v); }
  // Frees a held string. For a VT_BYREF value VariantClear leaves the referenced data alone, so a
  // Var may also hold a reference to a local.
  ~Var() { VariantClear(&v); }
  static Var I1(CHAR x) { Var r; r.v.vt = VT_I1; r.v.cVal = x; return r; }
  static Var UI1(BYTE x) { Var r; r.v.vt = VT_UI1; r.v.bVal = x; return r; }
  static Var I2(SHORT x) { Var r; r.v.vt = VT_I2; r.v.iVal = x; return r; }
  static Var UI2(USHORT x) { Var r; r.v.vt = VT_UI2; r.v.uiVal = x; return r; }
  static Var I4(LONG x) { Var r; r.v.vt = VT_I4; r.v.lVal = x; return r; }
  static Var UI4(ULONG x) { Var r; r.v.vt = VT_UI4; r.v.ulVal = x; return r; }
  static Var R4(float x) { Var r; r.v.vt = VT_R4; r.v.fltVal = x; return r; }
  static Var R8(double x) { Var r; r.v.vt = VT_R8; r.v.dblVal = x; return r; }
  static Var Date(double x) { Var r; r.v.vt = VT_DATE; r.v.date = x; return r; }
  // VARIANT_TRUE is -1, not 1, which is why the BOOL rows of the table expect -1.
  static Var Bool(bool x) { Var r; r.v.vt = VT_BOOL; r.v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return r; }
  // The string is allocated here and belongs to the Var, whose destructor frees it.
  static Var Str(const char16_t* x) { Var r; r.v.vt = VT_BSTR; r.v.bstrVal = SysAllocString(x); return r; }
  static Var Null() { Var r; r.v.vt = VT_NULL; return r; }
  static Var Error(SCODE x) { Var r; r.v.vt = VT_ERROR; r.v.scode = x; return r; }
  // Takes over the value and empties the source; otherwise both destructors would free the same
  // string. Declaring it also removes the copy constructor, so a Var can't be copied bit by bit by
  // mistake.
  Var(Var&& o) noexcept : v(o.v) { VariantInit(&o.v); }
};

// The value of a converted VARIANT as text, for one comparison per case.
std::string Show(const VARIANT& v) {
  // The type name comes first, so a right number in a wrong type still fails: "I2 2" is not "I4
  // 2".
  switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_NULL: return "null";
    case VT_I1: return "I1 " + std::to_string(v.cVal);
    case VT_UI1: return "UI1 " + std::to_string(v.bVal);
    case VT_I2: return "I2 " + std::to_string(v.iVal);
    case VT_UI2: return "UI2 " + std::to_string(v.uiVal);
    case VT_I4: return "I4 " + std::to_string(v.lVal);
    case VT_UI4: return "UI4 " + std::to_string(v.ulVal);
    case VT_I8: return "I8 " + std::to_string(v.llVal);
    // Nine significant digits tell any two floats apart, and the 17 used for R8 do the same for
    // doubles, so a result off by one bit shows up.
    case VT_R4: { char b[64]; snprintf(b, sizeof b, "R4 %.9g", v.fltVal); return b; }
    case VT_R8: { char b[64]; snprintf(b, sizeof b, "R8 %.17g", v.dblVal); return b; }
    case VT_DATE: { char b[64]; snprintf(b, sizeof b, "DATE %.9g", v.date); return b; }
    case VT_BOOL: return "BOOL " + std::to_string(v.boolVal);
    case VT_BSTR: return "BSTR '" + yrel::com::BstrToUtf8(v.bstrVal) + "'";
    case VT_ERROR: return "ERROR " + std::to_string(v.scode);
    // Types without a case, among them references, show their bare type number.
    default: return "vt " + std::to_string(v.vt);
  }
}

// One row of the conversion table. The flags come last with a default, so a row needs to give them
// only when they matter, as VARIANT_ALPHABOOL does for 'False' in place of '0'.
struct Case {
  const char* name;
  Var source;
  VARTYPE target;
  HRESULT hr;
  std::string expected;  // Show() of the result when hr is S_OK
  USHORT flags = 0;
};

}  // namespace

// Text rows: spaces around a number and thousands commas are dropped, so " 1,234 " gives 1234,
// while a second decimal point is a type mismatch. &H1F is 1*16+15 = 31 and &O17 is 1*8+7 = 15.
// "true" converts to BOOL but not to I4. For dates, day 0 is 30 December 1899, so 2.0 is 1 January
// 1900, and the fraction is the time of day: 36526.75 is 1 January 2000, 18:00.
TEST(VariantChangeType, ConvertsWithTheAutomationRules) {
  // Number rows: rounding comes before the range check. 2147483647.5 rounds to 2147483648 and
  // overflows, while 2147483647.4 rounds down and fits; 255.5 becomes 256 and is past UI1, and
  // -0.4 becomes 0 and fits. A BOOL is not range checked that way: true gives 255 as UI1, where an
  // I2 of -1 overflows.
  Case cases[] = {
      // Integers between sizes: range checked.
      {"I4 fits I2", Var::I4(-32768), VT_I2, S_OK, "I2 -32768"},
      {"I4 past I2", Var::I4(32768), VT_I2, DISP_E_OVERFLOW, ""},
      {"negative to UI1", Var::I2(-1), VT_UI1, DISP_E_OVERFLOW, ""},
      {"UI4 past I4", Var::UI4(0x80000000u), VT_I4, DISP_E_OVERFLOW, ""},
      {"UI4 to I8", Var::UI4(0xFFFFFFFFu), VT_I8, S_OK, "I8 4294967295"},
      {"I1 to UI2", Var::I1(100), VT_UI2, S_OK, "UI2 100"},
      {"UI1 255 to I1", Var::UI1(255), VT_I1, DISP_E_OVERFLOW, ""},
      // Reals to integers: banker's rounding, then range.
      {"2.5 rounds to even", Var::R8(2.5), VT_I4, S_OK, "I4 2"},
      {"3.5 rounds to even", Var::R8(3.5), VT_I4, S_OK, "I4 4"},
      {"-2.5 rounds to even", Var::R8(-2.5), VT_I2, S_OK, "I2 -2"},
      {"2.6 rounds up", Var::R4(2.6f), VT_I4, S_OK, "I4 3"},
      {"R8 past I4", Var::R8(2147483647.5), VT_I4, DISP_E_OVERFLOW, ""},
      {"R8 at I4 max", Var::R8(2147483647.4), VT_I4, S_OK, "I4 2147483647"},
      {"R8 at UI1 edge", Var::R8(255.5), VT_UI1, DISP_E_OVERFLOW, ""},
      {"-0.4 to UI1", Var::R8(-0.4), VT_UI1, S_OK, "UI1 0"},
      {"NaN to I4", Var::R8(std::nan("")), VT_I4, DISP_E_OVERFLOW, ""},
      {"R8 past R4", Var::R8(1e39), VT_R4, DISP_E_OVERFLOW, ""},
      {"R8 to R4", Var::R8(0.5), VT_R4, S_OK, "R4 0.5"},
      {"DATE to I4 rounds", Var::Date(36526.75), VT_I4, S_OK, "I4 36527"},
      // Booleans: -1 and 0.
      {"I4 7 to BOOL", Var::I4(7), VT_BOOL, S_OK, "BOOL -1"},
      {"R8 0 to BOOL", Var::R8(0.0), VT_BOOL, S_OK, "BOOL 0"},
      {"BOOL to I4", Var::Bool(true), VT_I4, S_OK, "I4 -1"},
      {"BOOL to R8", Var::Bool(true), VT_R8, S_OK, "R8 -1"},
      {"BOOL to UI1 sets all bits", Var::Bool(true), VT_UI1, S_OK, "UI1 255"},
      {"BOOL to BSTR", Var::Bool(true), VT_BSTR, S_OK, "BSTR '-1'"},
      {"BOOL to BSTR by name", Var::Bool(false), VT_BSTR, S_OK, "BSTR 'False'", VARIANT_ALPHABOOL},
      // Numbers to text.
      {"I4 to BSTR", Var::I4(-42), VT_BSTR, S_OK, "BSTR '-42'"},
      {"R8 to BSTR", Var::R8(0.1), VT_BSTR, S_OK, "BSTR '0.1'"},
      {"R8 with 15 digits", Var::R8(1.0 / 3.0), VT_BSTR, S_OK, "BSTR '0.333333333333333'"},
      {"R8 large", Var::R8(1e20), VT_BSTR, S_OK, "BSTR '1E+20'"},
      {"R8 small", Var::R8(0.00001), VT_BSTR, S_OK, "BSTR '1E-05'"},
      {"R8 integral", Var::R8(1234567.0), VT_BSTR, S_OK, "BSTR '1234567'"},
      {"R8 negative zero", Var::R8(-0.0), VT_BSTR, S_OK, "BSTR '0'"},
      {"R4 with 7 digits", Var::R4(0.1f), VT_BSTR, S_OK, "BSTR '0.1'"},
      {"DATE to BSTR", Var::Date(36526.5), VT_BSTR, S_OK, "BSTR '1/1/2000 12:00:00 PM'"},
      {"DATE day only", Var::Date(2.0), VT_BSTR, S_OK, "BSTR '1/1/1900'"},
      {"DATE time only", Var::Date(0.25), VT_BSTR, S_OK, "BSTR '6:00:00 AM'"},
      // Text to numbers.
      {"BSTR to I4", Var::Str(u" 1,234 "), VT_I4, S_OK, "I4 1234"},
      {"BSTR decimal rounds", Var::Str(u"2.5"), VT_I2, S_OK, "I2 2"},
      {"BSTR exponent", Var::Str(u"1.5E3"), VT_I4, S_OK, "I4 1500"},
      {"BSTR to R8", Var::Str(u"-0.125"), VT_R8, S_OK, "R8 -0.125"},
      {"BSTR trailing minus", Var::Str(u"5-"), VT_I4, S_OK, "I4 -5"},
      {"BSTR parentheses", Var::Str(u"(7)"), VT_I4, S_OK, "I4 -7"},
      {"BSTR hex", Var::Str(u"&H1F"), VT_I4, S_OK, "I4 31"},
      {"BSTR octal", Var::Str(u"&O17"), VT_UI1, S_OK, "UI1 15"},
      {"BSTR past I2", Var::Str(u"40000"), VT_I2, DISP_E_OVERFLOW, ""},
      {"BSTR huge integer to R8", Var::Str(u"123456789012345678901234"), VT_R8, S_OK, "R8 1.2345678901234569e+23"},
      {"BSTR past R8", Var::Str(u"1e400"), VT_R8, DISP_E_OVERFLOW, ""},
      {"BSTR words", Var::Str(u"twelve"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"BSTR empty", Var::Str(u""), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"BSTR comma decimal", Var::Str(u"1.5.2"), VT_R8, DISP_E_TYPEMISMATCH, ""},
      {"BSTR True to BOOL", Var::Str(u"true"), VT_BOOL, S_OK, "BOOL -1"},
      {"BSTR #FALSE# to BOOL", Var::Str(u"#FALSE#"), VT_BOOL, S_OK, "BOOL 0"},
      {"BSTR number to BOOL", Var::Str(u"0.5"), VT_BOOL, S_OK, "BOOL -1"},
      {"BSTR True to I4", Var::Str(u"True"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      // Dates.
      {"BSTR to DATE", Var::Str(u"1/1/2000 6:00 PM"), VT_DATE, S_OK, "DATE 36526.75"},
      {"BSTR ISO to DATE", Var::Str(u"2000-01-02"), VT_DATE, S_OK, "DATE 36527"},
      {"BSTR bad day", Var::Str(u"2/30/2001"), VT_DATE, DISP_E_TYPEMISMATCH, ""},
      {"R8 past DATE", Var::R8(3e6), VT_DATE, DISP_E_OVERFLOW, ""},
      {"I4 to DATE", Var::I4(2), VT_DATE, S_OK, "DATE 2"},
      // Empty, null and errors.
      {"EMPTY to I4", Var(), VT_I4, S_OK, "I4 0"},
      {"EMPTY to BSTR", Var(), VT_BSTR, S_OK, "BSTR ''"},
      {"NULL to I4", Var::Null(), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"NULL to BSTR", Var::Null(), VT_BSTR, DISP_E_TYPEMISMATCH, ""},
      {"I4 to EMPTY", Var::I4(3), VT_EMPTY, S_OK, "empty"},
      {"ERROR to I4", Var::Error(DISP_E_PARAMNOTFOUND), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"ERROR to ERROR", Var::Error(E_FAIL), VT_ERROR, S_OK, "ERROR " + std::to_string(E_FAIL)},
      {"I4 to DISPATCH", Var::I4(1), VT_DISPATCH, DISP_E_TYPEMISMATCH, ""},
      {"to VARIANT", Var::I4(1), VT_VARIANT, DISP_E_BADVARTYPE, ""},
      {"to a reference", Var::I4(1), VT_I4 | VT_BYREF, DISP_E_TYPEMISMATCH, ""},
  };
  for (Case& c : cases) {
    VARIANT out;
    // A fresh empty target for each row; the VT_EMPTY check after a failure relies on it.
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &c.source.v, c.flags, c.target);
    EXPECT_EQ(hr, c.hr) << c.name;
    // The else belongs to this if: gtest's macro closes its own if/else inside, so it can't
    // capture the one that follows.
    if (hr == S_OK) EXPECT_EQ(Show(out), c.expected) << c.name;
    else EXPECT_EQ(out.vt, VT_EMPTY) << c.name << ": a failed conversion leaves the target as it was";
    // Frees the result string of the rows that convert to BSTR.
    VariantClear(&out);
  }
}

TEST(VariantChangeType, ConvertsInPlaceAndKeepsTheSourceOnFailure) {
  Var text = Var::Str(u"123");
  // Source and target are the same VARIANT, so the text has to be read before the number
  // overwrites it.
  ASSERT_EQ(VariantChangeType(&text.v, &text.v, 0, VT_I4), S_OK);
  EXPECT_EQ(Show(text.v), "I4 123");
  Var big = Var::I4(100000);
  // 100000 is past the I2 maximum of 32767; the old value must survive, since there is no other
  // copy of it.
  EXPECT_EQ(VariantChangeType(&big.v, &big.v, 0, VT_I2), DISP_E_OVERFLOW);
  EXPECT_EQ(Show(big.v), "I4 100000");
}

TEST(VariantChangeType, FollowsReferencesToTheirValues) {
  LONG value = 77;
  VARIANT ref;
  VariantInit(&ref);
  // A plain VARIANT, not a Var, because it owns nothing: it only points at the local value.
  ref.vt = VT_I4 | VT_BYREF;
  ref.plVal = &value;
  Var out;
  ASSERT_EQ(VariantChangeType(&out.v, &ref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Show(out.v), "BSTR '77'");
  Var inner = Var::Str(u"2.25");
  VARIANT variantRef;
  VariantInit(&variantRef);
  variantRef.vt = VT_VARIANT | VT_BYREF;
  variantRef.pvarVal = &inner.v;
  // out still holds the string '77' from the first conversion, which this one has to replace with
  // the number.
  ASSERT_EQ(VariantChangeType(&out.v, &variantRef, 0, VT_R8), S_OK);
  EXPECT_EQ(Show(out.v), "R8 2.25");
  EXPECT_EQ(Show(inner.v), "BSTR '2.25'") << "the referenced value is not touched";
}

TEST(VariantChangeType, IgnoresTheProcessLocaleAndRoundingMode) {
  // Rounding upward would turn 2.5 into 3 if the conversion followed the mode of the thread; the
  // expected 2 shows that it rounds to even by itself.
  std::fesetround(FE_UPWARD);
  Var half = Var::R8(2.5);
  Var out;
  // A non-fatal check, so the test can't return here and leave the upward mode set for the tests
  // after it.
  EXPECT_EQ(VariantChangeType(&out.v, &half.v, 0, VT_I4), S_OK);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(Show(out.v), "I4 2");
}

TEST(Variant, CopyDuplicatesStringsAndClearFreesThem) {
  Var a = Var::Str(u"text");
  Var b;
  ASSERT_EQ(VariantCopy(&b.v, &a.v), S_OK);
  // Different pointers prove a real copy. With a shared string, clearing b would also free the
  // text that a is read from below.
  EXPECT_NE(b.v.bstrVal, a.v.bstrVal);
  EXPECT_EQ(Show(b.v), "BSTR 'text'");
  EXPECT_EQ(VariantClear(&b.v), S_OK);
  EXPECT_EQ(b.v.vt, VT_EMPTY);
  EXPECT_EQ(Show(a.v), "BSTR 'text'");
}

TEST(Variant, CopyIndTakesTheReferencedValue) {
  BSTR s = SysAllocString(u"referenced");
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BSTR | VT_BYREF;
  ref.pbstrVal = &s;
  Var plain, deep;
  // A plain copy of a reference copies the pointer, so plain still refers to s; VariantCopyInd
  // below follows it and makes a string of its own.
  ASSERT_EQ(VariantCopy(&plain.v, &ref), S_OK);
  EXPECT_EQ(plain.v.vt, VT_BSTR | VT_BYREF);
  EXPECT_EQ(plain.v.pbstrVal, &s);
  ASSERT_EQ(VariantCopyInd(&deep.v, &ref), S_OK);
  EXPECT_EQ(Show(deep.v), "BSTR 'referenced'");
  EXPECT_NE(deep.v.bstrVal, s);
  // s belongs to this test. Neither copy frees it: plain only refers to it and deep has its own
  // string.
  SysFreeString(s);
}

TEST(Variant, ClearRefusesUnknownTypes) {
  VARIANT v;
  VariantInit(&v);
  // A type number that no VARIANT may hold.
  v.vt = 0x0FFF;
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
  v.vt = VT_VARIANT;
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE) << "a VARIANT never holds a bare VARIANT";
}

TEST(OleDate, SystemTimesRoundTripThroughDates) {
  // Each date is whole days since 30 December 1899 plus the time as a fraction. Before that day
  // the fraction still counts forward from midnight: 6:00 on 29 December is day -1 with 0.25,
  // written -1.25 and not -0.75. The years 9999 and 100 are the ends of the range. The weekday is
  // left 0 in the inputs and doesn't affect the result.
  struct Case { SYSTEMTIME t; double date; } cases[] = {
      {{1899, 12, 0, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 0, 1, 0, 0, 0, 0}, 2.0},
      {{2000, 1, 0, 1, 18, 0, 0, 0}, 36526.75},
      {{1899, 12, 0, 29, 6, 0, 0, 0}, -1.25},
      {{9999, 12, 0, 31, 0, 0, 0, 0}, 2958465.0},
      {{100, 1, 0, 1, 0, 0, 0, 0}, -657434.0},
  };
  for (const Case& c : cases) {
    // Starts far outside the range of dates, so a call that reports success without writing the
    // result is noticed.
    double date = 1e9;
    ASSERT_TRUE(SystemTimeToVariantTime(&c.t, &date)) << c.date;
    EXPECT_DOUBLE_EQ(date, c.date);
    SYSTEMTIME back{};
    ASSERT_TRUE(VariantTimeToSystemTime(date, &back));
    EXPECT_EQ(back.wYear, c.t.wYear);
    EXPECT_EQ(back.wMonth, c.t.wMonth);
    EXPECT_EQ(back.wDay, c.t.wDay);
    EXPECT_EQ(back.wHour, c.t.wHour);
  }
  // 2001 is not a leap year, so 29 February must be refused rather than carried over to 1 March.
  SYSTEMTIME bad = {2001, 2, 0, 29, 0, 0, 0, 0};
  double date;
  EXPECT_FALSE(SystemTimeToVariantTime(&bad, &date));
  SYSTEMTIME t;
  ASSERT_TRUE(VariantTimeToSystemTime(36526.0, &t));
  // Weekdays count from Sunday as 0, so Saturday is 6. The number is worked out from the date
  // alone.
  EXPECT_EQ(t.wDayOfWeek, 6) << "1 January 2000 was a Saturday";
}
