/*
 * Hands the window layer one factory function for each diagram pane slot, plus the report builder,
 * so panes can be created through CView pointers without their classes being known there.
 */
#include "fcs/display/views/FcsViewRegistry.h"

#include <new>

#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/views/FcsCoincidenceDiagramView.h"
#include "fcs/display/views/FcsCorrelationDiagramViews.h"
#include "fcs/display/views/FcsReportBuilder.h"
#include "fcs/display/views/FcsFitDeviationDiagramView.h"
#include "fcs/display/views/FcsFitDiagramView.h"
#include "fcs/display/views/FcsFitParametersView.h"

namespace {

template <class Pane>
CView* Make() {
  // Exhausted memory gives null instead of an exception; a maker's result can therefore be null.
  return new (std::nothrow) Pane;
}

}  // namespace

void RegisterFcsViews() {
  // All makers have the same type, so a class entered under the wrong slot number still compiles.
  SetFcsDiagramPaneMaker(0, Make<CFcsCountRateDiagramView>);
  SetFcsDiagramPaneMaker(1, Make<CFcsCorrelationDiagramView>);
  SetFcsDiagramPaneMaker(2, Make<CFcsPulseDistanceHistogramDiagramView>);
  SetFcsDiagramPaneMaker(3, Make<CFcsCountRateHistogramDiagramView>);
  RegisterFcsReportBuilder();
  SetFcsDiagramPaneMaker(kFcsFitCurvePane, Make<CFcsFitDiagramView>);
  SetFcsDiagramPaneMaker(kFcsFitDeviationPane, Make<CFcsFitDeviationDiagramView>);
  SetFcsDiagramPaneMaker(kFcsFitParametersPane, Make<CFcsFitParametersView>);
  SetFcsDiagramPaneMaker(kFcsCoincidencePane, Make<CFcsCoincidenceDiagramView>);
}
