#include "configtool/forms/ModelessWindows.h"

namespace yrel::setarn::forms {

ModelessWindows::ModelessWindows(std::function<HWND()> owner) : owner_(std::move(owner)) {
  ModelessForm::SetPresenter([this](ModelessForm& form) { Present(form); });
}

ModelessWindows::~ModelessWindows() {
  ModelessForm::SetPresenter(nullptr);
  windows_.clear();
}

FormWindow* ModelessWindows::WindowOf(const ModelessForm& form) const {
  const auto found = windows_.find(&form);
  return found == windows_.end() ? nullptr : found->second.get();
}

void ModelessWindows::Present(ModelessForm& form) {
  std::unique_ptr<FormWindow>& window = windows_[&form];
  if (!window && !form.Visible()) return;
  if (!window)
    window = std::make_unique<FormWindow>(
        form,
        [&form] {
          form.Hide();
          return false;
        },
        owner_ ? owner_() : nullptr);
  window->Refresh();  // hides the window of a hidden form
  if (!form.Visible()) return;
  ShowWindow(window->Window(), SW_SHOW);
  SetForegroundWindow(window->Window());
  // Shown while its program is busy (a splash over the start-up): painted now.
  UpdateWindow(window->Window());
}

}  // namespace yrel::setarn::forms
