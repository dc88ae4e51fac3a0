#pragma once
// Gaussian elimination with scaled partial pivoting for the fit engine's
// small dense systems. Stateless.
#include <cstddef>

namespace correlix {

class EquationSolver {
 public:
  static constexpr int kSolved = 0;
  static constexpr int kNoMemory = -1;
  static constexpr int kSingular = -2;
  // Solves a x = b for an n x n row-major matrix; a and b are not changed.
  // Sizes up to ten take a form with the size fixed at compile time, whose
  // results have the bits of the plain form.
  static int Solve(const double* a, const double* b, double* x, size_t n);
  static int SolvePlain(const double* a, const double* b, double* x, size_t n);
};

}  // namespace correlix
