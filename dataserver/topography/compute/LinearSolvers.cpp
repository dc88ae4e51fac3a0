/*
 * Solves small dense linear systems in place, leaving the solution in b. Gauss-Jordan takes a
 * general matrix as a row table and turns it into its inverse; Cholesky takes a symmetric positive
 * definite one stored row by row and leaves its factor in the lower triangle. Both may fail with
 * matrix and b partly overwritten, so callers needing the input must pass a copy.
 */
#include "dataserver/topography/compute/LinearSolvers.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

int SolveGaussJordan(double** a, double* b, int n) {
  if (n < 2) return kSolverTooSmall;
  std::vector<int> indexColumn, indexRow, pivot;
  try {
    indexColumn.assign(n, 0), indexRow.assign(n, 0), pivot.assign(n, 0);
  } catch (const std::bad_alloc&) {
    return kSolverNoMemory;
  }
  for (int i = 0; i < n; ++i) {
    double largest = 0;
    int row = -1, column = -1;
    for (int j = 0; j < n; ++j) {
      if (pivot[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (pivot[k] == 0) {
          // With >= even a zero entry is chosen, to be refused below as a zero pivot; if all
          // candidates are NaN, column stays -1.
          if (std::fabs(a[j][k]) >= largest) largest = std::fabs(a[j][k]), row = j, column = k;
        } else if (pivot[k] > 1) {
          return kSolverSingular;
        }
      }
    }
    if (column < 0 || ++pivot[column] > 1) return kSolverSingular;
    if (row != column) {
      for (int l = 0; l < n; ++l) std::swap(a[row][l], a[column][l]);
      std::swap(b[row], b[column]);
    }
    indexRow[i] = row, indexColumn[i] = column;
    if (a[column][column] == 0.0) return kSolverSingular;
    const double inverse = 1.0 / a[column][column];
    // The 1 stands for the identity's entry, so the inverse grows in the columns already
    // eliminated.
    a[column][column] = 1.0;
    for (int l = 0; l < n; ++l) a[column][l] *= inverse;
    b[column] *= inverse;
    for (int r = 0; r < n; ++r) {
      if (r == column) continue;
      const double f = a[r][column];
      a[r][column] = 0.0;
      for (int l = 0; l < n; ++l) a[r][l] -= a[column][l] * f;
      b[r] -= b[column] * f;
    }
  }
  // Row swaps left the inverse's columns permuted; undoing them needs the reverse order. b is
  // already in order.
  for (int l = n - 1; l >= 0; --l)
    if (indexRow[l] != indexColumn[l])
      for (int k = 0; k < n; ++k) std::swap(a[k][indexRow[l]], a[k][indexColumn[l]]);
  return kSolverOk;
}

BOOL SolveCholesky(int n, double* m, double* b) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      double sum = m[i * n + j];
      for (int k = 0; k < j; ++k) sum -= m[i * n + k] * m[j * n + k];
      if (i == j) {
        // Also refuses NaN. The bound is absolute, so it depends on the matrix's scale.
        if (!(sum > 1e-20)) return FALSE;
        m[i * n + i] = std::sqrt(sum);
      } else {
        m[i * n + j] = sum / m[j * n + j];
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    double sum = b[i];
    for (int k = 0; k < i; ++k) sum -= m[i * n + k] * b[k];
    b[i] = sum / m[i * n + i];
  }
  // Back substitution reads the factor transposed. For rows (4 2), (2 5) and b = (8, 12) the
  // factor is 2; 1 2, the forward pass gives (4, 4) and this one (1, 2).
  for (int i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int k = i + 1; k < n; ++k) sum -= m[k * n + i] * b[k];
    b[i] = sum / m[i * n + i];
  }
  return TRUE;
}
