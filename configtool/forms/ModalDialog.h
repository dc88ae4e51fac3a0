#pragma once
// A modal dialog of the tool shown through the UI service: each showing
// is one Dialog call with the form's caption; the answer names the button
// to press (its number in the dialog's button list, 1 first; 0 is the
// close box) and, when the dialog has an input box, the text typed into
// it. Pressing a button that leaves the dialog open (a refused password)
// asks again. Headless without a script the close box is taken. A program
// with a desktop installs a presenter instead, which shows the dialog as a
// window until it closes.
#include <functional>
#include <string>
#include <vector>

#include "configtool/forms/Form.h"

namespace yrel::setarn::forms {

class ModalDialog : public Form {
 public:
  using Form::Form;
  // Shows the dialog until a button closes it; the closing button's number,
  // 0 for the close box, -1 when a presenter showed it.
  int ShowModal();
  bool IsOpen() const { return open_; }
  // The close box, as the window's.
  void PressCloseBox() { CloseBox(); }

  // Shows a dialog until it is no longer open; none: the UI service answers.
  using Presenter = std::function<void(ModalDialog&)>;
  static void SetPresenter(Presenter presenter);

 protected:
  // The buttons in answer order and the box that takes the typed text (none: "").
  virtual std::vector<std::string> Buttons() const = 0;
  virtual std::string InputBox() const { return {}; }
  // Runs before each showing.
  virtual void Activate() {}
  // The close box.
  virtual void CloseBox() { Close(); }
  void Close() { open_ = false; }

 private:
  bool open_ = false;
};

}  // namespace yrel::setarn::forms
