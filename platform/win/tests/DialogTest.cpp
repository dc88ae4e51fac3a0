// Dialogs from resource templates, their controls driven by messages, and
// modal dialogs answered through the UI service.
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/UiService.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

// These ids reach the dialog through kSymbols and the tests through GetDlgItem, so script and
// tests can't drift apart. Some smaller scripts below spell 1001 or 1002 out as plain numbers.
constexpr int kName = 1001, kCount = 1002, kSpin = 1003, kKind = 1004, kList = 1005, kCheck = 1006, kRadioA = 1007,
              kRadioB = 1008, kSlider = 1009;

// The order of the lines is part of the tests: items are checked by index (0 the label, 1 the name
// edit, 3 the spin, 10 OK), and Tab goes from the name to the count. WS_GROUP on the first radio
// button starts a new group, which leaves the check box before it outside.
const char* kScript = R"(
// the settings dialog
IDD_SETTINGS DIALOGEX 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Settings"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Name:",IDC_STATIC,7,9,30,8
    EDITTEXT        IDC_NAME,40,7,80,14,ES_AUTOHSCROLL
    EDITTEXT        IDC_COUNT,40,25,40,14,ES_NUMBER
    CONTROL         "",IDC_SPIN,"msctls_updown32",UDS_SETBUDDYINT | UDS_ALIGNRIGHT,80,25,10,14
    COMBOBOX        IDC_KIND,40,43,80,60,CBS_DROPDOWNLIST | WS_TABSTOP
    LISTBOX         IDC_LIST,130,7,60,40,LBS_SORT | LBS_NOTIFY
    AUTOCHECKBOX    "Bleach",IDC_CHECK,7,62,50,10
    AUTORADIOBUTTON "Line",IDC_A,7,75,40,10,WS_GROUP
    AUTORADIOBUTTON "Frame",IDC_B,50,75,40,10
    CONTROL         "",IDC_SLIDER,"msctls_trackbar32",TBS_HORZ | WS_TABSTOP,7,88,100,12
    DEFPUSHBUTTON   "OK",IDOK,90,100,50,14
    PUSHBUTTON      "Cancel",IDCANCEL,143,100,50,14
END
)";

// Only the script's own names need an entry. IDOK, IDCANCEL, IDC_STATIC and the style names are
// not listed, and the script still parses, so the parser resolves those itself.
const std::vector<std::pair<std::string, int>> kSymbols = {
    {"IDD_SETTINGS", 300}, {"IDC_NAME", kName}, {"IDC_COUNT", kCount}, {"IDC_SPIN", kSpin}, {"IDC_KIND", kKind},
    {"IDC_LIST", kList},   {"IDC_CHECK", kCheck}, {"IDC_A", kRadioA},  {"IDC_B", kRadioB}, {"IDC_SLIDER", kSlider}};

// What the dialog procedure heard.
struct Heard {
  std::vector<std::pair<int, int>> commands;  // id, notification
  std::vector<UINT> notifies;
  std::vector<std::pair<UINT, int>> scrolls;  // code, position
  bool initialised = false;
  std::string nameAtOk;
};
// A dialog procedure gets no fixture pointer, so it records through this global. DialogTest::SetUp
// points it at the running test's heard_; SettingsProc uses it unchecked and must not run before
// that.
Heard* heard = nullptr;

// Serves both modeless and modal dialogs. It logs what arrives, sets up the spin and the combo
// box, and ends the dialog on OK or Cancel with the button's id as the result.
INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      heard->initialised = true;
      // The script gives the spin UDS_SETBUDDYINT but not UDS_AUTOBUDDY, so it has no buddy until
      // this message names the count field.
      SendDlgItemMessageA(dialog, kSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kCount)), 0);
      // The minimum goes in wParam and the maximum in lParam. The up-down test depends on the
      // upper limit of 50.
      SendDlgItemMessageA(dialog, kSpin, UDM_SETRANGE32, 0, 50);
      for (const char* kind : {"Point", "Line", "Frame"}) SendDlgItemMessageA(dialog, kKind, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
      // TRUE leaves the focus to the dialog manager, which gives it to the first tab stop.
      return TRUE;
    case WM_COMMAND:
      // Logged before any button is acted on, so a press that ends the dialog is on record too.
      // Notifications from edits, lists and combo boxes come the same way, told apart by the high
      // word.
      heard->commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
      if (LOWORD(wParam) == IDOK) {
        char name[64];
        // The text is read before EndDialog, while the control is sure to exist. The size passed
        // counts the terminating zero, so at most 63 characters are kept.
        GetDlgItemTextA(dialog, kName, name, sizeof(name));
        heard->nameAtOk = name;
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    case WM_NOTIFY:
      heard->notifies.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
      // For UDN_DELTAPOS a zero answer lets the step go ahead; a nonzero one would stop the spin
      // from moving.
      return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The position is the signed high word: without the cast to short, -1 would be logged as
      // 65535.
      heard->scrolls.emplace_back(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return TRUE;
  }
  return FALSE;
}

class DialogTest : public WinTest {
 protected:
  // The template is parsed anew for each test and registered under the null module and number 300,
  // the pair that Open and the modal tests ask for. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    WinTest::SetUp();
    heard = &heard_;
    int id = 0;
    std::string error;
    ASSERT_TRUE(yrel::platform::ParseDialogResource(kScript, kSymbols, id, template_, error)) << error;
    ASSERT_EQ(id, 300);
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(300), template_);
  }
  // The dialog goes first, while heard_ still exists for messages sent during its destruction. The
  // script and the recorded calls are then dropped, so the next test starts with neither.
  void TearDown() override {
    // A test may have destroyed the window already, so the handle is checked before use.
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    WinTest::TearDown();
  }
  // Creates the dialog modeless, so the test drives it by messages. WM_INITDIALOG has been handled
  // by the time this returns, so the spin and combo box are ready; dialog_ lets TearDown destroy
  // it.
  HWND Open() {
    dialog_ = CreateDialogParamA(nullptr, MAKEINTRESOURCE(300), nullptr, SettingsProc, 0);
    return dialog_;
  }
  // Searches everything logged so far, not just the last step. A test that needs to know about one
  // step must clear heard_.commands before it.
  bool HeardCommand(int id, int code) const {
    for (auto& c : heard_.commands)
      if (c.first == id && c.second == code) return true;
    return false;
  }
  // Both messages are sent, not posted, so the control has changed state and told its parent
  // before this returns. Both points lie inside the control, since letting go elsewhere would not
  // count as a click.
  void Click(HWND control) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }

  DialogTemplate template_;
  Heard heard_;
  HWND dialog_ = nullptr;
};

TEST_F(DialogTest, ResourceScriptGivesTheControlsTheirClassesStylesAndUnits) {
  ASSERT_EQ(template_.items.size(), 12u);
  EXPECT_EQ(template_.caption, "Settings");
  EXPECT_EQ(template_.items[1].className, WC_EDIT);
  EXPECT_TRUE(template_.items[1].style & (ES_AUTOHSCROLL | WS_TABSTOP));
  EXPECT_EQ(template_.items[3].className, UPDOWN_CLASS);
  // The button kind is a number in the low bits, not a flag, so it has to be masked out and
  // compared whole.
  EXPECT_EQ(template_.items[10].style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(template_.items[0].id, IDC_STATIC);

  ASSERT_TRUE(Open());
  EXPECT_TRUE(heard_.initialised);
  // Dialog units follow the font's base units: 4 horizontal units are one average letter.
  RECT units{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog_, &units));
  HDC dc = CreateCompatibleDC(nullptr);
  // A new memory DC holds the system font; the measurement only matches the dialog's units when
  // its own font is selected first.
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog_, WM_GETFONT, 0, 0)));
  SIZE letters{};
  GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  // The average letter is the width of 52 letters divided by 52, rounded to nearest in integer
  // steps. With cx at 338, 338 / 26 is 13, plus 1 is 14, halved is 7; with 312 it is 12, 13, then
  // 6.
  EXPECT_EQ(units.right, (letters.cx / 26 + 1) / 2);
  EXPECT_EQ(units.bottom, tm.tmHeight);
  RECT client;
  GetClientRect(dialog_, &client);
  RECT size{0, 0, 200, 120};
  MapDialogRect(dialog_, &size);
  // The template's size is that of the client area; caption and frame come on top, so the window
  // rectangle would not match.
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  RECT edit;
  GetWindowRect(GetDlgItem(dialog_, kName), &edit);
  POINT origin{0, 0};
  // GetWindowRect answers in screen coordinates while the template counts from the client corner,
  // so that corner is converted and subtracted below.
  ClientToScreen(dialog_, &origin);
  RECT at{40, 7, 0, 0};
  MapDialogRect(dialog_, &at);
  EXPECT_EQ(edit.left - origin.x, at.left);
  EXPECT_EQ(edit.top - origin.y, at.top);
}

TEST_F(DialogTest, BadResourceScriptsAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"1 MENU 0,0,1,1", "not a dialog"},
      {"1 DIALOG 0,0,10,10\nSTYLE WS_BOGUS\nBEGIN\nEND", "unknown name WS_BOGUS"},
      {"1 DIALOG 0,0,10,10\nBEGIN\n SLIDER 1,2,3,4,5\nEND", "unknown control SLIDER"},
      {"1 DIALOG 0,0,10\nBEGIN\nEND", "expected a comma"},
  };
  // Each script has one error, and the message only has to contain the reason, so the parser may
  // add details around it. The last case gives three numbers where four are needed and fails at
  // the missing comma.
  for (const Case& c : cases) {
    int id;
    DialogTemplate dialog;
    std::string error;
    EXPECT_FALSE(yrel::platform::ParseDialogResource(c.text, {}, id, dialog, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(DialogTest, NotTakesItsBitsFromTheKindsStyleWhereverItStands) {
  // A control kind brings default styles, and NOT must clear those as well as bits named on the
  // line. A COMBOBOX is visible by default, so NOT WS_VISIBLE before or after CBS_SIMPLE leaves
  // CBS_SIMPLE alone. The comparison is exact, which also shows that WS_CHILD is not part of the
  // parsed style.
  const struct {
    const char* line;
    DWORD style;
  } cases[] = {
      {"COMBOBOX 7, 1, 1, 30, 50, CBS_SIMPLE | NOT WS_VISIBLE", CBS_SIMPLE},
      {"COMBOBOX 7, 1, 1, 30, 50, NOT WS_VISIBLE | CBS_SIMPLE", CBS_SIMPLE},
      {"LTEXT \"a\", 7, 1, 1, 30, 8, NOT WS_VISIBLE", SS_LEFT | WS_GROUP},
      {"CTEXT \"a\", 7, 1, 1, 30, 8, WS_BORDER", SS_CENTER | WS_GROUP | WS_BORDER | WS_VISIBLE},
      {"CONTROL \"a\", 7, \"Button\", BS_AUTOCHECKBOX | NOT WS_VISIBLE, 1, 1, 30, 8", BS_AUTOCHECKBOX},
  };
  for (const auto& c : cases) {
    int id;
    DialogTemplate dialog;
    std::string error;
    ASSERT_TRUE(yrel::platform::ParseDialogResource(std::string("1 DIALOG 0,0,100,100\nBEGIN\n ") + c.line + "\nEND", {},
                                                    id, dialog, error))
        << error;
    ASSERT_EQ(dialog.items.size(), 1u);
    EXPECT_EQ(dialog.items[0].style, c.style) << c.line;
  }
}

TEST(DialogScripts, ControlTextsReadTheirEscapesAsTheResourceCompilerDoes) {
  // A byte escape names a Windows-1252 character; the text is kept in UTF-8.
  const struct {
    // The text as it stands in the script, quotes included. Octal \265 is 2 * 64 + 6 * 8 + 5 =
    // 181, or 0xB5, the micro sign, which takes the two bytes C2 B5 in UTF-8. A doubled quote and
    // a backslashed one both give a single quote.
    const char* quoted;
    const char* text;
  } cases[] = {
      {"\"XY step [\\265m]\"", "XY step [\xC2\xB5m]"},
      {"\"5 \\xB5m\"", "5 \xC2\xB5m"},
      {"\"a\\tb\\nc\"", "a\tb\nc"},
      {"\"say \\\"hi\\\" \"\"twice\"\"\"", "say \"hi\" \"twice\""},
      {"\"C:\\\\Data\"", "C:\\Data"},
  };
  for (const auto& c : cases) {
    int id;
    DialogTemplate dialog;
    std::string error;
    ASSERT_TRUE(yrel::platform::ParseDialogResource(
        std::string("1 DIALOG 0,0,100,100\nBEGIN\n LTEXT ") + c.quoted + ", 7, 1, 1, 30, 8\nEND", {}, id, dialog, error))
        << error;
    ASSERT_EQ(dialog.items.size(), 1u);
    EXPECT_EQ(dialog.items[0].text, c.text) << c.quoted;
  }
}

TEST_F(DialogTest, AddedScriptsAreKeptUnderTheirIdAndBadOnesAreNot) {
  // The address of this static serves as a module handle of the test's own, so the ids used here
  // can't meet those registered for another module.
  static int moduleTag;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(&moduleTag);
  EXPECT_TRUE(yrel::platform::AddDialogScript(
      module, "7301 DIALOGEX 0, 0, 90, 40\nCAPTION \"Kept\"\nBEGIN\n EDITTEXT 1001, 7, 7, 60, 14\nEND"));
  const DialogTemplate* kept = yrel::platform::FindDialogResource(module, MAKEINTRESOURCEA(7301));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->caption, "Kept");
  ASSERT_EQ(kept->items.size(), 1u);
  EXPECT_EQ(kept->items[0].id, 1001);
  // The size lacks its fourth number. The lookup below then has to find nothing: a refused script
  // must not leave a half-read template behind.
  EXPECT_FALSE(yrel::platform::AddDialogScript(module, "7302 DIALOG 0,0,10\nBEGIN\nEND"));
  EXPECT_EQ(yrel::platform::FindDialogResource(module, MAKEINTRESOURCEA(7302)), nullptr);
}

TEST_F(DialogTest, APushLikeCheckBoxKeepsItsStyle) {
  static int moduleTag;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(&moduleTag);
  ASSERT_TRUE(yrel::platform::AddDialogScript(
      module, "7303 DIALOGEX 0, 0, 90, 40\nBEGIN\n CONTROL \"Select >>\", 1002, \"Button\", "
              "BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 7, 7, 50, 11\nEND"));
  const DialogTemplate* kept = yrel::platform::FindDialogResource(module, MAKEINTRESOURCEA(7303));
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->items.size(), 1u);
  // BS_AUTOCHECKBOX is a value in the low four bits, while BS_PUSHLIKE is a separate flag above
  // them, so each needs its own check.
  EXPECT_EQ(kept->items[0].style & 0xF, static_cast<DWORD>(BS_AUTOCHECKBOX));
  EXPECT_NE(kept->items[0].style & BS_PUSHLIKE, 0u);
}

// A drop-down combo box made or moved with its list's height (a scroll bar
// for the list among its styles) stays as high as its field and shows no
// scroll bar; a simple one takes the height it is given.
TEST_F(DialogTest, ADropDownComboBoxKeepsItsFieldHeightAndNoScrollBar) {
  ASSERT_NE(Open(), nullptr);
  const struct {
    DWORD style;
    bool field;
  } cases[] = {{CBS_DROPDOWNLIST | WS_VSCROLL, true}, {CBS_DROPDOWN | WS_VSCROLL, true}, {CBS_SIMPLE, false}};
  for (const auto& c : cases) {
    // For a child window the menu argument carries the control id. The box is made 90 high, so the
    // first move below repeats the height it was created with and the second changes it.
    HWND combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | c.style, 5, 5, 120, 90, dialog_,
                                 reinterpret_cast<HMENU>(900), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    // An index of -1 asks for the height of the selection field instead of a list row. If the
    // answer is 15, a drop-down box must stay 21 high whether it is given 90 or 140.
    const int field = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
    for (int height : {90, 140}) {
      MoveWindow(combo, 5, 5, 120, height, TRUE);
      RECT window{}, client{};
      GetWindowRect(combo, &window);
      GetClientRect(combo, &client);
      EXPECT_EQ(window.bottom - window.top, c.field ? field : height) << c.style << " moved to " << height;
      // A vertical scroll bar would take its width from the client area, so equal widths show that
      // there is none.
      EXPECT_EQ(client.right, window.right - window.left) << c.style << ": no scroll bar beside the field";
      if (c.field) {
        RECT dropped{};
        ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
        // The dropped-down rectangle starts at the top of the window, so it takes in the field as
        // well as the list under it.
        EXPECT_EQ(dropped.top, window.top);
        EXPECT_EQ(dropped.bottom - dropped.top, height) << "the height given is the dropped-down box's";
      }
    }
    DestroyWindow(combo);
  }
}

// An open drop-down list takes Enter and Escape from the dialog's keys: they
// choose from it or leave it, and press no button; shut, the keys press the
// dialog's buttons again.
TEST_F(DialogTest, AnOpenDropDownListTakesEnterAndEscapeFromTheDialog) {
  ASSERT_NE(Open(), nullptr);
  HWND kind = GetDlgItem(dialog_, kKind);
  SetFocus(kind);
  // Keys go through IsDialogMessage, as in a dialog's message loop, because that is where Enter
  // and Escape would be turned into button presses. Sending them straight to the combo box would
  // miss the conflict.
  const auto key = [&](WPARAM vk) {
    MSG msg{kind, WM_KEYDOWN, vk, 1, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageA(dialog_, &msg));
  };
  // Both rounds start at item 0 and press Down, which moves to 1. Enter keeps 1; Escape goes back
  // to 0.
  const struct {
    WPARAM key;
    int selected;
  } cases[] = {{VK_RETURN, 1}, {VK_ESCAPE, 0}};
  for (const auto& c : cases) {
    SendMessageA(kind, CB_SETCURSEL, 0, 0);
    // The log is emptied for each round, or the close-up heard in the first would satisfy the
    // check in the second.
    heard_.commands.clear();
    key(VK_F4);
    ASSERT_TRUE(SendMessageA(kind, CB_GETDROPPEDSTATE, 0, 0));
    key(VK_DOWN);
    key(c.key);
    EXPECT_FALSE(SendMessageA(kind, CB_GETDROPPEDSTATE, 0, 0)) << c.key;
    EXPECT_EQ(SendMessageA(kind, CB_GETCURSEL, 0, 0), c.selected) << c.key;
    EXPECT_FALSE(HeardCommand(IDOK, BN_CLICKED) || HeardCommand(IDCANCEL, BN_CLICKED)) << c.key << " pressed a button";
    EXPECT_TRUE(HeardCommand(kKind, CBN_CLOSEUP)) << c.key;
  }
  key(VK_ESCAPE);
  EXPECT_TRUE(HeardCommand(IDCANCEL, BN_CLICKED)) << "a shut list leaves Escape to the dialog";
}

TEST_F(DialogTest, ControlsAnswerMessagesAndNotifyTheDialog) {
  ASSERT_TRUE(Open());
  HWND name = GetDlgItem(dialog_, kName);
  // An edit: typing sets the modify flag and reports changes; setting the text clears it.
  SendMessageA(name, WM_CHAR, 'a', 0);
  SendMessageA(name, WM_CHAR, 'b', 0);
  SendMessageA(name, WM_CHAR, '\b', 0);
  EXPECT_EQ(WindowTextOf(name), "a");
  EXPECT_TRUE(SendMessageA(name, EM_GETMODIFY, 0, 0));
  EXPECT_TRUE(HeardCommand(kName, EN_CHANGE));
  SetDlgItemTextA(dialog_, kName, "Sample");
  EXPECT_FALSE(SendMessageA(name, EM_GETMODIFY, 0, 0));
  // A numbers-only edit refuses letters.
  HWND count = GetDlgItem(dialog_, kCount);
  // The field is emptied first, so that the 7 typed below is its whole text and the refused letter
  // can't hide among other digits.
  SetDlgItemTextA(dialog_, kCount, "");
  SendMessageA(count, WM_CHAR, 'x', 0);
  SendMessageA(count, WM_CHAR, '7', 0);
  BOOL ok = FALSE;
  EXPECT_EQ(GetDlgItemInt(dialog_, kCount, &ok, FALSE), 7u);
  EXPECT_TRUE(ok);
  // A drop-down list: selection by message, by key (notifying), find by prefix and exact text.
  HWND kind = GetDlgItem(dialog_, kKind);
  EXPECT_EQ(SendMessageA(kind, CB_GETCOUNT, 0, 0), 3);
  // Starting after index -1 searches from the top. The match ignores case and needs only the
  // beginning, so "li" finds Line at 1; the exact search refuses "Lin".
  EXPECT_EQ(SendMessageA(kind, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("li")), 1);
  EXPECT_EQ(SendMessageA(kind, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Lin")), CB_ERR);
  // The 77 marks Frame at index 2. Down moves the selection from 1 to 2, and reading 77 back shows
  // that data and selection belong to the same item.
  SendMessageA(kind, CB_SETITEMDATA, 2, 77);
  SendMessageA(kind, CB_SETCURSEL, 1, 0);
  EXPECT_FALSE(HeardCommand(kKind, CBN_SELCHANGE)) << "a selection by message is not reported";
  SendMessageA(kind, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(HeardCommand(kKind, CBN_SELCHANGE));
  EXPECT_EQ(SendMessageA(kind, CB_GETITEMDATA, SendMessageA(kind, CB_GETCURSEL, 0, 0), 0), 77);
  EXPECT_EQ(WindowTextOf(kind), "Frame");
  // A sorted list box keeps order and item data through inserts.
  HWND list = GetDlgItem(dialog_, kList);
  // The order ignores case: alexa, BODIPY, cy5. Sorting by byte value would put BODIPY first, as
  // capitals come before small letters.
  for (const char* s : {"cy5", "alexa", "BODIPY"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char text[32];
  SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "alexa");
  SendMessageA(list, LB_SETITEMDATA, 2, 5);
  // The click lands one pixel into the third row: with rows 13 high, y is 27 and the row covers 26
  // to 38.
  SendMessageA(list, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 2 * SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) + 1));
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(HeardCommand(kList, LBN_SELCHANGE));
  // Auto radio buttons check one of their group.
  Click(GetDlgItem(dialog_, kRadioA));
  Click(GetDlgItem(dialog_, kRadioB));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioA), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioB), static_cast<UINT>(BST_CHECKED));
  Click(GetDlgItem(dialog_, kCheck));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(HeardCommand(kCheck, BN_CLICKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioB), static_cast<UINT>(BST_CHECKED)) << "the check box is in another group";
  // A slider reports its moves as scrolls.
  HWND slider = GetDlgItem(dialog_, kSlider);
  SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  // Right moves the slider one line, from 0 to 1, and End takes it to the top of its range at 10.
  // Each key has to be reported with its own scroll code, in this order.
  SendMessageA(slider, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(slider, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 10);
  ASSERT_GE(heard_.scrolls.size(), 2u);
  EXPECT_EQ(heard_.scrolls[0].first, static_cast<UINT>(TB_LINEDOWN));
  EXPECT_EQ(heard_.scrolls[1].first, static_cast<UINT>(TB_BOTTOM));
}

TEST_F(DialogTest, UpDownStepsItsBuddyAndAcceleratesWhileHeld) {
  ASSERT_TRUE(Open());
  HWND spin = GetDlgItem(dialog_, kSpin);
  // Each entry pairs the seconds held with the step from then on: 1 at once, 5 after two seconds.
  UDACCEL accel[] = {{0, 1}, {2, 5}};
  SendMessageA(spin, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel));
  // Setting the position also writes it into the count field, through UDS_SETBUDDYINT.
  SendMessageA(spin, UDM_SETPOS32, 0, 10);
  EXPECT_EQ(WindowTextOf(GetDlgItem(dialog_, kCount)), "10");
  // Holding the upper arrow: one step at once, then, after a pause, repeats
  // on the timer; after two seconds the steps grow.
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 1));
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 11);
  // The test moves time itself, and DrainQueue then lets the due timer messages run. After 300 ms
  // there is no repeat yet; at 400 and 500 ms there has been one more step each.
  yrel::platform::win::AdvanceManualClock(300);
  DrainQueue();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 11) << "a click held under the pause steps once";
  yrel::platform::win::AdvanceManualClock(100);
  DrainQueue();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 12);
  yrel::platform::win::AdvanceManualClock(100);
  DrainQueue();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 13);
  yrel::platform::win::AdvanceManualClock(2000);
  DrainQueue();
  int held = static_cast<int>(SendMessageA(spin, UDM_GETPOS32, 0, 0));
  // How many repeats come out of one long advance is left open, so only the size of the steps is
  // checked: 18 or 23 would do. This needs the value to stay short of the limit, as a step cut off
  // at 50 would make the difference 37.
  EXPECT_EQ((held - 13) % 5, 0) << held;
  EXPECT_GT(held, 13);
  SendMessageA(spin, WM_LBUTTONUP, 0, MAKELPARAM(2, 1));
  yrel::platform::win::AdvanceManualClock(1000);
  DrainQueue();
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), held) << "releasing stops the repeats";
  EXPECT_FALSE(heard_.notifies.empty());
  EXPECT_EQ(heard_.notifies.front(), static_cast<UINT>(UDN_DELTAPOS));
  // The range holds, and typing into the buddy moves the position.
  SetDlgItemTextA(dialog_, kCount, "49");
  // The first click must start from the typed 49 and reach 50; the second must stay there. A spin
  // that ignored the field would go on from the held value instead.
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 1));
  SendMessageA(spin, WM_LBUTTONUP, 0, MAKELPARAM(2, 1));
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 1));
  SendMessageA(spin, WM_LBUTTONUP, 0, MAKELPARAM(2, 1));
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 50);
}

TEST_F(DialogTest, KeyboardMovesFocusAndPressesTheDefaultButton) {
  ASSERT_TRUE(Open());
  HWND first = GetFocus();
  EXPECT_EQ(first, GetDlgItem(dialog_, kName)) << "WM_INITDIALOG returned TRUE: focus on the first tab stop";
  SetDlgItemTextA(dialog_, kCount, "12");
  MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_TRUE(IsDialogMessageA(dialog_, &tab));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, kCount));
  // A field tabbed into has its text selected, so typing replaces it.
  EXPECT_EQ(SendDlgItemMessageA(dialog_, kCount, EM_GETSEL, 0, 0), MAKELRESULT(0, 2));
  SendDlgItemMessageA(dialog_, kCount, WM_CHAR, '5', 0);
  EXPECT_EQ(GetDlgItemInt(dialog_, kCount, nullptr, FALSE), 5u);
  SetDlgItemTextA(dialog_, kName, "Enter");
  // The focus is in the count field, not on a button, so Enter has to reach OK as the dialog's
  // default button. The name it reads shows that the full OK path in SettingsProc ran.
  MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_TRUE(IsDialogMessageA(dialog_, &enter));
  EXPECT_TRUE(HeardCommand(IDOK, BN_CLICKED));
  EXPECT_EQ(heard_.nameAtOk, "Enter");
}

// Controls that live in a child window with the control-parent style (a
// control host, a frame of controls) take their turn with Tab in the
// dialog's order; the child itself is no stop, nor is a hidden one's content.
TEST_F(DialogTest, TabReachesTheControlsInsideControlParentsInTheirOrder) {
  ASSERT_TRUE(Open());
  // The host is created after the template's controls and so comes last in the tab order. It
  // carries WS_TABSTOP itself, yet must give way to the control inside it.
  HWND host = CreateWindowExA(WS_EX_CONTROLPARENT, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 200, 200, 40,
                              dialog_, nullptr, nullptr, nullptr);
  HWND inner = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 90, 20, host, nullptr, nullptr,
                               nullptr);
  HWND hidden = CreateWindowExA(WS_EX_CONTROLPARENT, "STATIC", "", WS_CHILD, 0, 240, 200, 40, dialog_, nullptr,
                                nullptr, nullptr);
  // This edit has WS_VISIBLE of its own; only its parent is hidden. Looking at the control's style
  // alone would wrongly make it a stop.
  HWND unseen = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 90, 20, hidden, nullptr,
                                nullptr, nullptr);
  std::vector<HWND> order;
  HWND at = GetNextDlgTabItem(dialog_, nullptr, FALSE);
  // The walk ends when it comes round to the first stop. The limit of 20 ends it even if the order
  // ran in a circle that never returned there.
  for (int i = 0; i < 20 && at && (order.empty() || at != order.front()); ++i, at = GetNextDlgTabItem(dialog_, at, FALSE))
    order.push_back(at);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), inner) << "the host, made last, holds the last stop";
  EXPECT_EQ(std::count(order.begin(), order.end(), host), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), unseen), 0);
  EXPECT_EQ(GetNextDlgTabItem(dialog_, inner, FALSE), order.front());
  EXPECT_EQ(GetNextDlgTabItem(dialog_, inner, TRUE), order[order.size() - 2]);
  // Tab from the nested field goes on to the dialog's first stop.
  SetFocus(inner);
  MSG tab{inner, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_TRUE(IsDialogMessageA(dialog_, &tab));
  EXPECT_EQ(GetFocus(), order.front());
}

TEST_F(DialogTest, ModalDialogIsAnsweredByTheUiResponderWithoutBlocking) {
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    EXPECT_EQ(call.kind, yrel::platform::UiKind::Dialog);
    // The responder runs while the dialog is open and before its answer is pressed, so it can fill
    // in fields that SettingsProc then reads on OK.
    SetDlgItemTextA(call.window, kName, "From the script");
    answer.result = IDOK;
    return answer;
  });
  INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCE(300), nullptr, SettingsProc, 0);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(heard_.nameAtOk, "From the script");
  // Taking the calls also empties the record, so a later count starts from zero.
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, "Settings");
  // Without a script the dialog is cancelled.
  yrel::platform::ClearUiScript();
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(300), nullptr, SettingsProc, 0), IDCANCEL);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(999), nullptr, SettingsProc, 0), -1) << "no such resource";
}

// How a dialog under test closes itself before the runner presses anything.
enum class SelfClose { None, InInit, PostedFromInit, WhileAnswered };
// Read by both SelfClosingProc and the responder lambda, neither of which can be handed the test
// case. It has to be set before the dialog is opened.
SelfClose selfClose = SelfClose::None;

// Adds the ways of closing early to SettingsProc. IDRETRY is handled here and never passed on, so
// it does not show up in heard->commands.
INT_PTR CALLBACK SelfClosingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && selfClose == SelfClose::InInit) EndDialog(dialog, IDRETRY);
  // The posted command is not handled during WM_INITDIALOG; it waits in the queue, so the dialog
  // must work through its messages before an answer is pressed.
  if (message == WM_INITDIALOG && selfClose == SelfClose::PostedFromInit)
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDRETRY, BN_CLICKED), 0);
  if (message == WM_COMMAND && LOWORD(wParam) == IDRETRY) {
    EndDialog(dialog, IDRETRY);
    return TRUE;
  }
  return SettingsProc(dialog, message, wParam, lParam);
}

TEST_F(DialogTest, ADialogThatClosedItselfTakesNoScriptedPress) {
  // The first three dialogs are over before anyone is asked, so no call is recorded and a script's
  // answer stays unused. In the last the responder has been called, which counts as one call, but
  // its OK comes after the dialog has ended with IDRETRY.
  struct Case {
    SelfClose how;
    bool responder;       // else a script of one answer
    size_t callsExpected;  // dialog calls recorded for the self-closing dialog
  } cases[] = {{SelfClose::InInit, false, 0},
               {SelfClose::PostedFromInit, false, 0},
               {SelfClose::InInit, true, 0},
               {SelfClose::WhileAnswered, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    // The log is reset in place, so the global heard still points at it.
    heard_ = Heard{};
    selfClose = c.how;
    if (c.responder) {
      yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
        if (selfClose == SelfClose::WhileAnswered) SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(IDRETRY, BN_CLICKED), 0);
        yrel::platform::UiAnswer answer;
        answer.result = IDOK;
        return answer;
      });
    } else {
      yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDOK}});
    }
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(300), nullptr, SelfClosingProc, 0), IDRETRY);
    EXPECT_FALSE(HeardCommand(IDOK, BN_CLICKED)) << "OK pressed on a closed dialog";
    EXPECT_EQ(yrel::platform::TakeUiCalls().size(), c.callsExpected);
    if (!c.responder) {
      // The unused answer is the next dialog's.
      selfClose = SelfClose::None;
      EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(300), nullptr, SelfClosingProc, 0), IDOK);
      EXPECT_TRUE(HeardCommand(IDOK, BN_CLICKED));
      auto calls = yrel::platform::TakeUiCalls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_TRUE(calls[0].scripted);
    }
    yrel::platform::ClearUiScript();
  }
  selfClose = SelfClose::None;
}

TEST_F(DialogTest, APopUpOpensInsideTheWorkAreaWhereverItsTemplatePlacesIt) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  struct Case {
    int x, y;           // the template's place, dialog units
    bool keepsItsPlace;  // already on the screen
  };
  // Below the screen (the hardware error log's own template), right of it,
  // above and left of it, and one that fits where it is.
  const Case cases[] = {{0, 1000, false}, {3000, 20, false}, {-400, -300, false}, {10, 10, true}};
  // Each case registers its template under a number of its own, 7400 to 7403, so no lookup can
  // return the one before.
  int id = 7400;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const std::string script = "IDD_PLACED DIALOGEX " + std::to_string(c.x) + ", " + std::to_string(c.y) +
                               ", 137, 199\nSTYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\nCAPTION \"Placed\"\n"
                               "FONT 8, \"MS Sans Serif\"\nBEGIN\nEND";
    DialogTemplate placed;
    int parsed = 0;
    std::string error;
    ASSERT_TRUE(yrel::platform::ParseDialogResource(script, {{"IDD_PLACED", id}}, parsed, placed, error)) << error;
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(id), placed);
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCE(id), nullptr, SettingsProc, 0);
    ASSERT_NE(dialog, nullptr);
    RECT shown{};
    GetWindowRect(dialog, &shown);
    EXPECT_GE(shown.left, work.left);
    EXPECT_GE(shown.top, work.top);
    EXPECT_LE(shown.right, work.right);
    EXPECT_LE(shown.bottom, work.bottom);
    RECT units{c.x, c.y, 0, 0};
    MapDialogRect(dialog, &units);
    // Compares whether the dialog stands exactly where the template puts it with whether it
    // should. A dialog that already fits must not be moved, and one off the screen must be.
    EXPECT_EQ(shown.left == units.left && shown.top == units.top, c.keepsItsPlace)
        << "at " << shown.left << ", " << shown.top << ", the template's place " << units.left << ", " << units.top;
    // The handle is held only here, not in dialog_, so TearDown would not destroy this window.
    DestroyWindow(dialog);
    ++id;
  }
}

}  // namespace

TEST(DialogScripts, ADialogCompiledIntoTheModuleIsFoundByItsNumber) {
  static const char kCompiled[] =
      "301 DIALOGEX 0, 0, 120, 40\nCAPTION \"Compiled\"\nBEGIN\n    LTEXT \"Text\", 1001, 5, 5, 90, 10\nEND";
  HMODULE self = GetModuleHandleA(nullptr);
  // The entry carries the dialog as script text, and its length leaves out the terminating zero.
  // FindDialogResource has to turn that text into a template without an AddDialogScript call.
  const yrel::platform::ResourceEntry entry{5, nullptr, 301, nullptr, reinterpret_cast<const unsigned char*>(kCompiled),
                                            sizeof kCompiled - 1};
  yrel::platform::ResourceRegistration registration(self, &entry, 1);
  const DialogTemplate* dialog = yrel::platform::FindDialogResource(self, MAKEINTRESOURCE(301));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption, "Compiled");
  ASSERT_EQ(dialog->items.size(), 1u);
  EXPECT_EQ(dialog->items[0].id, 1001);
  EXPECT_EQ(yrel::platform::FindDialogResource(self, MAKEINTRESOURCE(302)), nullptr);
}
