/*
 * Peels hours, minutes, seconds, milliseconds and microseconds off the absolute value in turn,
 * each from what the larger units leave: -3725.5 gives 1, 2, 5, 500 and 0.
 */
#include "automation/core/SecondsSplit.h"

#include <cmath>

namespace kqv {

void SplitSeconds(double x, SHORT* hours, SHORT* minutes, SHORT* secs, SHORT* milliseconds, SHORT* microseconds) {
  if (!hours || !minutes || !secs || !milliseconds || !microseconds) return;
  const double b = std::fabs(x);
  double h = std::floor(b * 0.0002777777777777778);
  double m = std::floor((b - h * 3600) * 0.016666666666666666);
  // The rounded reciprocals above can leave a full 60 here; it is carried upwards so that minutes
  // stay below 60.
  if (m == 60) m = 0, h = h + 1;
  double s = std::floor(b - h * 3600 - m * 60);
  if (s == 60) {
    s = 0, m = m + 1;
    if (m == 60) m = 0, h = h + 1;
  }
  const double ms = std::floor((b - (m * 60 + h * 3600 + s)) * 1000);
  const double us = std::floor((b - (s + (h * 3600 + (m * 60 + ms * 0.001)))) * 1000000);
  auto low16 = [](double v) { return static_cast<SHORT>(static_cast<long long>(v) & 0xFFFF); };
  *hours = low16(h);
  *minutes = low16(m);
  *secs = low16(s);
  *milliseconds = low16(ms);
  *microseconds = low16(us);
}

}  // namespace kqv
