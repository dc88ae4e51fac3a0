#pragma once
// The N component spectra of a lambda stack: the covariance of all pixel
// spectra, its N leading eigenvectors, and the N pixels spanning the largest
// simplex (with the origin) in the space of those eigenvectors. Plain
// functions; the caller supplies the pixels.
#include <vector>

// Eigenvalues (decreasing) and their unit eigenvectors (rows) of a
// symmetric n x n matrix (row-major).
void SymmetricEigen(const std::vector<double>& matrix, int n, std::vector<double>* values,
                    std::vector<std::vector<double>>* vectors);

// Determinant of an n x n matrix (row-major) by elimination with pivoting.
double Determinant(std::vector<double> matrix, int n);

// The growing simplex: rows are the vertices in component space.
class CSimplexSearch {
 public:
  explicit CSimplexSearch(int n);
  // Offers a projected pixel; the row it replaced, or -1.
  int Offer(const std::vector<double>& p);
  const std::vector<double>& Vertices() const { return m_rows; }
  double Volume() const { return m_volume; }

 private:
  void RecomputeCofactors();
  int m_n;
  std::vector<double> m_rows, m_cofactors;
  double m_volume = 0;
};
