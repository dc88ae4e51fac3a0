#pragma once
// CTopoSeriesSetup: what the topography series tool window sets up: the
// mode (0 turn around Z, 1 start and end, 2 position list), the number of
// views, the first and difference angle (degrees), the follow flag and four
// series sets made together on first use: the turn set (one entry), the
// start-and-end set (start, end), the list set and the current set (entry 0
// the current position). The interpolation flags are kept equal in all four.
// Owner: the topography series tool window; its thread only.
#include <memory>

#include "dataserver/render3d/TopoSeriesSettings.h"

class CTopoSeriesSetup {
 public:
  enum Mode : LONG { kTurnAroundZ = 0, kStartAndEnd = 1, kPositionList = 2 };
  static constexpr const char* kSection = "TopoSeries";

  // Every value and the four sets (made here when the other has them).
  bool CopyFrom(const CTopoSeriesSetup& other);
  // Makes the four sets when they are missing; false when out of memory.
  bool EnsureSettings();
  // The turn, start-and-end or list set of a mode; null without sets.
  CTopoSeriesSettings* GetModeSettings(LONG mode);
  CTopoSeriesSettings* GetModeSettings() { return GetModeSettings(mode); }
  CTopoSeriesSettings* GetCurrentSettings() { return m_current.get(); }
  // Copies the mode's set's flags into the other three; false without sets.
  bool SyncFlags();

  // The profile stores mode 1 as 2 and mode 2 as 3; other stored values
  // leave the mode.
  static LONG StoredMode(LONG mode);
  static bool ModeFromStored(LONG stored, LONG& mode);
  void LoadFromProfile();
  void SaveToProfile();

  LONG mode = kTurnAroundZ;
  LONG numberProjections = 1;
  double firstAngle = 0.0, differenceAngle = 0.0;  // degrees
  bool follow = true;

 private:
  std::unique_ptr<CTopoSeriesSettings> m_turn, m_startAndEnd, m_list, m_current;
};
