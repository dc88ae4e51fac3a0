// The edit class: single- and multi-line text fields with a selection, a
// modify flag, a text limit, the clipboard and a one-level undo, worked by
// the mouse and the keys as a user expects.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/win/Clipboard.h"
#include "platform/win/ControlBase.h"
#include "platform/win/EditLayout.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

// State beside the text, which DefWindowProcA keeps. Positions are byte offsets into that text.
// The anchor may lie after the caret: selecting "cd" in "abcdef" leftwards gives selStart 4 and
// selEnd 2, so code that needs a range takes the minimum and maximum first.
struct EditState : ControlState {
  bool modified = false;
  size_t selStart = 0;  // the anchor
  size_t selEnd = 0;    // the caret
  // Counted in bytes, so a line break takes two.
  size_t limit = 30000;
  bool focused = false;
  bool dragging = false;
  int scrollX = 0;
  size_t topLine = 0;
  int goalX = -1;  // the x Up and Down keep to, while they repeat
  // The one undo step: the text and selection before the last change.
  bool canUndo = false;
  std::string undoText;
  size_t undoStart = 0, undoEnd = 0;
  bool typing = false;  // the last change was typing, ending at typedTo
  size_t typedTo = 0;
  // The last double click: a press soon after it near the same point is a
  // triple click, which selects the line.
  LONG doubleClickTime = 0;
  POINT doubleClickAt{};
  bool doubleClicked = false;
};

LONG_PTR Style(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_STYLE); }
bool Held(int key) { return GetKeyState(key) < 0; }

// Goes straight to DefWindowProcA, because a WM_SETTEXT sent to the window would reach EditProc
// and reset the selection, the undo step and the modify flag.
void SetText(HWND hwnd, const std::string& text) { DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }

// One star for each byte, not each character, so an offset found in a layout of the stars is also
// valid in the real text.
std::string Shown(HWND hwnd, const std::string& text) {
  return (Style(hwnd) & ES_PASSWORD) ? std::string(text.size(), '*') : text;
}

EditView ViewOf(HWND hwnd, const EditState& state) {
  LONG_PTR style = Style(hwnd);
  EditView view;
  view.multiline = style & ES_MULTILINE;
  view.wrap = view.multiline && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
  view.align = (style & ES_RIGHT) ? ES_RIGHT : (style & ES_CENTER) ? ES_CENTER : ES_LEFT;
  view.scrollX = state.scrollX;
  view.topLine = state.topLine;
  return view;
}

// Scrolls so that the caret's bar lies inside the client area; text that
// fits is not scrolled.
void KeepCaretVisible(HWND hwnd, EditState& state) {
  std::string shown = Shown(hwnd, WindowText(hwnd));
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = client.right - client.left;
  EditView view = ViewOf(hwnd, state);
  // Measured without scrolling, so the positions below do not depend on the old scroll, which is
  // then corrected from them.
  view.scrollX = 0;
  EditLayout layout(hwnd, state.font, shown, view);
  // The extra pixel is the caret's bar behind the last character: in a client 100 wide, text of 99
  // pixels fits and text of 100 scrolls.
  if (layout.TextRight() - layout.TextLeft() + 1 <= width || view.wrap) {
    state.scrollX = 0;
  } else {
    int caret = layout.XOf(state.selEnd);  // unscrolled
    // This branch has text wider than the client, which keeps the lower bound below the upper one
    // as std::clamp requires. With a client from 0 to 100, text from 0 to 250 and the caret at
    // 180, the bounds are 0 and 151; an old scroll of 0 leaves the caret beyond pixel 99, so the
    // scroll becomes 180 - 99 = 81.
    int scroll = std::clamp(state.scrollX, layout.TextLeft() - client.left, layout.TextRight() + 1 - client.right);
    if (caret - scroll < client.left) scroll = caret - client.left;
    if (caret - scroll > client.right - 1) scroll = caret - (client.right - 1);
    state.scrollX = scroll;
  }
  if (view.multiline) {
    const size_t line = layout.LineOf(state.selEnd);
    const size_t visible = std::max<size_t>(1, static_cast<size_t>((client.bottom - client.top) / layout.LineHeight()));
    if (line < state.topLine) state.topLine = line;
    if (line >= state.topLine + visible) state.topLine = line + 1 - visible;
    state.topLine = std::min(state.topLine, layout.Lines().size() - 1);
  } else {
    state.topLine = 0;
  }
}

void SelectionMoved(HWND hwnd, EditState& state) {
  KeepCaretVisible(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The lines a multi-line field has and the number of them its client area shows.
std::pair<int, int> LineCounts(HWND hwnd, const EditState& state) {
  EditLayout layout(hwnd, state.font, Shown(hwnd, WindowText(hwnd)), ViewOf(hwnd, state));
  RECT client;
  GetClientRect(hwnd, &client);
  const int page = std::max(1, static_cast<int>(client.bottom - client.top) / std::max(1, layout.LineHeight()));
  return {static_cast<int>(layout.Lines().size()), page};
}

// Scrolls the view (the bar, the wheel): the caret stays where it is.
void ScrollTo(HWND hwnd, EditState& state, int top) {
  const auto [count, page] = LineCounts(hwnd, state);
  // The maximum with 0 is applied last because count - page is negative when the text is shorter
  // than a page: 3 lines on a page of 10 give -7, then 0.
  top = std::max(0, std::min(top, count - page));
  if (static_cast<size_t>(top) == state.topLine) return;
  state.topLine = static_cast<size_t>(top);
  // The repaint also moves the scroll bar, since WM_PAINT passes topLine to ShowRowsOnBar.
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Callers finish the text, selection and flags before calling this, so a parent that reads or sets
// the field in answer to a notification finds it consistent.
void Changed(HWND hwnd, EditState& state) {
  KeepCaretVisible(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyCommand(hwnd, EN_UPDATE);
  NotifyCommand(hwnd, EN_CHANGE);
}

// Replaces the selection by `insert`; false when the limit refuses it. A run
// of typing is one undo step.
bool Replace(HWND hwnd, EditState& state, const std::string& insert, bool typed = false, bool undoable = true) {
  std::string text = WindowText(hwnd);
  size_t a = std::min(state.selStart, state.selEnd), b = std::max(state.selStart, state.selEnd);
  // substr throws when its start lies past the end, so both ends are held to the text first.
  a = std::min(a, text.size()), b = std::min(b, text.size());
  std::string next = text.substr(0, a) + insert + text.substr(b);
  if (next.size() > state.limit) {
    NotifyCommand(hwnd, EN_MAXTEXT);
    return false;
  }
  // A change that cannot be undone also drops the stored step, which would otherwise restore a
  // text from before it.
  if (!undoable) {
    state.canUndo = false;
  } else if (!(typed && state.typing && state.canUndo && a == state.typedTo)) {
    // Typing "abc" into an empty field saves the empty text at the "a"; "b" and "c" begin at 1 and
    // 2, where the insert before them ended, so the saved text stays and one undo removes all
    // three.
    state.canUndo = true;
    state.undoText = text;
    state.undoStart = state.selStart, state.undoEnd = state.selEnd;
  }
  state.typing = typed;
  state.typedTo = a + insert.size();
  SetText(hwnd, next);
  state.selStart = state.selEnd = a + insert.size();
  state.modified = true;
  Changed(hwnd, state);
  return true;
}

// Swaps the text with the one before the last change; undoing again redoes.
bool Undo(HWND hwnd, EditState& state) {
  if (!state.canUndo || (Style(hwnd) & ES_READONLY)) return false;
  std::string now = WindowText(hwnd);
  size_t start = state.selStart, end = state.selEnd;
  SetText(hwnd, state.undoText);
  state.selStart = std::min(state.undoStart, state.undoText.size());
  state.selEnd = std::min(state.undoEnd, state.undoText.size());
  state.undoText = now;
  state.undoStart = start, state.undoEnd = end;
  // canUndo stays true, because the text just replaced is now the stored step. Ending the typing
  // run makes the next character save a step of its own.
  state.typing = false;
  state.modified = true;
  Changed(hwnd, state);
  return true;
}

std::string Selected(HWND hwnd, const EditState& state) {
  std::string text = WindowText(hwnd);
  size_t a = std::min({state.selStart, state.selEnd, text.size()});
  size_t b = std::min(std::max(state.selStart, state.selEnd), text.size());
  return text.substr(a, b - a);
}

// A password's characters never leave the field.
bool Copy(HWND hwnd, const EditState& state) {
  std::string text = Selected(hwnd, state);
  // OpenClipboard is tested last, so the other refusals neither leave the clipboard open nor lose
  // its contents.
  if (text.empty() || (Style(hwnd) & ES_PASSWORD) || !OpenClipboard(hwnd)) return false;
  EmptyClipboard();
  // CF_TEXT ends with a zero byte, hence the extra one. SetClipboardData hands the block to the
  // clipboard, so it is not freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block) {
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
  // Cutting depends on this result: the selection is deleted only after a true, so a clipboard
  // that cannot be opened costs no text.
  return block != nullptr;
}

std::string ClipboardText(HWND hwnd) {
  std::string text;
  if (!OpenClipboard(hwnd)) return text;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    // The block may come from elsewhere without a terminator, so the search for one stops at the
    // block's size.
    if (bytes) text.assign(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// A paste is typed text: one line in a single-line field, digits only in a
// numbers field (else a beep and nothing), cut to the room the limit leaves.
void Paste(HWND hwnd, EditState& state) {
  LONG_PTR style = Style(hwnd);
  if (style & ES_READONLY) return;
  std::string text = ClipboardText(hwnd);
  // "a\r\nb" becomes "a". Without a break find_first_of gives npos and substr keeps the whole
  // text; a text that starts with a break becomes empty and nothing is pasted.
  if (!(style & ES_MULTILINE)) text = text.substr(0, text.find_first_of("\r\n"));
  if (text.empty()) return;
  if ((style & ES_NUMBER) && !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    MessageBeep(0);
    return;
  }
  for (char& c : text) {
    if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const size_t size = WindowText(hwnd).size();
  const size_t selected = std::max(state.selStart, state.selEnd) - std::min(state.selStart, state.selEnd);
  // The selected bytes count as room because the paste replaces them: a limit of 10, 9 bytes in
  // the field and 2 selected leave 3. A text already beyond the limit gives 0, where the unsigned
  // subtraction would wrap to a huge number.
  const size_t room = state.limit + selected > size ? state.limit + selected - size : 0;
  if (text.size() > room) {
    NotifyCommand(hwnd, EN_MAXTEXT);
    text.resize(room);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // A cut inside a UTF-8 character must not leave its lead byte behind: "aé" is three bytes, and
    // with room for two the cut leaves "a" and a lone lead byte, which goes too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    if (text.empty()) return;
  }
  // Not marked as typed, so each paste is an undo step of its own.
  Replace(hwnd, state, text);
}

void Clear(HWND hwnd, EditState& state) {
  // An empty selection has to stop here, since Replace would still overwrite the undo step, set
  // the modify flag and notify the parent.
  if ((Style(hwnd) & ES_READONLY) || state.selStart == state.selEnd) return;
  Replace(hwnd, state, "");
}

// Boundaries: a line break "\r\n" and a UTF-8 character are one step.
size_t Next(const std::string& text, size_t pos) {
  if (pos >= text.size()) return text.size();
  if (text.compare(pos, 2, "\r\n") == 0) return pos + 2;
  // Passes the lead byte, then the continuation bytes (10xxxxxx): from 3, before a two-byte
  // character, the result is 5.
  ++pos;
  while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

size_t Previous(const std::string& text, size_t pos) {
  pos = std::min(pos, text.size());
  if (pos == 0) return 0;
  // Tested before the single step back, or the caret could stop between '\r' and '\n'.
  if (pos >= 2 && text.compare(pos - 2, 2, "\r\n") == 0) return pos - 2;
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Ctrl+Right: to the start of the next word; Ctrl+Left: to the start of this
// or the previous word.
size_t NextWord(const std::string& text, size_t pos) {
  while (pos < text.size() && !IsSpace(text[pos])) ++pos;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

// Passing the spaces first is what lets a caret at the start of a word leave it: from 4 in "ab
// cd" the first loop reaches 2 and the second 0. Line breaks count as spaces, so the move crosses
// lines.
size_t PreviousWord(const std::string& text, size_t pos) {
  pos = std::min(pos, text.size());
  while (pos > 0 && IsSpace(text[pos - 1])) --pos;
  while (pos > 0 && !IsSpace(text[pos - 1])) --pos;
  return pos;
}

// The run of word characters (or of spaces) at a boundary.
std::pair<size_t, size_t> WordAt(const std::string& text, size_t pos) {
  if (text.empty()) return {0, 0};
  // The character to the right of the boundary decides; at the end of the text the last character
  // does.
  size_t at = std::min(pos, text.size() - 1);
  if (pos == text.size() && pos > 0) at = pos - 1;
  const bool space = IsSpace(text[at]);
  // In "foo bar" position 5 gives 4 to 7, and position 3, the space, gives 3 to 4.
  size_t a = at, b = at;
  while (a > 0 && IsSpace(text[a - 1]) == space && text[a - 1] != '\n') --a;
  while (b < text.size() && IsSpace(text[b]) == space && text[b] != '\r' && text[b] != '\n') ++b;
  return {a, b};
}

POINT ClickPoint(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A press within the double-click time (the system's 500 ms) and box (4 pixels)
// of the last double click; it is taken, so a fourth press starts afresh.
bool IsTripleClick(EditState& state, LPARAM lParam) {
  if (!state.doubleClicked) return false;
  state.doubleClicked = false;
  const POINT at = ClickPoint(lParam);
  return GetMessageTime() - state.doubleClickTime <= 500 && std::abs(at.x - state.doubleClickAt.x) <= 2 &&
         std::abs(at.y - state.doubleClickAt.y) <= 2;
}


// Moves the caret and, unless extending, the anchor with it. To place both ends, callers set
// selStart first and then extend. A move ends the typing run, so the next character typed opens a
// new undo step.
void MoveCaret(HWND hwnd, EditState& state, size_t to, bool extend) {
  state.selEnd = to;
  if (!extend) state.selStart = to;
  state.typing = false;
  SelectionMoved(hwnd, state);
}

// A triple click: the whole line at the position (the text of a one-line field).
void SelectLineAt(HWND hwnd, EditState& state, size_t pos) {
  const std::string text = WindowText(hwnd);
  pos = std::min(pos, text.size());
  // The end stays before the line break, so typing over a selected line keeps the break.
  size_t a = pos, b = pos;
  while (a > 0 && text[a - 1] != '\n') --a;
  while (b < text.size() && text[b] != '\r' && text[b] != '\n') ++b;
  state.selStart = a;
  MoveCaret(hwnd, state, b, true);
}

// The keys that move the caret, select, delete and use the clipboard.
void Key(HWND hwnd, EditState& state, WPARAM key) {
  // AltGr shows in the key state as Ctrl with Alt, so that pair must not run the shortcuts.
  const bool ctrl = Held(VK_CONTROL) && !Held(VK_MENU), shift = Held(VK_SHIFT);
  const LONG_PTR style = Style(hwnd);
  const bool readOnly = style & ES_READONLY;
  const std::string text = WindowText(hwnd);
  const size_t size = text.size();
  const size_t lo = std::min({state.selStart, state.selEnd, size}), hi = std::min(std::max(state.selStart, state.selEnd), size);
  const size_t caret = std::min(state.selEnd, size);
  if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) state.goalX = -1;
  if (ctrl) {
    switch (key) {
      case 'A': state.selStart = 0, state.selEnd = size, state.typing = false; SelectionMoved(hwnd, state); return;
      case 'C': case VK_INSERT: Copy(hwnd, state); return;
      case 'X': if (!readOnly && Copy(hwnd, state)) Clear(hwnd, state); return;
      case 'V': Paste(hwnd, state); return;
      case 'Z': Undo(hwnd, state); return;
    }
  }
  const bool selection = lo != hi;
  switch (key) {
    case VK_LEFT:
      // Without Shift or Ctrl a selection collapses to one side instead of moving by a character:
      // with 2 to 5 selected, Left goes to 2 and Right to 5.
      MoveCaret(hwnd, state, ctrl ? PreviousWord(text, caret) : (selection && !shift) ? lo : Previous(text, caret), shift);
      return;
    case VK_RIGHT:
      MoveCaret(hwnd, state, ctrl ? NextWord(text, caret) : (selection && !shift) ? hi : Next(text, caret), shift);
      return;
    case VK_HOME:
    case VK_END: {
      size_t to = key == VK_HOME ? 0 : size;
      if ((style & ES_MULTILINE) && !ctrl) {
        std::string shown = Shown(hwnd, text);
        EditLayout layout(hwnd, state.font, shown, ViewOf(hwnd, state));
        const EditLine& line = layout.Lines()[layout.LineOf(caret)];
        to = key == VK_HOME ? line.start : line.end;
      }
      MoveCaret(hwnd, state, to, shift);
      return;
    }
    case VK_UP:
    case VK_DOWN: {
      if (!(style & ES_MULTILINE)) return;
      std::string shown = Shown(hwnd, text);
      EditLayout layout(hwnd, state.font, shown, ViewOf(hwnd, state));
      size_t line = layout.LineOf(caret);
      // The goal is measured only on the first step of a run. A caret at x 80 that passes through
      // a line ending at 30 therefore returns to 80 on the next long line; measuring each time
      // would leave it at 30.
      if (state.goalX < 0) state.goalX = layout.XOf(caret);
      int goal = state.goalX;
      // Checked before line - 1 is formed, because line is unsigned and would wrap on the first
      // line.
      if (key == VK_UP ? line == 0 : line + 1 >= layout.Lines().size()) return;
      MoveCaret(hwnd, state, layout.PositionOnLine(key == VK_UP ? line - 1 : line + 1, goal), shift);
      state.goalX = goal;
      return;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      // A page up or down: the view and the caret move by the lines shown.
      if (!(style & ES_MULTILINE)) return;
      std::string shown = Shown(hwnd, text);
      EditLayout layout(hwnd, state.font, shown, ViewOf(hwnd, state));
      const int page = LineCounts(hwnd, state).second, last = static_cast<int>(layout.Lines().size()) - 1;
      const int line = static_cast<int>(layout.LineOf(caret));
      const int to = std::clamp(key == VK_PRIOR ? line - page : line + page, 0, last);
      if (state.goalX < 0) state.goalX = layout.XOf(caret);
      const int goal = state.goalX;
      // In the same example the top line goes no further than 24 + 1 - 10 = 15, where the last ten
      // lines fill the view. It is set before MoveCaret, which then scrolls only if the caret
      // would still lie outside.
      state.topLine = static_cast<size_t>(
          std::clamp(static_cast<int>(state.topLine) + (key == VK_PRIOR ? -page : page), 0, std::max(0, last + 1 - page)));
      MoveCaret(hwnd, state, layout.PositionOnLine(static_cast<size_t>(to), goal), shift);
      state.goalX = goal;
      return;
    }
    case VK_DELETE:
      if (readOnly) return;
      if (shift) {  // Shift+Delete cuts
        if (Copy(hwnd, state)) Clear(hwnd, state);
        return;
      }
      // Selects the next character so that it is deleted like any selection; undo then brings it
      // back selected. At the end of the text Next returns the same position, the range stays
      // empty and nothing is replaced.
      if (!selection) state.selStart = lo, state.selEnd = Next(text, lo);
      if (state.selStart != state.selEnd) Replace(hwnd, state, "");
      return;
    case VK_INSERT:
      if (shift) Paste(hwnd, state);
      return;
  }
  return;
}

void Char(HWND hwnd, EditState& state, char c) {
  const LONG_PTR style = Style(hwnd);
  if (style & ES_READONLY) return;
  // Ctrl with a letter types nothing (its shortcut ran on the key-down); Ctrl
  // with Alt is the layout's third level and types.
  if (Held(VK_CONTROL) && !Held(VK_MENU) && static_cast<unsigned char>(c) >= 0x20) return;
  if (c == '\b') {
    std::string text = WindowText(hwnd);
    if (state.selStart == state.selEnd) {
      if (state.selEnd == 0) return;
      state.selStart = Previous(text, state.selEnd);
    }
    // Not marked as typed, so a backspace ends the typing run and saves an undo step of its own.
    Replace(hwnd, state, "");
    return;
  }
  if (c == '\r') {
    // Both bytes go in as one insert, and as typing, so a line break does not split the undo step.
    // The style test agrees with WM_GETDLGCODE, which claims all keys under the same two styles.
    if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) Replace(hwnd, state, "\r\n", true);
    return;
  }
  // Ctrl+C also arrives as the character 0x03 after Key has run the shortcut, so control
  // characters other than Tab are kept out of the text.
  if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return;
  if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) {
    MessageBeep(0);
    return;
  }
  if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Replace(hwnd, state, std::string(1, c), true);
}

size_t PositionAt(HWND hwnd, EditState& state, LPARAM lParam) {
  std::string shown = Shown(hwnd, WindowText(hwnd));
  EditLayout layout(hwnd, state.font, shown, ViewOf(hwnd, state));
  // During a drag the captured pointer can be left of or above the client area. The cast to short
  // keeps the sign: 0xFFFB is -5 and not 65531.
  return layout.PositionAt(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
}

// Splits at '\n' and drops a '\r' before it. The result is never empty: an empty text gives one
// empty line, and "a\r\n" gives "a" and "". EM_LINEINDEX relies on that when it subtracts one from
// the size.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

size_t LineStart(const std::string& text, size_t line) {
  size_t at = 0;
  for (size_t i = 0; i < line; ++i) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::string::npos;
    at = end + 1;
  }
  return at;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& state = StateOf<EditState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) {
    // A new font changes the width and height of the text, so the scroll position has to be worked
    // out again.
    if (message == WM_SETFONT) SelectionMoved(hwnd, state);
    return result;
  }
  bool multiline = Style(hwnd) & ES_MULTILINE;
  switch (message) {
    case WM_SETTEXT: {
      // The limit holds for typing only; a program may set a longer text.
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      SetText(hwnd, text);
      state.modified = false;
      state.selStart = state.selEnd = 0;
      state.scrollX = 0, state.topLine = 0;
      state.canUndo = false, state.typing = false;
      state.undoText.clear();
      // The parent is notified of a text set by the program too, so a handler that sets this
      // field's text from EN_CHANGE comes back here.
      Changed(hwnd, state);
      return TRUE;
    }
    case EM_GETMODIFY: return state.modified;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(std::min(state.selStart, state.selEnd));
      auto end = static_cast<DWORD>(std::max(state.selStart, state.selEnd));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The packed result keeps 16 bits of each end, so 70000 comes back as 4464; longer texts
      // need the two pointers.
      return MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
      size_t size = WindowText(hwnd).size();
      auto start = static_cast<intptr_t>(wParam), end = static_cast<intptr_t>(lParam);
      // -1 as the start removes the selection; -1 as the end selects to the end.
      if (start < 0) {
        state.selStart = state.selEnd = std::min(state.selEnd, size);
      } else {
        state.selStart = std::min<size_t>(static_cast<size_t>(start), size);
        // A start beyond the end is kept as given: 5 and 2 put the anchor at 5 and the caret at 2.
        state.selEnd = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
      }
      state.typing = false;
      SelectionMoved(hwnd, state);
      return 0;
    }
    case EM_SCROLLCARET:
      // Brings the caret back after the bar or the wheel scrolled it away.
      SelectionMoved(hwnd, state);
      return TRUE;
    // ES_READONLY is not checked, so a program can still change a read-only field. With wParam 0
    // the stored undo step is lost as well.
    case EM_REPLACESEL: Replace(hwnd, state, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false, wParam != 0); return 0;
    // Zero selects the largest limit instead of refusing all input. A text already longer than a
    // new limit is not cut.
    case EM_LIMITTEXT: state.limit = wParam ? wParam : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.limit);
    case EM_SETREADONLY: {
      LONG_PTR style = Style(hwnd);
      // The style bit is the only record of the read-only state; the editing functions read it at
      // each use, so the change holds at once.
      SetWindowLongPtrA(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      return TRUE;
    }
    case EM_CANUNDO: return state.canUndo;
    case EM_UNDO:
    case WM_UNDO: return Undo(hwnd, state);
    case EM_EMPTYUNDOBUFFER:
      state.canUndo = false, state.typing = false;
      state.undoText.clear();
      return 0;
    case WM_COPY: Copy(hwnd, state); return 0;
    case WM_CUT:
      if (!(Style(hwnd) & ES_READONLY) && Copy(hwnd, state)) Clear(hwnd, state);
      return 0;
    case WM_PASTE: Paste(hwnd, state); return 0;
    case WM_CLEAR: Clear(hwnd, state); return 0;
    case EM_GETFIRSTVISIBLELINE: return multiline ? static_cast<LRESULT>(state.topLine) : 0;
    case EM_GETLINECOUNT: return multiline ? static_cast<LRESULT>(Lines(WindowText(hwnd)).size()) : 1;
    case EM_LINEINDEX: {
      std::string text = WindowText(hwnd);
      size_t line = static_cast<intptr_t>(wParam) < 0 ? Lines(text.substr(0, state.selEnd)).size() - 1 : wParam;
      size_t at = LineStart(text, line);
      return at == std::string::npos ? -1 : static_cast<LRESULT>(at);
    }
    case EM_LINELENGTH: {
      std::string text = WindowText(hwnd);
      size_t index = std::min<size_t>(wParam, text.size());
      // wParam is a character position, not a line number. Searching from index - 1 counts a
      // position on the '\n' itself to the line it ends. For 5 in "ab\r\ncd" the break is found at
      // 3, the line starts at 4 and its length is 2.
      size_t start = text.rfind('\n', index == 0 ? 0 : index - 1);
      start = (start == std::string::npos || start >= index) ? 0 : start + 1;
      if (index == 0) start = 0;
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return static_cast<LRESULT>(line.size());
    }
    case EM_GETLINE: {
      std::vector<std::string> lines = Lines(WindowText(hwnd));
      if (wParam >= lines.size() || !lParam) return 0;
      // The buffer's first WORD holds its size; the line is not terminated.
      auto* buffer = reinterpret_cast<char*>(lParam);
      // Read before the copy, which overwrites these two bytes.
      WORD size = *reinterpret_cast<WORD*>(buffer);
      size_t n = std::min<size_t>(size, lines[wParam].size());
      std::copy(lines[wParam].begin(), lines[wParam].begin() + static_cast<ptrdiff_t>(n), buffer);
      return static_cast<LRESULT>(n);
    }
    case WM_CHAR: Char(hwnd, state, static_cast<char>(wParam)); return 0;
    case WM_KEYDOWN: Key(hwnd, state, wParam); return 0;
    case WM_GETDLGCODE: {
      // Tells the dialog manager which keys to leave to the field: without DLGC_WANTARROWS the
      // arrow keys would move the focus to another control and not reach Key.
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (multiline && (Style(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      state.focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyCommand(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      // Losing the focus ends a drag, or later mouse moves would go on extending the selection.
      // The capture is released only if this window still has it.
      if (state.dragging && GetCapture() == hwnd) ReleaseCapture();
      state.dragging = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyCommand(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // The third press comes as a plain WM_LBUTTONDOWN. It starts no drag, because the next small
      // mouse move would then pull the caret from the line's end.
      if (IsTripleClick(state, lParam)) {
        SelectLineAt(hwnd, state, PositionAt(hwnd, state, lParam));
        return 0;
      }
      MoveCaret(hwnd, state, PositionAt(hwnd, state, lParam), wParam & MK_SHIFT);
      state.goalX = -1;
      state.dragging = true;
      // With the capture, moves and the release reach this window even when the pointer is outside
      // it.
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      auto [a, b] = WordAt(WindowText(hwnd), PositionAt(hwnd, state, lParam));
      state.selStart = a;
      MoveCaret(hwnd, state, b, true);
      state.doubleClicked = true;
      state.doubleClickTime = GetMessageTime();
      state.doubleClickAt = ClickPoint(lParam);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state.dragging && (wParam & MK_LBUTTON)) {
        size_t at = PositionAt(hwnd, state, lParam);
        // MoveCaret repaints the field, so moves within the same character are skipped.
        if (at != state.selEnd) MoveCaret(hwnd, state, at, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (state.dragging) {
        state.dragging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED: state.dragging = false; return 0;
    case WM_VSCROLL:
      if (multiline) {
        const auto [count, page] = LineCounts(hwnd, state);
        ScrollTo(hwnd, state, TopRowAfter(wParam, static_cast<int>(state.topLine), page, count));
      }
      return 0;
    case WM_MOUSEWHEEL:
      // Three lines a notch, as the system's default has it.
      if (multiline) ScrollTo(hwnd, state, static_cast<int>(state.topLine) - 3 * static_cast<short>(HIWORD(wParam)) / 120);
      return 0;
    case WM_SIZE: KeepCaretVisible(hwnd, state); break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      // The background and the colours the parent chooses, then the text.
      PaintTextControl(hwnd, hdc, WM_CTLCOLOREDIT, "", DT_SINGLELINE);
      std::string shown = Shown(hwnd, WindowText(hwnd));
      HGDIOBJ old = SelectObject(hdc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
      EditLayout layout(hwnd, state.font, shown, ViewOf(hwnd, state));
      const bool active = state.focused && IsWindowEnabled(hwnd);
      // ES_NOHIDESEL keeps the selection visible while the field lacks the focus.
      layout.Paint(hdc, std::min(state.selStart, state.selEnd), std::max(state.selStart, state.selEnd),
                   active || (Style(hwnd) & ES_NOHIDESEL), active, state.selEnd);
      // The old font goes back before EndPaint, so the device context is not given up with the
      // control's font selected.
      SelectObject(hdc, old);
      if (multiline) {
        const auto [count, page] = LineCounts(hwnd, state);
        ShowRowsOnBar(hwnd, static_cast<int>(state.topLine), page, count);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    // WM_PAINT fills the background itself; reporting it as erased avoids a flash between the two.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS is required: without it a window gets no WM_LBUTTONDBLCLK, and both word and line
// selection by mouse would stop working.
void RegisterEditClass() { RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace yrel::platform::win
