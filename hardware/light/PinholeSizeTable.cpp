#include "hardware/light/PinholeSizeTable.h"

#include <algorithm>
#include <cstdlib>

namespace yrel::hardware {

int PinholeSizeTable::Clamp(int index) { return std::clamp(index, 0, kEntries - 1); }

std::vector<std::string> PinholeSizeTable::Build(const std::string& description, double minimumSize,
                                                 double minimumShort, int highest) {
  std::vector<std::string> rejected;
  base_ = minimumSize - minimumShort;
  present_ = !description.empty();
  if (!present_) return rejected;
  highest = std::clamp(highest, 0, kEntries - 1);
  entries_.fill(0.0);
  for (int i = 0; i <= highest; ++i) entries_[size_t(i)] = minimumShort;
  size_t start = 0;
  while (start <= description.size()) {
    size_t end = description.find('/', start);
    if (end == std::string::npos) end = description.size();
    const std::string item = description.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const size_t to = item.find("to");
    const size_t equals = item.find('=');
    if (to != std::string::npos) {
      const size_t step = item.find("step", to);
      if (step == std::string::npos) {
        rejected.push_back(item.substr(to + 2));
        continue;
      }
      const int a = std::clamp(std::atoi(item.c_str()), 0, highest);
      const int b = std::clamp(std::atoi(item.c_str() + to + 2), 0, highest);
      const double s = std::atof(item.c_str() + step + 4);
      for (int i = std::max(a, 1); i <= b; ++i) entries_[size_t(i)] = entries_[size_t(i - 1)] + s;
    } else if (equals != std::string::npos) {
      entries_[size_t(std::clamp(std::atoi(item.c_str()), 0, highest))] = std::atof(item.c_str() + equals + 1);
    } else {
      rejected.push_back(item);
    }
  }
  return rejected;
}

double PinholeSizeTable::Size(int value) const {
  return present_ ? entries_[size_t(Clamp(value))] + base_ : value + base_;
}

int PinholeSizeTable::ValueFor(double size, int highest) const {
  const double x = size - base_;
  for (int i = 0; i <= std::min(highest, kEntries - 1); ++i)
    if (x <= entries_[size_t(i)]) return i;
  return -1;
}

}  // namespace yrel::hardware
