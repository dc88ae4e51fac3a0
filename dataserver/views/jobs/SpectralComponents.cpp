/*
 * Numerics for picking component spectra: a symmetric eigensolver, a determinant, and a search
 * that keeps the n offered points spanning the largest simplex with the origin. The search works
 * on a stream: Offer tests one point against the current vertices by means of stored cofactors,
 * and RecomputeCofactors, which relies on Determinant, refreshes them after a vertex changes.
 * SymmetricEigen stands apart and shares no state with the search.
 */
#include "dataserver/views/jobs/SpectralComponents.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

void SymmetricEigen(const std::vector<double>& matrix, int n, std::vector<double>* values,
                    std::vector<std::vector<double>>* vectors) {
  // Cyclic Jacobi rotations: exact enough and robust for the few channels
  // of a lambda stack.
  std::vector<double> a = matrix, v(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i) * n + i] = 1.0;
  auto at = [n](std::vector<double>& m, int r, int c) -> double& { return m[static_cast<size_t>(r) * n + c]; };
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) off += at(a, p, q) * at(a, p, q);
    // The sum of squares above the diagonal measures what is left to remove; the limit is
    // absolute, so matrices of large values may run all 100 sweeps.
    if (off < 1e-30) break;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        const double apq = at(a, p, q);
        if (std::fabs(apq) < 1e-300) continue;
        const double theta = (at(a, q, q) - at(a, p, p)) / (2 * apq);
        // The smaller root is taken, so the rotation stays within 45 degrees. For {2, 1; 1, 2}
        // theta is 0, t is 1, and the diagonal becomes 1 and 3.
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < n; ++k) {
          const double akp = at(a, k, p), akq = at(a, k, q);
          at(a, k, p) = c * akp - s * akq;
          at(a, k, q) = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = at(a, p, k), aqk = at(a, q, k);
          at(a, p, k) = c * apk - s * aqk;
          at(a, q, k) = s * apk + c * aqk;
        }
        for (int k = 0; k < n; ++k) {
          const double vkp = at(v, k, p), vkq = at(v, k, q);
          at(v, k, p) = c * vkp - s * vkq;
          at(v, k, q) = s * vkp + c * vkq;
        }
      }
  }
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return at(a, x, x) > at(a, y, y); });
  values->assign(static_cast<size_t>(n), 0.0);
  vectors->assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 0.0));
  for (int i = 0; i < n; ++i) {
    (*values)[i] = at(a, order[i], order[i]);
    // Eigenvectors are the columns of v; they are copied out as rows, in the order of the sorted
    // values.
    for (int k = 0; k < n; ++k) (*vectors)[i][k] = at(v, k, order[i]);
  }
}

double Determinant(std::vector<double> m, int n) {
  double det = 1;
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(m[static_cast<size_t>(r) * n + col]) > std::fabs(m[static_cast<size_t>(pivot) * n + col])) pivot = r;
    const double top = m[static_cast<size_t>(pivot) * n + col];
    if (top == 0) return 0;
    // Each row swap flips the sign. For {0, 2; 3, 4} the rows swap, the pivots are 3 and 2, and
    // the result is -6.
    if (pivot != col) {
      for (int k = 0; k < n; ++k) std::swap(m[static_cast<size_t>(pivot) * n + k], m[static_cast<size_t>(col) * n + k]);
      det = -det;
    }
    det *= top;
    for (int r = col + 1; r < n; ++r) {
      const double f = m[static_cast<size_t>(r) * n + col] / top;
      for (int k = col; k < n; ++k) m[static_cast<size_t>(r) * n + k] -= f * m[static_cast<size_t>(col) * n + k];
    }
  }
  return det;
}

CSimplexSearch::CSimplexSearch(int n)
    : m_n(n), m_rows(static_cast<size_t>(n) * n, 0.0), m_cofactors(static_cast<size_t>(n) * n, 0.0) {}

void CSimplexSearch::RecomputeCofactors() {
  const int n = m_n;
  if (n == 1) {
    m_cofactors[0] = 1;
    return;
  }
  std::vector<double> minor(static_cast<size_t>(n - 1) * (n - 1));
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      size_t w = 0;
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
          if (r != j && c != k) minor[w++] = m_rows[static_cast<size_t>(r) * n + c];
      // Cofactors of row j do not depend on row j, so the determinant with p in that row is just
      // their dot product with p.
      m_cofactors[static_cast<size_t>(j) * n + k] = ((j + k) % 2 ? -1.0 : 1.0) * Determinant(minor, n - 1);
    }
}

int CSimplexSearch::Offer(const std::vector<double>& p) {
  const int n = m_n;
  if (m_volume == 0) {
    // The first pixels fill the empty vertex rows.
    for (int j = 0; j < n; ++j) {
      const auto row = m_rows.begin() + static_cast<long>(j) * n;
      if (std::all_of(row, row + n, [](double x) { return x == 0; })) {
        std::copy(p.begin(), p.begin() + n, row);
        RecomputeCofactors();
        break;
      }
    }
  }
  int best = 0;
  double largest = -1;
  for (int j = 0; j < n; ++j) {
    double d = 0;
    for (int k = 0; k < n; ++k) d += m_cofactors[static_cast<size_t>(j) * n + k] * p[k];
    if (std::fabs(d) > largest) largest = std::fabs(d), best = j;
  }
  // A tie keeps the earlier vertex. With n = 2 and rows (3, 0), (1, 2) the volume is 6; (0, 4)
  // gives -4 and 12, so it replaces row 1 and the volume becomes 12.
  if (largest <= m_volume) return -1;
  std::copy(p.begin(), p.begin() + n, m_rows.begin() + static_cast<long>(best) * n);
  RecomputeCofactors();
  m_volume = largest;
  return best;
}
