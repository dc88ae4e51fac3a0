/*
 * Guards the values that go to the selected detector: voltages are clamped, null filter names
 * replaced.
 */
#include "automation/hardware/KetraPmts.h"

#include <algorithm>
#include <cmath>

void CKetraPmts::SetVoltage(double voltage) {
  if (!Selected() || std::isnan(voltage)) return;
  const double lowest = item_.dMinVoltage();
  const double highest = item_.dMaxVoltage();
  // Written negated so that limits that are not numbers also fail; std::clamp needs lowest <=
  // highest. With limits 0 to 1000, 1200 is set as 1000.
  if (!(lowest <= highest)) return;
  item_.put_dVoltage(std::clamp(voltage, lowest, highest));
}

VARIANT CKetraPmts::CalcTransmissionVectorBrix(LONG minWavelength, LONG maxWavelength, LONG bandMin, LONG bandMax,
                                               LPCSTR emission, LPCSTR secondary1, LPCSTR secondary2,
                                               LPCSTR secondary3, LPCSTR main) {
  if (!Selected()) {
    VARIANT empty;
    VariantInit(&empty);
    return empty;
  }
  // Null names go to the server as empty strings.
  auto text = [](LPCSTR value) { return value ? value : ""; };
  return item_.CalcTransmissionVectorBrix(minWavelength, maxWavelength, bandMin, bandMax, text(emission),
                                          text(secondary1), text(secondary2), text(secondary3), text(main));
}
