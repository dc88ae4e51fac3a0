#pragma once
// Dense matrices and vectors of doubles for the curve fits and splines.
// A matrix is a two-dimensional array, rows first, whose new elements are
// filled with its fill value; reading outside gives the fill value, writing
// outside is refused. Failures are HRESULT-style codes recorded for the
// calling thread in the error registry; nothing is thrown or shown.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "platform/com/HResult.h"

constexpr LONG kErrSingularMatrix = static_cast<LONG>(0x80152001);

class CMatrix : public CTypedArray<double> {
 public:
  explicit CMatrix(double fill = 0.0) {
    m_fill = fill;
    m_doFill = 1;
  }
  // rows x columns elements of the fill value; 0 when memory runs out.
  int SetSize(int rows, int columns) { return Create(sizeof(double), 2, rows, columns); }
  int GetRows() const { return GetDimensionCount() == 2 ? GetDimension(0) : 0; }
  int GetColumns() const { return GetDimensionCount() == 2 ? GetDimension(1) : 0; }
  double* Row(int row) const { return static_cast<double**>(GetAccessRoot())[row]; }
};

using CVector = CDynArray<double>;

double MatrixGetAt(const CMatrix& matrix, int row, int column);
BOOL MatrixSetAt(CMatrix& matrix, int row, int column, double value);
HRESULT MultiplyMatrixVector(CVector& result, const CMatrix& matrix, const CVector& vector);
HRESULT AddVectors(CVector& result, const CVector& a, const CVector& b);
// In place, by Gauss-Jordan elimination with full pivoting.
HRESULT MatrixInverse(CMatrix& matrix);
// matrix^-1 x vector; the matrix is unchanged.
HRESULT SolveLinearSystem(CVector& result, const CMatrix& matrix, const CVector& vector);

// A table of `rows` row pointers, each row holding `columns` doubles, in one
// block (free with FreeRowTable); null when memory runs out.
double** AllocRowTable(int rows, int columns);
void FreeRowTable(double** table);
// Rows 0, 1, 2 of `diagonals`: sub-diagonal, diagonal, super-diagonal of n
// entries each; rhs holds the right-hand side and receives the solution.
// With `factorise` the rows are factorised first, else an earlier
// factorisation of them is reused. 0, 1 for n < 2, 5 for a vanishing pivot.
int SolveTridiagonal(int n, double** diagonals, double* rhs, BOOL factorise);
