#pragma once
// The objective being chosen for a nosepiece position, shared by the main
// window and the objective chooser for the whole run of the tool: before
// the chooser opens, the text the position shows; after it closes, the
// catalogue id of the objective chosen, or "" when none was; and whether
// objectives are shown by name or by catalogue id.
#include <string>

namespace yrel::setarn {

struct ObjectiveSelection {
  std::string selected;
  bool showNames = true;
};

ObjectiveSelection& CurrentObjectiveSelection();

}  // namespace yrel::setarn
