#include "dataserver/topography/views/TopographyTableView.h"

IMPLEMENT_DYNCREATE(CTopographyTableView, CTopographyPane)
