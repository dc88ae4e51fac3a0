/*
 * Loads and saves the depth coding settings through one table of rows, whose order must match the
 * indices used in both functions. The transparency part reads and writes its own values in the
 * same section, under a separate brightness key. The source channel, grey-level form and preview
 * time are left untouched by both.
 */
#include "dataserver/calc/DepthCodingParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

namespace {

const ProfileValue kRows[] = {
    {"RearView", 0, 0, 1, 0},        {"Threshold", 0, 0, 1, 3}, {"Contrast", 1, 0, 10, 3},
    {"Brightness", 0, 0, 1, 3},      {"ScaleBar", 0, 0, 1, 0},  {"SingleTimeIndex", 1, 0, 1, 0},
    {"TimeIndex", 1, 1, 1, 0},
};

}  // namespace

void CDepthCodingParameters::LoadFromProfile() {
  double v[7];
  ReadProfileValues(kSection, kRows, v);
  m_rearView = static_cast<int>(v[0]);
  m_threshold = v[1];
  m_contrast = v[2];
  m_brightness = v[3];
  m_scaleBar = static_cast<int>(v[4]);
  m_singleTimeIndex = static_cast<int>(v[5]);
  m_timeIndex = static_cast<int>(v[6]);
  m_transparency.LoadFromProfile(kSection, kTransparencyBrightness);
}

int CDepthCodingParameters::SaveToProfile() const {
  const double v[7] = {static_cast<double>(m_rearView),        m_threshold, m_contrast, m_brightness,
                       static_cast<double>(m_scaleBar), static_cast<double>(m_singleTimeIndex),
                       static_cast<double>(m_timeIndex)};
  const int own = WriteProfileValues(kSection, kRows, v);
  // The transparency part is saved first in the expression, so it is written even when own is 0.
  return m_transparency.SaveToProfile(kSection, kTransparencyBrightness) && own;
}
