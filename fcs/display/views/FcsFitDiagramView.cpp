/*
 * Draws the current entry's measured correlation curve with the model of its design fit over it,
 * and lets the user set the design range with the mouse. RebuildDiagram builds the series and
 * axes, then UpdateMarkers gives the diagram's two cursors their meaning: normalisation markers or
 * the ends of the design range. TakeDesignRangeFromMarkers goes the other way, writing dragged
 * cursors back to the entry and telling the document's views. Both ask NormalizationMarkersShown,
 * so a normalisation marker is not stored as a design limit.
 */
#include "fcs/display/views/FcsFitDiagramView.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/ui/CurveTable.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/views/FcsFitModel.h"
#include "fcs/display/views/FcsViewNotify.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsFitDiagramView, CFcsCorrelationDiagramView)

namespace {

// Extremes of both curves together, for the axes. If no point is taken, the minimum stays at 1e50
// above the maximum of 1e-50, which RebuildDiagram tests before it makes axes. The positive minima
// serve logarithmic axes.
struct FitTrackers {
  double xMin = 1e50, xPositive = 1e50, xMax = 1e-50;
  double yMin = 1e50, yPositive = 1e50, yMax = 1e-50;
  void TakeX(const double* x, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      xMin = std::min(xMin, x[i]), xMax = std::max(xMax, x[i]);
      if (x[i] > 0) xPositive = std::min(xPositive, x[i]);
    }
  }
  void TakeY(const double* y, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      yMin = std::min(yMin, y[i]), yMax = std::max(yMax, y[i]);
      if (y[i] > 0) yPositive = std::min(yPositive, y[i]);
    }
  }
};

// A new series of the values appended to the x or y list.
BOOL AppendFitSeries(CFcsDiagram& diagram, const double* values, int count, BOOL isX, CDiagramCurve*& made) {
  auto* series = new CDiagramCurve;
  // Handed out before the add, because the diagram nulls the local pointer when it takes the
  // series. The caller may style the curve but does not own it.
  made = series;
  series->SetVisible(TRUE);
  if (!series->SetDoubleValues(values, count, TRUE) ||
      !(isX ? diagram.AddXSeries(series, TRUE) : diagram.AddYSeries(series, TRUE))) {
    delete series;  // null once the diagram has taken it
    made = nullptr;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

CFcsFitDiagramView::CFcsFitDiagramView() {
  SetKind(kFcsViewFit);
  m_xLogKey = "FitDiagramX";
  m_yLogKey = "FitDiagramY";
  m_xLogarithmic = ReadFlag(m_xLogKey, 1);
  m_yLogarithmic = ReadFlag(m_yLogKey, 0);
  m_offersCorrelationCurveItem = TRUE;
  m_copyAllowed = m_exportAllowed = TRUE;
  CopyNormalizationFromDocument();
}

// Needs an active normalisation mode and the markers switched on in the correlation bar; without a
// bar the cursors stand for the design range.
BOOL CFcsFitDiagramView::NormalizationMarkersShown() const {
  CFcsCorrelationDialogBar* bar = GetCorrelationBar();
  return m_normalizationMode != 0 && bar && bar->IsLegendShown(kFcsLegendMarkers);
}

BOOL CFcsFitDiagramView::RebuildDiagram(BOOL silent) {
  m_onlyFitCurve = GetProfileLong(kFlagsSection, kOnlyFitCurveKey, 0, 0, 1) != 0;
  m_useFitLimits = static_cast<int>(m_fitLimitFlag.Get());
  // Must precede NormalizeCurve, so that the curve is scaled with the document's current mode and
  // markers.
  CopyNormalizationFromDocument();
  // A new diagram every time: the fit pane starts unzoomed.
  m_valuePairs.clear();
  m_valueTable.reset();
  m_diagram = std::make_unique<CFcsDiagram>();
  m_diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  m_diagram->m_fontSize = 9;

  BOOL ok = TRUE;
  int record = -1, repeat = -1;
  if (!GetCurrentCorrelation(record, repeat) || record < 0) {
    ok = FALSE;
  } else {
    UpdateCurrentEntry();
    double *y = nullptr, *x = nullptr;
    int count = GetCurveData(record, repeat, 0, &y, &x, nullptr);
    const std::unique_ptr<double[]> ownY(y), ownX(x);
    if (!x || !y) count = 0;
    double factor = 1.0, offset = 0.0;
    // Changes y in place and yields the factor and offset that the model needs later to stay on
    // the same scale.
    if (count > 0 && m_normalizationMode != 0) NormalizeCurve(y, count, &factor, &offset);
    int first = 0, span = count;
    const int lower = std::min(GetFirstFitLimit(), GetLastFitLimit());
    const int difference = std::abs(GetLastFitLimit() - GetFirstFitLimit());
    // Limits 40 and 10 on 25 points give first 10 and span 15: the order of the limits does not
    // matter and the span ends with the array.
    if (m_useFitLimits) {
      first = std::clamp(lower, 0, std::max(count, 0));
      span = std::clamp(difference, 0, std::max(count - first, 0));
    }
    FitTrackers ranges;
    if (count > 0) {
      ranges.TakeX(x, first, span);
      ranges.TakeY(y, first, span);
      // A nonzero second channel marks a cross-correlation; otherwise the first channel picks the
      // colour group, 1 for channel 1 and other values for channel 2.
      const int group = GetCorrelationChannelB(record) != 0
                            ? kGroupCross
                            : (GetCorrelationChannelA(record) == 1 ? kGroupChannel1 : kGroupChannel2);
      const COLORREF colour = GetCurveColor(group, 0);
      CDiagramCurve *xs = nullptr, *ys = nullptr;
      ok = AppendFitSeries(*m_diagram, x, count, TRUE, xs) && AppendFitSeries(*m_diagram, y, count, FALSE, ys);
      if (ok) {
        ys->SetStyle(CDiagramCurve::kNoSymbol, colour, colour, 1, PS_SOLID, TRUE);
        // Hidden rather than left out: the cursors index the x series at position 0, which must
        // remain the measured curve. Its values still count for the axis ranges.
        xs->SetVisible(!m_onlyFitCurve);
        ys->SetVisible(!m_onlyFitCurve);
      }
      // The model over the design range of the same curve.
      std::vector<double> model;
      int start = 0;
      // Gives n model values, the first one belonging to x[start]. With n of 0 the measured curve
      // is drawn alone.
      const int n = ok ? CFcsFitModel::EvaluateDesignRange(*this, record, repeat, x, count, start, model) : 0;
      if (ok && n > 0) {
        // Uses the measured curve's factor and offset, not its own, so that the two curves remain
        // comparable.
        if (m_normalizationMode != 0) ApplyNormalization(model.data(), n, factor, offset);
        int from = 0, many = n;
        if (m_useFitLimits) {
          from = std::clamp(lower, 0, n);
          many = std::clamp(difference, 0, n - from);
        }
        ranges.TakeX(x + start, from, many);
        ranges.TakeY(model.data(), from, many);
        const COLORREF green = GetCurveColor(kGroupFit, 0);
        ok = AppendFitSeries(*m_diagram, x + start, n, TRUE, xs) && AppendFitSeries(*m_diagram, model.data(), n, FALSE, ys);
        if (ok) ys->SetStyle(CDiagramCurve::kNoSymbol, green, green, 1, PS_SOLID, TRUE);
      }
      // Equal fit limits give a span of 0 and leave the trackers untouched; the diagram then gets
      // no axes and no value pairs.
      if (ok && ranges.xMin <= ranges.xMax && ranges.yMin <= ranges.yMax) {
        CDiagramAxis* xAxis = CreateXAxis(ranges.xMin, ranges.xMax);
        CDiagramAxis* yAxis = xAxis ? CreateYAxis(ranges.yMin, ranges.yMax) : nullptr;
        if (!xAxis || !yAxis) {
          delete xAxis;
          ok = FALSE;
        } else {
          xAxis->SetLogarithmic(m_xLogarithmic);
          // A logarithmic axis starts at the smallest positive value, since zero has no logarithm.
          xAxis->SetRange(m_xLogarithmic ? ranges.xPositive : ranges.xMin, ranges.xMax);
          yAxis->SetLogarithmic(m_yLogarithmic);
          yAxis->SetRange(m_yLogarithmic ? ranges.yPositive : ranges.yMin, ranges.yMax);
          m_diagram->SetXAxis(xAxis);
          m_diagram->SetYAxis(yAxis);
          // Counts the y series, so the model is included when there is one; hidden curves are
          // left out of the values.
          CollectValuePairs(m_diagram->GetYSeriesCount());
        }
      }
    }
    if (ok && count <= 0) m_diagram.reset();  // no points: a white pane
    if (ok && m_diagram) {
      m_diagram->SetCursor1(GetDesignSkipStart(record, repeat));
      m_diagram->SetCursor2(GetDesignSkipEnd(record, repeat));
      m_diagram->m_mouseMode = CDiagramBase::kMouseCursor1X;
    }
  }
  if (!ok) {
    if (!silent) ReportOutOfMemory();
    // The pairs point into the diagram's series and must not outlive it.
    m_valuePairs.clear();
    m_diagram.reset();
  }
  // Runs last because it may replace the cursor positions set above; without a diagram it returns
  // at once.
  UpdateMarkers();
  return ok;
}

void CFcsFitDiagramView::UpdateMarkers() {
  if (!m_diagram) return;
  if (NormalizationMarkersShown()) {
    m_diagram->SetCursor1(m_firstMarker);
    m_diagram->SetCursor2(m_secondMarker);
    m_diagram->m_cursor1XColour = m_diagram->m_cursor2XColour = RGB(0, 0, 0);
    // Mode 1 shows the first line, mode 2 the second, any other nonzero mode both. With only the
    // fit curve shown, neither is drawn.
    m_diagram->m_cursor1XLine = !m_onlyFitCurve && m_normalizationMode != 2;
    m_diagram->m_cursor2XLine = !m_onlyFitCurve && m_normalizationMode != 1;
    m_diagram->m_mouseMode = CDiagramBase::kMouseCursor1X;
    StoreMarkers();
    return;
  }
  int record = -1, repeat = -1;
  if (!GetCurrentCorrelation(record, repeat) || record < 0 || !m_diagram->GetXSeries(0)) return;
  m_diagram->SetCursor1(GetDesignSkipStart(record, repeat));
  m_diagram->SetCursor2(GetDesignSkipEnd(record, repeat));
  // Blue marks the start of the design range and red its end.
  m_diagram->m_cursor1XColour = RGB(0, 0, 255);
  m_diagram->m_cursor2XColour = RGB(255, 0, 0);
  m_diagram->m_cursor1XLine = m_diagram->m_cursor2XLine = !m_onlyFitCurve;
}

void CFcsFitDiagramView::RefreshDiagram() {
  CFcsCorrelationDiagramView::RefreshDiagram();
  // The linked view follows each refresh of this one, after this pane's own.
  if (m_linked) m_linked->RefreshDiagram();
}

void CFcsFitDiagramView::TakeDesignRangeFromMarkers() {
  if (NormalizationMarkersShown() || !m_diagram) return;
  int record = -1, repeat = -1;
  if (!GetCurrentCorrelation(record, repeat) || record < 0) return;
  const CDiagramCurve* first = m_diagram->GetXSeries(0);
  const int a = m_diagram->GetCursor1(), b = m_diagram->GetCursor2();
  // The cursors are point indices into the measured curve. With 100 points, 99 is accepted while
  // 100 or a negative index leaves the stored range alone.
  if (!first || a < 0 || b < 0 || a >= first->GetCount() || b >= first->GetCount()) return;
  SetDesignSkipStart(record, repeat, a);
  SetDesignSkipEnd(record, repeat, b);
  // Sent once both ends are stored, because receivers read the range back from the entry.
  SendCommandToDocumentViews(*this, kCmdFitRangeChanged);
}

LRESULT CFcsFitDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      // The base class handles the click first, so the cursors read afterwards are the ones it has
      // set.
      const LRESULT result = CFcsCorrelationDiagramView::WindowProc(message, wParam, lParam);
      TakeDesignRangeFromMarkers();
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CFcsCorrelationDiagramView::WindowProc(message, wParam, lParam);
      // Without the left button held, a move is no drag and must not store or announce a range.
      if (wParam & MK_LBUTTON) TakeDesignRangeFromMarkers();
      return result;
    }
    case WM_COMMAND:
      // Moves the cursors to the stored range and repaints without a rebuild, so the current
      // diagram and its curves stay.
      if (LOWORD(wParam) == kCmdFitRangeChanged) {
        int record = -1, repeat = -1;
        if (m_diagram && GetCurrentCorrelation(record, repeat) && record >= 0) {
          m_diagram->SetCursor1(GetDesignSkipStart(record, repeat));
          m_diagram->SetCursor2(GetDesignSkipEnd(record, repeat));
          if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        }
        return 0;
      }
      // New fit results change the model curve itself, so this takes a full refresh.
      if (LOWORD(wParam) == kCmdDesignFitRecomputed) {
        RefreshDiagram();
        return 0;
      }
      break;
    default:
      break;
  }
  return CFcsCorrelationDiagramView::WindowProc(message, wParam, lParam);
}
