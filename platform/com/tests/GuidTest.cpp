/*
 * Checks the conversions between GUIDs and their braced text, the identifiers of the basic
 * interfaces, and the HRESULT macros. One sample GUID serves the formatting and parsing tests, so
 * text made in one direction can be compared with the value read in the other.
 */
#include <gtest/gtest.h>

#include "platform/com/Com.h"

namespace {
DEFINE_GUID(kSample, 0x4D7EC780, 0xDA4C, 0x11CF, 0x9F, 0x80, 0x00, 0x00, 0x92, 0x90, 0x2E, 0xE9);
}

TEST(Guid, FormatsAsBracedUpperCaseText) {
  EXPECT_EQ(yrel::com::GuidToString(kSample), "{4D7EC780-DA4C-11CF-9F80-000092902EE9}");
  // 38 characters and the terminator make 39, and the returned count includes the terminator.
  OLECHAR text[39];
  ASSERT_EQ(StringFromGUID2(kSample, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{4D7EC780-DA4C-11CF-9F80-000092902EE9}");
  EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0) << "a buffer one short is refused";
}

TEST(Guid, ParsesItsTextInEitherCaseAndRoundTrips) {
  CLSID parsed;
  ASSERT_EQ(CLSIDFromString(u"{4d7ec780-da4c-11cf-9f80-000092902ee9}", &parsed), S_OK);
  EXPECT_TRUE(IsEqualGUID(parsed, kSample));
  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(parsed, &text), S_OK);
  GUID again;
  EXPECT_EQ(IIDFromString(text, &again), S_OK);
  // StringFromCLSID allocates the text with the task allocator, so the caller frees it.
  CoTaskMemFree(text);
  EXPECT_EQ(again, kSample);
}

TEST(Guid, MalformedTextIsRefusedAndLeavesTheTargetAlone) {
  // In turn: no braces, no closing brace, a trailing character, a plus for a hyphen, a non-hex
  // digit, empty braces and no text.
  const char* bad[] = {"4D7EC780-DA4C-11CF-9F80-000092902EE9",    "{4D7EC780-DA4C-11CF-9F80-000092902EE9",
                       "{4D7EC780-DA4C-11CF-9F80-000092902EE9}x", "{4D7EC780-DA4C-11CF-9F80+000092902EE9}",
                       "{4D7EC78G-DA4C-11CF-9F80-000092902EE9}",  "{}", ""};
  for (const char* text : bad) {
    GUID g = kSample;
    EXPECT_FALSE(yrel::com::GuidFromString(text, &g)) << text;
    EXPECT_EQ(g, kSample) << text;
  }
  CLSID clsid;
  EXPECT_EQ(CLSIDFromString(u"{nonsense}", &clsid), CO_E_CLASSSTRING);
  // The same malformed text gives a different code here than from CLSIDFromString.
  EXPECT_EQ(IIDFromString(u"{nonsense}", &clsid), E_INVALIDARG);
}

TEST(Guid, InterfacesCarryTheirWellKnownIids) {
  EXPECT_EQ(yrel::com::GuidToString(__uuidof(IUnknown)), "{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(yrel::com::GuidToString(__uuidof(IDispatch)), "{00020400-0000-0000-C000-000000000046}");
  EXPECT_EQ(yrel::com::GuidToString(IID_IClassFactory), "{00000001-0000-0000-C000-000000000046}");
  EXPECT_FALSE(IsEqualIID(IID_IUnknown, IID_IDispatch));
}

TEST(HResult, MacrosClassifyAndBuildCodes) {
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_EQ(HRESULT_FROM_WIN32(5), E_ACCESSDENIED);
  // Zero stays success instead of becoming a failure code with the Win32 facility.
  EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
  // Severity 1, facility 2 and code 5 combine to 0x80020005.
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_DISPATCH, 5), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(HRESULT_FACILITY(DISP_E_OVERFLOW), FACILITY_DISPATCH);
  EXPECT_EQ(HRESULT_CODE(E_INVALIDARG), 0x57);
}
