#include "configtool/dialogs/FormEditConf.h"

#include "configtool/tools/Tools.h"

namespace yrel::setarn {

FormEditConf::FormEditConf() : ModalDialog("Edit Configuration Name") {
  Add<forms::TextBox>("EConf");
  // An empty table stores nothing; the dialog closes either way.
  Add<forms::CommandButton>("Apply").OnClick([this] {
    Tools::UpdateFirstRecord("Available Systems", "ID Configuration", COleVariant(EConf().Text()));
    Close();
  });
  Add<forms::CommandButton>("Cancel").OnClick([this] { Close(); });
}

}  // namespace yrel::setarn
