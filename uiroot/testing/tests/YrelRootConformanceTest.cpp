// What the main program relies on of a user-interface root, run against
// every root library named in YREL_ROOT_LIBRARIES (separated by "|"): created by ProgID,
// driven through its interface and by DISPID, before any distributor.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "interfaces/uiroot/Frontis.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Variant.h"
#include "platform/com/testing/ServerLibraries.h"

namespace {

std::vector<std::string> RootLibraries() {
  std::vector<std::string> paths;
  // Empty pieces are dropped, so "a.so||b.so|" yields two paths and an empty list yields none.
  std::istringstream list(YREL_ROOT_LIBRARIES);
  for (std::string path; std::getline(list, path, '|');)
    if (!path.empty()) paths.push_back(path);
  return paths;
}

class RootConformance : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // Cleared before the library is registered and the object created, so values inherited from
    // the calling environment cannot reach the root under test.
    unsetenv("YREL_FAKE_ROOT_SCRIPT");
    unsetenv("YREL_FAKE_ROOT_LOG");
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    ASSERT_EQ(S_OK, yrel::com::testing::RegisterServerLibrary(GetParam().c_str()));
    CLSID clsid = {};
    ASSERT_EQ(S_OK, CLSIDFromProgID(u"Frontis.YrelRoot.1", &clsid));
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IYrelRoot),
                                     reinterpret_cast<void**>(&root)));
  }
  // GoogleTest runs this even after a failed assertion in SetUp, hence the null check. The
  // reference must go before the libraries are unloaded and COM is closed.
  void TearDown() override {
    if (root) root->Release();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Owned reference from CoCreateInstance, released in TearDown; it stays null if SetUp stops
  // earlier.
  IYrelRoot* root = nullptr;
};

TEST_P(RootConformance, NamesTheEmbeddedStartupSwitchboard) {
  BSTR name = nullptr;
  ASSERT_EQ(S_OK, root->GetStartupConfiguration(&name));
  EXPECT_EQ("StartupKqv770", yrel::com::BstrToUtf8(name));
  SysFreeString(name);
  // The same by DISPID, the out-value by reference.
  BSTR byDispid = nullptr;
  VARIANT arg;
  VariantInit(&arg);
  // By reference the callee stores the string straight into byDispid, so the variant owns nothing
  // and only byDispid is freed.
  arg.vt = VT_BYREF | VT_BSTR;
  arg.pbstrVal = &byDispid;
  // The result pointer can be null because the name comes back through the argument. DISPID 4 must
  // keep reaching the same method as the direct call above.
  ASSERT_EQ(S_OK, yrel::com::DispatchInvoke(root, 4, DISPATCH_METHOD, &arg, 1, nullptr));
  EXPECT_EQ("StartupKqv770", yrel::com::BstrToUtf8(byDispid));
  SysFreeString(byDispid);
}

TEST_P(RootConformance, CommandLineAnswersItsMode) {
  struct {
    const char* line;
    const char* mode;
  } cases[] = {{"-offline", "-offline"}, {"/online -KQV", "-online"}, {"-FCS /offline", "-offline"}};
  // All lines go to the same object, so each call must replace the previous mode. "/online -KQV"
  // reads back as "-online": the slash becomes a dash and the other switch is dropped, wherever it
  // stands.
  for (const auto& c : cases) {
    BSTR line = yrel::com::BstrFromUtf8(c.line);
    EXPECT_EQ(S_OK, root->SetCommandLine(line)) << c.line;
    SysFreeString(line);
    BSTR mode = nullptr;
    EXPECT_EQ(S_OK, root->GetCommandLine(&mode)) << c.line;
    EXPECT_EQ(c.mode, yrel::com::BstrToUtf8(mode)) << c.line;
    SysFreeString(mode);
  }
}

TEST_P(RootConformance, NullOutPointersAreRefused) {
  EXPECT_EQ(E_INVALIDARG, root->GetCommandLine(nullptr));
  EXPECT_EQ(E_INVALIDARG, root->GetStartupConfiguration(nullptr));
  EXPECT_EQ(E_INVALIDARG, root->PreConfigurationLoad(nullptr));
  EXPECT_EQ(E_INVALIDARG, root->Shutdown(nullptr));
}

TEST_P(RootConformance, WithoutAutomationHostTheLoopCallsWriteNothing) {
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a write of either value would show.
  VARIANT_BOOL flag = 7;
  EXPECT_EQ(S_OK, root->MessageFilter(0, 0x0100, 0, 0, &flag));
  EXPECT_EQ(7, flag);
  EXPECT_EQ(S_OK, root->DoIdle(&flag));
  EXPECT_EQ(7, flag);
  // Only compared, never dereferenced; being non-null, it also reveals a root that stores null.
  IUnknown* sentinel = reinterpret_cast<IUnknown*>(0x10);
  IUnknown* apc = sentinel;
  EXPECT_EQ(S_OK, root->GetIApc(&apc));
  EXPECT_EQ(sentinel, apc);
  EXPECT_EQ(S_OK, root->SetMainWindow(0));
  EXPECT_EQ(S_OK, root->PostConfigurationUnload());
}

INSTANTIATE_TEST_SUITE_P(Roots, RootConformance, ::testing::ValuesIn(RootLibraries()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names allow no path characters and must be unique, so the list
                           // can hold at most one path containing "fake" and one without.
                           return info.param.find("fake") != std::string::npos ? std::string("Double")
                                                                               : std::string("Root");
                         });

}  // namespace
