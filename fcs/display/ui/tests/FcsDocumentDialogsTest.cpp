// The document dialogs driven as the user drives them, through the UI
// service: the save dialog's file names and recent directories, the
// export dialog's row choice, the method details report (a golden text of
// a template method) and its information dialog with Copy All and Print,
// opened by a view's command.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/ui/ExportFcsDialog.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsMethodInformationDialog.h"
#include "fcs/display/ui/FcsView.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/MethodDetailsReport.h"
#include "fcs/display/ui/SaveFcsDialog.h"
#include "platform/afx/Document.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Gives frames the document interface they need by passing attach, detach and the current view on
// to the view manager. Without a manager an attach is refused and there is no current view, so a
// frame event before SetUp has wired the members does no harm.
class DialogDocument : public CDocument, public IFcsFrameDocument {
 public:
  // The document is a member of the fixture, so the framework must not delete it when its last
  // view closes.
  DialogDocument() { m_bAutoDelete = FALSE; }
  BOOL AttachFrame(CFrameWnd* frame, int mode) override { return manager && manager->AttachFrame(frame, mode); }
  CWnd* GetCurrentView() override { return manager ? manager->GetCurrentView() : nullptr; }
  void ReleaseJobs() override {}
  void DetachFrame(CFrameWnd* frame) override {
    if (manager) manager->DetachFrame(frame);
  }
  void MakeCurrentDocument() override {}
  IFcsData* GetFcsData() override { return data; }
  CFcsViewManager* GetViewManager() override { return manager; }
  // Both pointers are borrowed from the fixture, which sets them in SetUp and outlasts every call
  // through them.
  CFcsViewManager* manager = nullptr;
  IFcsData* data = nullptr;
};

// Wires one data object, one document and one view manager together, under a profile of the test's
// own. No user is present: the tests install a responder that the UI service calls for each box or
// dialog, and that fills in controls, sends button messages and returns the closing answer.
class FcsDocumentDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned calls are dropped, so a test starts without those left by an earlier one.
    yrel::platform::TakeUiCalls();
    app.SetRegistryKey("Yrel");
    // The test's name is part of the profile's name, so directories and export flags written by
    // one test are not read by another.
    profile = std::string("CorvistoDialogs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The application keeps a bare pointer into this string, so profile must not be changed while
    // the pointer is set.
    app.m_pszProfileName = profile.c_str();
    windows.Attach(&document, &data);
    document.manager = &windows;
    document.data = &data;
    document.SetTitle("R1");
  }
  void TearDown() override {
    // The windows go first, while the document and the data they were showing still exist; the
    // messages this leaves behind are drained next.
    windows.DestroyWindows();
    yrel::fcs::testing::DrainMessages();
    // Responders capture locals of a test body by reference, so none may stay installed for the
    // next test.
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    // The data object was made with new and is bound to a reference member, so no destructor frees
    // it; the fixture's hold on it is given up here, after the windows are gone.
    data.Release();
    // app is declared before profile and is therefore destroyed after it. Without this reset it
    // would still point into a freed string.
    app.m_pszProfileName = nullptr;
  }
  // Turns a Windows path into the host's form, which std::filesystem needs. A failed conversion
  // marks the test as failed but still returns whatever was produced.
  static std::string Posix(const char* windows) {
    std::string posix;
    EXPECT_TRUE(yrel::platform::ToPosixPath(windows, posix));
    return posix;
  }
  // Reads a control's text, cut to MAX_PATH - 1 characters. That is enough for paths and for the
  // start of a report, but not for comparing a whole report.
  static std::string Text(HWND dialog, int id) {
    char text[MAX_PATH] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }

  CDarvoApp app;
  std::string profile;
  CFcsData& data = *new CFcsData(&CFcsMeasureParameters::CreateForRun);
  DialogDocument document;
  // Declared last, so it is destroyed before the document it was attached to.
  CFcsViewManager windows;
};

TEST_F(FcsDocumentDialogs, ATaskThatIsNotAPlainFileNameIsRefusedAndTheDialogStaysOpen) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  // Inner really exists, so the task "Inner\x" would name a writable place; its refusal cannot
  // come from a missing folder.
  ASSERT_TRUE(CreateFolderPath("C:\\Plain\\Inner\\", TRUE));
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  // The cases cover path separators, the dot names, blank input, device names in either letter
  // case, and characters that Windows reserves.
  for (const char* task : {"Inner\\x", "a/b", "..", ".", "", "  ", "..\\up", "CON", "nul", "lpt1", "a:b", "a?b", "a*b", "a|b"}) {
    SCOPED_TRACE(task);
    // Counts the times the dialog is answered, not the message boxes, which return earlier in the
    // responder.
    int passes = 0;
    std::vector<std::string> boxes;
    // One DoModal reaches this responder several times: the dialog with the bad task, the box that
    // refuses it, then the same dialog again because OK did not close it.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::Box) {
        boxes.push_back(call.text);
        return answer;
      }
      // Control 1652 takes the directory and 1888 the task. Both are written on each pass, so the
      // second pass does not depend on what the refusal left in the fields.
      SetDlgItemTextA(call.window, 1652, "C:\\Plain");
      // The post-increment makes the first pass type the bad task and any later pass type "good",
      // which ends the loop of refusals.
      SetDlgItemTextA(call.window, 1888, passes++ == 0 ? task : "good");
      return answer;
    });
    CSafeString working;
    CSaveFcsDialog dialog(nullptr, &data, working);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(passes, 2) << "refused, then a good name";
    ASSERT_EQ(boxes.size(), 1u);
    // No task asks for one; a task that is no file name says so.
    const bool blank = std::string(task).find_first_not_of(' ') == std::string::npos;
    // The tasks "" and two blanks contain nothing but spaces and expect the request for a task;
    // the other twelve expect the file name message.
    EXPECT_NE(boxes[0].find(blank ? "Please enter a task: it names the file." : "is not a valid file name."),
              std::string::npos)
        << boxes[0];
    CSafeString path;
    // The path is read after the dialog has closed, so it must come from what the dialog kept and
    // not from its controls.
    ASSERT_TRUE(dialog.GetFilePath(path));
    EXPECT_NE(std::string(path).find("good.fcs"), std::string::npos);
  }
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after) << "the current directory never changes";
  EXPECT_TRUE(std::filesystem::is_empty(Posix("C:\\Plain\\Inner"))) << "nothing was written beside";
}

TEST_F(FcsDocumentDialogs, TheChosenDirectoryComesFirstAndTheOthersKeepTheirOrder) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  ASSERT_TRUE(data.SetMeasureTask(0, "Run"));
  std::vector<std::string> directories;
  // Fills the ten profile entries Directory1 to Directory10. The absolute form is stored and
  // remembered, because later checks compare the dialog's text and the profile with it character
  // by character.
  for (int i = 1; i <= 10; ++i) {
    const std::string folder = "C:\\Recent" + std::to_string(i);
    ASSERT_TRUE(CreateFolderPath((folder + "\\").c_str(), TRUE));
    CSafeString absolute;
    absolute.Assign(folder.c_str());
    ASSERT_TRUE(MakeAbsolutePath(absolute));
    directories.push_back(static_cast<const char*>(absolute));
    WriteProfileStringValue("FcsAutoSave", ("Directory" + std::to_string(i)).c_str(), absolute);
  }
  // Reads the ten entries back in number order. A missing entry comes back as an empty string, so
  // a gap shows up as a difference in the list.
  auto stored = [] {
    std::vector<std::string> list;
    for (int i = 1; i <= 10; ++i) {
      CSafeString value;
      GetProfileStringValue(value, "FcsAutoSave", ("Directory" + std::to_string(i)).c_str(), "");
      list.push_back(static_cast<const char*>(value));
    }
    return list;
  };
  struct Case {
    const char* name;
    int pick;             // list entry selected, or -1
    const char* typed;    // else a directory typed by hand
  };
  // Picking the third: it becomes number 1, the other nine follow in order.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    // These checks run while the dialog is open, before OK rewrites the stored list.
    EXPECT_EQ(SendDlgItemMessageA(call.window, 1652, CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(Text(call.window, 1652), directories[0]) << "the latest is proposed";
    // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE a
    // user's click would cause is sent by hand. Without it the dialog would not learn of the
    // choice and the preview in 1894 would not follow.
    SendDlgItemMessageA(call.window, 1652, CB_SETCURSEL, 2, 0);
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(1652, CBN_SELCHANGE), 0);
    EXPECT_EQ(Text(call.window, 1894), directories[2] + "\\Run.fcs") << "the preview follows the choice";
    return answer;
  });
  {
    CSafeString working;
    CSaveFcsDialog dialog(nullptr, &data, working);
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  std::vector<std::string> expected = directories;
  // Rotates just the first three entries so that the third leads: 1, 2, 3 becomes 3, 1, 2, while 4
  // to 10 stay where they are.
  std::rotate(expected.begin(), expected.begin() + 2, expected.begin() + 3);
  EXPECT_EQ(stored(), expected);
  // A directory typed by hand pushes the last entry out.
  ASSERT_TRUE(CreateFolderPath("C:\\Typed\\", TRUE));
  CSafeString typed;
  // The responder types the plain path; the comparisons need the absolute form, which is worked
  // out here in the same way as for the ten recent directories.
  typed.Assign("C:\\Typed");
  ASSERT_TRUE(MakeAbsolutePath(typed));
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::Dialog) SetDlgItemTextA(call.window, 1652, "C:\\Typed");
    return answer;
  });
  {
    CSafeString working;
    CSaveFcsDialog dialog(nullptr, &data, working);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(working, typed) << "the working directory follows";
  }
  // The list keeps ten entries. After the first part it reads 3, 1, 2, 4 to 10; the typed
  // directory goes in front, the first nine follow, and directory 10 drops out.
  std::vector<std::string> pushed{static_cast<const char*>(typed)};
  pushed.insert(pushed.end(), expected.begin(), expected.begin() + 9);
  EXPECT_EQ(stored(), pushed);
}

TEST_F(FcsDocumentDialogs, TheExportChoiceIsKeptAndSelectedRowsWin) {
  WriteProfileLong("ExportFcs", "Selected", 1);
  WriteProfileLong("ExportFcs", "Current", 1);
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // The save file dialog is confirmed and a call of any other kind is cancelled.
    answer.result = call.kind == yrel::platform::UiKind::SaveFile ? IDOK : IDCANCEL;
    answer.text = "C:\\Export\\rows.fcs";
    return answer;
  });
  CSafeString name;
  name.Assign("Run.fcs");
  // Starting at -1, a value neither flag is stored with, shows that the dialog function really
  // wrote both results.
  int selected = -1, current = -1;
  ASSERT_TRUE(RunExportDialog(name, selected, current));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(current, 1) << "confirming without a click keeps both";
  EXPECT_EQ(GetProfileLong("ExportFcs", "Selected", 0, 0, 1), 1);
  EXPECT_EQ(GetProfileLong("ExportFcs", "Current", 0, 0, 1), 1);
}

// Pads with blanks to a width in characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are
// not counted. "   Diff. Time 1 [µs]" is 21 bytes but 20 characters, so for width 38 it gets 18
// blanks and ends up 39 bytes long. Text that is already wide enough is returned whole, never cut.
std::string Pad(const std::string& text, size_t width) {
  size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return characters < width ? text + std::string(width - characters, ' ') : text;
}

// A template method: two detectors, attenuators and lasers, two
// correlations (an auto- and a cross-correlation).
void FillTemplate(CFcsMeasureParameters& p, bool kinetics) {
  ASSERT_TRUE(p.SetMethodName("Template"));
  // The comment ends in a line break, yet the report shows no empty third line for it.
  p.MethodComment.Assign("first line\r\nsecond line\r\n");
  p.MethodCategory.Assign("Demo");
  p.MethodUser.Assign("lab");
  CFcsBeamPath* beamPath = p.EnsureBeamPath();
  ASSERT_NE(beamPath, nullptr);
  beamPath->m_name.Assign("BP1");
  beamPath->m_pinholeAdjustment = 0;  // never adjusted: "Pinhole Adjustment" shows only its padding
  FcsDetectorRecord first, second;
  first.Name.Assign("APD1");
  first.FilterName.Assign("LP505");
  // The first detector alone gets a diameter, 70e-6 m, and the report's diameter line lists Ch1
  // with 70 µm and no Ch2.
  first.PinholeDiameter = 70e-6;
  first.PinholePositionX = 10, first.PinholePositionY = 20, first.PinholePositionZ = 30;
  second.Name.Assign("APD2");
  second.FilterName.Assign("BP530");
  second.PinholePositionX = 1, second.PinholePositionY = 2, second.PinholePositionZ = 3;
  beamPath->m_detectors.Add(first);
  beamPath->m_detectors.Add(second);
  // The second splitter has no filter name and leaves no trace in the report, which shows "HFT
  // 488" alone.
  FcsBeamSplitterRecord splitter, none;
  splitter.Filter.Assign("HFT 488");
  beamPath->m_beamSplitters.Add(splitter);
  beamPath->m_beamSplitters.Add(none);
  FcsCollimatorRecord collimator;
  collimator.Position = 42;
  beamPath->m_collimators.Add(collimator);
  // The fields are wavelength in metres, transmission as a fraction, and whether the line is in
  // use: 488e-9 and 0.005 read as "488 nm: 0.5 %". The 543 nm entry below has 0 in the last field
  // and must not appear.
  beamPath->m_attenuators.Add(FcsAttenuatorRecord{488e-9, 0.005, 1});
  beamPath->m_attenuators.Add(FcsAttenuatorRecord{633e-9, 0.5, 1});
  beamPath->m_attenuators.Add(FcsAttenuatorRecord{543e-9, 0.2, 0});
  FcsLaserRecord argon, helium;
  argon.LaserName.Assign("Argon");
  // A power of 0.025 W at a relative 0.3 reads as "30 % of 25.0 mW". The second laser is not
  // acquired, so it gets no power line.
  argon.LaserPower = 0.025, argon.LaserRelativePower = 0.3, argon.LaserAcquire = 1;
  helium.LaserName.Assign("HeNe");
  helium.LaserPower = 0.005, helium.LaserRelativePower = 1, helium.LaserAcquire = 0;
  p.m_lasers.Add(argon);
  p.m_lasers.Add(helium);
  // Stored wavelengths a little off the beam path's still match.
  p.m_attenuatorPowers.Add(FcsAttenuatorPowerRecord{488.0001e-9, 0.005, 0.8, 1});
  // The third field is the transmission for bleaching, 0.001 or "0.1 %", next to the 0.5 used for
  // measuring. The wavelength is 0.0001 nm short of 633 nm, so an exact comparison would lose the
  // entry.
  p.m_attenuatorPowers.Add(FcsAttenuatorPowerRecord{632.9999e-9, 0.5, 0.001, 1});
  p.AutoCut = TRUE;
  p.AutoCutThresholdHighIntensity = 70;
  p.AOTFFactor = 3;
  p.HigherLaserPowerBleachMode = TRUE;
  p.BleachTime = 0.2;
  p.MeasureTime = 10;
  p.MeasureRepeatCount = 3;
  // The three kinetics values below are set in either case, so the report with kinetics off also
  // shows that they are then left out.
  p.Kinetics = kinetics ? TRUE : FALSE;
  // Appears as "2 min": the report gives whole minutes and drops the remaining 5 seconds.
  p.KineticsMeasureDuration = 125;
  p.KineticsCount = 4;
  p.KineticsType = 1;
  FcsCorrelationRecord autoCorrelation, cross;
  // Channel B is left unset, which makes this an autocorrelation headed "Channel1"; the record
  // with channels 1 and 2 is headed "Cross".
  autoCorrelation.CorrelationChannelA = 1;
  autoCorrelation.FitNumberComponents = 1;
  // A value is shown where its type is set to 0. Parameters left alone, such as the second and
  // third diffusion times, appear as "-".
  autoCorrelation.FitDiffusionTime1 = 50e-6, autoCorrelation.FitDiffusionTime1Type = 0;
  autoCorrelation.FitFraction1 = 0.25, autoCorrelation.FitFraction1Type = 0;
  autoCorrelation.FitNumberParticles = 2.5, autoCorrelation.FitNumberParticlesType = 0;
  autoCorrelation.FitStructureParam = 5, autoCorrelation.FitStructureParamType = 0;
  autoCorrelation.FitTripletFraction = 0.1, autoCorrelation.FitTripletFractionType = 0;
  autoCorrelation.FitTripletLifetime = 2e-6, autoCorrelation.FitTripletLifetimeType = 0;
  // Channels are stored from zero and reported from one, so 6 and 199 read as 7 and 200.
  autoCorrelation.FitSkipStartChannels = 6, autoCorrelation.FitSkipEndChannels = 199;
  cross.CorrelationChannelA = 1, cross.CorrelationChannelB = 2;
  cross.FitNumberComponents = 2;
  // For a cross-correlation this number belongs in the "Correlation" row, as 0.125, and "Number of
  // Particles" shows "-".
  cross.FitNumberParticles = 0.125, cross.FitNumberParticlesType = 0;
  // The end channel 3 lies before the start channel 6, and the report shows "max" instead of a
  // number.
  cross.FitSkipStartChannels = 6, cross.FitSkipEndChannels = 3;
  p.m_correlations.Add(autoCorrelation);
  p.m_correlations.Add(cross);
  p.FitAverageType = 0;
  p.MethodDateTime = 0;  // no date: "Modified" shows only its padding
}

// Builds the expected report by hand from literal text, sharing nothing with the report code, so a
// change of layout or rounding there shows up as a difference.
std::string Golden(bool kinetics) {
  const std::string n = "\r\n";
  // The indent counts towards the 38 columns, so values line up whether or not their label is
  // indented.
  auto line = [&](int indent, const char* label, const std::string& value) {
    return Pad(std::string(indent, ' ') + label, 38) + value + n;
  };
  // A fit row has a label column of 38 and two value columns of 15. The last column is padded too,
  // so these rows end in blanks that the comparison includes.
  auto fit = [&](int indent, const char* label, const char* a, const char* b) {
    return Pad(std::string(indent, ' ') + label, 38) + Pad(a, 15) + Pad(b, 15) + n;
  };
  std::string t;
  t += line(0, "Method", "Template");
  // The second line of the comment starts at column 38, below the first, not at the label's
  // indent.
  t += line(3, "Method Comment", "first line\r\n" + std::string(38, ' ') + "second line");
  t += line(3, "Modified", "");
  t += line(3, "Category", "Demo");
  t += line(3, "User", "lab");
  t += n;
  t += line(0, "Beam Path", "BP1");
  t += line(3, "Channel Name", "Ch1: APD1, Ch2: APD2");
  t += line(3, "Beam Splitter", "HFT 488");
  t += line(3, "Emission Filter", "Ch1: LP505, Ch2: BP530");
  t += line(3, "Pinhole Adjustment", "");
  t += line(3, "Pinhole Pos. (X/Y/Z)", "Ch1: 10/20/30, Ch2: 1/2/3");
  t += line(3, "Collimator", "42");
  t += n;
  t += line(0, "Dust Filter", "On");
  t += line(3, "Intensity deviation", "70.000");
  t += line(0, "AOTF Step", "3");
  t += n;
  t += line(0, "Pinhole Diameter", "Ch1: 70 \xC2\xB5m");
  t += n;
  t += line(0, "Excitation Transmission", "488 nm: 0.5 %, 633 nm: 50 %");
  t += line(0, "Excitation Power Argon", "30 % of 25.0 mW");
  t += n;
  t += line(0, "Bleach with higher laser power", "On");
  t += line(3, "Bleach Excitation Transmission", "488 nm: 80 %, 633 nm: 0.1 %");
  t += n;
  t += line(0, "Use additional laser shutter", "Off");
  t += n;
  t += "Times" + n;
  t += line(3, "Bleach Time", "0.2 s");
  t += line(3, "Measure Time", "10 s");
  t += line(3, "Repeat Count", "3");
  t += n;
  // Switched on, the heading line holds nothing but its padding and the details follow; switched
  // off, the same line ends in "No" and there are no details.
  if (kinetics) {
    t += Pad("Kinetics", 38) + n;
    t += line(3, "Duration", "2 min");
    t += line(3, "Number", "4");
    t += Pad("   Shape", 38) + "linear" + n + n;
  } else {
    t += Pad("Kinetics", 38) + "No" + n + n;
  }
  t += fit(0, "Fit (Fixed Value)", "Channel1", "Cross");
  t += fit(3, "Number of Components", "1", "2");
  t += fit(3, "Diff. Time 1 [\xC2\xB5s]", "50", "-");
  t += fit(3, "Diff. Time 2 [\xC2\xB5s]", "-", "-");
  t += fit(3, "Diff. Time 3 [\xC2\xB5s]", "-", "-");
  t += fit(3, "Fraction 1 [%]", "25", "-");
  t += fit(3, "Fraction 2 [%]", "-", "-");
  t += fit(3, "Fraction 3 [%]", "-", "-");
  t += fit(3, "Number of Particles", "2.500", "-");
  t += fit(3, "Correlation", "-", "0.125");
  t += fit(3, "Struct. Parameter", "5.0", "-");
  t += fit(3, "Triplet Fraction [%]", "10", "-");
  t += fit(3, "Triplet Time [\xC2\xB5s]", "2.00", "-");
  t += fit(3, "Start Channel", "7", "7");
  t += fit(3, "End Channel", "200", "max");
  t += n;
  // The blank after "results" is part of the expected text.
  t += Pad("Fit average type", 38) + "Average of fit results " + n + n;
  return t;
}

TEST_F(FcsDocumentDialogs, TheMethodReportOfATemplateMethodReadsAsWritten) {
  for (const bool kinetics : {false, true}) {
    SCOPED_TRACE(kinetics ? "kinetics on" : "kinetics off");
    CFcsMeasureParameters parameters;
    FillTemplate(parameters, kinetics);
    const std::string report = BuildMethodDetailsText(parameters);
    const std::string golden = Golden(kinetics);
    EXPECT_EQ(report, golden);
    // The first line that differs, for the log.
    size_t at = 0;
    while (at < report.size() && at < golden.size() && report[at] == golden[at]) ++at;
    // at stops at the first differing byte or at the end of the shorter text. If the report is
    // merely cut short, at equals its size, which substr accepts and answers with an empty string.
    if (report != golden) ADD_FAILURE() << "differs at " << at << ": [" << report.substr(at, 60) << "]";
  }
}

TEST_F(FcsDocumentDialogs, AFieldsContinuationLinesStartUnderItsFirstLine) {
  struct Case {
    const char* name;
    // What the text already holds when the field is appended. Its length sets the column for
    // continuation lines: after "xy" they start with two blanks.
    const char* start;
    int indent;
    const char* value;
    // The width includes the indent but not the text already there: indent 3, "ab" and width 6 add
    // one blank, while "a" with width 5 after "q" adds four.
    int width;
    const char* expected;
  };
  // Any kind of line break in the value comes out as CR LF. Padding applies to the last line
  // alone, and a value wider than its width is kept whole.
  const Case cases[] = {
      {"padded", "", 3, "ab", 6, "   ab "},
      {"wider than its width", "", 0, "abcdef", 3, "abcdef"},
      {"CR LF", "xy", 0, "a\r\nb", 0, "xya\r\n  b"},
      {"LF CR", "xy", 0, "a\n\rb", 0, "xya\r\n  b"},
      {"lone CR and LF", "", 0, "a\rb\nc", 0, "a\r\nb\r\nc"},
      {"a break at the end ends the value", "q", 0, "a\r\n", 5, "qa    "},
      {"the last line is padded", "", 0, "long line\r\nab", 4, "long line\r\nab  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.start;
    AppendReportField(text, c.indent, c.value, c.width);
    EXPECT_EQ(text, c.expected);
  }
}

// The measure parameters of data set 0, as the view's accessor hands them.
class ParametersLink : public CFcsAccessLink {
 public:
  BOOL GetCurrentDataSet(int& current, int& second) override {
    current = 0, second = 0;
    return TRUE;
  }
  // Any data set other than 0 has no parameters, so a dialog asking for the wrong one would show
  // no report.
  IFcsRunParameters* GetDataSetMeasureParameters(int dataSet) override { return dataSet == 0 ? parameters : nullptr; }
  IFcsRunParameters* parameters = nullptr;
};

TEST_F(FcsDocumentDialogs, TheInformationDialogShowsCopiesAndPrintsTheReport) {
  CFcsMeasureParameters parameters;
  FillTemplate(parameters, false);
  ParametersLink link;
  link.parameters = &parameters;
  // The process id keeps test runs that share a temporary directory from overwriting each other's
  // file.
  const std::string pdf =
      (std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
       ("method-details-" + std::to_string(getpid()) + ".pdf"))
          .string();
  std::string shown, clipboard, caption;
  UINT printFlags = 0;
  // The responder is entered again from within itself: pressing Print below sends a message that
  // opens the print setup while the dialog's own call is still running.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::PrintSetup) {
      printFlags = call.style;
      answer.text = pdf;
      return answer;
    }
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    caption = call.caption;
    HWND field = GetDlgItem(call.window, 2124);
    // The length leaves out the terminating zero, hence the extra byte. The buffer is sized to the
    // text because the whole report is compared.
    std::vector<char> text(GetWindowTextLengthA(field) + 1);
    GetWindowTextA(field, text.data(), static_cast<int>(text.size()));
    shown = text.data();
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(2117, BN_CLICKED), 0);
    if (OpenClipboard(call.window)) {
      // The handle stays the property of the clipboard, so it is locked, copied and unlocked but
      // not freed, and the copy is made before the clipboard closes.
      if (HANDLE block = GetClipboardData(CF_TEXT)) {
        clipboard = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
      }
      CloseClipboard();
    }
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(2121, BN_CLICKED), 0);
    return answer;
  });
  CFcsMethodInformationDialog dialog(nullptr);
  // The link has to be in place before DoModal, because the responder reads the report as soon as
  // the dialog is up.
  dialog.m_accessor.SetParentLink(&link);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown, Golden(false));
  EXPECT_EQ(clipboard, shown) << "Copy All";
  EXPECT_EQ(printFlags, static_cast<UINT>(PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIES))
      << "one page of text: no page range, no selection";
  std::string info;
  // Error output is merged into the result, so if pdfinfo is absent or cannot read the file, its
  // message appears in the failed assertions below.
  if (FILE* pipe = popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
    pclose(pipe);
  }
  // Removed before the checks, so a failing ASSERT leaves no file behind.
  std::filesystem::remove(pdf);
  EXPECT_NE(info.find("Cirvexon 2 Method Details"), std::string::npos) << info;
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // "Pages:" is six characters long, and atoi skips the blanks between it and the number.
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << "one page, however long the text";
}

TEST_F(FcsDocumentDialogs, AViewsInformationCommandShowsTheCurrentDataSetsMethod) {
  ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
  // The method's name is set on the concrete class, while the data object hands out an interface;
  // the cast must succeed for the test to go on.
  auto* parameters = dynamic_cast<CFcsMeasureParameters*>(data.GetMeasureParameters(0));
  ASSERT_NE(parameters, nullptr);
  ASSERT_TRUE(parameters->SetMethodName("From the document"));
  ASSERT_TRUE(data.SetCurrentCorrelation(0, 0));
  ASSERT_TRUE(windows.CreateDisplayFrame(kFcsViewFit, CFcsViewManager::kHostFrame));
  CFcsView* view = windows.GetCurrentView();
  ASSERT_NE(view, nullptr);
  std::string shown, caption;
  int dialogs = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    ++dialogs;
    char text[64] = {};
    GetWindowTextA(call.window, text, sizeof text);
    caption = text;
    shown = Text(call.window, 2124);
    return answer;
  });
  // SendMessage returns after the modal dialog has been answered and closed, so the results can be
  // checked at once.
  SendMessageA(view->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFcsCmdInfo, 0), 0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(caption, "Method Information");
  // rfind with position 0 can match only at the very start, so this tests a prefix. The text was
  // cut to MAX_PATH - 1 characters, which is more than the prefix needs.
  EXPECT_EQ(shown.rfind(Pad("Method", 38) + "From the document\r\n", 0), 0u) << shown;
  // Without measure parameters the field stays empty and the dialog opens.
  document.data = nullptr;
  // The manager and the document both lose the data while the view stays open, so the command runs
  // again from the same view.
  windows.Attach(&document, nullptr);
  SendMessageA(view->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFcsCmdInfo, 0), 0);
  EXPECT_EQ(dialogs, 2);
  // shown still held the first report, so the empty string proves that the second dialog was read
  // as well.
  EXPECT_EQ(shown, "");
}

TEST_F(FcsDocumentDialogs, TheNotesShowTheReportAndThePreviewPrintsItsPages) {
  ASSERT_TRUE(windows.CreateDisplayFrame(kFcsViewFit, CFcsViewManager::kHostFrame));
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewDocumentation, FALSE, FALSE));
  CFcsView* notes = windows.GetView(kFcsViewDocumentation);
  ASSERT_NE(notes, nullptr);
  CReportEditor* report = windows.GetReportEditor();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(notes->GetReportDocument(), report) << "the notes show the document's report";
  ASSERT_EQ(report->MoveToEnd(notes->GetSafeHwnd(), FALSE), kReportOk);
  // Ten wide letters fill the ten cells that the pixel count below looks at.
  const std::string text = "WWWWWWWWWW report\r\n";
  ASSERT_EQ(report->InsertText(notes->GetSafeHwnd(), text.data(), static_cast<int>(text.size()), FALSE), kReportOk);
  // The form feed is the page break, which the printed page count relies on later.
  ASSERT_EQ(report->InsertText(notes->GetSafeHwnd(), "\f", 1, FALSE), kReportOk);
  ASSERT_EQ(report->InsertText(notes->GetSafeHwnd(), "page two\r\n", 10, FALSE), kReportOk);
  ::InvalidateRect(notes->GetSafeHwnd(), nullptr, TRUE);
  ::UpdateWindow(notes->GetSafeHwnd());
  {
    HBITMAP picture = yrel::platform::win::CaptureWindow(notes->GetSafeHwnd());
    ASSERT_NE(picture, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    const int cw = report->GetCellWidth(), ch = report->GetCellHeight();
    // Counts pixels that are not white, with the mask removing the high byte of the colour. The
    // first loop covers row 0 and the second row 3, both ten cells wide.
    int ink = 0, blank = 0;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < 10 * cw; ++x) ink += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
    for (int y = 3 * ch; y < 4 * ch; ++y)
      for (int x = 0; x < 10 * cw; ++x) blank += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    EXPECT_GT(ink, 0) << "the first row's letters";
    EXPECT_EQ(blank, 0) << "the rows below the report";
  }
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewPreview, FALSE, FALSE));
  CFcsView* preview = windows.GetView(kFcsViewPreview);
  ASSERT_NE(preview, nullptr);
  const std::string pdf = (std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                           ("report-preview-" + std::to_string(getpid()) + ".pdf"))
                              .string();
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // The print setup's answer carries the output file, so the printed pages end up in the PDF
    // inspected below.
    if (call.kind == yrel::platform::UiKind::PrintSetup) answer.text = pdf;
    return answer;
  });
  SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFcsCmdPrint, 0), 0);
  std::string info;
  if (FILE* pipe = popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
    pclose(pipe);
  }
  std::filesystem::remove(pdf);
  EXPECT_NE(info.find("Cirvexon 2 Report"), std::string::npos) << info;
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 2) << "the page break starts page two";
  // The preview's own page count must agree with the pages that were printed.
  EXPECT_EQ(report->GetPreviewPageCount(), 2);
}

}  // namespace
