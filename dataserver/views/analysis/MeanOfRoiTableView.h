#pragma once
// CMeanOfRoiTableView: the table pane of the mean-of-regions view: a time
// column, then one column per taking channel and enabled region (channel
// by channel with one diagram per channel, else region by region), one row
// per time point, drawn by the measurement table painter.
//
// Ownership: created by CMeanOfRoiView::CreatePanes; it replaces its
// painter whole at every build. Threads: the user-interface thread.
#include "dataserver/views/analysis/MeasurementTableView.h"

class CMeanOfRoiJob;
class CMeanOfRoiView;

class CMeanOfRoiTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CMeanOfRoiTableView)
 public:
  CMeanOfRoiTableView() = default;

  void SetOwner(CMeanOfRoiView* owner) { m_owner = owner; }
  // A new painter from the job's results (null: the time column only); the
  // scroll position stays when the row range does.
  BOOL BuildTable(CMeanOfRoiJob* job, BOOL silent);
  void Rebuild(CMeanOfRoiJob* job);
  // The decimals of the time column for the smallest step between time
  // stamps (seconds) in the unit (CMeanOfRoiView::TimeUnit).
  static int TimeDecimals(double smallestStep, int unit);

  void OnInitialUpdate() override;

 private:
  CMeanOfRoiView* m_owner = nullptr;
};
