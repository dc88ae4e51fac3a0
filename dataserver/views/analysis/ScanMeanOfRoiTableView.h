#pragma once
// CScanMeanOfRoiTableView: the table pane of the scan-mean-of-regions view:
// the time of each shown time point, then a column per shown region and
// switched-on channel with the region's means, drawn by the measurement
// table painter. The columns go channel by channel when the diagrams do,
// else region by region.
//
// Ownership: created by CScanMeanOfRoiView::CreatePanes; it replaces its
// painter whole at every build. Threads: the user-interface thread.
#include "dataserver/views/analysis/MeasurementTableView.h"

class CScanMeanOfRoiView;

class CScanMeanOfRoiTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CScanMeanOfRoiTableView)
 public:
  CScanMeanOfRoiTableView() = default;

  // The decimals of a time column in the unit (CScanMeanOfRoiView::TimeUnit)
  // whose smallest step is `step` seconds.
  static int TimeDecimals(double step, int unit);

  void SetOwner(CScanMeanOfRoiView* owner) { m_owner = owner; }
  void SetTimeCount(int n) { m_timeCount = n; }
  int GetTimeCount() const { return m_timeCount; }
  // A new painter from the means of the first shown time points (none on
  // failure, the pane empty); the scroll position stays when the row range does.
  BOOL BuildTable(BOOL silent);
  void RebuildTable();

  void OnInitialUpdate() override;

 private:
  CScanMeanOfRoiView* m_owner = nullptr;
  int m_timeCount = 0;
};
