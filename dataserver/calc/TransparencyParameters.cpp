/*
 * Reads and writes the projection weighting in a section chosen by the caller, so several sets can
 * each keep their own copy. Both directions use the row order of kRows, in which index 3 is the
 * brightness, the one row whose key the caller may replace.
 */
#include "dataserver/calc/TransparencyParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

#include <cstring>

#include "dataserver/foundation/ProfileSettings.h"

namespace {

const ProfileValue kRows[] = {
    {"Treshold", 0.1, 0, 1, 3},   {"Ramp", 0.5, 0, 1, 3},     {"MaximumLevel", 0.5, 0, 1, 3},
    {"Brightness", 1.0, 0.2, 5, 3}, {"Transparent", 0, 0, 1, 0}, {"KeepMaximum", 0, 0, 1, 0},
};

}  // namespace

void CTransparencyParameters::LoadFromProfile(const char* section, const char* brightnessKey) {
  double v[6];
  ReadProfileValues(section, kRows, v);
  // The table read has already put the "Brightness" value into v[3]; it is replaced only when the
  // other key holds text.
  if (std::strcmp(brightnessKey, kRows[3].key) != 0) {
    CSafeString stored;
    GetProfileStringValue(stored, section, brightnessKey, "");
    if (!stored.IsEmpty()) v[3] = ReadProfileValue(section, ProfileValue{brightnessKey, 1.0, 0.2, 5, 3});
  }
  m_threshold = v[0];
  m_ramp = v[1];
  m_maximumLevel = v[2];
  m_brightness = v[3];
  m_transparent = static_cast<int>(v[4]);
  m_keepMaximum = static_cast<int>(v[5]);
}

int CTransparencyParameters::SaveToProfile(const char* section, const char* brightnessKey) const {
  const double v[6] = {m_threshold, m_ramp, m_maximumLevel, m_brightness, static_cast<double>(m_transparent),
                       static_cast<double>(m_keepMaximum)};
  int ok = 1;
  for (size_t i = 0; i < 6; ++i) {
    ProfileValue row = kRows[i];
    // With another key, the entry under "Brightness" is left as it was.
    if (i == 3) row.key = brightnessKey;
    // A failed write clears ok but does not stop the rows after it.
    ok &= WriteProfileValue(section, row, v[i]) ? 1 : 0;
  }
  return ok;
}
