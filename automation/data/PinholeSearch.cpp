/*
 * Finds the diameter by probing both ends, then walking from the middle with a step that shrinks
 * at each turn.
 */
#include "automation/data/PinholeSearch.h"

#include <algorithm>
#include <cmath>

namespace kqv {

double SearchPinholeDiameter(const std::function<double(double)>& value, double wanted, bool airy,
                             std::vector<double>* visited) {
  auto at = [&](double d) {
    if (visited) visited->push_back(d);
    return value(d);
  };
  const double tolerance = airy ? 0.01 : 0.1;
  const double low = at(kSmallestPinhole);
  if (low == 0.0 || low > wanted) return kSmallestPinhole;
  const double high = at(kLargestPinhole);
  if (high == 0.0 || wanted > high) return kLargestPinhole;
  // If the wanted value lies at 600, the walk goes 500, 750, 625, 500, 562.5: the step halves to
  // 125 at the first turn and to 62.5 at the next.
  double d = 500.0, step = 250.0;
  int direction = 0;  // -1 down, 1 up
  double current = at(d);
  for (;;) {
    if (!airy && step < 1.0) break;
    if (std::fabs(std::fabs(current) - std::fabs(wanted)) < tolerance) break;
    if (wanted <= current) {
      if (direction > 0) step *= 0.5;
      d = std::max(d - step, kSmallestPinhole);
      direction = -1;
    } else {
      if (direction < 0) step *= 0.5;
      d = std::min(d + step, kLargestPinhole);
      direction = 1;
    }
    // The last move stands without its value being taken, so visited lacks this diameter.
    if (airy && step < 1.0) break;
    current = at(d);
  }
  return d;
}

}  // namespace kqv
