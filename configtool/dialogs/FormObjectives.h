#pragma once
// "Objectives": the chooser of a nosepiece position's objective, a tree of
// three groups (favourites, user-defined objectives, the other catalogue
// objectives). A click on an objective node makes it the selection;
// "Remove Objective" asks first and deletes a favourite or a user-defined
// objective, refusing one that a nosepiece position still holds. Modal; the
// typed answer names the node to click. Works on SystemDatabase(); UI thread.
#include "configtool/dialogs/FormAddUserObjective.h"
#include "configtool/forms/ModalDialog.h"
#include "configtool/forms/TreeView.h"

namespace yrel::setarn {

class FormObjectives final : public forms::ModalDialog {
 public:
  static constexpr const char* kFavourites = "Favourite Objectives";
  static constexpr const char* kUserGroup = "User Defined Objectives";
  static constexpr const char* kCatalogue = "Potential Objectives";
  FormObjectives();
  forms::TreeView& Tree() const { return Get<forms::TreeView>("TreeView1"); }
  FormAddUserObjective& AddUserObjective() { return addUserObjective_; }
  void BuildTree();
  // The objective node shown with the text, -1 when none is.
  int FindNode(const std::string& text) const;

 protected:
  std::vector<std::string> Buttons() const override { return {"CmdClose", "CmdRemove", "CmdAdd"}; }
  std::string InputBox() const override { return "TreeView1"; }
  std::string InputText() const override;
  void TakeInputText(const std::string& text) override;
  void Activate() override { BuildTree(); }

 private:
  void NodeClick(int index);
  void Remove();
  void AddClick();
  std::string group_;  // the group of the objective node clicked last
  FormAddUserObjective addUserObjective_;
};

}  // namespace yrel::setarn
