#include "configtool/forms/ModalDialog.h"

#include "platform/win/UiService.h"

namespace yrel::setarn::forms {
namespace {
ModalDialog::Presenter& CurrentPresenter() {
  static ModalDialog::Presenter presenter;
  return presenter;
}
}  // namespace

void ModalDialog::SetPresenter(Presenter presenter) { CurrentPresenter() = std::move(presenter); }

int ModalDialog::ShowModal() {
  open_ = true;
  Activate();
  if (CurrentPresenter()) {
    CurrentPresenter()(*this);
    open_ = false;
    return -1;
  }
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
