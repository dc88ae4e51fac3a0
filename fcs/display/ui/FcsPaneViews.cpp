/*
 * Supplies the run-time class data through which MFC creates diagram panes dynamically.
 */
#include "fcs/display/ui/FcsPaneViews.h"

IMPLEMENT_DYNCREATE(CFcsDiagramPaneView, CFcsView)
