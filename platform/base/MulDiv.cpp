/*
 * Works on magnitudes and restores the sign last, so one rounding step serves both signs.
 */
#include "platform/base/MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const int64_t magnitude = product < 0 ? -product : product;
  const int64_t divisor = denominator < 0 ? -static_cast<int64_t>(denominator) : denominator;
  // Adding half the divisor rounds: 5 × 1 / 2 gives (5 + 1) / 2 = 3.
  int64_t result = (magnitude + divisor / 2) / divisor;
  if (negative) result = -result;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(result);
}
