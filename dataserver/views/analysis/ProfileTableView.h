#pragma once
// CProfileTableView: the table pane of the profile mode: the samples of the
// drawn line row by row, the distance along it and the intensity of every
// channel taking part, drawn by the measurement table painter, copied to
// the clipboard and saved as text by its base.
//
// Ownership: created by the profile view, which hands it copies of the line
// and the slice positions; it holds its own copy of the line and replaces
// its painter whole at every build. Threads: the user-interface thread.
#include "dataserver/views/analysis/MeasurementTableView.h"
#include "dataserver/views/analysis/ProfileSampling.h"

class CProfileTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CProfileTableView)
 public:
  CProfileTableView() = default;

  // A copy of the knots (the previous one dropped first); the table is built
  // anew, reporting its failures, and redrawn at once.
  void SetLine(int type, const CDoublePoint* knots, int count);
  const ProfileLine& GetLine() const { return m_line; }
  // The slice bar's plane, time point and spectral channel.
  void SetSlicePositions(int plane, int time, int lambda);
  // Built silently, then redrawn.
  void Rebuild();
  // FALSE without recording, channel or line; the columns built so far stay.
  BOOL BuildTable(BOOL silent);
  // Decimals of the distance column (µm) by the voxel size in x (metres).
  static int DistanceDecimals(double voxelX);

  void OnInitialUpdate() override;

 private:
  // The channels taking part, by the store's channel colours.
  std::vector<int> Channels(CImageDataStore* store) const;

  ProfileLine m_line;
  int m_plane = 0, m_time = 0, m_lambda = 0;
};
