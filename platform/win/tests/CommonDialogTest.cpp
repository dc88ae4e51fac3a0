// Common dialogs answered through the UI service.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

// Each test scripts what the user would do, calls the real dialog function and then checks the
// record it filled and the calls the UI service logged. Script, responder and log live outside the
// fixture, so whatever a test leaves behind would reach the next one.
class CommonDialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    yrel::platform::ClearUiScript();
    // Taking the calls also empties the log, which is why tests can expect exactly one call after
    // each dialog. The result is dropped here on purpose.
    yrel::platform::TakeUiCalls();
  }
  // Queues a single answer for the next dialog. The meaning of number depends on the dialog: a
  // file dialog takes it as the filter index, a font dialog as the height. Only the colour dialog
  // test sets color.
  static void Script(int result, const std::string& text, int number = 0, COLORREF color = 0) {
    yrel::platform::UiAnswer a;
    a.result = result;
    a.text = text;
    a.number = number;
    a.color = color;
    yrel::platform::SetUiScript({a});
  }
};

TEST_F(CommonDialogTest, FileDialogsFillTheRecordFromTheAnswer) {
  char file[64] = "";
  char title[32] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  // Pairs of label and pattern, each ended by a zero, with an empty string closing the list. The
  // literal must keep its embedded zeros, so it can't pass through a plain std::string conversion.
  ofn.lpstrFilter = "Images (*.lsm)\0*.lsm\0All files\0*.*\0\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof(title);
  ofn.lpstrDefExt = "lsm";
  ofn.nFilterIndex = 1;
  // The name has no extension and the filter index differs from the 1 in the record, so both
  // changes can be seen afterwards.
  Script(IDOK, "C:\\GUIDED\\scan7", 2);
  ASSERT_TRUE(GetSaveFileNameA(&ofn));
  EXPECT_STREQ(file, "C:\\GUIDED\\scan7.lsm") << "the default extension is added";
  EXPECT_STREQ(title, "scan7.lsm");
  // Offsets count characters from the start of the path: "C:\GUIDED\" is 10 long, and "scan7."
  // adds 6 more to reach the extension at 16.
  EXPECT_EQ(ofn.nFileOffset, 10);  // "scan7.lsm"
  EXPECT_EQ(ofn.nFileExtension, 16);  // "lsm"
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::SaveFile);
  // The service gets the filter as one string, with bars where the record has zeros and no bar at
  // the end.
  EXPECT_EQ(calls[0].text, "Images (*.lsm)|*.lsm|All files|*.*");

  // Cancelled, and a buffer too small for the answer.
  Script(0, "");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  // Cancelling also returns FALSE, so the extended error of 0 is all that tells it from a failure.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // The array still has 64 bytes; only the size told to the dialog shrinks. The answer below needs
  // 18 characters and a zero.
  ofn.nMaxFile = 8;
  Script(IDOK, "C:\\a\\long\\path.lsm");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // nMaxFile is still 8 here, yet the error must name the structure size.
  ofn.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(CommonDialogTest, AMultipleSelectionListsTheFolderAndEachNameEndedByTwoZeros) {
  // The service answers with whole paths, one per line. The call turns them into the folder
  // followed by bare names, and a file from another folder keeps its whole path. One file alone
  // stays an ordinary path.
  struct Case {
    const char* answer;
    DWORD flags;
    // Built with an explicit length because a C string would stop at the first zero. For the first
    // case "C:\Data" takes 8 with its zero, each name 6, and the closing zero makes 21.
    std::string expected;  // the buffer up to and with its final zeros
    // The result is 8 in every case: the first name follows either the folder's zero or, for a
    // single path, its last backslash.
    WORD offset;
  } cases[] = {
      {"C:\\Data\\a.fcs\nC:\\Data\\b.fcs", OFN_ALLOWMULTISELECT | OFN_EXPLORER,
       std::string("C:\\Data\0a.fcs\0b.fcs\0\0", 21), 8},
      {"C:\\Data\\a.fcs\nD:\\Other\\c.fcs\n", OFN_ALLOWMULTISELECT | OFN_EXPLORER,
       std::string("C:\\Data\0a.fcs\0D:\\Other\\c.fcs\0\0", 30), 8},
      {"C:\\Data\\a.fcs", OFN_ALLOWMULTISELECT | OFN_EXPLORER, std::string("C:\\Data\\a.fcs\0", 14), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    char file[128];
    // Filled with a letter other than zero, so that each zero found later must have been written
    // by the call.
    std::memset(file, 'x', sizeof file);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    ofn.Flags = c.flags;
    Script(IDOK, c.answer);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file, c.expected.size()), c.expected);
    EXPECT_EQ(ofn.nFileOffset, c.offset);
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].style & OFN_ALLOWMULTISELECT, static_cast<UINT>(OFN_ALLOWMULTISELECT));
  }
  // A buffer too small for the list asks for its size.
  char small[12] = {};
  // The same two files as in the first case, which need 21 bytes, against a buffer of 12.
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFile = small;
  ofn.nMaxFile = sizeof(small);
  ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
  Script(IDOK, "C:\\Data\\a.fcs\nC:\\Data\\b.fcs");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // On this error the first two bytes of the buffer hold the needed size as a WORD instead of
  // text, so the buffer must not be read as a path.
  EXPECT_EQ(*reinterpret_cast<WORD*>(small), 21);
}

TEST_F(CommonDialogTest, ColourKeepsTheCustomColoursAndFontTakesFaceAndHeight) {
  COLORREF custom[16];
  // Sixteen different greys, so that a changed or shifted entry would show.
  for (int i = 0; i < 16; ++i) custom[i] = RGB(i, i, i);
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof(cc);
  cc.lpCustColors = custom;
  cc.rgbResult = RGB(1, 2, 3);
  cc.Flags = CC_RGBINIT;
  Script(IDOK, "", 0, RGB(10, 20, 30));
  ASSERT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
  // The answer changes only rgbResult; the caller's array has to come back as it was.
  EXPECT_EQ(custom[15], RGB(15, 15, 15));

  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "Arial");
  // A negative height is the character height in pixels. It starts at a value other than the
  // answer's, so the change is visible.
  font.lfHeight = -11;
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof(cf);
  cf.lpLogFont = &font;
  Script(IDOK, "Courier New", -16);
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_STREQ(font.lfFaceName, "Courier New");
  EXPECT_EQ(font.lfHeight, -16);
  // The point size is in tenths of a point: 16 pixels at 96 per inch are 16 * 72 / 96 = 12 points,
  // hence 120.
  EXPECT_EQ(cf.iPointSize, 120);
}

// What a font dialog shows: each common control's presence and visibility,
// and the entries of the face list.
struct FontDialogSeen {
  DWORD flags = 0;
  std::vector<std::pair<int, int>> controls;  // id, 0 absent / 1 hidden / 2 shown
  std::vector<std::string> faces;
  // The text of the chosen entry in the size list; it stays empty if the dialog has no such
  // control.
  std::string selectedSize;
};

// Runs the font dialog with a responder that looks at the live window while ChooseFontA is still
// inside its call, the only time the controls exist. It can pick a face the way a user would, then
// ends the dialog with the given result.
FontDialogSeen RunFont(CHOOSEFONTA& cf, int result, const char* pickFace, BOOL* chosen) {
  FontDialogSeen seen;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    seen.flags = call.style;
    for (int id : {stc1, cmb1, stc2, cmb2, stc3, cmb3, IDOK, IDCANCEL, grp2, stc5}) {
      HWND control = GetDlgItem(call.window, id);
      // Reads the control's own style bit. IsWindowVisible would also depend on the parent, and so
      // could report a shown control as hidden.
      seen.controls.emplace_back(id, !control ? 0 : (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) ? 2 : 1);
    }
    HWND faces = GetDlgItem(call.window, cmb1);
    for (LRESULT i = 0; faces && i < SendMessageA(faces, CB_GETCOUNT, 0, 0); ++i) {
      char text[64] = {};
      SendMessageA(faces, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      seen.faces.push_back(text);
    }
    if (HWND sizes = GetDlgItem(call.window, cmb3)) {
      char text[16] = {};
      SendMessageA(sizes, CB_GETLBTEXT, SendMessageA(sizes, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
      seen.selectedSize = text;
    }
    // The search starts before the first entry and needs the whole name to match. CB_SETCURSEL
    // sends no selection notice, so the dialog has to read the choice when it closes.
    if (faces && pickFace)
      SendMessageA(faces, CB_SETCURSEL, SendMessageA(faces, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(pickFace)), 0);
    // Only the result is answered, without text or number, so the face and height in the LOGFONT
    // must come from the controls.
    a.result = result;
    return a;
  });
  *chosen = ChooseFontA(&cf);
  // The responder holds references to seen and to the parameters, so it must be dropped before
  // this function returns.
  yrel::platform::ClearUiScript();
  return seen;
}

TEST_F(CommonDialogTest, FontDialogShowsTheCallersTemplateOrTheCommonLayout) {
  // The template leaves out the style controls and hides the size and sample ones. The dialog must
  // cope with both: an absent control reads as 0 in the cases below, a hidden one as 1.
  ASSERT_TRUE(yrel::platform::AddDialogScript(nullptr, R"(4711 DIALOGEX 0, 0, 200, 100
CAPTION "Font"
BEGIN
    LTEXT "&Font:", 1088, 6, 3, 40, 9
    COMBOBOX 1136, 6, 13, 94, 54, CBS_SIMPLE | WS_VSCROLL
    LTEXT "&Size:", 1090, 110, 3, 30, 9, NOT WS_VISIBLE
    COMBOBOX 1138, 110, 13, 32, 54, CBS_SIMPLE | NOT WS_VISIBLE
    DEFPUSHBUTTON "&OK", 1, 150, 6, 40, 14
    PUSHBUTTON "&Cancel", 2, 150, 23, 40, 14
    CTEXT "AaBbYyZz", 1092, 10, 70, 100, 20, NOT WS_VISIBLE
END
)"));
  // The Cancel case also picks "Courier New" but expects "Times New Roman", which shows that a
  // choice reaches the caller's record only on OK.
  const struct {
    const char* what;
    DWORD flags;
    LPCSTR name;
    int result;
    const char* pick;
    BOOL chosen;
    const char* face;
    LONG height;
    std::vector<std::pair<int, int>> controls;
  } cases[] = {
      {"the template, OK", CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT, MAKEINTRESOURCEA(4711), IDOK, "Courier New",
       TRUE, "Courier New", -16,
       {{stc1, 2}, {cmb1, 2}, {stc2, 0}, {cmb2, 0}, {stc3, 1}, {cmb3, 1}, {IDOK, 2}, {IDCANCEL, 2}, {grp2, 0}, {stc5, 1}}},
      {"the template, Cancel", CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT, MAKEINTRESOURCEA(4711), 0, "Courier New",
       FALSE, "Times New Roman", -16,
       {{stc1, 2}, {cmb1, 2}, {stc2, 0}, {cmb2, 0}, {stc3, 1}, {cmb3, 1}, {IDOK, 2}, {IDCANCEL, 2}, {grp2, 0}, {stc5, 1}}},
      {"the common layout", CF_INITTOLOGFONTSTRUCT, nullptr, IDOK, "Arial", TRUE, "Arial", -16,
       {{stc1, 2}, {cmb1, 2}, {stc2, 2}, {cmb2, 2}, {stc3, 2}, {cmb3, 2}, {IDOK, 2}, {IDCANCEL, 2}, {grp2, 2}, {stc5, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LOGFONTA font{};
    std::strcpy(font.lfFaceName, "Times New Roman");
    font.lfHeight = -16;
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof(cf);
    cf.lpLogFont = &font;
    cf.Flags = c.flags;
    cf.lpTemplateName = c.name;
    BOOL chosen = FALSE;
    const FontDialogSeen seen = RunFont(cf, c.result, c.pick, &chosen);
    EXPECT_EQ(seen.flags, c.flags);
    EXPECT_EQ(seen.controls, c.controls);
    EXPECT_EQ(seen.faces, (std::vector<std::string>{"Arial", "Courier New", "MS Sans Serif", "Times New Roman"}));
    // This holds for the template cases too, where the size list is hidden: it is still filled and
    // selected, and so the height comes back as -16 on OK.
    EXPECT_EQ(seen.selectedSize, "12") << "the starting height (-16 pixels) as points";
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_STREQ(font.lfFaceName, c.face);
    EXPECT_EQ(font.lfHeight, c.height);
  }
  LOGFONTA font{};
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof(cf);
  cf.lpLogFont = &font;
  cf.Flags = CF_ENABLETEMPLATE;
  // Templates added by other tests stay for the process: an id none adds.
  cf.lpTemplateName = MAKEINTRESOURCEA(4790);
  EXPECT_FALSE(ChooseFontA(&cf));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_FINDRESFAILURE)) << "a template the module lacks";
}

// A hook that keeps what it was told and refuses the first file OK.
struct HookLog {
  std::vector<std::string> events;
  // Counts down at each file OK, which is refused while the count is above zero. Tests that want
  // the first OK to pass set it to 0.
  int refusals = 1;
};
// The hook is a plain function that finds its log here. It doesn't check for null, so it may only
// run while a HookedFileDialogTest is set up.
HookLog* g_log = nullptr;

// Logs each notice in the order it arrives. WM_INITDIALOG brings the caller's record itself in
// lParam, while later notices bring an OFNOTIFY that points to it.
UINT_PTR CALLBACK RecordingHook(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<LPOPENFILENAMEA>(lParam);
    g_log->events.push_back("init " + std::to_string(ofn->lCustData));
    // Tests read this text back to learn that hwnd is the window holding the template's controls.
    SetDlgItemTextA(hwnd, 500, "from the hook");
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  auto* notice = reinterpret_cast<LPOFNOTIFYA>(lParam);
  char text[MAX_PATH] = {};
  // The notice comes from the file dialog, which for an Explorer-style child template is a
  // different window from hwnd. The CDM_ messages below must go to the dialog.
  HWND dialog = notice->hdr.hwndFrom;
  switch (notice->hdr.code) {
    case CDN_INITDONE:
      g_log->events.push_back("initdone");
      SendMessageA(dialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>("C&hoose"));
      // Record sets no default extension, so it is this message that turns a typed "d" into
      // "d.dat".
      SendMessageA(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>("dat"));
      break;
    case CDN_SELCHANGE:
      SendMessageA(dialog, CDM_GETSPEC, sizeof text, reinterpret_cast<LPARAM>(text));
      g_log->events.push_back(std::string("select ") + text);
      break;
    case CDN_FOLDERCHANGE:
      SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(text));
      g_log->events.push_back("folder " + std::filesystem::path(text).filename().string());
      break;
    // The record already holds the new filter index when this notice arrives.
    case CDN_TYPECHANGE: g_log->events.push_back("type " + std::to_string(notice->lpOFN->nFilterIndex)); break;
    case CDN_FILEOK:
      g_log->events.push_back(std::string("ok ") + std::filesystem::path(notice->lpOFN->lpstrFile).filename().string());
      if (g_log->refusals-- > 0) {
        // A dialog procedure's return value only says that the message was handled. The refusal
        // itself is the non-zero DWLP_MSGRESULT, so both this line and the TRUE are needed.
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 1);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// Gives each test a real folder with known files, a hook that logs to the fixture and a small
// child template. With the *.dat filter the folder lists "a.dat" and "b.dat", while "c.txt" and
// the file in "inner" stay out.
class HookedFileDialogTest : public CommonDialogTest {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time apart; the removal below clears what an
    // earlier run with the same id may have left.
    folder = std::filesystem::temp_directory_path() / ("hooked-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "inner");
    for (const char* name : {"a.dat", "b.dat", "c.txt", "inner/d.dat"}) std::ofstream(folder / name) << "x";
    g_log = &log;
    DialogTemplate child;
    child.cx = 200, child.cy = 30;
    child.items.push_back({WC_EDIT, "", 500, WS_VISIBLE | ES_AUTOHSCROLL, 0, 7, 7, 100, 12});
    child.items.push_back({WC_BUTTON, "Extra", 501, WS_VISIBLE | BS_AUTOCHECKBOX, 0, 110, 7, 60, 12});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(4711), child);
  }
  void TearDown() override {
    // The base goes first, so that no responder is left when the folder and the log go away.
    CommonDialogTest::TearDown();
    std::filesystem::remove_all(folder);
    g_log = nullptr;
  }
  // The record points into the fixture's file and folderText. A test that changes folderText must
  // do so before calling this, or lpstrInitialDir may point to freed text.
  OPENFILENAMEA Record(DWORD flags) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "Data (*.dat)\0*.dat\0Text (*.txt)\0*.txt\0\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folderText.c_str();
    ofn.Flags = flags | OFN_ENABLEHOOK;
    ofn.lpfnHook = RecordingHook;
    ofn.lCustData = 42;
    return ofn;
  }
  // The listed entries of a list box of the dialog.
  static std::vector<std::string> Listed(HWND dialog, int id) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dialog, id);
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[MAX_PATH] = {};
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  std::filesystem::path folder;
  // Built by the same expression as folder in SetUp, because members are initialised before SetUp
  // runs.
  std::string folderText = (std::filesystem::temp_directory_path() / ("hooked-" + std::to_string(::getpid()))).string();
  char file[MAX_PATH] = "";
  HookLog log;
};

TEST_F(HookedFileDialogTest, ChildTemplateHookSeesEveryStepInOrderAndMayRefuseTheFile) {
  OPENFILENAMEA ofn = Record(OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST);
  ofn.lpTemplateName = MAKEINTRESOURCE(4711);
  std::vector<std::string> seen;
  // Counts only the looks at the file dialog: message boxes are answered before the switch and
  // must not use up a step.
  int step = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    HWND dialog = call.window, child = yrel::platform::FileDialogChild(dialog);
    char text[64] = {};
    if (call.kind == yrel::platform::UiKind::Box) return a;
    switch (step++) {
      case 0:
        GetDlgItemTextA(child, 500, text, sizeof text);
        seen.push_back(text);
        GetDlgItemTextA(dialog, IDOK, text, sizeof text);
        seen.push_back(text);
        for (const auto& name : Listed(dialog, lst1)) seen.push_back(name);
        // A refused selection must not reach the hook, so the log has no "select c.txt".
        EXPECT_FALSE(yrel::platform::FileDialogSelect(dialog, "c.txt")) << "not of the chosen type";
        EXPECT_TRUE(yrel::platform::FileDialogSelect(dialog, "b.dat"));
        EXPECT_TRUE(yrel::platform::FileDialogSelectType(dialog, 2));
        for (const auto& name : Listed(dialog, lst1)) seen.push_back(name);
        // A result that is neither OK nor Cancel presses that button and leaves the dialog open,
        // so the next step can find the box checked.
        a.result = 501;  // a button of the child
        return a;
      case 1:
        seen.push_back(IsDlgButtonChecked(child, 501) ? "checked" : "unchecked");
        // The number 1 sets the filter back to *.dat, which gives the "type 1" event just before
        // "folder inner".
        a.result = IDOK, a.text = "inner", a.number = 1;  // a folder typed is entered
        return a;
      case 2:
        a.result = IDOK, a.text = "missing";  // must exist: a box, the dialog stays
        return a;
      case 3:
        a.result = IDOK, a.text = "d";  // the default extension; refused once by the hook
        return a;
      default:
        // No text this time: the name from the refused try is still in the dialog and gives the
        // second "ok d.dat".
        a.result = IDOK;
        return a;
    }
  });
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(std::filesystem::path(file), folder / "inner" / "d.dat");
  EXPECT_EQ(seen, (std::vector<std::string>{"from the hook", "C&hoose", "a.dat", "b.dat", "c.txt", "checked"}));
  // Nothing is logged for "missing": the check that the file exists comes before the hook is
  // asked.
  EXPECT_EQ(log.events, (std::vector<std::string>{"init 42", "initdone", "select b.dat", "type 2", "type 1",
                                                  "folder inner", "ok d.dat", "ok d.dat"}));
  size_t boxes = 0;
  for (const auto& call : yrel::platform::TakeUiCalls())
    boxes += call.kind == yrel::platform::UiKind::Box && call.text.find("File not found") != std::string::npos;
  EXPECT_EQ(boxes, 1u);
}

// A folder given with mixed separators (a POSIX folder with "\\IMAGES"
// appended) is shown, listed and handed back in one spelling.
TEST_F(HookedFileDialogTest, AMixedInitialFolderIsShownAndHandedBackWithOneSeparator) {
  // A path starting with a slash comes out with slashes only and its ".." resolved; a drive path
  // comes out with backslashes only.
  const struct {
    std::string given, shown;
  } cases[] = {
      {folder.parent_path().string() + "\\" + folder.filename().string(), folder.string()},
      {folder.string() + "\\inner\\..", folder.string()},
      {"C:\\IMAGES/Cells", "C:\\IMAGES\\Cells"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Must come before Record, which stores a pointer to this text.
    folderText = c.given;
    OPENFILENAMEA ofn = Record(OFN_EXPLORER);
    log.refusals = 0;
    std::string shown;
    std::vector<std::string> listed;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      char text[MAX_PATH] = {};
      SendMessageA(call.window, CDM_GETFOLDERPATH, sizeof text, reinterpret_cast<LPARAM>(text));
      shown = text;
      listed = Listed(call.window, lst1);
      a.result = IDOK, a.text = "a.dat";
      return a;
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(std::string(file), c.shown + (c.shown[0] == '/' ? "/" : "\\") + "a.dat");
    // Only the POSIX cases name the folder made in SetUp. The drive path needs no such file, since
    // the record doesn't ask for OFN_FILEMUSTEXIST.
    if (c.shown[0] == '/') EXPECT_EQ(listed, (std::vector<std::string>{"a.dat", "b.dat"}));
  }
}

// A double click on a listed file opens it: the dialog ends with that file.
TEST_F(HookedFileDialogTest, ADoubleClickOnAFileOpensIt) {
  for (const bool several : {false, true}) {
    SCOPED_TRACE(several ? "several allowed" : "one file");
    OPENFILENAMEA ofn = Record(OFN_EXPLORER | OFN_FILEMUSTEXIST | (several ? OFN_ALLOWMULTISELECT : 0));
    log.refusals = 0;
    int looks = 0;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind != yrel::platform::UiKind::OpenFile && call.kind != yrel::platform::UiKind::Dialog) return a;
      // A second look would mean that the double click didn't close the dialog; cancelling then
      // makes the test fail instead of looping.
      if (looks++) {
        a.result = IDCANCEL;  // still open after the double click
        return a;
      }
      HWND list = GetDlgItem(call.window, lst1);
      RECT row{};
      SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));  // "b.dat"
      const LPARAM at = MAKELPARAM(row.left + 4, (row.top + row.bottom) / 2);
      // The order in which Windows sends a double click: the second press arrives as
      // WM_LBUTTONDBLCLK, not as another WM_LBUTTONDOWN.
      SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageA(list, WM_LBUTTONUP, 0, at);
      SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      SendMessageA(list, WM_LBUTTONUP, 0, at);
      // The double click has already ended the dialog with the file, so this Cancel must have no
      // effect and the call still returns TRUE.
      a.result = IDCANCEL;
      return a;
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(std::filesystem::path(file), folder / "b.dat");
  }
}

TEST_F(HookedFileDialogTest, OldStyleTemplateIsTheWholeDialogWithTheHookAsItsProcedure) {
  DialogTemplate whole;
  whole.cx = 200, whole.cy = 120;
  whole.caption = "Own caption";
  // All these controls share one place, since the dialog finds them by id. The list boxes need
  // LBS_NOTIFY to tell their parent about a selection.
  for (const auto& [cls, id] : std::vector<std::pair<const char*, int>>{
           {WC_EDIT, edt1}, {WC_LISTBOX, lst1}, {WC_LISTBOX, lst2}, {WC_COMBOBOX, cmb1}, {WC_EDIT, 500}})
    whole.items.push_back({cls, "", id, static_cast<DWORD>(WS_VISIBLE | (std::string(cls) == WC_LISTBOX ? LBS_NOTIFY : 0)), 0, 7, 7, 80, 12});
  whole.items.push_back({WC_BUTTON, "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 7, 90, 50, 14});
  whole.items.push_back({WC_BUTTON, "Cancel", IDCANCEL, WS_VISIBLE, 0, 60, 90, 50, 14});
  yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(4712), whole);
  // Without OFN_EXPLORER the template replaces the whole dialog instead of adding a child to it.
  OPENFILENAMEA ofn = Record(OFN_ENABLETEMPLATE);
  ofn.lpTemplateName = MAKEINTRESOURCE(4712);
  log.refusals = 0;
  std::string caption, fromHook;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    char text[64] = {};
    GetWindowTextA(call.window, text, sizeof text);
    caption = text;
    // There is no separate child here, so the dialog stands for its own child and the hook works
    // on it directly.
    EXPECT_EQ(yrel::platform::FileDialogChild(call.window), call.window);
    GetDlgItemTextA(call.window, 500, text, sizeof text);
    fromHook = text;
    EXPECT_TRUE(yrel::platform::FileDialogSelect(call.window, "a.dat"));
    a.result = IDOK;
    return a;
  });
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(std::filesystem::path(file), folder / "a.dat");
  EXPECT_EQ(caption, "Own caption");
  EXPECT_EQ(fromHook, "from the hook");
  EXPECT_EQ(log.events, (std::vector<std::string>{"init 42", "initdone", "select a.dat", "ok a.dat"}));
}

TEST_F(HookedFileDialogTest, DirectoryOnlyModeChoosesTheFolderShownAndCancelLeavesTheRecord) {
  struct Case {
    std::vector<std::string> typed;  // one OK per entry; "" presses OK on the folder shown
    const char* chosen;              // below the test folder; null: cancelled
    size_t boxes;
  } cases[] = {{{""}, "", 0}, {{"inner"}, "inner", 0}, {{"missing", "inner"}, "inner", 1}, {{}, nullptr, 0}};
  for (const Case& c : cases) {
    log = HookLog{};
    log.refusals = 0;
    // The buffer doubles as the starting name. The cancelled case puts a word there to see that it
    // survives.
    std::strcpy(file, c.chosen ? "" : "before");
    OPENFILENAMEA ofn = Record(OFN_DIRECTORYONLY | OFN_PATHMUSTEXIST);
    size_t next = 0;
    std::vector<std::string> listed;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind == yrel::platform::UiKind::Box) return a;
      if (next == 0) listed = Listed(call.window, lst1);
      // With no entries left the dialog is cancelled, so a case that wrongly stays open fails
      // instead of looping.
      if (next >= c.typed.size()) return a.result = IDCANCEL, a;
      // Message boxes return earlier and use no entry. After "missing" has brought up its box, the
      // next look types "inner".
      a.result = IDOK, a.text = c.typed[next++];
      return a;
    });
    const BOOL ok = GetOpenFileNameA(&ofn);
    EXPECT_TRUE(listed.empty()) << "no files in directory-only mode";
    size_t boxes = 0;
    for (const auto& call : yrel::platform::TakeUiCalls()) boxes += call.kind == yrel::platform::UiKind::Box;
    EXPECT_EQ(boxes, c.boxes);
    if (!c.chosen) {
      EXPECT_FALSE(ok);
      EXPECT_STREQ(file, "before");
      continue;
    }
    ASSERT_TRUE(ok);
    // The empty name is treated apart because folder / "" would add a trailing separator and no
    // longer equal the folder.
    EXPECT_EQ(std::filesystem::path(file), *c.chosen ? folder / c.chosen : folder) << c.typed.size();
  }
}

// A list that takes several files: clicks choose (Ctrl adds one, Shift a
// run of them) and the name field shows each quoted; OK hands back the
// folder and the names, one quoted name its whole path; a missing one is
// told and keeps the dialog open.
TEST_F(HookedFileDialogTest, SeveralFilesChosenAreTheFolderAndTheirNamesEachEndedByAZero) {
  auto clickAt = [](HWND dialog, int row, WPARAM keys) {
    HWND list = GetDlgItem(dialog, lst1);
    // Rows are taken to be 13 pixels high and hit near the middle: row 2 gives y = 2 * 13 + 6 =
    // 32, within 26 to 38. The held keys travel in wParam.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(4, row * 13 + 6));
    SendMessageA(list, WM_LBUTTONUP, keys, MAKELPARAM(4, row * 13 + 6));
    char text[MAX_PATH] = {};
    GetDlgItemTextA(dialog, edt1, text, sizeof text);
    return std::string(text);
  };
  const struct {
    const char* name;
    std::vector<std::pair<int, WPARAM>> clicks;  // row, keys held
    std::vector<std::string> typed;              // one OK each, after the clicks
    const char* shown;                           // the name field after the clicks
    // Each name of a list ends with its own zero here and the comparison adds one more, which
    // makes the closing pair. A single path has no zero of its own and gets just that one.
    std::string list;                            // the record's buffer; empty: cancelled
    size_t boxes;
  } cases[] = {
      {"ctrl adds", {{0, 0}, {2, MK_CONTROL}}, {""}, "\"a.dat\" \"c.dat\"", folderText + '\0' + "a.dat" + '\0' + "c.dat" + '\0', 0},
      {"shift runs", {{0, 0}, {2, MK_SHIFT}}, {""}, "\"a.dat\" \"b.dat\" \"c.dat\"",
       folderText + '\0' + "a.dat" + '\0' + "b.dat" + '\0' + "c.dat" + '\0', 0},
      {"a click alone", {{0, 0}, {2, MK_CONTROL}, {1, 0}}, {""}, "b.dat", folderText + "/b.dat", 0},
      {"ctrl takes back", {{0, 0}, {2, MK_CONTROL}, {2, MK_CONTROL}}, {""}, "a.dat", folderText + "/a.dat", 0},
      {"one quoted", {}, {"\"b.dat\""}, "", folderText + "/b.dat", 0},
      {"a missing one", {}, {"\"a.dat\" \"x.dat\"", "\"a\" \"b\""}, "", folderText + '\0' + "a.dat" + '\0' + "b.dat" + '\0', 1},
      {"missing only", {}, {"\"x.dat\" \"b.dat\""}, "", "", 1},
  };
  // Added here and not in SetUp, because other tests expect exactly "a.dat" and "b.dat" in the
  // list. It becomes row 2.
  std::ofstream(folder / "c.dat") << "x";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, so g_log still points to the right object.
    log = HookLog{};
    log.refusals = 0;
    // Clears the names left by the case before, which would otherwise be the starting name of this
    // one.
    std::memset(file, 0, sizeof file);
    OPENFILENAMEA ofn = Record(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);
    // Completes each quoted name by itself: "a" and "b" in quotes become "a.dat" and "b.dat".
    ofn.lpstrDefExt = "dat";
    size_t next = 0;
    std::string shown;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind == yrel::platform::UiKind::Box) return a;
      // The clicks are made once, at the first look. The empty text typed after them keeps the
      // names they chose.
      if (next == 0)
        for (const auto& [row, keys] : c.clicks) shown = clickAt(call.window, row, keys);
      if (next >= c.typed.size()) return a.result = IDCANCEL, a;
      a.result = IDOK, a.text = c.typed[next++];
      return a;
    });
    const BOOL ok = GetOpenFileNameA(&ofn);
    if (!c.clicks.empty()) EXPECT_EQ(shown, c.shown);
    size_t boxes = 0;
    for (const auto& call : yrel::platform::TakeUiCalls()) boxes += call.kind == yrel::platform::UiKind::Box;
    EXPECT_EQ(boxes, c.boxes);
    if (c.list.empty()) {
      EXPECT_FALSE(ok);
      continue;
    }
    ASSERT_TRUE(ok);
    const bool several = c.list.find('\0') != std::string::npos;
    EXPECT_EQ(std::string(file, c.list.size() + 1), c.list + '\0');
    // One character stands between folder and name either way, a zero in a list or a slash in a
    // single path, so the offset is the same.
    EXPECT_EQ(ofn.nFileOffset, folderText.size() + 1) << (several ? "the first name" : "the name");
  }
}

TEST_F(HookedFileDialogTest, SeveralFilesTooManyForTheBufferAreRefusedWithTheSizeNeeded) {
  // Too small even for a short folder: "/tmp/hooked-1" has 13 characters and would need 13 + 1 + 6
  // + 6 + 1 = 27 bytes.
  char small[24] = {};
  OPENFILENAMEA ofn = Record(OFN_EXPLORER | OFN_ALLOWMULTISELECT);
  log.refusals = 0;
  ofn.lpstrFile = small;
  ofn.nMaxFile = sizeof small;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer a;
    if (call.kind == yrel::platform::UiKind::Box) return a;
    a.result = IDOK, a.text = "\"a.dat\" \"b.dat\"";
    return a;
  });
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // The folder and its zero, two names of five characters with a zero each, and the closing zero.
  EXPECT_EQ(*reinterpret_cast<WORD*>(small), folderText.size() + 1 + 6 + 6 + 1);
}

}  // namespace
