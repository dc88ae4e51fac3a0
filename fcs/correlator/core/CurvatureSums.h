#pragma once
// alpha (upper half, mirrored) and beta of the Marquardt fit from the
// Jacobian kept by columns. Each sum runs over the points in order, so the
// form with the parameter count fixed at compile time, whose sums stay in
// registers, gives the bits of the plain loop.
#include <cstddef>

namespace correlix {

constexpr int kMostCurvatureParameters = 10;

// The plain loop; `columns` is m when m is known only at run time.
template <int M = 0>
void CurvatureSums(const double* jacobian, size_t n, const double* y, const double* g, const double* w, int columns,
                   double* alpha, double* beta) {
  const int m = M > 0 ? M : columns;
  double a[kMostCurvatureParameters * kMostCurvatureParameters] = {}, b[kMostCurvatureParameters] = {};
  for (size_t t = 0; t < n; ++t) {
    if (!(w[t] > 0)) continue;
    // A unit weight's reciprocal is 1 exactly: its division is left out.
    const double r = y[t] - g[t], iw = w[t] == 1 ? 1.0 : 1 / w[t];
    for (int j = 0; j < m; ++j) {
      const double wj = jacobian[static_cast<size_t>(j) * n + t] * iw;
      b[j] += r * wj;
      for (int k = j; k < m; ++k) a[j * m + k] += wj * jacobian[static_cast<size_t>(k) * n + t];
    }
  }
  for (int j = 0; j < m; ++j) {
    beta[j] = b[j];
    for (int k = j; k < m; ++k) alpha[j * m + k] = alpha[k * m + j] = a[j * m + k];
  }
}

// The form for m, or the plain loop beyond the fixed forms.
inline void CurvatureSumsFor(const double* jacobian, size_t n, const double* y, const double* g, const double* w,
                             int m, double* alpha, double* beta) {
  switch (m) {
    case 1: return CurvatureSums<1>(jacobian, n, y, g, w, m, alpha, beta);
    case 2: return CurvatureSums<2>(jacobian, n, y, g, w, m, alpha, beta);
    case 3: return CurvatureSums<3>(jacobian, n, y, g, w, m, alpha, beta);
    case 4: return CurvatureSums<4>(jacobian, n, y, g, w, m, alpha, beta);
    case 5: return CurvatureSums<5>(jacobian, n, y, g, w, m, alpha, beta);
    case 6: return CurvatureSums<6>(jacobian, n, y, g, w, m, alpha, beta);
    case 7: return CurvatureSums<7>(jacobian, n, y, g, w, m, alpha, beta);
    case 8: return CurvatureSums<8>(jacobian, n, y, g, w, m, alpha, beta);
    case 9: return CurvatureSums<9>(jacobian, n, y, g, w, m, alpha, beta);
    default: return CurvatureSums<>(jacobian, n, y, g, w, m, alpha, beta);
  }
}

}  // namespace correlix
