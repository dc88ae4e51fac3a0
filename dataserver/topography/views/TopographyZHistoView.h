#pragma once
// CTopographyZHistoView: the height histogram pane of the topography
// display mode: the levels of the height map, grouped by its plane step,
// as red bars over a length axis (0 to the height of level 4095) against
// absolute frequencies; holes (level 0) are never a bar.
// A child window of CTopographyView (see CTopographyDiagramView); UI thread only.
#include "dataserver/topography/views/TopographyDiagramView.h"

class CTopographyZHistoView : public CTopographyDiagramView {
  DECLARE_DYNCREATE(CTopographyZHistoView)
 public:
  CTopographyZHistoView() = default;
  // resetCursors has no effect.
  BOOL BuildDiagram(BOOL resetZoom, BOOL resetCursors) override;
};
