#pragma once
// CTopographyCurveOfTpView: the bearing-ratio ("Curve of tp") pane of the topography display mode.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyCurveOfTpView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyCurveOfTpView)
 public:
  CTopographyCurveOfTpView() : CTopographyPane(SIZE{500, 200}) {}
};
