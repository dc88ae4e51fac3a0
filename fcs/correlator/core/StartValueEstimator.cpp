#include "fcs/correlator/core/StartValueEstimator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "fcs/correlator/core/EquationSolver.h"

namespace correlix {
namespace {

constexpr size_t kLanes = 4;
constexpr size_t kMostQuantities = 1 + 2 * 3 + 2;
constexpr size_t kMostSums = kMostQuantities + kMostQuantities * (kMostQuantities + 1) / 2;

// The products of a parameter vector that every lag needs, formed once.
struct Terms {
  struct Component {
    double amp, itj, is2tj;  // amplitude, 1 / tau_j, 1 / (S^2 tau_j)
  };
  double is = 0;           // 1 / S
  Component components[3];
  int count = 0;
  bool triplet = false;
  double tf = 0, itt = 0;  // T and 1 / tau_T
};

// Sums kept in four partial sums, point i in partial i % 4, added up as
// (0 + 1) + (2 + 3): the plain loop and the four-lane one add the same
// numbers in the same order. Only the sums a pass adds to are cleared.
struct LaneSums {
  explicit LaneSums(size_t count) {
    for (size_t k = 0; k < count; ++k)
      for (size_t l = 0; l < kLanes; ++l) lane[k][l] = 0;
  }
  double lane[kMostSums][kLanes];
  double Total(size_t k) const { return (lane[k][0] + lane[k][1]) + (lane[k][2] + lane[k][3]); }
};

// Model value at one lag and, with `gradient`, its derivatives by the
// pre-fit quantities.
double Value(const Terms& terms, double t, double* gradient) {
  double sum = 0, ds = 0;
  for (int j = 0; j < terms.count; ++j) {
    const Terms::Component& p = terms.components[j];
    const double u = t * p.itj, v = t * p.is2tj;
    const double a = 1 + u, b = std::fabs(1 + v);
    const double sb = std::sqrt(b);
    const double ir = 1 / (a * sb);
    const double d = p.amp * ir;
    sum += d;
    if (gradient) {
      // 1 / b from the reciprocal already taken, as 1 / sqrt(b) squared: the
      // divider is the pre-fit's narrow unit.
      const double isb = a * ir;
      const double ia = sb * ir, ib = isb * isb;
      gradient[1 + 2 * j] = ir;
      gradient[2 + 2 * j] = d * p.itj * (u * ia + 0.5 * v * ib);
      ds += d * v * ib * terms.is;
    }
  }
  double tm = 1;
  if (terms.triplet) {
    const size_t k = 1 + 2 * static_cast<size_t>(terms.count);
    const double e = std::exp(-t * terms.itt);
    tm = 1 - terms.tf * (1 - e);
    if (gradient) {
      gradient[k] = -(1 - e) * sum;
      gradient[k + 1] = -terms.tf * e * t * terms.itt * terms.itt * sum;
    }
  }
  if (gradient) {
    gradient[0] = ds;
    for (int j = 0; j < 2 * terms.count + 1; ++j) gradient[j] *= tm;
  }
  return 1 + tm * sum;
}

// One point's part of chi^2 (residual^2 / G), or of beta and the upper half
// of alpha (weights 1 / G); points where the model is not positive add
// nothing.
void AddPoint(const Terms& terms, size_t m, double t, double g, bool curvature, LaneSums& sums, size_t lane,
              size_t& used) {
  double grad[kMostQuantities];
  const double gm = Value(terms, t, curvature ? grad : nullptr);
  if (!(gm > 0)) return;
  ++used;
  const double res = g - gm;
  // The chi^2 pass takes 1 / G once; the curvature pass at the same vector
  // takes the same reciprocal.
  const double igm = 1 / gm;
  if (!curvature) {
    sums.lane[0][lane] += res * res * igm;
    return;
  }
  size_t pair = m;
  for (size_t r = 0; r < m; ++r) {
    const double w = grad[r] * igm;
    sums.lane[r][lane] += w * res;
    for (size_t c = r; c < m; ++c, ++pair) sums.lane[pair][lane] += w * grad[c];
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define CORRELIX_FOUR_LANES 1
// The same operations as Value and AddPoint, four points at a time.
// The number of components and the triplet term are fixed per instance, so
// the derivatives and sums stay in registers. The chi^2 pass keeps each
// point's square roots, reciprocals, decays and 1 / G in `kept`; the
// curvature pass comes at the vector of the last chi^2 pass and takes them
// from there, so it divides by nothing.
template <int components, bool triplet, bool curvature>
__attribute__((target("avx2"))) size_t AddFourLanes(const Terms& terms, const double* tau, const double* g,
                                                     size_t groups, LaneSums& sums, double* kept) {
  constexpr size_t m = 1 + 2 * components + (triplet ? 2 : 0);
  constexpr size_t perGroup = kLanes * (2 * components + (triplet ? 1 : 0) + 1);
  size_t used = 0;
  const __m256d one = _mm256_set1_pd(1.0), zero = _mm256_setzero_pd(), half = _mm256_set1_pd(0.5);
  const __m256d sign = _mm256_set1_pd(-0.0);
  __m256d acc[kMostSums];
  constexpr size_t nsums = curvature ? m + m * (m + 1) / 2 : 1;
  for (size_t k = 0; k < nsums; ++k) acc[k] = _mm256_loadu_pd(sums.lane[k]);
  constexpr size_t k0 = 1 + 2 * components;
  for (size_t group = 0; group < groups; ++group) {
    const __m256d t = _mm256_loadu_pd(tau + kLanes * group);
    double* keep = kept + perGroup * group;
    __m256d sum = zero, ds = zero;
    __m256d grad[kMostQuantities];
    for (int j = 0; j < components; ++j) {
      const Terms::Component& p = terms.components[j];
      const __m256d itj = _mm256_set1_pd(p.itj);
      const __m256d u = t * itj, v = t * _mm256_set1_pd(p.is2tj);
      const __m256d a = one + u, b = _mm256_andnot_pd(sign, one + v);
      __m256d sb, ir;
      if (curvature) {
        sb = _mm256_loadu_pd(keep + kLanes * (2 * j));
        ir = _mm256_loadu_pd(keep + kLanes * (2 * j + 1));
      } else {
        sb = _mm256_sqrt_pd(b);
        ir = one / (a * sb);
        _mm256_storeu_pd(keep + kLanes * (2 * j), sb);
        _mm256_storeu_pd(keep + kLanes * (2 * j + 1), ir);
      }
      const __m256d d = _mm256_set1_pd(p.amp) * ir;
      sum = sum + d;
      if (curvature) {
        const __m256d isb = a * ir;
        const __m256d ia = sb * ir, ib = isb * isb;
        grad[1 + 2 * j] = ir;
        grad[2 + 2 * j] = d * itj * (u * ia + half * v * ib);
        ds = ds + d * v * ib * _mm256_set1_pd(terms.is);
      }
    }
    __m256d tm = one;
    if (triplet) {
      double* e4 = keep + kLanes * (2 * components);
      if (!curvature) {
        alignas(32) double lane[kLanes];
        _mm256_store_pd(lane, t);
        for (size_t l = 0; l < kLanes; ++l) e4[l] = std::exp(-lane[l] * terms.itt);
      }
      const __m256d e = _mm256_loadu_pd(e4), tf = _mm256_set1_pd(terms.tf), itt = _mm256_set1_pd(terms.itt);
      tm = one - tf * (one - e);
      if (curvature) {
        grad[k0] = _mm256_xor_pd(sign, one - e) * sum;
        grad[k0 + 1] = _mm256_xor_pd(sign, tf) * e * t * itt * itt * sum;
      }
    }
    const __m256d gm = one + tm * sum;
    const __m256d positive = _mm256_cmp_pd(gm, zero, _CMP_GT_OQ);
    used += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_pd(positive))));
    const __m256d res = _mm256_loadu_pd(g + kLanes * group) - gm;
    double* igm4 = keep + kLanes * (2 * components + (triplet ? 1 : 0));
    if (!curvature) {
      const __m256d igm = one / gm;
      _mm256_storeu_pd(igm4, igm);
      acc[0] = acc[0] + _mm256_and_pd(positive, res * res * igm);
      continue;
    }
    grad[0] = ds;
    for (size_t r = 0; r < k0; ++r) grad[r] = grad[r] * tm;
    const __m256d igm = _mm256_loadu_pd(igm4);
    size_t pair = m;
    for (size_t r = 0; r < m; ++r) {
      const __m256d w = grad[r] * igm;
      acc[r] = acc[r] + _mm256_and_pd(positive, w * res);
      for (size_t c = r; c < m; ++c, ++pair) acc[pair] = acc[pair] + _mm256_and_pd(positive, w * grad[c]);
    }
  }
  for (size_t k = 0; k < nsums; ++k) _mm256_storeu_pd(sums.lane[k], acc[k]);
  return used;
}

using FourLanes = size_t (*)(const Terms&, const double*, const double*, size_t, LaneSums&, double*);

template <bool curvature>
FourLanes FourLanesFor(int components, bool triplet) {
  static constexpr FourLanes table[3][2] = {
      {AddFourLanes<1, false, curvature>, AddFourLanes<1, true, curvature>},
      {AddFourLanes<2, false, curvature>, AddFourLanes<2, true, curvature>},
      {AddFourLanes<3, false, curvature>, AddFourLanes<3, true, curvature>}};
  return table[components - 1][triplet ? 1 : 0];
}
#endif

// Pre-fit quantities: S, then per component amplitude and diffusion time,
// then T and tau_T with the triplet term.
struct PreFit {
  const DiffusionModel& model;
  const double* tau;
  const double* g;
  size_t n;
  double tauS;
  bool plain;  // the point-by-point loop instead of the four-lane one

  size_t Size() const { return 1 + 2 * model.components + (model.triplet ? 2 : 0); }

  Terms Prepare(const std::vector<double>& q) const {
    Terms terms;
    const double s = q[0];
    terms.is = 1 / s;
    terms.count = model.components < 3 ? model.components : 3;  // fit types 1 to 6 have at most three
    for (int j = 0; j < model.components; ++j) {
      const double amp = q[1 + 2 * j], tj = q[2 + 2 * j];
      terms.components[j] = {amp, 1 / tj, 1 / (s * s * tj)};
    }
    terms.triplet = model.triplet;
    if (model.triplet) {
      const size_t k = 1 + 2 * model.components;
      terms.tf = q[k];
      terms.itt = 1 / q[k + 1];
    }
    return terms;
  }

  // Chi^2 (curvature false) or beta and alpha of all points at q; returns
  // the number of points that count.
  size_t Sums(const std::vector<double>& q, bool curvature, LaneSums& sums, std::vector<double>& kept) const {
    const Terms terms = Prepare(q);
    const size_t m = Size();
    size_t used = 0, i = 0;
#if defined(CORRELIX_FOUR_LANES)
    if (!plain && terms.count >= 1 && __builtin_cpu_supports("avx2")) {
      const FourLanes add = curvature ? FourLanesFor<true>(terms.count, terms.triplet)
                                      : FourLanesFor<false>(terms.count, terms.triplet);
      kept.resize(n / kLanes * kLanes * (2 * static_cast<size_t>(terms.count) + 2));
      used = add(terms, tau, g, n / kLanes, sums, kept.data());
      i = n / kLanes * kLanes;
    }
#endif
    for (; i < n; ++i) AddPoint(terms, m, tau[i], g[i], curvature, sums, i % kLanes, used);
    return used;
  }

  double Chi2(const std::vector<double>& q, std::vector<double>& kept) const {
    LaneSums sums(1);
    const size_t used = Sums(q, false, sums, kept);
    return used ? sums.Total(0) / used : 1.7e308;
  }

  bool Allowed(size_t index, double v) const {
    if (index == 0) return v > 0.5 && v < 20;
    if (model.triplet && index == Size() - 1) return v >= 0.1 * tauS;
    return v >= 0;
  }

  // Levenberg-Marquardt with weights 1/G; returns the final chi^2.
  double Run(std::vector<double>& q) const {
    const size_t m = Size();
    std::vector<double> alpha(m * m), beta(m), damped(m * m), step(m), trial(m), kept;
    double chi2 = Chi2(q, kept);
    double damping = 10;
    int accepted = 0;
    for (;;) {
      LaneSums sums(m + m * (m + 1) / 2);
      Sums(q, true, sums, kept);
      size_t pair = m;
      for (size_t r = 0; r < m; ++r) {
        beta[r] = sums.Total(r);
        for (size_t c = r; c < m; ++c, ++pair) alpha[r * m + c] = alpha[c * m + r] = sums.Total(pair);
      }
      bool improved = false;
      while (!improved) {
        if (damping > 1e20) return chi2;
        damped = alpha;
        for (size_t r = 0; r < m; ++r) damped[r * m + r] *= 1 + damping;
        if (EquationSolver::Solve(damped.data(), beta.data(), step.data(), m) != EquationSolver::kSolved) return chi2;
        for (size_t r = 0; r < m; ++r) trial[r] = Allowed(r, q[r] + step[r]) ? q[r] + step[r] : q[r];
        const double c = Chi2(trial, kept);
        if (c > 1e10) return chi2;
        if (c < chi2) {
          const double change = std::fabs(chi2 - c) / c;
          q = trial;
          chi2 = c;
          damping /= 10;
          improved = true;
          ++accepted;
          if (chi2 == 0 || change < 1e-5 || accepted >= 100) return chi2;
        } else {
          damping *= 10;
        }
      }
    }
  }
};

}  // namespace

bool StartValueEstimator::SmallestEigenvector(const double in[9], double v[3]) {
  // Cyclic Jacobi rotations on the symmetric matrix.
  double a[3][3], e[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 9; ++i) a[i / 3][i % 3] = in[i];
  for (int sweep = 0; sweep < 100; ++sweep) {
    const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    const double diag = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
    if (off <= 1e-15 * diag || off == 0) break;
    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double ekp = e[k][p], ekq = e[k][q];
          e[k][p] = c * ekp - s * ekq;
          e[k][q] = s * ekp + c * ekq;
        }
      }
    }
  }
  int smallest = 0;
  for (int i = 1; i < 3; ++i)
    if (a[i][i] < a[smallest][smallest]) smallest = i;
  for (int k = 0; k < 3; ++k) v[k] = e[k][smallest];
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

std::vector<double> StartValueEstimator::Estimate(const DiffusionModel& model, const double* tau, const double* g,
                                                  size_t n, bool plain) {
  double tauS = n >= 2 ? tau[1] : (n ? tau[0] : 1.0);
  if (tauS == 0) tauS = 1;
  // Line fit of (G - 1)(1 + tau / tau_D) = A; the lag column is scaled to the
  // size of the first so the eigenproblem stays well conditioned.
  double amplitude = 0.5, tauD = 1.0;
  {
    size_t used = 0;
    while (used < n && tau[used] < 1) ++used;
    if (used < n) ++used;
    double s11 = 0, s22 = 0;
    for (size_t i = 0; i < used; ++i) {
      s11 += (g[i] - 1) * (g[i] - 1);
      s22 += tau[i] * tau[i] * (g[i] - 1) * (g[i] - 1);
    }
    const double scale = s11 > 0 && s22 > 0 ? std::sqrt(s22 / s11) : 1.0;
    double m[9] = {};
    for (size_t i = 0; i < used; ++i) {
      const double u[3] = {g[i] - 1, tau[i] / scale * (g[i] - 1), 1};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[3 * r + c] += u[r] * u[c];
    }
    double v[3];
    bool found = false;
    if (used >= 3 && SmallestEigenvector(m, v) && v[0] != 0) {
      const double b1 = v[1] / v[0] / scale, b2 = v[2] / v[0];
      found = b1 > 0 && -b2 > 0 && 1 / b1 >= tau[0] && 1 / b1 <= tau[n - 1];
      if (found) {
        amplitude = -b2;
        tauD = 1 / b1;
      }
    }
    // Noise at long lags can turn the line fit; then the amplitude of the
    // first points and the lag where the curve has fallen to half of it.
    if (!found && n >= 2) {
      const size_t head = std::min<size_t>(5, n);
      double a = 0;
      for (size_t i = 0; i < head; ++i) a += g[i] - 1;
      a /= head;
      if (a > 0) {
        size_t i = 0;
        while (i < n && g[i] - 1 > a / 2) ++i;
        amplitude = a;
        tauD = tau[std::min(i, n - 1)];
      }
    }
  }
  PreFit fit{model, tau, g, n, tauS, plain};
  const int c = model.components;
  std::vector<double> best;
  double bestChi2 = 1e8;
  for (double spread : {0.05, 0.85}) {
    std::vector<double> q(fit.Size());
    q[0] = 1;
    for (int j = 0; j < c; ++j) {
      const double gj = j % 2 == 0 ? spread : -spread;
      q[1 + 2 * j] = amplitude / c;
      q[2 + 2 * j] = tauD * (1 + gj * ((j + 2) / 2));
    }
    if (model.triplet) {
      q[1 + 2 * c] = 0.1;
      q[2 + 2 * c] = 2 * tauS;
    }
    const double chi2 = fit.Run(q);
    // A diffusion time outside the measured lags is not supported by the data.
    bool inside = true;
    for (int j = 0; j < c; ++j) inside = inside && q[2 + 2 * j] >= tau[0] && q[2 + 2 * j] <= tau[n - 1];
    if (inside && chi2 < bestChi2) {
      bestChi2 = chi2;
      best = q;
    }
  }
  std::vector<double> estimate(static_cast<size_t>(model.Parameters()));
  if (best.empty()) {
    // No pass converged: the line fit's one-component values.
    best.assign(fit.Size(), 0.0);
    best[0] = 5;
    for (int j = 0; j < c; ++j) {
      best[1 + 2 * j] = amplitude / c;
      best[2 + 2 * j] = tauD * (1 + j);
    }
    if (model.triplet) {
      best[1 + 2 * c] = 0.1;
      best[2 + 2 * c] = 2 * tauS;
    }
  }
  std::vector<int> order(static_cast<size_t>(c));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int x, int y) { return best[2 + 2 * x] < best[2 + 2 * y]; });
  double u = 0;
  for (int j = 0; j < c; ++j) u += best[1 + 2 * j];
  estimate[1] = best[0];
  for (int j = 0; j < c; ++j) {
    estimate[DiffusionModel::Fraction(j)] = u != 0 ? best[1 + 2 * order[j]] / u : 1.0 / c;
    estimate[DiffusionModel::DiffusionTime(j)] = best[2 + 2 * order[j]];
  }
  estimate[0] = u != 0 ? 1 / u : 1;
  if (model.triplet) {
    const double t = best[1 + 2 * c];
    estimate[model.TripletFraction()] = t;
    estimate[model.TripletTime()] = best[2 + 2 * c];
    if (t != 1) estimate[0] /= (1 - t);
  }
  return estimate;
}

}  // namespace correlix
