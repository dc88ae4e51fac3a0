#pragma once
// CTopographyIsoLinesView: the image pane with iso-lines of the topography display mode.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyIsoLinesView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyIsoLinesView)
 public:
  CTopographyIsoLinesView() : CTopographyPane(SIZE{256, 256}) {}
};
