/*
 * Exercises SAFEARRAYs from creation to destruction: bounds and element order, locking, copies of
 * string and variant elements, resizing, and arrays held in VARIANTs. Elements go in and come out
 * as copies, so each test frees what it passed in and what it got back separately from the array.
 * An array placed in a VARIANT belongs to that variant and goes with VariantClear.
 */
#include <gtest/gtest.h>

#include "platform/com/Com.h"

TEST(SafeArray, KeepsBoundsPerDimensionAndTheFirstIndexVariesFastest) {
  SAFEARRAYBOUND bounds[] = {{3, 1}, {2, -1}};  // (1..3, -1..0)
  SAFEARRAY* a = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SafeArrayGetDim(a), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(a), 4u);
  LONG lo, hi;
  ASSERT_EQ(SafeArrayGetLBound(a, 1, &lo), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(a, 1, &hi), S_OK);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  ASSERT_EQ(SafeArrayGetLBound(a, 2, &lo), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(a, 2, &hi), S_OK);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(SafeArrayGetUBound(a, 3, &hi), DISP_E_BADINDEX);
  // Dimension numbers count from 1 in the order given at creation, but the descriptor is reversed:
  // entry 0 describes dimension 2 with its 2 elements.
  EXPECT_EQ(a->rgsabound[0].cElements, 2u) << "the descriptor stores the last dimension first";
  for (LONG j = -1; j <= 0; ++j)
    for (LONG i = 1; i <= 3; ++i) {
      LONG idx[] = {i, j};
      // Each value tells its indices: (1, -1) stores 9 and (1, 0) stores 10. With 3 elements in
      // the first dimension, (1, 0) lies at offset 0 + 3 * 1 = 3.
      LONG value = i * 10 + j;
      ASSERT_EQ(SafeArrayPutElement(a, idx, &value), S_OK);
    }
  LONG* data;
  ASSERT_EQ(SafeArrayAccessData(a, reinterpret_cast<void**>(&data)), S_OK);
  EXPECT_EQ(data[0], 9);   // (1, -1)
  EXPECT_EQ(data[1], 19);  // (2, -1)
  EXPECT_EQ(data[3], 10);  // (1, 0)
  EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED) << "no destruction while the data is accessed";
  ASSERT_EQ(SafeArrayUnaccessData(a), S_OK);
  // The one access has already been ended, so there is no lock left to give back.
  EXPECT_EQ(SafeArrayUnaccessData(a), E_UNEXPECTED);
  LONG outside[] = {4, 0};
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(a, outside, &value), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(a), S_OK);
}

TEST(SafeArray, StringAndVariantElementsRoundTripAsCopies) {
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 2);
  BSTR s = SysAllocString(u"first");
  LONG i0[] = {0};
  // For VT_BSTR the put takes the BSTR itself, not its address, and stores a copy; the get below
  // takes an address and hands out a new string to free.
  ASSERT_EQ(SafeArrayPutElement(strings, i0, s), S_OK);
  SysFreeString(s);
  BSTR got = nullptr;
  ASSERT_EQ(SafeArrayGetElement(strings, i0, &got), S_OK);
  EXPECT_EQ(yrel::com::BstrView(got), u"first");
  SysFreeString(got);

  SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 1, 1);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = strings;
  LONG i1[] = {1};
  ASSERT_EQ(SafeArrayPutElement(variants, i1, &v), S_OK);
  // This also destroys the strings array, which the variant has owned since parray was set.
  VariantClear(&v);  // the array holds its own copy

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(variants, &copy), S_OK);
  // The source goes before the copy is read, so the nested array and its string must have been
  // duplicated at every level.
  ASSERT_EQ(SafeArrayDestroy(variants), S_OK);
  VARTYPE vt;
  ASSERT_EQ(SafeArrayGetVartype(copy, &vt), S_OK);
  EXPECT_EQ(vt, VT_VARIANT);
  VARIANT element;
  ASSERT_EQ(SafeArrayGetElement(copy, i1, &element), S_OK);
  ASSERT_EQ(element.vt, VT_ARRAY | VT_BSTR);
  BSTR inner = nullptr;
  ASSERT_EQ(SafeArrayGetElement(element.parray, i0, &inner), S_OK);
  EXPECT_EQ(yrel::com::BstrView(inner), u"first");
  SysFreeString(inner);
  VariantClear(&element);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, RedimKeepsTheElementsThatRemain) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, 3);
  const char16_t* texts[] = {u"a", u"b", u"c"};
  for (LONG i = 0; i < 3; ++i) {
    BSTR s = SysAllocString(texts[i]);
    ASSERT_EQ(SafeArrayPutElement(a, &i, s), S_OK);
    SysFreeString(s);
  }
  SAFEARRAYBOUND smaller = {2, 0};
  // Shrinking to 2 elements drops "c" at index 2. Growing to 4 afterwards brings that index back
  // as a null string, while "b" at index 1 stays.
  ASSERT_EQ(SafeArrayRedim(a, &smaller), S_OK);
  SAFEARRAYBOUND larger = {4, 0};
  ASSERT_EQ(SafeArrayRedim(a, &larger), S_OK);
  LONG hi;
  SafeArrayGetUBound(a, 1, &hi);
  EXPECT_EQ(hi, 3);
  BSTR got = nullptr;
  LONG i = 1;
  ASSERT_EQ(SafeArrayGetElement(a, &i, &got), S_OK);
  EXPECT_EQ(yrel::com::BstrView(got), u"b");
  SysFreeString(got);
  i = 2;
  ASSERT_EQ(SafeArrayGetElement(a, &i, &got), S_OK);
  EXPECT_EQ(got, nullptr) << "a grown slot starts empty";
  SafeArrayDestroy(a);
}

TEST(SafeArray, VariantsHoldingArraysCopyAndConvertOnlyToTheirOwnType) {
  VARIANT v, copy, other;
  VariantInit(&v);
  VariantInit(&copy);
  VariantInit(&other);
  v.vt = VT_ARRAY | VT_R8;
  v.parray = SafeArrayCreateVector(VT_R8, 0, 2);
  double* d;
  SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&d));
  d[0] = 1.5;
  d[1] = -2.0;
  SafeArrayUnaccessData(v.parray);
  ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
  // The copy has an array of its own, so both variants are cleared at the end.
  EXPECT_NE(copy.parray, v.parray);
  LONG i = 1;
  double x = 0;
  SafeArrayGetElement(copy.parray, &i, &x);
  EXPECT_EQ(x, -2.0);
  // Elements are not converted: doubles become neither an array of longs nor a single long, and
  // only the identical array type is accepted.
  EXPECT_EQ(VariantChangeType(&other, &v, 0, VT_ARRAY | VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&other, &v, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&other, &v, 0, VT_ARRAY | VT_R8), S_OK);
  VariantClear(&v);
  VariantClear(&copy);
  VariantClear(&other);
}

TEST(SafeArray, RefusesBadDescriptions) {
  SAFEARRAYBOUND b = {1, 0};
  EXPECT_EQ(SafeArrayCreate(VT_RECORD, 1, &b), nullptr);
  // An array needs at least one dimension and a bound for it; destroying null, by contrast,
  // succeeds.
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &b), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 1, nullptr), nullptr);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}
