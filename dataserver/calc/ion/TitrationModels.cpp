/*
 * Derives calibration curves from titration points, one curve per region row, giving concentration
 * as a function of intensity or ratio. Each Initialize fetches the points through
 * BuildCalibrationPoints, whose strictly increasing x keeps the divisions by neighbouring
 * differences defined. Segments, spline and polynomial are evaluated by their own ConvertLine,
 * which extends the outermost piece beyond the measured range. The Hill fit instead searches
 * iteratively for the lower, upper and K of c = K (x - lower) / (upper - x). Too few points lead
 * to a simpler curve or a constant, except that the polynomial needs at least one point in each
 * row.
 */
#include "dataserver/calc/ion/TitrationModels.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/foundation/Matrix.h"
#include "dataserver/foundation/Splines.h"

// ---- straight segments ----

int CLinearInterpolationModel::Initialize(const CIonConcentrationParameters& set) {
  // Scale and offset are folded into the coefficients here, so converting a pixel takes one
  // multiplication and one addition.
  double scale = 0, offset = 0;
  GetConcentrationScaling(scale, offset, set);
  std::vector<CalibrationPoints> points;
  if (!BuildCalibrationPoints(points, set)) return 0;
  try {
    m_rows.assign(points.size(), Segments{});
    for (size_t r = 0; r < points.size(); ++r) {
      const CalibrationPoints& p = points[r];
      Segments& s = m_rows[r];
      const size_t n = p.x.size();
      if (n == 0) {
        // Without points the offset is left out too, so the region's result is 0.
        s.slopes.push_back(0), s.intercepts.push_back(0);
      } else if (n == 1) {
        s.slopes.push_back(0), s.intercepts.push_back(scale * p.c[0] + offset);
      } else {
        // n points give n - 1 segments and n - 2 inner breaks. Points (1, 0), (2, 10), (4, 20)
        // with scale 0.05 and offset 0 give slopes 0.5 and 0.25, intercepts -0.5 and 0, and a
        // break at 2; x = 3 then yields 0.75, which is c = 15.
        for (size_t o = 0; o + 1 < n; ++o) {
          const double slope = (p.c[o + 1] - p.c[o]) / (p.x[o + 1] - p.x[o]);
          s.slopes.push_back(slope * scale);
          s.intercepts.push_back(scale * (p.c[o] - slope * p.x[o]) + offset);
          if (o >= 1) s.breaks.push_back(p.x[o]);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void CLinearInterpolationModel::ConvertLine(double* result, int count, const double* first, const double* second,
                                            const IonRegionLabel* labels) const {
  for (int i = 0; i < count; ++i) {
    const int row = Row(labels, i);
    double x = 0;
    if (row >= static_cast<int>(m_rows.size()) || !PixelValue(first, second, i, x)) {
      result[i] = 0.0;
      continue;
    }
    const Segments& s = m_rows[static_cast<size_t>(row)];
    // The segment that starts at the last breakpoint not above x.
    const size_t j = static_cast<size_t>(std::upper_bound(s.breaks.begin(), s.breaks.end(), x) - s.breaks.begin());
    // There is one segment more than there are breaks, so j is valid even past the last break. At
    // a break both neighbours give the same value.
    result[i] = s.slopes[j] * x + s.intercepts[j];
  }
}

// ---- cubic spline ----

int CSplineModel::Initialize(const CIonConcentrationParameters& set) {
  GetConcentrationScaling(m_scale, m_offset, set);
  std::vector<CalibrationPoints> points;
  if (!BuildCalibrationPoints(points, set)) return 0;
  try {
    m_rows.assign(points.size(), Spline{});
    for (size_t r = 0; r < points.size(); ++r) {
      const CalibrationPoints& p = points[r];
      Spline& s = m_rows[r];
      const size_t n = p.x.size();
      // Empty knots mark a row without a curve, which ConvertLine turns into 0; a single point is
      // not enough here.
      if (n <= 1) continue;
      // Two points form a straight line, stored as one cubic piece with zero higher terms so that
      // ConvertLine needs no special case.
      if (n == 2) {
        s.knots = {p.x[0]};
        s.a = {p.c[0]};
        s.b = {(p.c[1] - p.c[0]) / (p.x[1] - p.x[0])};
        s.q = {0.0};
        s.d = {0.0};
        continue;
      }
      std::vector<CDoublePoint> knots(n);
      for (size_t i = 0; i < n; ++i) knots[i] = {p.x[i], p.c[i]};
      std::vector<double> b(n), q(n), d(n);
      double* rows[3] = {b.data(), q.data(), d.data()};
      // One region whose spline cannot be solved fails the whole model.
      if (!CalcSplineCoefficients(rows, knots.data(), static_cast<int>(n))) return -2;
      // The last point starts no piece, so it is dropped; larger x continue the last cubic.
      s.knots.assign(p.x.begin(), p.x.end() - 1);
      s.a.assign(p.c.begin(), p.c.end() - 1);
      s.b.assign(b.begin(), b.begin() + static_cast<long>(n - 1));
      s.q.assign(q.begin(), q.begin() + static_cast<long>(n - 1));
      s.d.assign(d.begin(), d.begin() + static_cast<long>(n - 1));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void CSplineModel::ConvertLine(double* result, int count, const double* first, const double* second,
                               const IonRegionLabel* labels) const {
  for (int i = 0; i < count; ++i) {
    const int row = Row(labels, i);
    double x = 0;
    if (row >= static_cast<int>(m_rows.size()) || !PixelValue(first, second, i, x) ||
        m_rows[static_cast<size_t>(row)].knots.empty()) {
      result[i] = 0.0;
      continue;
    }
    const Spline& s = m_rows[static_cast<size_t>(row)];
    // The last knot not above x (the first below the second knot), by bisection.
    const auto above = std::upper_bound(s.knots.begin() + 1, s.knots.end(), x);
    // The search began at the second knot, so j cannot fall below 0 when x lies before the first.
    const size_t j = static_cast<size_t>(above - s.knots.begin()) - 1;
    const double dx = x - s.knots[j];
    // The cubic runs in the distance from its knot, and the coefficients are in concentration
    // units, so scaling comes last.
    result[i] = m_offset + m_scale * (s.a[j] + dx * (s.b[j] + dx * (s.q[j] + dx * s.d[j])));
  }
}

// ---- Hill function ----

HRESULT CHillFunction::GetPoint(BOOL* valid, double* residual, double* derivatives, int index, const CVector& p) {
  // An index outside the points is signalled through valid, not through a failing result.
  if (index < 0 || index >= static_cast<int>(m_x.size())) {
    *valid = FALSE;
    return S_OK;
  }
  *valid = TRUE;
  const double x = m_x[static_cast<size_t>(index)], c = m_c[static_cast<size_t>(index)];
  const double p0 = p.GetAt(0), p1 = p.GetAt(1), p2 = p.GetAt(2);
  // The formula holds below its pole p1; the margin keeps d from approaching 0.
  if (p1 - 1e-10 > x) {
    const double d = p1 - x;
    // These are derivatives of the modelled concentration, while the residual is measured minus
    // modelled. With p = (1, 5, 2), x = 3 and c = 2.5, the model gives 2, the residual is 0.5 and
    // the derivatives are -1, -1 and 1.
    derivatives[0] = -p2 / d;
    derivatives[1] = -p2 * (x - p0) / (d * d);
    derivatives[2] = (x - p0) / d;
    *residual = c - p2 * (x - p0) / d;
  } else {
    // At or past the pole the model counts as 0, and zero derivatives keep the point from steering
    // the parameters.
    derivatives[0] = derivatives[1] = derivatives[2] = 0;
    *residual = c;
  }
  return S_OK;
}

int CHillFitModel::Initialize(const CIonConcentrationParameters& set) {
  GetConcentrationScaling(m_scale, m_offset, set);
  std::vector<CalibrationPoints> points;
  if (!BuildCalibrationPoints(points, set)) return 0;
  try {
    m_lower.assign(points.size(), 0.0);
    m_upper.assign(points.size(), 0.0);
    m_k.assign(points.size(), 0.0);
    for (size_t r = 0; r < points.size(); ++r) {
      const CalibrationPoints& row = points[r];
      const size_t n = row.x.size();
      const double xMax = n ? *std::max_element(row.x.begin(), row.x.end()) : 0.0;
      // Three parameters need at least three points. Otherwise K = 0 makes the concentration 0
      // below upper.
      if (n <= 2 || xMax < 1e-10) {
        m_lower[r] = 0, m_upper[r] = 10 * xMax, m_k[r] = 0;
        continue;
      }
      CHillFunction fit(row.x, row.c);
      CVector p;
      // The start puts the pole above the largest x and picks K so that the curve there reaches
      // the middle point's concentration. For x = 1, 2, 4 and a middle c of 5, upper is 6 and K is
      // 2 x 5 / 3 = 3.33.
      if (!p.SetSize(3)) return 0;
      (*p.ElementAt(0)) = row.x[0];
      (*p.ElementAt(1)) = 1.5 * xMax;
      (*p.ElementAt(2)) = ((*p.ElementAt(1)) - xMax) * row.c[n / 2] / (xMax - row.x[0]);
      // Counts improving steps against the others; the search ends once failures lead by more than
      // 100.
      int balance = 0;
      for (int step = 0; step < kMaxSteps; ++step) {
        const double before[3] = {(*p.ElementAt(0)), (*p.ElementAt(1)), (*p.ElementAt(2))};
        BOOL improved = FALSE;
        // A failed iteration falls back to the curve used for too few points, and Initialize still
        // succeeds.
        if (FAILED(fit.Iterate(p, &improved))) {
          (*p.ElementAt(0)) = 0, (*p.ElementAt(1)) = 10 * xMax, (*p.ElementAt(2)) = 0;
          break;
        }
        balance += improved ? 1 : -1;
        if (balance < -100) break;
        // Small changes count as convergence after an improving step, since a step without gain
        // may also leave p unchanged.
        if (improved && step > 0 && std::fabs((*p.ElementAt(0)) - before[0]) < 1e-10 && std::fabs((*p.ElementAt(1)) - before[1]) < 1e-10 &&
            std::fabs((*p.ElementAt(2)) - before[2]) < 1e-10)
          break;
      }
      m_lower[r] = (*p.ElementAt(0)), m_upper[r] = (*p.ElementAt(1)), m_k[r] = (*p.ElementAt(2));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// ---- polynomial ----

int CPolynomialFitModel::Initialize(const CIonConcentrationParameters& set) {
  GetConcentrationScaling(m_scale, m_offset, set);
  std::vector<CalibrationPoints> points;
  if (!BuildCalibrationPoints(points, set)) return 0;
  try {
    m_rows.assign(points.size(), Polynomial{});
    for (size_t r = 0; r < points.size(); ++r) {
      const CalibrationPoints& row = points[r];
      const int n = static_cast<int>(row.x.size());
      if (n == 0) return 0;
      // The degree is lowered to what the points can determine: degree 3 with 3 points becomes 2,
      // so m = 3 coefficients.
      const int m = std::min(m_degree, n - 1) + 1;
      Polynomial& poly = m_rows[r];
      double low = row.x[0], high = row.x[0];
      for (double x : row.x) low = std::min(low, x), high = std::max(high, x);
      // Mapping x to -1..1 keeps the high powers of comparable size in the equation system. For x
      // from 200 to 600, 500 becomes 0.5.
      poly.centre = (low + high) / 2;
      // A single point has no width; 1 avoids dividing by 0.
      poly.spread = high - low > 1e-300 ? (high - low) / 2 : 1.0;
      CMatrix A;
      CVector b, solution;
      if (!A.SetSize(m, m) || !b.SetSize(m)) return 0;
      for (int k = 0; k < m; ++k) (*b.ElementAt(k)) = 0;
      for (int i = 0; i < n; ++i) {
        const double u = (row.x[static_cast<size_t>(i)] - poly.centre) / poly.spread;
        // The least-squares sums need powers up to 2m - 2, since cell (j, k) adds u to the power j
        // + k.
        std::vector<double> powers(static_cast<size_t>(2 * m - 1), 1.0);
        for (size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * u;
        for (int j = 0; j < m; ++j) {
          for (int k = 0; k < m; ++k) A.Row(j)[k] += powers[static_cast<size_t>(j + k)];
          (*b.ElementAt(j)) += powers[static_cast<size_t>(j)] * row.c[static_cast<size_t>(i)];
        }
      }
      if (FAILED(SolveLinearSystem(solution, A, b))) return -2;
      poly.coefficients.resize(static_cast<size_t>(m));
      for (int k = 0; k < m; ++k) poly.coefficients[static_cast<size_t>(k)] = (*solution.ElementAt(k));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

double CPolynomialFitModel::Evaluate(int row, double x) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return 0.0;
  const Polynomial& poly = m_rows[static_cast<size_t>(row)];
  const double u = (x - poly.centre) / poly.spread;
  double sum = 0;
  // Horner's scheme from the highest power down: coefficients 1, 2, 3 at u = 2 give 3, 8, 17.
  for (size_t k = poly.coefficients.size(); k-- > 0;) sum = poly.coefficients[k] + sum * u;
  return sum;
}

void CPolynomialFitModel::ConvertLine(double* result, int count, const double* first, const double* second,
                                      const IonRegionLabel* labels) const {
  for (int i = 0; i < count; ++i) {
    double x = 0;
    const int row = Row(labels, i);
    result[i] = row < static_cast<int>(m_rows.size()) && PixelValue(first, second, i, x)
                    ? m_offset + m_scale * Evaluate(row, x)
                    : 0.0;
  }
}
