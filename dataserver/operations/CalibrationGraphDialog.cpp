#include "dataserver/operations/CalibrationGraphDialog.h"

#include <algorithm>
#include <vector>

#include "dataserver/calc/IonCalibrationCurve.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CCalibrationGraphDialog, CExtendedDialog)

namespace {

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
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  (void)added;
  return CCalibrationGraphDialog::kTemplate;
}

}  // namespace

CCalibrationGraphDialog::CCalibrationGraphDialog(CWnd* parent) : CExtendedDialog(GraphTemplate(), parent) {}

CCalibrationGraphDialog::~CCalibrationGraphDialog() {
  if (IsOpen()) DestroyWindow();
}

void CCalibrationGraphDialog::BuildDiagram(const CIonConcentrationParameters& set) {
  m_diagram.reset();
  CalibrationCurve curve;
  if (!ComputeCalibrationCurve(set, curve)) return;
  auto diagram = std::make_unique<CDiagram>();
  double xLow = curve.points.front().concentration, xHigh = curve.points.back().concentration;
  double yLow = curve.points.front().value, yHigh = yLow;
  for (const auto* series : {&curve.points, &curve.curve})
    for (const CalibrationCurvePoint& q : *series) {
      xLow = std::min(xLow, q.concentration), xHigh = std::max(xHigh, q.concentration);
      yLow = std::min(yLow, q.value), yHigh = std::max(yHigh, q.value);
    }
  // A few ticks: the window is small.
  auto* x = new CDiagramAxis;
  x->SetTitleText("Concentration");
  x->SetTickCount(4);
  x->SetRange(xLow, xHigh);
  auto* y = new CDiagramAxis;
  y->SetTitleText(set.IsRatiometric() ? "Ratio" : "Intensity");
  y->SetTickCount(4);
  y->SetRange(yLow, yHigh > yLow ? yHigh : yLow + 1);
  diagram->SetXAxis(x);
  diagram->SetYAxis(y);
  // Frame and labels in greys, so that black is the fitted curve's alone.
  diagram->SetBackground(TRUE, kBackground);
  diagram->SetGrid(TRUE, RGB(128, 128, 128), 1, PS_SOLID);
  diagram->SetForegroundColor(RGB(64, 64, 64));
  // The fit first, the measured values (red) over it.
  struct Series {
    const std::vector<CalibrationCurvePoint>* values;
    COLORREF colour;
  } series[] = {{&curve.curve, RGB(0, 0, 0)}, {&curve.points, RGB(255, 0, 0)}};
  for (const Series& s : series) {
    std::vector<double> xs, ys;
    for (const CalibrationCurvePoint& q : *s.values) xs.push_back(q.concentration), ys.push_back(q.value);
    auto* xSeries = new CDiagramSeries;
    auto* ySeries = new CDiagramSeries;
    xSeries->SetDoubleValues(xs.data(), static_cast<int>(xs.size()), TRUE);
    ySeries->SetDoubleValues(ys.data(), static_cast<int>(ys.size()), TRUE);
    ySeries->SetSimpleStyle(s.colour);
    xSeries->SetVisible(TRUE);
    ySeries->SetVisible(TRUE);
    if (!diagram->AddXSeries(xSeries, TRUE)) delete xSeries;
    if (!diagram->AddYSeries(ySeries, TRUE)) delete ySeries;
  }
  m_diagram = std::move(diagram);
}

void CCalibrationGraphDialog::ShowCurve(const CIonConcentrationParameters& set) {
  BuildDiagram(set);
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
    if (HWND placeholder = ::GetDlgItem(m_hWnd, kCurveArea)) {
      ::GetWindowRect(placeholder, &area);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
      DrawCurveArea(dc, area);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    DestroyWindow();
    return 0;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
