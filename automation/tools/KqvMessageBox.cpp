#include "automation/tools/KqvMessageBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/tools/KqvDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// The box as a window of the host's own dialog class: the text above a row
// of the style's buttons, in the host's dialog background.
class CKqvMessageBoxDialog : public CKqvModalDialog {
 public:
  CKqvMessageBoxDialog(HWND parent, const CString& caption, const CString& text, UINT style)
      : CKqvModalDialog(0, parent) {
    Layout(caption, text, style);
  }
  INT_PTR DoModal() override {
    m_lpDialogTemplate = &template_;
    m_pParentWnd = parent_ ? CWnd::FromHandle(parent_) : nullptr;
    return CDialog::DoModal();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && std::find(buttons_.begin(), buttons_.end(), id) != buttons_.end()) {
      EndDialog(id);
      return TRUE;
    }
    // Escape closes the box as its Cancel does, or as OK when it has only
    // that; a question without Cancel (Yes / No) waits for its answer.
    if (id == IDCANCEL) {
      if (std::find(buttons_.begin(), buttons_.end(), IDCANCEL) != buttons_.end()) EndDialog(IDCANCEL);
      else if (buttons_.size() == 1) EndDialog(buttons_.front());
      return TRUE;
    }
    return CKqvModalDialog::OnCommand(wParam, lParam);
  }

 private:
  void Layout(const CString& caption, const CString& text, UINT style) {
    switch (style & MB_TYPEMASK) {
      case MB_OKCANCEL: buttons_ = {IDOK, IDCANCEL}; break;
      case MB_YESNO: buttons_ = {IDYES, IDNO}; break;
      case MB_YESNOCANCEL: buttons_ = {IDYES, IDNO, IDCANCEL}; break;
      default: buttons_ = {IDOK}; break;
    }
    // The text's size in dialog units: 4 a character, 8 a line.
    const std::string body = static_cast<LPCSTR>(text);
    int lines = 1, longest = 0, column = 0;
    for (char c : body) {
      if (c == '\n') ++lines, column = 0;
      else if (c != '\r') longest = std::max(longest, ++column);
    }
    constexpr int kMargin = 8, kButtonWidth = 50, kButtonHeight = 14, kGap = 6;
    const int row = static_cast<int>(buttons_.size()) * (kButtonWidth + kGap) - kGap;
    const int textWidth = std::clamp(longest * 4 + 4, 120, 400), textHeight = lines * 8 + 2;
    template_.caption = static_cast<LPCSTR>(caption);
    template_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    template_.cx = std::max(textWidth, row) + 2 * kMargin;
    template_.cy = kMargin + textHeight + kGap + kButtonHeight + kMargin;
    DialogItemTemplate label;
    label.className = WC_STATIC;
    label.text = body;
    label.id = kTextId;
    label.style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    label.x = kMargin, label.y = kMargin, label.cx = textWidth, label.cy = textHeight;
    template_.items.push_back(label);
    static const char* const kCaptions[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
    const size_t preferred = std::min<size_t>((style & MB_DEFMASK) >> 8, buttons_.size() - 1);
    int x = (template_.cx - row) / 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
      DialogItemTemplate button;
      button.className = WC_BUTTON;
      button.text = kCaptions[buttons_[i]];
      button.id = buttons_[i];
      button.style = WS_VISIBLE | WS_TABSTOP | (i == preferred ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      button.x = x, button.y = kMargin + textHeight + kGap, button.cx = kButtonWidth, button.cy = kButtonHeight;
      template_.items.push_back(button);
      x += kButtonWidth + kGap;
    }
  }

  static constexpr int kTextId = 0xFFFF;
  DialogTemplate template_;
  std::vector<int> buttons_;
};

}  // namespace

int CKqvMessageBox::DoModal() {
  const CString caption = KqvLoadString(AFX_IDS_APP_TITLE, "Vobrin");
  // Headless, or answered for the user by a script: the UI service takes it.
  if (yrel::platform::IsHeadless() || yrel::platform::UiAnswerScripted())
    return ::MessageBoxA(parent_, text_, caption, style_);
  CKqvMessageBoxDialog box(parent_, caption, text_, style_);
  const INT_PTR result = box.DoModal();
  return result > 0 ? static_cast<int>(result) : IDCANCEL;
}
