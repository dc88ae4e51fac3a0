/*
 * Replaces the halogen lamp's curves with straight-line interpolation in a fixed table, in both
 * directions. Reachability and the output range come from the base class.
 */
#include "hardware/light/CmdLampTolmarin.h"

#include <algorithm>

namespace yrel::hardware {
namespace {
// Intensity in percent at 0, 10, ..., 100 % of the output voltage range.
constexpr double kIntensity[11] = {0, 0.02, 0.32, 2.0, 6.6, 14.0, 26.0, 41.0, 62.0, 85.0, 100.0};
}  // namespace

bool CCmdLampTolmarin::GetLampValue(long& value) {
  if (simulated_) return true;
  if (!reachable_) return false;
  return QueryNumber("Cv9\r", value);
}

double CCmdLampTolmarin::VoltageToIntensity(double voltage) {
  const double p = std::clamp(RangePercent(voltage), 0.0, 100.0);
  const int i = int(p / 10);
  // At 100 % the index is 10 and has no right-hand neighbour, so it must leave here. At 45 % the
  // index is 4, giving 6.6 + 5 * 7.4 / 10 = 10.3.
  if (i >= 10) return 100.0;
  return kIntensity[i] + (p - 10.0 * i) * (kIntensity[i + 1] - kIntensity[i]) / 10.0;
}

double CCmdLampTolmarin::IntensityToVoltage(double percent) {
  percent = std::clamp(percent, 0.0, 100.0);
  int i = 0;
  while (i < 10 && kIntensity[i] < percent) ++i;
  // The table rises strictly, so the divisor is never zero. For 10.3 the search stops at 5, giving
  // 3.7 * 10 / 7.4 + 40 = 45 % of the range.
  const double p =
      i == 0 ? 0.0 : (percent - kIntensity[i - 1]) * 10.0 / (kIntensity[i] - kIntensity[i - 1]) + 10.0 * (i - 1);
  return minimumOut_ + p * (maximumOut_ - minimumOut_) / 100.0;
}

}  // namespace yrel::hardware
