/*
 * Checks that exception classes merge their category into the code, build a text from it and show
 * the message box the code calls for. The table drives one parameterised test per class, and the
 * other tests cover catching by base class and the box itself.
 */
#include "dataserver/foundation/DarvoException.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/testing/ReportingFixture.h"

using yrel::platform::TakeUiCalls;

TEST_F(ReportingTest, SilentExceptionShowsNothing) {
  CDarvoException e;
  EXPECT_EQ(e.GetCode(), 0x00200000u);
  EXPECT_TRUE(e.GetText().IsEmpty());
  EXPECT_EQ(e.ShowMessage(), 1);
  EXPECT_TRUE(TakeUiCalls().empty());
}

// make returns a heap object because these exceptions are released with Delete. The category is
// combined by OR, so bits already in the code stay: 0x10000CA5 becomes 0x13000CA5, while the base
// class leaves its code unchanged.
struct ExceptionCase {
  const char* name;
  std::function<CDarvoException*()> make;
  DWORD code;
  const char* text;
};

class ExceptionCodeTest : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(ExceptionCodeTest, ClassOrsItsCategoryAndBuildsTheText) {
  CDarvoException* e = GetParam().make();
  EXPECT_EQ(e->GetCode(), GetParam().code);
  EXPECT_STREQ(e->GetText(), GetParam().text);
  e->Delete();
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ExceptionCodeTest,
    ::testing::Values(
        ExceptionCase{"Base", [] { return new CDarvoException(0x60000D27, "x"); }, 0x60000D27,
                      "\"x\"\nis not a valid directory.\nCreate?"},
        ExceptionCase{"UserInput", [] { return new CUserInputError(0x00000D27, "x"); }, 0x05000D27,
                      "\"x\"\nis not a valid directory.\nCreate?"},
        ExceptionCase{"InternalOnUserInput", [] { return new CInternalError(0x05000CF2); }, 0x07000CF2,
                      "Invalid parameters for read camera parameters"},
        ExceptionCase{"SystemResources", [] { return new CSystemResourcesError(0x10000CA5, "f"); }, 0x13000CA5,
                      "f\nCan not open file."},
        ExceptionCase{"NotSupported", [] { return new CNotSupportedError(0x0D1D); }, 0x08000D1D,
                      "System is low on memory."},
        ExceptionCase{"LowOnMemory", [] { return new CLowOnMemoryError(); }, 0x03000D1D,
                      "System is low on memory."}),
    [](const auto& info) { return std::string(info.param.name); });

// Exceptions are thrown as pointers, so every handler must call Delete. Each base needs a try
// block of its own, as the first matching handler ends the search.
TEST(DarvoException, LowOnMemoryIsCaughtAsSystemResourcesBaseAndFramework) {
  bool caughtAsResources = false;
  try {
    throw new CLowOnMemoryError;
  } catch (CSystemResourcesError* e) {
    caughtAsResources = true;
    e->Delete();
  }
  EXPECT_TRUE(caughtAsResources);
  bool caughtAsBase = false;
  try {
    throw new CLowOnMemoryError;
  } catch (CDarvoException* e) {
    caughtAsBase = e->GetCode() == 0x03000D1D;
    e->Delete();
  }
  EXPECT_TRUE(caughtAsBase);
  bool caughtAsFramework = false;
  try {
    throw new CLowOnMemoryError;
  } catch (CException* e) {
    caughtAsFramework = true;
    e->Delete();
  }
  EXPECT_TRUE(caughtAsFramework);
}

TEST_F(ReportingTest, ShowMessageUsesTheCodesBox) {
  // ShowMessage passes the box's answer back to its caller, here IDYES.
  answer = IDYES;
  CUserInputError e(0x60000D27, "C:\\x");
  EXPECT_EQ(e.ShowMessage(), IDYES);
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The mask leaves only the button set, so icon bits cannot affect the comparison.
  EXPECT_EQ(calls[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
}
