/*
 * Keeps the start and end values per channel and computes brightness and contrast for an image
 * between them. Both getters let Between choose the case and then blend with the fraction it
 * returns. Only the two flags go through the profile.
 */
#include "dataserver/calc/InterpolateCbParameters.h"

#include <algorithm>
#include <cmath>

#include "dataserver/foundation/ProfileSettings.h"

void CInterpolateCbParameters::LoadFromProfile() {
  m_overwrite = static_cast<int>(GetProfileLong(kSection, "Overwrite", 0, 0, 1));
  m_ignoreOutside = static_cast<int>(GetProfileLong(kSection, "IgnoreOutside", 0, 0, 1));
}

int CInterpolateCbParameters::SaveToProfile() const {
  // Both writes are made before the results are combined, so a failure of the first does not skip
  // the second.
  const BOOL overwrite = WriteProfileLong(kSection, "Overwrite", m_overwrite);
  const BOOL ignore = WriteProfileLong(kSection, "IgnoreOutside", m_ignoreOutside);
  return overwrite && ignore;
}

double CInterpolateCbParameters::Get(Value value, int channel) const {
  return channel >= 0 && channel < kChannels ? m_values[value][channel] : 0.5;
}

int CInterpolateCbParameters::Set(Value value, int channel, double number) {
  if (channel < 0 || channel >= kChannels) return 0;
  m_values[value][channel] = number;
  return 1;
}

namespace {

// Where image i lies between the start and end image; false outside them
// (value then holds the start or end value, or 0.5 when ignored).
bool Between(int s, int e, int i, double p, double q, bool ignoreOutside, double& t, double& value) {
  if (i < s || i > e) {
    value = ignoreOutside ? 0.5 : (i < s ? p : q);
    return false;
  }
  // With start 2 and end 6, image 3 gives t = 0.25. Equal start and end would divide by zero, so
  // that single image takes the midpoint.
  t = s < e ? static_cast<double>(i - s) / static_cast<double>(e - s) : 0.5;
  return true;
}

}  // namespace

double CInterpolateCbParameters::GetBrightness(int channel, int image) const {
  if (channel < 0 || channel >= kChannels) return 0.5;
  const double p = m_values[kStartBrightness][channel], q = m_values[kEndBrightness][channel];
  double t = 0, value = 0;
  if (!Between(m_startIndex, m_endIndex, image, p, q, m_ignoreOutside != 0, t, value)) return value;
  // From 0.2 to 0.6 at t = 0.25 this gives 0.3.
  return (1 - t) * p + t * q;
}

double CInterpolateCbParameters::GetContrast(int channel, int image) const {
  if (channel < 0 || channel >= kChannels) return 0.5;
  const double p = m_values[kStartContrast][channel], q = m_values[kEndContrast][channel];
  double t = 0, value = 0;
  if (!Between(m_startIndex, m_endIndex, image, p, q, m_ignoreOutside != 0, t, value)) return value;
  constexpr double kSmallest = 1e-6;  // no logarithm of 0 or of a negative contrast
  // Halfway between 0.25 and 1 this gives 0.5, not 0.625. The floor applies only here; outside the
  // range the stored contrast is returned unchanged.
  return std::exp((1 - t) * std::log(std::max(p, kSmallest)) + t * std::log(std::max(q, kSmallest)));
}
