// The back-end table's rows after registration: Direct3D 8 first, then
// Direct3D 7, each failing with the set-up error without its library and
// setting up on its scripted one.
#include "dataserver/render3d/direct3d/Direct3dBackEnds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/RenderBackEnd.h"
#include "platform/base/Module.h"
#include "platform/win/WinUser.h"

namespace {

// Takes each table row through one life cycle against a real window: make the back end, ask its
// version, fail to set it up, set it up, shut it down. The name the back end loads by is
// re-pointed between the two set-ups, so one object must survive a failed Initialize and succeed
// on the next. The version is asked before any library is registered here.
TEST(Direct3dBackEnds, RowZeroIsDirect3D8AndRowOneDirect3D7) {
  ASSERT_EQ(RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts), S_OK);
  RegisterDirect3dBackEnds();
  HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  struct Row {
    int row;
    const char* alias;
    const char* library;
    const char* version;
  } rows[] = {{0, "D3D8.DLL", SCRIPTED_D3D8, "8"}, {1, "DDRAW.DLL", SCRIPTED_DDRAW, "7"}};
  for (const Row& r : rows) {
    RenderBackEndMaker maker = GetRenderBackEndMaker(r.row);
    ASSERT_NE(maker, nullptr);
    std::unique_ptr<IRenderBackEnd> backEnd(maker());
    CSafeString version;
    ASSERT_EQ(backEnd->GetVersionText(&version), S_OK);
    EXPECT_EQ(std::string(version), r.version);
    // The alias must change before each Initialize; this path leads nowhere, so set-up has to fail
    // whatever the machine has installed.
    yrel::platform::RegisterLibraryAlias(r.alias, "/nonexistent/library.so");
    EXPECT_EQ(backEnd->Initialize(TRUE, TRUE, TRUE, TRUE, window), kErrNoDirect3dDevice) << r.version;
    yrel::platform::RegisterLibraryAlias(r.alias, r.library);
    EXPECT_EQ(backEnd->Initialize(TRUE, TRUE, TRUE, TRUE, window), S_OK) << r.version;
    EXPECT_EQ(backEnd->GetAdapterCount(), 1);
    backEnd->Shutdown();
  }
  // The makers outlive this test, so both rows are emptied for whatever runs next in the process.
  SetRenderBackEndMaker(0, nullptr);
  SetRenderBackEndMaker(1, nullptr);
  DestroyWindow(window);
}

}  // namespace
