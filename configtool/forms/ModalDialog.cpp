#include "configtool/forms/ModalDialog.h"

#include "platform/win/UiService.h"

namespace yrel::setarn::forms {

int ModalDialog::ShowModal() {
  open_ = true;
  Activate();
  const std::vector<std::string> buttons = Buttons();
  int pressed = 0;
  while (open_) {
    platform::UiCall call;
    call.kind = platform::UiKind::Dialog;
    call.caption = Caption();
    call.text = InputBox().empty() ? std::string() : Get<TextBox>(InputBox()).Text();
    const platform::UiAnswer answer = platform::AskUi(call);
    pressed = answer.result;
    if (pressed < 1 || pressed > static_cast<int>(buttons.size())) {
      pressed = 0;
      CloseBox();
      continue;
    }
    if (!InputBox().empty()) Get<TextBox>(InputBox()).SetText(answer.text);
    Get<CommandButton>(buttons[static_cast<size_t>(pressed - 1)]).Press();
  }
  return pressed;
}

}  // namespace yrel::setarn::forms
