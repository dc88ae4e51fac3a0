#pragma once
// The client's fixtures of the FCS display server's tests: the library
// registered in the test's own registry, "Corvisto.Document" created by
// ProgID, members called by DISPID, and the root bound to the hardware
// server's double or to the server itself on the simulated instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <memory>

#include "fcs/display/testing/FcsControllerStandIn.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/testing/TestHost.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace yrel::fcs::testing::client {

using yrel::fcs::testing::TestHost;

inline constexpr char kNoConnection[] = "No connection to hardware !";
inline const std::string kClsidKey = "CLSID\\{55D3400E-DF07-4FA1-AEF3-F9BBB5BF8F91}";
inline const std::string kTypeLibKey = "TypeLib\\{7462562D-F43A-4488-A627-7365ECDE9CC4}\\1.0";

inline std::string ClassesText(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  char text[1024] = {};
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : "<none>";
}

inline VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4, v.lVal = value;
  return v;
}

inline VARIANT Short(SHORT value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2, v.iVal = value;
  return v;
}

inline VARIANT Object(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH, v.pdispVal = object;
  return v;
}

// The recorder of the server's message dialogs while a test runs (the
// fixture's; it answers them with OK).
inline std::unique_ptr<yrel::fcs::testing::FcsMessageRecorder>& ServerMessages() {
  static std::unique_ptr<yrel::fcs::testing::FcsMessageRecorder> recorder;
  return recorder;
}

// The texts of the boxes among the calls and of the message dialogs shown
// since the last look.
inline std::vector<std::string> ShownTexts(const std::vector<yrel::platform::UiCall>& calls) {
  std::vector<std::string> texts;
  for (const auto& call : calls)
    if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
  if (ServerMessages())
    for (const auto& shown : ServerMessages()->Take())
      if (shown.dialog) texts.push_back(shown.text);
  return texts;
}

inline int CountBoxes(const std::vector<yrel::platform::UiCall>& calls, const std::string& text) {
  const std::vector<std::string> texts = ShownTexts(calls);
  return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                        [&](const std::string& shown) { return shown.find(text) != std::string::npos; }));
}

class CorvistoServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // The server keeps its options in the profile when a root ends; every
    // test starts from the defaults.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Darvo");
    yrel::platform::TakeUiCalls();
    ServerMessages() = std::make_unique<yrel::fcs::testing::FcsMessageRecorder>();
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORVISTO_SERVER_PATH), S_OK);
  }
  void TearDown() override {
    root.Release();
    TestHost::Drain();
    CoFreeUnusedLibraries();
    yrel::platform::ClearUiScript();
    ServerMessages().reset();
    CoUninitialize();
  }
  void Create() {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Corvisto.Document", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&root)),
              S_OK);
    ASSERT_TRUE(root);
  }
  // Calls a member with arguments given first to last.
  HRESULT Call(DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
    std::reverse(args.begin(), args.end());
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{args.data(), put ? &named : nullptr, static_cast<UINT>(args.size()), put ? 1u : 0u};
    VariantInit(result);
    return root->Invoke(dispid, IID_NULL, 0, flags, &params, put ? nullptr : result, nullptr, nullptr);
  }
  SHORT CallI2(DISPID dispid, std::vector<VARIANT> args = {}, WORD flags = DISPATCH_METHOD) {
    VARIANT result;
    EXPECT_EQ(Call(dispid, flags, std::move(args), &result), S_OK) << dispid;
    EXPECT_EQ(result.vt, VT_I2) << dispid;
    return result.iVal;
  }
  void Put(DISPID dispid, VARIANT value) {
    VARIANT none;
    EXPECT_EQ(Call(dispid, DISPATCH_PROPERTYPUT, {value}, &none), S_OK) << dispid;
  }
  void SetControlProgram(IDispatch* program) {
    VARIANT none;
    ASSERT_EQ(Call(3, DISPATCH_METHOD, {Object(program)}, &none), S_OK);
  }
  bool GetStagePosition(double& x, double& y) {
    VARIANT ax, ay;
    VariantInit(&ax), VariantInit(&ay);
    ax.vt = ay.vt = VT_BYREF | VT_R8;
    ax.pdblVal = &x, ay.pdblVal = &y;
    return CallI2(35, {ax, ay}) == -1;
  }

  CComPtr<IDispatch> root;
};

class CorvistoOnDoubleTest : public CorvistoServerTest {
 protected:
  void SetUp() override {
    CorvistoServerTest::SetUp();
    ASSERT_TRUE(yrel::hardware::testing::FakeDocumentClass::RegisterProgId());
    server.fcsController = standIn;
  }
  void TearDown() override {
    CorvistoServerTest::TearDown();
    standIn->Release();
  }
  yrel::hardware::testing::FakeHardwareServer server;
  yrel::fcs::testing::FcsControllerStandIn* standIn = new yrel::fcs::testing::FcsControllerStandIn;
  TestHost host;
};

class CorvistoOnInstrumentTest : public CorvistoServerTest {
 protected:
  void SetUp() override {
    CorvistoServerTest::SetUp();
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    // The installation above is fresh, so the drives must stand where it
    // says they do: the gateway's servos, shutters and revolvers outlive a
    // boot, as real ones do.
    yrel::instrument::SimulatedBoard::Instance().Reset();
    // Ideal detectors: every photon passes wherever the pinholes stand.
    for (int d = 0; d < 2; ++d) yrel::instrument::SimulatedBoard::Instance().SetFcsPinholeSpot(d, nullptr);
    yrel::instrument::CanGateway::Instance().Reset();
    ASSERT_EQ(ketra.CoCreateInstance(u"Ketra.Document"), S_OK);
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(ketra->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 5000 && !complete; ++i) {
      ketra->bIsBootComplete(&complete);
      if (!complete) host.PumpUntil([] { return false; }, 1);
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    root.Release();
    TestHost::Drain();
    if (ketra) {
      VARIANT_BOOL ok;
      ketra->bBootAll(0, &ok);
    }
    ketra.Release();
    CorvistoServerTest::TearDown();
  }
  CComPtr<IKetra> ketra;
  TestHost host;
};

}  // namespace yrel::fcs::testing::client
