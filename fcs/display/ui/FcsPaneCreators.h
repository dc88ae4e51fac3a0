#pragma once
// The creators of the pane views inside the FCS views: each makes its pane
// object, creates it as a visible child of the parent view (no text,
// rectangle 0, 0, 10, 10, identifier 0) and runs its initial update. A
// creator that fails after making the object leaves it to the caller
// through the out pointer.
#include "platform/base/WinTypes.h"

class CView;
class CWnd;
struct CCreateContext;

// The diagram panes of a correlation view (0 count rate, 1 correlation
// curve, 2 count-rate histogram, 3 pulse-density histogram) and the panes
// of the fit view (4 fit curve, 5 fit deviation, 6 fit parameters) and the
// coincidence diagram (7) are made by the makers the views library enters
// here; without one a pane is the plain CFcsDiagramPaneView of that
// configuration, or a plain CFcsView of the fit or coincidence kind.
enum {
  kFcsFitCurvePane = 4,
  kFcsFitDeviationPane = 5,
  kFcsFitParametersPane = 6,
  kFcsCoincidencePane = 7,
  kFcsPaneMakerCount = 8
};
using FcsPaneMaker = CView* (*)();
void SetFcsDiagramPaneMaker(int pane, FcsPaneMaker maker);

BOOL CreateCountRatePane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateCorrelationPane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateCountRateHistogramPane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreatePulseDensityHistogramPane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateResultTablePane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateFitCurvePane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateFitDeviationPane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateFitParametersPane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateFitTablePane(CView*& pane, CWnd* parent, CCreateContext* context);
BOOL CreateCoincidencePane(CView*& pane, CWnd* parent, CCreateContext* context);
