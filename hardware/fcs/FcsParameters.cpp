/*
 * Answers, by reading the data alone, which chambers of a carrier take part, how many positions a
 * run has and which correlations count.
 */
#include "hardware/fcs/FcsParameters.h"

namespace yrel::hardware {

bool FcsCarrier::InUse(long row, long column) const {
  if (row < 0 || column < 0 || column >= columns) return false;
  // Row by row: with 12 columns, chamber (1, 2) is entry 14. Chambers past a short distribution's
  // end count as unused.
  const long index = row * columns + column;
  return index < long(distribution.size()) && distribution[size_t(index)] != 0;
}

long FcsCarrier::PositionCount() const {
  if (usePositionArrays) return long(x.size());
  long used = 0;
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < columns; ++c) used += InUse(r, c) ? 1 : 0;
  return used;
}

std::vector<FcsCorrelation> ActiveCorrelations(const std::vector<FcsCorrelation>& list) {
  std::vector<FcsCorrelation> active;
  for (const FcsCorrelation& c : list)
    if (c.Active()) active.push_back(c);
  return active;
}

}  // namespace yrel::hardware
