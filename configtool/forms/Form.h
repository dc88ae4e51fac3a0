#pragma once
// A form: its caption, its controls by name, its mouse pointer and whether
// it takes input. Controls are made once, in the form's layout order, and
// live as long as the form. UI thread only.
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "configtool/forms/Control.h"

namespace yrel::setarn::forms {

// Mouse pointers the tool uses.
constexpr int kDefaultPointer = 0;
constexpr int kHourglass = 11;

class Form {
 public:
  explicit Form(std::string caption) : caption_(std::move(caption)) {}
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  // The window's columns, their width (pixels) and the columns a control
  // spans unless it says otherwise: controls flow through them in layout order.
  int Columns() const { return columns_; }
  int ColumnWidth() const { return columnWidth_; }
  int UsualSpan() const { return usualSpan_; }
  void SetColumns(int columns, int width, int usualSpan = 1) {
    columns_ = columns;
    columnWidth_ = width;
    usualSpan_ = usualSpan;
  }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  int MousePointer() const { return pointer_; }
  void SetMousePointer(int pointer) { pointer_ = pointer; }
  // The frame: a control box (the close box) unless a dialog is to be left
  // only through its buttons; a tool window's small frame for a window
  // that only tells something (the splash).
  bool ControlBox() const { return controlBox_; }
  void SetControlBox(bool controlBox) { controlBox_ = controlBox; }
  bool ToolWindow() const { return toolWindow_; }
  void SetToolWindow(bool toolWindow) { toolWindow_ = toolWindow; }

  template <class T, class... Args>
  T& Add(const std::string& name, Args&&... args) {
    auto control = std::make_unique<T>(name, std::forward<Args>(args)...);
    T& result = *control;
    if (adopted_.count(name) || !controls_.emplace(name, std::move(control)).second)
      throw std::logic_error("control " + name + " twice");
    order_.push_back(name);
    return result;
  }
  // Takes in a control of another form (a user control placed on this one)
  // under its own name: shown and driven as this form's, owned by its form.
  void Adopt(Control& control) {
    if (Has(control.Name())) throw std::logic_error("control " + control.Name() + " twice");
    adopted_.emplace(control.Name(), &control);
    order_.push_back(control.Name());
  }
  template <class T>
  T& Get(const std::string& name) const {
    Control* found = nullptr;
    if (const auto own = controls_.find(name); own != controls_.end()) {
      found = own->second.get();
    } else if (const auto taken = adopted_.find(name); taken != adopted_.end()) {
      found = taken->second;
    }
    T* control = dynamic_cast<T*>(found);
    if (!control) throw std::logic_error("no control " + name);
    return *control;
  }
  bool Has(const std::string& name) const { return controls_.count(name) != 0 || adopted_.count(name) != 0; }
  // The control names in layout order.
  const std::vector<std::string>& Order() const { return order_; }
  // Moves the named controls, in this order, to the end of the layout order.
  void Arrange(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      Get<Control>(name);
      order_.erase(std::find(order_.begin(), order_.end(), name));
      order_.push_back(name);
    }
  }
  OptionGroup& Group(const std::string& frame) { return groups_[frame]; }
  // True once the form has unloaded itself (its Exit): its window closes then.
  virtual bool Unloaded() const { return false; }

 private:
  std::string caption_;
  int columns_ = 4, columnWidth_ = 250, usualSpan_ = 1;
  bool enabled_ = true;
  int pointer_ = kDefaultPointer;
  bool controlBox_ = true, toolWindow_ = false;
  std::map<std::string, std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*> adopted_;
  std::vector<std::string> order_;
  std::map<std::string, OptionGroup> groups_;
};

}  // namespace yrel::setarn::forms
