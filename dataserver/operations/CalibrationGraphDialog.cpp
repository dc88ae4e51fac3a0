/*
 * Shows the calibration of a parameter set as a diagram in a modeless window. ShowCurve has
 * BuildGraph replace m_diagram and then either repaints the open window or creates it; painting
 * only reads the diagram. Closing destroys the window but not the diagram or this object, so a
 * later ShowCurve can open it again.
 */
#include "dataserver/operations/CalibrationGraphDialog.h"

#include <algorithm>
#include <vector>

#include "dataserver/calc/ion/CalibrationGraph.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CCalibrationGraphDialog, CExtendedDialog)

namespace {

constexpr UINT kConcentrationTitle = 4381;  // "Concentration"
constexpr UINT kRatioTitle = 4382;          // "Ratio"
constexpr UINT kIntensityTitle = 3861;      // "Intensity"

const char kScript[] = R"(3143 DIALOGEX 0, 0, 260, 200
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Calibration Curve"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "", 3670, 7, 7, 246, 164, NOT WS_VISIBLE
    PUSHBUTTON "&Close", 2, 100, 178, 60, 14
END
)";

UINT GraphTemplate() {
  // Runs once per process, at the first construction: the constructor calls this for its base
  // class argument, so the script is added before the base sees the template id.
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  (void)added;
  return CCalibrationGraphDialog::kTemplate;
}

}  // namespace

CCalibrationGraphDialog::CCalibrationGraphDialog(CWnd* parent) : CExtendedDialog(GraphTemplate(), parent) {}

CCalibrationGraphDialog::~CCalibrationGraphDialog() {
  // Must happen here, while m_diagram and this class's WindowProc still exist; members are
  // destroyed after this body.
  if (IsOpen()) DestroyWindow();
}

BOOL CCalibrationGraphDialog::BuildGraph(const CIonConcentrationParameters* set) {
  // Dropped first, so that a failure below leaves no diagram rather than that of an earlier set.
  m_diagram.reset();
  if (!set) return FALSE;
  CalibrationGraphLists pointC, pointX, curveC, curveX;
  if (!ComputeCalibrationGraph(pointC, pointX, curveC, curveX, kCalibrationGraphPoints, *set)) return FALSE;
  auto range = [](const CalibrationGraphLists& a, const CalibrationGraphLists& b, double& low, double& high) {
    // The limits start crossed so that the first value replaces both. Points and curves are taken
    // together: points from 1 to 10 and a curve from 0.5 to 20 give an axis from 0.5 to 20.
    low = 1e10, high = -1e10;
    for (const auto* lists : {&a, &b})
      for (const std::vector<double>& values : *lists)
        for (double v : values) low = std::min(low, v), high = std::max(high, v);
  };
  m_diagram = std::make_unique<CDiagram>();
  CDiagram& diagram = *m_diagram;
  double low = 0, high = 0;
  // Both axes in screen fonts of 9 points, shown whole, aiming at six intervals.
  auto configure = [](CDiagramAxis& axis, UINT title) {
    axis.SetTitle(title);
    axis.m_labelFontSize = 9, axis.m_titleFontSize = 9;
    axis.ResetZoom();
    axis.SetTickCount(6);
  };
  auto* x = new CDiagramAxis;
  configure(*x, kConcentrationTitle);
  range(pointC, curveC, low, high);
  x->SetRange(low, high);
  diagram.SetXAxis(x);
  auto* y = new CDiagramAxis;
  configure(*y, set->IsRatiometric() ? kRatioTitle : kIntensityTitle);
  range(pointX, curveX, low, high);
  y->SetRange(low, high);
  diagram.SetYAxis(y);
  // A pair of series: the x values, and the y values drawn against them.
  auto add = [&](const std::vector<double>& xs, const std::vector<double>& ys, bool curve) {
    // A series belongs to this function until the diagram has accepted it, hence the delete after
    // each failed step. If only the y series is refused, the x series stays with the diagram and
    // must not be deleted here.
    auto* xSeries = new CDiagramSeries;
    auto* ySeries = new CDiagramSeries;
    bool ok = xSeries->SetDoubleValues(xs.data(), static_cast<int>(xs.size()), TRUE) &&
              ySeries->SetDoubleValues(ys.data(), static_cast<int>(ys.size()), TRUE);
    if (curve) ySeries->SetStyle(CDiagramSeries::kNoSymbol, RGB(255, 0, 0), RGB(255, 0, 0), 1, PS_SOLID, TRUE);
    else ySeries->SetStyle(CDiagramSeries::kCross, RGB(0, 0, 0), RGB(0, 0, 0), 2, PS_SOLID, FALSE);
    xSeries->SetVisible(TRUE);
    ySeries->SetVisible(TRUE);
    ok = ok && diagram.AddXSeries(xSeries, TRUE);
    if (!ok) delete xSeries;
    ok = ok && diagram.AddYSeries(ySeries, TRUE);
    if (!ok) delete ySeries;
    return ok;
  };
  // Curves and point sets are paired by region row.
  for (size_t i = 0; i < curveC.size() && i < curveX.size(); ++i)
    if (!curveC[i].empty() && !curveX[i].empty() && !add(curveC[i], curveX[i], true)) return TRUE;
  // Pairs with an empty side are skipped. When a series cannot be added, the result is still TRUE
  // with the series drawn so far and no grid: TRUE says that a diagram exists, not that it is
  // complete.
  for (size_t j = 0; j < pointC.size() && j < pointX.size(); ++j)
    if (!pointC[j].empty() && !pointX[j].empty() && !add(pointC[j], pointX[j], false)) return TRUE;
  diagram.SetGrid(TRUE, kGridColour, 1, PS_SOLID);
  return TRUE;
}

void CCalibrationGraphDialog::ShowCurve(const CIonConcentrationParameters& set) {
  // The result is not needed: without a diagram the window still opens, and DrawCurveArea fills
  // the area with the button face.
  BuildGraph(&set);
  if (IsOpen()) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return;
  }
  m_helper.Reset(kTemplate);
  CreateModeless();
}

void CCalibrationGraphDialog::DrawCurveArea(HDC dc, const RECT& area) const {
  RECT frame = area;
  Draw3dFrame(dc, frame, TRUE);
  ::InflateRect(&frame, -1, -1);
  Draw3dFrame(dc, frame, TRUE);
  ::InflateRect(&frame, -1, -1);
  // By now the frame has shrunk by one pixel per side for each sunken edge, so the diagram does
  // not paint over them.
  if (m_diagram) {
    m_diagram->DrawBuffered(dc, frame, TRUE);
  } else {
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &frame, face);
    DeleteObject(face);
  }
}

LRESULT CCalibrationGraphDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    RECT area{};
    // The control is hidden and only marks the place; its rectangle comes in screen coordinates
    // and is mapped to the client area. BeginPaint and EndPaint run even without it, since
    // otherwise the window would stay invalid and WM_PAINT would keep coming.
    if (HWND placeholder = ::GetDlgItem(m_hWnd, kCurveArea)) {
      ::GetWindowRect(placeholder, &area);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
      DrawCurveArea(dc, area);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
  }
  // Handled here because the window is modeless: it has to be destroyed, where a modal dialog
  // would be ended.
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    DestroyWindow();
    return 0;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
