#include "fcs/correlator/core/EquationSolver.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace correlix {

int EquationSolver::Solve(const double* a, const double* b, double* x, size_t n) {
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
  std::copy(a, a + n * n, m);
  std::copy(b, b + n, r);
  for (size_t i = 0; i < n; ++i) {
    double scale = 0;
    for (size_t j = 0; j < n; ++j) scale = std::fmax(scale, std::fabs(m[i * n + j]));
    if (scale == 0 || !std::isfinite(scale)) return kSingular;
    for (size_t j = 0; j < n; ++j) m[i * n + j] /= scale;
    r[i] /= scale;
  }
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    for (size_t i = col + 1; i < n; ++i)
      if (std::fabs(m[i * n + col]) > std::fabs(m[pivot * n + col])) pivot = i;
    const double p = m[pivot * n + col];
    if (p == 0 || !std::isfinite(p)) return kSingular;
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
  for (size_t i = n; i-- > 0;) {
    double s = r[i];
    for (size_t j = i + 1; j < n; ++j) s -= m[i * n + j] * x[j];
    x[i] = s;
  }
  return kSolved;
}

}  // namespace correlix
