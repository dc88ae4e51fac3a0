/*
 * Builds a dialog template in memory, sized to the prompt, and runs it modally. The address of a
 * local string travels as the dialog's init parameter into DWLP_USER, where BoxProc writes the
 * typed text on OK. The caller's answer is assigned only after the dialog has ended with IDOK.
 */
#include "platform/win/InputBoxWindow.h"

#include <algorithm>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

namespace yrel::platform::win {
namespace {

constexpr int kTextId = 0xFFFF, kFieldId = 100;
constexpr int kMargin = 8, kButtonWidth = 50, kButtonHeight = 14, kGap = 6;

// The text's size in dialog units: 4 a character, 8 a line.
void TextSize(const std::string& text, int* width, int* lines) {
  int longest = 0, column = 0;
  *lines = 1;
  for (char c : text) {
    if (c == '\n') ++*lines, column = 0;
    else if (c != '\r') longest = std::max(longest, ++column);
  }
  *width = longest * 4 + 4;
}

// OK takes the field's text into the answer; Cancel and Esc end without it.
INT_PTR CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The string belongs to RunInputBoxWindow, whose frame outlives the modal dialog.
    SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
    HWND field = GetDlgItem(hwnd, kFieldId);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    // FALSE tells the dialog manager to keep the focus set here.
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id != IDOK && id != IDCANCEL) return FALSE;
  if (id == IDOK) {
    HWND field = GetDlgItem(hwnd, kFieldId);
    const int length = GetWindowTextLengthA(field);
    // One extra byte takes the terminator, which the resize below cuts off again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(field, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    *reinterpret_cast<std::string*>(GetWindowLongPtrA(hwnd, DWLP_USER)) = text;
  }
  EndDialog(hwnd, id);
  return TRUE;
}

}  // namespace

bool RunInputBoxWindow(HWND owner, const std::string& prompt, const std::string& caption, const std::string& initial,
                       std::string* answer) {
  std::string typed;
  int promptWidth = 0, lines = 1;
  TextSize(prompt, &promptWidth, &lines);
  promptWidth = std::clamp(promptWidth, 140, 300);
  // At least as high as both buttons with their gap: 2 * 14 + 6 = 34. Four lines (34) still fit
  // that; five make it 42.
  const int promptHeight = std::max(2 * kButtonHeight + kGap, lines * 8 + 2);
  DialogTemplate t;
  t.caption = caption;
  // The narrowest prompt, 140, gives 8 + 140 + 6 + 50 + 8 = 212 units.
  t.cx = kMargin + promptWidth + kGap + kButtonWidth + kMargin;
  t.cy = kMargin + promptHeight + kGap + 12 + kMargin;
  t.Add(WC_STATIC, prompt, kTextId, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, promptWidth, promptHeight);
  t.Add(WC_BUTTON, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, t.cx - kMargin - kButtonWidth, kMargin, kButtonWidth,
      kButtonHeight);
  t.Add(WC_BUTTON, "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, t.cx - kMargin - kButtonWidth,
      kMargin + kButtonHeight + kGap, kButtonWidth, kButtonHeight);
  t.Add(WC_EDIT, initial, kFieldId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kMargin, kMargin + promptHeight + kGap,
      t.cx - 2 * kMargin, 12);
  // Any result but IDOK, a failure to open included, leaves the answer untouched.
  if (DialogBoxIndirectParamA(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&typed)) != IDOK) return false;
  *answer = typed;
  return true;
}

}  // namespace yrel::platform::win
