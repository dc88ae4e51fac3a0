#pragma once
// The start-up splash window: "  Wait !" between two pictures of the
// program and "YREL Configuration Tool is  starting" below, the hourglass
// over it while shown. Shown modeless by the
// start-up, which unloads it itself.
#include "configtool/forms/ModelessForm.h"

namespace yrel::setarn {

class FormFlash final : public forms::ModelessForm {
 public:
  FormFlash();
  bool Shown() const { return Visible(); }
  void Show();
  void Unload();
  // How often the splash was shown, for the start-up's tests.
  int Showings() const { return showings_; }

 private:
  int showings_ = 0;
};

}  // namespace yrel::setarn
