#pragma once
// The four diagram panes of the correlation view: the count-rate traces
// with the dust filter's cut sections and, while a measurement runs, its
// marked time ranges; the correlation curves over the lag time; the pulse
// distance histogram; the count-rate histogram. Each only picks its data,
// axes and profile keys. The count-rate, pulse distance and count-rate
// histogram panes report the run-time class of their base.
//
// Owner: the correlation view (framework-deleted windows). Threads: the
// main thread.
#include "fcs/display/views/FcsDiagramView.h"

class CFcsCountRateDiagramView : public CFcsDiagramView {
 public:
  CFcsCountRateDiagramView();
  CDiagramAxis* CreateXAxis(double minimum, double maximum) override;
  CDiagramAxis* CreateYAxis(double minimum, double maximum) override;
  int GetCurveData(int record, int repeat, int channel, double** y, double** x, double** marks) override;
  // Traces to the front (trace k samples legend entry k); the cut bands
  // only with the "cut info" lettering.
  BOOL RebuildDiagram(BOOL silent) override;
  // While running the markers show and the ranges (start, end pairs in
  // seconds) are shaded; otherwise the markers go and the pane refreshes.
  void SetMeasureRunning(BOOL running, COLORREF markerColour, const double* ranges, int pairs) override;
  // The plotted times at the smaller and the larger marker.
  BOOL GetMarkedRange(double* from, double* to) const;
  BOOL GetMarkedRange(double& from, double& to) const override { return GetMarkedRange(&from, &to); }
};

class CFcsCorrelationDiagramView : public CFcsDiagramView {
  DECLARE_DYNCREATE(CFcsCorrelationDiagramView)
 public:
  CFcsCorrelationDiagramView();
  CDiagramAxis* CreateXAxis(double minimum, double maximum) override;
  CDiagramAxis* CreateYAxis(double minimum, double maximum) override;
  // Leading points at lag times not above 1e-20 s are left out.
  int GetCurveData(int record, int repeat, int channel, double** y, double** x, double** marks) override;
};

class CFcsPulseDistanceHistogramDiagramView : public CFcsDiagramView {
 public:
  CFcsPulseDistanceHistogramDiagramView();
  CDiagramAxis* CreateXAxis(double minimum, double maximum) override;
  CDiagramAxis* CreateYAxis(double minimum, double maximum) override;
  int GetCurveData(int record, int repeat, int channel, double** y, double** x, double** marks) override;
};

class CFcsCountRateHistogramDiagramView : public CFcsDiagramView {
 public:
  CFcsCountRateHistogramDiagramView();
  CDiagramAxis* CreateXAxis(double minimum, double maximum) override;
  CDiagramAxis* CreateYAxis(double minimum, double maximum) override;
  int GetCurveData(int record, int repeat, int channel, double** y, double** x, double** marks) override;
};
