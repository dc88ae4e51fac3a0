#include "dataserver/foundation/OpenGlLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/base/KeptLibraries.h"

namespace {

bool AllEntriesNull(const COpenGlLibrary& library) {
  for (std::size_t slot = 0; slot < COpenGlLibrary::kEntryCount; ++slot)
    if (library.Entry(slot)) return false;
  return true;
}

bool GluInProcess() { return GetModuleHandleA("libGLU.so.1") != nullptr; }
// Once released, GLU leaves the process unless the build keeps libraries mapped.
constexpr bool kGluStaysMapped = yrel::platform::kLibrariesStayMapped;

using ErrorString = const unsigned char* (*)(unsigned);

}  // namespace

TEST(OpenGlLibrary, NewObjectHoldsNothingAndUnloadsTwiceHarmlessly) {
  COpenGlLibrary library;
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_TRUE(AllEntriesNull(library));
  library.Unload();
  library.Unload();
  EXPECT_EQ(library.GlModule(), nullptr);
  EXPECT_EQ(library.GluModule(), nullptr);
  EXPECT_EQ(library.GdiModule(), nullptr);
  EXPECT_FALSE(library.PresentFrame());
}

TEST(OpenGlLibrary, LoadsMesaAndCallsThroughItsTable) {
  ASSERT_FALSE(GluInProcess());
  COpenGlLibrary library;
  ASSERT_TRUE(library.Load());
  EXPECT_TRUE(library.IsOpenGlGlu());
  EXPECT_FALSE(library.IsMesa());
  EXPECT_NE(library.GdiModule(), nullptr);
  EXPECT_TRUE(GluInProcess());
  for (std::size_t i = 0; i < kOpenGlCoreCount; ++i) EXPECT_NE(library.Entry(i), nullptr) << kOpenGlCoreNames[i];
  EXPECT_NE(library.Entry(COpenGlLibrary::kProcAddressSlot), nullptr);
  // GLU answers without a rendering context: the table reaches the real function.
  auto errorString = reinterpret_cast<ErrorString>(reinterpret_cast<void*>(library.Entry("gluErrorString")));
  ASSERT_NE(errorString, nullptr);
  const unsigned char* text = errorString(0x0500);  // invalid enumerant
  ASSERT_NE(text, nullptr);
  EXPECT_GT(std::strlen(reinterpret_cast<const char*>(text)), 0u);
  EXPECT_EQ(library.Entry("glAccum"), library.Entry(COpenGlLibrary::kCoreFirst));
  EXPECT_EQ(library.Entry("glViewport"), library.Entry(kOpenGlCoreCount - 1));
}

TEST(OpenGlLibrary, UnloadReleasesTheModulesButNotTheGdiModule) {
  {
    COpenGlLibrary library;
    ASSERT_TRUE(library.Load());
    ASSERT_TRUE(library.Load());  // a reload releases the first pair
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(AllEntriesNull(library));
    EXPECT_EQ(library.GdiModule(), nullptr);
    EXPECT_EQ(GluInProcess(), kGluStaysMapped);
    EXPECT_NE(GetModuleHandleA("gdi32.dll"), nullptr);
  }
  {
    COpenGlLibrary library;
    ASSERT_TRUE(library.Load());
  }
  EXPECT_EQ(GluInProcess(), kGluStaysMapped);
}

TEST(OpenGlLibrary, NameGroupsAreSortedByCharacterCodes) {
  auto less = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
  EXPECT_TRUE(std::is_sorted(std::begin(kOpenGlCoreNames), std::end(kOpenGlCoreNames), less));
  EXPECT_TRUE(std::is_sorted(std::begin(kGluNames), std::end(kGluNames), less));
  EXPECT_EQ(std::adjacent_find(std::begin(kOpenGlCoreNames), std::end(kOpenGlCoreNames),
                               [](const char* a, const char* b) { return std::strcmp(a, b) == 0; }),
            std::end(kOpenGlCoreNames));
}
