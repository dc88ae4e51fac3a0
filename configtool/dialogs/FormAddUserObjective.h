#pragma once
// "Add New Objective": a user-defined objective for the catalogue. Its
// boxes keep their contents between showings; "Apply" checks the boxes,
// refuses values no objective has (an aperture above the immersion's
// index), adds the objective with its working distance and says so (the
// dialog stays open); "Close" hides it. The typed
// answer is the objective id. Modal; works on SystemDatabase(); UI thread.
#include "configtool/forms/ModalDialog.h"

namespace yrel::setarn {

class FormAddUserObjective final : public forms::ModalDialog {
 public:
  static constexpr const char* kProducer = "Gorm Kvist Pelm GmbH";
  FormAddUserObjective();
  forms::TextBox& Box(const std::string& name) const { return Get<forms::TextBox>(name); }
  forms::ComboBox& List(const std::string& name) const { return Get<forms::ComboBox>(name); }

 protected:
  std::vector<std::string> Buttons() const override { return {"CmdApply", "CmdClose"}; }
  std::string InputBox() const override { return "EId"; }

 private:
  void NonKvistClick();
  std::string Impossible() const;
  void Apply();
};

}  // namespace yrel::setarn
