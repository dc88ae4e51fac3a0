#pragma once
// CTopographyProfileView: the profile diagram pane of the topography display mode.
// A child window of CTopographyView (see CTopographyDiagramView); it builds no diagram of its own yet. UI thread only.
#include "dataserver/topography/views/TopographyDiagramView.h"

class CTopographyProfileView : public CTopographyDiagramView {
  DECLARE_DYNCREATE(CTopographyProfileView)
 public:
  CTopographyProfileView() = default;
};
