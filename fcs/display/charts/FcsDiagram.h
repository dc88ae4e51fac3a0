#pragma once
// CFcsDiagram: the 2D diagram of the FCS views and dialogs (correlation
// and fit curves, count-rate traces, scan profiles, the pinhole profile):
// CDiagram whose axes draw with their own pens and exact degenerate-range
// tests, whose quick redraw clears its buffer to white, whose x series
// carry bands, whose cursors' vertical lines take the colours the callers
// set, whose header and footer lines are drawn in their own colours, and
// whose axes leave out the labels that would run into their neighbours or
// out of the diagram's rectangle (a pane a quarter of a window wide still
// reads its ends and decades), their captions kept inside it.
//
// Owner: the view or dialog that draws it. Threads: the window thread.
#include "dataserver/topography/Diagram.h"
#include "fcs/display/charts/DiagramCurve.h"

class CFcsDiagram : public CDiagram {
 public:
  CFcsDiagram();
  // Take the axis (the previous one is deleted) and make its range tests exact.
  void SetXAxis(CDiagramAxis* axis);
  void SetYAxis(CDiagramAxis* axis);
};
