// Macro files (automation/tests/macros) built into ".qvb" projects, loaded
// through "Kqv7Vba.Application" and run with MacroRun and MacroRunByTitle
// by DISPID against the real servers on the simulated instrument: log-in
// and boot, single and continuous scans waited for with DoEvents while the
// document's module counts the scan events, device and channel objects, a
// failing call under On Error, arrays; a scan recorded through the entry
// object, saved, and replayed after the state changed; a busy macro
// stopped from the stop window and by CancelMacros.
#include "automation/host/tests/MacroRunFixture.h"

#include <fstream>
#include <sstream>

#include "automation/VobrinResource.h"
#include "automation/host/KqvVbaDoc.h"

namespace macro_files {

using namespace kqv::testing;
using macro_run::U;
using Lines = std::vector<std::string>;

// DISPIDs of the entry object's members, passed to Call so that the tests go through IDispatch and
// not through the C++ methods. The two run members differ in what names the project: kMacroRun
// takes a file path, kMacroRunByTitle the title of an open project.
enum : DISPID { kMacroRecordStart = 12, kMacroRecordEnd = 13, kMacroRun = 15, kMacroRunByTitle = 16,
                kGetProjectObject = 18, kCancelMacros = 20, kMacroRunning = 26 };
// The sink's text for event 1000. PumpUntilStopped compares whole strings, so a change in how the
// sink writes events must be followed here, or each wait runs to its limit.
constexpr const char* kMacroStopped = "ThrowEvent(1000,empty)";

// Reads a macro source from the test folder and puts the test's database path in place of the
// marker. Only the first marker is replaced; a source without one comes back unchanged.
std::string MacroFile(const char* name) {
  std::ifstream in(std::string(MACRO_FILES_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  const std::string marker = "%DATABASE%";
  if (const size_t at = source.find(marker); at != std::string::npos) source.replace(at, marker.size(), DatabasePath());
  return source;
}

// Each test first writes its ".qvb" with BuildProject, which leaves no project open, then calls
// LogInFromTheFile, which opens it again through MacroRun and leaves it open with a session. Later
// macros of the test rely on both.
class MacroFiles : public macro_run::MacroRun {
 protected:
  // A project of the macro files saved as a ".qvb" file and closed again.
  std::string BuildProject(const char* name, const std::vector<std::pair<const char*, const char*>>& modules) {
    SHORT success = 0;
    // The returned reference is released at once; the application's own list keeps the project
    // open, and the new document is taken from the end of that list.
    IVobrinProject* created = app->ProjectNew(&success);
    EXPECT_TRUE(created);
    if (created) created->Release();
    CKqvVbaDoc* doc = app->Projects().back();
    for (const auto& [module, file] : modules) {
      const std::u16string item = U(module);
      // The document's own module gets its source without AddItem; other names are added as
      // standard modules first. The comparison is by text, not by pointer.
      if (std::string(module) != CKqvVbaDoc::kItemName)
        EXPECT_EQ(doc->GetEngineProject()->AddItem(item.c_str(), APC_ITEM_MODULE, nullptr), S_OK);
      EXPECT_EQ(doc->GetEngineProject()->PutSource(item.c_str(), U(MacroFile(file)).c_str()), S_OK) << file;
    }
    const std::string path = yrel::testing::TestHome() + "/" + name;
    // The script has to be in place before SaveAs, whose file dialog takes the path from it.
    // Afterwards every call is answered with IDOK again, and Shown drops what was collected so
    // that a test sees only its own boxes.
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, path}});
    EXPECT_TRUE(doc->SaveAs());
    yrel::platform::AnswerEveryCall(IDOK);
    Shown();
    app->ProjectUnLoad(doc->GetTitle());
    EXPECT_TRUE(app->Projects().empty());
    return path;
  }
  // MacroRun by DISPID on the entry object; the macro runs from the message loop.
  bool Run(DISPID member, const std::string& where, const char* macro) {
    CComVariant result;
    // The arguments stand last to first, as DISPPARAMS holds them: the macro, then the path or
    // title. MacroRunByTitle(title, macro) is thus passed as {macro, title}.
    EXPECT_EQ(Call(entry, member, DISPATCH_METHOD, {CComVariant(macro), CComVariant(where.c_str())}, &result), S_OK);
    // True says that the run was accepted, not that the macro has run; that takes
    // PumpUntilStopped.
    return result.vt == VT_BOOL && result.boolVal == VARIANT_TRUE;
  }
  // Pumps until the run's event 1000 arrived; the events seen on the way.
  std::vector<std::string> PumpUntilStopped() {
    std::vector<std::string> seen;
    // At most 20000 rounds with a pause of 1 ms, so at least 20 seconds before it gives up.
    // Running out is not reported here: the caller sees it by the missing event 1000. Events taken
    // in the same round as event 1000 are kept, also those after it.
    for (int i = 0; i < 20000; ++i) {
      Pump();
      for (std::string& event : sink.Take()) seen.push_back(std::move(event));
      if (std::find(seen.begin(), seen.end(), kMacroStopped) != seen.end()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
  }
  static bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Uses ASSERT macros, which only leave this function, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to end the test as well.
  void LogInFromTheFile(const std::string& path) {
    ASSERT_TRUE(Run(kMacroRun, path, "Module1.LogIn"));
    EXPECT_TRUE(Saw(PumpUntilStopped(), kMacroStopped));
    const Lines log = yrel::vba::TakeMacroLog();
    ASSERT_TRUE(Has(log, "logged inTrue")) << (log.empty() ? "" : log.back());
    CComPtr<IKqv> root;
    ASSERT_EQ(entry->get_Kqv7(&root), S_OK);
    CComVariant darvo;
    ASSERT_EQ(Call(root, 11, DISPATCH_METHOD, {}, &darvo), S_OK);
    ASSERT_EQ(darvo.vt, VT_DISPATCH);
    session = darvo.pdispVal;
    ASSERT_NO_FATAL_FAILURE(SetUpFrame(session));
    // Drops the events of log-in and frame set-up, so that a scan event found later belongs to the
    // test's own macro.
    Pump();
    sink.Take();
  }
};

TEST_F(MacroFiles, LogInAndScansRunFromAProjectFileWhileItsDocumentModuleCountsTheScanEvents) {
  const std::string path = BuildProject("scans.qvb", {{"Module1", "Session.bas"},
                                                      {"Module2", "Scans.bas"},
                                                      {CKqvVbaDoc::kItemName, "Events.bas"}});
  ASSERT_NO_FATAL_FAILURE(LogInFromTheFile(path));
  ASSERT_EQ(app->Projects().size(), 1u) << "MacroRun opened the project";
  const CString title = app->Projects().front()->GetTitle();
  EXPECT_EQ(title, "scans.qvb");
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // The board is one shared instance whose count runs on, so the test compares with the count
  // before the scan and not with zero.
  const uint64_t before = board.LinesProduced();

  StartTicking();
  ASSERT_TRUE(Run(kMacroRunByTitle, title.str(), "Module2.ContinuousScan"));
  EXPECT_TRUE(yrel::vba::TakeMacroLog().empty()) << "the run waits for the message loop";
  const std::vector<std::string> events = PumpUntilStopped();
  StopTicking();
  // One more turn of the loop after event 1000 lets what is still queued arrive before the log is
  // taken; the line "event: macro stopped" is expected in it.
  Pump();
  const Lines log = yrel::vba::TakeMacroLog();
  EXPECT_TRUE(Has(log, "scanningTrue")) << ::testing::PrintToString(log);
  EXPECT_TRUE(Has(log, "stoppedTrue"));
  EXPECT_TRUE(Has(log, "event: scan start")) << "delivered while the macro waited in DoEvents";
  EXPECT_TRUE(Has(log, "event: scan stop"));
  EXPECT_TRUE(Has(log, "event: macro stopped"));
  // Compares positions in the log. A missing "scan start" gives the log's size as its position and
  // fails here; a missing "stoppedTrue" would pass here and is caught by its own check above.
  EXPECT_LT(std::find(log.begin(), log.end(), "event: scan start") - log.begin(),
            std::find(log.begin(), log.end(), "stoppedTrue") - log.begin());
  EXPECT_TRUE(Saw(events, macro_run::kScanStart));
  EXPECT_TRUE(Saw(events, macro_run::kScanStop));
  EXPECT_GT(board.LinesProduced(), before);
  EXPECT_FALSE(board.Scanning());

  StartTicking();
  ASSERT_TRUE(Run(kMacroRunByTitle, title.str(), "Module2.SingleScan"));
  PumpUntilStopped();
  StopTicking();
  Pump();
  const Lines single = yrel::vba::TakeMacroLog();
  EXPECT_TRUE(Has(single, "single scan doneTrueTrue")) << ::testing::PrintToString(single);
  EXPECT_TRUE(Has(single, "event: scan start"));
  EXPECT_FALSE(board.Scanning());
  EXPECT_FALSE(Run(kMacroRunByTitle, "no such title", "Module2.SingleScan"));
}

TEST_F(MacroFiles, DeviceAndChannelObjectsAFailingCallUnderOnErrorAndArraysRunFromAProjectFile) {
  const std::string path = BuildProject("objects.qvb", {{"Module1", "Session.bas"}, {"Module2", "Objects.bas"}});
  ASSERT_NO_FATAL_FAILURE(LogInFromTheFile(path));
  const std::string title = app->Projects().front()->GetTitle().str();
  struct Case {
    const char* macro;
    // Each entry must equal a whole log line, spacing included, but the log may hold further lines
    // in any order.
    std::vector<std::string> expected;  // lines the log holds
  };
  const std::vector<Case> cases = {
      {"Module2.Devices", {"lasersTrue"}},
      {"Module2.Channels", {"track 1", "channel Ch1 1"}},
      {"Module2.Failing", {"no track 0 True", "handledTrue", "resumed"}},
      {"Module2.Arrays", {"total 25  5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    ASSERT_TRUE(Run(kMacroRunByTitle, title, c.macro));
    PumpUntilStopped();
    const Lines log = yrel::vba::TakeMacroLog();
    for (const std::string& line : c.expected) EXPECT_TRUE(Has(log, line)) << line << " in " << ::testing::PrintToString(log);
    // Holds for Module2.Failing too: an error its On Error handles must leave no run-time error
    // line.
    for (const std::string& line : log) EXPECT_EQ(line.find("Run-time error"), std::string::npos) << line;
  }
  // Every laser the hardware server has was named by the macro.
  const Lines devices = [&] {
    // A second run, since the loop above has already taken the log of the first.
    Run(kMacroRunByTitle, title, "Module2.Devices");
    PumpUntilStopped();
    return yrel::vba::TakeMacroLog();
  }();
  EXPECT_GT(std::count_if(devices.begin(), devices.end(), [](const std::string& l) { return l.rfind("laser ", 0) == 0; }),
            0);
  EXPECT_TRUE(std::any_of(devices.begin(), devices.end(), [](const std::string& l) { return l.rfind("pmt ", 0) == 0; }));
  EXPECT_EQ(Shown(), Lines{}) << "no box was shown";
}

TEST_F(MacroFiles, AScanRecordedThroughTheEntryObjectIsSavedAndReplayedToTheRecordedState) {
  const std::string path = BuildProject("recorded.qvb", {{"Module1", "Session.bas"}});
  ASSERT_NO_FATAL_FAILURE(LogInFromTheFile(path));
  const std::string title = app->Projects().front()->GetTitle().str();
  CComPtr<IKqv> root;
  ASSERT_EQ(entry->get_Kqv7(&root), S_OK);
  CComVariant recording;
  ASSERT_EQ(Call(root, 14, DISPATCH_METHOD, {}, &recording), S_OK);  // DarvoRecording
  ASSERT_EQ(recording.vt, VT_DISPATCH);
  enum : DISPID { kSamplesPerLine = 4, kZoomX = 16 };
  // Reads a property as a double whatever its type, so a LONG 256 and a double 2.0 are compared
  // the same way.
  auto get = [&](DISPID id) {
    CComVariant value;
    EXPECT_EQ(Call(recording.pdispVal, id, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    value.ChangeType(VT_R8);
    return value.dblVal;
  };

  CComVariant started;
  // Again last to first: description, name, title. The empty name leaves the naming to the
  // application, and the first recording of this project becomes NewMacros.Macro1, which is looked
  // up and replayed below.
  ASSERT_EQ(Call(entry, kMacroRecordStart,
                 DISPATCH_METHOD, {CComVariant("a recorded scan"), CComVariant(""), CComVariant(title.c_str())}, &started),
            S_OK);
  ASSERT_EQ(started.boolVal, VARIANT_TRUE);
  // These two values, 256 and 2.0, are what the replay must bring back, so they are set after the
  // recording has started.
  ASSERT_EQ(macro_run::road::Put(recording.pdispVal, kSamplesPerLine, CComVariant(LONG(256))), S_OK);
  ASSERT_EQ(macro_run::road::Put(recording.pdispVal, kZoomX, CComVariant(2.0)), S_OK);
  StartTicking();
  CComVariant document;
  ASSERT_EQ(Call(root, 17, DISPATCH_METHOD, {}, &document), S_OK);  // StartContinuousScan
  Pump();
  ASSERT_EQ(Call(root, 28, DISPATCH_METHOD, {}, nullptr), S_OK);  // StopScan
  Pump();
  StopTicking();
  document.Clear();
  ASSERT_EQ(Call(entry, kMacroRecordEnd, DISPATCH_METHOD, {CComVariant(SHORT(0))}, nullptr), S_OK);
  CKqvVbaDoc* doc = app->Projects().front();
  ASSERT_TRUE(doc->MacroExists("NewMacros.Macro1"));
  // Saved through the project object, and closed.
  SHORT success = 0;
  CComVariant object;
  // The success flag is the member's last parameter and so comes first here, passed by reference
  // for the call to fill in.
  ASSERT_EQ(Call(entry, kGetProjectObject, DISPATCH_METHOD, {RefI2(&success), CComVariant(title.c_str())}, &object),
            S_OK);
  ASSERT_EQ(success, 1);
  CComVariant saved;
  ASSERT_EQ(Call(object.pdispVal, 16, DISPATCH_METHOD, {}, &saved), S_OK);
  EXPECT_EQ(saved.boolVal, VARIANT_TRUE);
  object.Clear();
  ASSERT_EQ(Call(entry, 21, DISPATCH_METHOD, {CComVariant(title.c_str())}, nullptr), S_OK);  // ProjectUnLoad
  EXPECT_TRUE(app->Projects().empty());

  // Another state, then the recorded macro from the file.
  ASSERT_EQ(macro_run::road::Put(recording.pdispVal, kSamplesPerLine, CComVariant(LONG(128))), S_OK);
  // With 128 and 1.0 in place, the 256 and 2.0 read at the end can only come from the replay;
  // without this step the checks would hold even if the macro did nothing.
  ASSERT_EQ(macro_run::road::Put(recording.pdispVal, kZoomX, CComVariant(1.0)), S_OK);
  // Drops the events of the recorded scan, so that the scan start seen below is the replay's.
  sink.Take();
  StartTicking();
  ASSERT_TRUE(Run(kMacroRun, path, "NewMacros.Macro1"));
  const std::vector<std::string> events = PumpUntilStopped();
  StopTicking();
  const Lines log = yrel::vba::TakeMacroLog();
  for (const std::string& line : log) EXPECT_EQ(line.find("error"), std::string::npos) << line;
  EXPECT_EQ(get(kSamplesPerLine), 256.0);
  EXPECT_EQ(get(kZoomX), 2.0);
  EXPECT_TRUE(Saw(events, macro_run::kScanStart)) << "the replay scanned";
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
}

TEST_F(MacroFiles, ABusyMacroStopsFromTheStopWindowAndByCancelMacros) {
  const std::string path = BuildProject("busy.qvb", {{"Module1", "Session.bas"}, {"Module2", "Objects.bas"}});
  ASSERT_NO_FATAL_FAILURE(LogInFromTheFile(path));
  HWND stopWindow = nullptr;
  // The window belongs to another thread and may appear late, so it is looked for over up to 2000
  // rounds of 1 ms.
  for (int i = 0; i < 2000 && !stopWindow; ++i) {
    stopWindow = FindWindowA(nullptr, "Stop Macros");
    if (!stopWindow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(stopWindow) << "the stop thread's window";
  struct Way {
    const char* name;
    std::function<void()> stop;
  };
  // Both ways are called from the stopper thread. The button's command is posted, so that thread
  // does not wait for the window to handle it; CancelMacros is called directly.
  const std::vector<Way> ways = {
      {"the Stop button", [&] { PostMessageA(stopWindow, WM_COMMAND, IDC_STOPMACRO_STOP, 0); }},
      {"CancelMacros", [&] { app->CancelMacros(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::atomic<bool> stopped{false};
    // Started before Run because the macro runs inside Pump on the test's own thread, which cannot
    // ask for the stop meanwhile. It waits until a macro is reported running, then 50 ms more so
    // that the stop meets it at work.
    std::thread stopper([&] {
      for (int i = 0; i < 5000 && !app->MacroRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      way.stop();
      stopped = true;
    });
    ASSERT_TRUE(Run(kMacroRun, path, "Module2.Busy"));
    const std::vector<std::string> events = PumpUntilStopped();
    // Joined within the round, since the thread uses way and stopped by reference.
    stopper.join();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(Saw(events, kMacroStopped)) << "event 1000 follows the stopped macro";
    CComVariant running;
    ASSERT_EQ(Call(entry, kMacroRunning, DISPATCH_PROPERTYGET, {}, &running), S_OK);
    EXPECT_EQ(running.boolVal, VARIANT_FALSE);
    // Empties the log and the shown boxes, so that the second way starts without leftovers of the
    // first.
    yrel::vba::TakeMacroLog();
    Shown();
  }
}

}  // namespace macro_files
