/*
 * Solves dense linear systems by scaling the rows, eliminating with row swaps and substituting
 * back. Solve sends sizes one to ten to instances with a constant size and other sizes to
 * SolvePlain; both paths run the same Eliminate on work storage they provide. The solution is
 * written only in the last stage, so a failure status leaves x untouched.
 */
#include "fcs/correlator/core/EquationSolver.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace correlix {

namespace {

// Elimination on the work copies m and r; with N > 0 the size is fixed at
// compile time and the loops unroll, in the same order of operations.
template <size_t N>
int Eliminate(const double* a, const double* b, double* x, size_t size, double* m, double* r) {
  const size_t n = N > 0 ? N : size;
  std::copy(a, a + n * n, m);
  std::copy(b, b + n, r);
  for (size_t i = 0; i < n; ++i) {
    double scale = 0;
    // std::fmax's result (a NaN magnitude leaves the scale), without its call.
    for (size_t j = 0; j < n; ++j) {
      const double v = std::fabs(m[i * n + j]);
      if (v > scale) scale = v;
    }
    // A row of zeros has no usable divisor. Scaling the others to a largest magnitude of 1 keeps a
    // row with large coefficients from winning the pivot choice by its units alone.
    if (scale == 0 || !std::isfinite(scale)) return EquationSolver::kSingular;
    for (size_t j = 0; j < n; ++j) m[i * n + j] /= scale;
    r[i] /= scale;
  }
  for (size_t col = 0; col < n; ++col) {
    // For rows (2 4 | 10) and (1 1 | 3), scaling gives (0.5 1 | 2.5) and (1 1 | 3), so the second
    // row becomes the pivot and x ends as (1, 2).
    size_t pivot = col;
    for (size_t i = col + 1; i < n; ++i)
      if (std::fabs(m[i * n + col]) > std::fabs(m[pivot * n + col])) pivot = i;
    const double p = m[pivot * n + col];
    if (p == 0 || !std::isfinite(p)) return EquationSolver::kSingular;
    if (pivot != col) {
      for (size_t j = 0; j < n; ++j) std::swap(m[pivot * n + j], m[col * n + j]);
      std::swap(r[pivot], r[col]);
    }
    for (size_t j = col; j < n; ++j) m[col * n + j] /= p;
    r[col] /= p;
    for (size_t i = col + 1; i < n; ++i) {
      const double f = m[i * n + col];
      if (f == 0) continue;
      for (size_t j = col; j < n; ++j) m[i * n + j] -= f * m[col * n + j];
      r[i] -= f * r[col];
    }
  }
  // Each pivot row was divided by its pivot, so the diagonal counts as 1 and no division is left.
  // The index is unsigned, hence the test before the decrement.
  for (size_t i = n; i-- > 0;) {
    double s = r[i];
    for (size_t j = i + 1; j < n; ++j) s -= m[i * n + j] * x[j];
    x[i] = s;
  }
  return EquationSolver::kSolved;
}

template <size_t N>
int Fixed(const double* a, const double* b, double* x) {
  double m[N * N], r[N];
  return Eliminate<N>(a, b, x, N, m, r);
}

}  // namespace

int EquationSolver::SolvePlain(const double* a, const double* b, double* x, size_t n) {
  // The fit's systems (at most ten unknowns) are solved on the stack.
  constexpr size_t kSmall = 10;
  double smallM[kSmall * kSmall], smallR[kSmall];
  std::vector<double> largeM, largeR;
  double* m = smallM;
  double* r = smallR;
  if (n > kSmall) {
    try {
      largeM.resize(n * n);
      largeR.resize(n);
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
    m = largeM.data();
    r = largeR.data();
  }
  return Eliminate<0>(a, b, x, n, m, r);
}

int EquationSolver::Solve(const double* a, const double* b, double* x, size_t n) {
  switch (n) {
    case 1: return Fixed<1>(a, b, x);
    case 2: return Fixed<2>(a, b, x);
    case 3: return Fixed<3>(a, b, x);
    case 4: return Fixed<4>(a, b, x);
    case 5: return Fixed<5>(a, b, x);
    case 6: return Fixed<6>(a, b, x);
    case 7: return Fixed<7>(a, b, x);
    case 8: return Fixed<8>(a, b, x);
    case 9: return Fixed<9>(a, b, x);
    case 10: return Fixed<10>(a, b, x);
    default: return SolvePlain(a, b, x, n);
  }
}

}  // namespace correlix
