#pragma once
// "Add New Filter": a user-defined filter for the catalogue. Its boxes keep
// their contents between showings; "Use last values" fills them from the
// filter of the position being chosen; "Apply" checks the boxes and adds
// the filter (the dialog stays open); "Close" hides it. Modal; works on
// SystemDatabase(); UI thread.
#include "configtool/forms/ModalDialog.h"

namespace yrel::setarn {

class FormAddUserFilter final : public forms::ModalDialog {
 public:
  static constexpr const char* kProducer = "Gorm Kvist Pelm GmbH";
  FormAddUserFilter();
  forms::TextBox& Box(const std::string& name) const { return Get<forms::TextBox>(name); }
  forms::ComboBox& FilterType() const { return Get<forms::ComboBox>("ComboFilterType"); }
  forms::ComboBox& SpectralType() const { return Get<forms::ComboBox>("ComboSpectralType"); }

 protected:
  std::vector<std::string> Buttons() const override { return {"CmdApply", "CmdLastValues", "CmdClose"}; }
  // The spectral type is the box typed into; typing nothing leaves it as shown.
  std::string InputBox() const override { return "ComboSpectralType"; }
  std::string InputText() const override { return SpectralType().Text(); }
  void TakeInputText(const std::string& text) override {
    if (!text.empty()) SpectralType().SetText(text);
  }
  void Activate() override;

 private:
  void NonKvistClick();
  void UseLastValues();
  void Apply();
};

}  // namespace yrel::setarn
