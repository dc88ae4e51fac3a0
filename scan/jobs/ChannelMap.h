#pragma once
// CChannelMap: the channels of one destination image in channel order, each
// a detector of a track or a ratio channel, so that a job finds the image
// channel of what it acquired. A map not built yet answers -1 to every search.
//
// Owner: the engine's destination slot, and a copy in each job. Threads: none
// of its own; the job's lock guards its copy. New rows are disabled
// detector rows with detector, track and ratio -1.
#include "dataserver/foundation/DynArray.h"
#include "platform/base/WinTypes.h"

class CScanParameterSet;

class CChannelMap {
 public:
  enum { kKindDetector = 0, kKindRatio = 1 };

  CChannelMap();

  BOOL SetRowCount(int rows);
  int GetRowCount() const;
  BOOL CopyFrom(const CChannelMap& other);
  // Detector rows of every acquired detector of every acquired track, then a
  // row per used ratio channel.
  BOOL BuildFromParameters(const CScanParameterSet* set);
  int FindDetectorChannel(int track, int detector) const;
  int FindRatioChannel(int ratio) const;

  BOOL IsDefault() const { return m_default != 0; }
  int GetKind(int row) const { return m_kind.GetAt(row); }
  int GetEnabled(int row) const { return m_enabled.GetAt(row); }
  int GetDetector(int row) const { return m_detector.GetAt(row); }
  int GetTrack(int row) const { return m_track.GetAt(row); }
  int GetRatio(int row) const { return m_ratio.GetAt(row); }
  BOOL SetKind(int row, int v) { return m_kind.SetAtGrow(row, v); }
  BOOL SetEnabled(int row, int v) { return m_enabled.SetAtGrow(row, v); }
  BOOL SetDetector(int row, int v) { return m_detector.SetAtGrow(row, v); }
  BOOL SetTrack(int row, int v) { return m_track.SetAtGrow(row, v); }
  BOOL SetRatio(int row, int v) { return m_ratio.SetAtGrow(row, v); }
  // One whole row; the rows before it that were not set stay disabled.
  BOOL SetRow(int row, int kind, int enabled, int detector, int track, int ratio);
  // Marks the map built (searches answer) or back to its first state.
  void SetDefault(BOOL isDefault) { m_default = isDefault ? 1 : 0; }

 private:
  void Empty();
  BOOL AddRow(int kind, int detector, int track, int ratio);

  int m_default = 1;
  CDynArray<int> m_kind, m_enabled, m_detector, m_track, m_ratio;
};
