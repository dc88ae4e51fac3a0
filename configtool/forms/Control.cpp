#include "configtool/forms/Control.h"

#include <algorithm>
#include <stdexcept>

namespace yrel::setarn::forms {

void CheckBox::SetValue(int value) {
  if (value < kUnchecked || value > kGrayed) throw std::invalid_argument("check box value " + std::to_string(value));
  if (value == value_) return;
  value_ = value;
  RaiseClick();
}

void CheckBox::Press() {
  if (Enabled()) SetValue(value_ == kChecked ? kUnchecked : kChecked);
}

OptionButton::OptionButton(std::string name, OptionGroup* group) : Control(std::move(name)), group_(group) {
  if (group_) group_->Add(this);
}

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  if (!value) {
    value_ = false;
    return;
  }
  if (group_)
    group_->Select(this);
  else
    value_ = true;
  RaiseClick();
}

void OptionGroup::Select(OptionButton* chosen) {
  for (OptionButton* button : buttons_) button->value_ = button == chosen;
}

void TextBox::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (change_) change_();
}

void ComboBox::Clear() {
  items_.clear();
  data_.clear();
  index_ = -1;
  if (style_ == Style::DropDownList) text_.clear();
}

void ComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  data_.push_back(0);
}

bool ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return false;
  if (index == index_) return true;
  index_ = index;
  text_ = index < 0 ? std::string() : items_[static_cast<size_t>(index)];
  RaiseClick();
  return true;
}

bool ComboBox::SetText(const std::string& text) {
  if (style_ == Style::DropDownCombo) {
    text_ = text;
    const auto found = std::find(items_.begin(), items_.end(), text);
    index_ = found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    return true;
  }
  const auto found = std::find(items_.begin(), items_.end(), text);
  if (found == items_.end()) return false;
  return SetListIndex(static_cast<int>(found - items_.begin()));
}

TabControl::TabControl(std::string name, std::vector<std::string> captions)
    : Control(std::move(name)), captions_(std::move(captions)), enabled_(captions_.size(), true) {}

void TabControl::SetTab(int index) {
  if (index < 0 || index >= Tabs()) throw std::out_of_range("tab " + std::to_string(index));
  if (index == tab_) return;
  tab_ = index;
  RaiseClick();
}

bool TabControl::Choose(int index) {
  if (!Enabled() || index < 0 || index >= Tabs() || !TabEnabled(index)) return false;
  SetTab(index);
  return true;
}

}  // namespace yrel::setarn::forms
