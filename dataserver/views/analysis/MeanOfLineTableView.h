#pragma once
// CMeanOfLineTableView: the table pane of the mean-of-line view: the time
// of each covered time point, then one column per switched-on channel with
// a curve (means, or lengths in a metric unit), drawn by the measurement
// table painter.
//
// Ownership: created by CMeanOfLineView::CreatePanes; it replaces its
// painter whole at every build. Threads: the user-interface thread.
#include "dataserver/views/analysis/MeasurementTableView.h"

class CMeanOfLineJob;
class CMeanOfLineView;

class CMeanOfLineTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CMeanOfLineTableView)
 public:
  CMeanOfLineTableView() = default;

  // min := 1e20, max := 1e-20, then CMeanOfLineDiagramView::UpdateMinMax.
  static void ComputeMinMax(double* min, double* max, const double* values, int count);
  // The decimals of a time column whose smallest step is `step` seconds
  // (milliseconds below 0.01 s).
  static int TimeDecimals(double step);

  void SetOwner(CMeanOfLineView* owner) { m_owner = owner; }
  // A new painter from the job's result (none on failure, the pane empty);
  // the scroll position stays when the row range does.
  BOOL BuildTable(CMeanOfLineJob* job, BOOL silent);
  void RebuildTable(CMeanOfLineJob* job);

  void OnInitialUpdate() override;

 private:
  CMeanOfLineView* m_owner = nullptr;
};
