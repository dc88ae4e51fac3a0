#include "dataserver/calc/TransparencyParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

namespace {

const ProfileValue kRows[] = {
    {"Treshold", 0.1, 0, 1, 3},   {"Ramp", 0.5, 0, 1, 3},     {"MaximumLevel", 0.5, 0, 1, 3},
    {"Brightness", 1.0, 0.2, 5, 3}, {"Transparent", 0, 0, 1, 0}, {"KeepMaximum", 0, 0, 1, 0},
};

}  // namespace

void CTransparencyParameters::LoadFromProfile(const char* section) {
  double v[6];
  ReadProfileValues(section, kRows, v);
  m_threshold = v[0];
  m_ramp = v[1];
  m_maximumLevel = v[2];
  m_brightness = v[3];
  m_transparent = static_cast<int>(v[4]);
  m_keepMaximum = static_cast<int>(v[5]);
}

int CTransparencyParameters::SaveToProfile(const char* section) const {
  const double v[6] = {m_threshold, m_ramp, m_maximumLevel, m_brightness, static_cast<double>(m_transparent),
                       static_cast<double>(m_keepMaximum)};
  return WriteProfileValues(section, kRows, v);
}
