/*
 * Moves the gallery's steps and flags between the members and the profile section, using one table
 * of seven rows for both directions. The extracted range, the counts and the current indices are
 * not in it, so a load leaves them alone.
 */
#include "dataserver/calc/GalleryExtractParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

namespace {

const ProfileValue kRows[] = {
    {"EveryNthZ", 1, 1, CGalleryExtractParameters::kMaxStoredStep, 0},
    {"EveryNthTime", 1, 1, CGalleryExtractParameters::kMaxStoredStep, 0},
    {"EveryNthChannel", 1, 1, CGalleryExtractParameters::kMaxStoredStep, 0},
    {"Force8Bit", 0, 0, 1, 0},
    {"ForceCurrentTime", 1, 0, 1, 0},
    {"ForceCurrentZ", 1, 0, 1, 0},
    {"ForceCurrentChannel", 1, 0, 1, 0},
};

}  // namespace

void CGalleryExtractParameters::LoadFromProfile() {
  // Values and rows are matched by position only: v[0] is the Z step and v[1] the time step. A new
  // row needs the same place in both methods.
  double v[7];
  ReadProfileValues(kSection, kRows, v);
  m_everyNthZ = static_cast<int>(v[0]);
  m_everyNthTime = static_cast<int>(v[1]);
  m_everyNthChannel = static_cast<int>(v[2]);
  m_force8Bit = static_cast<int>(v[3]);
  m_forceCurrentTime = static_cast<int>(v[4]);
  m_forceCurrentZ = static_cast<int>(v[5]);
  m_forceCurrentChannel = static_cast<int>(v[6]);
}

int CGalleryExtractParameters::SaveToProfile() const {
  const double v[7] = {static_cast<double>(m_everyNthZ),        static_cast<double>(m_everyNthTime),
                       static_cast<double>(m_everyNthChannel),  static_cast<double>(m_force8Bit),
                       static_cast<double>(m_forceCurrentTime), static_cast<double>(m_forceCurrentZ),
                       static_cast<double>(m_forceCurrentChannel)};
  return WriteProfileValues(kSection, kRows, v);
}
