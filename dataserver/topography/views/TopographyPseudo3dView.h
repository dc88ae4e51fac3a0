#pragma once
// CTopographyPseudo3dView: the surface pane (pseudo-3D) of the topography display mode.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyPseudo3dView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyPseudo3dView)
 public:
  CTopographyPseudo3dView() : CTopographyPane(SIZE{500, 250}) {}
};
