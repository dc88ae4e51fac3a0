#include "configtool/dialogs/FormEditConf.h"

#include "configtool/tools/Tools.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {

FormEditConf::FormEditConf() : ModalDialog("Edit Configuration Name") {
  Add<forms::Label>("LabelConf").SetCaption("Configuration Name:");
  Add<forms::TextBox>("EConf").SetSpan(2);
  // An empty table stores nothing; the dialog closes either way.
  Add<forms::CommandButton>("Apply").OnClick([this] {
    // A name longer than its field is refused by name; the dialog stays for another.
    const std::string refusal =
        Tools::TooLongForField("Available Systems", "ID Configuration", EConf().Text(), "configuration name", "changed");
    if (!refusal.empty()) {
      MessageBoxA(nullptr, refusal.c_str(), "Edit Configuration Name", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    Tools::UpdateFirstRecord("Available Systems", "ID Configuration", COleVariant(EConf().Text()));
    Close();
  });
  Add<forms::CommandButton>("Cancel").OnClick([this] { Close(); });
  for (const char* button : {"Apply", "Cancel"}) Get<forms::CommandButton>(button).SetCaption(button);
  SetColumns(3, 150);
  Get<forms::CommandButton>("Apply").SetNewRow();
}

}  // namespace yrel::setarn
