#include "fcs/display/ui/FcsPaneViews.h"

IMPLEMENT_DYNCREATE(CFcsCoincidenceView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsDiagramPaneView, CFcsView)
