/*
 * Moves the stereo set between its members and one profile section through an array whose
 * positions follow the rows of kRows, so a row and its array entry have to move together. The
 * transparency part keeps its own keys in the same section. m_channel and m_previewTime are
 * neither loaded nor saved.
 */
#include "dataserver/calc/StereoImageParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

namespace {

const ProfileValue kRows[] = {
    {"NumberAngles", 1, 1, 1000, 0},       {"Splitted", 0, 0, 1, 0},           {"BasicAngle", 0, -360, 360, 1},
    {"RightLeftAngle", 4, -360, 360, 1},   {"DifferenceAngle", 10, -360, 360, 1}, {"SingleTimeIndex", 1, 0, 1, 0},
    {"TimeIndex", 1, 1, 1, 0},
};

}  // namespace

void CStereoImageParameters::LoadFromProfile() {
  double v[7];
  ReadProfileValues(kSection, kRows, v);
  m_numberAngles = static_cast<int>(v[0]);
  m_split = static_cast<int>(v[1]);
  m_basicAngle = v[2];
  m_rightLeftAngle = v[3];
  m_differenceAngle = v[4];
  m_singleTimeIndex = static_cast<int>(v[5]);
  m_timeIndex = static_cast<int>(v[6]);
  m_transparency.LoadFromProfile(kSection);
}

int CStereoImageParameters::SaveToProfile() const {
  const double v[7] = {static_cast<double>(m_numberAngles), static_cast<double>(m_split), m_basicAngle,
                       m_rightLeftAngle, m_differenceAngle, static_cast<double>(m_singleTimeIndex),
                       static_cast<double>(m_timeIndex)};
  // Both writes run before the results are combined, so a failure here does not keep the
  // transparency keys from being written.
  const int own = WriteProfileValues(kSection, kRows, v);
  return m_transparency.SaveToProfile(kSection) && own;
}
