/*
 * Turns the calibration lines in use into a sampled curve of value against concentration.
 * ComputeCalibrationCurve sorts the points, merges equal concentrations into knots for the
 * interpolations, and picks a fit that it wraps as a function of concentration. The line and
 * spline pass through the knots, while the Hill and polynomial fits work on all points. The chosen
 * function is then evaluated at evenly spaced concentrations.
 */
#include "dataserver/calc/IonCalibrationCurve.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "dataserver/calc/IonConcentrationParameters.h"

namespace {

using Points = std::vector<CalibrationCurvePoint>;

// Expects at least one point, sorted by concentration. Outside the points the nearest end value is
// held.
double Linear(const Points& p, double x) {
  // Finds the first point strictly above x, so a and b enclose x. With (0, 10) and (100, 30), x =
  // 25 gives 15.
  const auto upper = std::upper_bound(p.begin(), p.end(), x,
                                      [](double v, const CalibrationCurvePoint& q) { return v < q.concentration; });
  if (upper == p.begin()) return p.front().value;
  if (upper == p.end()) return p.back().value;
  const CalibrationCurvePoint& a = *(upper - 1);
  const CalibrationCurvePoint& b = *upper;
  const double span = b.concentration - a.concentration;
  return span > 0 ? a.value + (b.value - a.value) * (x - a.concentration) / span : a.value;
}

// Natural cubic spline: second derivatives at the knots (0 at both ends).
std::function<double(double)> Spline(const Points& p) {
  const size_t n = p.size();
  std::vector<double> m(n, 0.0), c(n, 0.0), d(n, 0.0);
  // Forward sweep of the tridiagonal system; c and d hold the reduced upper diagonal and right
  // side for the back substitution.
  for (size_t i = 1; i + 1 < n; ++i) {
    const double h0 = p[i].concentration - p[i - 1].concentration, h1 = p[i + 1].concentration - p[i].concentration;
    const double a = h0, b = 2 * (h0 + h1), r = 6 * ((p[i + 1].value - p[i].value) / h1 - (p[i].value - p[i - 1].value) / h0);
    const double denominator = b - a * c[i - 1];
    c[i] = h1 / denominator;
    d[i] = (r - a * d[i - 1]) / denominator;
  }
  // Runs from n - 2 down to 1, leaving the second derivatives at both ends at 0.
  for (size_t i = n - 1; i-- > 1;) m[i] = d[i] - c[i] * m[i + 1];
  // The knots and derivatives are captured by copy because the function outlives this call.
  return [p, m](double x) {
    // The index stops at the last interval, so an x beyond the last knot would continue that
    // interval's cubic.
    size_t i = 0;
    while (i + 2 < p.size() && x > p[i + 1].concentration) ++i;
    const double h = p[i + 1].concentration - p[i].concentration;
    const double t = x - p[i].concentration, u = p[i + 1].concentration - x;
    return (m[i] * u * u * u + m[i + 1] * t * t * t) / (6 * h) + (p[i].value / h - m[i] * h / 6) * u +
           (p[i + 1].value / h - m[i + 1] * h / 6) * t;
  };
}

// Least-squares polynomial coefficients (lowest first); the degree drops
// with the number of points.
std::vector<double> PolynomialFit(const Points& p, int degree) {
  // Three points allow at most degree 2, even if 4 was asked for; more coefficients would leave
  // the system without a unique solution.
  degree = std::min<int>(degree, static_cast<int>(p.size()) - 1);
  const int k = degree + 1;
  // The normal equations as k rows of k + 1 columns, the last column being the right side.
  std::vector<double> a(static_cast<size_t>(k * (k + 1)), 0.0);
  for (const CalibrationCurvePoint& q : p)
    for (int r = 0; r < k; ++r) {
      for (int col = 0; col < k; ++col) a[static_cast<size_t>(r * (k + 1) + col)] += std::pow(q.concentration, r + col);
      a[static_cast<size_t>(r * (k + 1) + k)] += q.value * std::pow(q.concentration, r);
    }
  // Gaussian elimination with partial pivoting.
  for (int col = 0; col < k; ++col) {
    int pivot = col;
    for (int r = col + 1; r < k; ++r)
      if (std::fabs(a[static_cast<size_t>(r * (k + 1) + col)]) > std::fabs(a[static_cast<size_t>(pivot * (k + 1) + col)]))
        pivot = r;
    // The right side is swapped along with the row, otherwise the equation would change.
    for (int j = 0; j <= k; ++j) std::swap(a[static_cast<size_t>(col * (k + 1) + j)], a[static_cast<size_t>(pivot * (k + 1) + j)]);
    const double diagonal = a[static_cast<size_t>(col * (k + 1) + col)];
    // No usable pivot means the system is singular; callers take the empty result as a failed fit.
    if (std::fabs(diagonal) < 1e-300) return {};
    // Clears the column above the diagonal as well as below, so each coefficient is a single
    // division at the end.
    for (int r = 0; r < k; ++r) {
      if (r == col) continue;
      const double f = a[static_cast<size_t>(r * (k + 1) + col)] / diagonal;
      for (int j = col; j <= k; ++j) a[static_cast<size_t>(r * (k + 1) + j)] -= f * a[static_cast<size_t>(col * (k + 1) + j)];
    }
  }
  std::vector<double> coefficients(static_cast<size_t>(k));
  for (int r = 0; r < k; ++r)
    coefficients[static_cast<size_t>(r)] = a[static_cast<size_t>(r * (k + 1) + k)] / a[static_cast<size_t>(r * (k + 1) + r)];
  return coefficients;
}

double Polynomial(const std::vector<double>& c, double x) {
  double y = 0;
  // Horner's scheme from the highest coefficient down: {1, 2, 3} at x = 2 gives 3, 8, 17.
  for (size_t i = c.size(); i-- > 0;) y = y * x + c[i];
  return y;
}

// y = bottom + (top - bottom) x^n / (K^n + x^n). For each candidate
// bottom below and top above the points, n and K come from the line through
// log((y - bottom) / (top - y)) against log x; the candidate with the least
// squared error over the points wins.
std::function<double(double)> Hill(const Points& p) {
  double low = p.front().value, high = p.front().value;
  for (const auto& q : p) low = std::min(low, q.value), high = std::max(high, q.value);
  // The lower limit keeps bottom and top apart from the data even when all values are equal.
  const double span = std::max(1e-9, high - low);
  const double margins[] = {0.001, 0.01, 0.03, 0.06, 0.1, 0.15, 0.2, 0.3, 0.45, 0.7, 1.0};
  double best = INFINITY, bottom = 0, top = 0, n = 0, k = 0;
  for (double below : margins)
    for (double above : margins) {
      // Bottom lies strictly below and top strictly above each value, so both parts of the ratio
      // under the logarithm are positive.
      const double b = low - below * span, t = high + above * span;
      Points logs;
      for (const auto& q : p)
        if (q.concentration > 0) logs.push_back({std::log(q.concentration), std::log((q.value - b) / (t - q.value))});
      const std::vector<double> line = logs.size() >= 2 ? PolynomialFit(logs, 1) : std::vector<double>{};
      // A flat line has no half point, as the slope is the divisor in the next step.
      if (line.size() < 2 || std::fabs(line[1]) < 1e-12) continue;
      // The line is n log x - n log K, so K = exp(-intercept / n); slope 2 and intercept -4 give K
      // of about 7.39.
      const double slope = line[1], half = std::exp(-line[0] / slope);
      double error = 0;
      for (const auto& q : p) {
        const double xn = q.concentration > 0 ? std::pow(q.concentration / half, slope) : 0;
        const double d = b + (t - b) * xn / (1 + xn) - q.value;
        error += d * d;
      }
      if (error < best) best = error, bottom = b, top = t, n = slope, k = half;
    }
  // No candidate was accepted, for instance because fewer than two points have a concentration
  // above 0; the points are then joined by straight lines.
  if (!std::isfinite(best)) return [p](double x) { return Linear(p, x); };
  return [=](double x) {
    // The limit of the curve at 0, given directly because a negative n would make the power
    // infinite.
    if (x <= 0) return n > 0 ? bottom : top;
    const double xn = std::pow(x / k, n);
    return bottom + (top - bottom) * xn / (1 + xn);
  };
}

}  // namespace

bool ComputeCalibrationCurve(const CIonConcentrationParameters& set, CalibrationCurve& out, int samples) {
  Points points;
  for (const IonCalibrationLine& line : set.Table(set.IsRatiometric()))
    if (line.use) points.push_back({line.concentration, line.value});
  // The stable sort keeps points of equal concentration in table order.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.concentration < b.concentration; });
  // At least two different concentrations are needed for a range to sample, and two samples for
  // the step below. On every false return, out is left untouched.
  if (points.size() < 2 || samples < 2 || points.back().concentration <= points.front().concentration) return false;
  // Equal concentrations cannot both be knots of an interpolation: keep their mean value.
  Points knots;
  for (const auto& q : points) {
    if (!knots.empty() && q.concentration == knots.back().concentration) {
      knots.back().value = (knots.back().value + q.value) / 2;
      continue;
    }
    knots.push_back(q);
  }
  std::function<double(double)> curve;
  switch (static_cast<int>(set.Get(CIonConcentrationParameters::kFitType))) {
    // Merging can leave just two knots, and these are joined by a straight line.
    case 1: curve = knots.size() >= 3 ? Spline(knots) : [knots](double x) { return Linear(knots, x); }; break;
    case 2: curve = Hill(points); break;
    case 3:
    case 4:
    case 5: {
      // Fit types 3, 4 and 5 stand for degrees 1, 3 and 4.
      const int degree = set.Get(CIonConcentrationParameters::kFitType) == 3 ? 1
                         : set.Get(CIonConcentrationParameters::kFitType) == 4 ? 3 : 4;
      const std::vector<double> c = PolynomialFit(points, degree);
      if (c.empty()) return false;
      curve = [c](double x) { return Polynomial(c, x); };
      break;
    }
    default: curve = [knots](double x) { return Linear(knots, x); }; break;
  }
  CalibrationCurve made;
  // Returns the sorted points as entered, not the merged knots.
  made.points = points;
  made.curve.reserve(static_cast<size_t>(samples));
  const double first = points.front().concentration, last = points.back().concentration;
  for (int i = 0; i < samples; ++i) {
    // Both ends are included: 5 samples from 0 to 100 fall on 0, 25, 50, 75 and 100.
    const double x = first + (last - first) * i / (samples - 1);
    made.curve.push_back({x, curve(x)});
  }
  out = std::move(made);
  return true;
}
