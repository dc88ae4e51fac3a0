#include "main/program/MainObject.h"

#include <gtest/gtest.h>

#include "main/configuration/ConfigurationManager.h"
#include "main/program/ModalHook.h"
#include "main/program/ProgramEntry.h"
#include "main/program/tests/ProgramFixture.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"

namespace {

using yrel::testing::RootDouble;

struct MainRef {
  MainRef() { EXPECT_EQ(S_OK, CMainObject::Create(&object)); }
  ~MainRef() {
    if (object) object->Release();
  }
  CMainObject* operator->() const { return object; }
  CMainObject* object = nullptr;
};

using MainObject = RootDouble;

const std::vector<std::string> kStartUpCalls = {
    "created",
    "SetCommandLine -offline",
    "SetCommandDistributor distributor",
    "registered Fake.Counter 0x0 handle 1, CommandList 0x0 handle 2",
    "GetStartupConfiguration",
    "CommandList list changed 2",  // "CommandList" arrives for the waiting client
    "CommandList changed 2",
    "GetIApc",
    "SetMainWindow window",
};

TEST_F(MainObject, StartUpCallsTheRootInOrderAndTakesItsStartupConfiguration) {
  MainRef main;
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "", "-offline"));
  EXPECT_EQ(kStartUpCalls, Log());
  EXPECT_STREQ("StartupKqv770", main->GetConfigurationName());
  ASSERT_NE(nullptr, main->GetModalHook());
  EXPECT_EQ(main->GetConfigurationManager()->GetAppWindow(), main->GetModalHook()->GetMainWindow());
  char caption[16] = {};
  GetWindowText(main->GetConfigurationManager()->GetAppWindow(), caption, sizeof caption);
  EXPECT_STREQ("YREL", caption);
  main->RequestExit();
}

// "Exit" as a control runs it, from the loop.
CMainObject* g_running = nullptr;
void CALLBACK RunExit(HWND, UINT, UINT_PTR timer, DWORD) {
  // Not before the loop runs: a load pumps messages too.
  CConfigurationManager* manager = g_running->GetConfigurationManager();
  if (!manager || manager->IsLoading() || manager->GetDialogCount() == 0) return;
  KillTimer(nullptr, timer);
  yrel::testing::RecordingCommandClient client;
  BSTR name = yrel::com::BstrFromUtf8("Exit");
  LONG handle = 0;
  if (SUCCEEDED(g_running->Distributor()->RegisterCommandClient(name, &client, &handle)))
    g_running->Distributor()->ExecuteCommand(handle);
  if (handle) g_running->Distributor()->UnregisterCommandClient(handle, &client);
  SysFreeString(name);
}

TEST_F(MainObject, RunLoadsTheConfigurationAndEndsThroughTheExitPath) {
  MainRef main;
  g_running = main.object;
  SetTimer(nullptr, 0, 10, &RunExit);
  EXPECT_TRUE(main->Run(kRootProgId, "KQV770", "-FCS"));
  const auto log = Log();
  EXPECT_TRUE(Logged("PreConfigurationLoad"));
  EXPECT_TRUE(Logged("PostConfigurationLoad"));
  EXPECT_TRUE(Logged("Shutdown"));  // "Exit" asks the root
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("CommandList 0x0 ", 0) == 0 && line.find(": Fake.Counter,CommandList,") != std::string::npos;
  }));
  // A control's execution through the distributor reaches the server; the value is asked once.
  EXPECT_TRUE(Logged("Fake.Counter through the distributor 0x0 value 1"));
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "Fake.Counter asked"));
  EXPECT_FALSE(Logged("GetStartupConfiguration"));
  // The main dialog's unload is told once its window is gone, after the exit path.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ("SetCommandDistributor null", log[log.size() - 2]);
  EXPECT_EQ("PostConfigurationUnload", log.back());
  EXPECT_EQ(nullptr, main->GetConfigurationManager());
  EXPECT_EQ(0, main->GetServedCount());
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(MainObject, ExitPathWithdrawsEverythingAndPostsYrelQuit) {
  MainRef main;
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "Developer", ""));
  DrainQueue();
  // The root's two, the manager's built-in commands and one per embedded configuration.
  EXPECT_LT(2 + 13 + 5, main->GetServedCount());
  const size_t before = Log().size();
  EXPECT_TRUE(main->RequestExit());
  const auto log = Log();
  // The waiting "CommandList" client hears the commands go, then the root lets go.
  ASSERT_GT(log.size(), before);
  EXPECT_EQ("CommandList list changed 2", log[before]);
  EXPECT_EQ("SetCommandDistributor null", log.back());
  EXPECT_EQ(0, main->GetServedCount());
  EXPECT_EQ(nullptr, main->GetConfigurationManager());
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(main->QuitMessage(), message.message);
  EXPECT_EQ(nullptr, message.hwnd);
}

// An exit asked for while a nested loop runs (a modal dialog still up) ends
// the main loop once that loop returns, though the nested loop took the quit
// message and dispatched it.
TEST_F(MainObject, AnExitDuringANestedLoopEndsTheMainLoopWhenItReturns) {
  MainRef main;
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "Developer", ""));
  DrainQueue();
  EXPECT_TRUE(main->RequestExit());
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  // Something for the main loop to take, so that it cannot wait for ever.
  PostMessage(nullptr, WM_USER + 6, 0, 0);
  EXPECT_FALSE(main->PumpMessage());
}

struct FailureCase {
  const char* step;
  const char* configuration;
  const char* lastCall;
};

TEST_F(MainObject, EachFailingStartUpStepShowsString153AndRunsNoLoop) {
  const FailureCase cases[] = {
      {"SetCommandLine", "", "SetCommandLine -offline"},
      {"SetCommandDistributor", "", "SetCommandDistributor distributor"},
      {"GetStartupConfiguration", "", "GetStartupConfiguration"},
      {"SetMainWindow", "Developer", "SetMainWindow window"},
  };
  for (const auto& c : cases) {
    std::remove(logPath.c_str());
    Script({std::string(c.step) + " 80004005"});
    {
      MainRef main;
      EXPECT_FALSE(main->Run(kRootProgId, c.configuration, "-offline")) << c.step;
      EXPECT_EQ(nullptr, main->GetRoot()) << c.step;
      EXPECT_EQ(0, main->GetServedCount()) << c.step;  // "CommandList" withdrawn: no self-reference is left
    }
    const auto log = Log();
    ASSERT_GE(log.size(), 2u) << c.step;
    EXPECT_EQ("destroyed", log.back()) << c.step;
    EXPECT_FALSE(Logged("PreConfigurationLoad")) << c.step;  // no loop ran
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(1u, calls.size()) << c.step;
    EXPECT_EQ("YREL program startup failed!\nCheck your program configuration.", calls[0].text) << c.step;
    EXPECT_EQ(nullptr, calls[0].owner);
    DrainQueue();
  }
}

TEST_F(MainObject, ARootThatCannotBeMadeEndsTheStartUp) {
  MainRef main;
  EXPECT_FALSE(main->Run("Frontis.NoSuchRoot.1", "", ""));
  EXPECT_EQ(1u, yrel::platform::TakeUiCalls().size());
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(E_INVALIDARG, main->StartUp(nullptr, "", ""));
}

TEST_F(MainObject, IdleRunsWhileDoIdleAnswersTrueAndOnlyAfterAHandledMessage) {
  Script({"DoIdle 0 true", "DoIdle 0 true", "DoIdle 0 false"});
  MainRef main;
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "Developer", ""));
  DrainQueue();
  auto idles = [&] {
    const auto log = Log();
    return std::count(log.begin(), log.end(), "DoIdle");
  };
  PostMessage(nullptr, WM_USER + 4, 0, 0);
  EXPECT_TRUE(main->PumpMessage());
  EXPECT_EQ(0, idles());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(main->PumpMessage());
  EXPECT_EQ(3, idles());
  // Idle has ended: the loop takes the next message.
  PostMessage(nullptr, WM_USER + 5, 0, 0);
  EXPECT_TRUE(main->PumpMessage());
  EXPECT_EQ(3, idles());
  PostMessage(nullptr, main->QuitMessage(), 0, 0);
  EXPECT_FALSE(main->PumpMessage());  // queued before idle: taken, not idled
  EXPECT_FALSE(main->PumpMessage());  // the quit flag stays
  main->RequestExit();
}

TEST_F(MainObject, WmQuitEndsBothLoops) {
  MainRef main;
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "Developer", ""));
  DrainQueue();
  PostQuitMessage(0);
  EXPECT_FALSE(main->PumpMessage());
  MSG message;
  EXPECT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));  // posted again for the entry's loop
  EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
  main->RequestExit();
}

TEST_F(MainObject, RootFilterConsumesMessagesBeforeTheConfigurationManager) {
  Script({"MessageFilter 0 true"});
  MainRef main;
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "Developer", ""));
  // A posted load reaches the root only: nothing is loaded.
  ASSERT_EQ(S_OK, main->GetConfigurationManager()->PostLoadConfiguration(0));
  EXPECT_TRUE(main->PumpMessage());
  EXPECT_FALSE(Logged("PreConfigurationLoad"));
  main->RequestExit();
}

TEST_F(MainObject, HostLinkAnswersFromTheRoot) {
  Script({"Shutdown 0 false", "PreConfigurationUnload 80004005", "GetCommandLine 0 -offline"});
  MainRef main;
  CSmallString line;
  EXPECT_TRUE(main->QueryShutdown());  // no root yet
  EXPECT_TRUE(main->GetCommandLine(line));
  EXPECT_STREQ("", line);
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "Developer", ""));
  EXPECT_FALSE(main->QueryShutdown());
  EXPECT_FALSE(main->PreConfigurationUnload());
  EXPECT_TRUE(main->PreConfigurationLoad());
  EXPECT_TRUE(main->GetCommandLine(line));
  EXPECT_STREQ("-offline", line);
  IYrelCommandDistributor* distributor = nullptr;
  // A dialog-like link below the configuration manager climbs to the main object.
  CHostLink dialog;
  EXPECT_FALSE(dialog.GetCommandDistributor(&distributor));
  EXPECT_EQ(nullptr, dialog.GetActiveDialogWindow());
  dialog.SetParentLink(main->GetConfigurationManager());
  EXPECT_TRUE(dialog.GetCommandDistributor(&distributor));
  EXPECT_EQ(main->Distributor(), distributor);
  distributor->Release();
  EXPECT_EQ(nullptr, dialog.GetSelectedControl());  // overridden nowhere: 0 above the top
  EXPECT_FALSE(dialog.IsEditMode());
  main->RequestExit();
}

TEST_F(MainObject, CommandListServesTheNamesOfServedCommands) {
  MainRef main;
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "Developer", ""));
  IYrelCommandDistributor* d = main->Distributor();
  LONG size = 0;
  EXPECT_EQ(S_OK, d->GetListSize(2, &size));
  EXPECT_EQ(main->GetServedCount(), size);
  BSTR name = nullptr;
  EXPECT_EQ(S_OK, d->GetListString(2, 0, &name));
  EXPECT_EQ("Fake.Counter", yrel::com::BstrToUtf8(name));
  SysFreeString(name);
  EXPECT_EQ(E_INVALIDARG, main->ServerFace()->GetListString(2, size, &name));
  // The server face answers as the distributor, by distributor handle.
  VARIANT_BOOL visible = VARIANT_FALSE;
  EXPECT_EQ(S_OK, main->ServerFace()->IsVisible(1, &visible));
  EXPECT_EQ(VARIANT_TRUE, visible);
  EXPECT_EQ(E_NOTIMPL, d->ExecuteCommand(2));
  main->RequestExit();
}

}  // namespace
