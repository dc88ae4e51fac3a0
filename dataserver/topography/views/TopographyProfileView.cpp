#include "dataserver/topography/views/TopographyProfileView.h"

IMPLEMENT_DYNCREATE(CTopographyProfileView, CTopographyDiagramView)
