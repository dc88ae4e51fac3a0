/*
 * Holds four parameter sets that exist all together or not at all, so a test of m_turn speaks for
 * all of them. The mode selects the set that the file and profile code work on, and SyncFlags then
 * spreads that set's flags to the others. The profile receives the plain values and the flags, but
 * no entries. Stored mode numbers differ from the enum and pass through StoredMode and
 * ModeFromStored.
 */
#include "dataserver/render3d/TopoSeriesSetup.h"

#include "dataserver/foundation/ProfileSettings.h"

bool CTopoSeriesSetup::EnsureSettings() {
  if (m_turn) return true;
  try {
    // The sets are built in locals and moved into the members only when all have succeeded. After
    // a failure the members are still null and a later call can try again. The list set starts
    // empty.
    auto turn = std::make_unique<CTopoSeriesSettings>();
    auto ends = std::make_unique<CTopoSeriesSettings>();
    auto list = std::make_unique<CTopoSeriesSettings>();
    auto current = std::make_unique<CTopoSeriesSettings>();
    if (!turn->SetSize(1) || !ends->SetSize(2) || !current->SetSize(2)) return false;
    m_turn = std::move(turn), m_startAndEnd = std::move(ends), m_list = std::move(list);
    m_current = std::move(current);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CTopoSeriesSetup::CopyFrom(const CTopoSeriesSetup& other) {
  if (&other == this) return true;
  // The sets are copied before the plain values, so a failure here leaves mode, angles and follow
  // untouched. When the other has no sets, those of this object stay as they are.
  if (other.m_turn) {
    if (!EnsureSettings() || !m_turn->CopyFrom(*other.m_turn) || !m_startAndEnd->CopyFrom(*other.m_startAndEnd) ||
        !m_list->CopyFrom(*other.m_list) || !m_current->CopyFrom(*other.m_current))
      return false;
  }
  mode = other.mode;
  numberProjections = other.numberProjections;
  firstAngle = other.firstAngle;
  differenceAngle = other.differenceAngle;
  follow = other.follow;
  return true;
}

// Gives null for an unknown mode too, so callers have to test the result even after
// EnsureSettings.
CTopoSeriesSettings* CTopoSeriesSetup::GetModeSettings(LONG which) {
  switch (which) {
    case kTurnAroundZ: return m_turn.get();
    case kStartAndEnd: return m_startAndEnd.get();
    case kPositionList: return m_list.get();
    default: return nullptr;
  }
}

bool CTopoSeriesSetup::SyncFlags() {
  const CTopoSeriesSettings* from = GetModeSettings();
  if (!from) return false;
  // A non-null source proves that the other sets exist. The source is in the list itself, where
  // the assignment changes nothing.
  for (CTopoSeriesSettings* to : {m_turn.get(), m_startAndEnd.get(), m_list.get(), m_current.get()}) {
    to->further = from->further;
    to->interpolateViewAngle = from->interpolateViewAngle;
    to->interpolateLight = from->interpolateLight;
    to->interpolateMaterial = from->interpolateMaterial;
  }
  return true;
}

// Any value other than the two named modes is stored as 0, the turn.
LONG CTopoSeriesSetup::StoredMode(LONG which) {
  return which == kStartAndEnd ? 2 : which == kPositionList ? 3 : 0;
}

// A stored 3 gives kPositionList; 1 or 4 returns false and does not touch the caller's mode.
bool CTopoSeriesSetup::ModeFromStored(LONG stored, LONG& which) {
  switch (stored) {
    case 0: which = kTurnAroundZ; return true;
    case 2: which = kStartAndEnd; return true;
    case 3: which = kPositionList; return true;
    default: return false;
  }
}

void CTopoSeriesSetup::LoadFromProfile() {
  // The mode must be loaded before the flags below, since they go into that mode's set. The result
  // is ignored, so an unknown number keeps the present mode.
  ModeFromStored(GetProfileLong(kSection, "Mode", 0, 0, 4), mode);
  numberProjections = GetProfileLong(kSection, "NumberProjections", 10, 1, 1000);
  firstAngle = GetProfileDouble(kSection, "FirstAngle", 0.0, -360.0, 360.0);
  differenceAngle = GetProfileDouble(kSection, "DifferenceAngle", 10.0, -360.0, 360.0);
  if (CTopoSeriesSettings* set = EnsureSettings() ? GetModeSettings() : nullptr) {
    set->interpolateLight = GetProfileLong(kSection, "InterpolateLight", 0, 0, 1);
    set->interpolateMaterial = GetProfileLong(kSection, "InterpolateMaterial", 0, 0, 1);
    set->interpolateViewAngle = GetProfileLong(kSection, "InterpolateViewAngle", 0, 0, 1);
    // Without this the flags would be lost to the user on changing the mode, as each mode reads
    // its own set.
    SyncFlags();
  }
}

void CTopoSeriesSetup::SaveToProfile() {
  WriteProfileLong(kSection, "Mode", StoredMode(mode));
  WriteProfileLong(kSection, "NumberProjections", numberProjections);
  WriteProfileDouble(kSection, "FirstAngle", firstAngle, 2);
  WriteProfileDouble(kSection, "DifferenceAngle", differenceAngle, 2);
  // Before the sets exist there are no flags to store, and the profile's flag values are left
  // alone.
  if (const CTopoSeriesSettings* set = GetModeSettings()) {
    WriteProfileLong(kSection, "InterpolateLight", set->interpolateLight);
    WriteProfileLong(kSection, "InterpolateMaterial", set->interpolateMaterial);
    WriteProfileLong(kSection, "InterpolateViewAngle", set->interpolateViewAngle);
  }
}
