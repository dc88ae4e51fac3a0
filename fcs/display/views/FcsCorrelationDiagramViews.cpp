/*
 * Supplies the parts in which the four panes differ, namely axes, data source, profile keys and
 * log defaults, while the base class runs the rebuild, painting and menus. During a rebuild the
 * base calls GetCurveData for each curve and, where an axis does not exist yet, CreateXAxis or
 * CreateYAxis. The count-rate pane also reorders the finished curves and shades measurement
 * ranges; the correlation pane trims the start of its data.
 */
#include "fcs/display/views/FcsCorrelationDiagramViews.h"

#include <utility>
#include <vector>

#include <algorithm>
#include <cstring>

#include "dataserver/topography/DiagramBand.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "dataserver/topography/TimeAxis.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsCorrelationDiagramView, CFcsDiagramView)

namespace {

// The axis unit texts of the diagram component's string table.
constexpr int kUnitKilohertz = 4279, kUnitMicroseconds = 4280;

// Zoom reset, fonts 9, the unit of slot 0 (text id 0: none), title, ticks.
CDiagramAxis* Configure(CDiagramAxis* axis, double factor, int unitText, const char* title, int ticks) {
  // The factor converts the stored value to the shown unit: with 0.001 a rate of 5000 per second
  // reads 5 kHz, with 1e6 a lag of 0.00002 s reads 20 microseconds.
  axis->SetUnitFactor(0, factor);
  axis->SetUnitTextId(0, unitText);
  axis->SetAlternateUnitTextId(0, unitText);
  axis->ResetZoom();
  axis->m_labelFontSize = axis->m_titleFontSize = 9;
  axis->SetTitleText(title);
  axis->SetTickCount(ticks);
  return axis;
}

}  // namespace

CFcsCountRateDiagramView::CFcsCountRateDiagramView() {
  m_copyAllowed = m_exportAllowed = TRUE;
  // This pane sets no x key here, unlike the other three. The context menu offers a log item for
  // an axis that has a key, and the key is also where the toggled flag is stored.
  m_yLogKey = "CountRateLogarithmicY";
  m_yLogarithmic = ReadFlag(m_yLogKey, 0);
}

CDiagramAxis* CFcsCountRateDiagramView::CreateXAxis(double, double) {
  auto* axis = new CTimeAxis;
  axis->ResetZoom();
  axis->m_labelFontSize = axis->m_titleFontSize = 9;
  axis->SetTitleText("Time");
  axis->SetTickCount(12);
  return axis;
}

CDiagramAxis* CFcsCountRateDiagramView::CreateYAxis(double, double) {
  return Configure(new CDiagramAxis, 0.001, kUnitKilohertz, "Count Rate", 8);
}

int CFcsCountRateDiagramView::GetCurveData(int record, int repeat, int channel, double** y, double** x, double** marks) {
  return GetCountRate(record, repeat, channel, y, x, marks);
}

BOOL CFcsCountRateDiagramView::RebuildDiagram(BOOL silent) {
  if (!CFcsDiagramView::RebuildDiagram(silent)) return FALSE;
  if (!m_diagram) return TRUE;
  // Traces and their mark curves alternate; the traces go to the front.
  // The order is the one of neighbour swaps (k, k + 1) for k = j .. n - 3,
  // j = 1 .. n / 2: for an even count the traces 0, 2, ..., then the marks
  // 3, 5, ..., n - 3, 1, n - 1. It is reached in at most n swaps.
  const int n = m_diagram->GetYSeriesCount();
  // The new place list: order[i] is the curve that ends up in place i. For n = 6 it is 0, 2, 4, 3,
  // 1, 5. The even case is written out directly; odd or small counts go through the neighbour
  // swaps themselves.
  std::vector<int> order;
  if (n % 2 == 0 && n >= 4) {
    for (int i = 0; i < n; i += 2) order.push_back(i);
    for (int i = 3; i <= n - 3; i += 2) order.push_back(i);
    order.push_back(1);
    order.push_back(n - 1);
  } else {
    for (int i = 0; i < n; ++i) order.push_back(i);
    for (int j = 1; j <= n / 2; ++j)
      for (int k = j; k <= n - 3; ++k) std::swap(order[k], order[k + 1]);
  }
  std::vector<int> at(n), holds(n);  // the place of each curve, the curve in each place
  for (int i = 0; i < n; ++i) at[i] = holds[i] = i;
  for (int i = 0; i < n; ++i) {
    // Each swap puts one curve in its final place. For n = 6, place 1 swaps with 2 and place 2
    // with 4, two swaps where the neighbour order takes six. Both index lists must follow every
    // swap, or later lookups find the wrong curve.
    const int from = at[order[i]];
    if (from == i) continue;
    m_diagram->SwapCurvePairs(i, from);
    std::swap(holds[i], holds[from]);
    at[holds[i]] = i;
    at[holds[from]] = from;
  }
  CFcsCorrelationDialogBar* bar = GetCorrelationBar();
  if (!bar || !bar->IsLegendShown(kFcsLegendCutInfo)) m_diagram->ClearBands();
  return TRUE;
}

void CFcsCountRateDiagramView::SetMeasureRunning(BOOL running, COLORREF markerColour, const double* ranges, int pairs) {
  if (!m_diagram) return;
  m_diagram->m_cursor1XColour = m_diagram->m_cursor2XColour = markerColour;
  m_diagram->m_cursor1XLine = m_diagram->m_cursor2XLine = running;
  if (running) {
    m_diagram->m_mouseMode = CDiagramBase::kMouseCursor1X;
    m_diagram->SetCursor1(5);
    m_diagram->SetCursor2(15);
  } else {
    m_diagram->m_mouseMode = CDiagramBase::kMouseZoom;
  }
  CDiagramCurve* first = m_diagram->GetXSeries(0);
  if (!first) return;
  m_diagram->ClearBands();
  if (!running) {
    RefreshDiagram();
    return;
  }
  for (int r = 0; ranges && r < pairs; ++r) {
    const double start = ranges[2 * r], end = ranges[2 * r + 1];
    if (!(start > 0 && end > 0)) continue;
    // The band runs from the first point at or after the start to the first at or after the end.
    // With times 0, 1, 2, 3, 4 and the range 1.5 to 3 it covers points 2 to 3. A range whose end
    // the trace has not reached yet gets no band.
    int open = -1;
    for (int i = 0; i < first->GetCount(); ++i) {
      const double value = m_diagram->GetXValue(0, i);
      if (open < 0) {
        if (value >= start) open = i;
      }
      if (open >= 0 && value >= end) {
        auto* band = new CDiagramBand;
        band->m_fillColour = RGB(240, 240, 240);
        band->m_first = open, band->m_last = i;
        band->m_penStyle = 1;
        // The curve owns the band once it has been added; only a refused band is deleted here.
        if (!first->AddBand(band, TRUE)) delete band;
        break;
      }
    }
  }
  if (GetSafeHwnd()) {
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    ::UpdateWindow(GetSafeHwnd());
  }
}

BOOL CFcsCountRateDiagramView::GetMarkedRange(double* from, double* to) const {
  if (!from || !to || !m_diagram || !m_diagram->GetXSeries(0)) return FALSE;
  // The user can drag either marker past the other, so the two are ordered before their times are
  // read.
  const int a = std::min(m_diagram->GetCursor1(), m_diagram->GetCursor2());
  const int b = std::max(m_diagram->GetCursor1(), m_diagram->GetCursor2());
  *from = m_diagram->GetXValue(0, a);
  *to = m_diagram->GetXValue(0, b);
  return TRUE;
}

CFcsCorrelationDiagramView::CFcsCorrelationDiagramView() {
  m_copyAllowed = m_exportAllowed = TRUE;
  m_correlationKind = TRUE;
  m_xLogKey = "CorrelationLogarithmicX";
  m_yLogKey = "CorrelationLogarithmicY";
  m_xLogarithmic = ReadFlag(m_xLogKey, 1);
  m_yLogarithmic = ReadFlag(m_yLogKey, 0);
}

CDiagramAxis* CFcsCorrelationDiagramView::CreateXAxis(double, double) {
  return Configure(new CDiagramAxis, 1e6, kUnitMicroseconds, "Time", 10);
}

CDiagramAxis* CFcsCorrelationDiagramView::CreateYAxis(double, double) {
  // The title is fixed when the axis is made. After a change of the normalization mode the base
  // class drops the y axis, so that the next rebuild comes here again.
  return Configure(new CDiagramAxis, 1.0, 0, m_normalizationMode != 0 ? "G ( t )      ( normalized )" : "G ( t )", 8);
}

int CFcsCorrelationDiagramView::GetCurveData(int record, int repeat, int, double** y, double** x, double** marks) {
  if (marks) *marks = nullptr;
  const int n = GetCorrelation(record, repeat, y, x);
  if (n <= 0 || !*y || !*x) return n;
  int skip = 0;
  while (skip < n && (*x)[skip] <= 1e-20) ++skip;
  if (skip == 0) return n;
  // Both arrays move by the same number of points so that the pairs stay matched; source and
  // target overlap, hence memmove. With lags 0, 0, 1e-6, 2e-6 two points are skipped and 2 is
  // returned. The pane is logarithmic in x by default, and zero has no logarithm.
  std::memmove(*x, *x + skip, sizeof(double) * static_cast<size_t>(n - skip));
  std::memmove(*y, *y + skip, sizeof(double) * static_cast<size_t>(n - skip));
  return n - skip;
}

CFcsPulseDistanceHistogramDiagramView::CFcsPulseDistanceHistogramDiagramView() {
  m_copyAllowed = m_exportAllowed = TRUE;
  m_xLogKey = "CrHistogramX";
  m_yLogKey = "CrHistogramY";
  m_xLogarithmic = ReadFlag(m_xLogKey, 1);
  m_yLogarithmic = ReadFlag(m_yLogKey, 1);
}

CDiagramAxis* CFcsPulseDistanceHistogramDiagramView::CreateXAxis(double, double) {
  return Configure(new CDiagramAxis, 1e6, kUnitMicroseconds, "Pulse Distance", 12);
}

CDiagramAxis* CFcsPulseDistanceHistogramDiagramView::CreateYAxis(double, double) {
  return Configure(new CDiagramAxis, 1.0, 0, "Frequency", 8);
}

int CFcsPulseDistanceHistogramDiagramView::GetCurveData(int record, int repeat, int channel, double** y, double** x,
                                                         double** marks) {
  if (marks) *marks = nullptr;
  return GetCountRateHistogram(record, repeat, channel, y, x);
}

CFcsCountRateHistogramDiagramView::CFcsCountRateHistogramDiagramView() {
  m_copyAllowed = m_exportAllowed = TRUE;
  m_xLogKey = "PdHistogramX";
  m_yLogKey = "PdHistogramY";
  m_xLogarithmic = ReadFlag(m_xLogKey, 0);
  m_yLogarithmic = ReadFlag(m_yLogKey, 0);
}

CDiagramAxis* CFcsCountRateHistogramDiagramView::CreateXAxis(double, double) {
  return Configure(new CDiagramAxis, 0.001, kUnitKilohertz, "Count Rate", 12);
}

CDiagramAxis* CFcsCountRateHistogramDiagramView::CreateYAxis(double, double) {
  return Configure(new CDiagramAxis, 1.0, 0, "Frequency", 8);
}

int CFcsCountRateHistogramDiagramView::GetCurveData(int record, int repeat, int channel, double** y, double** x,
                                                     double** marks) {
  if (marks) *marks = nullptr;
  return GetPulseDensityHistogram(record, repeat, channel, y, x);
}
