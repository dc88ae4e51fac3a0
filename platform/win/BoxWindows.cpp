/*
 * Builds message and input boxes as in-memory dialog templates, laid out in dialog units from the
 * text's estimated size, and runs them modally. Both boxes share one dialog procedure, which
 * reaches a BoxState on the caller's stack through the dialog's user data. That pointer stays good
 * because the modal call returns only once the dialog is over. The procedure ends the dialog with
 * the pressed button's id, which the caller turns into its result.
 */
#include "platform/win/BoxWindows.h"

#include <algorithm>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

namespace yrel::platform::win {
namespace {

constexpr int kTextId = 0xFFFF, kFieldId = 100;
constexpr int kMargin = 8, kButtonWidth = 50, kButtonHeight = 14, kGap = 6;


const char* CaptionOf(int id) {
  static const char* const kCaptions[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
  return id > 0 && id <= IDNO ? kCaptions[id] : "";
}

void Add(DialogTemplate& t, const char* cls, const std::string& text, int id, DWORD style, int x, int y, int cx, int cy) {
  DialogItemTemplate item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = style | WS_VISIBLE;
  item.x = x, item.y = y, item.cx = cx, item.cy = cy;
  t.items.push_back(item);
}

// The text's size in dialog units: 4 a character, 8 a line.
void TextSize(const std::string& text, int* width, int* lines) {
  // "Hello\nyou" has a longest line of 5 characters and 2 lines, so the width is 5 * 4 + 4 = 24. A
  // carriage return takes no column.
  int longest = 0, column = 0;
  *lines = 1;
  for (char c : text) {
    if (c == '\n') ++*lines, column = 0;
    else if (c != '\r') longest = std::max(longest, ++column);
  }
  *width = longest * 4 + 4;
}

struct BoxState {
  std::vector<int> buttons;
  int preferred = IDOK;
  std::string* answer = nullptr;  // an input box's field, on OK
};

// The BoxState arrives as the lParam of WM_INITDIALOG and is kept in DWLP_USER. Commands that come
// before that find a null pointer and are left unhandled.
INT_PTR CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
    box = reinterpret_cast<BoxState*>(lParam);
    // Only an input box has the field; its text is selected so that typing replaces it. A message
    // box focuses its preferred button instead.
    if (HWND field = GetDlgItem(hwnd, kFieldId)) {
      SetFocus(field);
      SendMessageA(field, EM_SETSEL, 0, -1);
    } else if (HWND preferred = GetDlgItem(hwnd, box->preferred)) {
      SetFocus(preferred);
    }
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its own choice.
    return FALSE;
  }
  if (message != WM_COMMAND || !box) return FALSE;
  const int id = LOWORD(wParam);
  const bool own = std::find(box->buttons.begin(), box->buttons.end(), id) != box->buttons.end();
  if (id == IDCANCEL && !own) {
    // Esc closes a box that has only OK as that OK; others without Cancel stay.
    if (box->buttons.size() == 1) EndDialog(hwnd, box->buttons.front());
    return TRUE;
  }
  // Other controls send commands too, such as the field's change notifications; only the box's own
  // buttons may close it.
  if (!own) return FALSE;
  if (id == IDOK && box->answer) {
    HWND field = GetDlgItem(hwnd, kFieldId);
    const int length = GetWindowTextLengthA(field);
    // One character more than the text, for the terminator GetWindowTextA writes; the resize below
    // drops it again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(field, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    *box->answer = text;
  }
  EndDialog(hwnd, id);
  return TRUE;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
  }
  return {IDOK};
}

int RunMessageBoxWindow(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  BoxState box;
  box.buttons = MessageBoxButtons(style);
  // MB_DEFBUTTON2 is 0x100, so the shift gives index 1. An index past the last button is cut back:
  // MB_DEFBUTTON3 on a Yes/No box prefers No.
  box.preferred = box.buttons[std::min<size_t>((style & MB_DEFMASK) >> 8, box.buttons.size() - 1)];
  int textWidth = 0, lines = 1;
  TextSize(text, &textWidth, &lines);
  textWidth = std::clamp(textWidth, 120, 400);
  const int textHeight = lines * 8 + 2;
  // Each button brings a gap and the last gap is taken off: Yes and No need 2 * 56 - 6 = 106
  // units. With a short text, clamped to 120, the box is 136 wide and the row starts at (136 -
  // 106) / 2 = 15.
  const int row = static_cast<int>(box.buttons.size()) * (kButtonWidth + kGap) - kGap;
  DialogTemplate t;
  t.caption = caption;
  t.cx = std::max(textWidth, row) + 2 * kMargin;
  t.cy = kMargin + textHeight + kGap + kButtonHeight + kMargin;
  Add(t, WC_STATIC, text, kTextId, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, textWidth, textHeight);
  int x = (t.cx - row) / 2;
  for (int id : box.buttons) {
    Add(t, WC_BUTTON, CaptionOf(id), id, WS_TABSTOP | (id == box.preferred ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
        kMargin + textHeight + kGap, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kGap;
  }
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
  // A dialog that could not be shown gives no positive id. The answer is then the one button of an
  // OK box, or IDCANCEL for the others.
  if (result > 0) return static_cast<int>(result);
  return box.buttons.size() == 1 ? box.buttons.front() : IDCANCEL;
}

bool RunInputBoxWindow(HWND owner, const std::string& prompt, const std::string& caption, const std::string& initial,
                       std::string* answer) {
  BoxState box;
  box.buttons = {IDOK, IDCANCEL};
  box.preferred = IDOK;
  std::string typed;
  box.answer = &typed;
  int promptWidth = 0, lines = 1;
  TextSize(prompt, &promptWidth, &lines);
  promptWidth = std::clamp(promptWidth, 140, 300);
  // The prompt is at least as tall as the two buttons stacked to its right, 2 * 14 + 6 = 34 units,
  // so the field below clears both. Five lines need 42 and push the field further down.
  const int promptHeight = std::max(2 * kButtonHeight + kGap, lines * 8 + 2);
  DialogTemplate t;
  t.caption = caption;
  t.cx = kMargin + promptWidth + kGap + kButtonWidth + kMargin;
  t.cy = kMargin + promptHeight + kGap + 12 + kMargin;
  Add(t, WC_STATIC, prompt, kTextId, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, promptWidth, promptHeight);
  Add(t, WC_BUTTON, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, t.cx - kMargin - kButtonWidth, kMargin, kButtonWidth,
      kButtonHeight);
  Add(t, WC_BUTTON, "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, t.cx - kMargin - kButtonWidth,
      kMargin + kButtonHeight + kGap, kButtonWidth, kButtonHeight);
  Add(t, WC_EDIT, initial, kFieldId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kMargin, kMargin + promptHeight + kGap,
      t.cx - 2 * kMargin, 12);
  // The text goes through a local string, so the caller's answer is left untouched unless the box
  // ends with OK.
  if (DialogBoxIndirectParamA(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&box)) != IDOK) return false;
  *answer = typed;
  return true;
}

}  // namespace yrel::platform::win
