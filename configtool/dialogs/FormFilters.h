#pragma once
// "Filters": the chooser of a wheel position's filter, a tree of three
// groups (the favourites of the wheel, the user-defined filters, the
// catalogue filters that fit the wheel or all of them). A click on a
// filter node makes it the position's selection; "Remove" asks first and
// deletes a favourite or a user-defined filter, refusing one that a wheel
// still holds. Modal; the typed answer names the filter to click. Works on
// SystemDatabase(); UI thread.
#include "configtool/dialogs/FormAddUserFilter.h"
#include "configtool/forms/ModalDialog.h"
#include "configtool/forms/TreeView.h"

namespace yrel::setarn {

class FormFilters final : public forms::ModalDialog {
 public:
  static constexpr const char* kUserGroup = "User Defined Filters";
  FormFilters();
  forms::TreeView& Tree() const { return Get<forms::TreeView>("TreeView1"); }
  FormAddUserFilter& AddUserFilter() { return addUserFilter_; }
  // Rebuilds the tree from the database.
  void BuildTree();
  // The node shown with the text, -1 when none is.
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
  int group_ = -1;  // the group of the filter node clicked last
  FormAddUserFilter addUserFilter_;
};

}  // namespace yrel::setarn
