#include "dataserver/topography/views/TopographyPseudo3dView.h"

IMPLEMENT_DYNCREATE(CTopographyPseudo3dView, CTopographyPane)
