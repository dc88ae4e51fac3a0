/*
 * Reads the DigiPot text into rows of one time and 36 settings and finds the row for an
 * integration time, either the nearest or the lower one with a percent. The lookups take seconds,
 * compare in microseconds and expect times that rise from row to row. They answer rows from 1,
 * while Time and Value count from 0.
 */
#include "hardware/detection/DigiPotTable.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace yrel::hardware {
namespace {

// The next line that is not empty; false at the end.
bool NextLine(std::istream& in, std::string& line) {
  while (std::getline(in, line)) {
    // getline leaves the '\r' of a Windows line end; without this, a blank line would count as
    // content.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

DigiPotTable::Result DigiPotTable::Load(const std::string& posixPath) {
  std::ifstream in(posixPath);
  if (posixPath.empty() || !in) return Result::Missing;
  return Parse(in);
}

DigiPotTable::Result DigiPotTable::Parse(std::istream& in) {
  rows_ = 0;
  loaded_ = false;
  std::string line;
  while (rows_ < kRows && NextLine(in, line)) {
    const size_t comma = line.find(',');
    if (comma != std::string::npos) line[comma] = '.';
    const double time = std::strtod(line.c_str(), nullptr);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(time >= 0.4 && time <= 140)) return Result::Corrupt;
    times_[size_t(rows_)] = time;
    for (int dac = 0; dac < kDacs; ++dac) {
      if (!NextLine(in, line)) return Result::Corrupt;
      values_[size_t(rows_)][size_t(dac)] = std::atoi(line.c_str());
    }
    // A row counts only once all its settings are in.
    ++rows_;
  }
  loaded_ = rows_ > 0;
  return loaded_ ? Result::Loaded : Result::Empty;
}

int DigiPotTable::FindNearestRow(double seconds) const {
  const double t = seconds * 1e6;
  if (!loaded_ || t <= times_[0]) return 1;
  for (int k = 1; k < rows_; ++k) {
    if (times_[size_t(k)] < t) continue;
    // With row times 1, 2 and 4, a time of 3 lies on the middle and gives row 3, while 2.9 gives
    // row 2.
    const double half = (times_[size_t(k - 1)] + times_[size_t(k)]) / 2;
    return t >= half ? k + 1 : k;
  }
  return rows_;
}

std::pair<int, int> DigiPotTable::InterpolateRow(double seconds) const {
  const double t = seconds * 1e6;
  if (!loaded_ || t <= times_[0]) return {1, 0};
  for (int k = 1; k < rows_; ++k) {
    const double upper = times_[size_t(k)], lower = times_[size_t(k - 1)];
    if (upper < t) continue;
    // Between row times 2 and 4, a time of 2.5 gives row 2 and 25 percent. 3.995 rounds to 100 and
    // becomes row 3 with 0. Equal times would divide by zero, hence the test.
    int percent = std::fabs(upper - lower) <= 1e-6 ? 0 : int(std::lround((t - lower) * 100 / (upper - lower)));
    if (percent >= 100) return {k + 1, 0};
    return {k, percent};
  }
  return {rows_, 0};
}

}  // namespace yrel::hardware
