#pragma once
// "Login": user name and password boxes (the password shown masked), "OK"
// and "Cancel". OK with the access code sets LoginSucceeded and hides the
// dialog; a wrong code says so, or, while no code is stored, that none is
// and how one is set, and selects the typed text for another try. Each
// showing starts with empty boxes and LoginSucceeded false; the close box
// counts as Cancel. The user name is not evaluated.
#include "configtool/forms/ModalDialog.h"

namespace yrel::setarn {

constexpr const char* kNoAccessCode =
    "No access code is set, so no password is accepted. An administrator sets one with: setarn --set-access-code";

class frmLogin final : public forms::ModalDialog {
 public:
  frmLogin();
  bool LoginSucceeded = false;
  // The password box's text selection (start, length) after a refusal.
  int SelectionStart() const { return selectionStart_; }
  int SelectionLength() const { return selectionLength_; }

 protected:
  std::vector<std::string> Buttons() const override { return {"OK", "Cancel"}; }
  std::string InputBox() const override { return "txtPassword"; }
  void Activate() override;
  void CloseBox() override { Get<forms::CommandButton>("Cancel").Press(); }

 private:
  int selectionStart_ = 0;
  int selectionLength_ = 0;
};

}  // namespace yrel::setarn
