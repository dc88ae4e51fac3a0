/*
 * Runs a Direct3D 8 class, given as the template argument, against a scripted module in place of
 * the real library. SetUp points the library name at that module, loads it and fetches its
 * controls by name. A test then edits `script`, calls Start, drives `set`, and reads back what the
 * device was told. TearDown works in the reverse order: the set lets go of its interfaces, the
 * live ones are counted, and only then do the window and the module go.
 */
#pragma once
// A fixture for the Direct3D 8 back-end tests: the scripted "D3D8.DLL"
// registered and its controls bound, a 40 x 30 window, and the set under
// test (Set) started with the script on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/tests/probe/ScriptedDirect3D8.h"
#include "platform/base/Module.h"
#include "platform/win/WinUser.h"

namespace yrel::testing {

// Set has to be default constructible and offer Initialize, Shutdown and GetDeviceName as they are
// called below.
template <typename Set>
class ScriptedDirect3D8Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts), S_OK);
  }
  void SetUp() override {
    // The alias has to stand before Start, so that a request for "D3D8.DLL" reaches the scripted
    // module.
    yrel::platform::RegisterLibraryAlias("D3D8.DLL", SCRIPTED_D3D8);
    // This load holds its own reference, which keeps the function pointers below valid until
    // TearDown frees it, even after the set has shut down.
    probe = LoadLibraryA(SCRIPTED_D3D8);
    ASSERT_NE(probe, nullptr);
    setScript =
        reinterpret_cast<SetScriptedD3D8Fn>(reinterpret_cast<void*>(GetProcAddress(probe, "SetScriptedD3D8")));
    device = reinterpret_cast<GetScriptedD3D8DeviceFn>(
        reinterpret_cast<void*>(GetProcAddress(probe, "GetScriptedD3D8Device")));
    live = reinterpret_cast<ScriptedD3D8LiveFn>(reinterpret_cast<void*>(GetProcAddress(probe, "ScriptedD3D8Live")));
    fill = reinterpret_cast<FillScriptedD3D8BackBufferFn>(
        reinterpret_cast<void*>(GetProcAddress(probe, "FillScriptedD3D8BackBuffer")));
    calls = reinterpret_cast<GetScriptedD3D8CallsFn>(
        reinterpret_cast<void*>(GetProcAddress(probe, "GetScriptedD3D8Calls")));
    fail = reinterpret_cast<FailScriptedD3D8CallFn>(
        reinterpret_cast<void*>(GetProcAddress(probe, "FailScriptedD3D8Call")));
    ASSERT_TRUE(setScript && device && live && fill && calls && fail);
    fail("");
    window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Errors recorded by an earlier test or during setup would otherwise show up in this one.
    ClearRecordedError();
  }
  void TearDown() override {
    // `set` is a member and outlives TearDown, so it has to let go here: before the live count,
    // and before FreeLibrary unloads the code its interfaces run.
    set.Shutdown();
    EXPECT_EQ(live(), 0) << "every interface released";
    DestroyWindow(window);
    FreeLibrary(probe);
    ClearRecordedError();
  }
  // The module copies the script at this point, so later edits to `script` have no effect until it
  // is handed over again.
  HRESULT Start(BOOL hardware, BOOL vertices, BOOL backBuffer = TRUE, BOOL zBuffer = TRUE) {
    setScript(&script);
    return set.Initialize(hardware, vertices, backBuffer, zBuffer, window);
  }
  // The drawing-side calls of an adapter's device since `from`.
  std::vector<ScriptedD3D8Call> Calls(int adapter = 0, size_t from = 0) {
    int count = 0;
    const ScriptedD3D8Call* all = calls(adapter, &count);
    // The records are copied, so later calls don't change the result. With 5 calls logged before
    // and 8 now, `from` = 5 gives the last 3; a `from` at or past the end gives an empty list.
    return from < size_t(count) ? std::vector<ScriptedD3D8Call>(all + from, all + count)
                                : std::vector<ScriptedD3D8Call>();
  }
  // Taken as a mark before a step and passed to Calls as `from` afterwards. Creating a device
  // empties its log, so a mark does not carry over to a new device.
  size_t CallCount(int adapter = 0) {
    int count = 0;
    calls(adapter, &count);
    return size_t(count);
  }
  std::string Name(int adapter = 0) {
    CSafeString text;
    return SUCCEEDED(set.GetDeviceName(&text, adapter)) ? std::string(text) : std::string("(none)");
  }

  HMODULE probe = nullptr;
  SetScriptedD3D8Fn setScript = nullptr;
  GetScriptedD3D8DeviceFn device = nullptr;
  ScriptedD3D8LiveFn live = nullptr;
  FillScriptedD3D8BackBufferFn fill = nullptr;
  GetScriptedD3D8CallsFn calls = nullptr;
  FailScriptedD3D8CallFn fail = nullptr;
  HWND window = nullptr;
  ScriptedD3D8 script;
  Set set;
};

}  // namespace yrel::testing
