// The host's application object as the server library starts and ends it:
// the engine made for the hidden main frame with the host's picture and
// project-item class, the classes registered, the program options set, the
// parent window taken over, the main frame's commands and its conversation
// with the engine, and the dialog-message hook.
#include "automation/host/tests/HostFixture.h"

#include "automation/VobrinResource.h"
#include "automation/core/ActiveDialog.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/host/MainFrame.h"
#include "automation/tools/ProgramOptions.h"
#include "interfaces/automation/IKqvApplication.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/registry/Registry.h"
#include "platform/vba/Apc.h"
#include "platform/win/Dialogs.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowsHooks.h"

namespace {

using namespace kqv::testing;

// The tests drive a host application object through start, use and end, and judge it by the
// engine's log, window states, registry values and COM's answers. A test usually starts the host,
// empties the log, sends a message or makes a call, and compares what the engine was told since.
// The engine's behaviour can be switched to refuse, fail or ask for more time, and an empty
// behaviour puts the default back. Window messages are mostly sent, not posted, so their effects
// can be checked on the next line.
class Application : public HostTest {};

// Taking the log also empties it, so each call returns only what came after the last one; a bare
// call discards entries that a later exact comparison must not see.
std::vector<std::string> Log() { return yrel::vba::TakeEngineLog(); }

// This asks for one whole entry and ignores order and repetition; tests in which these matter
// compare the complete log instead.
bool Contains(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(Application, StartingMakesTheEngineForTheHiddenFrameWithThePictureAndTheProjectClass) {
  // Both values are the opposite of what the start must leave, 0 for an expected 1 and 1 for an
  // expected 0, so the checks below can pass only if the start wrote them.
  KqvSetRegistryDword("Vobrin\\Settings", "TrackDataForAll", 0);
  KqvSetRegistryDword("Vobrin\\Settings", "AutoColor", 1);
  Start();
  const auto log = Log();
  EXPECT_TRUE(Contains(log, "Create(Vobrin)"));
  EXPECT_TRUE(Contains(log, "SetHostPicture(16777215)"));
  EXPECT_TRUE(Contains(log, "RegisterProjectItemClass({FDC2AFED-8DD2-11D3-A63C-00104B4C7EAF},16777215)"));
  ASSERT_NE(app->GetMainFrame(), nullptr);
  EXPECT_FALSE(IsWindowVisible(app->GetMainFrame()->m_hWnd)) << "the main frame stays hidden";
  EXPECT_NE(app->GetEngine(), nullptr);
  EXPECT_NE(app->GetMessageComponent(), nullptr);
  EXPECT_TRUE(app->IsServer());
  EXPECT_EQ(KqvGetRegistryDword("Vobrin\\Settings", "TrackDataForAll"), 1u) << "set at every start";
  EXPECT_EQ(KqvGetRegistryDword("Vobrin\\Settings", "AutoColor"), 0u);
  EXPECT_EQ(std::string(app->m_pszRegistryKey), "Gorm Kvist Pelm GmbH");

  // The classes answer in this process and the host's keys are written.
  std::string path;
  EXPECT_EQ(yrel::com::InprocServerPath(CLSID_Kqv7Application, &path), S_OK);
  IUnknown* handler = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_EventInterface, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&handler)),
            S_OK);
  // The test gives its own reference back before the host ends, so the end does not run with this
  // object still held.
  if (handler) handler->Release();

  app->ExitInstance();
  EXPECT_TRUE(Contains(Log(), "Close"));
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  // The same request that succeeded above must fail now, which shows that the registration ended
  // with the host and not with the process.
  EXPECT_NE(CoCreateInstance(CLSID_EventInterface, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&handler)),
            S_OK)
      << "the class objects are revoked";
}

TEST_F(Application, AnEngineThatCannotStartEndsTheStartWithoutAMessage) {
  yrel::vba::EngineBehaviour failing;
  failing.creationFails = true;
  yrel::vba::SetEngineBehaviour(failing);
  EXPECT_FALSE(app->InitInstance());
  EXPECT_EQ(app->GetEngine(), nullptr);
  EXPECT_TRUE(Shown().empty());
  // Ending is also called after a failed start, so ExitInstance has to cope with an engine that
  // was not made.
  app->ExitInstance();
}

TEST_F(Application, TheHostEntersTheThreadIntoComAsItStartsAndLeavesItAsItEndsOrFailsToStart) {
  // This leave is matched by the CoInitialize at the end of the test; without that pair the
  // fixture's own leave would have no entry to match.
  CoUninitialize();  // the fixture's own entry: the host must make do without it
  ASSERT_FALSE(yrel::com::IsComInitialized());
  const struct {
    const char* what;
    bool engineFails;
  } starts[] = {{"a start", false}, {"a failed start", true}, {"a start again", false}};
  // The third start repeats the first, to show that the failed one in between left nothing that
  // hinders a new start.
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    yrel::vba::EngineBehaviour behaviour;
    behaviour.creationFails = start.engineFails;
    yrel::vba::SetEngineBehaviour(behaviour);
    const BOOL started = app->InitInstance();
    EXPECT_EQ(started, !start.engineFails);
    if (started) {
      EXPECT_TRUE(yrel::com::IsComInitialized()) << "entered for the host's classes";
      app->ExitInstance();
    }
    // ExitInstance is not called after the failed start, so InitInstance itself must have undone
    // its entry into COM by then.
    EXPECT_FALSE(yrel::com::IsComInitialized()) << "the thread is left as the host found it";
  }
  yrel::vba::SetEngineBehaviour({});
  // S_OK and not just success: CoInitialize returns S_FALSE on a thread that is already
  // initialised, so this also proves that no entry was left over.
  ASSERT_EQ(CoInitialize(nullptr), S_OK) << "for the fixture's end";
}

TEST_F(Application, TheParentWindowOwnsTheFrameUnlessItIsNullAndStartsTheStopThreadUnlessDisabled) {
  Start();
  // A null handle is refused and must leave the stored parent at null.
  EXPECT_FALSE(app->SetParentWindowHandle(nullptr));
  EXPECT_EQ(app->GetParentWindowHandle(), nullptr);
  HWND parent = CreateWindowExA(0, "Static", "ui", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(app->SetParentWindowHandle(parent));
  EXPECT_EQ(app->GetParentWindowHandle(), parent);
  EXPECT_EQ(GetAncestor(app->GetMainFrame()->m_hWnd, GA_PARENT), parent);
  EXPECT_TRUE(app->IsStopMacroThreadWanted());
  EXPECT_EQ(app->GetMessageOwner(), parent) << "the parent's last active popup is the parent itself";
  // The host ends before its parent window is destroyed, because Windows destroys a window's owned
  // and child windows along with it.
  app->ExitInstance();
  DestroyWindow(parent);

  // The setting is written after the first application has ended and before the second starts, so
  // only the second runs under it.
  KqvSetRegistryDword("Vobrin\\Settings", "DisableStopThread", 1);
  CKqvVbaApp second;
  ASSERT_TRUE(second.InitInstance());
  HWND other = CreateWindowExA(0, "Static", "ui", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(second.SetParentWindowHandle(other));
  EXPECT_FALSE(second.IsStopMacroThreadWanted());
  second.ExitInstance();
  DestroyWindow(other);
}

TEST_F(Application, TheFrameClosesOnlyWhenTheEngineAgreesAndTellsItOfEnablingAndActivation) {
  Start();
  HWND frame = app->GetMainFrame()->m_hWnd;
  // The entries from the start are dropped here, as the comparison below expects exactly three.
  Log();
  yrel::vba::EngineBehaviour refusing;
  refusing.mayClose = false;
  yrel::vba::SetEngineBehaviour(refusing);
  SendMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(frame)) << "the engine refused";
  EnableWindow(frame, FALSE);
  EnableWindow(frame, TRUE);
  // The order counts too: one question for the refused close, then one entry for each change of
  // the frame's enabled state.
  EXPECT_EQ(Log(), (std::vector<std::string>{"QueryClose", "EnableModeless(0)", "EnableModeless(1)"}));
  SendMessageA(frame, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(Contains(Log(), "OnActivateHost(1)"));
  yrel::vba::SetEngineBehaviour({});
  SendMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  MSG msg;
  // A WM_QUIT posted as the frame goes would end the message loop of the program that loaded the
  // library; the peek looks for one without removing it.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "a library's frame ends no loop";
}

TEST_F(Application, TheEngineHearsOnceOfTheFramesActivationAndOfItsDeactivationOnlyAfterIt) {
  Start();
  HWND frame = app->GetMainFrame()->m_hWnd;
  Log();
  // The engine hears only of changes. Inactive at the start tells nothing, WA_ACTIVE tells 1,
  // WA_CLICKACTIVE tells nothing because the host is active already, the next WA_INACTIVE tells 0,
  // and the last one again nothing.
  const struct {
    WPARAM state;
    std::vector<std::string> told;
    BOOL activated;
  } steps[] = {{WA_INACTIVE, {}, FALSE},
               {WA_ACTIVE, {"OnActivateHost(1)"}, TRUE},
               {WA_CLICKACTIVE, {}, TRUE},
               {WA_INACTIVE, {"OnActivateHost(0)"}, FALSE},
               {WA_INACTIVE, {}, FALSE}};
  for (const auto& step : steps) {
    SendMessageA(frame, WM_ACTIVATE, step.state, 0);
    EXPECT_EQ(Log(), step.told) << step.state;
    EXPECT_EQ(app->IsActivated(), step.activated) << step.state;
  }
  // The steps end inactive, so the frame is activated once more; otherwise the check after the
  // close would hold without the close doing anything.
  SendMessageA(frame, WM_ACTIVATE, WA_ACTIVE, 0);
  SendMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(app->IsActivated()) << "the host goes inactive with its frame";
}

TEST_F(Application, WhileTheHostHoldsTheEnginesWindowsOffTheFramesEnablingIsNotPassedOn) {
  Start();
  HWND frame = app->GetMainFrame()->m_hWnd;
  // The editor is opened first because its enabled state shows whether the engine's windows are
  // really switched.
  SendMessageA(frame, WM_COMMAND, ID_VBA_EDITOR, 0);
  HWND editor = FindWindowA(nullptr, "Visual Basic Editor - Vobrin");
  ASSERT_NE(editor, nullptr);
  Log();
  // The host's dialog: the engine's windows off, the frame disabled and
  // enabled again among the windows the dialog switches, a nested dialog.
  app->EnableModeless(FALSE);
  EXPECT_TRUE(app->IsModelessSuppressed());
  EnableWindow(frame, FALSE);
  // The calls nest. The depth goes from 1 to 2 here and back to 1 on the next line, so the editor
  // stays disabled; only the final TRUE brings it to 0. The engine therefore hears one
  // EnableModeless(0) and one EnableModeless(1) for four calls, and nothing of the frame's own
  // changes in between.
  app->EnableModeless(FALSE);
  app->EnableModeless(TRUE);
  EnableWindow(frame, TRUE);
  EXPECT_FALSE(IsWindowEnabled(editor)) << "the outer dialog still runs";
  EXPECT_EQ(Log(), std::vector<std::string>{"EnableModeless(0)"});
  app->EnableModeless(TRUE);
  EXPECT_FALSE(app->IsModelessSuppressed());
  EXPECT_TRUE(IsWindowEnabled(editor));
  EXPECT_EQ(Log(), std::vector<std::string>{"EnableModeless(1)"});
  // Outside the host's own dialogs the frame's enabling reaches the engine's windows.
  EnableWindow(frame, FALSE);
  EXPECT_FALSE(IsWindowEnabled(editor));
  EnableWindow(frame, TRUE);
  EXPECT_TRUE(IsWindowEnabled(editor));
  EXPECT_EQ(Log(), (std::vector<std::string>{"EnableModeless(0)", "EnableModeless(1)"}));
}

TEST_F(Application, TheFramesCommandsShowTheEnginesWindows) {
  Start();
  HWND frame = app->GetMainFrame()->m_hWnd;
  SendMessageA(frame, WM_COMMAND, ID_VBA_EDITOR, 0);
  SendMessageA(frame, WM_COMMAND, ID_PROPERTIES_WINDOW, 0);
  VARIANT_BOOL visible = VARIANT_FALSE;
  app->GetEngine()->get_EditorVisible(&visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
  app->GetEngine()->get_PropertiesWindowVisible(&visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
}

TEST_F(Application, IdleWorkRunsTheEnginesKindsAsTheFrameworkCountAsks) {
  Start();
  Log();
  // Count 0 runs kind 1 alone, count 1 runs kinds 4 and 2 in that order, count 2 runs all three
  // with kind 1 first, and a negative count runs none.
  struct Case {
    LONG count;
    std::vector<std::string> kinds;
  } cases[] = {{0, {"DoIdle(1)"}}, {1, {"DoIdle(4)", "DoIdle(2)"}}, {2, {"DoIdle(1)", "DoIdle(4)", "DoIdle(2)"}},
               {-1, {}}};
  for (const Case& c : cases) {
    app->OnIdle(c.count);
    EXPECT_EQ(Log(), c.kinds) << c.count;
  }
  yrel::vba::EngineBehaviour busy;
  busy.idleWantsMore[APC_IDLE_PERIODIC] = true;
  yrel::vba::SetEngineBehaviour(busy);
  EXPECT_TRUE(app->OnIdle(2)) << "the engine wants more time";
  // Count 2 would otherwise go on to kinds 4 and 2, as in the table; a kind that wants more time
  // ends the round, and OnIdle returns TRUE to be called again.
  EXPECT_EQ(Log(), std::vector<std::string>{"DoIdle(1)"});
}

TEST_F(Application, ProjectPathsGainAndLoseTheirExtensionWithoutRegardToCase) {
  EXPECT_EQ(CKqvVbaApp::EnsureProjectExtension("C:\\Macros\\Scan").str(), "C:\\Macros\\Scan.qvb");
  // An extension in other letters counts as present and keeps its spelling, so the result is not
  // Scan.QVB.qvb.
  EXPECT_EQ(CKqvVbaApp::EnsureProjectExtension("Scan.QVB").str(), "Scan.QVB");
  EXPECT_EQ(CKqvVbaApp::StripProjectExtension("Scan.Qvb").str(), "Scan");
  EXPECT_EQ(CKqvVbaApp::StripProjectExtension("Scan").str(), "Scan");
}

// A non-modal tool dialog inside another program's message loop.
TEST_F(Application, TheHookGivesTheActiveToolDialogItsKeysUntilTheDialogIsGone) {
  Start();
  DialogTemplate tmpl;
  tmpl.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  tmpl.cx = 100;
  tmpl.cy = 60;
  tmpl.items.push_back({"Button", "One", 10, WS_TABSTOP | WS_VISIBLE, 0, 5, 5, 40, 14});
  tmpl.items.push_back({"Button", "Two", 11, WS_TABSTOP | WS_VISIBLE, 0, 5, 25, 40, 14});
  HWND dialog = CreateDialogIndirectParamA(nullptr, &tmpl, nullptr, nullptr, 0);
  ASSERT_TRUE(dialog);
  // Tab moves on from the control that has the focus, so the first button must have it before the
  // key arrives.
  SetFocus(GetDlgItem(dialog, 10));
  KqvSetActiveDialog(dialog);
  // Only the key posted here: an earlier test's server may have left a
  // message for a window of its own.
  PostMessageA(GetDlgItem(dialog, 10), WM_KEYDOWN, VK_TAB, 0);
  MSG msg;
  // The hook acts while the message is being taken from the queue: the peek still succeeds, but a
  // key that the dialog has used comes out as WM_NULL, so the surrounding loop does nothing with
  // it.
  ASSERT_TRUE(PeekMessageA(&msg, GetDlgItem(dialog, 10), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_NULL)) << "the dialog took the key";
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11)) << "Tab moved the focus";
  DestroyWindow(dialog);
  // The active dialog outlasts a single test, so it is cleared here; the same key for a plain
  // window then shows the hook with no dialog to serve.
  KqvClearActiveDialog(dialog);
  HWND plain = CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessageA(plain, WM_KEYDOWN, VK_TAB, 0);
  ASSERT_TRUE(PeekMessageA(&msg, plain, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN)) << "no dialog: the message passes unchanged";
  DestroyWindow(plain);
}

}  // namespace
