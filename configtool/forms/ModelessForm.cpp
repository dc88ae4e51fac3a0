#include "configtool/forms/ModelessForm.h"

namespace yrel::setarn::forms {
namespace {
ModelessForm::Presenter& ModelessPresenter() {
  static ModelessForm::Presenter presenter;
  return presenter;
}
}  // namespace

void ModelessForm::SetPresenter(Presenter presenter) { ModelessPresenter() = std::move(presenter); }

void ModelessForm::Show() {
  visible_ = true;
  if (ModelessPresenter()) ModelessPresenter()(*this);
}

void ModelessForm::Hide() {
  visible_ = false;
  if (ModelessPresenter()) ModelessPresenter()(*this);
}

}  // namespace yrel::setarn::forms
