/*
 * Computes spline chains, point distances, polynomial roots and lookup tables on plain arrays. The
 * weighted and closed splines each set up a banded linear system, factorise it while solving for
 * x, reuse the factors for y and turn the solution into control points, which MakeChain packs into
 * the returned block. Distances and roots both come down to root finding, by subdivision on [0, 1]
 * for a Bezier segment and by iteration with deflation for a general polynomial. Working memory
 * that runs out is caught in the public functions and becomes a null pointer or a failure code.
 */
#include "dataserver/foundation/CurveNumerics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/foundation/Matrix.h"
#include "platform/base/AllocationFaults.h"

namespace {

// Serves three tests: the smallest usable pivot in SolveCyclicTridiagonal, the relative step at
// which MullerRoot stops, and the size up to which FindPolynomialRoots drops leading coefficients.
constexpr double kPivotLimit = 2.220446049250313e-16;  // 2^-52
constexpr double kTinyValue = 4.930380657631324e-32;   // 2^-104
constexpr double kRealRatio = 1.4901161193847656e-8;   // 2^-26

using Complex = std::complex<double>;
// Needs no square root and still tells zero from non-zero, which is enough for the comparisons
// here: 3 + 4i gives 7 instead of 5.
double Magnitude(Complex z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// Writes segment records and the end point into a new chain block.
double* MakeChain(int segments, const CDoublePoint* starts, const std::vector<CDoublePoint>& first,
                  const std::vector<CDoublePoint>& second, CDoublePoint end) {
  auto* block = static_cast<double*>(std::malloc(sizeof(double) * (segments * 6 + 4)));
  if (!block) return nullptr;
  for (int j = 0; j < segments; ++j) {
    double* r = block + j * 6;
    r[0] = starts[j].x, r[1] = starts[j].y;
    r[2] = first[j].x, r[3] = first[j].y;
    r[4] = second[j].x, r[5] = second[j].y;
  }
  block[segments * 6] = end.x, block[segments * 6 + 1] = end.y;
  return block;
}

// A polynomial with real coefficients (constant first) at a complex point.
Complex Evaluate(const std::vector<double>& c, Complex z) {
  Complex value = 0;
  // Horner's scheme from the highest coefficient down. For {6, -5, 1} at z = 2 the value runs 1,
  // -3, 0, so 2 is a root.
  for (size_t k = c.size(); k-- > 0;) value = value * z + c[k];
  return value;
}

// Divides c by (z - x) or by (z^2 + p z + q); the remainder is dropped.
void DeflateLinear(std::vector<double>& c, double x) {
  const size_t n = c.size() - 1;
  std::vector<double> q(n);
  double carry = c[n];
  // Synthetic division: each carry becomes a quotient coefficient, and the last one is the
  // remainder. {6, -5, 1} with x = 2 gives carries 1, -3, 0 and leaves {-3, 1}, that is z - 3.
  for (size_t k = n; k-- > 0;) {
    q[k] = carry;
    carry = c[k] + carry * x;
  }
  c = q;
}

// Needs degree 2 or more. b1 and b2 are the two quotient coefficients found last, so c is read
// from the top. {-1, 1, -1, 1} divided by z^2 + 1 (p = 0, q = 1) leaves {-1, 1}, that is z - 1.
void DeflateQuadratic(std::vector<double>& c, double p, double q) {
  const size_t n = c.size() - 1;
  std::vector<double> out(n - 1);
  double b1 = 0, b2 = 0;
  for (size_t k = n; k >= 2; --k) {
    const double b = c[k] - p * b1 - q * b2;
    out[k - 2] = b;
    b2 = b1, b1 = b;
  }
  c = out;
}

// One root of the polynomial by Muller's iteration; false after 500 steps.
bool MullerRoot(const std::vector<double>& c, int degree, Complex& root) {
  double largest = 0;
  for (double v : c) largest = std::max(largest, std::fabs(v));
  // The iteration starts from -h, h and 0. MullerRoots scales the coefficients to at most about 1
  // beforehand, so h is about 1/128 for the first root.
  const double h = largest / 128;
  Complex x0(-h, 0), x1(h, 0), x2(0, 0);
  Complex f0 = Evaluate(c, x0), f1 = Evaluate(c, x1), f2 = Evaluate(c, x2);
  for (int iteration = 0; iteration < 500; ++iteration) {
    if (Magnitude(f2) < kTinyValue) {
      root = x2;
      return true;
    }
    // d1 and d2 are the slopes between neighbouring points, a is the quadratic coefficient and b
    // the slope at x2 of the parabola through all three. Coinciding points yield 0 instead of a
    // division by zero.
    const Complex h1 = x1 - x0, h2 = x2 - x1;
    const Complex d1 = Magnitude(h1) > 0 ? (f1 - f0) / h1 : Complex(0), d2 = Magnitude(h2) > 0 ? (f2 - f1) / h2 : Complex(0);
    const Complex a = Magnitude(h1 + h2) > 0 ? (d2 - d1) / (h1 + h2) : Complex(0);
    const Complex b = a * h2 + d2;
    Complex step;
    if (Magnitude(a) == 0 && Magnitude(b) == 0 && Magnitude(f2) == 0) {
      step = 0.5;
    } else {
      const Complex disc = std::sqrt(b * b - 4.0 * a * f2);
      const Complex plus = b + disc, minus = b - disc;
      // The larger denominator picks the parabola's root nearer to x2 and avoids cancellation
      // between b and disc. When both are zero, a fixed step of 0.5 keeps the iteration moving.
      const Complex den = Magnitude(plus) >= Magnitude(minus) ? plus : minus;
      step = Magnitude(den) > 0 ? -2.0 * f2 / den : Complex(0.5);
    }
    Complex x3 = x2 + step, f3 = Evaluate(c, x3);
    // A step that makes the value more than degree times larger is halved, at most ten times, so
    // the step shrinks to no less than 1/1024 of its first length.
    for (int halve = 0; halve < 10 && Magnitude(f3) > degree * Magnitude(f2); ++halve) {
      step *= 0.5;
      x3 = x2 + step;
      f3 = Evaluate(c, x3);
    }
    x0 = x1, f0 = f1, x1 = x2, f1 = f2, x2 = x3, f2 = f3;
    // The second test ends the search once a step no longer moves x2 beyond rounding, because the
    // value itself may never fall below kTinyValue.
    if (Magnitude(f2) < kTinyValue || kPivotLimit * Magnitude(x2) >= Magnitude(step)) {
      root = x2;
      return true;
    }
  }
  return false;
}

// Muller's method with deflation on the degree-n polynomial c (c[n] != 0).
int MullerRoots(std::vector<double> c, int n, double* re, double* im) {
  if (n < 1 || c[n] == 0) return 1;
  const double lead = std::fabs(c[n]);
  for (double& v : c) v /= lead;
  double s = 0;
  // Substituting z = s * w brings the lower coefficients to at most about 1 and keeps the leading
  // one at 1 or -1. {-8, 0, 2} is first divided to {-4, 0, 1}; s is then 2 and the result {-1, 0,
  // 1}, whose roots 1 and -1 are multiplied by s to give 2 and -2.
  for (int k = 0; k < n; ++k) s = std::max(s, std::pow(std::fabs(c[k]), 1.0 / (n - k)));
  if (s != 0 && s != 1)
    for (int k = 0; k <= n; ++k) c[k] /= std::pow(s, n - k);
  else
    s = s == 0 ? 1 : s;
  int found = 0;
  while (c.size() > 1 && std::fabs(c[0]) < kTinyValue) {
    c.erase(c.begin());  // a root 0: divide by z
    re[found] = 0, im[found] = 0, ++found;
  }
  while (c.size() > 2) {
    Complex z;
    if (!MullerRoot(c, n, z)) return 6;
    const double x = z.real(), y = z.imag();
    // A relatively tiny imaginary part counts as rounding and the root as real. Otherwise the
    // conjugate is a root too, as the coefficients are real, and both leave at once: 1 + 2i
    // removes z^2 - 2z + 5. This keeps c real for the next round.
    if (std::fabs(y) <= kRealRatio * std::fabs(x)) {
      DeflateLinear(c, x);
      re[found] = x * s, im[found] = 0, ++found;
    } else {
      DeflateQuadratic(c, -2 * x, x * x + y * y);
      re[found] = x * s, im[found] = y * s, ++found;
      re[found] = x * s, im[found] = -y * s, ++found;
    }
  }
  if (c.size() == 2) {
    re[found] = -s * c[0] / c[1], im[found] = 0, ++found;
  }
  return 0;
}

}  // namespace

// The factors overwrite a, b, w1 and w2, so a later call with factorise FALSE must receive these
// arrays and c as the first call left them. A call with TRUE needs a fresh matrix. On 5 the arrays
// may be partly overwritten.
int SolveCyclicTridiagonal(int n, double* w1, double* w2, double* a, double* b, double* c, double* v,
                           BOOL factorise) {
  if (n < 3) return 1;
  const int m = n - 1;
  if (factorise) {
    // Rows 0..m-1 with the last column in w1; the last row's entries in w2.
    for (int i = 0; i < m; ++i) w1[i] = 0, w2[i] = 0;
    w1[0] = a[0];
    // Row m - 1 meets the last column through its ordinary super-diagonal element, so that element
    // joins w1; likewise a[m] joins w2. The elimination below therefore leaves c[m - 1] alone.
    w1[m - 1] += c[m - 1];
    w2[0] = c[m];
    w2[m - 1] += a[m];
    for (int i = 0; i < m; ++i) {
      if (std::fabs(b[i]) < kPivotLimit) return 5;
      const double last = w2[i] / b[i];
      // w2[i] must already hold the multiplier here, and w1[i] its final value, because both make
      // up row i's contribution to the last pivot b[m].
      w2[i] = last;
      b[m] -= last * w1[i];
      if (i + 1 < m) {
        const double l = a[i + 1] / b[i];
        a[i + 1] = l;
        b[i + 1] -= l * c[i];
        w1[i + 1] -= l * w1[i];
        w2[i + 1] -= last * c[i];
      }
    }
    if (std::fabs(b[m]) < kPivotLimit) return 5;
  }
  // Repeats the elimination on v with the stored multipliers. v[i] is final when its turn comes,
  // since the round before has updated it.
  for (int i = 0; i < m; ++i) {
    v[m] -= w2[i] * v[i];
    if (i + 1 < m) v[i + 1] -= a[i + 1] * v[i];
  }
  // The last unknown comes first because every other row may hold an element in the last column.
  v[m] /= b[m];
  v[m - 1] = (v[m - 1] - w1[m - 1] * v[m]) / b[m - 1];
  for (int i = m - 2; i >= 0; --i) v[i] = (v[i] - c[i] * v[i + 1] - w1[i] * v[m]) / b[i];
  return 0;
}

double* CalcCubicSpline(int n, const CDoublePoint* points) {
  if (n < 2 || !points) return nullptr;
  try {
    yrel::platform::CheckAllocation(kCurveNumericsAllocation);
    // The layout is point, first control, second control, next point and so on: 4 points need 10
    // entries, and segment j has its controls at 3j + 1 and 3j + 2.
    std::vector<CDoublePoint> controls(3 * n - 2);
    if (!CalcBezierControlPoints(controls.data(), points, n)) return nullptr;
    std::vector<CDoublePoint> first(n - 1), second(n - 1);
    for (int j = 0; j + 1 < n; ++j) first[j] = controls[3 * j + 1], second[j] = controls[3 * j + 2];
    return MakeChain(n - 1, points, first, second, points[n - 1]);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

double* CalcWeightedCubicSpline(int n, const CDoublePoint* p, const double* h) {
  if (n < 2 || !p || !h) return nullptr;
  try {
    yrel::platform::CheckAllocation(kCurveNumericsAllocation);
    // e[k + 1] holds e[k] for k = -1 .. n-1.
    std::vector<double> e(n + 1);
    // The first and last intervals are repeated beyond the ends, and E clamps its index, so the
    // formulas below can reach k - 2 and k + 1 near the ends without leaving e.
    e[0] = h[0];
    for (int k = 0; k <= n - 2; ++k) e[k + 1] = h[k];
    e[n] = h[n - 2];
    auto E = [&](int k) { return e[std::clamp(k, -1, n - 1) + 1]; };
    std::vector<double> a(n), b(n), c(n), dx(n), dy(n);
    for (int k = 0; k < n; ++k) {
      double scale;
      // The end rows make the first control of the first segment equal p[0] and the second control
      // of the last segment equal p[n - 1], as the same weights are used again when the controls
      // are computed.
      if (k == 0) {
        a[k] = 0, b[k] = E(0) + E(1), c[k] = E(-1);
        scale = E(-1) + E(0) + E(1);
      } else if (k == n - 1) {
        a[k] = E(n - 1), b[k] = E(n - 3) + E(n - 2), c[k] = 0;
        scale = E(n - 3) + E(n - 2) + E(n - 1);
      } else {
        // The three coefficients add up to scale, so moving all points moves the solution equally.
        // With all intervals 1 the row is 3, 12, 3 with scale 18, the constants of
        // CalcClosedCubicSpline.
        const double s1 = E(k - 1) + E(k) + E(k + 1), s2 = E(k - 2) + E(k - 1) + E(k);
        a[k] = E(k) * E(k) * s1;
        b[k] = E(k) * s1 * (E(k - 2) + E(k - 1)) + (E(k) + E(k + 1)) * E(k - 1) * s2;
        c[k] = E(k - 1) * E(k - 1) * s2;
        scale = s1 * s2 * (E(k - 1) + E(k));
      }
      dx[k] = scale * p[k].x, dy[k] = scale * p[k].y;
    }
    double* rows[3] = {a.data(), b.data(), c.data()};
    if (SolveTridiagonal(n, rows, dx.data(), TRUE) != 0 || SolveTridiagonal(n, rows, dy.data(), FALSE) != 0)
      return nullptr;
    std::vector<CDoublePoint> first(n - 1), second(n - 1);
    for (int j = 0; j + 1 < n; ++j) {
      const double w = E(j - 1) + E(j) + E(j + 1);
      // Dividing by a vanishing interval sum would blow the controls up, so both then fall on the
      // middle of the two solution points.
      if (w >= 1e-20) {
        first[j] = {((E(j) + E(j + 1)) * dx[j] + E(j - 1) * dx[j + 1]) / w,
                    ((E(j) + E(j + 1)) * dy[j] + E(j - 1) * dy[j + 1]) / w};
        second[j] = {(E(j + 1) * dx[j] + (E(j - 1) + E(j)) * dx[j + 1]) / w,
                     (E(j + 1) * dy[j] + (E(j - 1) + E(j)) * dy[j + 1]) / w};
      } else {
        first[j] = second[j] = {(dx[j] + dx[j + 1]) / 2, (dy[j] + dy[j + 1]) / 2};
      }
    }
    return MakeChain(n - 1, p, first, second, p[n - 1]);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

double* CalcClosedCubicSpline(int n, const CDoublePoint* p) {
  if (n < 3 || !p) return nullptr;
  try {
    yrel::platform::CheckAllocation(kCurveNumericsAllocation);
    // All intervals count as equal. a[0] and c[n - 1] link the first and last points and close the
    // curve; dx and dy have one entry more so that segment n - 1 can read its right neighbour at
    // index n.
    std::vector<double> w1(n), w2(n), a(n, 3.0), b(n, 12.0), c(n, 3.0), dx(n + 1), dy(n + 1);
    for (int k = 0; k < n; ++k) dx[k] = 18 * p[k].x, dy[k] = 18 * p[k].y;
    if (SolveCyclicTridiagonal(n, w1.data(), w2.data(), a.data(), b.data(), c.data(), dx.data(), TRUE) != 0 ||
        SolveCyclicTridiagonal(n, w1.data(), w2.data(), a.data(), b.data(), c.data(), dy.data(), FALSE) != 0)
      return nullptr;
    dx[n] = dx[0], dy[n] = dy[0];
    std::vector<CDoublePoint> first(n), second(n);
    for (int j = 0; j < n; ++j) {
      first[j] = {(2 * dx[j] + dx[j + 1]) / 3, (2 * dy[j] + dy[j + 1]) / 3};
      second[j] = {(dx[j] + 2 * dx[j + 1]) / 3, (dy[j] + 2 * dy[j + 1]) / 3};
    }
    return MakeChain(n, p, first, second, p[0]);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

double EvalBezierCoordinate(double t, double p, double q, double r, double s) {
  const double u = 1 - t;
  return u * u * u * p + 3 * t * u * u * q + 3 * t * t * u * r + t * t * t * s;
}

namespace {

// The real roots in [t0, t1] of a quintic given by its Bernstein coefficients
// on that interval: no sign change among them means no root there, one sign
// change exactly one (refined by bisection on the power form), more are
// split in halves (de Casteljau) until they separate.
// The candidates of one segment, held without allocating: a quintic has at
// most five roots in [0, 1], and the interval ends that subdivision meets
// exactly add a few more; any beyond the room are dropped.
struct RootList {
  double at[32];
  int count = 0;
  void push_back(double t) {
    if (count < 32) at[count++] = t;
  }
};

void BernsteinRoots(const double (&b)[6], double t0, double t1, const double* power, int depth, RootList& roots) {
  int changes = 0;
  double last = 0;
  // Zeros carry no sign and are skipped, so {-1, 0, 0, 0, 0, 1} counts as one change.
  for (double v : b) {
    if (v == 0) continue;
    if (last != 0 && (v > 0) != (last > 0)) ++changes;
    last = v;
  }
  // The outer coefficients are the polynomial's values at t0 and t1, so a zero there is an exact
  // root. Two halves can both report their common end; the duplicate does no harm to a minimum.
  if (b[0] == 0) roots.push_back(t0);
  if (b[5] == 0) roots.push_back(t1);
  if (changes == 0) return;
  auto f = [&](double t) {
    double value = 0;
    for (int k = 5; k >= 0; --k) value = value * t + power[k];
    return value;
  };
  // power is in terms of the original t, not of the subinterval, so lo and hi are usable directly.
  // The half kept is the one whose ends still differ in sign.
  if (changes == 1 && b[0] != 0 && b[5] != 0) {
    double lo = t0, hi = t1;
    const bool rising = b[0] < 0;
    for (int i = 0; i < 60 && hi - lo > 1e-15; ++i) {
      const double mid = 0.5 * (lo + hi);
      ((f(mid) < 0) == rising ? lo : hi) = mid;
    }
    roots.push_back(0.5 * (lo + hi));
    return;
  }
  // A multiple root never separates into single changes, so the middle of the tiny interval stands
  // for it. A candidate that is no root costs only one more distance, as it still lies on the
  // curve.
  if (depth >= 48 || t1 - t0 < 1e-14) {
    roots.push_back(0.5 * (t0 + t1));
    return;
  }
  double left[6], right[6], work[6];
  std::copy(std::begin(b), std::end(b), work);
  // Each level averages neighbours; the first value goes to the left half and the last to the
  // right. {0, 1, 2, 3, 4, 5} splits into 0 to 2.5 and 2.5 to 5 in steps of 0.5, with the middle
  // value in both.
  for (int level = 0; level < 6; ++level) {
    left[level] = work[0];
    right[5 - level] = work[5 - level];
    for (int i = 0; i < 5 - level; ++i) work[i] = 0.5 * (work[i] + work[i + 1]);
  }
  const double mid = 0.5 * (t0 + t1);
  BernsteinRoots(left, t0, mid, power, depth + 1, roots);
  BernsteinRoots(right, mid, t1, power, depth + 1, roots);
}

}  // namespace

double DistanceToBezier(double x, double y, const CDoublePoint control[4]) {
  // The squared distance is least where (B(t) - P) . B'(t) = 0, a quintic in
  // t; only its roots in [0, 1] matter, so they are isolated there directly.
  double power[6] = {};
  for (int axis = 0; axis < 2; ++axis) {
    auto at = [&](int i) { return axis == 0 ? control[i].x : control[i].y; };
    const double point = axis == 0 ? x : y;
    // A holds the power coefficients of B(t) - P on this axis and D those of its derivative. Their
    // product is added for x and y, which forms the dot product.
    const double A[4] = {at(0) - point, 3 * (at(1) - at(0)), 3 * (at(0) - 2 * at(1) + at(2)),
                         -at(0) + 3 * at(1) - 3 * at(2) + at(3)};
    const double D[3] = {A[1], 2 * A[2], 3 * A[3]};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) power[i + j] += A[i] * D[j];
  }
  // Bernstein coefficients on [0, 1]: b_i = sum_k C(i, k) / C(5, k) power_k.
  static const double kBinomial[6][6] = {{1, 0, 0, 0, 0, 0},  {1, 1, 0, 0, 0, 0},   {1, 2, 1, 0, 0, 0},
                                         {1, 3, 3, 1, 0, 0},  {1, 4, 6, 4, 1, 0},   {1, 5, 10, 10, 5, 1}};
  double b[6];
  for (int i = 0; i <= 5; ++i) {
    b[i] = 0;
    // For the polynomial t alone (power[1] = 1) this gives i / 5, that is 0, 0.2 and so on up to
    // 1.
    for (int k = 0; k <= i; ++k) b[i] += kBinomial[i][k] / kBinomial[5][k] * power[k];
  }
  RootList roots;
  BernsteinRoots(b, 0, 1, power, 0, roots);
  // The nearest point may be an end of the segment, where the derivative need not be zero, so both
  // ends count besides the roots.
  double best = std::min(std::hypot(control[0].x - x, control[0].y - y), std::hypot(control[3].x - x, control[3].y - y));
  for (int i = 0; i < roots.count; ++i) {
    const double r = roots.at[i];
    const double bx = EvalBezierCoordinate(r, control[0].x, control[1].x, control[2].x, control[3].x);
    const double by = EvalBezierCoordinate(r, control[0].y, control[1].y, control[2].y, control[3].y);
    best = std::min(best, std::hypot(bx - x, by - y));
  }
  return best;
}

int FindPolynomialRoots(int n, const double* c, int* count, double** roots) {
  if (n < 1 || !c || !count || !roots) return 1;
  // The block keeps room for n roots even if fewer are found: {6, -5, 1, 0} with n = 3 gives
  // *count 2, and the imaginary parts still start at (*roots)[3]. With degree 0 the caller still
  // gets a block to free. On failure neither output is written.
  auto* block = static_cast<double*>(std::calloc(2 * static_cast<size_t>(n), sizeof(double)));
  if (!block) return 2;
  int degree = n;
  while (degree > 0 && std::fabs(c[degree]) <= kPivotLimit) --degree;
  if (degree > 0) {
    int result = 2;
    try {
      yrel::platform::CheckAllocation(kCurveNumericsAllocation);
      result = MullerRoots(std::vector<double>(c, c + degree + 1), degree, block, block + n);
    } catch (const std::bad_alloc&) {
      result = 2;  // the working copies of the polynomial
    }
    if (result != 0) {
      std::free(block);
      return result;
    }
  }
  *count = degree;
  *roots = block;
  return 0;
}

namespace {
// The table of a checked knot list; throws std::bad_alloc when its working memory runs out.
int FillSplineLut(BOOL big, BOOL wide, void* table, int n, const CLutKnot* knots, double gain, double offset);
}  // namespace

int BuildSplineLut(BOOL big, BOOL wide, void* table, int n, const CLutKnot* knots, double gain, double offset) {
  if (!table || !knots || n <= 2) return 0;
  for (int k = 0; k + 1 < n; ++k)
    if (knots[k + 1].x <= knots[k].x) return 0;
  try {
    yrel::platform::CheckAllocation(kCurveNumericsAllocation);
    return FillSplineLut(big, wide, table, n, knots, gain, offset);
  } catch (const std::bad_alloc&) {
    return 0;  // the table is written only at the end
  }
}

namespace {

int FillSplineLut(BOOL big, BOOL wide, void* table, int n, const CLutKnot* knots, double gain, double offset) {
  std::vector<CDoublePoint> points(n);
  std::vector<double> b(n), cc(n), d(n);
  for (int k = 0; k < n; ++k) points[k] = {static_cast<double>(knots[k].x), static_cast<double>(knots[k].y)};
  double* rows[3] = {b.data(), cc.data(), d.data()};
  if (!CalcSplineCoefficients(rows, points.data(), n)) return 0;
  const int entries = big ? 4096 : 256, top = wide ? 4095 : 255;
  const double scale = wide ? 16 : 1;
  // The fraction is cut off before the limits apply, so with top 255 a value of 99.9 gives 99 and
  // 300.7 gives 255.
  auto value = [&](double v) { return std::clamp(static_cast<int>(v), 0, top); };
  auto spline = [&](int k, double x) {
    const double u = x - points[k].x;
    return points[k].y + b[k] * u + cc[k] * u * u + d[k] * u * u * u;
  };
  std::vector<int> out(entries, 0);
  // Entries rise, so the segment of an entry only moves on.
  int k = 0;
  // Entry l stands for x = l. From the last knot on its value is held; before the first knot the
  // first segment's cubic is extended.
  if (!big) {
    for (int l = 0; l < entries; ++l) {
      if (l >= knots[n - 1].x) {
        out[l] = value((offset + gain * points[n - 1].y) * scale);
        continue;
      }
      while (k + 2 < n && knots[k + 1].x <= l) ++k;
      out[l] = value((offset + gain * spline(k, l)) * scale);
    }
  } else {
    // Entry l stands for x = l / 16, so entry 100 is 6.25. With a last knot at 255, entry 4080 is
    // the last one computed and the rest repeat it; with a last knot below 0 every entry stays 0.
    int last = 0;
    for (int l = 0; l < entries; ++l) {
      if (l > 16 * knots[n - 1].x) {
        out[l] = last;
        continue;
      }
      while (k + 2 < n && l > 16 * knots[k + 1].x) ++k;
      const double s = spline(k, l / 16.0);
      last = out[l] = value((offset + gain * s) * scale);
    }
  }
  // Writing starts after the last step that can fail, which keeps the caller's table unchanged on
  // failure.
  for (int l = 0; l < entries; ++l) {
    if (wide)
      static_cast<WORD*>(table)[l] = static_cast<WORD>(out[l]);
    else
      static_cast<BYTE*>(table)[l] = static_cast<BYTE>(out[l]);
  }
  return 1;
}

}  // namespace
