#include "dataserver/topography/views/TopographyGradientHistoView.h"

IMPLEMENT_DYNCREATE(CTopographyGradientHistoView, CTopographyDiagramView)
