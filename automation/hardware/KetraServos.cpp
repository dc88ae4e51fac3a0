/*
 * Turns a drive value into the whole number the selected servo takes.
 */
#include "automation/hardware/KetraServos.h"

#include <cmath>
#include <limits>

void CKetraServos::SetValue(double value) {
  if (std::isnan(value)) return;
  const double whole = std::trunc(value);
  LONG raw = 0;
  // Tested before the cast, which is undefined out of range: 12.9 writes 12, 1e12 writes
  // 2147483647.
  if (whole >= double(std::numeric_limits<LONG>::max())) raw = std::numeric_limits<LONG>::max();
  else if (whole <= double(std::numeric_limits<LONG>::min())) raw = std::numeric_limits<LONG>::min();
  else raw = static_cast<LONG>(whole);
  WhenSelected([&](auto& s) { s.put_lValue(raw); });
}
