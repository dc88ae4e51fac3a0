#pragma once
// CIntensityProfileTableView: the slice table of the intensity profile
// view: the distance along the line (time slice) or the time (spot slice)
// and the intensity, drawn by the measurement table painter.
//
// Ownership: created by CIntensityProfileView; it replaces its painter
// whole at every build. Threads: the user-interface thread.
#include "dataserver/views/analysis/MeasurementTableView.h"

class CIntensityProfileView;

class CIntensityProfileTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CIntensityProfileTableView)
 public:
  CIntensityProfileTableView() = default;

  void SetOwner(CIntensityProfileView* owner) { m_owner = owner; }
  BOOL BuildTable(BOOL silent);
  void Rebuild();
  BOOL GetPreferredSize(RECT* rect) const;

  void OnInitialUpdate() override;

 private:
  CIntensityProfileView* m_owner = nullptr;
};
