// The auto-save directory list on a dialog with its four controls: the
// registry list shared with the FCS display server, the directory grammar,
// the check that creates folders in the test's program folder, the file
// name and the directory chooser, with every box answered by the UI
// service's script.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/dialogs/ChooseDirectoryDialog.h"
#include "fcs/methodui/dialogs/AutoSaveDirectoryList.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "platform/afx/WinApp.h"
#include "platform/base/Directory.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"
#include "platform/registry/Registry.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"

namespace autosave_test {

namespace fs = std::filesystem;
using yrel::platform::UiAnswer;
using yrel::platform::UiCall;
using yrel::platform::UiKind;

constexpr UINT kTemplate = 952;
constexpr int kCombo = CAutoSaveDirectoryList::kDirectoryCombo;

// Called from SetUp for each test, but the resource is registered just once per process.
void AddTemplate() {
  static bool added = false;
  if (added) return;
  added = true;
  const char* script = R"(IDD_AUTOSAVE DIALOGEX 0, 0, 200, 90
     STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
     CAPTION "Method Measurement"
     FONT 8, "MS Sans Serif"
     BEGIN
       CONTROL "Auto Save", IDC_AUTOSAVE, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 60, 10
       COMBOBOX IDC_DIRECTORY, 7, 20, 150, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
       PUSHBUTTON "...", IDC_BROWSE, 160, 20, 20, 14
       LTEXT "", IDC_FILENAME, 7, 40, 180, 10
       DEFPUSHBUTTON "OK", IDOK, 7, 70, 50, 14
     END)";
  int id = 0;
  DialogTemplate dialog;
  std::string error;
  // The names in the script are bound to the list's own control constants, so a changed constant
  // reaches the template without editing the text.
  ASSERT_TRUE(yrel::platform::ParseDialogResource(script,
                                                  {{"IDD_AUTOSAVE", static_cast<int>(kTemplate)},
                                                   {"IDC_AUTOSAVE", CAutoSaveDirectoryList::kAutoSaveCheck},
                                                   {"IDC_DIRECTORY", kCombo},
                                                   {"IDC_BROWSE", CAutoSaveDirectoryList::kBrowseButton},
                                                   {"IDC_FILENAME", CAutoSaveDirectoryList::kFileNameLabel}},
                                                  id, dialog, error))
      << error;
  yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(id), dialog);
}

// A dialog that hands its controls' commands to the list, as the
// measurement dialog does.
class AutoSaveDialog final : public CHostedDialog {
 public:
  AutoSaveDialog() : CHostedDialog(kTemplate) {}
  // The list sees each command first; what it does not handle goes on to the normal dialog
  // processing.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (list.OnCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
    return CHostedDialog::OnCommand(wParam, lParam);
  }
  CAutoSaveDirectoryList list{*this};
};

std::string Current() {
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof current, current);
  return current;
}

class AutoSaveDirectoryListTest : public ::testing::Test {
 protected:
  // The order matters: COM and the template come before the dialog, and the application object
  // with its registry key is set before the list can ask for the profile.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    AddTemplate();
    app = std::make_unique<CWinApp>("Fluxpanel");
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    SetFluxpanelApp(app.get());
    // Directories left by an earlier run are wiped. The key is then created empty, because storing
    // the list does not create it and the tests would otherwise find nothing stored.
    SHDeleteKeyA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    dialog = std::make_unique<AutoSaveDialog>();
    dialog->AttachLink(&link);
    ASSERT_TRUE(dialog->CreateModeless());
    home = yrel::platform::ProgramFolder();
    // Discards the calls recorded while the dialog was created, so that Boxes returns only what a
    // test itself caused.
    yrel::platform::TakeUiCalls();
  }
  // Undone in reverse: the dialog goes while the application object still exists, and COM is
  // closed last, after the drain.
  void TearDown() override {
    yrel::platform::ClearUiScript();
    dialog.reset();
    SHDeleteKeyA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey);
    SetFluxpanelApp(nullptr);
    app.reset();
    fluxpanel::testing::Drain();
    CoUninitialize();
  }
  // The directory typed into the combo box, as the user does.
  void Type(const char* text) {
    // Setting the text from code does not stand for a user's edit, so the combo box notification
    // is sent by hand. It is what makes the list take the new text and refresh the file name.
    SetDlgItemTextA(dialog->m_hWnd, kCombo, text);
    SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog->m_hWnd, kCombo)));
  }
  // Reads Directory1 upwards and stops at the first missing number, so a gap hides what follows
  // it. The limit of 12 lies above the ten entries kept, which lets an eleventh show up as a
  // failure. A missing key gives an empty result.
  std::vector<std::string> Stored() {
    std::vector<std::string> values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return values;
    for (int n = 1; n <= 12; ++n) {
      char value[MAX_PATH] = {};
      DWORD size = sizeof value;
      if (RegQueryValueExA(key, ("Directory" + std::to_string(n)).c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
        break;
      values.push_back(value);
    }
    RegCloseKey(key);
    return values;
  }
  // The combo box entries in display order, to be compared with the registry values from Stored.
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[MAX_PATH] = {};
      SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }
  std::string Text(int id) {
    char text[MAX_PATH] = {};
    GetDlgItemTextA(dialog->m_hWnd, id, text, sizeof text);
    return text;
  }
  // Taking the calls empties the record, so each call returns the boxes shown since the last one.
  // Calls of other kinds are dropped with them.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const UiCall& call : yrel::platform::TakeUiCalls())
      if (call.kind == UiKind::Box) texts.push_back(call.text);
    return texts;
  }

  std::unique_ptr<CWinApp> app;
  CFcsServerLink link;
  std::unique_ptr<AutoSaveDialog> dialog;
  std::string home;
};

TEST_F(AutoSaveDirectoryListTest, ElevenDirectoriesKeepTheNewestTenAndAReusedOneMovesToTheTop) {
  // Stored one by one, day1 to day11. Read backwards, the first ten are day11 down to day2, so
  // day1 is the one that falls out.
  std::vector<std::string> used;
  for (int i = 1; i <= 11; ++i) {
    used.push_back("C:\\runs\\day" + std::to_string(i));
    Type(used.back().c_str());
    dialog->list.StoreDirectoryList();
  }
  const std::vector<std::string> newestFirst(used.rbegin(), used.rbegin() + 10);
  EXPECT_EQ(Stored(), newestFirst) << "Directory1 the latest, the first one used dropped";
  EXPECT_EQ(Items(), newestFirst) << "the list is loaded again";
  EXPECT_EQ(Text(kCombo), used.back());

  // Index 4 is day5. The expected order becomes day5, day11 to day6, then day4 to day2: still ten
  // entries, as the reused one leaves its old place.
  Type(used[4].c_str());  // day5, already listed
  dialog->list.StoreDirectoryList();
  std::vector<std::string> moved = {used[4]};
  for (const std::string& d : newestFirst)
    if (d != used[4]) moved.push_back(d);
  EXPECT_EQ(Stored(), moved) << "moved to Directory1 without a duplicate";

  // A second dialog beside the first shares nothing with it but the registry, so the directory it
  // starts with must come from Directory1.
  AutoSaveDialog another;  // the next dialog starts from the latest
  another.AttachLink(&link);
  ASSERT_TRUE(another.CreateModeless());
  another.list.Start();
  EXPECT_EQ(another.list.Directory().str(), used[4]);
}

// Without a list the directory is the program folder's Data, where the
// program's other saves start, not the folder it was started from.
TEST_F(AutoSaveDirectoryListTest, AMissingKeyLeavesTheListEmptyAtTheProgramsDataFolderAndIsNeverCreated) {
  // Removes the empty key that SetUp made, so that the list meets a registry without it.
  ASSERT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey), ERROR_SUCCESS);
  std::filesystem::create_directories(home + "/Data");
  dialog->list.LoadDirectoryList();
  EXPECT_TRUE(Items().empty());
  // The path layer shows the program folder as drive C:, so the Data folder created under home
  // appears as C:\Data.
  EXPECT_EQ(dialog->list.Directory().str(), "C:\\Data");
  // Guards the check above: if the current directory were that same folder, the test could not
  // tell the two apart.
  EXPECT_NE(dialog->list.Directory().str(), yrel::platform::ToDataPath(Current()));
  Type("C:\\runs");
  // Storing without the key must neither fail nor create it, which the open below confirms.
  dialog->list.StoreDirectoryList();
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(AutoSaveDirectoryListTest, TheDirectoryGrammarIsCheckedAsText) {
  // A valid text starts with a backslash or with a drive letter, colon and backslash, so "C:" and
  // "C:data" fail. Doubled backslashes, forward slashes, wildcards, quotes, angle brackets, bars
  // and a later colon are refused too. The disk is not consulted: "D:\fcs" passes here although a
  // later test can't create it.
  const struct {
    const char* text;
    BOOL valid;
  } cases[] = {
      {"C:\\data", TRUE},     {"C:\\", TRUE},        {"D:\\fcs", TRUE},      {"\\tmp\\runs", TRUE},
      {"data", FALSE},        {"C:data", FALSE},     {"C:", FALSE},          {"", FALSE},
      {"C:\\a\\\\b", FALSE},  {"C:\\a/b", FALSE},    {"C:\\a*", FALSE},      {"C:\\a?", FALSE},
      {"C:\\\"a\"", FALSE},   {"C:\\<a>", FALSE},    {"C:\\a|b", FALSE},     {"data\\C:\\x", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(CAutoSaveDirectoryList::IsValidDirectoryText(c.text), c.valid) << c.text;
}

TEST_F(AutoSaveDirectoryListTest, AnInvalidDirectoryIsRefusedWithItsMessageAndTheFieldSelected) {
  // One text per kind of refusal: no root, only blanks, a doubled backslash and a wildcard. Each
  // must give exactly one box, since Boxes empties the record every time.
  for (const char* text : {"data", "  ", "C:\\a\\\\b", "C:\\a?"}) {
    Type(text);
    EXPECT_FALSE(dialog->list.CheckDirectory()) << text;
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Please enter a valid directory name."}) << text;
    // A drop-down combo box hands the focus to its inner edit control, so either the box itself or
    // a child of it counts.
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == GetDlgItem(dialog->m_hWnd, kCombo) || GetParent(focus) == GetDlgItem(dialog->m_hWnd, kCombo))
        << text;
  }
}

TEST_F(AutoSaveDirectoryListTest, AnExistingDirectoryIsTakenWithoutItsTrailingBackslashUnlessARoot) {
  // Created as lower-case "data", so the case with "c:\DATA" shows that the folder is found
  // regardless of case while the typed spelling is kept.
  fs::create_directories(home + "/data");
  const struct {
    // Blanks around the text and a trailing backslash are removed. "C:\" keeps its backslash,
    // because "C:" alone is no valid directory.
    const char* typed;
    const char* taken;
  } cases[] = {{"C:\\data\\", "C:\\data"}, {"  C:\\data  ", "C:\\data"}, {"C:\\", "C:\\"}, {"c:\\DATA", "c:\\DATA"}};
  for (const auto& c : cases) {
    Type(c.typed);
    EXPECT_TRUE(dialog->list.CheckDirectory()) << c.typed;
    EXPECT_EQ(dialog->list.Directory().str(), c.taken) << c.typed;
    EXPECT_EQ(Text(kCombo), c.taken);
    EXPECT_TRUE(Boxes().empty()) << "an existing folder asks nothing";
  }
}

TEST_F(AutoSaveDirectoryListTest, AMissingFolderIsCreatedOnYesByItsWholePathAndAnUncreatableOneIsNamed) {
  // What the cases make below the program folder, gone before and after.
  const auto removeMade = [this] {
    for (const char* made : {"made", "other", "plain.txt"}) fs::remove_all(home + "/" + made);
  };
  removeMade();
  // A file standing where a folder is needed makes creation fail at that part of the path, so the
  // refusal names "C:\plain.txt" and not the whole typed path.
  std::ofstream(home + "/plain.txt") << "a file, not a folder";
  const std::string current = Current();
  // The order counts: the No case comes before the Yes case for the same path, because it checks
  // that "made" does not exist yet.
  const struct {
    const char* typed;
    int answer;
    BOOL result;
    const char* created;  // below the program folder
    const char* refusal;  // the second box
    const char* taken;    // the dialog's directory after a success
  } cases[] = {
      {"C:\\made\\deep\\run", IDNO, FALSE, nullptr, nullptr, nullptr},
      {"C:\\made\\deep\\run", IDYES, TRUE, "made/deep/run", nullptr, "C:\\made\\deep\\run"},
      {"C:\\other\\", IDYES, TRUE, "other", nullptr, "C:\\other"},
      {"D:\\fcs", IDYES, FALSE, nullptr, "Can not create directory \"D:\\fcs\".", nullptr},
      {"C:\\plain.txt\\sub", IDYES, FALSE, nullptr, "Can not create directory \"C:\\plain.txt\".", nullptr},
  };
  for (const auto& c : cases) {
    // Only the question needs a scripted answer; the refusal that may follow is just a message.
    UiAnswer answer;
    answer.result = c.answer;
    yrel::platform::SetUiScript({answer});
    Type(c.typed);
    EXPECT_EQ(dialog->list.CheckDirectory(), c.result) << c.typed;
    // The question quotes the text as typed, trailing backslash included: "C:\other\" is asked
    // about although "C:\other" is what is taken afterwards.
    std::vector<std::string> expected = {"Directory \"" + std::string(c.typed) + "\" not found, create?"};
    if (c.refusal) expected.push_back(c.refusal);
    EXPECT_EQ(Boxes(), expected) << c.typed;
    if (c.created) {
      EXPECT_TRUE(fs::is_directory(home + "/" + c.created)) << c.typed;
    }
    if (c.answer == IDNO) {
      EXPECT_FALSE(fs::exists(home + "/made")) << "No creates nothing";
    }
    if (c.result) {
      EXPECT_EQ(dialog->list.Directory().str(), c.taken) << "taken without its trailing backslash";
    } else {
      EXPECT_EQ(Text(kCombo), c.typed) << "a refused directory stays as typed";
    }
    EXPECT_EQ(Current(), current) << "the current directory never changes";
  }
  removeMade();
}

TEST_F(AutoSaveDirectoryListTest, TheFileNameJoinsTheTrimmedDirectoryAndTaskName) {
  // A blank task name gives no file name at all. A backslash is added only where the directory
  // lacks one, so "C:\" and "a b" give "C:\a b.fcs", while an empty directory leaves "\run1.fcs".
  const struct {
    const char* directory;
    const char* task;
    const char* file;
  } cases[] = {{"D:\\fcs", "  ", ""},
               {"D:\\fcs", "run1", "D:\\fcs\\run1.fcs"},
               {"D:\\fcs\\", "run1", "D:\\fcs\\run1.fcs"},
               {"  C:\\  ", "  a b  ", "C:\\a b.fcs"},
               {"", "run1", "\\run1.fcs"}};
  for (const auto& c : cases) {
    // The task name is set before the directory is typed, so the label read next reflects both.
    dialog->list.SetTaskName(c.task);
    Type(c.directory);
    EXPECT_EQ(Text(CAutoSaveDirectoryList::kFileNameLabel), c.file) << c.directory;
    EXPECT_EQ(dialog->list.FileName().str(), c.file);
  }
  // A choice from the list is shown as well.
  Type("C:\\first");
  // After both stores "C:\second" is entry 0 and "C:\first" entry 1, the one selected below. The
  // task name is still "run1" from the last case.
  dialog->list.StoreDirectoryList();
  Type("C:\\second");
  dialog->list.StoreDirectoryList();
  // CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE follows by hand.
  SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_SETCURSEL, 1, 0);
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog->m_hWnd, kCombo)));
  EXPECT_EQ(Text(CAutoSaveDirectoryList::kFileNameLabel), "C:\\first\\run1.fcs");
}

TEST_F(AutoSaveDirectoryListTest, TheSwitchEnablesItsControlsAndIsRememberedInTheProfile) {
  // The switch is stored as text and any positive number counts as on: "7" is on, while "-3" and
  // an empty value are off.
  const struct {
    const char* stored;
    BOOL on;
  } cases[] = {{"", FALSE}, {"1", TRUE}, {"0", FALSE}, {"7", TRUE}, {"-3", FALSE}};
  for (const auto& c : cases) {
    app->WriteProfileString("Last Settings", "Autosave", c.stored);
    dialog->list.Start();
    EXPECT_EQ(dialog->list.IsAutoSave(), c.on) << c.stored;
    for (int id : {kCombo, CAutoSaveDirectoryList::kBrowseButton, CAutoSaveDirectoryList::kFileNameLabel})
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog->m_hWnd, id)) != FALSE, c.on != FALSE) << c.stored << " " << id;
    EXPECT_EQ(IsDlgButtonChecked(dialog->m_hWnd, CAutoSaveDirectoryList::kAutoSaveCheck) == BST_CHECKED, c.on != FALSE);
  }
  for (BOOL on : {TRUE, FALSE}) {
    // CheckDlgButton changes only the mark; the click has to be sent separately for the list to
    // react.
    CheckDlgButton(dialog->m_hWnd, CAutoSaveDirectoryList::kAutoSaveCheck, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CAutoSaveDirectoryList::kAutoSaveCheck, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog->m_hWnd, CAutoSaveDirectoryList::kAutoSaveCheck)));
    EXPECT_EQ(dialog->list.IsAutoSave(), on);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog->m_hWnd, kCombo)) != FALSE, on != FALSE);
    // The wide limits and the -1 let a missing or odd value show itself instead of passing for 0
    // or 1.
    EXPECT_EQ(CHostedDialog::GetProfileLong("Last Settings", "Autosave", -1, -5, 5), on ? 1 : 0);
  }
}

TEST_F(AutoSaveDirectoryListTest, TheChooserStartsInTheFolderShownAndAnswersTheOneChosen) {
  fs::create_directories(home + "/browse/chosen");
  fs::create_directories(home + "/Data");
  const std::string current = Current();
  // One step is used up each time the chooser asks the responder, so a refused entry needs a
  // second step to end the dialog.
  struct Step {
    const char* edit;  // typed into the chooser's directory edit; null: left as shown
    int result;
  };
  // "chosen" is relative and resolves against the folder shown. A missing folder makes the chooser
  // start in C:\Data, yet cancelling keeps the typed text. In the last case "gone" is refused with
  // a box, the chooser stays open, and "chosen" then succeeds.
  const struct {
    const char* shown;  // the combo box's text before "..."
    std::string start;  // what the chooser shows first
    std::vector<Step> steps;
    const char* taken;  // the directory afterwards
    std::vector<std::string> boxes;
  } cases[] = {
      {"C:\\browse", "C:\\browse", {{"chosen", IDOK}}, "C:\\browse\\chosen", {}},
      {"C:\\browse", "C:\\browse", {{nullptr, IDOK}}, "C:\\browse", {}},
      {"C:\\browse", "C:\\browse", {{"chosen", IDCANCEL}}, "C:\\browse", {}},
      {"C:\\browse\\gone", "C:\\Data", {{nullptr, IDCANCEL}}, "C:\\browse\\gone", {}},
      {"C:\\browse",
       "C:\\browse",
       {{"gone", IDOK}, {"chosen", IDOK}},
       "C:\\browse\\chosen",
       {"\"gone\" is not a valid path."}},
  };
  for (const auto& c : cases) {
    size_t next = 0;
    std::string firstShown;
    // Runs while the chooser is open, inside the SendMessageA below. The locals it captures by
    // reference are therefore still alive, and each case installs a new responder.
    yrel::platform::SetUiResponder([&](const UiCall& call) {
      UiAnswer a;
      // Message boxes also come through here and get the default answer, without using up a step.
      if (call.kind != UiKind::OpenFile && call.kind != UiKind::SaveFile) return a;
      HWND child = yrel::platform::FileDialogChild(call.window);
      char shown[MAX_PATH] = {};
      GetDlgItemTextA(child, CChooseDirectoryDialog::kDirectoryEdit, shown, sizeof shown);
      // Only the first request shows the starting folder; later ones could already hold typed
      // text.
      if (next == 0) firstShown = shown;
      // Cancels once the steps are used up, so a chooser that unexpectedly stays open can't keep
      // the test waiting forever.
      if (next >= c.steps.size()) return a.result = IDCANCEL, a;
      const Step& step = c.steps[next++];
      if (step.edit) SetDlgItemTextA(child, CChooseDirectoryDialog::kDirectoryEdit, step.edit);
      a.result = step.result;
      return a;
    });
    dialog->list.SetTaskName("run1");
    Type(c.shown);
    SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CAutoSaveDirectoryList::kBrowseButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog->m_hWnd, CAutoSaveDirectoryList::kBrowseButton)));
    EXPECT_EQ(firstShown, c.start) << c.shown;
    EXPECT_EQ(dialog->list.Directory().str(), c.taken) << c.shown;
    EXPECT_EQ(Text(kCombo), c.taken);
    // The label must follow the chosen directory without any typing: "C:\browse\chosen" gives
    // "C:\browse\chosen\run1.fcs".
    EXPECT_EQ(Text(CAutoSaveDirectoryList::kFileNameLabel), std::string(c.taken) + "\\run1.fcs");
    EXPECT_EQ(Boxes(), c.boxes) << c.shown;
    EXPECT_EQ(Current(), current) << "the current directory never changes";
  }
}

}  // namespace autosave_test
