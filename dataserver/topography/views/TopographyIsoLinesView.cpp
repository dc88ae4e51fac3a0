#include "dataserver/topography/views/TopographyIsoLinesView.h"

IMPLEMENT_DYNCREATE(CTopographyIsoLinesView, CTopographyPane)
