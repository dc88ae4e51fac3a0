// What the automation host relies on of the FCS method-development
// document. Run against the double now; the real document must pass the
// same checks when it comes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "automation/testing/FakeFluxpanelDocument.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/CountedDispatch.h"

namespace {

using kqv::testing::FakeFluxpanelDocument;

// A root automation object that answers ExternalDarvoObject (11) with a
// document, or with none.
class Root final : public yrel::com::testing::CountedDispatch {
 public:
  Root() : CountedDispatch(IID_IDispatch) {}
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id != 11) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_DISPATCH;
    result->pdispVal = darvo;
    // The result carries a reference of its own, which the caller releases. Without a document the
    // answer is still S_OK, with a VT_DISPATCH that holds null.
    if (darvo) darvo->AddRef();
    return S_OK;
  }
  // Borrowed: the root holds no reference here and adds one only for each answer it gives out.
  IDispatch* darvo = nullptr;
};

class FluxpanelDocumentConformance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(FakeFluxpanelDocument::RegisterDocumentClass(&cookie), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"FLUXPANEL.DOCUMENT", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&document)),
              S_OK);
  }
  void TearDown() override {
    // Null when SetUp stopped early. The document goes before its class is revoked and before the
    // apartment ends.
    if (document) document->Release();
    FakeFluxpanelDocument::RevokeDocumentClass(cookie);
    CoUninitialize();
  }
  HRESULT Invoke(DISPID id, std::vector<VARIANT> args, VARIANT* result) {
    DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return document->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
  }
  // Reads a yes or no answer as a number, whether it came as VT_BOOL or VT_I2: VARIANT_TRUE
  // becomes -1 and VARIANT_FALSE 0, the values the tests compare with.
  SHORT Flag(DISPID id, std::vector<VARIANT> args = {}) {
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Invoke(id, std::move(args), &result), S_OK) << id;
    VariantChangeType(&result, &result, 0, VT_I2);
    return result.iVal;
  }
  // Adds no reference, and no one clears the VARIANT, so the document must add its own if it keeps
  // the object. That makes the reference counts below meaningful.
  static VARIANT Object(IDispatch* object) {
    VARIANT v;
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    return v;
  }

  DWORD cookie = 0;
  IDispatch* document = nullptr;
};

TEST_F(FluxpanelDocumentConformance, PagesOpenOnlyWhileTheDocumentHoldsARoot) {
  const std::vector<DISPID> pages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18};
  for (DISPID page : pages) EXPECT_EQ(Flag(page), 0) << "no root: " << page;
  Root withoutDarvo;
  EXPECT_EQ(Flag(12, {Object(&withoutDarvo)}), 0) << "a root without the data server's document";
  EXPECT_EQ(Flag(1), 0);
  Root root;
  Root darvo;
  root.darvo = &darvo;
  EXPECT_EQ(Flag(12, {Object(&root)}), -1);
  for (DISPID page : pages) EXPECT_EQ(Flag(page), -1) << page;
  // An object of this kind counts 1 while only the test has it, so anything above 1 is the
  // document's hold. How many references it takes is left open.
  EXPECT_GT(root.refs, 1u) << "the root is held";
  EXPECT_GT(darvo.refs, 1u) << "and the data server's document taken from it";
  // Letting go is a success too and answers -1, although the pages no longer open afterwards.
  EXPECT_EQ(Flag(12, {Object(nullptr)}), -1);
  EXPECT_EQ(root.refs, 1u) << "null lets go";
  EXPECT_EQ(darvo.refs, 1u);
  EXPECT_EQ(Flag(1), 0);
}

TEST_F(FluxpanelDocumentConformance, TheEventHandlerIsHeldOnceAndTheVersionComesFromTheVersionBlock) {
  Root first, second;
  VARIANT none;
  VariantInit(&none);
  ASSERT_EQ(Invoke(13, {Object(&first)}, &none), S_OK);
  EXPECT_EQ(first.refs, 2u);
  ASSERT_EQ(Invoke(13, {Object(&second)}, &none), S_OK);
  EXPECT_EQ(first.refs, 1u) << "the one held before is released";
  EXPECT_EQ(second.refs, 2u);
  // Member 14 takes no argument and drops the handler held now, so the second one's count falls
  // from 2 to 1.
  ASSERT_EQ(Invoke(14, {}, &none), S_OK);
  EXPECT_EQ(second.refs, 1u);
  VARIANT version;
  VariantInit(&version);
  ASSERT_EQ(Invoke(17, {}, &version), S_OK);
  ASSERT_EQ(version.vt, VT_BSTR);
  EXPECT_TRUE(std::regex_match(yrel::com::BstrToUtf8(version.bstrVal), std::regex(R"(\d+\.\d+\.\d+\.\d+)")))
      << "the neutral block's FileVersion: " << yrel::com::BstrToUtf8(version.bstrVal);
  VariantClear(&version);
}

}  // namespace
