#pragma once
// Scripted answers for the tool's windows in tests: dialogs take their
// answers in order from the dialog list, message boxes theirs from the box
// list (when that runs out, a box is answered by its default button). The
// calls stay recorded; Boxes() hands out the texts of the boxes shown.
#include <string>
#include <vector>

#include "platform/win/UiService.h"

namespace yrel::setarn::testing {

class DialogScript {
 public:
  explicit DialogScript(std::vector<platform::UiAnswer> dialogs, std::vector<int> boxes = {});
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // "text|caption" of every box shown since the last call.
  std::vector<std::string> Boxes();
  // Captions of the dialogs shown since the last call.
  std::vector<std::string> Dialogs();

 private:
  void Take();
  std::vector<platform::UiCall> calls_;
};

}  // namespace yrel::setarn::testing
