// The renderer texts of kinds 0 to 4: OpenGL kinds describe the library's
// OpenGL (Mesa here), a kind without a usable library, or outside 0..4,
// keeps "Not supported" and empty texts, and nothing stays recorded.
#include "dataserver/render3d/windows/RendererDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/render3d/windows/tests/WindowTestSupport.h"

namespace yrel::testing {
namespace {

// Asks DescribeRenderer for one text of one kind and hands it back as UTF-8 for comparison. A null
// BSTR comes back as "<null>", so the tests can tell it from an empty text. The caller owns the
// BSTR, hence SysFreeString, which accepts null as well.
std::string Describe(LONG kind, RendererText which, HRESULT* hr = nullptr) {
  BSTR text = nullptr;
  const HRESULT result = DescribeRenderer(kind, which, &text);
  if (hr) *hr = result;
  std::string utf8 = text ? yrel::com::BstrToUtf8(text) : "<null>";
  SysFreeString(text);
  return utf8;
}

class RendererDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    RecordingBackEnds::Remove();
    ClearRecordedError();
  }
  void TearDown() override { ClearRecordedError(); }
};

TEST_F(RendererDescriptionTest, OpenGlKindsDescribeTheLibrarysOpenGl) {
  // hr starts as E_FAIL, so S_OK can only come from the call itself.
  for (LONG kind : {0L, 1L}) {
    HRESULT hr = E_FAIL;
    const std::string name = Describe(kind, RendererText::kName, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_NE(name, "Not supported") << kind;
    EXPECT_NE(name.find(", "), std::string::npos) << "renderer, vendor: " << name;
    EXPECT_FALSE(Describe(kind, RendererText::kVersion).empty()) << kind;
    EXPECT_FALSE(Describe(kind, RendererText::kCapabilities).empty()) << kind;
    EXPECT_EQ(GetRecordedError(), S_OK);
  }
}

TEST_F(RendererDescriptionTest, KindsWithoutALibraryKeepTheirStartingTexts) {
  // 2 to 4 lie inside the range of kinds, 9 and -1 on either side of it. All five return S_OK: the
  // missing renderer shows in the name, not in the result.
  for (LONG kind : {2L, 3L, 4L, 9L, -1L}) {
    HRESULT hr = E_FAIL;
    EXPECT_EQ(Describe(kind, RendererText::kName, &hr), "Not supported") << kind;
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(Describe(kind, RendererText::kVersion), "") << kind;
    // The comparison with "" also rules out a null BSTR, which Describe would turn into "<null>".
    EXPECT_EQ(Describe(kind, RendererText::kCapabilities), "") << kind;
    EXPECT_EQ(GetRecordedError(), S_OK) << kind;
  }
  EXPECT_EQ(DescribeRenderer(0, RendererText::kName, nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace yrel::testing
