/*
 * Gives each test a COM apartment, a manager with its application window, and a MainLink that
 * answers and logs the manager's questions. Commands work once the manager is attached to the
 * link's distributor, which tests do with Attach or leave to the manager's own start. Work that
 * the manager posts to itself happens in Pump, so results are checked after it. Teardown lets the
 * manager go while the link and COM are still there.
 */
#pragma once
// The configuration manager under test: its parent link stands in for the
// main object (a real distributor, consent answers set per test, every call
// logged), the control library is registered, and commands are run as a
// control runs them, by name through the distributor.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/configuration/ConfigurationManager.h"
#include "main/dialogs/YrelDialog.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"

namespace yrel::testing {

class MainLink : public CHostLink {
 public:
  // The caller receives its own reference and has to release it. With giveDistributor false, out
  // is left untouched.
  BOOL GetCommandDistributor(IYrelCommandDistributor** out) override {
    if (!giveDistributor) return FALSE;
    *out = &distributor;
    distributor.AddRef();
    return TRUE;
  }
  BOOL RequestExit() override { return Log("RequestExit"), TRUE; }
  // The call is logged before the answer is given, so a refused question shows in calls as well.
  BOOL QueryShutdown() override { return Log("QueryShutdown"), shutdown; }
  BOOL PreConfigurationLoad() override { return Log("PreConfigurationLoad"), load; }
  void PostConfigurationLoad() override { Log("PostConfigurationLoad"); }
  BOOL PreConfigurationUnload() override { return Log("PreConfigurationUnload"), unload; }
  void PostConfigurationUnload() override { Log("PostConfigurationUnload"); }
  BOOL GetCommandLine(CSmallString& line) override { return line.Assign(commandLine.c_str()); }
  void Log(const std::string& call) { calls.push_back(call); }

  CountedDistributor distributor;
  bool giveDistributor = true;
  BOOL shutdown = TRUE, load = TRUE, unload = TRUE;
  std::string commandLine;
  std::vector<std::string> calls;
};

class Manager : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but TearDown still runs; Dispose copes with that
  // because manager is still null.
  void SetUp() override {
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    ASSERT_EQ(S_OK, yrel::com::testing::RegisterServerLibrary(CONTROLS_SERVER_PATH));
    // The UI script and the recorded calls are not part of the fixture, so what an earlier test
    // left is cleared before this one starts.
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    manager = NewManager();
  }
  // The order matters: the manager goes first, then the messages it left are dispatched, then the
  // distributor's entries are destroyed, and COM is closed last because the steps before it may
  // still release objects.
  void TearDown() override {
    Dispose();
    Drain();
    link.distributor.DestroyEntries();
    yrel::platform::ClearUiScript();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Let go as the main object does.
  void Dispose() {
    // Lets a test dispose of the manager itself; the call from TearDown then does nothing.
    if (!manager) return;
    manager->LetGo();
    manager->Release();
    manager = nullptr;
  }
  // The result carries one reference, which Dispose gives back once the caller has stored it in
  // manager. The link is set before the window is created.
  CConfigurationManager* NewManager() {
    CConfigurationManager* made = nullptr;
    EXPECT_EQ(S_OK, CConfigurationManager::Create(&made));
    made->SetParentLink(&link);
    EXPECT_TRUE(made->CreateAppWindow());
    return made;
  }
  // The manager attached to the distributor, with no dialog.
  void Attach() { ASSERT_EQ(S_OK, manager->CommandServer().SetDistributor(&link.distributor)); }
  // Runs the main loop's share until the queue is empty.
  void Pump() { manager->PumpPendingMessages(); }
  // Dispatches what is queued (paints validate their windows).
  static void Drain() {
    MSG message;
    // Needs no manager, so it also works after Dispose. The messages bypass PreTranslateMessage,
    // and the limit of 10000 ends the loop even if a window keeps producing new ones.
    for (int i = 0; i < 10000 && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&message);
  }

  // A dialog added and captioned, with one button of the control library
  // unless told otherwise.
  int AddNamedDialog(const char* caption, const char* command = "Exit", bool withButton = true) {
    int index = -1;
    EXPECT_EQ(S_OK, manager->AddDialog(nullptr, &index, true, true));
    HWND window = manager->GetDialogWindow(index);
    SetWindowText(window, caption);
    IYrelControlContainer* container = nullptr;
    IYrelMultiPageFrame* frame = manager->GetDialog(index)->GetFrame();
    EXPECT_NE(nullptr, frame);
    // If the frame offers no control container, the dialog simply stays without a button and no
    // check fails.
    if (withButton && frame && SUCCEEDED(frame->QueryInterface(__uuidof(IYrelControlContainer),
                                                 reinterpret_cast<void**>(&container)))) {
      container->AddControl(u"YrelControls.Button.1", 10, 10, 80, 24);
      container->Release();
    }
    (void)command;
    return index;
  }

  // Runs a command as a control does.
  HRESULT Execute(const std::string& name) {
    // The client lives on the stack, so it is unregistered before the return whenever a handle was
    // given. The result is the registration's error or, if that succeeded, the command's own.
    RecordingCommandClient client;
    BSTR text = yrel::com::BstrFromUtf8(name.c_str());
    LONG handle = 0;
    HRESULT hr = link.distributor.RegisterCommandClient(text, &client, &handle);
    if (SUCCEEDED(hr)) hr = link.distributor.ExecuteCommand(handle);
    if (handle) link.distributor.UnregisterCommandClient(handle, &client);
    SysFreeString(text);
    return hr;
  }
  // Asks one state of a command through a member pointer such as IsChecked. False also comes back
  // when the registration fails, so it does not prove that the command exists.
  bool Flag(const std::string& name, HRESULT (IYrelCommandDistributor::*query)(LONG, VARIANT_BOOL*)) {
    RecordingCommandClient client;
    BSTR text = yrel::com::BstrFromUtf8(name.c_str());
    LONG handle = 0;
    VARIANT_BOOL value = VARIANT_FALSE;
    if (SUCCEEDED(link.distributor.RegisterCommandClient(text, &client, &handle)))
      (link.distributor.*query)(handle, &value);
    if (handle) link.distributor.UnregisterCommandClient(handle, &client);
    SysFreeString(text);
    return value != VARIANT_FALSE;
  }
  bool Served(const std::string& name) const {
    for (int i = 0; i < link.distributor.GetServedCount(); ++i) {
      CSmallString served;
      link.distributor.GetServedName(i, served);
      // The whole name has to match, including case and the quoted argument, as in Dialog.Show
      // "Scan Control".
      if (name == served.GetText()) return true;
    }
    return false;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < manager->GetDialogCount(); ++i) names.push_back(manager->GetEntry(i)->name.GetText());
    return names;
  }
  static std::string Path(const std::string& name) {
    // The running test's name goes in front, so two tests can use the same file name without
    // sharing a file. Outside a running test there is no current test info to read.
    return TestHome() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
  }
  static std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  MainLink link;
  CConfigurationManager* manager = nullptr;
};

}  // namespace yrel::testing
