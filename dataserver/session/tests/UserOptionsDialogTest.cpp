// The "Settings" dialog over the options store, driven through its controls:
// every check box and radio group both ways, the page logic, Cancel, the
// caption, the configuration list, bound counters and the path checks.
#include "dataserver/session/UserOptionsDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/session/UserOptionsPages.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Directory.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"

// The dialogs' alias would rename the colour box's call kind.
#undef ChooseColor

namespace {

using O = CUserOptions;

// The point scan shares the mean-of-regions page: the page shows these.
long TwinOf(int option) {
  // The result is the point scan option that belongs to a region option, or -1 when there is none.
  // Callers test for a value of at least 0 before they use it as an option.
  switch (option) {
    case O::kMeanOfRoiScalingType: return O::kPointScanScalingType;
    case O::kMeanOfRoiDiagramType: return O::kPointScanDiagramType;
    case O::kMeanOfRoiMonoDiagram: return O::kPointScanMonoDiagram;
    default: return -1;
  }
}
// Writes the value to both sets, because the tests walk the page table, which names the region
// option, while the page shows the point scan's value. With only one set written, the shown state
// would not match what the test stored.
void SetWithTwin(O& options, int option, long value) {
  options.Set(static_cast<O::IntegerOption>(option), value);
  if (TwinOf(option) >= 0) options.Set(static_cast<O::IntegerOption>(TwinOf(option)), value);
}

// Tests fill the options store, run the real dialog through RunDialog, act on its controls by id
// inside the callback, and compare the store afterwards. Values seen in the dialog are copied into
// locals, because the controls exist only while it runs.
class UserOptionsDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    app->m_pszProfileName = "Darvo";
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Darvo");
    // The startup configurations are listed from this branch, so names left by an earlier test
    // would change the number of entries.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\UI\\Settings");
    // The dialog's caption takes in the user name, so the variable is removed to give the same
    // caption on every machine.
    unsetenv("USERNAME");
    // The store is made only after the keys are gone, so nothing saved by an earlier test can
    // reach it.
    options = std::make_unique<CUserOptions>();
  }
  void TearDown() override {
    options.reset();
    ReportingTest::TearDown();
  }
  // Runs the dialog; `work` acts on it, then `press` is pressed.
  BOOL RunDialog(const std::function<void(HWND)>& work, int press) {
    // The responder is called while the dialog is up, and its return value is the button that ends
    // it. It captures the arguments by reference, which holds because Run returns before this
    // function does.
    Respond([&](HWND dialog) {
      work(dialog);
      return press;
    });
    CUserOptionsDialog dialog;
    return dialog.Run(options.get(), nullptr);
  }
  static int Checked(HWND dialog, int id) {
    // Gives the raw button state, to be compared with BST_CHECKED or BST_UNCHECKED.
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
  }
  static void SetChecked(HWND dialog, int id, bool on) {
    // Setting the mark sends no click to the dialog, so page logic that depends on it does not run
    // until Click follows.
    SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  static void Click(HWND dialog, int id) {
    // Sends only the notice of a click and leaves the mark as it is. For a check box, call
    // SetChecked first so that the handler finds the new state.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // Checks one radio button of its group, as a click does.
  static void ChooseRadio(HWND dialog, int id, int option) {
    // Setting one radio button by message does not clear its neighbours, so each button bound to
    // the same option is set or cleared here. The group is found by its option, not by its place
    // on the page. The click comes last, when the group is consistent.
    for (const auto& page : UserOptionsPages())
      for (const auto& c : page.controls)
        if (c.kind == UserOptionsControl::kRadio && c.integer == option) SetChecked(dialog, c.id, c.id == id);
    Click(dialog, id);
  }
  static std::string Text(HWND dialog, int id) {
    // The buffer takes 299 characters and the final zero; longer text is cut.
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static bool Available(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // Reads the control's own visible style, which does not depend on whether its parents are
    // shown, and requires that it is enabled too. A hidden or a disabled control both count as not
    // available.
    return (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(control);
  }
  // A click of the mouse at a point of the tab control.
  static void PressTab(HWND tab, int x, int y) {
    SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(tab, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  static void SelectPage(HWND dialog, int index) {
    HWND tab = GetDlgItem(dialog, kUserOptionsTab);
    // Selecting a tab by message does not raise the change notice, so the notice is built and sent
    // by hand. Without it the tab would move but the page's controls would not be switched.
    SendMessageA(tab, TCM_SETCURSEL, index, 0);
    NMHDR header{tab, static_cast<UINT_PTR>(kUserOptionsTab), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(dialog, WM_NOTIFY, kUserOptionsTab, reinterpret_cast<LPARAM>(&header));
  }

  std::unique_ptr<CUserOptions> options;
};

TEST_F(UserOptionsDialogTest, EveryCheckBoxShowsItsFlagAndOkWritesItBack) {
  // Alternate the flags so that a swapped id shows.
  std::map<int, long> before;
  int n = 0;
  for (const auto& page : UserOptionsPages())
    for (const auto& c : page.controls)
      if (c.kind == UserOptionsControl::kCheck && c.integer >= 0) {
        // The counter runs on across the pages, giving on, off, off, on, off, off. A check box
        // bound to one of the region options sets its twin as well.
        SetWithTwin(*options, c.integer, (n++ % 3) == 0);
        before[c.id] = options->Get(static_cast<O::IntegerOption>(c.integer));
      }
  std::map<int, int> shown;
  ASSERT_TRUE(RunDialog(
      [&](HWND dialog) {
        for (const auto& [id, value] : before) {
          shown[id] = Checked(dialog, id);
          // Each box is turned to the opposite of its stored flag, so OK has to change every one
          // of them and an unbound box shows up as an unchanged value.
          SetChecked(dialog, id, value == 0);
        }
      },
      IDOK));
  for (const auto& page : UserOptionsPages())
    for (const auto& c : page.controls)
      if (c.kind == UserOptionsControl::kCheck && c.integer >= 0) {
        const auto option = static_cast<O::IntegerOption>(c.integer);
        EXPECT_EQ(shown[c.id], before[c.id] ? BST_CHECKED : BST_UNCHECKED) << page.caption << " " << c.id;
        EXPECT_EQ(options->Get(option), before[c.id] ? 0 : 1) << page.caption << " " << c.id << " " << c.text;
      }
}

TEST_F(UserOptionsDialogTest, EveryRadioGroupShowsItsValueAndOkStoresTheCheckedOne) {
  struct Group {
    int option;
    std::vector<std::pair<int, long>> buttons;
  };
  // The buttons are gathered per option in the order of the page table, so front and back below
  // are the first and the last button of each group.
  std::map<int, Group> groups;
  for (const auto& page : UserOptionsPages())
    for (const auto& c : page.controls)
      if (c.kind == UserOptionsControl::kRadio) {
        groups[c.integer].option = c.integer;
        groups[c.integer].buttons.emplace_back(c.id, c.value);
      }
  // The fixed count guards the walk itself: if radio buttons lost their kind or option in the
  // table, the loops below would otherwise pass by checking fewer groups.
  ASSERT_EQ(groups.size(), 14u);
  // Start each group on its first value, check its last button.
  for (auto& [option, group] : groups) SetWithTwin(*options, option, group.buttons.front().second);
  std::map<int, int> firstShown;
  ASSERT_TRUE(RunDialog(
      [&](HWND dialog) {
        for (auto& [option, group] : groups) {
          firstShown[option] = Checked(dialog, group.buttons.front().first);
          // The last button is chosen because the group was started on its first, so OK must store
          // a different value wherever the two differ.
          ChooseRadio(dialog, group.buttons.back().first, option);
        }
      },
      IDOK));
  for (auto& [option, group] : groups) {
    EXPECT_EQ(firstShown[option], BST_CHECKED) << O::KeyOf(static_cast<O::IntegerOption>(option));
    EXPECT_EQ(options->Get(static_cast<O::IntegerOption>(option)), group.buttons.back().second)
        << O::KeyOf(static_cast<O::IntegerOption>(option));
  }
}

TEST_F(UserOptionsDialogTest, AutoSaveModesShowTheirControlsAndCancelLeavesTheStoreAsItWas) {
  options->SetUseAutoSave(1);
  options->SetDatabaseSeparatePath(1);
  // Each flag starts as the opposite of what is expected, so the checks fail if the callback never
  // runs.
  bool mode1Before = false, mode1After = true, mode2After = true, mode3After = false, databasePathHidden = false;
  EXPECT_FALSE(RunDialog(
      [&](HWND dialog) {
        // Pages are counted from zero in the order of the page table.
        SelectPage(dialog, 4);  // "Autosave"
        mode1Before = Available(dialog, 2636);
        ChooseRadio(dialog, 1389, O::kUseAutoSave);
        mode1After = Available(dialog, 2636);
        mode2After = Available(dialog, 1381);
        mode3After = Available(dialog, 1384);
        SelectPage(dialog, 5);  // "Database General"
        // The mark is changed before the click is sent, so the handler sees the box already
        // cleared when it decides whether the path edit stays visible.
        SetChecked(dialog, 1604, false);
        Click(dialog, 1604);
        databasePathHidden = !Available(dialog, 1609);
      },
      IDCANCEL));
  EXPECT_TRUE(mode1Before);
  EXPECT_FALSE(mode1After) << "mode 3 hides the mode 1 controls at once";
  EXPECT_FALSE(mode2After);
  EXPECT_TRUE(mode3After);
  EXPECT_TRUE(databasePathHidden);
  // The dialog had both settings changed on its pages, and the store must still hold the values
  // from before it opened.
  EXPECT_EQ(options->GetUseAutoSave(), 1) << "Cancel cancels";
  EXPECT_EQ(options->GetDatabaseSeparatePath(), 1);
}

TEST_F(UserOptionsDialogTest, TheChoicesReadAsWordedAndEveryCaptionFitsItsControlWithoutOverlap) {
  const struct {
    int page, id;
    const char* text;
  } wording[] = {
      {2, 2892, "Show \"Channels\" Toolbar"},
      {2, 2896, "Switch to \"mono\" on activation of a palette"},
      {2, 2898, "Remember color palette"},
      {2, 10047, "Size the scan area frame at its edges"},
      {2, 10048, "Offer the deconvolved display of sections"},
      {3, 2227, "Image files to subdirectory of the database"},
      {3, 2656, "Save prompt at closing modified windows"},
      {3, 3016, "Warning before overwrite existing recordsets"},
      {4, 2296, "No autosave"},
      {4, 1382, "Use KQV image database and auto increment image name"},
      {4, 1378, "Export to Attofluor format"},
      {4, 1389, "Export to MetaFluor format"},
      {5, 1604, "Use separate path for \"Create\" and \"Open\""},
      {5, 1603, "Save most recently used path at exit and reuse at next program start"},
      {6, 1377, "Automatic column width calculation"},
      {6, 3014, "Save and use interactive column width setting"},
      {8, 1782, "Use separate path for \"Export\""},
      {10, 2828, "Show status diplay upon opening of a new image display"},
      {11, 2818, "Print Status Information"},
  };
  // An entry of shown stays empty if its page is never reached, and then fails the comparison with
  // its wording.
  std::vector<std::string> shown(std::size(wording)), clipped, overlapping;
  RunDialog(
      [&](HWND dialog) {
        const auto& pages = UserOptionsPages();
        for (size_t p = 0; p < pages.size(); ++p) {
          SelectPage(dialog, static_cast<int>(p));
          for (size_t i = 0; i < std::size(wording); ++i)
            if (wording[i].page == static_cast<int>(p)) shown[i] = Text(dialog, wording[i].id);
          std::vector<std::pair<int, RECT>> placed;
          for (const auto& c : pages[p].controls) {
            HWND control = GetDlgItem(dialog, c.id);
            // Controls that the dialog did not create are passed over, and so is the label with id
            // 65535, which has no id of its own to find it by.
            if (!control || c.id == 65535) continue;
            RECT box{};
            GetWindowRect(control, &box);
            // A combo box's height is that of its open list.
            if (c.kind != UserOptionsControl::kCombo) placed.emplace_back(c.id, box);
            if (c.kind != UserOptionsControl::kCheck && c.kind != UserOptionsControl::kRadio) continue;
            // The caption as the button draws it: wrapped right of its mark.
            RECT client{};
            GetClientRect(control, &client);
            HDC dc = GetDC(control);
            HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
            HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
            // The text starts 17 pixels in, to leave room for the mark. The calculation wraps
            // within the width and lets the bottom grow, and it widens the right side only when a
            // single word is too long. That is why both the bottom and the right are compared
            // below.
            RECT needed{17, 0, client.right, 0};
            DrawTextA(dc, c.text, -1, &needed, DT_WORDBREAK | DT_CALCRECT);
            // The former font goes back before the device context is released, since a context
            // should not be given up with a borrowed font selected.
            SelectObject(dc, old);
            ReleaseDC(control, dc);
            if (needed.bottom > client.bottom || needed.right > client.right) clipped.push_back(c.text);
          }
          // Each pair is compared once, so three controls give three comparisons. Rectangles that
          // only touch at an edge have no common area and do not count as overlapping.
          for (size_t a = 0; a < placed.size(); ++a)
            for (size_t b = a + 1; b < placed.size(); ++b) {
              RECT both{};
              if (IntersectRect(&both, &placed[a].second, &placed[b].second))
                overlapping.push_back(pages[p].caption + std::string(": ") + std::to_string(placed[a].first) + " and " +
                                      std::to_string(placed[b].first));
            }
        }
      },
      IDCANCEL);
  for (size_t i = 0; i < std::size(wording); ++i) EXPECT_EQ(shown[i], wording[i].text) << wording[i].id;
  EXPECT_TRUE(clipped.empty()) << clipped.size() << " captions do not fit, the first: " << (clipped.empty() ? "" : clipped[0]);
  EXPECT_TRUE(overlapping.empty()) << overlapping.size() << " overlaps, the first: "
                                   << (overlapping.empty() ? "" : overlapping[0]);
}

TEST_F(UserOptionsDialogTest, TheCaptionNamesTheUser) {
  std::string caption;
  RunDialog([&](HWND dialog) { char t[100] = {}; GetWindowTextA(dialog, t, 100); caption = t; }, IDCANCEL);
  EXPECT_EQ(caption, "Settings");
  // The variable is set only around the second run and removed before the check, so a failing
  // comparison cannot leave it behind for later tests.
  setenv("USERNAME", "alice", 1);
  RunDialog([&](HWND dialog) { char t[100] = {}; GetWindowTextA(dialog, t, 100); caption = t; }, IDCANCEL);
  unsetenv("USERNAME");
  EXPECT_EQ(caption, "Settings for user : alice");
}

TEST_F(UserOptionsDialogTest, TheStartupConfigurationIsChosenFromTheUserInterfaceSettings) {
  HKEY key = nullptr;
  // A configuration is known by the name of its subkey alone; the keys stay empty.
  for (const char* name : {"Lab", "Teaching"}) {
    const std::string path = std::string("Software\\Gorm Kvist Pelm GmbH\\UI\\Settings\\") + name;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  options->SetText(O::kConfiguration, "Teaching");
  std::string shown;
  LRESULT entries = 0;
  ASSERT_TRUE(RunDialog(
      [&](HWND dialog) {
        shown = Text(dialog, 2398);
        entries = SendMessageA(GetDlgItem(dialog, 2398), CB_GETCOUNT, 0, 0);
      },
      IDOK));
  EXPECT_EQ(shown, "Teaching");
  EXPECT_EQ(entries, 3) << "None and both configurations";
  EXPECT_EQ(options->GetText(O::kConfiguration), "Teaching");

  // A stored name without a matching key is shown as None, and OK then writes None over it, so the
  // old name does not survive the dialog.
  options->SetText(O::kConfiguration, "Gone");
  ASSERT_TRUE(RunDialog([&](HWND dialog) { shown = Text(dialog, 2398); }, IDOK));
  EXPECT_EQ(shown, "None");
  EXPECT_EQ(options->GetText(O::kConfiguration), "None");
}

// The page shows the point scan's settings; OK writes it to both sets, but
// a diagram per region, which the point scan has not, leaves its own.
TEST_F(UserOptionsDialogTest, TheRegionPageShowsThePointScanSetAndOkWritesBothSets) {
  // The two sets are given different values in each pair, so what the page shows tells which set
  // it was read from.
  options->SetMeanOfRoiCycleRange(100);
  options->SetPointScanCycleRange(50000);
  options->SetMeanOfRoiSecondsRange(5);
  options->SetPointScanSecondsRange(2.5);
  options->Set(O::kMeanOfRoiScalingType, 2);
  options->Set(O::kPointScanScalingType, 1);
  options->Set(O::kMeanOfRoiDiagramType, 2);
  options->Set(O::kPointScanDiagramType, 0);
  options->Set(O::kMeanOfRoiMonoDiagram, 0);
  options->Set(O::kPointScanMonoDiagram, 1);
  options->SetAutoSaveCount(123);
  std::string cycles, seconds, counter;
  int fixedTime = 0, oneDiagram = 0, black = 0;
  ASSERT_TRUE(RunDialog(
      [&](HWND dialog) {
        cycles = Text(dialog, 2382);
        seconds = Text(dialog, 2386);
        counter = Text(dialog, 2639);
        fixedTime = Checked(dialog, 2390);
        oneDiagram = Checked(dialog, 2392);
        black = Checked(dialog, 2378);
      },
      IDOK));
  EXPECT_EQ(cycles, "32767") << "the point scan's 50000, clamped by the binding";
  // The text is compared as a number, so the way the edit formats its decimals does not matter.
  EXPECT_EQ(std::stod(seconds), 2.5);
  EXPECT_EQ(counter, "123");
  EXPECT_EQ(fixedTime, BST_CHECKED);
  EXPECT_EQ(oneDiagram, BST_CHECKED);
  EXPECT_EQ(black, BST_CHECKED);
  const struct {
    long region, pointScan;
  } stored[] = {{options->GetMeanOfRoiCycleRange(), options->GetPointScanCycleRange()},
                {options->Get(O::kMeanOfRoiScalingType), options->Get(O::kPointScanScalingType)},
                {options->Get(O::kMeanOfRoiDiagramType), options->Get(O::kPointScanDiagramType)},
                {options->Get(O::kMeanOfRoiMonoDiagram), options->Get(O::kPointScanMonoDiagram)}};
  // The rows are cycle range, scaling type, diagram type and mono diagram. OK stores what the page
  // showed, so even the point scan's own 50000 becomes 32767, and the region values 2, 2 and 0
  // give way to 1, 0 and 1.
  const long expected[] = {32767, 1, 0, 1};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(stored[i].region, expected[i]) << i;
    EXPECT_EQ(stored[i].pointScan, expected[i]) << i;
  }
  EXPECT_EQ(options->GetMeanOfRoiSecondsRange(), 2.5);
  EXPECT_EQ(options->GetPointScanSecondsRange(), 2.5);
  EXPECT_EQ(options->GetAutoSaveCount(), 123);

  // Both diagram types are 0 after the first run. Choosing the diagram per region stores 2 for the
  // regions only, so the two sets part here.
  ASSERT_TRUE(RunDialog([&](HWND dialog) { ChooseRadio(dialog, 2393, O::kMeanOfRoiDiagramType); }, IDOK));
  EXPECT_EQ(options->Get(O::kMeanOfRoiDiagramType), 2);
  EXPECT_EQ(options->Get(O::kPointScanDiagramType), 0) << "the point scan keeps its own diagram kind";
}

TEST_F(UserOptionsDialogTest, ATypedStartPathIsUsedAtOnceOnlyWhenTheFixedPathIsChosen) {
  options->SetDatabaseSeparatePath(1);
  options->SetDatabaseReusePath(1);
  // A known last used path is set first, so that a change to it, or the lack of one, can be seen
  // after each run.
  options->LeaveDatabaseDirectory("C:\\Before");
  auto type = [](HWND dialog, const char* path) {
    // Changes the edit's text and sends its change notice, so the dialog handles the path as it
    // would a typed one.
    SetDlgItemTextA(dialog, 1609, path);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1609, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1609)));
  };
  ASSERT_TRUE(RunDialog([&](HWND dialog) { type(dialog, "C:\\Reused"); }, IDOK));
  EXPECT_EQ(options->GetText(O::kDatabaseStartPath), "C:\\Reused");
  EXPECT_EQ(options->GetLastUsedPath(O::kDatabasePath), "C:\\Before") << "the reuse radio leaves it alone";
  ASSERT_TRUE(RunDialog(
      [&](HWND dialog) {
        // The fixed path is chosen before the text changes, so the new path arrives while that
        // choice is in force. In the run before, the reuse choice from the store was still active.
        ChooseRadio(dialog, 1615, O::kDatabaseReusePath);
        type(dialog, "C:\\Fixed");
      },
      IDOK));
  EXPECT_EQ(options->GetLastUsedPath(O::kDatabasePath), "C:\\Fixed");
}

TEST_F(UserOptionsDialogTest, AMissingFolderIsOfferedForCreationWhenItsEditLosesTheFocus) {
  options->SetTempSeparatePath(1);
  const std::string folder = "C:\\OptionsTestFolder";
  std::string question, kept;
  // No is the answer to the question whether the folder should be created.
  answer = IDNO;
  ASSERT_TRUE(RunDialog(
      [&](HWND dialog) {
        SetDlgItemTextA(dialog, 2871, folder.c_str());
        // Drops the calls made so far, among them the dialog itself, so that the question found
        // next was caused by the edit losing the focus.
        yrel::platform::TakeUiCalls();
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(2871, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 2871)));
        for (const auto& call : yrel::platform::TakeUiCalls())
          if (call.kind != yrel::platform::UiKind::Dialog) question = call.text;
        kept = Text(dialog, 2871);
      },
      IDOK));
  EXPECT_EQ(question, "\"C:\\OptionsTestFolder\"\nis not a valid directory.\nCreate?");
  char full[300] = {};
  // The expected text is worked out with the same system call for a full path, so the test does
  // not depend on how the platform writes an absolute path.
  ASSERT_GT(GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr), 0u);
  EXPECT_EQ(kept, full) << "No leaves the text, made absolute";
  // The folder must still not exist, since creation was refused.
  EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(UserOptionsDialogTest, TheDotButtonsChooseAFolderForTheirEditAndADatabaseForAutoSaving) {
  const std::string home = yrel::testing::TestHome();
  const std::string chosen = home + "/OptionsChosen";
  CreateDirectoryA(chosen.c_str(), nullptr);
  const std::string database = home + "/options.mdb";
  // The database only has to exist as a file, so it is left empty. CREATE_ALWAYS accepts one left
  // from an earlier run, and the handle is closed before the dialog needs the file.
  HANDLE file = CreateFileA(database.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  options->SetTempSeparatePath(1);
  options->SetUseAutoSave(1);
  std::string fileAnswer;  // what the next file dialog answers; empty: Cancel
  std::map<int, std::string> seen;
  // The responder is entered again while it is still running: its clicks in the Settings dialog
  // open further dialogs, which come back here with another kind. So fileAnswer must be set before
  // each click, and the branch for the Settings dialog comes last.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    if (call.kind == yrel::platform::UiKind::OpenFile || call.kind == yrel::platform::UiKind::SaveFile) {
      a.text = fileAnswer;
      a.result = !fileAnswer.empty();
      return a;
    }
    if (call.kind != yrel::platform::UiKind::Dialog) {
      a.result = IDOK;
      return a;
    }
    HWND dialog = call.window;
    SetDlgItemTextA(dialog, 2871, "kept");
    // The first click is answered with an empty name, which counts as Cancel, and the edit must
    // keep its text. The next two supply a folder and then a database.
    fileAnswer.clear();
    Click(dialog, 2870);
    seen[0] = Text(dialog, 2871);
    fileAnswer = chosen;
    Click(dialog, 2870);
    seen[1] = Text(dialog, 2871);
    fileAnswer = database;
    Click(dialog, 1379);
    seen[2] = Text(dialog, 2637);
    a.result = IDOK;
    return a;
  });
  CUserOptionsDialog dialog;
  ASSERT_TRUE(dialog.Run(options.get(), nullptr));
  EXPECT_EQ(seen[0], "kept") << "Cancel leaves the edit";
  EXPECT_EQ(seen[1], chosen);
  EXPECT_EQ(seen[2], database);
  EXPECT_EQ(options->GetText(O::kTemporaryFilesPath), chosen);
}

// The auto-save database button browses where the database dialogs do, and
// the folder the user ended in is where the next database dialog opens.
TEST_F(UserOptionsDialogTest, TheDatabaseButtonBrowsesInTheDatabaseFolderAndKeepsTheOneItEndedIn) {
  const std::string home = yrel::testing::TestHome();
  const std::string start = home + "/OptionsDatabases", other = home + "/OptionsOther";
  CreateDirectoryA(start.c_str(), nullptr);
  CreateDirectoryA(other.c_str(), nullptr);
  const std::string database = other + "/found.mdb";
  HANDLE file = CreateFileA(database.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  options->SetDatabaseSeparatePath(1);
  options->LeaveDatabaseDirectory(start);
  options->SetUseAutoSave(1);
  struct Browse {
    const char* answer;  // null: Cancel
    std::string shown;
  } browses[] = {{"found.mdb", ""}, {nullptr, ""}};
  std::string picked;
  // Counts the file dialogs and picks the entry for each. The array has two entries, matching the
  // two clicks below.
  int browse = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    if (call.kind == yrel::platform::UiKind::OpenFile) {
      Browse& b = browses[browse++];
      char text[MAX_PATH] = {};
      // The folder is asked for before the dialog is moved on, so it is the one in which the
      // dialog opened.
      SendMessageA(call.window, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(text));
      b.shown = text;
      // The first browse moves on to the other folder, the second back.
      EXPECT_TRUE(yrel::platform::FileDialogEnterFolder(call.window, b.answer ? other.c_str() : start.c_str()));
      // The answer is a bare file name, so the full path expected in the edit can only come from
      // the folder the dialog was moved to.
      a.text = b.answer ? b.answer : "";
      a.result = b.answer ? IDOK : IDCANCEL;
      return a;
    }
    if (call.kind != yrel::platform::UiKind::Dialog) {
      a.result = IDOK;
      return a;
    }
    Click(call.window, 1379);
    // The edit is read between the two browses, so the value belongs to the first one.
    picked = Text(call.window, 2637);
    Click(call.window, 1379);
    a.result = IDOK;
    return a;
  });
  CUserOptionsDialog dialog;
  ASSERT_TRUE(dialog.Run(options.get(), nullptr));
  ASSERT_EQ(browse, 2);
  EXPECT_EQ(browses[0].shown, start) << "the first browse opens in the database folder";
  EXPECT_EQ(picked, database);
  EXPECT_EQ(browses[1].shown, other) << "the next opens where the first ended";
  // The second browse was moved back to the start folder and then cancelled, so the folder is
  // remembered although no file was chosen.
  EXPECT_EQ(options->GetLastUsedPath(O::kDatabasePath), start) << "a cancelled browse keeps where it ended too";
}

// Each page chosen by a click on its tab (the row scrolled by its right
// arrow when the tab is out of sight): the tab holds its whole title, the
// page's controls show and the other pages' controls are hidden.
TEST_F(UserOptionsDialogTest, EveryTabShowsItsWholeTitleAndAClickShowsItsPage) {
  const auto& pages = UserOptionsPages();
  std::vector<std::string> faults;
  int shownPages = 0;
  RunDialog(
      [&](HWND dialog) {
        HWND tab = GetDlgItem(dialog, kUserOptionsTab);
        // A failed assertion leaves only this callback. The dialog is then cancelled as usual, and
        // the page count after the run fails too.
        ASSERT_NE(tab, nullptr);
        RECT client{};
        GetClientRect(tab, &client);
        const auto press = [&](int x, int y) { PressTab(tab, x, y); };
        HDC dc = GetDC(tab);
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(tab, WM_GETFONT, 0, 0));
        // Text is measured in the tab control's own font, or the default one when it has none,
        // since the width in another font would say nothing about the fit.
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        for (size_t i = 0; i < pages.size(); ++i) {
          const std::string caption = pages[i].caption;
          RECT item{};
          // The right arrow sits at the right end of the row, two arrows of 16.
          for (int scroll = 0; scroll < 20 && !SendMessageA(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)); ++scroll)
            press(client.right - 8, 8);
          // Asks once more after at most 20 presses of the arrow, because the loop ends both when
          // the tab is found and when it gives up. A tab out of sight gives no rectangle.
          if (!SendMessageA(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) {
            faults.push_back(caption + ": its tab cannot be brought into sight");
            continue;
          }
          SIZE text{};
          GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
          if (item.right - item.left < text.cx || item.left < 0 || item.right > client.right)
            faults.push_back(caption + ": its tab does not hold its title");
          // The click goes to the middle of the tab, away from edges it may share with its
          // neighbours.
          press((item.left + item.right) / 2, (item.top + item.bottom) / 2);
          if (SendMessageA(tab, TCM_GETCURSEL, 0, 0) != static_cast<LRESULT>(i)) {
            faults.push_back(caption + ": a click on its tab does not choose it");
            continue;
          }
          int shown = 0;
          for (size_t j = 0; j < pages.size(); ++j)
            for (const auto& c : pages[j].controls) {
              if (c.id == 65535) continue;  // the one label without an id of its own
              HWND control = GetDlgItem(dialog, c.id);
              // Unlike the style test in Available, this also asks whether the parents are
              // visible, and it gives false for a control that does not exist.
              const bool visible = IsWindowVisible(control);
              shown += visible;
              // On its page a control is hidden only while its option is
              // off, and then it is disabled too.
              const bool expected = i == j && IsWindowEnabled(control);
              // On the chosen page an enabled control must show, while a disabled one may show or
              // be hidden. On the other pages a visible control is a fault whether it is enabled
              // or not.
              if (visible != expected && (i != j || expected))
                faults.push_back(caption + ": control " + std::to_string(c.id) + " of " + pages[j].caption +
                                 (visible ? " shows" : " is hidden"));
            }
          // A page on which nothing shows is not counted, so the total falls short even when no
          // single control was reported.
          if (shown > 0) ++shownPages;
        }
        SelectObject(dc, old);
        ReleaseDC(tab, dc);
      },
      IDCANCEL);
  EXPECT_EQ(shownPages, static_cast<int>(pages.size()));
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The sixteen tabs stand in four rows of four of one width, the chosen
// tab's row next to the page; a click on a tab of an upper row shows its
// page, whose controls all lie below the rows.
TEST_F(UserOptionsDialogTest, TheSixteenTabsStandInFourRowsAndEveryPageLiesBelowThem) {
  const auto& pages = UserOptionsPages();
  // Faults are gathered and reported after the dialog has closed, so one bad tab does not hide the
  // findings for the rest.
  std::vector<std::string> faults;
  RunDialog(
      [&](HWND dialog) {
        HWND tab = GetDlgItem(dialog, kUserOptionsTab);
        ASSERT_NE(tab, nullptr);
        RECT client{};
        GetClientRect(tab, &client);
        EXPECT_EQ(SendMessageA(tab, TCM_GETROWCOUNT, 0, 0), 4);
        for (size_t i = 0; i < pages.size(); ++i) {
          RECT item{};
          // The tab of page i, wherever its row stands now.
          if (!SendMessageA(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) {
            faults.push_back(std::string(pages[i].caption) + ": its tab is not shown");
            continue;
          }
          // The tabs fill the rows from left to right. With a client width of 400 each is 400 / 4
          // - 2 = 98 wide, and tab 6 is third in its row and starts at 2 * 98 = 196.
          if (item.right - item.left != client.right / 4 - 2 || item.left != static_cast<int>(i % 4) * (client.right / 4 - 2))
            faults.push_back(std::string(pages[i].caption) + ": its tab is not a quarter of the row");
          PressTab(tab, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
          if (SendMessageA(tab, TCM_GETCURSEL, 0, 0) != static_cast<LRESULT>(i)) {
            faults.push_back(std::string(pages[i].caption) + ": a click on its tab does not choose it");
            continue;
          }
          // TCM_ADJUSTRECT with FALSE turns the control's whole area into the part left for the
          // page below the tab rows.
          RECT page = client;
          SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
          // The tab's place is read again, since choosing a tab may move its row next to the page.
          SendMessageA(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
          // Up to two pixels either way are allowed: with the page starting at 100, the tab may
          // end anywhere from 98 to 102.
          if (item.bottom + 2 < page.top || item.bottom > page.top + 2)
            faults.push_back(std::string(pages[i].caption) + ": its row is not next to the page");
          // Mapping two points converts both corners to screen coordinates, the ones GetWindowRect
          // gives for the controls.
          MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&page), 2);
          for (const auto& c : pages[i].controls) {
            HWND control = GetDlgItem(dialog, c.id);
            if (!control || c.id == 65535 || !IsWindowVisible(control)) continue;
            RECT box{};
            GetWindowRect(control, &box);
            if (c.kind == UserOptionsControl::kCombo) box.bottom = box.top + 1;  // its open list may reach further
            RECT inside{};
            // The common area equals the control's box only when the box lies wholly inside the
            // page; a partial overlap leaves a smaller rectangle.
            if (!IntersectRect(&inside, &box, &page) || !EqualRect(&inside, &box))
              faults.push_back(std::string(pages[i].caption) + ": control " + std::to_string(c.id) + " is not on the page");
          }
        }
      },
      IDCANCEL);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST_F(UserOptionsDialogTest, TheBackgroundButtonsChooseAColourWhileTheDialogWaits) {
  // Both colours start alike, so a choice stored under the wrong option shows up in the checks at
  // the end.
  options->SetImageBackColor(RGB(255, 255, 255));
  options->SetDiagramBackColor(RGB(255, 255, 255));
  struct Seen {
    int calls = 0;
    bool ownerEnabled = true;
    std::string initial;
  } seen;
  bool enabledAfter = false;
  const COLORREF chosen = RGB(10, 20, 30);
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::ChooseColor) {
      ++seen.calls;
      // The owner's state is read while the colour box is open, as it is expected to be enabled
      // again once the click returns.
      seen.ownerEnabled = IsWindowEnabled(call.owner) != FALSE;
      seen.initial = call.text;
      answer.result = IDOK;
      answer.color = chosen;
    } else if (call.kind == yrel::platform::UiKind::Dialog) {
      Click(call.window, 10045);
      enabledAfter = IsWindowEnabled(call.window) != FALSE;
      answer.result = IDOK;
    }
    return answer;
  });
  CUserOptionsDialog dialog;
  ASSERT_TRUE(dialog.Run(options.get(), nullptr));
  EXPECT_EQ(seen.calls, 1);
  // The colour reaches the record as a decimal number, so white reads 16777215.
  EXPECT_EQ(seen.initial, std::to_string(RGB(255, 255, 255))) << "the box starts at the shown colour";
  EXPECT_FALSE(seen.ownerEnabled) << "the Settings dialog waits while the colour box is up";
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(options->GetImageBackColor(), static_cast<long>(chosen));
  EXPECT_EQ(options->GetDiagramBackColor(), static_cast<long>(RGB(255, 255, 255)));
}

// A missing store must be turned down before any dialog or message appears, so the call record
// stays empty.
TEST_F(UserOptionsDialogTest, WithoutAStoreTheDialogDoesNotRun) {
  CUserOptionsDialog dialog;
  EXPECT_FALSE(dialog.Run(nullptr, nullptr));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

}  // namespace
