/*
 * Solves an overdetermined linear system: each column step reflects A so that the entries below
 * its diagonal vanish and applies the same reflection to x, then back substitution reads the
 * unknowns off the upper triangle, last one first. x needs at least as many entries as A has rows.
 */
#include "dataserver/calc/testing/LeastSquaresReference.h"

#include <cmath>

namespace calctest {

std::vector<double> LeastSquares(std::vector<std::vector<double>> A, std::vector<double> x, int columns) {
  const int rows = static_cast<int>(A.size());
  std::vector<double> solution(static_cast<size_t>(columns), 0.0);
  if (rows < columns || columns == 0) return solution;
  for (int k = 0; k < columns; ++k) {
    double norm = 0;
    for (int i = k; i < rows; ++i) norm += A[i][k] * A[i][k];
    norm = std::sqrt(norm);
    if (norm < 1e-12) return std::vector<double>(static_cast<size_t>(columns), 0.0);
    // The sign opposes A[k][k], so the subtraction below adds magnitudes instead of cancelling:
    // for the column (3, 4) norm is 5, alpha is -5 and v[k] becomes 8.
    const double alpha = A[k][k] > 0 ? -norm : norm;
    std::vector<double> v(static_cast<size_t>(rows), 0.0);
    for (int i = k; i < rows; ++i) v[i] = A[i][k];
    v[k] -= alpha;
    double vv = 0;
    for (int i = k; i < rows; ++i) vv += v[i] * v[i];
    for (int j = k; j < columns; ++j) {
      double d = 0;
      for (int i = k; i < rows; ++i) d += v[i] * A[i][j];
      for (int i = k; i < rows; ++i) A[i][j] -= 2 * d / vv * v[i];
    }
    double d = 0;
    for (int i = k; i < rows; ++i) d += v[i] * x[i];
    for (int i = k; i < rows; ++i) x[i] -= 2 * d / vv * v[i];
  }
  for (int k = columns - 1; k >= 0; --k) {
    double sum = x[k];
    for (int j = k + 1; j < columns; ++j) sum -= A[k][j] * solution[j];
    solution[k] = sum / A[k][k];
  }
  return solution;
}

}  // namespace calctest
