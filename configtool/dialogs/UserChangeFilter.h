#pragma once
// The filter control of one filter wheel: a button and a label per
// position (up to 8) showing the filter placed there by name or by code
// number. Choose sets the wheel; a position's button opens the chooser and
// places the chosen filter, adding it to the favourites. Placed on a main
// window page, which adopts its controls: their names begin with the
// control's own name, so that several stand on one window. UI thread; works
// on SystemDatabase().
#include <string>
#include <vector>

#include "configtool/dialogs/FormFilters.h"
#include "configtool/forms/Form.h"

namespace yrel::setarn {

class UserChangeFilter final : public forms::Form {
 public:
  explicit UserChangeFilter(std::string name);
  void Choose(int positions, const std::string& wheelId, int typeCount, const std::vector<std::string>& types);
  void Refresh();
  int Positions() const { return positions_; }
  const std::string& WheelId() const { return wheelId_; }
  const std::vector<std::string>& Types() const { return types_; }
  forms::CommandButton& Position(int p) const { return Get<forms::CommandButton>(name_ + "Pos" + std::to_string(p)); }
  forms::Label& PositionLabel(int p) const { return Get<forms::Label>(name_ + "LPos" + std::to_string(p)); }
  forms::OptionButton& NameOption() const { return Get<forms::OptionButton>(name_ + "OptionName"); }
  forms::OptionButton& CodeOption() const { return Get<forms::OptionButton>(name_ + "OptionCode"); }
  FormFilters& Chooser() { return chooser_; }

 private:
  void PositionClick(int p);
  std::string name_;
  int positions_ = 0;
  std::string wheelId_;
  std::vector<std::string> types_;
  FormFilters chooser_;
};

}  // namespace yrel::setarn
