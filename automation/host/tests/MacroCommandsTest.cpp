// The macro commands with their messages answered by script: recording
// started (Macro1, Macro2), refused while recording, for an existing macro
// and without a recorder of the engine; run through the run window after
// the caller's call with event 1000; step, edit, delete with its question
// and the macro buttons; a line parsed and executed.
#include "automation/host/tests/ProjectFixture.h"

#include "automation/VobrinResource.h"
#include "automation/core/EventHandler.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/host/MainFrame.h"
#include "automation/host/StopMacroThread.h"
#include "automation/core/EventRoute.h"
#include "automation/tools/Tools.h"
#include "automation/tools/ProgramOptions.h"
#include "platform/base/PathLayer.h"
#include "interfaces/automation/IVobrinApp.h"
#include "interfaces/automation/Kqv7VbaEnums.h"

namespace macro_commands {

using namespace kqv::testing;
using Lines = std::vector<std::string>;

class MacroCommands : public MacroProject {
 protected:
  void SetUp() override {
    MacroProject::SetUp();
    if (HasFatalFailure()) return;
    doc = NewProject();
    ASSERT_TRUE(doc);
    PutSource(doc, "Module1",
              "Dim counter As Long\n"
              "Sub Count()\n  counter = counter + 1\n  Debug.Print \"count\"; counter\nEnd Sub\n"
              "Sub Fails()\n  Err.Raise 1234, , \"it failed\"\nEnd Sub\n");
    app->SetEventDeliveryEnabled(TRUE);
    app->GetEventRoute().AddClient(&events);
    Shown();
  }
  void TearDown() override {
    if (app) app->GetEventRoute().RemoveClient(&events);
    MacroProject::TearDown();
  }
  struct Events : CEventHandler {
    void OnEvent(const LONG* number, const VARIANT*) override { seen.push_back(*number); }
    void OnPropertyEvent(const LONG*, const char*, const LONG*, const VARIANT*) override {}
    std::vector<LONG> seen;
  } events;
  CKqvVbaDoc* doc = nullptr;
};

TEST_F(MacroCommands, RecordingStartsAsMacro1ThenMacro2AndIsRefusedWhereThePartsSay) {
  const CString title = doc->GetTitle();
  ASSERT_TRUE(app->MacroRecordStart(title, "", "first"));
  EXPECT_TRUE(app->IsMacroRecording());
  EXPECT_FALSE(app->MacroRecordStart(title, "", ""));
  EXPECT_EQ(Shown(), (Lines{"Allready recording!\n. Stopp recording first!"}));
  EXPECT_TRUE(app->MacroRecordPause());
  EXPECT_FALSE(app->IsMacroRecording());
  EXPECT_TRUE(app->MacroRecordResume());
  ASSERT_TRUE(app->MacroRecordEnd());
  EXPECT_FALSE(app->MacroRecordEnd()) << "no recorder any more";
  EXPECT_TRUE(doc->MacroExists("NewMacros.Macro1"));

  ASSERT_TRUE(app->MacroRecordStart(title, nullptr, nullptr));
  ASSERT_TRUE(app->MacroRecordCancel());
  EXPECT_EQ(app->GetLineWriter().GetIndent(), 0);
  EXPECT_FALSE(doc->MacroExists("NewMacros.Macro2")) << "a cancelled recording leaves nothing";
  ASSERT_TRUE(app->MacroRecordStart(title, "", ""));
  ASSERT_TRUE(app->MacroRecordEnd());
  EXPECT_TRUE(doc->MacroExists("NewMacros.Macro3"));

  EXPECT_FALSE(app->MacroRecordStart(title, "Module1.Count", ""));
  EXPECT_EQ(Shown(), (Lines{"Macro allready exist!\nRecording stopped."}));
  EXPECT_FALSE(app->MacroRecordStart("no such project", "", ""));
  EXPECT_FALSE(app->MacroRecordStart(nullptr, "", ""));
  EXPECT_FALSE(app->MacroRecordPause());
  EXPECT_FALSE(app->MacroRecordResume());
  EXPECT_FALSE(app->MacroRecordCancel());

  // Without a recorder of the engine the start records nothing and says so.
  yrel::vba::EngineBehaviour behaviour;
  behaviour.recorderUnavailable = true;
  yrel::vba::SetEngineBehaviour(behaviour);
  EXPECT_FALSE(app->MacroRecordStart(title, "", ""));
  EXPECT_FALSE(app->IsMacroRecording());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MacroCommands, AMacroRunsAfterTheCallFromTheRunWindowAndEvent1000FollowsIt) {
  const CString title = doc->GetTitle();
  EXPECT_TRUE(app->MacroRunByTitle(title, "Module1.Count"));
  EXPECT_TRUE(yrel::vba::TakeMacroLog().empty()) << "nothing runs inside the caller's call";
  Pump();
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"count 1"}));
  EXPECT_EQ(events.seen, (std::vector<LONG>{kqv7vba::eEventMacroStopped}));
  EXPECT_TRUE(doc->RunMacro("Module1.Count"));
  Pump();
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"count 2"})) << "run mode keeps the module's state";

  EXPECT_FALSE(app->MacroRunByTitle("no such project", "Module1.Count"));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(doc->RunMacro("Module1.Missing"));
  EXPECT_EQ(Shown(), (Lines{"Macro not exist!"}));
  EXPECT_FALSE(app->MacroRun("", "Module1.Count"));
  EXPECT_FALSE(app->MacroRun(File("none.qvb").c_str(), "Module1.Count"));
  EXPECT_EQ(Shown(), (Lines{"Macro file not exist!"}));

  // A project closed before its run window's turn runs nothing.
  EXPECT_TRUE(doc->RunMacro("Module1.Count"));
  doc->SetModifiedFlag(FALSE);
  app->ProjectUnLoad(title);
  events.seen.clear();
  Pump();
  EXPECT_TRUE(yrel::vba::TakeMacroLog().empty());

  // Step runs at once; the run-time error of a failing macro is shown.
  doc = NewProject();
  PutSource(doc, "Module1", "Sub Now()\n  Debug.Print \"now\"\nEnd Sub\n");
  EXPECT_EQ(doc->StepMacro("Module1.Now"), S_OK);
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"now"}));
  EXPECT_EQ(doc->StepMacro("Module1."), S_FALSE);
  EXPECT_EQ(doc->StepMacro("Nowhere.Now"), S_FALSE);
  EXPECT_EQ(doc->EditMacro("Module1.Now"), S_OK);
  EXPECT_EQ(doc->EditMacro(".Now"), S_FALSE);
}

// The stop window shows only while a macro runs code: a macro waiting for
// the user in its own MsgBox or InputBox counts no ticks.
TEST_F(MacroCommands, TheStopWindowStaysHiddenWhileAMacroWaitsInItsOwnBox) {
  auto link = std::make_shared<CStopMacroLink>(app.get());
  CStopMacro window(link, nullptr);
  ASSERT_TRUE(window.CreateModeless());
  PutSource(doc, "Module1",
            "Sub Ask()\n  MsgBox \"wait\"\n  v = InputBox(\"Zoom?\", \"Ask\", \"1\")\n  Debug.Print \"after\"\nEnd Sub\n");
  std::vector<LONG> ticked;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall&) {
    for (int i = 0; i < 6; ++i) window.OnTick();
    ticked.push_back(window.GetRunningTicks());
    ticked.push_back(IsWindowVisible(window.m_hWnd));
    yrel::platform::UiAnswer a;
    a.result = IDOK;
    return a;
  });
  ASSERT_EQ(doc->StepMacro("Module1.Ask"), S_OK);
  EXPECT_EQ(yrel::vba::TakeMacroLog(), Lines{"after"});
  EXPECT_EQ(ticked, (std::vector<LONG>{0, 0, 0, 0})) << "ticks and visibility in the MsgBox, then the InputBox";
  // A macro that runs code counts them.
  yrel::vba::SetMacroRunning(true);
  for (int i = 0; i < 5; ++i) window.OnTick();
  EXPECT_EQ(window.GetRunningTicks(), 5);
  EXPECT_TRUE(IsWindowVisible(window.m_hWnd));
  yrel::vba::SetMacroRunning(false);
  yrel::platform::AnswerEveryCall(IDOK);
  window.DestroyWindow();
}

// TypeName of the host's objects is their class name, as Dim ... As takes it.
TEST_F(MacroCommands, TypeNameOfTheHostsObjectsIsTheirClassName) {
  PutSource(doc, "Module1",
            "Sub Types()\n  Dim r As Object, s As Integer\n  Set r = Application.ProjectObjectByIndex(0, s)\n"
            "  Debug.Print TypeName(Kqv7); \" \"; TypeName(r); \" \"; TypeName(Application)\n"
            "  Set r = Nothing\n  Debug.Print TypeName(r)\nEnd Sub\n");
  ASSERT_EQ(doc->StepMacro("Module1.Types"), S_OK);
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"Kqv7 Kqv7VbaProject Application", "Nothing"}));
}

// The AutoStart setting: a project opened runs its "AutoStart" macro (of
// any module, after the opening call) only while the setting is on.
TEST_F(MacroCommands, AnOpenedProjectRunsItsAutoStartMacroWhileTheSettingIsOn) {
  CProgramOptions& options = *app->GetProgramOptions();
  PutSource(doc, "Module2", "Sub autostart()\n  Debug.Print \"started\"\nEnd Sub\n");
  const std::string path = File("auto.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  doc->SetModifiedFlag(FALSE);
  app->ProjectUnLoad(doc->GetTitle());
  auto open = [&](DWORD setting) {
    KqvSetRegistryDword("Vobrin\\Settings", "AutoStart", setting);
    options.ReadAutoStart();
    SHORT success = 0;
    CComPtr<IVobrinProject> project;
    project.Attach(app->ProjectLoad(path.c_str(), &success));
    EXPECT_TRUE(project && success);
    EXPECT_TRUE(yrel::vba::TakeMacroLog().empty()) << "nothing runs inside the opening call";
    // Opened again while open: no second run.
    CComPtr<IVobrinProject> again;
    again.Attach(app->ProjectLoad(path.c_str(), &success));
    Pump();
    const Lines log = yrel::vba::TakeMacroLog();
    for (CKqvVbaDoc* open : app->Projects()) {
      open->SetModifiedFlag(FALSE);
      app->ProjectUnLoad(open->GetTitle());
    }
    return log;
  };
  EXPECT_EQ(open(1), (Lines{"started"}));
  EXPECT_TRUE(open(0).empty());
  KqvSetRegistryDword("Vobrin\\Settings", "AutoStart", 0);
  options.ReadAutoStart();
}

TEST_F(MacroCommands, DeletingAsksFirstAndClearsTheMacroButtonsOfTheMacro) {
  const std::string path = File("buttons.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  CTools& tools = app->GetKqv().GetTools();
  auto set = [](LONG index, const char* caption, const char* file, const char* macro) {
    CTools::SetMacroButtonCaption(index, caption);
    CTools::SetMacroButtonPath(index, file);
    CTools::SetMacroButtonName(index, macro);
  };
  set(3, "Count", path.c_str(), "Count");
  set(4, "Other", path.c_str(), "Fails");
  set(5, "Elsewhere", "/other.qvb", "Count");
  Shown();

  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDNO}});
  EXPECT_EQ(doc->DeleteMacro("Module1.Count"), S_FALSE);
  EXPECT_EQ(Shown(), (Lines{"Delete macro  Count"}));
  EXPECT_TRUE(doc->MacroExists("Module1.Count"));

  events.seen.clear();
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES}});
  EXPECT_EQ(doc->DeleteMacro("Module1.Count"), S_OK);
  EXPECT_FALSE(doc->MacroExists("Module1.Count"));
  EXPECT_TRUE(doc->MacroExists("Module1.Fails"));
  EXPECT_EQ(CTools::GetMacroButtonPath(3), "");
  EXPECT_EQ(CTools::GetMacroButtonName(3), "");
  EXPECT_EQ(CTools::GetMacroButtonName(4), "Fails");
  EXPECT_EQ(CTools::GetMacroButtonName(5), "Count");
  Pump();
  EXPECT_EQ(events.seen, (std::vector<LONG>{kqv7vba::eEventMacroButtonChanged}));
  Shown();
  EXPECT_EQ(doc->DeleteMacro("Module1.Count"), S_FALSE);
  EXPECT_EQ(Shown(), (Lines{"Macro not exist!"}));
  for (LONG i : {3L, 4L, 5L}) set(i, "", "", "");
}

TEST_F(MacroCommands, ALineIsParsedThenExecutedInRunMode) {
  EXPECT_EQ(doc->ExecuteLine("Debug.Print 6 * 7"), S_OK);
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{" 42"}));
  EXPECT_EQ(doc->ExecuteLine("Debug.Print (("), S_FALSE);
  EXPECT_EQ(Shown(), (Lines{"Unable to parse expression."}));
  EXPECT_TRUE(FAILED(doc->ExecuteLine("Err.Raise 5")));
  const Lines shown = Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Unable to execute expression.");
  LONG mode = -1;
  doc->GetEngineProject()->get_Mode(&mode);
  EXPECT_EQ(mode, APC_MODE_RUN);
}

}  // namespace macro_commands

namespace macro_commands {

TEST_F(MacroCommands, TheProjectMenuRecordsPausesStopsAndTogglesDesignModeWhereEnabled) {
  HWND frame = app->GetMainFrame()->m_hWnd;
  BOOL checked = TRUE;
  EXPECT_TRUE(app->IsProjectCommandEnabled(ID_RECORD_MACRO, &checked));
  for (UINT id : {ID_PAUSE_RECORDING, ID_RESUME_RECORDING, ID_STOP_RECORDING})
    EXPECT_FALSE(app->IsProjectCommandEnabled(id, nullptr)) << id;
  SendMessageA(frame, WM_COMMAND, ID_RECORD_MACRO, 0);
  EXPECT_TRUE(app->IsMacroRecording());
  EXPECT_FALSE(app->IsProjectCommandEnabled(ID_RECORD_MACRO, nullptr));
  SendMessageA(frame, WM_COMMAND, ID_PAUSE_RECORDING, 0);
  EXPECT_FALSE(app->IsMacroRecording());
  SendMessageA(frame, WM_COMMAND, ID_RESUME_RECORDING, 0);
  EXPECT_TRUE(app->IsMacroRecording());
  SendMessageA(frame, WM_COMMAND, ID_STOP_RECORDING, 0);
  EXPECT_FALSE(app->IsMacroRecording());
  EXPECT_EQ(doc->MacroCount(), 3) << "Count, Fails and the recorded macro";
  EXPECT_TRUE(doc->MacroName(2).str().rfind("NewMacros.Macro", 0) == 0) << doc->MacroName(2).str();

  LONG mode = -1;
  doc->GetEngineProject()->put_Mode(APC_MODE_RUN);
  EXPECT_TRUE(app->IsProjectCommandEnabled(ID_DESIGN_MODE, &checked));
  EXPECT_FALSE(checked);
  SendMessageA(frame, WM_COMMAND, ID_DESIGN_MODE, 0);
  doc->GetEngineProject()->get_Mode(&mode);
  EXPECT_EQ(mode, APC_MODE_DESIGN);
  EXPECT_TRUE(app->IsProjectCommandEnabled(ID_DESIGN_MODE, &checked));
  EXPECT_TRUE(checked) << "the check mark shows design mode";
  SendMessageA(frame, WM_COMMAND, ID_DESIGN_MODE, 0);
  doc->GetEngineProject()->get_Mode(&mode);
  EXPECT_EQ(mode, APC_MODE_RUN);
}

}  // namespace macro_commands

#include "automation/host/ProjectWindows.h"

namespace macro_commands {

TEST_F(MacroCommands, AProjectsFrameStaysOpenWhileAMacroRuns) {
  POSITION at = doc->GetFirstViewPosition();
  CView* view = doc->GetNextView(at);
  ASSERT_TRUE(view);
  CFrameWnd* frame = view->GetParentFrame();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(dynamic_cast<CChildFrame*>(frame));
  EXPECT_TRUE(dynamic_cast<CKqvVbaView*>(view));
  HWND window = frame->m_hWnd;
  yrel::vba::SetMacroRunning(true);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window)) << "the engine refuses while a macro runs";
  EXPECT_TRUE(app->IsOpenProject(doc));
  yrel::vba::SetMacroRunning(false);
  doc->SetModifiedFlag(FALSE);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(app->Projects().empty());

}

}  // namespace macro_commands

namespace macro_commands {

HWND EditorButton(int id) { return GetDlgItem(FindWindowA("YrelMacroEditor", nullptr), id); }
constexpr int kEditorList = 1, kEditorView = 4, kEditorSave = 5;

CFrameWnd* FrameOf(CKqvVbaDoc* doc) {
  POSITION at = doc->GetFirstViewPosition();
  CView* view = doc->GetNextView(at);
  return view ? view->GetParentFrame() : nullptr;
}

// The editor asks its project's document, as the engine's host, to save and
// to show it; a project's view made active is the project the editor shows.
TEST_F(MacroCommands, TheEditorsSaveSavesTheProjectWithEvent1006AndItsViewShowsAndActivatesIt) {
  ASSERT_EQ(doc->EditMacro("Module1.Count"), S_OK);
  HWND save = EditorButton(kEditorSave), view = EditorButton(kEditorView), list = EditorButton(kEditorList);
  ASSERT_TRUE(save && view && list);

  // A project without a path asks for one; cancelled, nothing is written and no event follows.
  events.seen.clear();
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{0}});  // the save dialog cancelled
  SendMessageA(save, BM_CLICK, 0, 0);
  yrel::platform::AnswerEveryCall(IDOK);
  Pump();
  EXPECT_TRUE(events.seen.empty());
  EXPECT_TRUE(doc->GetPathName().IsEmpty());

  const std::string path = File("edited.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  const LONG revision = doc->Header().GetRevision();
  std::filesystem::remove(path);
  events.seen.clear();
  SendMessageA(save, BM_CLICK, 0, 0);
  Pump();
  EXPECT_TRUE(std::filesystem::exists(path)) << "a project with a path is saved there without a question";
  EXPECT_EQ(doc->Header().GetRevision(), revision + 1);
  EXPECT_EQ(events.seen, (std::vector<LONG>{kqv7vba::eEventMacroSaved}));

  // A second project's view made active: the editor shows its modules.
  CKqvVbaDoc* second = NewProject();
  ASSERT_TRUE(second && second != doc);
  PutSource(second, "Alpha", "Sub A()\nEnd Sub\n");
  PutSource(second, "Beta", "Sub B()\nEnd Sub\n");
  CFrameWnd* first = FrameOf(doc);
  CFrameWnd* other = FrameOf(second);
  ASSERT_TRUE(first && other);
  first->ActivateFrame();
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2) << "the first project's document module and Module1";
  other->ActivateFrame();
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3) << "the second project's document module, Alpha and Beta";
  auto* main = dynamic_cast<CMDIFrameWnd*>(app->GetMainFrame());
  ASSERT_TRUE(main);
  EXPECT_EQ(main->MDIGetActive(), other);

  // The editor's "View Project" of the shown project brings its frame to the top.
  ASSERT_EQ(doc->EditMacro("Module1.Count"), S_OK);
  EXPECT_EQ(main->MDIGetActive(), other) << "showing a procedure activates no frame";
  SendMessageA(view, BM_CLICK, 0, 0);
  EXPECT_EQ(main->MDIGetActive(), first);
  second->SetModifiedFlag(FALSE);
  doc->SetModifiedFlag(FALSE);
}

}  // namespace macro_commands

namespace macro_commands {

// The load dialog loads the file chosen and a cancel is no failure; a save
// keeps its directory as the last project path, which the application's
// dual reads and sets.
// The file dialogs' filter and default extension are the host's string
// resources under their numbers.
TEST(ProjectFileDialogs, TheFilterAndTheExtensionAreStringResourcesUnderTheirNumbers) {
  const struct {
    UINT id;
    const char* text;
  } strings[] = {{61448, "Vobrin Files version 2.8 (*.qvb)|*.qvb|"}, {130, ".qvb"}};
  for (const auto& s : strings) EXPECT_EQ(KqvLoadString(s.id).str(), s.text) << s.id;
  EXPECT_EQ(CKqvVbaApp::ProjectFileFilter(), std::string("Vobrin Files version 2.8 (*.qvb)\0*.qvb\0", 39));
  EXPECT_EQ(CKqvVbaApp::ProjectDefaultExtension(), "qvb");
}

TEST_F(MacroCommands, TheLoadDialogLoadsTheChosenFileACancelIsNoFailureAndTheLastProjectPathFollowsSaves) {
  const std::string path = File("chosen.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  CComPtr<IDispatch> dual;
  dual.p = app->GetApplicationDispatch();
  CComPtr<IVobrinApp> typed;
  ASSERT_EQ(dual->QueryInterface(IID_IVobrinApp, reinterpret_cast<void**>(&typed)), S_OK);
  auto lastPath = [&] {
    BSTR text = nullptr;
    EXPECT_EQ(typed->get_ProjectFilePath(&text), S_OK);
    const std::string path = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return path;
  };
  EXPECT_EQ(lastPath(), dir.string()) << "the saved project's directory";
  doc->SetModifiedFlag(FALSE);
  app->ProjectUnLoad(doc->GetTitle());
  ASSERT_TRUE(app->Projects().empty());
  Shown();

  SHORT success = 0;
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{0}});
  EXPECT_EQ(app->ProjectLoadDialog(&success), nullptr);
  EXPECT_EQ(success, 1) << "a cancelled choice is no failure";
  EXPECT_TRUE(app->Projects().empty());
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::OpenFile);
  EXPECT_EQ(calls[0].text, "Vobrin Files version 2.8 (*.qvb)|*.qvb") << "the filter of string 61448";

  success = 0;
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, path}});
  CComPtr<IVobrinProject> project;
  project.p = app->ProjectLoadDialog(&success);
  yrel::platform::AnswerEveryCall(IDOK);
  ASSERT_TRUE(project);
  EXPECT_EQ(success, 1);
  ASSERT_EQ(app->Projects().size(), 1u);
  EXPECT_EQ(app->Projects().front()->GetTitle(), "chosen.qvb");
  EXPECT_TRUE(app->Projects().front()->MacroExists("Module1.Count"));

  const std::string other = (dir / "elsewhere").string();
  BSTR put = SysAllocString(yrel::com::Utf8ToUtf16(other).c_str());
  EXPECT_EQ(typed->put_ProjectFilePath(put), S_OK);
  SysFreeString(put);
  EXPECT_EQ(lastPath(), other);
  doc = app->Projects().front();
}

}  // namespace macro_commands

namespace macro_commands {

std::string ControlText(HWND control) {
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}
constexpr int kEditorText = 2, kEditorError = 3, kEditorImmediate = 7;

// What the editor shows runs, changed and not yet saved, and its
// Debug.Print lines show in the Immediate pane; the change marks the
// project, so that closing it asks, and Yes writes the change; the error
// line says a save failed only until one succeeds.
TEST_F(MacroCommands, TheEditorsTextRunsItsPrintsShowAndAnUnsavedEditIsAskedForAtUnload) {
  const std::string path = File("edited.qvb");
  ASSERT_TRUE(SaveAs(doc, path));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(doc->EditMacro("Module1.Count"), S_OK);
  HWND text = EditorButton(kEditorText), immediate = EditorButton(kEditorImmediate), error = EditorButton(kEditorError);
  ASSERT_TRUE(text && immediate && error);
  SetWindowTextA(text, "Sub Count()\r\n  Debug.Print \"edited\"\r\nEnd Sub\r\n");
  EXPECT_EQ(doc->RunNow("Module1.Count"), S_OK);
  EXPECT_EQ(ControlText(immediate), "edited\r\n") << "the text shown ran, not the one saved";
  EXPECT_TRUE(doc->IsModified()) << "the edit taken by the run changed the project";
  // Renamed in the editor and not saved: the list's old name runs nothing and says so.
  SetWindowTextA(text, "Sub Count9()\r\n  Debug.Print \"renamed\"\r\nEnd Sub\r\n");
  Shown();
  EXPECT_TRUE(doc->RunMacro("Module1.Count"));
  Pump();
  EXPECT_EQ(Shown(), (Lines{"Macro not exist!"}));
  EXPECT_EQ(ControlText(immediate), "edited\r\n") << "nothing ran";
  SetWindowTextA(text, "Sub Count()\r\n  Debug.Print \"edited\"\r\nEnd Sub\r\n");

  // The editor's Save: failing (a folder that is not there), then done; the line follows.
  doc->SetPathName((dir / "gone" / "edited.qvb").string().c_str(), FALSE);
  SendMessageA(EditorButton(kEditorSave), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(ControlText(error), "The project was not saved.");
  doc->SetPathName(path.c_str(), FALSE);
  SendMessageA(EditorButton(kEditorSave), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(ControlText(error), "");
  EXPECT_FALSE(doc->IsModified());

  // Changed again in the editor and closed: the question, Yes, the file has it.
  SetWindowTextA(text, "Sub Count()\r\n  Debug.Print \"asked\"\r\nEnd Sub\r\n");
  EXPECT_EQ(doc->RunNow("Module1.Count"), S_OK);
  yrel::platform::TakeUiCalls();
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDYES}});
  app->ProjectUnLoad("edited.qvb");
  yrel::platform::AnswerEveryCall(IDOK);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].text, "Save this project:\nedited.qvb");
  ASSERT_TRUE(app->Projects().empty());
  doc = Load(path);
  ASSERT_TRUE(doc);
  SendMessageA(immediate, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  yrel::vba::TakeMacroLog();
  EXPECT_EQ(doc->RunNow("Module1.Count"), S_OK);
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"asked"}));
}

// Save As of a project never saved starts in the program folder's Data
// with the title and one extension, also after a save that failed renamed
// the project to the file it named.
TEST_F(MacroCommands, SaveAsOfANewProjectStartsInTheDataFolderWithOneExtension) {
  app->GetProgramOptions()->SetProjectFilePath("");
  const std::string title = static_cast<LPCSTR>(doc->GetTitle());
  yrel::platform::TakeUiCalls();
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{0}});
  EXPECT_FALSE(doc->SaveAs());
  doc->SetTitle("Macros.qvb");
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{0}});
  EXPECT_FALSE(doc->SaveAs());
  yrel::platform::AnswerEveryCall(IDOK);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  std::string data;
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\Data", data));
  EXPECT_EQ(calls[0].path, data + "/" + title + ".qvb");
  EXPECT_EQ(calls[1].path, data + "/Macros.qvb");
}

}  // namespace macro_commands
