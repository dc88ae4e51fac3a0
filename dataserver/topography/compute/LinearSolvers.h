#pragma once
// The two small dense solvers of the form fits.
#include "platform/base/WinTypes.h"

// Codes shared by the Gauss-Jordan solver and the Levenberg-Marquardt step.
enum SolverResult : int { kSolverOk = 0, kSolverTooSmall = 1, kSolverNoMemory = 2, kSolverSingular = 3 };

// Gauss-Jordan elimination with full pivoting of the n x n system in `rows`;
// the solution replaces `rhs` and the inverse replaces the matrix.
int SolveGaussJordan(double** rows, double* rhs, int n);
// In-place Cholesky factorisation of the symmetric n x n row-major matrix,
// then forward and back substitution into `rhs`. FALSE when a diagonal
// element is not above 1e-20 before its square root.
BOOL SolveCholesky(int n, double* matrix, double* rhs);
