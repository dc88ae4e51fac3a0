// The ion concentration dialog over recordings built in the test.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include <filesystem>
#include <fstream>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/operations/IonConcentrationDialog.h"
#include "platform/base/PathLayer.h"
#include "platform/win/CommonDialogs.h"

namespace {

namespace fs = std::filesystem;
using D = CIonConcentrationDialog;
using P = CIonConcentrationParameters;

// The tests work through the controls and compare them with the dialog's parameters, the stored
// profile or the launches recorded by the calculation double.
class IonConcentrationDialogTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    // Channel names and the calibration path are kept in this section. Deleting it lets a test
    // start from the defaults, or from just the entries it writes itself.
    AfxGetApp()->WriteProfileString(P::kSection, nullptr, nullptr);
  }
  // Reads the control's own style bit. IsWindowVisible would also ask the parent windows and
  // report false for each control of a hidden dialog.
  static bool Visible(HWND w, int id) { return (::GetWindowLongPtrA(::GetDlgItem(w, id), GWL_STYLE) & WS_VISIBLE) != 0; }
  // The background is the dialog's second source; no destination is given.
  D* Open(CRecordingDocument* source, CRecordingDocument* background = nullptr) {
    return OpenModeless<D>(source, background, nullptr);
  }
  // Answers file dialogs with path and boxes with OK.
  static void AnswerFiles(const std::string& path) {
    // The path is captured by copy, because the responder is called after this function has
    // returned.
    yrel::platform::SetUiResponder([path](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::OpenFile || call.kind == yrel::platform::UiKind::SaveFile)
        answer.text = path;
      return answer;
    });
  }
};

// The cases run on one dialog without a reset, so each also tests the change from the controls its
// predecessor left behind.
TEST_F(IonConcentrationDialogTest, TheDyeSourceAndModelChooseTheControls) {
  CRecordingDocument* source = ops->AddRecording("A", 2, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  struct Case {
    int dye, calibration, method;
    // The stored method number: 0 for the equation, 1 for titration, 2 for unmixing and 3 for the
    // ratio method.
    int expectedMethod;
    bool unmixingOffered, vitroSitu, singleKd, singleFmin, ratioFmax1, table, secondChannel;
  } cases[] = {
      {D::kSingleDyeRadio, D::kInVitroRadio, D::kEquationRadio, 0, false, true, true, true, false, false, false},
      {D::kSingleDyeRadio, D::kInSituRadio, D::kEquationRadio, 0, false, true, true, false, false, false, false},
      {D::kRatioDyeRadio, D::kInVitroRadio, D::kUnmixingRadio, 2, true, true, false, false, true, false, true},
      {D::kRatioDyeRadio, D::kInVitroRadio, D::kRatioMethodRadio, 3, true, false, false, false, false, false, true},
      {D::kSingleDyeRadio, D::kInVitroRadio, D::kTitrationRadio, 1, false, true, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    // The dye comes first, since it decides whether unmixing is offered and may change the method.
    // The method comes last, so that it is the one in force when the controls are checked.
    Click(w, c.dye);
    Click(w, c.calibration);
    Click(w, c.method);
    EXPECT_EQ(dialog->Parameters().Get(P::kFit), c.expectedMethod) << c.method;
    EXPECT_EQ(Visible(w, D::kUnmixingRadio), c.unmixingOffered) << c.method;
    // Both radio buttons have to be visible to count; one left over beside a hidden partner would
    // fail the cases that expect the pair.
    EXPECT_EQ(Visible(w, D::kInVitroRadio) && Visible(w, D::kInSituRadio), c.vitroSitu) << c.method;
    // Regions belong to an in situ calibration, so of these five cases only the second shows the
    // button.
    EXPECT_EQ(Visible(w, D::kRegionsButton), c.vitroSitu && c.calibration == D::kInSituRadio) << c.method;
    EXPECT_EQ(Visible(w, D::kSingleKdEdit), c.singleKd) << c.method;
    EXPECT_EQ(Visible(w, D::kSingleFminEdit), c.singleFmin) << c.method;
    EXPECT_EQ(Visible(w, D::kRatioFmax1Edit), c.ratioFmax1) << c.method;
    EXPECT_EQ(Visible(w, D::kRowConc), c.table) << c.method;
    EXPECT_EQ(Visible(w, D::kSecondChannelLabel), c.secondChannel) << c.method;
  }
  // Leaving the ratiometric dye with "Unmixing" falls back to "Equation".
  Click(w, D::kRatioDyeRadio);
  // Unmixing is method 2 and needs the ratiometric dye. Returning to the single dye must change
  // the number and the radio buttons together, or the dialog would show one method and calculate
  // with another.
  Click(w, D::kUnmixingRadio);
  Click(w, D::kSingleDyeRadio);
  EXPECT_EQ(dialog->Parameters().Get(P::kFit), 0);
  EXPECT_TRUE(IsChecked(w, D::kEquationRadio));
  EXPECT_FALSE(IsChecked(w, D::kUnmixingRadio));
}

// The two "Click into window" buttons stand on the rows of the values they
// pick, and the "Show" buttons take their rows under the Kd edit.
TEST_F(IonConcentrationDialogTest, ThePickButtonsStandBesideTheValuesTheyPick) {
  CRecordingDocument* source = ops->AddRecording("A", 2, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  // Screen coordinates serve here because positions are only compared with one another. The
  // rectangle of a hidden control can be read as well.
  auto rect = [&](int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(w, id), &r);
    return r;
  };
  // The middle is compared and not the top, because a button and an edit field may differ in
  // height. Halving whole pixels can round, hence the tolerance of 1 in the checks.
  auto middle = [&](int id) {
    const RECT r = rect(id);
    return (r.top + r.bottom) / 2;
  };
  struct Case {
    // The edit fields whose rows the minimum and the maximum button must share.
    int dye, method, first, second;
  } cases[] = {
      {D::kSingleDyeRadio, D::kEquationRadio, D::kSingleFminEdit, D::kSingleFmaxEdit},
      {D::kRatioDyeRadio, D::kEquationRadio, D::kRatioRminEdit, D::kRatioRmaxEdit},
      {D::kRatioDyeRadio, D::kUnmixingRadio, D::kRatioFmax1Edit, D::kRatioFmax2Edit},
  };
  for (const Case& c : cases) {
    Click(w, c.dye);
    // In vitro is chosen again in each round, before the method, so that the calibration type is
    // the same for the three cases.
    Click(w, D::kInVitroRadio);
    Click(w, c.method);
    EXPECT_NEAR(middle(D::kClickMinButton), middle(c.first), 1) << c.dye << " " << c.method;
    EXPECT_NEAR(middle(D::kClickMaxButton), middle(c.second), 1) << c.dye << " " << c.method;
    for (int k = 0; k < 2; ++k) {
      // Relies on the maximum button's id following the minimum button's id directly, for "Show"
      // as for "Click". The Kd edit of the single dye gives the column even while the ratiometric
      // dye is chosen.
      const RECT show = rect(D::kShowMinButton + k), click = rect(D::kClickMinButton + k), kd = rect(D::kSingleKdEdit);
      EXPECT_EQ(show.top, click.top) << k;
      EXPECT_EQ(show.left, kd.left) << k;
      EXPECT_EQ(show.right, kd.right) << k;
    }
  }
}

// Ten lines on six rows leave offsets 0 to 4. The rows are a window onto the table: row r shows
// line r + offset.
TEST_F(IonConcentrationDialogTest, TheTableShowsSixLinesAndScrollsThroughTheRest) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  Click(w, D::kTitrationRadio);
  // Leaving the field resizes the table at once; the loop below indexes ten lines, so the size is
  // asserted first.
  Type(w, D::kNumberLinesEdit, "10");
  ASSERT_EQ(dialog->Parameters().Table(FALSE).size(), 10u);
  EXPECT_TRUE(Visible(w, D::kTableScroll));
  // Line i holds i + 1, which tells from a row's text which line it shows.
  for (int line = 0; line < 10; ++line) dialog->Parameters().Table(FALSE)[line].concentration = line + 1;
  // The concentrations went into the table behind the dialog's back, so the edit fields have to be
  // filled again.
  dialog->LoadTableRows();
  // The steps build on each other from offset 0: a page down stops at 10 - 6 = 4, a line down
  // stays there, a line up gives 3, a page up stops at 0 and a line up stays at 0.
  struct Case {
    int code;
    int offset;
  } scrolls[] = {{SB_PAGEDOWN, 4}, {SB_LINEDOWN, 4}, {SB_LINEUP, 3}, {SB_PAGEUP, 0}, {SB_LINEUP, 0}};
  HWND bar = ::GetDlgItem(w, D::kTableScroll);
  for (const Case& c : scrolls) {
    ::SendMessageA(w, WM_VSCROLL, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(dialog->GetRowOffset(), c.offset) << c.code;
  }
  ::SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9), reinterpret_cast<LPARAM>(bar));
  // Position 9 was asked for and is cut to 4, the last offset that still fills six rows.
  ASSERT_EQ(dialog->GetRowOffset(), 4) << "the end shows lines 5 to 10";
  EXPECT_EQ(Text(w, D::kRowConc), "5.00");
  EXPECT_EQ(Text(w, D::kRowConc + 5), "10.00");
  // An edit of a row goes into its line.
  Type(w, D::kRowValue + 1, "321");
  EXPECT_DOUBLE_EQ(dialog->Parameters().Table(FALSE)[5].value, 321);
  SetChecked(w, D::kRowUse + 2, false);
  EXPECT_EQ(dialog->Parameters().Table(FALSE)[6].use, 0);
  // Three lines: rows 4 to 6 and the scroll bar go.
  Type(w, D::kNumberLinesEdit, "3");
  // The old offset of 4 would point past a table of three lines, so shrinking has to pull it back.
  EXPECT_EQ(dialog->GetRowOffset(), 0);
  EXPECT_TRUE(Visible(w, D::kRowConc + 2));
  EXPECT_FALSE(Visible(w, D::kRowConc + 3));
  EXPECT_FALSE(Visible(w, D::kTableScroll));
}

// The rows stack at the row button's height from the top of the scroll bar;
// the columns stand 10 pixels apart to its left, the headings a row above.
TEST_F(IonConcentrationDialogTest, TheTableRowsStackBesideTheirScrollBar) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  // Positions come from the dialog's own measure, so they share one origin. The table is not
  // switched on first; the layout is checked as the dialog made it on opening.
  auto rect = [dialog](int id) {
    RECT r{};
    dialog->GetControlRect(id, &r);
    return r;
  };
  // The first row button sets the height and the scroll bar the origin; the other positions are
  // derived from these two.
  const RECT scroll = rect(D::kTableScroll), first = rect(D::kRowClick);
  const int height = first.bottom - first.top;
  // With a height of 0, rows lying on top of one another would pass the stacking checks.
  ASSERT_GT(height, 0);
  // The bar is exactly as tall as the rows together.
  EXPECT_EQ(scroll.bottom - scroll.top, D::kRows * height);
  for (int i = 0; i < D::kRows; ++i) {
    // Ids of one column run on from row to row, so the row number is added to the first id. With a
    // height of 12, for example, row 3 starts 36 pixels below the bar's top.
    const RECT click = rect(D::kRowClick + i), value = rect(D::kRowValue + i), show = rect(D::kRowShow + i);
    const RECT conc = rect(D::kRowConc + i), use = rect(D::kRowUse + i);
    EXPECT_EQ(click.top, scroll.top + i * height) << i;
    // The chain runs from right to left: scroll bar, button, value, concentration, check box. A
    // column that moves therefore takes those to its left with it.
    EXPECT_EQ(click.right, scroll.left - 10) << i;
    EXPECT_EQ(value.right, click.left - 10) << i;
    EXPECT_EQ(conc.right, value.left - 10) << i;
    EXPECT_EQ(use.right, conc.left - 10) << i;
    for (const RECT& r : {value, conc, use}) EXPECT_EQ(r.top, click.top) << i;
    // The two share one rectangle, so they would cover each other if both were visible.
    EXPECT_TRUE(::EqualRect(&show, &value)) << "row " << i << "'s Show takes its value's place";
  }
  const RECT value = rect(D::kRowValue), conc = rect(D::kRowConc);
  // The intensity and the ratio heading stand on the same spot over the value column.
  for (int heading : {D::kIntensityHeading, D::kRatioHeading}) {
    EXPECT_EQ(rect(heading).top, scroll.top - height) << heading;
    EXPECT_EQ(rect(heading).left, value.left) << heading;
  }
  EXPECT_EQ(rect(D::kConcentrationHeading).top, scroll.top - height);
  EXPECT_EQ(rect(D::kConcentrationHeading).left, conc.left);
}

TEST_F(IonConcentrationDialogTest, TheConcentrationArrowsStepByATenthWithinTheRange) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  // A step is 0.1 and stops at the ends: 1e6 stays 1e6, 0.05 - 0.1 is cut to 0, and 0.2 + 0.1
  // gives 0.3, though not exactly in binary, which is why the comparison has a tolerance.
  struct Case {
    P::Value value;
    int bar;
    double start;
    int code;
    double result;
  } cases[] = {{P::kMaxConc, D::kMaxConcScroll, 1e6, SB_LINEUP, 1e6},
               {P::kMinConc, D::kMinConcScroll, 0.05, SB_LINEDOWN, 0},
               {P::kMinConc, D::kMinConcScroll, 0.2, SB_LINEUP, 0.3}};
  for (const Case& c : cases) {
    // The start value bypasses the edit field, so the step has to count from the stored parameter.
    dialog->Parameters().Set(c.value, c.start);
    ::SendMessageA(w, WM_VSCROLL, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(::GetDlgItem(w, c.bar)));
    EXPECT_NEAR(dialog->Parameters().Get(c.value), c.result, 1e-12);
  }
}

TEST_F(IonConcentrationDialogTest, TheChannelBoxesFollowTheStoredChannelNames) {
  // Without stored names the boxes take the first and the second channel, or the first twice if
  // there is just one. Stored names win where the recording has them; "Red" and "Green" do not
  // exist, so the last case falls back to "Ch1".
  struct Case {
    int channels;
    const char* ch1;  // stored names, nullptr for none
    const char* ch2;
    std::string first, second;
  } cases[] = {{3, nullptr, nullptr, "Ch1", "Ch2"},
               {1, nullptr, nullptr, "Ch1", "Ch1"},
               {3, "Ch3", "Ch1", "Ch3", "Ch1"},
               {1, "Red", "Green", "Ch1", "Ch1"}};
  for (const Case& c : cases) {
    // A new double replaces the previous case's recordings. The profile is then cleared and
    // written before Open, because the names must be there when the dialog fills its boxes.
    ops = std::make_unique<FakeCalculationOperations>();
    AfxGetApp()->WriteProfileString(P::kSection, nullptr, nullptr);
    if (c.ch1) AfxGetApp()->WriteProfileString(P::kSection, "Ch1", c.ch1);
    if (c.ch2) AfxGetApp()->WriteProfileString(P::kSection, "Ch2", c.ch2);
    CRecordingDocument* source = ops->AddRecording("A", c.channels, 1, 1, 8, 8, kImageType8Bit);
    D* dialog = Open(source);
    EXPECT_EQ(Selected(dialog->m_hWnd, kSource1ChannelCombo), c.first) << c.channels;
    EXPECT_EQ(Selected(dialog->m_hWnd, kSource1SecondChannelCombo), c.second) << c.channels;
  }
  // A choice is remembered by its name.
  D* dialog = static_cast<D*>(nullptr);
  ops = std::make_unique<FakeCalculationOperations>();
  dialog = Open(ops->AddRecording("B", 3, 1, 1, 8, 8, kImageType8Bit));
  // Index 1 is the second channel, and the profile must receive its name "Ch2", not the index.
  Select(dialog->m_hWnd, kSource1ChannelCombo, 1);
  CSafeString stored;
  // Reads the profile itself and not the dialog, with an empty default, so a name that was not
  // written fails the check.
  GetProfileStringValue(stored, P::kSection, "Ch1", "");
  EXPECT_STREQ(stored, "Ch2");
}

TEST_F(IonConcentrationDialogTest, ApplyChecksSourceAndBackgroundAndPassesTheAspectRatio) {
  CRecordingDocument* xz = ops->AddRecording("xz", 1, 6, 1, 1, 8, kImageType8Bit);
  CImageDataStore* store = xz->PeekMainStore();
  store->SetImageKind(1);
  // The x size over the z size is 1e-7 / 5e-7 = 0.2, the ratio the launch must carry.
  store->SetVoxelSize(1e-7, 1e-7, 5e-7);
  CRecordingDocument* background = ops->AddRecording("bg", 1, 6, 1, 1, 8, kImageType8Bit);
  D* dialog = Open(xz, background);
  const HWND w = dialog->m_hWnd;
  // Drops the boxes recorded while the dialog opened, so that they do not count among the messages
  // checked below.
  Shown();
  Click(w, kApplyCommand);
  ASSERT_EQ(ops->launches.size(), 1u);
  EXPECT_EQ(ops->launches[0].code, FakeCalculationOperations::kIonConcentration);
  // The ratio travels behind the parameters, at index kValueCount, one past the last of them.
  EXPECT_NEAR(ops->launches[0].values[P::kValueCount], 0.2, 1e-12) << "x voxel over z voxel";
  // With "Background" on and its image closed nothing starts, and the user hears why:
  // a preview once, not on every change; "&Apply" each time.
  ops->CloseRecording(background);
  SetChecked(w, D::kBackgroundCheck, true);
  SetChecked(w, kPreviewCheck, true);
  Type(w, D::kSingleKdEdit, "2");
  const std::string why = "Background subtraction needs an open background image\nof the same kind as the source.";
  // Two check boxes and an edit have changed by now, yet one message is expected. Shown also
  // empties the list, so the next check counts from zero.
  EXPECT_EQ(Shown(), std::vector<std::string>{why});
  Click(w, kApplyCommand);
  EXPECT_EQ(Shown(), std::vector<std::string>{why});
  // Launches marked as previews are left out. The one that remains is the first "Apply", made
  // while the background was still open; the second was refused.
  int applied = 0;
  for (const auto& launch : ops->launches) applied += launch.descriptor.IsPreview ? 0 : 1;
  EXPECT_EQ(applied, 1);
}

TEST_F(IonConcentrationDialogTest, SaveAndLoadCarryTheCalibrationThroughItsFile) {
  // The process id in the name gives each test process its own folder, which is removed as a whole
  // at the end.
  const fs::path folder = fs::temp_directory_path() / ("ion_dialog_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "calibration.cal").string();
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  Click(w, D::kTitrationRadio);
  Type(w, D::kNumberLinesEdit, "4");
  // Row 3 is the fourth and last line, so its return also proves the number of lines.
  Type(w, D::kRowConc + 3, "17.5");
  std::string startedIn;
  // Captures by reference, so the responder must not be called after this test; AnswerFiles
  // replaces it before the load.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::SaveFile) {
      // The file dialog knows its folder only while it is running, so it is asked from inside the
      // responder. The answer goes into startedIn, to be compared after the click.
      char folder[MAX_PATH * 2] = {};
      ::SendMessageA(call.window, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
      startedIn = folder, answer.text = path;
    }
    return answer;
  });
  Click(w, D::kSaveButton);
  ASSERT_TRUE(fs::exists(path));
  // The returned text belongs to the caller. StrFree takes the address of the pointer.
  char* images = GetDefaultImageFolder();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(startedIn, images) << "a first save starts in the image files' folder";
  StrFree(&images);
  AnswerFiles(path);
  // Method and line count are changed on purpose, so that the load has to bring both back, from 0
  // to 1 and from 2 to 4.
  Click(w, D::kEquationRadio);
  Type(w, D::kNumberLinesEdit, "2");
  Click(w, D::kLoadButton);
  EXPECT_EQ(dialog->Parameters().Get(P::kFit), 1);
  EXPECT_TRUE(IsChecked(w, D::kTitrationRadio));
  EXPECT_FALSE(IsChecked(w, D::kEquationRadio));
  EXPECT_EQ(dialog->GetTableLines(), 4);
  // 17.5 was typed; the field shows two decimals.
  EXPECT_EQ(Text(w, D::kRowConc + 3), "17.50");
  CSafeString stored;
  GetProfileStringValue(stored, P::kSection, "Path", "");
  // The path of the calibration is remembered in the profile.
  EXPECT_STREQ(stored, path.c_str());
  // A broken file is reported and the dialog keeps showing the set.
  std::ofstream(path, std::ios::binary) << "broken";
  // The temporary stream was closed at the end of its statement, so the broken text is on disk
  // before the load. Earlier boxes are discarded, so that the one counted below is the error
  // report.
  Shown();
  Click(w, D::kLoadButton);
  EXPECT_EQ(Shown().size(), 1u);
  // The failed load must leave the earlier values in place and not a half-read set.
  EXPECT_EQ(Text(w, D::kRowConc + 3), "17.50");
  yrel::platform::ClearUiScript();
  fs::remove_all(folder);
}

// "Save" and "Load" run the data server's file dialog: hooked, the other
// windows disabled while it runs, with the calibration filter and flags.
TEST_F(IonConcentrationDialogTest, SaveAndLoadAskThroughTheDataServersFileDialog) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  // Holds what can be observed only while the file dialog runs; the main dialog is enabled again
  // by the time Click returns.
  struct Seen {
    yrel::platform::UiKind kind;
    UINT style;
    std::string filter;
    bool dialogEnabled;
  };
  std::vector<Seen> seen;
  // The reference capture is good only while these locals live, so the responder is removed before
  // the checks.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::OpenFile || call.kind == yrel::platform::UiKind::SaveFile) {
      seen.push_back({call.kind, call.style, call.text, ::IsWindowEnabled(w) != FALSE});
      answer.result = 0;  // cancelled
    }
    return answer;
  });
  Click(w, D::kSaveButton);
  Click(w, D::kLoadButton);
  yrel::platform::ClearUiScript();
  // Has to stop the test on failure: the loop below runs over the calls seen and indexes a table
  // of exactly two entries.
  ASSERT_EQ(seen.size(), 2u);
  // Both dialogs must carry the hook and the Explorer style; the save dialog alone also asks
  // before overwriting.
  const UINT hooked = OFN_ENABLEHOOK | OFN_EXPLORER;
  const struct {
    yrel::platform::UiKind kind;
    UINT flags;
  } expected[] = {{yrel::platform::UiKind::SaveFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | hooked},
                  {yrel::platform::UiKind::OpenFile, OFN_HIDEREADONLY | hooked}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
    EXPECT_EQ(seen[i].style, expected[i].flags) << i;
    EXPECT_EQ(seen[i].filter, "Calibration Files (*.cal)|*.cal|All Files (*.*)|*.*") << i;
    EXPECT_FALSE(seen[i].dialogEnabled) << i;
  }
  // Cancelling must undo the disabling as well, or the dialog would stay dead after the file
  // dialog has gone.
  EXPECT_TRUE(::IsWindowEnabled(w));
  EXPECT_TRUE(Shown().empty()) << "a cancelled file dialog says nothing";
}

}  // namespace

namespace {

// Counts the pixels of a colour in a 32-bit top-down DIB section.
int CountColour(const DWORD* bits, int width, int height, COLORREF colour) {
  // A COLORREF keeps red in its lowest byte and a 32-bit DIB pixel keeps blue there, so the
  // channels are swapped: RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as a pixel. The
  // top byte of a pixel is unused and masked off.
  const DWORD wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  int count = 0;
  for (int i = 0; i < width * height; ++i) count += (bits[i] & 0xFFFFFF) == wanted;
  return count;
}

// The curve is drawn into memory and its pixels are counted by colour, so the test does not depend
// on what the screen shows.
TEST_F(IonConcentrationDialogTest, TheCurveWindowShowsARedCurveAndBlackPointsAndFollowsTheTable) {
  CRecordingDocument* source = ops->AddRecording("A", 1, 1, 1, 8, 8, kImageType8Bit);
  D* dialog = Open(source);
  const HWND w = dialog->m_hWnd;
  Click(w, D::kTitrationRadio);
  // Rows 1 and 2 get concentrations 2 and 4, and row 2 the value 40, which the y axis must reach
  // as its maximum.
  Type(w, D::kNumberLinesEdit, "3");
  Type(w, D::kRowConc + 1, "2");
  Type(w, D::kRowConc + 2, "4");
  Type(w, D::kRowValue + 2, "40");
  for (int row = 0; row < 3; ++row) SetChecked(w, D::kRowUse + row, true);  // an empty profile uses no line
  Select(w, D::kCurveFitCombo, 1);  // a spline bends away from the straight segments
  Click(w, D::kShowCurveButton);
  // The reference is kept over the later table changes, since the open curve window has to follow
  // them.
  CCalibrationGraphDialog& curve = dialog->Curve();
  ASSERT_TRUE(curve.IsOpen());
  ASSERT_NE(curve.GetDiagram(), nullptr);
  EXPECT_STREQ(curve.GetDiagram()->GetYAxis()->GetTitle(), "Intensity");
  EXPECT_DOUBLE_EQ(curve.GetDiagram()->GetYAxis()->GetFullMaximum(), 40);
  // Drawn into a DIB section: frame, background, a red curve and black points and labels.
  const int width = 240, height = 160;
  BITMAPINFO info{};
  // The negative height puts the top row first. At 32 bits a row needs no padding, so the pixels
  // are width * height consecutive DWORDs, as CountColour expects.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  // The former bitmap is kept to be selected again at the end, because a bitmap must not be
  // deleted while a device context holds it.
  HGDIOBJ old = SelectObject(dc, bitmap);
  curve.DrawCurveArea(dc, RECT{0, 0, width, height});
  // The pixel memory belongs to the bitmap and ends with it.
  const auto* pixels = static_cast<const DWORD*>(bits);
  // More than half of 240 * 160 = 38400 pixels must be white. The grid is bounded on both sides:
  // over 150 pixels, so that it exists, and under 4800, so that it does not fill the plot.
  EXPECT_GT(CountColour(pixels, width, height, RGB(255, 255, 255)), width * height / 2) << "a white plot";
  const int grid = CountColour(pixels, width, height, CCalibrationGraphDialog::kGridColour);
  EXPECT_GT(grid, 150) << "light grey grid lines at the ticks";
  EXPECT_LT(grid, width * height / 8);
  EXPECT_GT(CountColour(pixels, width, height, RGB(255, 0, 0)), 20);
  EXPECT_GT(CountColour(pixels, width, height, RGB(0, 0, 0)), 50);
  // A table with one used line has no curve: the axes stay, the red curve goes.
  SetChecked(w, D::kRowUse + 1, false);
  SetChecked(w, D::kRowUse + 2, false);
  ASSERT_NE(curve.GetDiagram(), nullptr) << "the open curve follows the table";
  // Row 0 is the only line still used. The one series left holds its point, and the curve's series
  // is gone.
  EXPECT_EQ(curve.GetDiagram()->GetYSeriesCount(), 1) << "the one point left";
  // Drawing goes over the old picture in the same bitmap, so a count of 0 also shows that the
  // earlier red curve was painted over.
  curve.DrawCurveArea(dc, RECT{0, 0, width, height});
  EXPECT_EQ(CountColour(pixels, width, height, RGB(255, 0, 0)), 0);
  // The order matters: first the old bitmap goes back in, then the context goes, then the bitmap.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// The graph is built straight from a parameter set, without the concentration dialog and without
// opening a window.
TEST_F(IonConcentrationDialogTest, TheGraphAxesNameConcentrationAgainstTheDyesQuantityInNinePointScreenFonts) {
  const struct {
    int ratio;
    const char* yTitle;
  } cases[] = {{0, "Intensity"}, {1, "Ratio"}};
  for (const auto& c : cases) {
    CCalibrationGraphDialog graph;
    P set;
    // Only the dye kind is set; the other parameters keep their defaults, so the axis title
    // depends on this value alone.
    set.Set(P::kRatio, c.ratio);
    ASSERT_TRUE(graph.BuildGraph(&set)) << c.yTitle;
    const CDiagram* diagram = graph.GetDiagram();
    ASSERT_NE(diagram, nullptr);
    const CDiagramAxis* axes[] = {diagram->GetXAxis(), diagram->GetYAxis()};
    EXPECT_STREQ(axes[0]->GetTitle(), "Concentration");
    EXPECT_STREQ(axes[1]->GetTitle(), c.yTitle);
    for (const CDiagramAxis* axis : axes) {
      EXPECT_EQ(axis->m_labelFontSize, 9);
      EXPECT_EQ(axis->m_titleFontSize, 9);
      // The sign of the scale is what counts here: below zero stands for screen fonts.
      EXPECT_LT(axis->GetFontScale(), 0) << "screen fonts";
      EXPECT_EQ(axis->GetTickCount(), 6);
      EXPECT_FALSE(axis->IsExtendedToTicks());
      EXPECT_FALSE(axis->IsFixedDivision());
    }
    // The equation's one curve: 1000 points between the ends of (MinConc, MaxConc].
    ASSERT_EQ(diagram->GetYSeriesCount(), 1);
    EXPECT_EQ(diagram->GetYSeries(0)->GetCount(), 1000);
    EXPECT_EQ(diagram->GetYSeries(0)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(diagram->GetBackgroundColor(), RGB(255, 255, 255));
  }
  CCalibrationGraphDialog graph;
  // Without a parameter set the build reports failure and leaves no diagram behind.
  EXPECT_FALSE(graph.BuildGraph(nullptr));
  EXPECT_EQ(graph.GetDiagram(), nullptr);
}

}  // namespace
