#pragma once
// The windows of the forms shown beside the main one (ModelessForm): made
// at a form's first showing, owned by the window the owner function names
// then (none: on their own), shown and painted at once, hidden while their
// form is hidden, kept until this object goes. Installs itself as the
// forms' presenter for its lifetime; one at a time. UI thread.
#include <functional>
#include <map>
#include <memory>

#include "configtool/forms/FormWindow.h"
#include "configtool/forms/ModelessForm.h"

namespace yrel::setarn::forms {

class ModelessWindows {
 public:
  explicit ModelessWindows(std::function<HWND()> owner);
  ~ModelessWindows();
  ModelessWindows(const ModelessWindows&) = delete;
  ModelessWindows& operator=(const ModelessWindows&) = delete;

  // The window of a form shown so far; null before its first showing.
  FormWindow* WindowOf(const ModelessForm& form) const;

 private:
  void Present(ModelessForm& form);
  std::function<HWND()> owner_;
  std::map<const ModelessForm*, std::unique_ptr<FormWindow>> windows_;
};

}  // namespace yrel::setarn::forms
