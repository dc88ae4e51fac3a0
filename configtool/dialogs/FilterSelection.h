#pragma once
// The filter being chosen for a wheel position, shared by the filter
// control and the filter chooser for the whole run of the tool: the wheel,
// the position (1-based), the filter types that fit the wheel, the filter
// of each position (at most 8) and whether filters are shown by name.
#include <array>
#include <string>
#include <vector>

namespace yrel::setarn {

struct FilterSelection {
  static constexpr int kMaxPositions = 8;
  std::string wheelId;
  int position = 1;
  std::vector<std::string> types;
  std::array<std::string, kMaxPositions + 1> selected;  // 1 to 8
  bool showNames = true;

  // A filter type fits the wheel when it equals one of its types.
  bool Fits(const std::string& type) const {
    for (const std::string& fit : types)
      if (fit == type) return true;
    return false;
  }
  std::string& Current() { return selected.at(static_cast<size_t>(position)); }
};

FilterSelection& CurrentFilterSelection();

}  // namespace yrel::setarn
