/*
 * Stores the map as five parallel columns, where a row's index is the image channel number.
 * BuildFromParameters or the row setters fill the columns, and the two searches walk them from row
 * 0 and return the first match. The searches stay shut while m_default is set; BuildFromParameters
 * clears it itself, whereas a map filled row by row needs SetDefault(FALSE).
 */
#include "scan/jobs/ChannelMap.h"

#include <algorithm>

#include "scan/parameters/ScanParameterSet.h"

CChannelMap::CChannelMap() {
  m_detector.DefaultElement() = -1;
  m_track.DefaultElement() = -1;
  m_ratio.DefaultElement() = -1;
}

BOOL CChannelMap::SetRow(int row, int kind, int enabled, int detector, int track, int ratio) {
  if (row < 0) return FALSE;
  // Growing all columns first gives skipped rows their defaults: SetRow(2, ...) on an empty map
  // makes three rows, and rows 0 and 1 stay disabled with detector, track and ratio -1.
  if (GetRowCount() <= row && !SetRowCount(row + 1)) return FALSE;
  return m_kind.SetAtGrow(row, kind) && m_enabled.SetAtGrow(row, enabled) && m_detector.SetAtGrow(row, detector) &&
         m_track.SetAtGrow(row, track) && m_ratio.SetAtGrow(row, ratio);
}

BOOL CChannelMap::SetRowCount(int rows) {
  return m_kind.SetSize(rows) && m_enabled.SetSize(rows) && m_detector.SetSize(rows) && m_track.SetSize(rows) &&
         m_ratio.SetSize(rows);
}

int CChannelMap::GetRowCount() const {
  // The single-value setters grow only their own column, so the columns can differ in length. The
  // shortest one counts, which keeps the searches from reading past any column's end.
  return std::min({m_kind.GetSize(), m_enabled.GetSize(), m_detector.GetSize(), m_track.GetSize(),
                   m_ratio.GetSize()});
}

BOOL CChannelMap::CopyFrom(const CChannelMap& other) {
  if (&other == this) return TRUE;
  m_default = other.m_default;
  return m_kind.CopyFrom(other.m_kind) && m_enabled.CopyFrom(other.m_enabled) &&
         m_detector.CopyFrom(other.m_detector) && m_track.CopyFrom(other.m_track) && m_ratio.CopyFrom(other.m_ratio);
}

void CChannelMap::Empty() {
  m_kind.Free();
  m_enabled.Free();
  m_detector.Free();
  m_track.Free();
  m_ratio.Free();
}

BOOL CChannelMap::AddRow(int kind, int detector, int track, int ratio) {
  return m_kind.Add(kind) && m_enabled.Add(1) && m_detector.Add(detector) && m_track.Add(track) &&
         m_ratio.Add(ratio);
}

int CChannelMap::FindDetectorChannel(int track, int detector) const {
  if (m_default) return -1;
  const int rows = GetRowCount();
  for (int i = 0; i < rows; ++i)
    if (m_enabled.GetAt(i) && m_kind.GetAt(i) == kKindDetector && m_detector.GetAt(i) == detector &&
        m_track.GetAt(i) == track)
      return i;
  return -1;
}

int CChannelMap::FindRatioChannel(int ratio) const {
  if (m_default) return -1;
  const int rows = GetRowCount();
  for (int i = 0; i < rows; ++i)
    if (m_enabled.GetAt(i) && m_kind.GetAt(i) != kKindDetector && m_ratio.GetAt(i) == ratio) return i;
  return -1;
}

BOOL CChannelMap::BuildFromParameters(const CScanParameterSet* set) {
  if (!set) return FALSE;
  Empty();
  // Rows follow track order, then detector order. With detectors 0 and 1 acquired on track 0,
  // track 1 not acquired and ratio 0 used, rows 0 and 1 are the detectors and row 2 is the ratio.
  for (int t = 0; t < set->GetTrackCount(); ++t) {
    if (!set->GetTrackAcquire(t)) continue;
    for (int d = 0; d < set->GetDetectorCount(t); ++d)
      if (set->GetDetectorAcquire(t, d) && !AddRow(kKindDetector, d, t, -1)) return FALSE;
  }
  for (int r = 0; r < set->GetRatioCount(); ++r)
    if (set->GetRatioUsed(r) && !AddRow(kKindRatio, -1, -1, r)) return FALSE;
  // Cleared only after the last row is in, so a new map whose build fails keeps answering -1.
  m_default = 0;
  return TRUE;
}
