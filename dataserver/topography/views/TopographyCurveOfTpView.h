#pragma once
// CTopographyCurveOfTpView: the bearing-ratio ("Curve of tp") pane of the topography display mode.
// A child window of CTopographyView (see CTopographyDiagramView); it builds no diagram of its own yet. UI thread only.
#include "dataserver/topography/views/TopographyDiagramView.h"

class CTopographyCurveOfTpView : public CTopographyDiagramView {
  DECLARE_DYNCREATE(CTopographyCurveOfTpView)
 public:
  CTopographyCurveOfTpView() = default;
};
