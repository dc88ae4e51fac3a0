/*
 * Converts wavelengths and position limits between the callers' units and the server's.
 */
#include "automation/hardware/KetraPinholes.h"

#include <cmath>
#include <limits>

LONG CKetraPinholes::Nanometres(double wavelength) {
  if (std::isnan(wavelength)) return 0;
  const double whole = std::trunc(wavelength);
  // The range is tested before the cast, since converting an out-of-range double is undefined;
  // 488.9 gives 488.
  if (whole >= double(std::numeric_limits<LONG>::max())) return std::numeric_limits<LONG>::max();
  if (whole <= double(std::numeric_limits<LONG>::min())) return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(whole);
}

double CKetraPinholes::Limit(int which) {
  if (!Selected()) return 0.0;
  double limits[6] = {};
  item_.GetPositionLimitsmm(&limits[0], &limits[1], &limits[2], &limits[3], &limits[4], &limits[5]);
  // which indexes the six limits unchecked, so it must be 0 to 5.
  return limits[which] * 1000.0;
}
