#pragma once
// "Change Laserline": shown when a laser line finds no free attenuator
// channel. Lists the wavelengths of the lines that hold channel 1 to 6;
// "Apply" switches the chosen line off (channel 0, left out) so its
// channel is free, "Cancel" changes nothing. Owned by the main window;
// modal; UI thread; works on SystemDatabase().
#include "configtool/forms/ModalDialog.h"

namespace yrel::setarn {

class FormChangeLaserLine final : public forms::ModalDialog {
 public:
  FormChangeLaserLine();
  forms::ComboBox& LineList() { return Get<forms::ComboBox>("ComboLine"); }
  // The wavelength switched off by the last "Apply"; 0 when none was.
  long ReleasedWavelength() const { return released_; }

 protected:
  std::vector<std::string> Buttons() const override { return {"Apply", "Cancel"}; }
  std::string InputBox() const override { return "ComboLine"; }
  std::string InputText() const override;
  void TakeInputText(const std::string& text) override;
  void Activate() override;

 private:
  void Apply();
  long released_ = 0;
};

}  // namespace yrel::setarn
