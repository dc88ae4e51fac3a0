/*
 * Turns the readings of one scan into a smooth curve and the grid position of its peak. Readings
 * land on whole drive positions, positions without a reading get weight 0, and one forward and one
 * backward pass through a five-band linear system yield the curve. Unusable input is reported and
 * ends the work before solving. A peak too near an end still leaves curve and position filled;
 * only the result code differs.
 */
#include "fcs/display/ui/PinholeMaximum.h"

#include <climits>
#include <cmath>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"

namespace {

constexpr DWORD kMsgSmoothFactor = kCategoryInternal | IDS_FCS_SMOOTH_FACTOR_RANGE;
constexpr DWORD kMsgTooFewPositions = kCategoryInternal | IDS_FCS_TOO_FEW_POSITIONS;

// A drive position truncated towards zero; LLONG_MIN when it is not finite or too large.
long long Truncated(double value) {
  // Tested before the cast, because converting a double that does not fit the integer type is
  // undefined.
  if (!std::isfinite(value) || std::fabs(value) > 1e15) return LLONG_MIN;
  return static_cast<long long>(std::trunc(value));
}

}  // namespace

int DetectPinholeMaximum(const CDynArray<double>& values, double start, double step, double smoothing,
                         CDynArray<double>& curve, int& position) {
  curve.Free();
  position = 0;
  const double lambda = smoothing;
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(lambda >= 1e-6 && lambda <= 1e6)) {
    ReportMessage(kMsgSmoothFactor);
    return kPinholeMaximumError;
  }
  const int m = values.GetSize();
  const long long first = Truncated(start), last = Truncated(start + (m - 1) * step);
  // Start 10.5, step 2.5 and 5 values give first 10, last 20 and n = 11. LLONG_MIN is ruled out
  // before the subtraction it would overflow. With fewer than 4 positions u[n - 4] would lie
  // before the array; a zero or negative step ends here as well.
  if (m < 2 || first == LLONG_MIN || last == LLONG_MIN || last - first + 1 < 4) {
    ReportMessage(kMsgTooFewPositions);
    return kPinholeMaximumError;
  }
  if (last - first + 1 > INT_MAX / 2 || first < INT_MIN || last > INT_MAX) {
    ReportMessage(kMsgFcsLowOnMemory);
    return kPinholeMaximumError;
  }
  const int n = static_cast<int>(last - first + 1);
  std::vector<double> u, e, w, y;
  try {
    u.assign(static_cast<size_t>(n) + 1, 0.0);
    e.assign(static_cast<size_t>(n) + 1, 0.0);
    w.assign(static_cast<size_t>(n) + 1, 0.0);
    y.assign(static_cast<size_t>(n) + 1, 0.0);
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgFcsLowOnMemory);
    return kPinholeMaximumError;
  }
  if (!curve.SetSize(n + 1)) {
    ReportMessage(kMsgFcsLowOnMemory);
    return kPinholeMaximumError;
  }
  for (int l = 0; l < m; ++l) {
    // In the example the readings go to k = 0, 3, 5, 8 and 10. If two fall on one position, the
    // later replaces the earlier.
    const long long k = Truncated(start + l * step) - first;
    if (k < 0 || k >= n) continue;  // only a rounding of the last value can land here
    w[static_cast<size_t>(k)] = 1.0;
    y[static_cast<size_t>(k)] = values.GetAt(l);
  }
  // (W/λ + DᵀD) z = W y/λ as L·diag(u)·Lᵀ: pivots u, first multipliers e,
  // second multipliers 1/u; the last pivot is kept times λ.
  u[0] = w[0] / lambda + 1;
  e[0] = -2 / u[0];
  u[1] = w[1] / lambda + 5 - e[0] * e[0] * u[0];
  e[1] = -(e[0] + 4) / u[1];
  for (int i = 2; i <= n - 3; ++i) {
    u[i] = w[i] / lambda + 6 - e[i - 1] * e[i - 1] * u[i - 1] - 1 / u[i - 2];
    e[i] = -(e[i - 1] + 4) / u[i];
  }
  u[n - 2] = w[n - 2] / lambda + 5 - e[n - 3] * e[n - 3] * u[n - 3] - 1 / u[n - 4];
  e[n - 2] = -(e[n - 3] + 2) / u[n - 2];
  const double lastPivot = lambda + w[n - 1] - lambda * e[n - 2] * e[n - 2] * u[n - 2] - lambda / u[n - 3];
  std::vector<double>& c = y;  // the right-hand side, substituted in place
  c[0] = w[0] * y[0];
  c[1] = w[1] * y[1] - e[0] * c[0];
  for (int i = 2; i <= n - 2; ++i) c[i] = w[i] * y[i] - e[i - 1] * c[i - 1] - c[i - 2] / u[i - 2];
  double* z = curve.GetData();
  // No division by lambda here, unlike the lines below: lastPivot already contains that factor.
  z[n - 1] = (w[n - 1] * y[n - 1] - e[n - 2] * c[n - 2] - c[n - 3] / u[n - 3]) / lastPivot;
  z[n - 2] = c[n - 2] / u[n - 2] / lambda - e[n - 2] * z[n - 1];
  for (int i = n - 3; i >= 0; --i) z[i] = c[i] / u[i] / lambda - e[i] * z[i + 1] - z[i + 2] / u[i];
  curve.SetSize(n);

  int best = n / 2;
  // The strict comparison keeps the first of equal maxima; if no value compares greater, the
  // middle stays.
  double maximum = -1e50;
  for (int i = 0; i < n; ++i)
    if (z[i] > maximum) maximum = z[i], best = i;
  position = static_cast<int>(first) + best;
  // For n = 100 the positions 10 to 89 pass. Below n = 10 the margin is 0 and only the count of
  // readings decides.
  if (best < n / 10 || best > n - n / 10 - 1 || m < 3) return kPinholeMaximumAtBorder;
  return kPinholeMaximumFound;
}

unsigned long PinholeResultMessage(int result) {
  switch (result) {
    case kPinholeLowContrast: return kCategoryInternal | IDS_FCS_PINHOLE_LOW_CONTRAST;
    case kPinholeMaximumAtBorder: return kCategoryInternal | IDS_FCS_PINHOLE_AT_BORDER;
    case kPinholeSecondaryMaximum: return kCategoryInternal | IDS_FCS_PINHOLE_SECONDARY_MAXIMUM;
    default: return 0;
  }
}
