#include "configtool/dialogs/FormFlash.h"

namespace yrel::setarn {

FormFlash::FormFlash() : ModelessForm("") {
  SetColumns(1, 320);
  Add<forms::Label>("LWait").SetCaption("  Wait !");
  Add<forms::Label>("LStarting").SetCaption("YREL Configuration Tool is  starting");
}

void FormFlash::Show() {
  ++showings_;
  SetMousePointer(forms::kHourglass);
  ModelessForm::Show();
}

void FormFlash::Unload() {
  SetMousePointer(forms::kDefaultPointer);
  Hide();
}

}  // namespace yrel::setarn
