// The hardware dialogs of the controller session, run with scripted answers
// over the stand-in controller: the light path wait, the drive
// initialisation, saving a method, the wait for the pinhole adjustment and
// the XYZ scan (cancelled, run, and stopped at the Z question).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "platform/base/ManualClock.h"
#include "platform/dao/Dao.h"
#include "platform/win/Dialogs.h"

namespace {

namespace dispid = yrel::fcs;

class HardwareDialogs : public FcsSessionFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because ControlProgram() and standIn belong to it.
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    // The test gives back its own reference as soon as Connect has returned, so whatever the
    // session uses later must rest on references of its own.
    program->Release();
    // Calls made while connecting are dropped, so that the checks in the tests see what the
    // dialogs caused.
    standIn->ClearCalls();
  }
  // Compares the whole recorded text, arguments included: "SetSystemState(2)" does not match a
  // call with another state. Neither the position nor the number of calls matters here; tests that
  // need those search Calls() themselves.
  bool Called(const std::string& call) {
    const std::vector<std::string> calls = standIn->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  CFcsControllerSession session;
};

TEST_F(HardwareDialogs, TheLightPathIsSwitchedToFcsAndWaitedForWhenItDoesNotGetThere) {
  ASSERT_TRUE(session.CheckTubusSlider());
  EXPECT_TRUE(Called("SetSystemState(2)"));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "already there";

  // The session asks for state 2 but now reads back 1, which is what brings up the waiting window.
  standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(1)));
  int waits = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // Zero is neither IDOK nor IDCANCEL, so the answer itself does not close the window; the timer
    // check below has to do that.
    answer.result = 0;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    ++waits;
    // The user moves the slider; the dialog's next check sees it.
    standIn->Answer(dispid::kDispGetSystemState, CComVariant(LONG(2)));
    // SendMessageA runs the window's timer handler before it returns, so the new state is seen at
    // once and the test does not depend on a real timer.
    SendMessageA(call.window, WM_TIMER, 1, 0);
    return answer;
  });
  ASSERT_TRUE(session.CheckTubusSlider());
  // A single pass through the responder shows that the first check after the change ended the
  // wait.
  EXPECT_EQ(waits, 1);
}

// The warning before the drives' reference runs, scripted on the platform
// clock: each answer of the user, then the drives as they report on the
// timer's ticks.
TEST_F(HardwareDialogs, TheDriveWarningStartsStageThenFocusAndEndsAsTheDrivesReport) {
  struct Case {
    const char* name;
    bool stage, focus;          // not initialised before the start
    bool startRefused;          // the stage's start answers false
    bool stageStopsUnreferenced;
    bool cancelWhileRunning;
    bool started;                       // the measurement starts
    // Other calls may stand between these, since the check looks for a subsequence and not for an
    // exact log.
    std::vector<std::string> inOrder;   // calls that come in this order
    const char* box;                    // a message shown, or null
  };
  const std::vector<Case> cases = {
      {"both drives", true, true, false, false, false, true,
       {"StartInitializeStage()", "StartInitializeFocus()", "AbortInitializeStage()", "AbortInitializeFocus()",
        "StartMeasure()"},
       nullptr},
      {"the focus only", false, true, false, false, false, true, {"StartInitializeFocus()", "StartMeasure()"}, nullptr},
      {"a stage that stops without its reference", true, false, false, true, false, false,
       {"StartInitializeStage()", "AbortInitializeStage()", "AbortInitializeFocus()"}, nullptr},
      {"a cancel while the stage moves", true, false, false, false, true, false,
       {"StartInitializeStage()", "AbortInitializeStage()", "AbortInitializeFocus()"}, nullptr},
      {"a start that is refused", true, false, true, false, false, false, {"AbortInitializeStage()"},
       "Can not start the stage drives initialization"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags mean "not initialised" while the controller is asked "is initialised", hence the
    // negation here and in the next line.
    standIn->Answer(dispid::kDispIsStageInitialized, CComVariant(!c.stage));
    standIn->Answer(dispid::kDispIsFocusInitialized, CComVariant(!c.focus));
    standIn->Answer(dispid::kDispStartInitializeStage, CComVariant(!c.startRefused));
    standIn->Answer(dispid::kDispStartInitializeFocus, CComVariant(true));
    // The drives report that they stand still throughout. A stage that is neither busy nor
    // initialised is therefore one that stopped without finding its reference.
    standIn->Answer(dispid::kDispIsStageOrFocusBusy, CComVariant(false));
    standIn->ClearCalls();
    // Throws away what the previous case showed, so that the search for the message box below
    // covers this case alone.
    yrel::platform::TakeUiCalls();
    yrel::platform::ManualClock clock;
    int presses = 0;
    // The heading at each press is kept; the first entry is the text the window opened with,
    // before any drive was started.
    std::vector<std::string> texts;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      // Message boxes are simply confirmed and do not count as presses, so the box about a refused
      // start leaves the numbering of the presses intact.
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      char heading[256] = {};
      GetDlgItemTextA(call.window, 1800, heading, sizeof heading);
      texts.push_back(heading);
      ++presses;
      // The first press leaves the drives' reports unchanged: it is the one that asks for the
      // initialisation to start.
      if (presses == 1) return answer;  // Continue
      // No drive moves after a refused start, so if the window asks again, Cancel is what ends it.
      if (c.startRefused) {
        answer.result = IDCANCEL;
        return answer;
      }
      // The drives move; the next tick sees what they report.
      const std::vector<std::string> calls = standIn->Calls();
      // The focus is reported as initialised once its start is in the log. With both drives
      // pending, the second press reports the stage, and a press that finds StartInitializeFocus()
      // reports the focus, which keeps the two runs apart.
      const bool focusStarted = std::find(calls.begin(), calls.end(), "StartInitializeFocus()") != calls.end();
      if (c.cancelWhileRunning) {
        answer.result = IDCANCEL;
        return answer;
      }
      // In the case of the stage that stops unreferenced this answer stays false, and the tick
      // below has to end the window without a measurement.
      if (!c.stageStopsUnreferenced) standIn->Answer(dispid::kDispIsStageInitialized, CComVariant(true));
      if (focusStarted) standIn->Answer(dispid::kDispIsFocusInitialized, CComVariant(true));
      // Moves the manual clock on by 100 ms so that the window's timer comes due and reads the
      // reports set above.
      clock.Advance(100);
      answer.result = IDOK;  // Continue again: disabled, it does nothing
      return answer;
    });
    const BOOL started = session.GetMeasureParameters()->StartFcsMeasure();
    // BOOL is an integer type, so it is compared with FALSE before it meets a bool.
    EXPECT_EQ(started != FALSE, c.started);
    const std::vector<std::string> calls = standIn->Calls();
    auto at = calls.begin();
    for (const std::string& call : c.inOrder) {
      // The search goes on from the last hit, which is what checks the order. For "both drives",
      // an AbortInitializeStage() logged before StartInitializeFocus() would not be found. Once a
      // call is missing, the iterator stays at the end and the calls after it fail as well.
      at = std::find(at, calls.end(), call);
      EXPECT_NE(at, calls.end()) << call;
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartInitializeStage()"), c.stage ? 1 : 0)
        << "started once, however often Continue is pressed";
    // The list of ordered calls can't show that something is absent, so a run without a
    // measurement is checked by counting.
    if (!c.started) EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartMeasure()"), 0);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], c.stage && c.focus ? "The stage and focus drives need to be initialized"
                        : c.stage          ? "The stage drives need to be initialized"
                                           : "The focus drive needs to be initialized");
    bool shown = false;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (c.box && call.kind == yrel::platform::UiKind::Box && call.text.find(c.box) != std::string::npos) shown = true;
    EXPECT_EQ(shown, c.box != nullptr);
    // The responder refers to locals of this pass, such as the clock and the press counter, and
    // must be gone before they are.
    yrel::platform::ClearUiScript();
  }
  // With both drives initialised the measurement has to start directly. No responder is set any
  // more, and an Abort call in the log would show that the warning window had been opened and
  // closed.
  standIn->Answer(dispid::kDispIsStageInitialized, CComVariant(true));
  standIn->Answer(dispid::kDispIsFocusInitialized, CComVariant(true));
  standIn->ClearCalls();
  ASSERT_TRUE(session.GetMeasureParameters()->StartFcsMeasure());
  for (const std::string& call : standIn->Calls()) EXPECT_EQ(call.find("Abort"), std::string::npos) << "no dialog, no abort";
}

// The scripted user types a name and a category and confirms. The test then looks at the
// parameters in memory and at the row in the database, and finally cancels the same dialog.
TEST_F(HardwareDialogs, TheCurrentParametersAreSavedAsTheMethodTheUserNames) {
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::Dialog) {
      // The name carries blanks at both ends and a bar on purpose. It must arrive as "BeadsI7":
      // the blanks are cut off and the bar becomes a capital I.
      SetDlgItemTextA(call.window, 1794, " Beads|7 ");
      SetDlgItemTextA(call.window, 1796, "Calibration");
    }
    return answer;
  });
  ASSERT_TRUE(session.SaveParametersToMethodDatabase());
  CFcsMeasureParameters* parameters = session.GetMeasureParameters();
  EXPECT_STREQ(parameters->GetMethodNameText(), "BeadsI7");
  EXPECT_STREQ(parameters->MethodCategory, "Calibration");
  EXPECT_GT(parameters->MethodDateTime, 40000.0);
  CSafeString path;
  // The row is read through a database connection of the test's own, so the check does not lean on
  // the parameters object that was just saved.
  ASSERT_TRUE(CFcsMethodDatabase::GetMethodDatabasePath(path));
  CDaoDatabase database;
  database.Open(path);
  CDaoRecordset rows(&database);
  // The query uses the cleaned name; a row stored under the text as typed would not be found. The
  // name is bound as a parameter and needs no quoting.
  rows.Open(dbOpenSnapshot, "SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ?", {COleVariant("BeadsI7")});
  EXPECT_FALSE(rows.IsEOF());
  // The recordset works on the open database, so it is closed first.
  rows.Close();
  database.Close();

  // Replaces the typing responder: the dialog is now cancelled, and saving has to report FALSE.
  yrel::platform::AnswerEveryCall(IDCANCEL);
  EXPECT_FALSE(session.SaveParametersToMethodDatabase());
}

// The stage that was current before the dialog has to be selected again after a cancel, and no
// setting may have been written.
TEST_F(HardwareDialogs, ACancelledScanSetupRestoresTheStageAndKeepsTheProfile) {
  standIn->Answer(dispid::kDispGetCurrentStage, CComVariant("StageP"));
  yrel::platform::AnswerEveryCall(IDCANCEL);
  EXPECT_FALSE(session.XyzScanDialog());
  EXPECT_TRUE(Called("SetCurrentStage(StageP)"));
  // The fallback -1 comes back because no diagram type was stored; a written type would be
  // returned in its place.
  EXPECT_EQ(GetProfileLong("ZScan", "DiagramType", -1, -1, 6), -1);
}

// Goes through the four combinations of current stage and existing piezo stage. The indicator may
// show in just one of them, with "StageP" current and a piezo stage present.
TEST_F(HardwareDialogs, TheScanSetupShowsPiezoActiveOnlyWhileThePiezoStageIsTheCurrentStage) {
  struct Case {
    const char* current;
    bool piezoExists;
    bool shown;
  };
  for (const Case& c : {Case{"StageP", true, true}, Case{"Stage", true, false}, Case{"StageP", false, false},
                        Case{"Stage", false, false}}) {
    SCOPED_TRACE(std::string(c.current) + (c.piezoExists ? " with a piezo stage" : " without a piezo stage"));
    standIn->Answer(dispid::kDispGetCurrentStage, CComVariant(c.current));
    standIn->Answer(dispid::kDispIsStage, CComVariant(LONG(c.piezoExists ? 1 : 0)));
    int setups = 0;
    // Starts as the opposite of the expected value, so a responder that never reached the
    // indicator makes the check fail.
    bool shown = !c.shown;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDCANCEL;
      // The set-up: its channel boxes and the indicator.
      if (call.kind == yrel::platform::UiKind::Dialog && ::GetDlgItem(call.window, 2293) &&
          ::GetDlgItem(call.window, 1503)) {
        ++setups;
        // IsWindowVisible also looks at the parent windows, so this reads true only when the
        // set-up itself is on the screen.
        shown = ::IsWindowVisible(::GetDlgItem(call.window, 1503)) != FALSE;
      }
      return answer;
    });
    EXPECT_FALSE(session.XyzScanDialog());
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(Called(std::string("SetCurrentStage(") + c.current + ")"));
  }
}

// The arguments of the first StartXYZScan call, or none.
std::vector<double> ScanStart(const std::vector<std::string>& calls) {
  std::vector<double> args;
  for (const std::string& call : calls) {
    // rfind with position 0 can match at the start alone, which makes it a test for the prefix.
    if (call.rfind("StartXYZScan(", 0) != 0) continue;
    // The prefix has 13 characters, and 14 takes off the closing bracket too:
    // "StartXYZScan(2,0,3)" has 19 characters, so 5 are kept, "2,0,3".
    std::stringstream list(call.substr(13, call.size() - 14));
    for (std::string item; std::getline(list, item, ',');) args.push_back(std::atof(item.c_str()));
    break;
  }
  return args;
}

// The set-up reads its values from the profile, is confirmed unchanged, and must pass a matching
// grid to the controller and leave the same values in the profile.
TEST_F(HardwareDialogs, AConfirmedZScanRunsOnItsGridAroundTheFocusAndKeepsItsSettings) {
  standIn->Answer(dispid::kDispGetCurrentStage, CComVariant("Stage"));
  // The distance is stored in micrometres, the range below it in metres. A range of 25 um starts
  // at -12.5 um and holds two whole steps of 10 um, so there are three points and the last lies at
  // -12.5 + 20 = 7.5 um.
  WriteProfileDouble("ZScan", "PositionDistanceZ", 10, 3);
  WriteProfileDouble("ZScan", "DifferenceZ", 25e-6, 7);
  WriteProfileLong("ZScan", "DiagramType", 4);  // "Z Scan"
  std::vector<std::string> boxes;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
    answer.result = IDOK;
    return answer;
  });
  ASSERT_TRUE(session.XyzScanDialog());
  EXPECT_TRUE(boxes.empty()) << "the scan stays below the focus";
  // Kind 2 (Z), three points 10 um apart from 12.5 um below the focus; the
  // end moves to the last point.
  const std::vector<double> args = ScanStart(standIn->Calls());
  // An ASSERT, because the lines below index into the vector and a missing call would leave it
  // empty.
  ASSERT_EQ(args.size(), 8u);
  EXPECT_EQ(args[0], 2);
  EXPECT_EQ(args[2], 3);
  EXPECT_EQ(args[3], 1);
  EXPECT_NEAR(args[4], -12.5e-6, 1e-12);
  EXPECT_NEAR(args[6], 7.5e-6, 1e-12);
  EXPECT_TRUE(Called("SetCurrentStage(Stage)"));
  EXPECT_EQ(GetProfileLong("ZScan", "DiagramType", -1, -1, 6), 4);
  EXPECT_NEAR(GetProfileDouble("ZScan", "DifferenceZ", 0, 0, 0.01), 25e-6, 1e-12);
  EXPECT_NEAR(GetProfileDouble("ZScan", "PositionDistanceZ", 0, 0, 1000), 10, 1e-9);
}

// The same scan is requested twice and differs in the button pressed on the warning: Cancel must
// keep StartXYZScan out of the log, OK must let it through. The range of 0.004 m lies half on
// either side of the focus, which gives the -2.000 mm and 2.000 mm of the text.
TEST_F(HardwareDialogs, AZScanAboveTheFocusIsAskedForAndACancelStartsNothing) {
  standIn->Answer(dispid::kDispGetCurrentStage, CComVariant("Stage"));
  WriteProfileDouble("ZScan", "DifferenceZ", 0.004, 7);  // 2 mm above the focus
  WriteProfileLong("ZScan", "DiagramType", 3);           // "X-Z Scan"
  struct Case {
    int button;
    bool started;
  };
  for (const Case& c : {Case{IDCANCEL, false}, Case{IDOK, true}}) {
    // Without this the second pass would also see the calls of the first.
    standIn->ClearCalls();
    std::vector<std::string> warnings;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      // The set-up opens first and is confirmed with IDOK, otherwise the warning would not be
      // reached; the caption tells the two apart.
      if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Warning") {
        char first[128] = {}, second[256] = {};
        GetDlgItemTextA(call.window, 1800, first, sizeof first);
        GetDlgItemTextA(call.window, 1801, second, sizeof second);
        // The bar joins both fields into one entry, and the check on the first text cuts at it
        // again.
        warnings.push_back(std::string(first) + "|" + second);
        answer.result = c.button;
      }
      return answer;
    });
    EXPECT_EQ(session.XyzScanDialog(), c.started ? TRUE : FALSE);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].substr(0, warnings[0].find('|')), "Z-Scan from -2.000 mm to 2.000 mm. ");
    EXPECT_NE(warnings[0].find("collision of the\nobjective with the sample carrier."), std::string::npos) << warnings[0];
    EXPECT_EQ(!ScanStart(standIn->Calls()).empty(), c.started);
    EXPECT_TRUE(Called("SetCurrentStage(Stage)"));
  }
}

// The warning of a Z scan and of the drives' reference runs share one
// window; each of its texts, in the window's large font, shows whole inside
// its field.
TEST_F(HardwareDialogs, TheWarningWindowShowsEachOfItsTextsWhole) {
  // What was found on one warning window, filled while the window is open and judged after it has
  // closed.
  struct Shown {
    std::vector<std::string> cut;  // texts that do not fit their field
    std::string first;
  };
  // Measures both text fields of an open window: whether a field lies within the window, and
  // whether its text, wrapped to the field's width, fits into it.
  auto look = [](HWND window, Shown& shown) {
    RECT client{};
    GetClientRect(window, &client);
    for (int id : {1800, 1801}) {
      HWND field = GetDlgItem(window, id);
      char text[512] = {};
      GetWindowTextA(field, text, sizeof text);
      if (id == 1800) shown.first = text;
      RECT box{};
      GetClientRect(field, &box);
      RECT onWindow = box;
      // A RECT is laid out as two POINTs, so the count of 2 converts both corners to the window's
      // coordinates.
      MapWindowPoints(field, window, reinterpret_cast<POINT*>(&onWindow), 2);
      if (onWindow.right > client.right || onWindow.bottom > client.bottom) shown.cut.push_back("outside the window");
      HDC dc = GetDC(field);
      // A DC from GetDC starts with the system font. The field's own font has to be selected, or
      // the measured size would not be that of the text on the screen. The old font goes back
      // before the DC is released.
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(field, WM_GETFONT, 0, 0)));
      // DrawTextA wraps at the width it is given and returns the size it needs: more lines make
      // the rectangle taller, and a single word too long for the field makes it wider. Both
      // directions are compared below.
      RECT need = box;
      DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      SelectObject(dc, old);
      ReleaseDC(field, dc);
      if (need.right > box.right || need.bottom > box.bottom)
        shown.cut.push_back(std::string(text) + " needs " + std::to_string(need.bottom) + " of " +
                            std::to_string(box.bottom));
    }
  };
  std::vector<Shown> windows;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;  // the scan's set-up
    if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Warning") {
      // Cancel in both warnings, so neither the scan nor the drives are started.
      answer.result = IDCANCEL;
      windows.emplace_back();
      look(call.window, windows.back());
    }
    return answer;
  });
  standIn->Answer(dispid::kDispGetCurrentStage, CComVariant("Stage"));
  WriteProfileDouble("ZScan", "DifferenceZ", 0.004, 7);
  WriteProfileLong("ZScan", "DiagramType", 3);
  EXPECT_FALSE(session.XyzScanDialog());
  // The longest texts: both drives to their references.
  standIn->Answer(dispid::kDispIsStageInitialized, CComVariant(false));
  standIn->Answer(dispid::kDispIsFocusInitialized, CComVariant(false));
  standIn->Answer(dispid::kDispIsStageOrFocusBusy, CComVariant(false));
  EXPECT_FALSE(session.GetMeasureParameters()->StartFcsMeasure());
  yrel::platform::ClearUiScript();
  // Two windows are expected in this order, the scan's and then the drives'; the entries are
  // indexed below.
  ASSERT_EQ(windows.size(), 2u) << (windows.empty() ? "" : windows[0].first);
  EXPECT_EQ(windows[0].first, "Z-Scan from -2.000 mm to 2.000 mm. ");
  EXPECT_EQ(windows[1].first, "The stage and focus drives need to be initialized");
  // Cut texts are reported after both windows were measured, so one run names all of them.
  for (const Shown& shown : windows) {
    SCOPED_TRACE(shown.first);
    for (const std::string& cut : shown.cut) ADD_FAILURE() << cut;
  }
}

// The adjustment never reports its end, so the session has to give up after five seconds of clock
// time. The session blocks this thread while it waits, and a second thread moves the manual clock.
TEST_F(HardwareDialogs, AnAdjustmentStillRunningAfterFiveSecondsOpensNoDialog) {
  standIn->Answer(dispid::kDispIsPinholeAdjustRunning, CComVariant(true));
  // Has to exist before the ticker and the session use the time, and to outlive the ticker, which
  // holds a reference to it.
  yrel::platform::ManualClock clock;
  const uint64_t start = clock.Now();
  std::atomic<bool> done{false};
  std::thread ticker([&] {
    // The clock is moved only while somebody waits on it, so no step is lost between two waits.
    // The limit of 20 ms lets the loop look at the flag again when nobody waits any more.
    while (!done)
      if (clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) clock.Advance(100);
  });
  const BOOL adjusted = session.StartPinholeAdjustDialog(0, "XYZ", FALSE);
  // Must be set before join(), or the ticker would never leave its loop.
  done = true;
  ticker.join();
  EXPECT_FALSE(adjusted);
  EXPECT_GE(clock.Now() - start, 5000u);
  const std::vector<std::string> calls = standIn->Calls();
  // Once, every 100 ms for five seconds, and a last time.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "IsPinholeAdjustRunning()"), 52);
  // A message box would be accepted here; what must not appear is a dialog.
  for (const auto& call : yrel::platform::TakeUiCalls())
    EXPECT_NE(call.kind, yrel::platform::UiKind::Dialog) << call.text;
}

}  // namespace
