/*
 * Holds a list of regions, each with a colour, a name, a start and an end, and keeps it in the
 * profile. Construction loads the list and Save writes it back. The values sit in parallel arrays
 * indexed by region; the getters answer with a default where an array does not reach, and
 * LoadFromProfile passes those answers on as defaults for missing keys.
 */
#include "dataserver/calc/SpectralRoiParameters.h"

#include <cstdio>

#include "dataserver/foundation/ProfileSettings.h"

namespace {

constexpr int kDefaultEnd = 32;
constexpr long kLastIndex = 64;

// "ChannelColor%ld" and its kin for region r (keys count from 1).
struct RegionKey {
  // Region 0 gives "ChannelColor1". As a temporary the key lives until the end of the full
  // expression, so its text can go straight into a profile call but must not be kept.
  RegionKey(const char* name, int r) { std::snprintf(text, sizeof text, "%s%ld", name, static_cast<long>(r) + 1); }
  char text[48];
};

}  // namespace

CSpectralRoiParameters::CSpectralRoiParameters() { LoadFromProfile(); }

void CSpectralRoiParameters::LoadFromProfile() {
  // Emptied first, so that the getters used below answer with the built-in defaults and not with
  // values of the former list.
  m_colors.Free();
  m_names.RemoveAll();
  m_starts.Free();
  m_ends.Free();
  m_count = static_cast<int>(GetProfileLong(kSection, "Channels", 1, 1, kMaxRegions));
  m_sum = static_cast<int>(GetProfileLong(kSection, "ExtraxtSum", 0, 0, 1));
  m_autoScale = static_cast<int>(GetProfileLong(kSection, "ExtraxtAutoScale", 0, 0, 1));
  for (int r = 0; r < m_count; ++r) {
    SetColor(r, static_cast<int>(GetProfileLong(kSection, RegionKey("ChannelColor", r).text, GetColor(r), 0, 0xFFFFFF)));
    CSafeString name, stored;
    GetName(r, name);
    GetProfileStringValue(stored, kSection, RegionKey("ChannelName", r).text, name);
    SetName(r, stored);
    // Stored before the end is read, since GetStart supplies the end's default: a start of 12
    // without a stored end gives 12 to 12.
    SetStart(r, static_cast<int>(GetProfileLong(kSection, RegionKey("ChannelStart", r).text, GetStart(r), 0, kLastIndex)));
    // A missing end makes the region one lambda channel wide.
    SetEnd(r, static_cast<int>(GetProfileLong(kSection, RegionKey("ChannelEnd", r).text, GetStart(r), 0, kLastIndex)));
  }
}

int CSpectralRoiParameters::Save() const {
  CProfileWriteBatch batch;
  int ok = WriteProfileLong(kSection, "ExtraxtSum", m_sum) ? 1 : 0;
  // The &= keeps an earlier failure while the remaining values are still written; the result is 1
  // only if every write succeeded.
  ok &= WriteProfileLong(kSection, "ExtraxtAutoScale", m_autoScale) ? 1 : 0;
  for (int r = 0; r < m_count; ++r) {
    CSafeString name;
    GetName(r, name);
    ok &= WriteProfileLong(kSection, RegionKey("ChannelColor", r).text, GetColor(r)) ? 1 : 0;
    ok &= WriteProfileStringValue(kSection, RegionKey("ChannelName", r).text, name) ? 1 : 0;
    ok &= WriteProfileLong(kSection, RegionKey("ChannelStart", r).text, GetStart(r)) ? 1 : 0;
    ok &= WriteProfileLong(kSection, RegionKey("ChannelEnd", r).text, GetEnd(r)) ? 1 : 0;
  }
  ok &= WriteProfileLong(kSection, "Channels", m_count) ? 1 : 0;
  return ok;
}

int CSpectralRoiParameters::CopyFrom(const CSpectralRoiParameters& other) {
  if (&other == this) return 1;
  m_sum = other.m_sum;
  m_autoScale = other.m_autoScale;
  m_count = other.m_count;
  int ok = m_colors.CopyFrom(other.m_colors) && m_starts.CopyFrom(other.m_starts) && m_ends.CopyFrom(other.m_ends);
  // The names are copied even when one of the arrays failed, because the copy stands before ok in
  // the condition.
  if (other.m_names.GetCount() == 0)
    m_names.RemoveAll();
  else
    ok = m_names.CopyFrom(other.m_names) && ok;
  return ok;
}

int CSpectralRoiParameters::GetColor(int r) const {
  if (r < 0) return 0;
  if (r < m_colors.GetSize()) return m_colors.GetAt(r);
  switch (r) {
    case 0: return 0x0000FF;
    case 1: return 0x00FF00;
    case 2: return 0xFF0000;
    default: return 0xFFFFFF;
  }
}

int CSpectralRoiParameters::SetColor(int r, int rgb) {
  if (r < 0) return 0;
  // Fills the slots below r with the defaults GetColor already reports for them: setting region 4
  // in an empty list stores regions 0 to 3 first, and their colours read the same as before.
  for (int gap = m_colors.GetSize(); gap < r; ++gap)
    if (!m_colors.SetAtGrow(gap, GetColor(gap))) return 0;
  return m_colors.SetAtGrow(r, rgb);
}

int CSpectralRoiParameters::GetName(int r, CSafeString& out) const {
  if (r >= 0 && r < m_names.GetCount()) return out.Assign(m_names.GetAt(r));
  return out.Format("ChS%ld", static_cast<long>(r) + 1);
}

int CSpectralRoiParameters::SetName(int r, const char* text) {
  CSafeString* name = m_names.ElementAt(r);
  return name ? name->Assign(text ? text : "") : 0;
}

int CSpectralRoiParameters::GetEnd(int r) const {
  if (r < 0) return 0;
  // The default of 32 shows only for a region without a stored end; loading passes the start
  // instead.
  return r < m_ends.GetSize() ? m_ends.GetAt(r) : kDefaultEnd;
}

int CSpectralRoiParameters::SetRegionCount(int n) {
  if (n < 0 || n > kMaxRegions) return 0;
  // Only the count changes. Regions added this way answer with the getters' defaults until they
  // are set.
  m_count = n;
  return 1;
}
