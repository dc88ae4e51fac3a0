#pragma once
// A window of the tool shown without waiting: Show puts it on the screen
// through the presenter the program installs (none: headless, the state
// alone changes) and the user goes on working in the main window; Hide,
// the form's own closing or the close box, takes it off. UI thread.
#include <functional>

#include "configtool/forms/Form.h"

namespace yrel::setarn::forms {

class ModelessForm : public Form {
 public:
  using Form::Form;
  bool Visible() const { return visible_; }
  void Show();
  void Hide();

  // Shows or hides the form's window (made at the first showing); called at
  // every Show and Hide.
  using Presenter = std::function<void(ModelessForm&)>;
  static void SetPresenter(Presenter presenter);

 private:
  bool visible_ = false;
};

}  // namespace yrel::setarn::forms
