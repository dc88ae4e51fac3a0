#pragma once
// CTopographyGradientHistoView: the gradient histogram pane of the topography display mode.
// A child window of CTopographyView (see CTopographyDiagramView); it builds no diagram of its own yet. UI thread only.
#include "dataserver/topography/views/TopographyDiagramView.h"

class CTopographyGradientHistoView : public CTopographyDiagramView {
  DECLARE_DYNCREATE(CTopographyGradientHistoView)
 public:
  CTopographyGradientHistoView() = default;
};
