/*
 * Pins down the ownership rules of the smart pointer, variant and string wrappers. The pointer
 * test counts references on a small object after each copy, move and release; the others check
 * which automation type a value gets, and that copies own their data and can hand it over.
 */
#include <gtest/gtest.h>

#include "platform/atl/AtlBase.h"

namespace {

// A plain object to count references on.
class CPlain : public CComObjectRootEx<CComSingleThreadModel>, public ISupportErrorInfoImpl<&IID_IDispatch> {
 public:
  BEGIN_COM_MAP(CPlain)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  END_COM_MAP()
};

// Release returns the remaining count, so the pair reads it and leaves it as it was.
ULONG References(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST(CComPtr, HoldsOneReferenceAndReleasesIt) {
  CComObject<CPlain>* plain = nullptr;
  ASSERT_EQ(CComObject<CPlain>::CreateInstance(&plain), S_OK);
  // CreateInstance returns an object with a count of 0. Without this reference the last smart
  // pointer to go would destroy it before the final check.
  plain->AddRef();
  {
    CComPtr<ISupportErrorInfo> a(plain);
    EXPECT_EQ(References(plain), 2u);
    CComPtr<ISupportErrorInfo> b = a;
    EXPECT_EQ(References(plain), 3u);
    // A move hands the reference over: the count stays at 3 and b is empty.
    CComPtr<ISupportErrorInfo> c = std::move(b);
    EXPECT_EQ(References(plain), 3u);
    EXPECT_EQ(b, nullptr);
    a = c;  // same object: no change
    EXPECT_EQ(References(plain), 3u);
    c.Release();
    EXPECT_EQ(References(plain), 2u);

    CComQIPtr<IDispatch> none(a.p);  // not one of its interfaces
    EXPECT_FALSE(none);
    // The cast hides the interface type, so the pointer has to query for it.
    CComQIPtr<ISupportErrorInfo> same(static_cast<IUnknown*>(a.p));
    EXPECT_TRUE(same.IsEqualObject(a));
    // One each for plain, a and same; b was moved from, c released, and none stayed empty.
    EXPECT_EQ(References(plain), 3u);
  }
  EXPECT_EQ(plain->Release(), 0u);
}

TEST(CComVariant, ConstructorsPickTheAutomationType) {
  struct Case {
    CComVariant value;
    VARTYPE vt;
  };
  const Case cases[] = {
      {CComVariant(true), VT_BOOL},         {CComVariant(5), VT_I4},
      {CComVariant(SHORT(5)), VT_I2},       {CComVariant(BYTE(5)), VT_UI1},
      {CComVariant(ULONG(5)), VT_UI4},      {CComVariant(LONGLONG(5)), VT_I8},
      {CComVariant(1.5f), VT_R4},           {CComVariant(1.5), VT_R8},
      {CComVariant(2.0, VT_DATE), VT_DATE}, {CComVariant(E_FAIL, VT_ERROR), VT_ERROR},
      {CComVariant(u"text"), VT_BSTR},      {CComVariant("text"), VT_BSTR},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.vt, c.vt);
  EXPECT_EQ(CComVariant(true).boolVal, VARIANT_TRUE);
  EXPECT_TRUE(CComVariant("µm") == CComVariant(u"µm"));  // UTF-8 in, UTF-16 held
  EXPECT_FALSE(CComVariant(5) == CComVariant(SHORT(5)));  // equal values of other types differ

  CComVariant text("12");
  ASSERT_EQ(text.ChangeType(VT_I4), S_OK);
  EXPECT_TRUE(text == CComVariant(12));
  CComVariant copy = text;
  VARIANT out;
  VariantInit(&out);
  // Detach moves the value into out and leaves copy empty.
  ASSERT_EQ(copy.Detach(&out), S_OK);
  EXPECT_EQ(copy.vt, VT_EMPTY);
  EXPECT_EQ(out.lVal, 12);
}

TEST(CComBSTR, OwnsAndJoinsText) {
  CComBSTR text(u"ab");
  text += u"cd";
  ASSERT_EQ(text.Append(CComBSTR(std::string_view("éf"))), S_OK);
  // Counts UTF-16 units: two each from ab, cd and éf. In UTF-8 the é alone takes two bytes.
  EXPECT_EQ(text.Length(), 6u);
  EXPECT_EQ(text.ToUtf8(), "abcdéf");
  CComBSTR copy = text;
  EXPECT_TRUE(copy == text);
  // Equal text in separate buffers, so each wrapper can free its own.
  EXPECT_NE(copy.m_str, text.m_str);
  BSTR out = nullptr;
  ASSERT_EQ(copy.CopyTo(&out), S_OK);
  EXPECT_EQ(SysStringLen(out), 6u);
  SysFreeString(out);
  CComBSTR empty;
  EXPECT_TRUE(empty == u"");
  EXPECT_EQ(empty.Length(), 0u);
}

}  // namespace
