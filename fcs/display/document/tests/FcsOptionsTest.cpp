// The FCS options: their profile keys with the ranges they are read in, the
// FCS folder handed to file dialogs, the option query chain, and the
// "Settings" dialog run with scripted answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsOptions.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "platform/win/CommonDialogs.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

using FcsOptionsFile = FcsSessionFixture;
namespace dispid = yrel::fcs;

// GetCurrentFolder hands back an allocated string that the caller frees with StrFree, so the text
// is copied before it is released. A null result becomes an empty string.
std::string CurrentFolder() {
  char* folder = GetCurrentFolder();
  std::string text = folder ? folder : "";
  StrFree(&folder);
  return text;
}

TEST_F(FcsOptionsFile, ValuesOutsideTheirRangesAreClampedWhenRead) {
  // The keys are written before the options object exists, because its constructor is what reads
  // them. Four values lie above their range and one below: 0.2 is read as 0.05, 5 as 2, 250 as
  // 100, 7 as 2, and -3 as 0.
  WriteProfileDouble("FcsMoveDuringMeasure", "Distance", 0.2, 9);
  WriteProfileLong("FcsMoveDuringMeasure", "Velocity", 5);
  WriteProfileLong("FcsRawFiles", "Count", 250);
  WriteProfileLong("FcsKqv", "MarkerShape", 7);
  WriteProfileLong("FcsFileFlags", "FitAverageType", -3);
  CFcsOptions options;
  EXPECT_DOUBLE_EQ(options.m_distance, 0.05);
  EXPECT_EQ(options.m_velocity, 2);
  EXPECT_EQ(options.m_rawCount, 100);
  EXPECT_EQ(options.m_markerShape, 2);
  // The shape predicates follow the clamped number: 2 is circle and cross, while later tests show
  // 1 as the cross and 0 as the circle.
  EXPECT_TRUE(options.IsMarkerCircleAndCross());
  EXPECT_EQ(options.m_fitAverageType, 0);
}

TEST_F(FcsOptionsFile, UnwrittenKeysGiveTheDefaultsAndSavedOnesComeBack) {
  {
    // The inner scope matters: the destructor writes the profile, so this object must be gone
    // before the second one is constructed and reads it.
    CFcsOptions options;
    EXPECT_EQ(options.m_separatePath, 1);
    EXPECT_EQ(options.m_saveModifiedBoxOnClose, 1);
    EXPECT_DOUBLE_EQ(options.m_distance, 0.001);
    EXPECT_EQ(options.m_usePiezo, 1);
    EXPECT_STREQ(options.m_rawBaseName, "FcsRaw");
    // The raw data folder in the form every other folder is shown in.
    EXPECT_EQ(std::string(options.m_rawDirectory), yrel::platform::ToDataPath(CurrentFolder()));
    // Checked apart from the comparison above, which would still hold if the conversion itself let
    // a forward slash through.
    EXPECT_EQ(std::string(options.m_rawDirectory).find('/'), std::string::npos) << options.m_rawDirectory;
    EXPECT_EQ(options.m_markerShape, 1);
    EXPECT_TRUE(options.IsMarkerCross());
    EXPECT_DOUBLE_EQ(options.m_markerSize, 6e-07);
    // The new values differ from the defaults, so falling back to a default cannot pass for a
    // saved value. They also lie within their ranges: 0.0125 is below the upper limit of 0.05 and
    // comes back unclamped.
    options.m_move = 1;
    options.m_distance = 0.0125;
    options.m_rawBaseName.Assign("Cells");
    options.m_markerSize = 2.5e-6;
  }  // saved when it goes
  // This object shares nothing with the first but the profile, so what it returns must have been
  // written and read again.
  CFcsOptions again;
  EXPECT_TRUE(again.IsMoveDuringMeasure());
  EXPECT_DOUBLE_EQ(again.GetMoveDistance(), 0.0125);
  CSafeString name;
  ASSERT_TRUE(again.GetRawFileBaseName(name));
  EXPECT_STREQ(name, "Cells");
  EXPECT_DOUBLE_EQ(again.GetMarkerSize(), 2.5e-6);
}

TEST_F(FcsOptionsFile, TheFcsFolderIsHandedToTheDialogAndTakenBackWithoutChangingTheCurrentDirectory) {
  // Makes both levels, C:\FcsData and Run1 below it, so that the folders handed over later exist.
  ASSERT_TRUE(CreateFolderPath("C:\\FcsData\\Run1\\", TRUE));
  WriteProfileStringValue("FcsFileFlags", "FcsStartPath", "C:\\FcsData");
  const std::string before = CurrentFolder();
  {
    CFcsOptions options;
    std::string start;
    // EnterFcsFolder supplies the folder a dialog is to start in, and LeaveFcsFolder takes the one
    // it ended in. The next EnterFcsFolder must return that folder, which is how the two calls are
    // checked here without running a dialog.
    ASSERT_TRUE(options.EnterFcsFolder(start));
    EXPECT_EQ(start, "C:\\FcsData");
    ASSERT_TRUE(options.LeaveFcsFolder("C:\\FcsData\\Run1"));
    ASSERT_TRUE(options.EnterFcsFolder(start));
    EXPECT_EQ(start, "C:\\FcsData\\Run1");
    // An empty end (a cancelled dialog) keeps the folder.
    ASSERT_TRUE(options.LeaveFcsFolder(""));
    ASSERT_TRUE(options.EnterFcsFolder(start));
    EXPECT_EQ(start, "C:\\FcsData\\Run1");
    EXPECT_EQ(CurrentFolder(), before);
  }
  // The folder reached is the start of the next session (FcsReusePath).
  CSafeString saved;
  // Read after the scope has closed, since the destructor stores the folder. The reuse key is not
  // written in this test, so its default applies, and with it the last folder reached is kept.
  GetProfileStringValue(saved, "FcsFileFlags", "FcsStartPath", "");
  EXPECT_STREQ(saved, "C:\\FcsData\\Run1");
}

TEST_F(FcsOptionsFile, WithoutASeparateFolderTheDialogStartsInTheCurrentDirectory) {
  WriteProfileLong("FcsFileFlags", "FcsSeparatePath", 0);
  WriteProfileLong("FcsFileFlags", "FcsReusePath", 0);
  WriteProfileStringValue("FcsFileFlags", "FcsStartPath", "C:\\FcsData");
  {
    CFcsOptions options;
    // The old text shows that EnterFcsFolder clears the string itself; an empty start stands for
    // the current directory.
    std::string start = "stale";
    ASSERT_TRUE(options.EnterFcsFolder(start));
    EXPECT_TRUE(start.empty());
    // Leaving still succeeds without a separate folder, but the folder given must not reach the
    // profile.
    ASSERT_TRUE(options.LeaveFcsFolder("C:\\Elsewhere"));
    options.m_reusePath = 0;
  }
  CSafeString saved;
  // With reuse off, the stored path must still be the one written at the start, neither
  // C:\Elsewhere nor an empty string.
  GetProfileStringValue(saved, "FcsFileFlags", "FcsStartPath", "");
  EXPECT_STREQ(saved, "C:\\FcsData");
}

TEST_F(FcsOptionsFile, TheOptionQueryChainOfASessionEndsAtTheOptions) {
  // Declared before the session that gets its address as parent link, so it is destroyed after the
  // session and the link never outlives it.
  CFcsOptions options;
  options.m_move = 1;
  options.m_axisY = 1;
  options.m_fitAverageType = 0;
  CFcsControllerSession session;
  session.SetParentLink(&options);
  // The calls go through the interface the session implements. The values were set on the options
  // alone, so the session must pass the questions on to its parent to answer them.
  IFcsOptionQuery& query = session;
  EXPECT_TRUE(query.IsMoveDuringMeasure());
  EXPECT_EQ(query.GetMoveAxis(), 1);
  EXPECT_EQ(query.GetFitAverageType(), 0);
  CFcsControllerSession orphan;
  EXPECT_FALSE(static_cast<IFcsOptionQuery&>(orphan).IsMoveDuringMeasure()) << "the end of the chain answers FALSE";
}

// Both members are constructed with the fixture object, before SetUp runs, so the options have
// already read the profile by then. A test that needs other starting values therefore sets the
// fields directly instead of writing keys.
class SettingsDialog : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    standIn->Answer(dispid::kDispGetStageSpeed, CComVariant(0.004));
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    // Drops the calls recorded while connecting, so a test that looks at the call list sees what
    // the dialog caused.
    standIn->ClearCalls();
  }
  CFcsOptions options;
  CFcsControllerSession session;
};

TEST_F(SettingsDialog, OkTakesTheFieldsIntoTheOptionsSavesThemAndTellsThePiezoChoice) {
  std::vector<std::string> velocities;
  // The responder plays the user: it is called while the dialog is open and its result closes it.
  // Other kinds of call have no dialog controls to work on, so they are answered with OK before
  // the window is touched.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    HWND dialog = call.window;
    for (int i = 0; i < 3; ++i) {
      char text[32] = {};
      SendDlgItemMessageA(dialog, 1406, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      velocities.push_back(text);
    }
    CheckDlgButton(dialog, 1401, BST_CHECKED);  // move during the measurement
    CheckDlgButton(dialog, 1404, BST_UNCHECKED);  // no piezo
    CheckDlgButton(dialog, 1201, BST_UNCHECKED);  // no save prompt
    SetDlgItemTextA(dialog, 1303, "Beads");
    // CB_SETCURSEL sends no selection notification, so the dialog has to read the list itself on
    // OK. The zero-based index 1 is the value expected in m_velocity.
    SendDlgItemMessageA(dialog, 1406, CB_SETCURSEL, 1, 0);
    return answer;
  });
  ASSERT_TRUE(options.RunSettingsDialog(&session, FALSE));
  EXPECT_EQ(velocities, (std::vector<std::string>{"4.00", "4.00", "4.00"}));  // mm/s
  EXPECT_EQ(options.m_move, 1);
  EXPECT_EQ(options.m_usePiezo, 0);
  EXPECT_EQ(options.m_saveModifiedBoxOnClose, 0);
  EXPECT_EQ(options.m_velocity, 1);
  EXPECT_STREQ(options.m_rawBaseName, "Beads");
  // The options object is still alive here, so these values were saved by OK and not by the
  // destructor. Each fallback is the opposite of the expected value, so a key that was never
  // written would fail.
  EXPECT_EQ(GetProfileLong("FcsMoveDuringMeasure", "Move", 0, 0, 1), 1);
  EXPECT_EQ(GetProfileLong("FcsFileFlags", "SaveModifiedBoxOnClose", 1, 0, 1), 0);
  const std::vector<std::string> calls = standIn->Calls();
  ASSERT_FALSE(calls.empty());
  // The piezo choice has to be the last thing the controller is told, after the speed queries made
  // to fill the velocity list.
  EXPECT_EQ(calls.back(), "SetUsePiezo(0)");
}

TEST_F(SettingsDialog, CancelLeavesTheOptionsAsTheyWere) {
  // The box is ticked before the dialog is cancelled, so there is a change to throw away; without
  // it the checks below would prove nothing.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDCANCEL;
    if (call.kind == yrel::platform::UiKind::Dialog) CheckDlgButton(call.window, 1401, BST_CHECKED);
    return answer;
  });
  // A cancelled dialog is reported as FALSE, and neither the fields nor the profile may have taken
  // the tick.
  EXPECT_FALSE(options.RunSettingsDialog(&session, FALSE));
  EXPECT_EQ(options.m_move, 0);
  EXPECT_EQ(GetProfileLong("FcsMoveDuringMeasure", "Move", 0, 0, 1), 0);
}

TEST_F(SettingsDialog, AStageSpeedTheControllerCannotGiveEndsTheDialogWithItsInitialisationMessage) {
  // Replaces the 0.004 set up by the fixture. A negative speed counts as one the controller could
  // not give, and the velocity list cannot be filled.
  standIn->Answer(dispid::kDispGetStageSpeed, CComVariant(-1.0));
  std::vector<std::string> boxes;
  int dialogs = 0;
  // Message boxes and dialogs are recorded separately, to show that the message appears while the
  // dialog itself never gets as far as the user.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
    if (call.kind == yrel::platform::UiKind::Dialog) ++dialogs;
    return answer;
  });
  EXPECT_FALSE(options.RunSettingsDialog(&session, FALSE));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Unable to initialize the dialog box.");
  EXPECT_EQ(dialogs, 0) << "the dialog ends before the user sees it";
  // The code reported, and its text in the display server's own table.
  EXPECT_EQ(kMsgDialogInitFailed, 0x1200701Fu);
  CFcsModuleResources resources;
  CSafeString text;
  // The mask reduces the message code to the string id that LoadString takes, so the box text can
  // be compared with the table entry.
  ASSERT_TRUE(text.LoadString(kMsgDialogInitFailed & kMessageTextMask));
  EXPECT_STREQ(text, boxes[0].c_str());
}

TEST_F(SettingsDialog, AMissingRawDataFolderIsMadeWhenTheUserSaysYes) {
  std::vector<std::string> questions;
  bool asked = false;
  // The responder is entered again while it is still running: the focus message sent for the
  // dialog raises the question box, which arrives here as a nested call. The box is therefore
  // handled first, and asked is set before the message is sent.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Box) {
      questions.push_back(call.text);
      answer.result = IDYES;
      return answer;
    }
    answer.result = IDOK;
    if (!asked) {
      asked = true;
      SetDlgItemTextA(call.window, 1305, "C:\\Raw\\Today");
      // Setting the text does not move the focus, so the notification that makes the dialog check
      // the folder is sent by hand. SendMessage returns after the question has been answered and
      // the folder made.
      SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(1305, EN_KILLFOCUS), 0);
    }
    return answer;
  });
  ASSERT_TRUE(options.RunSettingsDialog(&session, FALSE));
  // One question in all: OK must not ask again about a folder that was made when the field was
  // left.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("C:\\Raw\\Today"), std::string::npos) << questions[0];
  EXPECT_TRUE(FolderPathExists("C:\\Raw\\Today"));
  // The field shows the folder as an absolute path.
  CSafeString absolute;
  absolute.Assign("C:\\Raw\\Today");
  ASSERT_TRUE(MakeAbsolutePath(absolute));
  EXPECT_STREQ(options.m_rawDirectory, absolute);
}

TEST_F(SettingsDialog, AMissingRawDataFolderStaysMissingWhenTheUserSaysNo) {
  bool asked = false;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // The box gets No and the dialog OK, so declining the folder does not stop the settings from
    // being accepted.
    answer.result = call.kind == yrel::platform::UiKind::Box ? IDNO : IDOK;
    if (call.kind == yrel::platform::UiKind::Dialog && !asked) {
      asked = true;
      SetDlgItemTextA(call.window, 1305, "C:\\Raw\\Never");
      SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(1305, EN_KILLFOCUS), 0);
    }
    return answer;
  });
  ASSERT_TRUE(options.RunSettingsDialog(&session, FALSE));
  EXPECT_FALSE(FolderPathExists("C:\\Raw\\Never"));
}

TEST_F(SettingsDialog, ARawDataFolderThatCannotBeMadeKeepsTheTextAsTyped) {
  // A file where the folder's parent should be: the folder cannot be made.
  std::string blocker;
  // ToPosixPath gives the host path behind the Windows one. The stream is a temporary that closes
  // at the end of its statement, so the file is on disk before the dialog opens.
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\RawBlocker", blocker));
  std::ofstream(blocker) << "not a folder";
  std::vector<std::string> boxes;
  bool asked = false;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Box) {
      boxes.push_back(call.text);
      answer.result = IDYES;
      return answer;
    }
    answer.result = IDOK;
    if (!asked) {
      asked = true;
      // The "." in the middle is there to be noticed: resolving the path would remove it, so
      // finding it again in m_rawDirectory shows that the typed text was left alone.
      SetDlgItemTextA(call.window, 1305, "C:\\RawBlocker\\.\\Sub");
      SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(1305, EN_KILLFOCUS), 0);
    }
    return answer;
  });
  ASSERT_TRUE(options.RunSettingsDialog(&session, FALSE));
  ASSERT_EQ(boxes.size(), 2u) << "the question, then the folder that could not be made";
  EXPECT_EQ(boxes[0], "\"C:\\RawBlocker\\.\\Sub\"\nis not a valid directory.\nCreate?");
  EXPECT_STREQ(options.m_rawDirectory, "C:\\RawBlocker\\.\\Sub");
}

TEST_F(SettingsDialog, TheImagingPageShowsTheControllersOffsetsAndTheCheckBoxesEnableTheirControls) {
  // The offsets are set in metres and shown in micrometres: 2e-6 appears as 2, -5e-6 as -5 and
  // 1e-7 as 0.1.
  ASSERT_TRUE(session.SetCalibrationOffset(2e-6, -5e-6, 1e-7));
  options.m_rawCount = 0;  // shown, and kept, as the smallest count
  options.m_move = 0;
  options.m_saveRaw = 0;
  std::vector<double> shownOffsets;
  std::string shownCount;
  // The first three controls depend on check box 1401 and the last three on 1301. Both options
  // start at 0, so all six must be disabled at first.
  struct Enabled {
    BOOL distance, velocity, axis, baseName, count, browse;
  } before{}, after{};
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    HWND dialog = call.window;
    // The aggregate is filled by position, so the control ids must stay in the order of the
    // members of Enabled.
    auto enabled = [&] {
      auto on = [&](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); };
      return Enabled{on(1409), on(1406), on(1403), on(1303), on(1308), on(1306)};
    };
    for (int id : {1501, 1503, 1505}) {
      char text[64] = {};
      GetDlgItemTextA(dialog, id, text, sizeof text);
      shownOffsets.push_back(std::atof(text));
    }
    char count[16] = {};
    GetDlgItemTextA(dialog, 1308, count, sizeof count);
    shownCount = count;
    before = enabled();
    // CheckDlgButton changes the tick without notifying the dialog. The click is sent as well,
    // since otherwise the dependent controls would stay disabled and both snapshots would be
    // alike.
    for (int box : {1401, 1301}) {
      CheckDlgButton(dialog, box, BST_CHECKED);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, box)));
    }
    after = enabled();
    SendDlgItemMessageA(dialog, 1508, CB_SETCURSEL, 0, 0);  // circle
    // What the controller holds now is overwritten by the dialog's values.
    session.SetCalibrationOffset(0, 0, 0);
    return answer;
  });
  // TRUE is passed here, where the test works with the offset fields and the marker list; the
  // other dialog tests pass FALSE.
  ASSERT_TRUE(options.RunSettingsDialog(&session, TRUE));
  ASSERT_EQ(shownOffsets.size(), 3u);
  EXPECT_NEAR(shownOffsets[0], 2, 1e-9) << "micrometres";
  EXPECT_NEAR(shownOffsets[1], -5, 1e-9);
  EXPECT_NEAR(shownOffsets[2], 0.1, 1e-9);
  EXPECT_EQ(shownCount, "1");
  for (BOOL state : {before.distance, before.velocity, before.axis, before.baseName, before.count, before.browse})
    EXPECT_FALSE(state);
  for (BOOL state : {after.distance, after.velocity, after.axis, after.baseName, after.count, after.browse})
    EXPECT_TRUE(state);
  EXPECT_EQ(options.m_rawCount, 1);
  // The fallback 0 differs from the expected 1, so the raised count must really have been saved.
  EXPECT_EQ(GetProfileLong("FcsRawFiles", "Count", 0, 0, 100), 1);
  EXPECT_EQ(options.m_markerShape, 0);
  EXPECT_TRUE(options.IsMarkerCircle());
  double x = 0, y = 0, z = 0;
  // The responder set the offsets to zero while the dialog was open. Getting the first values back
  // shows that OK sends the fields to the controller, converted from micrometres to metres.
  ASSERT_TRUE(session.GetCalibrationOffset(x, y, z));
  EXPECT_NEAR(x, 2e-6, 1e-15);
  EXPECT_NEAR(y, -5e-6, 1e-15);
  EXPECT_NEAR(z, 1e-7, 1e-15);
}

TEST_F(SettingsDialog, TheBrowseButtonChoosesFromTheFieldsFolderAndTheChoiceReplacesIt) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path start = fs::temp_directory_path() / ("fcsbrowse_" + std::to_string(::getpid()));
  fs::create_directories(start / "chosen");
  options.m_saveRaw = 1;
  options.m_rawDirectory.Assign(start.string().c_str());
  std::string chooserStart, fieldAfter;
  int chooserRuns = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // This call is nested in the click sent further down: the chooser runs while the settings
    // dialog is still open.
    if (call.kind == yrel::platform::UiKind::OpenFile) {
      HWND child = yrel::platform::FileDialogChild(call.window);
      char shown[MAX_PATH] = {};
      GetDlgItemTextA(child, 20626, shown, sizeof shown);
      // The first run enters a relative name, which reaches start/chosen only if it is resolved
      // against the chooser's folder. A later run is cancelled, so a chooser that opens again
      // cannot choose twice.
      if (chooserRuns++ == 0) {
        chooserStart = shown;
        answer.result = IDOK;
        answer.text = "chosen";
      } else {
        answer.result = IDCANCEL;
      }
      return answer;
    }
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::Dialog) {
      // SendMessage comes back once the chooser has closed, so the field read next already holds
      // the choice.
      SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(1306, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(call.window, 1306)));
      char text[MAX_PATH + 1] = {};
      GetDlgItemTextA(call.window, 1305, text, sizeof text);
      fieldAfter = text;
    }
    return answer;
  });
  ASSERT_TRUE(options.RunSettingsDialog(&session, FALSE));
  EXPECT_EQ(chooserStart, start.string()) << "the chooser starts in the field's folder";
  std::error_code error;
  // Compares the folders themselves and not their spelling, so another form of the same path
  // passes. With the error argument, a path that does not exist gives false instead of an
  // exception.
  EXPECT_TRUE(fs::equivalent(fieldAfter, start / "chosen", error)) << fieldAfter;
  EXPECT_TRUE(fs::equivalent(std::string(options.m_rawDirectory), start / "chosen", error))
      << static_cast<const char*>(options.m_rawDirectory);
  EXPECT_EQ(CurrentFolder(), fs::current_path().string()) << "the process stays where it was";
  fs::remove_all(start, error);
}

}  // namespace
