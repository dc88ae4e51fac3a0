#include "dataserver/topography/views/TopographyZHistoView.h"

IMPLEMENT_DYNCREATE(CTopographyZHistoView, CTopographyPane)
