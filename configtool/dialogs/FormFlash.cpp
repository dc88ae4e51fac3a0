#include "configtool/dialogs/FormFlash.h"

namespace yrel::setarn {

FormFlash::FormFlash() : Form("") {
  Add<forms::Label>("LWait").SetCaption("  Wait !");
  Add<forms::Label>("LStarting").SetCaption("YREL Configuration Tool is  starting");
}

void FormFlash::Show() {
  shown_ = true;
  ++showings_;
  SetMousePointer(forms::kHourglass);
}

void FormFlash::Unload() {
  shown_ = false;
  SetMousePointer(forms::kDefaultPointer);
}

}  // namespace yrel::setarn
