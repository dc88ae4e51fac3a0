#pragma once
// CTopographyProfileView: the profile diagram pane of the topography display mode.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyProfileView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyProfileView)
 public:
  CTopographyProfileView() : CTopographyPane(SIZE{500, 200}) {}
};
