// The user-interface root as the main program meets it: the built library
// registered in the test's registry and loaded by the COM runtime,
// "Frontis.YrelRoot.1" created by ProgID and driven through IDispatch::Invoke
// by DISPID, with the message pump running. First over the scripted
// automation host, then end to end through the forwarding host on the real
// servers and the simulated instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "automation/testing/FakeAutomationHost.h"
#include "fcs/display/testing/FakeCorvisto.h"
#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/KeptLibraries.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/testing/TestCommandDistributor.h"

namespace {

using frontis::testing::CRequeryClient;
using frontis::testing::CTestCommandDistributor;
using kqv::testing::FakeAutomationHost;

// Drains the thread's message queue and returns as soon as it is empty, because PeekMessage does
// not wait for a message where GetMessage would.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::string ClassesText(const std::string& key, const char* value = nullptr) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  char text[1024] = {};
  // One byte of the zero-filled buffer is withheld, so the text ends in a null even when the
  // stored data has none.
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

// One IDispatch::Invoke as a late-binding client makes it, arguments in call order.
HRESULT Call(IDispatch* object, DISPID dispid, std::vector<CComVariant> args, VARIANT* result = nullptr) {
  // Copying a CComVariant into a plain VARIANT copies its bits, so strings and objects still
  // belong to `args`, and clearing `values` too would release them twice. With {handle, &value} as
  // arguments, values[0] is &value and values[1] is the handle.
  std::vector<VARIANT> values(args.rbegin(), args.rend());  // last first; the list keeps them
  DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
  VARIANT ignored;
  VariantInit(&ignored);
  EXCEPINFO error{};
  HRESULT hr =
      object->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, result ? result : &ignored, &error, nullptr);
  VariantClear(&ignored);
  // Invoke may report a failing member as DISP_E_EXCEPTION with the real code in scode. Unwrapping
  // it lets a test expect the member's own code, such as E_UNEXPECTED.
  if (hr == DISP_E_EXCEPTION && error.scode) hr = error.scode;  // the member's own failure
  // The caller owns these strings. They are null when Invoke did not fill them, which
  // SysFreeString accepts.
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  return hr;
}

// Wraps the address of a caller's variable as an out-parameter. Copying or clearing a VT_BYREF
// variant touches the pointer alone, so the variable must outlive the call, and a BSTR written
// through it is the caller's to free.
CComVariant Ref(VARTYPE vt, void* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | vt;
  v.byref = value;
  return CComVariant(v);
}

// IYrelRoot's DISPIDs.
enum RootDispid : DISPID {
  kSetCommandDistributor = 1,
  kSetCommandLine = 2,
  kGetCommandLine = 3,
  kGetStartupConfiguration = 4,
  kPreConfigurationLoad = 5,
  kPostConfigurationLoad = 6,
  kPreConfigurationUnload = 7,
  kShutdown = 9,
  kDoIdle = 11,
  kSetMainWindow = 13,
};

// Gives a test an initialised COM apartment, the registered library, the scripted host and a
// distributor, but no root: the test calls Create first. TearDown expects the library to be
// unloaded, so a test must have let go of the interfaces it took from the root by the end of its
// body.
class FrontisServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // CoInitialize answers S_FALSE on a thread that is already initialised, so asking for S_OK
    // also notices an earlier test that did not uninitialise.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    FakeAutomationHost::ResetScript();
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(FRONTIS_SERVER_PATH), S_OK);
    ASSERT_EQ(FakeAutomationHost::RegisterFactory(&hostCookie), S_OK);
    distributor = CTestCommandDistributor::Create();
  }
  // The order matters: the root goes while COM and its library are still there, then the test's
  // distributor, then pending messages are delivered, and only after that are unused libraries
  // freed. The null check covers a SetUp that stopped before the distributor was made.
  void TearDown() override {
    root.Release();
    if (distributor) distributor->Release();
    Pump();
    FakeAutomationHost::RevokeFactory(hostCookie);
    for (int round = 0; round < 4; ++round) CoFreeUnusedLibraries();  // servers that held others go first
    EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(FRONTIS_SERVER_PATH)) << "nothing is left loaded";
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  void Create() {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Frontis.YrelRoot.1", &clsid), S_OK);
    ASSERT_EQ(root.CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER), S_OK);
  }
  HRESULT Line(const char* text) { return Call(root, kSetCommandLine, {CComVariant(text)}); }
  // A null `d` becomes a VT_DISPATCH argument holding null, which is how the tests detach the root
  // from its distributor.
  HRESULT Distributor(IYrelCommandDistributor* d) {
    return Call(root, kSetCommandDistributor, {CComVariant(static_cast<IDispatch*>(d))});
  }
  HRESULT Flag(DISPID dispid, VARIANT_BOOL& flag) { return Call(root, dispid, {Ref(VT_BOOL, &flag)}); }

  CComPtr<IDispatch> root;
  CTestCommandDistributor* distributor = nullptr;
  DWORD hostCookie = 0;
};

TEST_F(FrontisServer, RegistrationWritesAnInProcessProgrammableClassWithoutThreadingModel) {
  const std::string clsid = "{E7457506-50C2-43EA-BFD7-46CB096D7A3B}";
  const std::string key = "CLSID\\" + clsid;
  EXPECT_EQ(ClassesText("Frontis.YrelRoot.1"), "YrelRoot Class");
  EXPECT_EQ(ClassesText("Frontis.YrelRoot.1\\CLSID"), clsid);
  EXPECT_EQ(ClassesText("Frontis.YrelRoot\\CurVer"), "Frontis.YrelRoot.1");
  EXPECT_EQ(ClassesText(key + "\\ProgID"), "Frontis.YrelRoot.1");
  EXPECT_EQ(ClassesText(key + "\\VersionIndependentProgID"), "Frontis.YrelRoot");
  EXPECT_NE(ClassesText(key + "\\Programmable"), "<none>");
  EXPECT_NE(ClassesText(key + "\\InprocServer32").find("libfrontis"), std::string::npos);
  // "<no value>" proves that the key opened and that the value is absent. COM treats such a class
  // as one for the main single-threaded apartment.
  EXPECT_EQ(ClassesText(key + "\\InprocServer32", "ThreadingModel"), "<no value>");
  EXPECT_EQ(ClassesText(key + "\\TypeLib"), "{B2320CAF-ABA9-400E-B5D7-2DB473778624}");
}

TEST_F(FrontisServer, ALateBindingClientStartsTheRootAndDrivesTheCoreCommandsThroughTheDistributor) {
  Create();
  ASSERT_EQ(Line("-db:x.mdb -offline"), S_OK);
  ASSERT_EQ(Distributor(distributor), S_OK);
  CComVariant name;
  // The root writes the string straight into the empty variant; setting the type afterwards makes
  // the variant its owner, so its destructor frees it.
  ASSERT_EQ(Call(root, kGetStartupConfiguration, {Ref(VT_BSTR, &name.bstrVal)}), S_OK);
  name.vt = VT_BSTR;
  EXPECT_EQ(yrel::com::BstrToUtf8(name.bstrVal), "StartupKqv770");
  BSTR line = nullptr;
  ASSERT_EQ(Call(root, kGetCommandLine, {Ref(VT_BSTR, &line)}), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(line), "-offline");
  SysFreeString(line);
  EXPECT_EQ(distributor->ServedNames().size(), 21u);

  CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("DeviceInfo.Version"), S_OK);
  ASSERT_EQ(client.Bind("Test.Value"), S_OK);
  EXPECT_EQ(client.Of("DeviceInfo.Version").text, "Version 3.2 SP2") << "from the library's own version block";
  ASSERT_EQ(distributor->SetLongValue(distributor->HandleOf("Test.Value"), 42), S_OK);
  client.ReadAll();
  EXPECT_EQ(client.Of("Test.Value").longValue, 42);
  // The root's command server by dispatch id: GetLongValue (12) of server handle 1, "Test.Value".
  CComPtr<IDispatch> server;
  ASSERT_EQ(root->QueryInterface(IID_IYrelCommandServer, reinterpret_cast<void**>(&server)), S_OK);
  LONG value = 0;
  ASSERT_EQ(Call(server, 12, {CComVariant(LONG(1)), Ref(VT_I4, &value)}), S_OK);
  EXPECT_EQ(value, 42);
  // The 21 core commands have the server handles 0 to 20, so 21 is the first one outside the
  // table.
  EXPECT_EQ(Call(server, 16, {CComVariant(LONG(21))}), E_UNEXPECTED) << "ExecuteCommand of a handle past the table";

  VARIANT_BOOL go = 0;
  ASSERT_EQ(Flag(kPreConfigurationLoad, go), S_OK);
  // The load answers 1 for yes, while the shutdown below answers VARIANT_TRUE, which is -1; the
  // two checks are not interchangeable.
  EXPECT_EQ(go, 1);
  EXPECT_TRUE(distributor->IsServed("FCS.Measure")) << "the groups come after login";
  ASSERT_EQ(Call(root, kPostConfigurationLoad, {}), S_OK);
  // 5 is neither VARIANT_TRUE nor VARIANT_FALSE, so the check below shows that the root wrote the
  // flag.
  VARIANT_BOOL more = 5;
  ASSERT_EQ(Flag(kDoIdle, more), S_OK);
  EXPECT_EQ(more, VARIANT_FALSE);
  go = 0;
  ASSERT_EQ(Flag(kShutdown, go), S_OK);
  EXPECT_EQ(go, VARIANT_TRUE);
  // The shutdown takes the groups away and leaves the 21 core commands; these go when the
  // distributor is detached.
  EXPECT_EQ(distributor->ServedNames().size(), 21u);
  ASSERT_EQ(Distributor(nullptr), S_OK);
  EXPECT_TRUE(distributor->ServedNames().empty());
  EXPECT_EQ(FakeAutomationHost::Alive(), 0);
}

TEST_F(FrontisServer, ABadArgumentIsRefusedByTheDispatchLayerAndTheRootKeepsWorking) {
  Create();
  EXPECT_NE(Call(root, kSetCommandLine, {}), S_OK) << "a missing argument";
  EXPECT_NE(Call(root, kGetStartupConfiguration, {CComVariant(LONG(3))}), S_OK) << "no out-pointer";
  ASSERT_EQ(Line("-online"), S_OK);
  BSTR line = nullptr;
  ASSERT_EQ(Call(root, kGetCommandLine, {Ref(VT_BSTR, &line)}), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(line), "-online");
  SysFreeString(line);
}

// ---- end to end ----

std::string DatabasePath() { return yrel::testing::TestHome() + "/Database/KetraHardware.mdb"; }

// Runs the same library over the real servers. The base SetUp must come first, since it
// initialises COM and resets the host's script before forwarding is switched on.
class EndToEnd : public FrontisServer {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }
  void SetUp() override {
    FrontisServer::SetUp();
    for (const char* path : {VOBRIN_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH,
                             STATIVO_SERVER_PATH, DYEDB_SERVER_PATH})
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
    ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&fcsDisplayCookie), S_OK);
    yrel::instrument::SimulatedBoard::Instance().Reset();
    FakeAutomationHost::Forward(true);
    ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                         nullptr);
  }
  // The root is released before its main window is destroyed, and the base TearDown finds it
  // already null. The libraries are checked last because it is the base that frees them.
  void TearDown() override {
    root.Release();
    DestroyWindow(ui);
    if (fcsDisplayCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(fcsDisplayCookie);
    FrontisServer::TearDown();
    for (const char* path : {VOBRIN_SERVER_PATH, DARVO_SERVER_PATH, KETRA_SERVER_PATH, RASTRION_SERVER_PATH,
                             STATIVO_SERVER_PATH, DYEDB_SERVER_PATH}) {
      // A build that keeps libraries mapped runs the host's module end only at
      // exit: its application still holds the hardware and stand servers.
      const bool heldByTheHost = std::string(path) == KETRA_SERVER_PATH || std::string(path) == STATIVO_SERVER_PATH;
      if (yrel::platform::kLibrariesStayMapped && heldByTheHost) continue;
      EXPECT_FALSE(yrel::com::IsServerLibraryLoaded(path)) << path << " is left loaded";
    }
  }
  DWORD fcsDisplayCookie = 0;
  HWND ui = nullptr;
};

TEST_F(EndToEnd, TheRootLogsInBootsTheInstrumentServesItsCommandsSwitchesOnlineAndBackAndShutsDownCleanly) {
  Create();
  const std::string line = "-offline -db:\"" + DatabasePath() + "\"";
  ASSERT_EQ(Line(line.c_str()), S_OK);
  ASSERT_EQ(Distributor(distributor), S_OK) << (FakeAutomationHost::Calls().empty() ? "" : FakeAutomationHost::Calls().back());
  // The window handle travels as a 64-bit integer variant.
  ASSERT_EQ(Call(root, kSetMainWindow, {CComVariant(static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(ui)))}), S_OK);
  Pump();

  VARIANT_BOOL go = 0;
  // The result is kept rather than asserted at once, so that the host calls made during the load
  // and the pumping can be shown with a failure.
  const HRESULT loaded = Flag(kPreConfigurationLoad, go);
  Pump();
  std::string calls;
  for (const std::string& call : FakeAutomationHost::Calls()) calls += call + "; ";
  ASSERT_EQ(loaded, S_OK) << calls;
  ASSERT_EQ(go, 1) << calls;
  EXPECT_TRUE(distributor->IsServed("FCS.Measure"));

  // The core commands answer from the booted instrument.
  CRequeryClient client(distributor);
  for (const char* name : {"Configuration.Offline", "DeviceInfo.DeviceName", "DeviceInfo.IsFCS", "FCS.Measure"})
    ASSERT_EQ(client.Bind(name), S_OK) << name;
  EXPECT_TRUE(client.Of("Configuration.Offline").checked);
  EXPECT_NE(client.Of("DeviceInfo.DeviceName").text, "");
  EXPECT_EQ(client.Of("DeviceInfo.DeviceName").stringResult, S_OK);
  EXPECT_TRUE(client.Of("FCS.Measure").visible) << "the simulated instrument has an FCS unit";

  // The FCS commands reach the host's FCS object; the evaluation page needs only the call.
  EXPECT_EQ(distributor->ExecuteCommand(distributor->HandleOf("FCS.Evaluate")), S_OK);

  // Online and back: the groups go with each logout and return with the next load, which logs in
  // in the new mode and boots the instrument again.
  for (const char* mode : {"Configuration.Online", "Configuration.Offline"}) {
    // Empties the call log, so that the login found below belongs to this change of mode and not
    // to an earlier one.
    FakeAutomationHost::TakeCalls();
    ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf(mode)), S_OK) << mode;
    Pump();
    EXPECT_FALSE(distributor->IsServed("FCS.Measure")) << mode;
    go = 0;
    ASSERT_EQ(Flag(kPreConfigurationLoad, go), S_OK) << mode;
    Pump();
    EXPECT_EQ(go, 1) << mode;
    const std::vector<std::string> made = FakeAutomationHost::Calls();
    // The first argument is the offline flag as a VARIANT_BOOL: going online must log in with
    // "LoginEx 0 '<path>'", going back with "LoginEx -1 '<path>'".
    const std::string login = std::string("LoginEx ") + (mode == std::string("Configuration.Online") ? "0" : "-1") +
                              " '" + DatabasePath() + "'";
    EXPECT_NE(std::find(made.begin(), made.end(), login), made.end()) << mode;
    EXPECT_TRUE(distributor->IsServed("FCS.Measure")) << mode;
  }
  client.ReadAll();
  EXPECT_TRUE(client.Of("Configuration.Offline").checked);

  VARIANT_BOOL unload = 0;
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Flag(kPreConfigurationUnload, unload), S_OK) << [] {
    std::string calls;
    for (const std::string& call : FakeAutomationHost::Calls()) calls += call + "; ";
    return calls;
  }();
  go = 0;
  ASSERT_EQ(Flag(kShutdown, go), S_OK);
  Pump();
  EXPECT_EQ(go, VARIANT_TRUE);
  ASSERT_EQ(Distributor(nullptr), S_OK);
  Pump();
  EXPECT_TRUE(distributor->ServedNames().empty());
  EXPECT_EQ(FakeAutomationHost::Alive(), 0);
}

}  // namespace
