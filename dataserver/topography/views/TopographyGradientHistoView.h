#pragma once
// CTopographyGradientHistoView: the gradient histogram pane of the topography display mode.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyGradientHistoView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyGradientHistoView)
 public:
  CTopographyGradientHistoView() : CTopographyPane(SIZE{500, 200}) {}
};
