// Edit fields worked as a user works them, headless: clicks and drags put
// through the input layer, keys through the message loop, the clipboard and
// undo, and the caret and selection their pictures show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/tests/EditProbe.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using namespace edit_probe;

class EditControlTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    top_ = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{30, 30, 430, 230});
  }

  HWND Field(const char* text, DWORD style = 0, RECT r = RECT{10, 10, 210, 40}, UINT_PTR id = 7) {
    HWND edit = CreateWindowExA(0, WC_EDIT, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, top_, reinterpret_cast<HMENU>(id), nullptr, nullptr);
    created_.insert(created_.begin(), edit);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FieldFont()), FALSE);
    return edit;
  }

  // The program's loop: keys become characters on the way.
  static void Loop() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // A mouse message at a client point of a field, as the input layer gives it.
  static void Mouse(HWND edit, UINT message, int x, int y, WPARAM keys) {
    yrel::platform::InjectMouse(message, ScreenPoint(edit, x, y), keys);
    Loop();
  }
  static void Click(HWND edit, int x, WPARAM keys = 0) {
    RECT client;
    GetClientRect(edit, &client);
    Mouse(edit, WM_LBUTTONDOWN, x, client.bottom / 2, MK_LBUTTON | keys);
    Mouse(edit, WM_LBUTTONUP, x, client.bottom / 2, keys);
  }

  // A key stroke with modifiers held, released as a user's strokes are.
  static void Stroke(HWND edit, int key, bool ctrl = false, bool shift = false) {
    using yrel::platform::InjectKey;
    if (ctrl) InjectKey(WM_KEYDOWN, VK_CONTROL, edit);
    if (shift) InjectKey(WM_KEYDOWN, VK_SHIFT, edit);
    InjectKey(WM_KEYDOWN, key, edit);
    InjectKey(WM_KEYUP, key, edit, true);
    if (shift) InjectKey(WM_KEYUP, VK_SHIFT, edit, true);
    if (ctrl) InjectKey(WM_KEYUP, VK_CONTROL, edit, true);
    Loop();
  }
  static void Type(HWND edit, const std::string& text) {
    for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
  }

  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD a = 0, b = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }

  size_t Heard(UINT code) {
    size_t n = 0;
    for (auto& m : recorder().Log())
      if (m.hwnd == top_ && m.message == WM_COMMAND && HIWORD(m.wParam) == code) ++n;
    return n;
  }

  static Seen Look(HWND edit, int line = 0) {
    UpdateWindow(edit);
    HBITMAP picture = yrel::platform::win::CaptureWindow(edit);
    RECT client;
    GetClientRect(edit, &client);
    Seen seen = Read(picture, POINT{0, 0}, SIZE{client.right, client.bottom}, LineTop(edit, line), Measure(edit).Height());
    DeleteObject(picture);
    return seen;
  }

  HWND top_ = nullptr;
};

// A click puts the caret at the nearest boundary, whatever the alignment:
// typing then inserts there.
TEST_F(EditControlTest, AClickPutsTheCaretAtTheNearestBoundaryAndTypingInsertsThere) {
  const struct {
    const char* what;
    DWORD style;
  } alignments[] = {{"left", ES_LEFT}, {"centre", ES_CENTER}, {"right", ES_RIGHT}};
  const std::string text = "0.5";
  for (const auto& a : alignments)
    for (size_t pos = 0; pos <= text.size(); ++pos)
      for (int off : {-2, 2}) {
        SCOPED_TRACE(std::string(a.what) + " at boundary " + std::to_string(pos) + " off " + std::to_string(off));
        HWND edit = Field(text.c_str(), a.style);
        RECT client;
        GetClientRect(edit, &client);
        Click(edit, std::clamp(BoundaryX(edit, text, pos) + off, 0, static_cast<int>(client.right) - 1));
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(Selection(edit), std::make_pair(DWORD(pos), DWORD(pos)));
        Type(edit, "7");
        std::string want = text;
        want.insert(pos, "7");
        EXPECT_EQ(TextOf(edit), want);
        DestroyWindow(edit);
      }
}

// A drag selects (beyond the field too, the mouse being captured); typing
// replaces the selection. A double click selects a word, Shift+click extends.
TEST_F(EditControlTest, ADragSelectsAndTypingReplacesTheSelection) {
  const std::string text = "0.5 mm";
  HWND edit = Field(text.c_str());
  const int y = 15;
  Mouse(edit, WM_LBUTTONDOWN, BoundaryX(edit, text, 1), y, MK_LBUTTON);
  Mouse(edit, WM_MOUSEMOVE, BoundaryX(edit, text, 2), y, MK_LBUTTON);
  Mouse(edit, WM_MOUSEMOVE, BoundaryX(edit, text, 3) + 1, y, MK_LBUTTON);
  Mouse(edit, WM_LBUTTONUP, BoundaryX(edit, text, 3) + 1, y, 0);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(1), DWORD(3)));
  Type(edit, "x");
  EXPECT_EQ(TextOf(edit), "0x mm");
  // Out past the right edge, over the parent: to the end.
  SetWindowTextA(edit, text.c_str());
  Mouse(edit, WM_LBUTTONDOWN, BoundaryX(edit, text, 2), y, MK_LBUTTON);
  Mouse(edit, WM_MOUSEMOVE, 250, y, MK_LBUTTON);
  Mouse(edit, WM_LBUTTONUP, 250, y, 0);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(2), DWORD(6)));
  EXPECT_EQ(GetCapture(), nullptr) << "the release ends the capture";
  // A double click on "mm" selects it; Shift+click extends from the caret.
  Mouse(edit, WM_LBUTTONDBLCLK, BoundaryX(edit, text, 5), y, MK_LBUTTON);
  Mouse(edit, WM_LBUTTONUP, BoundaryX(edit, text, 5), y, 0);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(4), DWORD(6)));
  Click(edit, BoundaryX(edit, text, 1));
  Click(edit, BoundaryX(edit, text, 3), MK_SHIFT);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(1), DWORD(3)));
}

// A third press at the place of a double click selects the whole line, so
// typing replaces a field's value; a press elsewhere, and a fourth press,
// put the caret as a single click does.
TEST_F(EditControlTest, ATripleClickSelectsTheLine) {
  const struct Case {
    const char* what;
    DWORD style;
    const char* text;
    size_t at;          // the boundary clicked at, on the first line
    int thirdOff;       // how far from the double click the third press lands
    DWORD wantA, wantB;  // the selection after the third press
  } cases[] = {
      {"a one-line field's value", 0, "200", 1, 0, 0, 3},
      {"a one-line field of words", 0, "0.5 mm", 5, 0, 0, 6},
      {"the first line of several", ES_MULTILINE, "0.5 mm\r\nnext", 2, 0, 0, 6},
      {"a press away from the double click", 0, "0.5 mm", 5, 30, 1, 1},
  };
  const int y = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND edit = Field(c.text, c.style);
    const std::string first = std::string(c.text).substr(0, std::string(c.text).find('\r'));
    const int x = BoundaryX(edit, first, c.at);
    Mouse(edit, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Mouse(edit, WM_LBUTTONUP, x, y, 0);
    Mouse(edit, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
    Mouse(edit, WM_LBUTTONUP, x, y, 0);
    const int third = c.thirdOff ? BoundaryX(edit, first, 1) : x;
    Mouse(edit, WM_LBUTTONDOWN, third, y, MK_LBUTTON);
    Mouse(edit, WM_LBUTTONUP, third, y, 0);
    EXPECT_EQ(Selection(edit), std::make_pair(c.wantA, c.wantB));
    if (!c.thirdOff) {
      Type(edit, "5");
      EXPECT_EQ(TextOf(edit), "5" + std::string(c.text).substr(first.size()));
      // A fourth press is a single click again: the caret, no selection.
      Mouse(edit, WM_LBUTTONDOWN, BoundaryX(edit, "5", 1), y, MK_LBUTTON);
      Mouse(edit, WM_LBUTTONUP, BoundaryX(edit, "5", 1), y, 0);
      EXPECT_EQ(Selection(edit), std::make_pair(DWORD(1), DWORD(1)));
    }
    DestroyWindow(edit);
  }
}

// The keys that move and select, in a single-line and a multi-line field.
TEST_F(EditControlTest, KeysMoveTheCaretAndShiftExtendsTheSelection) {
  struct Key {
    int key;
    bool ctrl, shift;
  };
  const struct Case {
    const char* what;
    DWORD style;
    const char* text;
    int start, end;  // the selection before, the caret at its end
    std::vector<Key> keys;
    DWORD wantA, wantB;
  } cases[] = {
      {"Shift+Right twice", 0, "one two three", 4, 4, {{VK_RIGHT, false, true}, {VK_RIGHT, false, true}}, 4, 6},
      {"Shift+Left", 0, "one two three", 4, 4, {{VK_LEFT, false, true}}, 3, 4},
      {"Shift+End", 0, "one two three", 4, 4, {{VK_END, false, true}}, 4, 13},
      {"Shift+Home", 0, "one two three", 4, 4, {{VK_HOME, false, true}}, 0, 4},
      {"Ctrl+Right by words", 0, "one two three", 0, 0, {{VK_RIGHT, true, false}, {VK_RIGHT, true, false}}, 8, 8},
      {"Ctrl+Left by words", 0, "one two three", 13, 13, {{VK_LEFT, true, false}}, 8, 8},
      {"Ctrl+Left from inside a word", 0, "one two three", 6, 6, {{VK_LEFT, true, false}}, 4, 4},
      {"Ctrl+Shift+Right", 0, "one two three", 5, 5, {{VK_RIGHT, true, true}}, 5, 8},
      {"Ctrl+A", 0, "one two three", 5, 5, {{'A', true, false}}, 0, 13},
      {"Left ends a selection at its start", 0, "one two three", 4, 7, {{VK_LEFT, false, false}}, 4, 4},
      {"Right ends a selection at its end", 0, "one two three", 4, 7, {{VK_RIGHT, false, false}}, 7, 7},
      {"Right steps over a line break", ES_MULTILINE, "abc\r\ndefg", 3, 3, {{VK_RIGHT, false, false}}, 5, 5},
      {"Down to the next line", ES_MULTILINE, "abc\r\ndefg\r\nhi", 2, 2, {{VK_DOWN, false, false}}, 7, 7},
      {"Down twice keeps to its x", ES_MULTILINE, "abc\r\ndefg\r\nhi", 2, 2,
       {{VK_DOWN, false, false}, {VK_DOWN, false, false}, {VK_UP, false, false}}, 7, 7},
      {"Down onto a short line", ES_MULTILINE, "abc\r\ndefg\r\nhi", 8, 8, {{VK_DOWN, false, false}}, 13, 13},
      {"Shift+Down", ES_MULTILINE, "abc\r\ndefg\r\nhi", 2, 2, {{VK_DOWN, false, true}}, 2, 7},
      {"End of the line", ES_MULTILINE, "abc\r\ndefg\r\nhi", 6, 6, {{VK_END, false, false}}, 9, 9},
      {"Home of the line", ES_MULTILINE, "abc\r\ndefg\r\nhi", 7, 7, {{VK_HOME, false, false}}, 5, 5},
      {"Ctrl+End", ES_MULTILINE, "abc\r\ndefg\r\nhi", 1, 1, {{VK_END, true, false}}, 13, 13},
      {"Up from the first line stays", ES_MULTILINE, "abc\r\ndefg", 1, 1, {{VK_UP, false, false}}, 1, 1},
      {"Up in a single-line field stays", 0, "abc", 1, 1, {{VK_UP, false, false}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND edit = Field(c.text, c.style, RECT{10, 10, 210, 110});
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    for (const Key& k : c.keys) Stroke(edit, k.key, k.ctrl, k.shift);
    EXPECT_EQ(Selection(edit), std::make_pair(c.wantA, c.wantB));
    EXPECT_EQ(TextOf(edit), c.text) << "the keys typed nothing";
    DestroyWindow(edit);
  }
}

TEST_F(EditControlTest, DeleteAndBackspaceRemoveOneCharacterOrTheSelection) {
  const struct {
    DWORD style;
    const char* text;
    int start, end;
    bool backspace;
    const char* want;
  } cases[] = {{0, "0.5", 1, 1, false, "05"},        {0, "0.5", 1, 1, true, ".5"},
               {0, "0.5", 0, 2, false, "5"},         {0, "0.5", 0, 0, true, "0.5"},
               {ES_MULTILINE, "a\r\nb", 3, 3, true, "ab"}, {ES_MULTILINE, "a\r\nb", 1, 1, false, "ab"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.backspace ? " backspace at " : " delete at ") + std::to_string(c.start));
    HWND edit = Field(c.text, c.style);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    Stroke(edit, c.backspace ? VK_BACK : VK_DELETE);
    EXPECT_EQ(TextOf(edit), c.want);
    DestroyWindow(edit);
  }
}

// Ctrl+A Ctrl+C in one field and Ctrl+V in another copies the text; Ctrl+Z
// undoes the paste, and again redoes it; setting the text forgets it.
TEST_F(EditControlTest, CopyInOneFieldPasteInAnotherAndUndoThePaste) {
  HWND from = Field("0.25", 0, RECT{10, 10, 210, 40}, 7);
  HWND to = Field("x", 0, RECT{10, 50, 210, 80}, 8);
  PutOnClipboard("old");
  Click(from, 5);
  Stroke(from, 'A', true);
  Stroke(from, 'C', true);
  EXPECT_EQ(ClipboardText(), "0.25");
  Click(to, 150);  // after the "x"
  EXPECT_FALSE(SendMessageA(to, EM_CANUNDO, 0, 0));
  Stroke(to, 'V', true);
  EXPECT_EQ(TextOf(to), "x0.25");
  EXPECT_EQ(TextOf(from), "0.25");
  EXPECT_TRUE(SendMessageA(to, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessageA(to, EM_GETMODIFY, 0, 0));
  Stroke(to, 'Z', true);
  EXPECT_EQ(TextOf(to), "x");
  EXPECT_EQ(Selection(to), std::make_pair(DWORD(1), DWORD(1)));
  SendMessageA(to, WM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(to), "x0.25") << "undoing the undo";
  EXPECT_TRUE(SendMessageA(to, EM_UNDO, 0, 0));
  EXPECT_EQ(TextOf(to), "x");
  SetWindowTextA(to, "set");
  EXPECT_FALSE(SendMessageA(to, EM_CANUNDO, 0, 0)) << "a new text has nothing to undo";
  EXPECT_FALSE(SendMessageA(to, EM_UNDO, 0, 0));
  EXPECT_EQ(TextOf(to), "set");
  // A run of typing is one step; emptying the buffer forgets it.
  Type(to, "ab");
  EXPECT_EQ(TextOf(to), "abset");
  Stroke(to, 'Z', true);
  EXPECT_EQ(TextOf(to), "set");
  Type(to, "c");
  SendMessageA(to, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(to, EM_CANUNDO, 0, 0));
  SendMessageA(to, WM_UNDO, 0, 0);
  EXPECT_EQ(TextOf(to), "cset");
}

// The clipboard messages and the other shortcuts, and the fields that
// refuse: read-only ones copy but do not change, numbers fields take digits
// only, the limit cuts a paste, a password is never copied.
TEST_F(EditControlTest, ClipboardMessagesAndShortcutsRespectTheFieldsRules) {
  enum Action { kCopy, kCut, kPaste, kClear, kCtrlX, kCtrlV, kCtrlInsert, kShiftInsert, kShiftDelete, kUndo };
  const struct Case {
    const char* what;
    DWORD style;
    const char* text;
    int start, end;
    const char* clipboard;  // before
    Action action;
    const char* wantText;
    const char* wantClipboard;
    bool beep, maxText;
  } cases[] = {
      {"WM_COPY", 0, "0.25 mm", 0, 4, "old", kCopy, "0.25 mm", "0.25", false, false},
      {"WM_CUT", 0, "0.25 mm", 0, 5, "old", kCut, "mm", "0.25 ", false, false},
      {"WM_PASTE", 0, "0.25 mm", 5, 7, "um", kPaste, "0.25 um", "um", false, false},
      {"WM_CLEAR", 0, "0.25 mm", 4, 7, "old", kClear, "0.25", "old", false, false},
      {"Ctrl+X", 0, "0.25 mm", 4, 7, "old", kCtrlX, "0.25", " mm", false, false},
      {"Ctrl+Insert", 0, "0.25 mm", 5, 7, "old", kCtrlInsert, "0.25 mm", "mm", false, false},
      {"Shift+Insert", 0, "0.25", 0, 0, "1", kShiftInsert, "10.25", "1", false, false},
      {"Shift+Delete", 0, "0.25", 0, 2, "old", kShiftDelete, "25", "0.", false, false},
      {"a single line takes the first line", 0, "", 0, 0, "one\r\ntwo", kCtrlV, "one", "one\r\ntwo", false, false},
      {"a multi-line field takes them all", ES_MULTILINE, "", 0, 0, "one\r\ntwo", kCtrlV, "one\r\ntwo", "one\r\ntwo",
       false, false},
      {"read-only copies", ES_READONLY, "0.25", 0, 4, "old", kCopy, "0.25", "0.25", false, false},
      {"read-only does not cut", ES_READONLY, "0.25", 0, 4, "old", kCut, "0.25", "old", false, false},
      {"read-only does not take Ctrl+X", ES_READONLY, "0.25", 0, 4, "old", kCtrlX, "0.25", "old", false, false},
      {"read-only does not paste", ES_READONLY, "0.25", 0, 4, "9", kCtrlV, "0.25", "9", false, false},
      {"read-only does not clear", ES_READONLY, "0.25", 0, 4, "old", kClear, "0.25", "old", false, false},
      {"numbers take digits", ES_NUMBER, "12", 2, 2, "345", kPaste, "12345", "345", false, false},
      {"numbers refuse a letter", ES_NUMBER, "12", 2, 2, "3a", kCtrlV, "12", "3a", true, false},
      {"upper case", ES_UPPERCASE, "", 0, 0, "mm", kPaste, "MM", "mm", false, false},
      {"a password is not copied", ES_PASSWORD, "secret", 0, 6, "old", kCopy, "secret", "old", false, false},
      {"a password is not cut", ES_PASSWORD, "secret", 0, 6, "old", kCtrlX, "secret", "old", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND edit = Field(c.text, c.style);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    PutOnClipboard(c.clipboard);
    recorder().Clear();
    const unsigned beeps = yrel::platform::BeepCount();
    switch (c.action) {
      case kCopy: SendMessageA(edit, WM_COPY, 0, 0); break;
      case kCut: SendMessageA(edit, WM_CUT, 0, 0); break;
      case kPaste: SendMessageA(edit, WM_PASTE, 0, 0); break;
      case kClear: SendMessageA(edit, WM_CLEAR, 0, 0); break;
      case kCtrlX: Stroke(edit, 'X', true); break;
      case kCtrlV: Stroke(edit, 'V', true); break;
      case kCtrlInsert: Stroke(edit, VK_INSERT, true); break;
      case kShiftInsert: Stroke(edit, VK_INSERT, false, true); break;
      case kShiftDelete: Stroke(edit, VK_DELETE, false, true); break;
      case kUndo: Stroke(edit, 'Z', true); break;
    }
    EXPECT_EQ(TextOf(edit), c.wantText);
    EXPECT_EQ(ClipboardText(), c.wantClipboard);
    EXPECT_EQ(yrel::platform::BeepCount() - beeps, c.beep ? 1u : 0u);
    EXPECT_EQ(Heard(EN_CHANGE) > 0, std::string(c.wantText) != c.text) << "a change is reported, and only a change";
    DestroyWindow(edit);
  }
}

// A paste past the text limit is cut to the room left and the parent hears
// EN_MAXTEXT; a field that is full takes nothing.
TEST_F(EditControlTest, APasteIsCutToTheTextLimit) {
  const struct {
    const char* text;
    int start, end;
    const char* want;
  } cases[] = {{"abc", 3, 3, "abc12"}, {"abc", 0, 1, "123bc"}, {"abcde", 5, 5, "abcde"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HWND edit = Field(c.text);
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    PutOnClipboard("12345");
    recorder().Clear();
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), c.want);
    EXPECT_EQ(Heard(EN_MAXTEXT), 1u);
    DestroyWindow(edit);
  }
}

// The picture of a focused field: the caret a 1-pixel bar in the text
// colour at its boundary's measured x, the selection highlighted exactly
// over the selected characters' measured extent with their glyphs in the
// highlight's text colour; an unfocused field shows neither.
TEST_F(EditControlTest, APictureShowsTheCaretAndTheSelectionAtTheirMeasuredPlaces) {
  const struct Case {
    const char* what;
    DWORD style;
    const char* text;
    int start, end;
    int line;          // of the selection and caret
    const char* shown;  // that line's text
    int lineStart;     // its first byte in the text
  } cases[] = {
      {"caret alone", 0, "0.5 mm", 2, 2, 0, "0.5 mm", 0},
      {"selection", 0, "0.5 mm", 1, 3, 0, "0.5 mm", 0},
      {"centred", ES_CENTER, "0.5 mm", 0, 3, 0, "0.5 mm", 0},
      {"right-aligned", ES_RIGHT, "0.5 mm", 4, 5, 0, "0.5 mm", 0},
      {"password", ES_PASSWORD, "secret", 1, 4, 0, "secret", 0},
      {"second line", ES_MULTILINE, "0.5\r\n12 mm", 6, 8, 1, "12 mm", 5},
      {"wrapped line", ES_MULTILINE, "0.5 mm 0.5 mm 0.5 mm 0.5 mm 0.5", 28, 31, 1, "0.5 mm 0.5", 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND edit = Field(c.text, c.style, (c.style & ES_MULTILINE) ? RECT{10, 10, 210, 110} : RECT{10, 10, 210, 40});
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    const Seen away = Look(edit, c.line);
    EXPECT_TRUE(away.caretColumns.empty()) << "no caret without the focus";
    EXPECT_EQ(away.highlightFrom, -1) << "no selection shown without the focus";
    SetFocus(edit);
    const Seen seen = Look(edit, c.line);
    const size_t a = static_cast<size_t>(c.start - c.lineStart), b = static_cast<size_t>(c.end - c.lineStart);
    EXPECT_EQ(seen.caretColumns, std::vector<int>{BoundaryX(edit, c.shown, b)});
    if (a == b) {
      EXPECT_EQ(seen.highlightFrom, -1);
    } else {
      EXPECT_EQ(seen.highlightFrom, BoundaryX(edit, c.shown, a));
      EXPECT_EQ(seen.highlightTo, BoundaryX(edit, c.shown, b));
      EXPECT_TRUE(seen.highlightSolid);
      EXPECT_GT(seen.highlightTextPixels, 4) << "the selected glyphs are drawn in the highlight's text colour";
    }
    DestroyWindow(edit);
  }
}

// A single-line field scrolls to keep the caret in view when its text is
// wider than the field, and a click lands on the character shown there.
TEST_F(EditControlTest, AWideTextScrollsToKeepTheCaretInView) {
  const std::string text = "0123456789012345678901234567890123456789";
  HWND edit = Field(text.c_str(), ES_AUTOHSCROLL, RECT{10, 10, 110, 40});
  RECT client;
  GetClientRect(edit, &client);
  ASSERT_GT(Measure(edit).Width(text), client.right) << "the text must not fit";
  SetFocus(edit);
  EXPECT_EQ(Look(edit).caretColumns, std::vector<int>{0});
  Stroke(edit, VK_END);
  EXPECT_EQ(Look(edit).caretColumns, std::vector<int>{client.right - 1}) << "the caret at the right edge";
  // The last character stands just left of the caret: a click on its left
  // half puts the caret before it.
  Click(edit, client.right - 1 - Measure(edit).Width("9") + 2);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(text.size() - 1), DWORD(text.size() - 1)));
  Type(edit, "x");
  EXPECT_EQ(TextOf(edit), text.substr(0, text.size() - 1) + "x9");
  Stroke(edit, VK_HOME);
  EXPECT_EQ(Look(edit).caretColumns, std::vector<int>{0});
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(0), DWORD(0)));
}

TEST_F(EditControlTest, ScrollCaretBringsTheCaretBackAfterTheWheelScrolledItAway) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + (i < 40 ? "\r\n" : "");
  HWND edit = Field(text.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, RECT{10, 10, 210, 110});
  RECT client;
  GetClientRect(edit, &client);
  const int page = client.bottom / Measure(edit).Height();
  ASSERT_GT(page, 1);
  ASSERT_LT(page, 30);
  auto top = [&] { return static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); };
  // The caret on line 20 (index 19), then the view wheeled back to the top.
  const auto caret = static_cast<WPARAM>(text.find("line 20"));
  SendMessageA(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  ASSERT_EQ(top(), 19 + 1 - page) << "the selection is in view";
  SendMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, 120 * 10), 0);
  ASSERT_EQ(top(), 0);
  EXPECT_EQ(SendMessageA(edit, EM_SCROLLCARET, 0, 0), TRUE);
  EXPECT_EQ(top(), 19 + 1 - page) << "the caret's line is the last one shown";
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(caret), DWORD(caret))) << "the selection stays";
}

}  // namespace
