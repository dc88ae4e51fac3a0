#pragma once
// The tests' own least-squares solution, independent of the engine's
// normal equations: Householder QR of the rows of A (one row per
// observation, `columns` unknowns) against x.
#include <vector>

namespace calctest {

// The minimiser of |A a - x|; all zero when A has fewer rows than columns
// or a column vanishes during the reduction.
std::vector<double> LeastSquares(std::vector<std::vector<double>> A, std::vector<double> x, int columns);

}  // namespace calctest
