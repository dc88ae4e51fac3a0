#pragma once
// "Change Laserline": shown when a laser line finds no free attenuator
// channel. Lists the wavelengths of the lines of the same class (UV below
// 420 nm, visible to 650 nm, IR above) that hold channel 1 to 6, so a
// visible line never takes a UV or IR line's channel; "Apply" switches the
// listed line chosen off (channel 0, left out) so its channel is free,
// "Cancel" or any other text changes nothing. Owned by the main window;
// modal; UI thread; works on SystemDatabase().
#include "configtool/forms/ModalDialog.h"

namespace yrel::setarn {

// The class of a line's wavelength: 1 UV (below 420 nm), 2 visible, 3 IR (above 650 nm).
short LineWavelengthClass(long wavelength);

class FormChangeLaserLine final : public forms::ModalDialog {
 public:
  // For the line of that wavelength, which wants a channel.
  explicit FormChangeLaserLine(long wavelength);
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
  long wavelength_;
  std::vector<long> offered_;
  long released_ = 0;
};

}  // namespace yrel::setarn
