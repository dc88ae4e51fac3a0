#pragma once
// CTopographyZHistoView: the height histogram pane of the topography display mode.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyZHistoView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyZHistoView)
 public:
  CTopographyZHistoView() : CTopographyPane(SIZE{500, 200}) {}
};
