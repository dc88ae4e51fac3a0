#include "configtool/dialogs/FormFlash.h"

namespace yrel::setarn {

FormFlash::FormFlash() : ModelessForm("") {
  SetToolWindow(true);
  SetColumns(1, 320);
  // Both lines bold and centred: the window says only this.
  for (const char* name : {"LWait", "LStarting"}) Add<forms::Label>(name).SetCentred().SetBold();
  Get<forms::Label>("LWait").SetCaption("  Wait !");
  Get<forms::Label>("LStarting").SetCaption("YREL Configuration Tool is  starting");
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
