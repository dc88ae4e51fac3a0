#pragma once
// CSpectralRoiTableView: the value table of the spectral-region view: one
// row per band that is switched on, the band centre in nanometres, then one
// column per enabled element with its spectrum ("Intensity\nROI n"),
// drawn by the measurement table painter. A cross hair whose component
// spectrum is not there (no extraction run yet) gets an empty column.
//
// Ownership: created by CSpectralRoiView::CreatePanes; it replaces its
// painter whole at every build, keeping the scroll position when the rows
// stay. Threads: the user-interface thread.
#include "dataserver/views/analysis/MeasurementTableView.h"

class CSpectralRoiView;

class CSpectralRoiTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CSpectralRoiTableView)
 public:
  CSpectralRoiTableView() = default;

  void SetOwner(CSpectralRoiView* owner) { m_owner = owner; }
  // A new painter from the view's jobs (withJobs FALSE: the wavelength
  // column only); FALSE without its prerequisites or memory (3357,
  // silently when asked), the columns built so far then kept.
  BOOL BuildTable(BOOL withJobs, BOOL silent);
  void Update();
  BOOL GetExtent(RECT* rect) const { return GetTableExtent(rect); }

  void OnInitialUpdate() override;

 private:
  CSpectralRoiView* m_owner = nullptr;
};
