/*
 * Turns the channels of an unmixing parameter set into curves and puts them into a diagram with
 * axes and a grid. The diagram builder first finds the wavelength range and gives up if no channel
 * qualifies, then gets the curves from UnmixingCurves. Both go through the same Qualifies test, so
 * the axis range and the curves always cover the same channels.
 */
#include "dataserver/toolbars/tools/UnmixingDiagram.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/Splines.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kSplineSteps = 8;  // samples per interval
constexpr UINT kWavelengthTitle = 3827, kNanometres = 4227, kIntensityTitle = 3861;

bool Qualifies(const SpectralDcvChannel& c) { return c.enabled && !c.intensities.empty() && !c.wavelengths.empty(); }

// Replaces the curve by samples of its spline, 8 per interval plus the end point, so 3 points
// become 17. Fewer than 3 points stay as they are.
void Sample(UnmixingCurve& curve) {
  const size_t n = curve.x.size();
  if (n < 3) return;
  std::vector<CDoublePoint> points(n);
  for (size_t i = 0; i < n; ++i) points[i] = {curve.x[i], curve.y[i]};
  // There is one b and one d per interval, but c has an entry for each point.
  std::vector<double> b(n - 1), c(n), d(n - 1);
  double* rows[3] = {b.data(), c.data(), d.data()};
  if (!CalcSplineCoefficients(rows, points.data(), static_cast<int>(n))) return;  // x not increasing: polyline
  UnmixingCurve smooth;
  smooth.color = curve.color;
  for (size_t i = 0; i + 1 < n; ++i) {
    const double h = curve.x[i + 1] - curve.x[i];
    for (int k = 0; k < kSplineSteps; ++k) {
      const double t = h * k / kSplineSteps;
      smooth.x.push_back(curve.x[i] + t);
      // The cubic is evaluated from the offset t within the interval. At t = 0 it gives the point
      // itself, and k stops short of the next point, so no point appears twice.
      smooth.y.push_back(curve.y[i] + t * (b[i] + t * (c[i] + t * d[i])));
    }
  }
  smooth.x.push_back(curve.x[n - 1]);
  smooth.y.push_back(curve.y[n - 1]);
  curve = std::move(smooth);
}

}  // namespace

std::vector<UnmixingCurve> UnmixingCurves(const CSpectralDcvParameters& set, BOOL spline) {
  std::vector<UnmixingCurve> curves;
  for (int i = 0; i < CSpectralDcvParameters::kMaxChannels; ++i) {
    const SpectralDcvChannel& channel = *set.Channel(i);
    if (!Qualifies(channel)) continue;
    UnmixingCurve curve;
    // The two lists may differ in length; only the common part becomes points.
    const size_t n = std::min(channel.intensities.size(), channel.wavelengths.size());
    curve.x.assign(channel.wavelengths.begin(), channel.wavelengths.begin() + static_cast<long>(n));
    curve.y.assign(channel.intensities.begin(), channel.intensities.begin() + static_cast<long>(n));
    const double peak = *std::max_element(channel.intensities.begin(), channel.intensities.end());
    if (peak > 0.001)
      for (double& v : curve.y) v /= peak;
    // The shift halves all three colour bytes at once, and the mask removes the bit each byte
    // receives from its neighbour: 0xFF8040 becomes 0x7FC020, then 0x7F4020.
    curve.color = (channel.color >> 1) & 0x7F7F7F;
    if (spline) Sample(curve);
    curves.push_back(std::move(curve));
  }
  return curves;
}

std::unique_ptr<CDiagram> BuildUnmixingDiagram(const CSpectralDcvParameters& set, BOOL spline) {
  double lowest = 0, highest = 0;
  bool any = false;
  for (int i = 0; i < CSpectralDcvParameters::kMaxChannels; ++i) {
    const SpectralDcvChannel& channel = *set.Channel(i);
    if (!Qualifies(channel)) continue;
    // Only the first and last wavelengths are looked at, which relies on each list running
    // upwards.
    lowest = any ? std::min(lowest, channel.wavelengths.front()) : channel.wavelengths.front();
    highest = any ? std::max(highest, channel.wavelengths.back()) : channel.wavelengths.back();
    any = true;
  }
  if (!any) return nullptr;
  auto diagram = std::make_unique<CDiagram>();
  diagram->SetBackground(TRUE, RGB(207, 207, 207));
  diagram->SetGrid(TRUE, RGB(0, 0, 0), 1, PS_SOLID);
  diagram->SetForegroundColor(RGB(0, 0, 0));
  // Wavelengths in metres, shown in nanometres.
  auto* x = new CDiagramAxis;
  x->SetUnitFactor(0, 1e9);
  x->SetUnitTextId(0, kNanometres);
  x->SetAlternateUnitTextId(0, kNanometres);
  x->SetTitle(kWavelengthTitle);
  x->m_resolution = 1e-10;
  x->SetRange(lowest, highest);
  auto* y = new CDiagramAxis;
  y->SetTitle(kIntensityTitle);
  y->SetRange(0.0, 1.0);
  diagram->SetXAxis(x);
  diagram->SetYAxis(y);
  for (const UnmixingCurve& curve : UnmixingCurves(set, spline)) {
    auto* xs = new CDiagramSeries;
    auto* ys = new CDiagramSeries;
    xs->SetDoubleValues(curve.x.data(), static_cast<int>(curve.x.size()), TRUE);
    ys->SetDoubleValues(curve.y.data(), static_cast<int>(curve.y.size()), TRUE);
    ys->SetSimpleStyle(curve.color);
    xs->SetVisible(TRUE);
    ys->SetVisible(TRUE);
    // The diagram takes over a series only when adding it succeeds, so a refused one is deleted
    // here.
    if (!diagram->AddXSeries(xs, TRUE)) delete xs;
    if (!diagram->AddYSeries(ys, TRUE)) delete ys;
  }
  return diagram;
}

void DrawUnmixingArea(HDC dc, const RECT& rect, CDiagram* diagram) {
  RECT inside = rect;
  // Each pass draws one frame and shrinks the rectangle by a pixel per side, so 0,0,100,50 leaves
  // 2,2,98,48 for the content.
  for (int frame = 0; frame < 2; ++frame) {
    Draw3dFrame(dc, inside, TRUE);
    ::InflateRect(&inside, -1, -1);
  }
  if (diagram)
    diagram->Draw(dc, &inside, TRUE);
  else
    FillRectFast(dc, inside, ::GetSysColor(COLOR_BTNFACE));
}
