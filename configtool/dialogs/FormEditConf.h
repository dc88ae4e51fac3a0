#pragma once
// "Edit Configuration Name": the text box EConf, which the main window
// fills beforehand, and "Apply" (stores the name in the first record of
// "Available Systems" of the working copy) and "Cancel". Owned by the
// main window; shown modally; UI thread.
#include "configtool/forms/ModalDialog.h"

namespace yrel::setarn {

class FormEditConf final : public forms::ModalDialog {
 public:
  FormEditConf();
  forms::TextBox& EConf() { return Get<forms::TextBox>("EConf"); }

 protected:
  std::vector<std::string> Buttons() const override { return {"Apply", "Cancel"}; }
  std::string InputBox() const override { return "EConf"; }
};

}  // namespace yrel::setarn
