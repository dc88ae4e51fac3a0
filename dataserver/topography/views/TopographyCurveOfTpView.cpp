#include "dataserver/topography/views/TopographyCurveOfTpView.h"

IMPLEMENT_DYNCREATE(CTopographyCurveOfTpView, CTopographyDiagramView)
