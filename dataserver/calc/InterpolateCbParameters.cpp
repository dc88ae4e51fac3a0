#include "dataserver/calc/InterpolateCbParameters.h"

#include "dataserver/foundation/ProfileSettings.h"

void CInterpolateCbParameters::LoadFromProfile() {
  m_overwrite = static_cast<int>(GetProfileLong(kSection, "Overwrite", 0, 0, 1));
  m_ignoreOutside = static_cast<int>(GetProfileLong(kSection, "IgnoreOutside", 0, 0, 1));
}

int CInterpolateCbParameters::SaveToProfile() const {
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
