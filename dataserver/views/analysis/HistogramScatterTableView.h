#pragma once
// CHistogramScatterTableView: the colocalisation table of the histogram
// view in scatter mode: one row per pair of an image region (outer) and a
// scatter region or quadrant (inner) with the pixel count, area, relative
// area, means and standard deviations of both source channels, the
// colocalisation and weighted colocalisation coefficients, the overlap
// coefficient and the correlation R and R x R. Coefficients a record marks
// unavailable show "n.a.".
//
// Ownership: created by CHistogramView::CreatePanes; it replaces its
// painter whole for every result. Threads: the user-interface thread.
#include "dataserver/views/analysis/MeasurementTableView.h"

class CHistogramView;
struct ColocalisationResult;

class CHistogramScatterTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CHistogramScatterTableView)
 public:
  static constexpr int kColumns = 16;

  CHistogramScatterTableView() = default;

  void SetOwner(CHistogramView* owner) { m_owner = owner; }
  // A new painter from the result (an empty one: the header only).
  BOOL BuildTable(const ColocalisationResult& result);
  void SetData(const ColocalisationResult& result);

  void OnInitialUpdate() override;

 private:
  CHistogramView* m_owner = nullptr;
};
