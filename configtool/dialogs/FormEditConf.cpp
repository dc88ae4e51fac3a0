#include "configtool/dialogs/FormEditConf.h"

#include "configtool/tools/Tools.h"

namespace yrel::setarn {

FormEditConf::FormEditConf() : ModalDialog("Edit Configuration Name") {
  Add<forms::Label>("LabelConf").SetCaption("Configuration Name:");
  Add<forms::TextBox>("EConf").SetSpan(2);
  // An empty table stores nothing; the dialog closes either way.
  Add<forms::CommandButton>("Apply").OnClick([this] {
    Tools::UpdateFirstRecord("Available Systems", "ID Configuration", COleVariant(EConf().Text()));
    Close();
  });
  Add<forms::CommandButton>("Cancel").OnClick([this] { Close(); });
  for (const char* button : {"Apply", "Cancel"}) Get<forms::CommandButton>(button).SetCaption(button);
  SetColumns(3, 150);
  Get<forms::CommandButton>("Apply").SetNewRow();
}

}  // namespace yrel::setarn
