/*
 * Keeps the channel shift settings and moves them between memory and the profile. The flag list is
 * stored as a count followed by one numbered key per channel, so loading must read the count
 * before the flags. The preview plane and time are not stored.
 */
#include "dataserver/calc/PixelShiftParameters.h"

#include <cstdio>

#include "dataserver/foundation/ProfileSettings.h"

void CPixelShiftParameters::LoadFromProfile() {
  m_shiftX = static_cast<int>(GetProfileLong(kSection, "ShiftX", 0, -20, 20));
  m_shiftY = static_cast<int>(GetProfileLong(kSection, "ShiftY", 0, -20, 20));
  const long count = GetProfileLong(kSection, "NumberChannels", 0, 0, kMaxChannels);
  m_use.assign(static_cast<size_t>(count), 0);
  char key[32];
  for (long i = 0; i < count; ++i) {
    std::snprintf(key, sizeof key, "UseChannel%0ld", i);
    m_use[static_cast<size_t>(i)] = static_cast<int>(GetProfileLong(kSection, key, 0, 0, 1));
  }
}

int CPixelShiftParameters::SaveToProfile() const {
  int ok = WriteProfileLong(kSection, "ShiftX", m_shiftX) && WriteProfileLong(kSection, "ShiftY", m_shiftY) &&
           WriteProfileLong(kSection, "NumberChannels", static_cast<long>(m_use.size()));
  char key[32];
  for (size_t i = 0; i < m_use.size(); ++i) {
    std::snprintf(key, sizeof key, "UseChannel%0ld", static_cast<long>(i));
    // The write stands left of &&, so an earlier failure does not keep the remaining flags from
    // being written.
    ok = WriteProfileLong(kSection, key, m_use[i]) && ok;
  }
  return ok;
}

int CPixelShiftParameters::GetUseChannel(int index) const {
  return index >= 0 && index < GetChannelCount() ? m_use[static_cast<size_t>(index)] : 0;
}

int CPixelShiftParameters::SetUseChannel(int index, int use) {
  if (index < 0 || index >= kMaxChannels) return 0;
  // With 2 flags stored, index 5 grows the list to 6 and leaves channels 2 to 4 at 0.
  if (index >= GetChannelCount()) m_use.resize(static_cast<size_t>(index) + 1, 0);
  m_use[static_cast<size_t>(index)] = use ? 1 : 0;
  return 1;
}
