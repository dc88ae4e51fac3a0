#include "fcs/correlator/core/StartValueEstimator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fcs/correlator/core/EquationSolver.h"

namespace correlix {
namespace {

// Pre-fit quantities: S, then per component amplitude and diffusion time,
// then T and tau_T with the triplet term.
struct PreFit {
  const DiffusionModel& model;
  const double* tau;
  const double* g;
  size_t n;
  double tauS;
  bool plain;  // the point-by-point loops instead of the two-lane ones

  size_t Size() const { return 1 + 2 * model.components + (model.triplet ? 2 : 0); }
  static constexpr size_t kMostQuantities = 1 + 2 * 3 + 2;

  // The products of a parameter vector that every lag needs, formed once.
  struct Terms {
    struct Component {
      double amp, tj, s2tj, tj2, c2, c3;
    };
    double s = 0;
    std::vector<Component> components;
    double tf = 0, tt = 0;
  };

  void Prepare(const std::vector<double>& q, Terms& terms) const {
    const double s = q[0];
    terms.s = s;
    terms.components.resize(static_cast<size_t>(model.components));
    for (int j = 0; j < model.components; ++j) {
      const double amp = q[1 + 2 * j], tj = q[2 + 2 * j];
      terms.components[static_cast<size_t>(j)] = {amp, tj, s * s * tj, tj * tj, 2 * s * s * tj * tj, s * s * s * tj};
    }
    if (model.triplet) {
      const size_t k = 1 + 2 * model.components;
      terms.tf = q[k];
      terms.tt = q[k + 1];
    }
  }

  double Value(const Terms& terms, double t, double* gradient) const {
    double sum = 0;
    for (int j = 0; j < model.components; ++j) {
      const Terms::Component& p = terms.components[static_cast<size_t>(j)];
      const double a = 1 + t / p.tj, b = std::fabs(1 + t / p.s2tj);
      const double r = a * std::sqrt(b);
      const double d = p.amp / r;
      sum += d;
      if (gradient) {
        gradient[1 + 2 * j] = 1 / r;
        gradient[2 + 2 * j] = d * (t / (p.tj2 * a) + t / (p.c2 * b));
        gradient[0] = (j == 0 ? 0 : gradient[0]) + d * t / (p.c3 * b);
      }
    }
    double tm = 1;
    if (model.triplet) {
      const size_t k = 1 + 2 * model.components;
      const double e = std::exp(-t / terms.tt);
      tm = 1 - terms.tf * (1 - e);
      if (gradient) {
        gradient[k] = -(1 - e) * sum;
        gradient[k + 1] = -terms.tf * e * t / (terms.tt * terms.tt) * sum;
      }
    }
    if (gradient)
      for (int j = 0; j < 2 * model.components + 1; ++j) gradient[j] *= tm;
    return 1 + tm * sum;
  }

  // Value at every point into gm[0, n) and, with `gradient`, the
  // derivatives into gradient[r * n + i]: the same operations in the same
  // order as Value, two points at a time.
  void Values(const Terms& terms, double* gm, double* gradient) const {
    const size_t m = Size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128d one = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
    const __m128d sign = _mm_set1_pd(-0.0);
    for (; i + 2 <= n; i += 2) {
      const __m128d t = _mm_loadu_pd(tau + i);
      __m128d sum = zero, g0 = zero;
      for (int j = 0; j < model.components; ++j) {
        const Terms::Component& p = terms.components[static_cast<size_t>(j)];
        const __m128d a = one + t / _mm_set1_pd(p.tj);
        const __m128d b = _mm_andnot_pd(sign, one + t / _mm_set1_pd(p.s2tj));
        const __m128d r = a * _mm_sqrt_pd(b);
        const __m128d d = _mm_set1_pd(p.amp) / r;
        sum = sum + d;
        if (gradient) {
          _mm_storeu_pd(gradient + (1 + 2 * j) * n + i, one / r);
          _mm_storeu_pd(gradient + (2 + 2 * j) * n + i,
                        d * (t / (_mm_set1_pd(p.tj2) * a) + t / (_mm_set1_pd(p.c2) * b)));
          g0 = g0 + d * t / (_mm_set1_pd(p.c3) * b);
        }
      }
      if (gradient) _mm_storeu_pd(gradient + i, g0);
      __m128d tm = one;
      if (model.triplet) {
        const size_t k = 1 + 2 * model.components;
        alignas(16) double lane[2];
        _mm_store_pd(lane, t);
        const __m128d e = _mm_set_pd(std::exp(-lane[1] / terms.tt), std::exp(-lane[0] / terms.tt));
        tm = one - _mm_set1_pd(terms.tf) * (one - e);
        if (gradient) {
          _mm_storeu_pd(gradient + k * n + i, _mm_xor_pd(sign, one - e) * sum);
          _mm_storeu_pd(gradient + (k + 1) * n + i,
                        _mm_set1_pd(-terms.tf) * e * t / _mm_set1_pd(terms.tt * terms.tt) * sum);
        }
      }
      if (gradient)
        for (int j = 0; j < 2 * model.components + 1; ++j)
          _mm_storeu_pd(gradient + j * n + i, _mm_loadu_pd(gradient + j * n + i) * tm);
      _mm_storeu_pd(gm + i, one + tm * sum);
    }
#endif
    double point[kMostQuantities];
    for (; i < n; ++i) {
      gm[i] = Value(terms, tau[i], gradient ? point : nullptr);
      for (size_t r = 0; gradient && r < m; ++r) gradient[r * n + i] = point[r];
    }
  }

  // The ratios x[i] * y[i] / gm[i] (y null: x[i] * x[i] / gm[i]) of all points.
  void Ratios(const double* x, const double* y, const double* gm, double* out) const {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= n; i += 2) {
      const __m128d a = _mm_loadu_pd(x + i), b = y ? _mm_loadu_pd(y + i) : a;
      _mm_storeu_pd(out + i, a * b / _mm_loadu_pd(gm + i));
    }
#endif
    for (; i < n; ++i) out[i] = x[i] * (y ? y[i] : x[i]) / gm[i];
  }

  // Work rows of one pass, taken once.
  struct Work {
    std::vector<double> gm, residual, gradient, ratio;
  };

  double Chi2(const std::vector<double>& q, Terms& terms, Work& work) const {
    Prepare(q, terms);
    double s = 0;
    size_t k = 0;
    if (plain) {
      for (size_t i = 0; i < n; ++i) {
        const double gm = Value(terms, tau[i], nullptr);
        if (!(gm > 0)) continue;
        s += (g[i] - gm) * (g[i] - gm) / gm;
        ++k;
      }
    } else {
      Values(terms, work.gm.data(), nullptr);
      for (size_t i = 0; i < n; ++i) work.residual[i] = g[i] - work.gm[i];
      Ratios(work.residual.data(), nullptr, work.gm.data(), work.ratio.data());
      for (size_t i = 0; i < n; ++i) {
        if (!(work.gm[i] > 0)) continue;
        s += work.ratio[i];
        ++k;
      }
    }
    return k ? s / k : 1.7e308;
  }

  bool Allowed(size_t index, double v) const {
    if (index == 0) return v > 0.5 && v < 20;
    if (model.triplet && index == Size() - 1) return v >= 0.1 * tauS;
    return v >= 0;
  }

  // Levenberg-Marquardt with weights 1/G; returns the final chi^2.
  double Run(std::vector<double>& q) const {
    const size_t m = Size();
    std::vector<double> alpha(m * m), beta(m), damped(m * m), step(m), grad(m), trial(m);
    Terms terms;
    Work work;
    if (!plain) {
      work.gm.resize(n);
      work.residual.resize(n);
      work.gradient.resize(n * m);
      work.ratio.resize(n * (m + m * (m + 1) / 2));
    }
    double chi2 = Chi2(q, terms, work);
    double damping = 10;
    int accepted = 0;
    for (;;) {
      std::fill(alpha.begin(), alpha.end(), 0.0);
      std::fill(beta.begin(), beta.end(), 0.0);
      Prepare(q, terms);
      if (plain) {
        for (size_t i = 0; i < n; ++i) {
          const double gm = Value(terms, tau[i], grad.data());
          if (!(gm > 0)) continue;
          // alpha is symmetric: its upper half is summed and mirrored below.
          for (size_t r = 0; r < m; ++r) {
            beta[r] += (g[i] - gm) * grad[r] / gm;
            for (size_t c = r; c < m; ++c) alpha[r * m + c] += grad[r] * grad[c] / gm;
          }
        }
      } else {
        // Every point's terms first, two points at a time; then the sums in
        // point order, as the plain loop adds them.
        const double* gm = work.gm.data();
        Values(terms, work.gm.data(), work.gradient.data());
        for (size_t i = 0; i < n; ++i) work.residual[i] = g[i] - gm[i];
        const double* gr = work.gradient.data();
        double* ratio = work.ratio.data();
        for (size_t r = 0; r < m; ++r) Ratios(work.residual.data(), gr + r * n, gm, ratio + r * n);
        size_t column = m;
        for (size_t r = 0; r < m; ++r)
          for (size_t c = r; c < m; ++c, ++column) Ratios(gr + r * n, gr + c * n, gm, ratio + column * n);
        for (size_t i = 0; i < n; ++i) {
          if (!(gm[i] > 0)) continue;
          for (size_t r = 0; r < m; ++r) beta[r] += ratio[r * n + i];
          size_t pair = m;
          for (size_t r = 0; r < m; ++r)
            for (size_t c = r; c < m; ++c, ++pair) alpha[r * m + c] += ratio[pair * n + i];
        }
      }
      for (size_t r = 1; r < m; ++r)
        for (size_t c = 0; c < r; ++c) alpha[r * m + c] = alpha[c * m + r];
      bool improved = false;
      while (!improved) {
        if (damping > 1e20) return chi2;
        damped = alpha;
        for (size_t r = 0; r < m; ++r) damped[r * m + r] *= 1 + damping;
        if (EquationSolver::Solve(damped.data(), beta.data(), step.data(), m) != EquationSolver::kSolved) return chi2;
        for (size_t r = 0; r < m; ++r) trial[r] = Allowed(r, q[r] + step[r]) ? q[r] + step[r] : q[r];
        const double c = Chi2(trial, terms, work);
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
  // The two-lane loops keep a point's quantities on the stack.
  const bool few = 1 + 2 * static_cast<size_t>(model.components) + 2 <= PreFit::kMostQuantities;
  PreFit fit{model, tau, g, n, tauS, plain || !few};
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
