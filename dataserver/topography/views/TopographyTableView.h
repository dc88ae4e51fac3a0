#pragma once
// CTopographyTableView: the value table pane of the topography display mode.
// A child window of CTopographyView (see CTopographyPane); UI thread only.
#include "dataserver/topography/views/TopographyPane.h"

class CTopographyTableView : public CTopographyPane {
  DECLARE_DYNCREATE(CTopographyTableView)
 public:
  CTopographyTableView() : CTopographyPane(SIZE{500, 120}) {}
};
