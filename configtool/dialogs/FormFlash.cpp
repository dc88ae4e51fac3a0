#include "configtool/dialogs/FormFlash.h"

namespace yrel::setarn {

FormFlash::FormFlash() : ModelessForm("") {
  SetToolWindow(true);
  // The program's picture on either side of "Wait !", the line about the
  // start below them across the window.
  SetColumns(5, 64);
  Add<forms::Label>("Picture1").SetShowsIcon().SetSpan(1, 2);
  Add<forms::Label>("LWait").SetSpan(3);
  Add<forms::Label>("Picture2").SetShowsIcon().SetSpan(1, 2);
  Add<forms::Label>("LStarting").SetNewRow().SetSpan(forms::Control::kWholeRow);
  // Both lines bold and centred: the window says only this.
  for (const char* name : {"LWait", "LStarting"}) Get<forms::Label>(name).SetCentred().SetBold();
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
