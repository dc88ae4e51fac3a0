// The DirectDraw binding against stand-in libraries registered as
// "DDRAW.DLL": missing library or entries, loading once, the creation and
// enumeration results, and no loading from the current folder.
#include "dataserver/render3d/direct3d/DirectDrawLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/tests/Direct3dTestSupport.h"
#include "dataserver/foundation/StringTable.h"

namespace {

// Drives one CDirectDrawLibrary through Load, CreateDevice, EnumerateDevices and Unload while the
// alias set here decides which stub, if any, Load finds. Each test gets a new library object and a
// cleared error record, but the alias stays from test to test, so a test registers its path before
// it loads. The enumeration tests pass an Enumeration as the callback's context, and OnDevice
// calls back into the same library object to create what is reported.
void Register(const char* path) { yrel::platform::RegisterLibraryAlias("DDRAW.DLL", path); }

// Creates each device reported; a failed creation is skipped.
struct Enumeration {
  // Must be set before enumerating with create on, because OnDevice creates through it.
  CDirectDrawLibrary* library = nullptr;
  // Both lists hold the Data1 of the device GUIDs, in the order of the callbacks.
  std::vector<uint32_t> reported, created;
  std::vector<HRESULT> results;
  bool create = true;
  // A failure code here makes OnDevice record it and stop at the first device; S_OK lets it go on
  // to creation.
  HRESULT recordInCallback = S_OK;
};

BOOL WINAPI OnDevice(GUID* guid, LPSTR, LPSTR, LPVOID context, HMONITOR) {
  auto* e = static_cast<Enumeration*>(context);
  e->reported.push_back(guid->Data1);
  if (FAILED(e->recordInCallback)) {
    RecordError(e->recordInCallback);
    return FALSE;
  }
  if (!e->create) return TRUE;
  LPVOID directDraw = nullptr;
  const HRESULT hr = e->library->CreateDevice(guid, &directDraw, IID_IUnknown, nullptr);
  e->results.push_back(hr);
  if (SUCCEEDED(hr) && directDraw) e->created.push_back(guid->Data1);
  // TRUE even after a failed creation, so one bad device does not end the enumeration.
  return TRUE;
}

class DirectDrawLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts), S_OK);
  }
  void SetUp() override { ClearRecordedError(); }
  void TearDown() override { ClearRecordedError(); }
  CDirectDrawLibrary library;
};

TEST_F(DirectDrawLibraryTest, AMissingLibraryOrEntryLeavesItUnboundWithTheSetUpError) {
  struct Case {
    const char* what;
    const char* path;
  } cases[] = {
      {"no library", "/nonexistent/ddraw.so"},
      {"no entry", STUB_DDRAW_NONE},
      {"only the creation entry", STUB_DDRAW_CREATE},
  };
  // All cases share one object, so each failed Load must leave it able to try again. The last case
  // shows that the creation entry alone is not enough to bind.
  for (const Case& c : cases) {
    Register(c.path);
    // Otherwise the code recorded by the case before could satisfy the check below.
    ClearRecordedError();
    EXPECT_EQ(library.Load(), kErrNoDirect3dDevice) << c.what;
    EXPECT_FALSE(library.IsLoaded()) << c.what;
    EXPECT_EQ(GetRecordedError(), kErrNoDirect3dDevice) << c.what;
    const std::string text = yrel::testing::RecordedD3dText();
    EXPECT_NE(text.find("Unable to set up Direct3D device."), std::string::npos) << text;
    EXPECT_NE(text.find("Not installed? Version 7 and 8 are supported."), std::string::npos) << text;
    EXPECT_NE(text.find("Wrong display resolution?"), std::string::npos) << text;
    LPVOID out = nullptr;
    EXPECT_EQ(library.CreateDevice(nullptr, &out, IID_IUnknown, nullptr), E_UNEXPECTED) << c.what;
    // The null context is harmless only because an unbound object refuses before calling OnDevice,
    // which would dereference it.
    EXPECT_EQ(library.EnumerateDevices(OnDevice, nullptr, 7), E_UNEXPECTED) << c.what;
  }
}

TEST_F(DirectDrawLibraryTest, LoadingTwiceLoadsOnceAndUnloadAlwaysUnbinds) {
  Register(STUB_DDRAW);
  library.Unload();
  EXPECT_FALSE(library.IsLoaded()) << "unloading an unbound object";
  ASSERT_EQ(library.Load(), S_OK);
  // Pointing the name elsewhere does not matter to a bound object.
  Register("/nonexistent/ddraw.so");
  // S_OK here proves the name was not looked up again, since the alias now leads nowhere.
  EXPECT_EQ(library.Load(), S_OK);
  EXPECT_TRUE(library.IsLoaded());
  library.Unload();
  EXPECT_FALSE(library.IsLoaded());
  LPVOID out = nullptr;
  EXPECT_EQ(library.CreateDevice(nullptr, &out, IID_IUnknown, nullptr), E_UNEXPECTED);
  // Once unbound, Load goes by the current alias again and fails, so the earlier success came from
  // the binding that was kept.
  EXPECT_EQ(library.Load(), kErrNoDirect3dDevice);
}

TEST_F(DirectDrawLibraryTest, EnumerationCreatesEachReportedDeviceAndSkipsTheOneThatFails) {
  Register(STUB_DDRAW);
  ASSERT_EQ(library.Load(), S_OK);
  Enumeration e;
  e.library = &library;
  EXPECT_EQ(library.EnumerateDevices(OnDevice, &e, DDENUM_ATTACHEDSECONDARYDEVICES |
                                                       DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES),
            S_OK);
  // The stub reports devices 1 and 2 and creation of 2 fails, yet the enumeration as a whole still
  // returns S_OK.
  EXPECT_EQ(e.reported, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(e.created, (std::vector<uint32_t>{1}));
  EXPECT_EQ(e.results, (std::vector<HRESULT>{S_OK, kErrNoDirect3dDevice})) << "whatever DirectDraw returned";
}

// A not-implemented answer gives the set-up error. For another failure the recorded code wins: in
// the third row the callback records E_OUTOFMEMORY, the stub answers E_FAIL, and E_OUTOFMEMORY
// comes back. In the last row the failed CreateDevice has itself recorded the set-up error. With
// nothing recorded the result is E_UNEXPECTED.
TEST_F(DirectDrawLibraryTest, EnumerationFailuresMapToTheSetUpErrorOrTheRecordedOne) {
  Register(STUB_DDRAW);
  ASSERT_EQ(library.Load(), S_OK);
  struct Case {
    const char* what;
    DWORD flags;  // the stub answers by them: 0 E_NOTIMPL, 1 E_FAIL
    bool create;
    HRESULT inCallback;
    HRESULT result;
  } cases[] = {
      {"not implemented", 0, false, S_OK, kErrNoDirect3dDevice},
      {"another failure, nothing recorded", 1, false, S_OK, E_UNEXPECTED},
      {"another failure after the callback recorded one", 1, false, E_OUTOFMEMORY, E_OUTOFMEMORY},
      {"another failure after a failed creation", 1, true, S_OK, kErrNoDirect3dDevice},
  };
  for (const Case& c : cases) {
    // The result depends on what is already recorded: the first row's set-up error, if left, could
    // come back in the second row, which expects E_UNEXPECTED.
    ClearRecordedError();
    Enumeration e;
    e.library = &library;
    e.create = c.create;
    e.recordInCallback = c.inCallback;
    EXPECT_EQ(library.EnumerateDevices(OnDevice, &e, c.flags), c.result) << c.what;
    // The code returned is also the one left in the record, even where nothing was recorded
    // before.
    EXPECT_EQ(GetRecordedError(), c.result) << c.what;
  }
}

// Without a registered library a "DDRAW.DLL" in the current folder is not
// taken, nor one that a search path would find.
TEST_F(DirectDrawLibraryTest, OnlyTheRegisteredLibraryIsLoaded) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ddraw_folder_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // Working stubs under the plain, lower-case and lib-prefixed names, so a loader that tried such
  // a variant would succeed and fail the test.
  for (const char* name : {"DDRAW.DLL", "ddraw.dll", "libDDRAW.DLL.so"})
    std::filesystem::copy_file(STUB_DDRAW, folder / name, std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const char* searchPath = getenv("LD_LIBRARY_PATH");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string savedSearchPath = searchPath ? searchPath : "";
  setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
  Register("/nonexistent/ddraw.so");
  // Only the result is kept here; the folder and search path are put back before it is checked.
  const HRESULT hr = library.Load();
  std::filesystem::current_path(before);
  // A variable that was not set is removed again, not left behind as an empty one.
  if (searchPath)
    setenv("LD_LIBRARY_PATH", savedSearchPath.c_str(), 1);
  else
    unsetenv("LD_LIBRARY_PATH");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(hr, kErrNoDirect3dDevice);
  EXPECT_FALSE(library.IsLoaded());
  Register(STUB_DDRAW);
  // The same object loads now, so the failure above came from the alias and not from the stub or
  // the object.
  EXPECT_EQ(library.Load(), S_OK) << "the registered one is";
}

}  // namespace
