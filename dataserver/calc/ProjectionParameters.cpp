/*
 * Loads and saves the projection settings through one row table and a temporary double array. The
 * positions in v must match the order of kRows in both directions; the transparency part reads and
 * writes its own values in the same section.
 */
#include "dataserver/calc/ProjectionParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

namespace {

// The time index reads back as 1 whatever was stored.
const ProfileValue kRows[] = {
    {"TurningAxis", 1, 0, 2, 0},         {"FirstAngle", 0, -360, 360, 1}, {"DifferenceAngle", 10, -360, 360, 1},
    {"NumberAngles", 8, 1, 1000, 0},     {"SingleTimeIndex", 1, 0, 1, 0}, {"TimeIndex", 1, 1, 1, 0},
};

}  // namespace

void CProjectionParameters::LoadFromProfile() {
  m_transparency.LoadFromProfile(kSection);
  double v[6];
  ReadProfileValues(kSection, kRows, v);
  // The axis is stored as its distance from 'X': 0, 1 and 2 give 'X', 'Y' and 'Z'.
  m_axis = static_cast<char>('X' + static_cast<int>(v[0]));
  m_firstAngle = v[1];
  m_differenceAngle = v[2];
  m_numberAngles = static_cast<int>(v[3]);
  m_singleTimeIndex = static_cast<int>(v[4]);
  m_timeIndex = static_cast<int>(v[5]);
}

int CProjectionParameters::SaveToProfile() const {
  const double v[6] = {static_cast<double>(m_axis - 'X'), m_firstAngle, m_differenceAngle,
                       static_cast<double>(m_numberAngles), static_cast<double>(m_singleTimeIndex),
                       static_cast<double>(m_timeIndex)};
  // Done before the return expression, so both parts are written even if one fails.
  const int own = WriteProfileValues(kSection, kRows, v);
  return m_transparency.SaveToProfile(kSection) && own;
}
