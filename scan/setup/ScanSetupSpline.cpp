// The spline path of CScanSetup: fit, sampling, run-in and run-out,
// centring, zoom, DAC points and the scanners' checks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanSetup.h"
#include "scan/setup/SplineControlPoints.h"

namespace {

// Turns a list of scanner positions into the DAC points of a freehand line and tells whether the
// scanners can follow it. ComputeSplinePath fits a curve, samples it evenly, adds run-in and
// run-out, then places and zooms the result within the DAC range. Line timing comes first, since
// the number of samples decides the size of all that follows. CheckPoints judges the finished
// points last, and CheckSplinePath runs the same computation for its status alone.
constexpr double kDacSteps = 4095.0;
constexpr double kHalfRange = 2047.5;
constexpr double kLargestZoom = 8.0;
constexpr double kLeastFrequency = 2.0;
constexpr double kShortestChord = 1e-12;

// Min and Max dereference the found element, so v must not be empty.
struct Axis {
  std::vector<double> v;
  double Min() const { return *std::min_element(v.begin(), v.end()); }
  double Max() const { return *std::max_element(v.begin(), v.end()); }
};

// Run-in before the first path sample and run-out after the last: the
// scanner starts almost at rest and reaches the path's speed, and leaves it
// at that speed to come almost to rest.
void AddRunInAndOut(std::vector<double>& x, long dead, long n) {
  // Steps grow evenly up to the first path step. With dead = 2 and a first step of 1, in is 0.4
  // and the two run-in steps are 0.2 and 0.6. The vector must hold n path samples, at least two,
  // with dead entries on each side.
  const double in = 2.0 * (x[size_t(dead + 1)] - x[size_t(dead)]) / double(2 * dead + 1);
  for (long k = dead - 1; k >= 0; --k) x[size_t(k)] = x[size_t(k + 1)] - in * double(2 * k + 1) / 2.0;
  const double out = 2.0 * (x[size_t(dead + n - 1)] - x[size_t(dead + n - 2)]) / double(2 * dead + 1);
  size_t at = size_t(dead + n);
  for (long k = dead - 1; k >= 0; --k, ++at) x[at] = x[at - 1] + out * double(2 * k + 1) / 2.0;
}

// The offset DAC of an axis and the centre it stands for.
long PlaceCentre(double& centre, double unit, int minimum, int maximum) {
  // With limits 0 and 4095, a centre of 0 gives 2048. At a limit the centre is replaced by the one
  // the DAC can reach, here -2046.5 units for DAC 1, and the caller must use that value for the
  // points.
  long dac = long((maximum + minimum + 1) * 0.5 + centre / unit);
  if (dac < minimum + 1) {
    dac = minimum + 1;
    centre = (minimum * 0.5 + 1 - maximum * 0.5) * unit;
  } else if (dac > maximum - 2) {
    dac = maximum - 2;
    centre = (maximum * 0.5 - minimum * 0.5 - 2) * unit;
  }
  return dac;
}

// The zoom limit of one side of an axis; no limit for a side without extent.
double ZoomLimit(double unit, double extent) {
  // The extent is measured from the centre to one edge: at 1023.75 units the limit is 2. The
  // infinity drops out when the caller takes the smallest limit.
  return extent > 0.0 ? kHalfRange * unit / extent : std::numeric_limits<double>::infinity();
}

// Range, then speed, then acceleration; the first one broken is returned. Speed and acceleration
// are taken as first and second differences in DAC steps, with their limits scaled by the sample
// time dt.
int CheckPoints(const std::vector<long>& x, const std::vector<long>& y, double dt) {
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i] < 0 || x[i] > 4095 || y[i] < 0 || y[i] > 4095) return kSplinePathOutsideRange;
  const double step = kSplineMostSpeed * dt;
  for (size_t i = 1; i < x.size(); ++i)
    if (std::labs(x[i] - x[i - 1]) > step || std::labs(y[i] - y[i - 1]) > step) return kSplinePathTooFast;
  const double bend = kSplineMostAcceleration * dt * dt;
  for (size_t i = 2; i < x.size(); ++i)
    if (std::labs(x[i] - 2 * x[i - 1] + x[i - 2]) > bend || std::labs(y[i] - 2 * y[i - 1] + y[i - 2]) > bend)
      return kSplinePathTooMuchAcceleration;
  return kSplinePathUsable;
}

}  // namespace

// The path is also handed out if the checks reject it, with the reason as status. For
// kSplinePathNotInitialized and kSplinePathImpossible it stays untouched.
int CScanSetup::ComputeSplinePath(CSplinePath* path, long pixelsX, double pixelTime,
                                  const std::vector<CScannerPosition>& positions, const char* objective) {
  if (!path || !Ready()) return kSplinePathNotInitialized;
  // A lambda, so that one handler below covers every hardware call in it.
  const auto compute = [&]() -> int {
    CSafeString revolver;
    if (!model_->GetObjectiveRevolverName(revolver) || revolver.GetLength() < 1) return kSplinePathNotInitialized;
    const long K = long(positions.size());
    CSplinePath p;
    double integration = 0, ratio = 0, sampleTime = 0, frequency = 0;
    // The order matters, as each call uses results of the one before. The frequency is asked for
    // at the largest zoom, because the real zoom is not known yet.
    if (K < 2 || !ComputeLineSamples(&p.samples, &p.turnAround, &p.oversampling, pixelsX, false) ||
        !ComputeIntegrationTime(&integration, &ratio, &sampleTime, pixelTime, pixelsX) ||
        !access_->DspCalculateScannerFrequency(&frequency, p.samples, integration, ratio, kLargestZoom) ||
        frequency < kLeastFrequency)
      return kSplinePathImpossible;
    const long n = pixelsX * p.oversampling, D = p.turnAround, S = p.samples;
    // At least two path samples are needed for the divisions by n - 1 and for the run-in; the sum
    // guarantees that the buffers of S entries hold path and turnarounds.
    if (n <= 1 || D < 1 || S != n + 2 * D) return kSplinePathImpossible;

    // Fit and sample at equal steps of the chord length.
    std::vector<double> px(static_cast<size_t>(K)), py(static_cast<size_t>(K));
    // Neighbouring segments share an end point: three positions give seven control points, and
    // segment k uses 3k to 3k + 3.
    std::vector<double> cx(static_cast<size_t>(3 * (K - 1) + 1)), cy(cx.size());
    for (long k = 0; k < K; ++k) {
      px[size_t(k)] = positions[size_t(k)].x;
      py[size_t(k)] = positions[size_t(k)].y;
    }
    if (!ComputeSplineControlPoints(cx.data(), cy.data(), int(K), px.data(), py.data())) return kSplinePathImpossible;
    std::vector<double> chords(static_cast<size_t>(K - 1));
    double total = 0;
    for (long k = 0; k + 1 < K; ++k) {
      chords[size_t(k)] = std::hypot(px[size_t(k + 1)] - px[size_t(k)], py[size_t(k + 1)] - py[size_t(k)]);
      total += chords[size_t(k)];
    }
    Axis X{std::vector<double>(size_t(S))}, Y{std::vector<double>(size_t(S))};
    long segment = 0;
    double passed = 0;
    for (long i = 0; i < n; ++i) {
      // Chords of 3 and 1 with five samples give targets 0 to 4; target 3 is the end of the first
      // segment, target 4 the end of the second. The segment index stops at the last one, so
      // rounding cannot run past it.
      const double target = double(i) * total / double(n - 1);
      while (segment < K - 2 && target > passed + chords[size_t(segment)]) passed += chords[size_t(segment++)];
      const double chord = chords[size_t(segment)];
      // Two equal positions have no chord to divide by, and the segment's start point is taken.
      const double t = chord < kShortestChord ? 0.0 : std::clamp((target - passed) / chord, 0.0, 1.0);
      const double s = 1.0 - t;
      const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
      const size_t c = size_t(3 * segment);
      X.v[size_t(D + i)] = b0 * cx[c] + b1 * cx[c + 1] + b2 * cx[c + 2] + b3 * cx[c + 3];
      Y.v[size_t(D + i)] = b0 * cy[c] + b1 * cy[c + 1] + b2 * cy[c + 2] + b3 * cy[c + 3];
    }
    AddRunInAndOut(X.v, D, n);
    AddRunInAndOut(Y.v, D, n);
    double distance = 0;
    // Path samples alone; run-in and run-out would falsify the mean.
    for (long i = D + 1; i < D + n; ++i)
      distance += std::hypot(X.v[size_t(i)] - X.v[size_t(i - 1)], Y.v[size_t(i)] - Y.v[size_t(i - 1)]);
    p.meanDistance = distance / double(n - 1);

    // Centre in the offset DACs and zoom as far as the field allows.
    const double ax = model_->GetScannerMaximumAngle(0), ay = model_->GetScannerMaximumAngle(1);
    const double ux = access_->TranslateObjectiveScanAngleToDistance(revolver, objective, ax) / kDacSteps;
    const double uy = ax == ay ? ux : access_->TranslateObjectiveScanAngleToDistance(revolver, objective, ay) / kDacSteps;
    if (!(ux > 0) || !(uy > 0)) return kSplinePathImpossible;
    const double minX = X.Min(), maxX = X.Max(), minY = Y.Min(), maxY = Y.Max();
    double centreX = (minX + maxX) * 0.5, centreY = (minY + maxY) * 0.5;
    p.offsetDacX = PlaceCentre(centreX, ux, model_->GetOffsetDacMinimum(0), model_->GetOffsetDacMaximum(0));
    p.offsetDacY = PlaceCentre(centreY, uy, model_->GetOffsetDacMinimum(1), model_->GetOffsetDacMaximum(1));
    // Each side has its own limit because a centre held at a DAC limit no longer lies midway. A
    // path too large for the field keeps zoom 1 and is then rejected by CheckPoints.
    const double zoom = std::max(1.0, std::min({kLargestZoom, ZoomLimit(ux, maxX - centreX), ZoomLimit(uy, maxY - centreY),
                                                ZoomLimit(ux, centreX - minX), ZoomLimit(uy, centreY - minY)}));
    p.zoomDacX = long(model_->GetZoomDacMaximum(0) / zoom);
    p.zoomDacY = long(model_->GetZoomDacMaximum(1) / zoom);

    std::vector<long> dacX(static_cast<size_t>(S)), dacY(static_cast<size_t>(S));
    for (long i = 0; i < S; ++i) {
      dacX[size_t(i)] = long((X.v[size_t(i)] - centreX) / ux * zoom + kHalfRange);
      dacY[size_t(i)] = long((Y.v[size_t(i)] - centreY) / uy * zoom + kHalfRange);
    }
    p.points.resize(size_t(2 * S));
    for (long i = 0; i < S; ++i) {
      // X goes into the upper 16 bits and Y into the lower: 2047 and 100 give 0x07FF0064. The mask
      // keeps a negative Y from overwriting X.
      const LONG packed = LONG(uint32_t(dacX[size_t(i)]) << 16 | (uint32_t(dacY[size_t(i)]) & 0xFFFF));
      p.points[size_t(i)] = packed;
      // The second half runs the same points backwards. Its steps have the same sizes, so checking
      // the forward half is enough.
      p.points[size_t(2 * S - 1 - i)] = packed;
    }
    const int status = CheckPoints(dacX, dacY, 1.0 / (double(S) * frequency));
    *path = std::move(p);
    return status;
  };
  try {
    return compute();
  } catch (const CHardwareComError&) {
    return kSplinePathImpossible;
  }
}

int CScanSetup::CheckSplinePath(long pixelsX, double pixelTime, const std::vector<CScannerPosition>& positions,
                                const char* objective) {
  CSplinePath path;
  return ComputeSplinePath(&path, pixelsX, pixelTime, positions, objective);
}

// Reports the stored status without computing anew, and 0 outside the spline modes.
int CScanSetup::GetSplinePathStatus() const { return IsSplineMode(edit_.GetScanScanMode()) ? splineStatus_ : 0; }

std::vector<CScannerPosition> CScanSetup::PositionsOf(const CScanParameterSet& set) {
  // A negative count gives an empty list, which ComputeSplinePath refuses since it needs two
  // positions.
  std::vector<CScannerPosition> positions(size_t(std::max(0, set.GetScannerPositionCount())));
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = set.GetScannerPosition(int(i));
  return positions;
}
