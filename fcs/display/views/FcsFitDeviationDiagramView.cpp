/*
 * Plots measured curve minus fit model for the current entry and keeps small deviations visually
 * small through a y axis tied to the curve's own range. RebuildDiagram makes a new diagram from
 * the entry's arrays, the fit limits and m_ratio. The scaling command travels from the context
 * menu to the parent window and back into OnCmdMsg or WindowProc, which open the dialog; on OK the
 * ratio is stored and the diagram rebuilt. A recomputed design fit arrives as a command and
 * refreshes the pane.
 */
#include "fcs/display/views/FcsFitDeviationDiagramView.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/ui/CurveTable.h"
#include "fcs/display/views/FcsFitModel.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsFitDeviationDiagramView, CFcsCorrelationDiagramView)

namespace {

constexpr char kDeviationTitle[] = "G ( t ) - Fit deviation";

// Running extremes over several Take calls. The start values lie the wrong way round, so an empty
// span leaves minimum (1e50) above maximum (1e-50). The smallest value above zero is kept apart
// because a logarithmic axis cannot start at zero or below.
struct Extent {
  double minimum = 1e50, positive = 1e50, maximum = 1e-50;
  void Take(const double* v, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      minimum = std::min(minimum, v[i]), maximum = std::max(maximum, v[i]);
      if (v[i] > 0) positive = std::min(positive, v[i]);
    }
  }
};

}  // namespace

CFitDeviationScalinRatioDialog::CFitDeviationScalinRatioDialog() : CExtendedDialog(kTemplate, nullptr) {}

BOOL CFitDeviationScalinRatioDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // Binds the field to m_ratio, so the caller sets the member before DoModal and reads it after
  // IDOK.
  AddDoubleControl(&m_ratio, kRatioEdit, 0, 0, 0.01, 100.0, 0.01, 1.0, 0.1, 1.0);
  return TRUE;
}

void CFitDeviationScalinRatioDialog::OnOK() {
  // The typed percentage counts even while its field still has the focus.
  if (!Helper().ValidateAll(this)) return;
  CExtendedDialog::OnOK();
}

CFcsFitDeviationDiagramView::CFcsFitDeviationDiagramView() {
  SetKind(kFcsViewFit);
  m_copyAllowed = m_exportAllowed = TRUE;
  m_ratio = GetProfileDouble(kFlagsSection, kScalingRatioKey, 0.1, 0.01, 1.0);
  m_xLogKey = "FitDeviationLogarithmicX";
  m_xLogarithmic = ReadFlag(m_xLogKey, 1);
  // Deviations fall on both sides of zero, so the y axis stays linear and has no stored flag.
  m_yLogKey = nullptr;
  m_yLogarithmic = FALSE;
  m_offersCorrelationCurveItem = FALSE;
}

CDiagramAxis* CFcsFitDeviationDiagramView::CreateYAxis(double minimum, double maximum) {
  CDiagramAxis* axis = CFcsCorrelationDiagramView::CreateYAxis(minimum, maximum);
  if (axis) axis->SetTitleText(kDeviationTitle);
  return axis;
}

// TRUE with no diagram means there is nothing to draw; FALSE means a failure, reported unless
// silent. Both leave the pane white.
BOOL CFcsFitDeviationDiagramView::RebuildDiagram(BOOL silent) {
  m_useFitLimits = static_cast<int>(m_fitLimitFlag.Get());
  // The pairs point into the old diagram's series, so they go before that diagram is replaced.
  m_valuePairs.clear();
  m_valueTable.reset();
  m_diagram = std::make_unique<CFcsDiagram>();
  m_diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  m_diagram->m_fontSize = 9;

  int record = -1, repeat = -1;
  BOOL ok = GetCurrentCorrelation(record, repeat);
  if (ok && record < 0) {
    m_diagram.reset();  // no current entry has no curve: a white pane, no message
  } else if (ok) {
    UpdateCurrentEntry();
    double *y = nullptr, *x = nullptr;
    int count = GetCurveData(record, repeat, 0, &y, &x, nullptr);
    const std::unique_ptr<double[]> ownY(y), ownX(x);
    if (!x || !y) count = 0;
    const int lower = std::min(GetFirstFitLimit(), GetLastFitLimit());
    const int difference = std::abs(GetLastFitLimit() - GetFirstFitLimit());
    // Turns the fit limits into a first index and a length inside the array. Limits 30 and 10 on
    // 25 points give first 10 and span 15, since the difference of 20 is cut at the end. Without
    // fit limits the whole array counts.
    const auto range = [&](int points, int& first, int& span) {
      first = 0, span = points;
      if (!m_useFitLimits) return;
      first = std::clamp(lower, 0, points);
      span = std::clamp(difference, 0, points - first);
    };
    std::vector<double> model;
    int start = 0;
    const int n = count > 0 ? CFcsFitModel::EvaluateDesignRange(*this, record, repeat, x, count, start, model) : 0;
    if (n <= 0) {
      m_diagram.reset();  // no curve, no fit or no range: a white pane
    } else {
      int first = 0, span = 0;
      range(count, first, span);
      Extent xs, curve, deviation;
      xs.Take(x, first, span);
      curve.Take(y, first, span);
      std::vector<double> dx(x + start, x + start + n), dy(static_cast<size_t>(n));
      // model[i] belongs to point start + i: with start 5, dy[0] is y[5] - model[0].
      for (int i = 0; i < n; ++i) dy[static_cast<size_t>(i)] = y[start + i] - model[static_cast<size_t>(i)];
      range(n, first, span);
      xs.Take(dx.data(), first, span);
      // Takes all deviations, even with fit limits on, so the y axis covers the full difference
      // curve.
      deviation.Take(dy.data(), 0, n);

      auto* xSeries = new CDiagramCurve;
      auto* ySeries = new CDiagramCurve;
      // Adding a series nulls the pointer passed in, so this copy is what still reaches the curve
      // for its style.
      CDiagramCurve* yKeep = ySeries;
      xSeries->SetVisible(TRUE);
      ySeries->SetVisible(TRUE);
      ok = xSeries->SetDoubleValues(dx.data(), n, TRUE) && ySeries->SetDoubleValues(dy.data(), n, TRUE) &&
           m_diagram->AddXSeries(xSeries, TRUE);
      ok = ok && m_diagram->AddYSeries(ySeries, TRUE);
      delete xSeries;  // null where the diagram took them
      delete ySeries;
      if (ok) {
        const COLORREF green = GetCurveColor(kGroupFit, 0);
        yKeep->SetStyle(CDiagramCurve::kNoSymbol, green, green, 1, PS_SOLID, TRUE);
        CDiagramAxis* xAxis = CreateXAxis(xs.minimum, xs.maximum);
        CDiagramAxis* yAxis = xAxis ? CreateYAxis(deviation.minimum, deviation.maximum) : nullptr;
        // The diagram gets its axes only when both exist; until then the x axis is still owned
        // here.
        if (!xAxis || !yAxis) {
          delete xAxis;
          ok = FALSE;
        } else {
          xAxis->SetLogarithmic(m_xLogarithmic);
          xAxis->SetRange(m_xLogarithmic ? xs.positive : xs.minimum, xs.maximum);
          yAxis->SetLogarithmic(FALSE);
          // At least the ratio of the curve's own range, about the deviations' centre.
          const double c = curve.maximum - curve.minimum, d = deviation.maximum - deviation.minimum;
          // Curve range 0.5 and ratio 0.1 ask for a span of 0.05. Deviations from -0.01 to 0.02
          // span only 0.03, so the axis runs from -0.02 to 0.03 about their centre 0.005.
          // Deviations spanning 0.1 would keep their own limits.
          if (c * m_ratio > d) {
            const double m = (deviation.minimum + deviation.maximum) / 2.0;
            yAxis->SetRange(m - c * m_ratio / 2.0, m + c * m_ratio / 2.0);
          } else {
            yAxis->SetRange(deviation.minimum, deviation.maximum);
          }
          m_diagram->SetXAxis(xAxis);
          m_diagram->SetYAxis(yAxis);
          CollectValuePairs(1);
        }
      }
    }
  }
  if (!ok) {
    if (!silent) ReportOutOfMemory();
    m_valuePairs.clear();
    m_diagram.reset();
  }
  return ok;
}

void CFcsFitDeviationDiagramView::RunScalingDialog() {
  CFitDeviationScalinRatioDialog dialog;
  HWND active = ::GetActiveWindow();
  // The dialog edits a copy, so Cancel leaves the pane's ratio as it was.
  dialog.m_ratio = m_ratio;
  if (dialog.DoModal() == IDOK) {
    m_ratio = dialog.m_ratio;
    WriteProfileDouble(kFlagsSection, kScalingRatioKey, m_ratio, 2);
    if (RebuildDiagram(FALSE) && GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
  }
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
}

void CFcsFitDeviationDiagramView::OnDeviationMenuCommand(UINT id) {
  if (id == kCmdScaling) {
    // Posted rather than run here, so the menu handler returns before the modal dialog opens.
    // Without a parent window nothing happens.
    if (HWND parent = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr)
      ::PostMessageA(parent, WM_COMMAND, kCmdScaling, 0);
    return;
  }
  OnMenuCommand(id);
}

void CFcsFitDeviationDiagramView::ShowDeviationMenu(POINT client) {
  if (!m_diagram) return;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) {
    ReportOutOfMemory();
    return;
  }
  // Each command number also serves as the number of its text. One failed item drops the whole
  // menu.
  if (!AppendMenuText(menu, MF_STRING, kCmdResetZoom, kCmdResetZoom) ||
      !AppendMenuText(menu, MF_STRING, kCmdScaling, kCmdScaling) ||
      (m_copyAllowed && !AppendMenuText(menu, MF_STRING, kCmdCopyValues, kCmdCopyValues)) ||
      (m_exportAllowed && !AppendMenuText(menu, MF_STRING, kCmdExportValues, kCmdExportValues))) {
    ::DestroyMenu(menu);
    ReportOutOfMemory();
    return;
  }
  POINT screen = client;
  ::ClientToScreen(GetSafeHwnd(), &screen);
  // TPM_RETURNCMD hands back the chosen command, or 0 when the menu is dismissed, and no
  // WM_COMMAND is sent for it.
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x,
                                                         screen.y, 0, GetSafeHwnd(), nullptr));
  ::DestroyMenu(menu);
  if (chosen) OnDeviationMenuCommand(chosen);
}

BOOL CFcsFitDeviationDiagramView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo only asks who would handle the command, so that case must not open the
  // dialog.
  if (code == CN_COMMAND && !handlerInfo && id == kCmdScaling) {
    RunScalingDialog();
    return TRUE;
  }
  return CFcsCorrelationDiagramView::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CFcsFitDeviationDiagramView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RBUTTONDOWN:
      // The casts to short keep the sign of the coordinates: 0xFFFF becomes -1, not 65535.
      ShowDeviationMenu(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCmdScaling) {
        RunScalingDialog();
        return 0;
      }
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
