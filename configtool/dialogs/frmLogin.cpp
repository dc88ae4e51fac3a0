#include "configtool/dialogs/frmLogin.h"

#include "configtool/dialogs/AccessCode.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {

frmLogin::frmLogin() : ModalDialog("Login") {
  Add<forms::Label>("lblUserName").SetCaption("&User Name:");
  Add<forms::Label>("lblPassword").SetCaption("&Password:");
  Add<forms::TextBox>("txtUserName");
  Add<forms::TextBox>("txtPassword").SetPasswordChar('*');
  Add<forms::CommandButton>("OK").OnClick([this] {
    const std::string& typed = Get<forms::TextBox>("txtPassword").Text();
    if (CheckAccessCode(typed)) {
      LoginSucceeded = true;
      Close();
      return;
    }
    // Without a stored code no password can pass: the user is told how one is set.
    MessageBoxA(nullptr, HasAccessCode() ? "Invalid Password, try again!" : kNoAccessCode, "Login", MB_OK);
    selectionStart_ = 0;
    selectionLength_ = static_cast<int>(typed.size());
    Get<forms::TextBox>("txtPassword").Select(selectionStart_, selectionLength_);
  });
  Add<forms::CommandButton>("Cancel").OnClick([this] {
    LoginSucceeded = false;
    Close();
  });
  for (const char* button : {"OK", "Cancel"}) Get<forms::CommandButton>(button).SetCaption(button);
  // Two columns: each label before its field, the buttons under them.
  SetColumns(2, 160);
  Arrange({"lblUserName", "txtUserName", "lblPassword", "txtPassword", "OK", "Cancel"});
}

void frmLogin::Activate() {
  // Each showing starts empty: no code typed before is left for the next user.
  Get<forms::TextBox>("txtUserName").SetText("");
  Get<forms::TextBox>("txtPassword").SetText("");
  LoginSucceeded = false;
  selectionStart_ = selectionLength_ = 0;
}

}  // namespace yrel::setarn
