#pragma once
// CHistogramTableView: the table pane of the histogram view: an "Intensity"
// column (0, step, 2 step, ...) and one "Absolute Frequency" column per
// switched-on channel (channel 0 when none is on), one row per bin.
//
// Ownership: created by CHistogramView::CreatePanes; it replaces its
// painter whole at every fill. Threads: the user-interface thread.
#include <vector>

#include "dataserver/views/analysis/MeasurementTableView.h"

class CHistogramView;

class CHistogramTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CHistogramTableView)
 public:
  CHistogramTableView() = default;

  void SetOwner(CHistogramView* owner) { m_owner = owner; }
  // bins[i] / counts[i] per channel (null: computed); E_UNEXPECTED, also
  // recorded, without the view's data. Channels whose histogram fails are
  // left out.
  HRESULT FillTable(const std::vector<DWORD*>& bins, const std::vector<int>& counts, int plane, int time);
  // A failed fill shows the recorded errors once.
  void SetTableData(const std::vector<DWORD*>& bins, const std::vector<int>& counts, int plane, int time);

  void OnInitialUpdate() override;

 private:
  CHistogramView* m_owner = nullptr;
};
