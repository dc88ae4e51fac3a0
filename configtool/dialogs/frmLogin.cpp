#include "configtool/dialogs/frmLogin.h"

#include "configtool/dialogs/AccessCode.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {

frmLogin::frmLogin() : ModalDialog("Login") {
  Add<forms::Label>("lblUserName").SetCaption("&User Name:");
  Add<forms::Label>("lblPassword").SetCaption("&Password:");
  Add<forms::TextBox>("txtUserName");
  Add<forms::TextBox>("txtPassword");
  Add<forms::CommandButton>("OK").OnClick([this] {
    const std::string& typed = Get<forms::TextBox>("txtPassword").Text();
    if (CheckAccessCode(typed)) {
      LoginSucceeded = true;
      Close();
      return;
    }
    MessageBoxA(nullptr, "Invalid Password, try again!", "Login", MB_OK);
    selectionStart_ = 0;
    selectionLength_ = static_cast<int>(typed.size());
  });
  Add<forms::CommandButton>("Cancel").OnClick([this] {
    LoginSucceeded = false;
    Close();
  });
}

void frmLogin::Activate() {
  LoginSucceeded = false;
  selectionStart_ = selectionLength_ = 0;
}

}  // namespace yrel::setarn
