/*
 * Does the arithmetic on CMatrix and CVector and, separately, on raw tables of row pointers. The
 * HRESULT functions check sizes first, give the result its size and then fill it, recording a
 * failure before they return it. SolveLinearSystem joins two of them: it inverts a private copy
 * and multiplies that by the vector. SolveTridiagonal works outside this scheme on three plain
 * rows, answers with small integers and can keep its factorisation for further right-hand sides.
 */
#include "dataserver/foundation/Matrix.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

namespace {
// Both limits are compared with the pivot's absolute value, not scaled to the size of the other
// elements.
constexpr double kTiny = 1e-300;
constexpr double kPivotLimit = 2.220446e-16;
bool Inside(const CMatrix& m, int row, int column) {
  return row >= 0 && column >= 0 && row < m.GetRows() && column < m.GetColumns();
}
}  // namespace

double MatrixGetAt(const CMatrix& matrix, int row, int column) {
  return Inside(matrix, row, column) ? matrix.Row(row)[column] : matrix.m_fill;
}

BOOL MatrixSetAt(CMatrix& matrix, int row, int column, double value) {
  if (!Inside(matrix, row, column)) return FALSE;
  matrix.Row(row)[column] = value;
  return TRUE;
}

// Zero rows give an empty result before the vector's length is looked at. The result must be a
// different object from the vector, since it is resized and written while the vector is still
// being read.
HRESULT MultiplyMatrixVector(CVector& result, const CMatrix& matrix, const CVector& vector) {
  int rows = matrix.GetRows(), columns = matrix.GetColumns();
  if (rows == 0) {
    result.SetSize(0);
    return S_OK;
  }
  if (vector.GetSize() != columns) return RecordError(E_INVALIDARG);
  if (!result.SetSize(rows)) return RecordOutOfMemory();
  for (int r = 0; r < rows; ++r) {
    double sum = 0;
    const double* row = matrix.Row(r);
    for (int c = 0; c < columns; ++c) sum += row[c] * vector.GetAt(c);
    *result.ElementAt(r) = sum;
  }
  return S_OK;
}

HRESULT AddVectors(CVector& result, const CVector& a, const CVector& b) {
  if (a.GetSize() != b.GetSize()) return RecordError(E_INVALIDARG);
  if (a.GetSize() == 0) {
    result.SetSize(0);
    return S_OK;
  }
  if (!result.SetSize(a.GetSize())) return RecordOutOfMemory();
  for (int i = 0; i < a.GetSize(); ++i) *result.ElementAt(i) = a.GetAt(i) + b.GetAt(i);
  return S_OK;
}

// Once elimination has begun, a singular matrix is reported with the elements already partly
// reduced, so a caller that still needs them must pass a copy, as SolveLinearSystem does.
HRESULT MatrixInverse(CMatrix& matrix) {
  const int n = matrix.GetRows();
  if (n != matrix.GetColumns()) return RecordError(E_INVALIDARG);
  if (n == 0) return S_OK;
  if (n == 1) {
    double& only = matrix.Row(0)[0];
    if (std::fabs(only) < kTiny) return RecordError(kErrSingularMatrix);
    only = 1.0 / only;
    return S_OK;
  }
  std::vector<int> pivotFlags, rowIndex, columnIndex;
  try {
    pivotFlags.assign(static_cast<size_t>(n), 0);
    rowIndex.assign(static_cast<size_t>(n), 0);
    columnIndex.assign(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  auto a = [&](int r, int c) -> double& { return matrix.Row(r)[c]; };
  for (int pass = 0; pass < n; ++pass) {
    // The pivot is the largest element among rows and columns not yet used. Because the comparison
    // is >= and starts at 0, a remainder of zeros still selects a position, and the kTiny test
    // below then reports the matrix as singular.
    double largest = 0;
    int pivotRow = 0, pivotColumn = 0;
    for (int r = 0; r < n; ++r) {
      if (pivotFlags[static_cast<size_t>(r)] == 1) continue;
      for (int c = 0; c < n; ++c) {
        if (pivotFlags[static_cast<size_t>(c)] == 0) {
          if (std::fabs(a(r, c)) >= largest) {
            largest = std::fabs(a(r, c));
            pivotRow = r;
            pivotColumn = c;
          }
        } else if (pivotFlags[static_cast<size_t>(c)] > 1) {
          // A comparison with NaN is false, so a pass over NaN elements can leave pivotColumn at
          // 0. Counting column 0 twice makes its flag 2, which the next pass catches here.
          return RecordError(kErrSingularMatrix);
        }
      }
    }
    ++pivotFlags[static_cast<size_t>(pivotColumn)];
    if (pivotRow != pivotColumn)
      for (int c = 0; c < n; ++c) std::swap(a(pivotRow, c), a(pivotColumn, c));
    rowIndex[static_cast<size_t>(pass)] = pivotRow;
    columnIndex[static_cast<size_t>(pass)] = pivotColumn;
    double pivot = a(pivotColumn, pivotColumn);
    if (std::fabs(pivot) < kTiny) return RecordError(kErrSingularMatrix);
    // The inverse grows in the place of the matrix: writing 1 before the division leaves 1/pivot
    // here, where a separate identity matrix would have held it.
    a(pivotColumn, pivotColumn) = 1.0;
    for (int c = 0; c < n; ++c) a(pivotColumn, c) /= pivot;
    for (int r = 0; r < n; ++r) {
      if (r == pivotColumn) continue;
      double factor = a(r, pivotColumn);
      a(r, pivotColumn) = 0;
      for (int c = 0; c < n; ++c) a(r, c) -= a(pivotColumn, c) * factor;
    }
  }
  // Row swaps of the matrix become column swaps of its inverse, undone last to first. For rows
  // (0,2) and (4,0), pass 0 takes the 4 and swaps the rows, elimination leaves (0.25,0) and
  // (0,0.5), and swapping the columns gives (0,0.25) and (0.5,0).
  for (int pass = n - 1; pass >= 0; --pass) {
    int r = rowIndex[static_cast<size_t>(pass)], c = columnIndex[static_cast<size_t>(pass)];
    if (r == c) continue;
    for (int k = 0; k < n; ++k) std::swap(a(k, r), a(k, c));
  }
  return S_OK;
}

HRESULT SolveLinearSystem(CVector& result, const CMatrix& matrix, const CVector& vector) {
  CMatrix inverse(matrix.m_fill);
  if (!inverse.CopyFrom(&matrix)) return RecordOutOfMemory();
  HRESULT hr = MatrixInverse(inverse);
  if (FAILED(hr)) return hr;
  return MultiplyMatrixVector(result, inverse, vector);
}

// The pointers come first and the doubles follow: with 8-byte pointers a 3 x 4 table takes 3 * (8
// + 32) = 120 bytes, its data starts at byte 24 and table[1] points at the fifth double. A count
// of zero or less also gives null.
double** AllocRowTable(int rows, int columns) {
  if (rows <= 0 || columns <= 0) return nullptr;
  size_t bytes = static_cast<size_t>(rows) * (sizeof(double*) + sizeof(double) * static_cast<size_t>(columns));
  auto** table = static_cast<double**>(std::calloc(1, bytes));
  if (!table) return nullptr;
  auto* data = reinterpret_cast<double*>(table + rows);
  for (int r = 0; r < rows; ++r) table[r] = data + static_cast<size_t>(r) * static_cast<size_t>(columns);
  return table;
}

void FreeRowTable(double** table) { std::free(table); }

// Factorising overwrites sub with multipliers and diag with pivots, so later calls on the same
// rows must pass factorise as FALSE. The elements sub[0] and super[n - 1] are not read. With diag
// 2,3, sub[1] = 1, super[0] = 1 and rhs 4,7, sub[1] becomes 0.5, diag[1] 2.5 and rhs[1] 5, and the
// solution is 1,2.
int SolveTridiagonal(int n, double** diagonals, double* rhs, BOOL factorise) {
  if (n < 2) return 1;
  double* sub = diagonals[0];
  double* diag = diagonals[1];
  double* super = diagonals[2];
  if (factorise) {
    for (int i = 1; i < n; ++i) {
      if (std::fabs(diag[i - 1]) < kPivotLimit) return 5;
      sub[i] /= diag[i - 1];
      diag[i] -= sub[i] * super[i - 1];
    }
    if (std::fabs(diag[n - 1]) < kPivotLimit) return 5;
  } else {
    // A reused factorisation is checked too, before the right-hand side
    // changes: a refused system leaves it as it was.
    for (int i = 0; i < n; ++i)
      if (std::fabs(diag[i]) < kPivotLimit) return 5;
  }
  for (int i = 1; i < n; ++i) rhs[i] -= rhs[i - 1] * sub[i];
  rhs[n - 1] /= diag[n - 1];
  for (int i = n - 2; i >= 0; --i) rhs[i] = (rhs[i] - super[i] * rhs[i + 1]) / diag[i];
  return 0;
}
