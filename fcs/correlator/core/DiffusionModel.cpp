/*
 * Evaluates the diffusion model at one lag time or many through DiffusionTerms, which is built
 * once per parameter set and reused for the whole array.
 */
#include "fcs/correlator/core/DiffusionModel.h"

#include <cmath>

#include "fcs/correlator/core/DiffusionTerms.h"

namespace correlix {

// Fractions sum to 1: with 0.5 and 0.3 given, the dependent one is 0.2.
double DiffusionModel::DependentFraction(const double* p, int dependent) const {
  long double rest = 1;
  for (int j = 0; j < components; ++j)
    if (j != dependent) rest -= p[Fraction(j)];
  return static_cast<double>(rest);
}

double DiffusionModel::Evaluate(const double* p, int dependent, double tau) const {
  return DiffusionTerms(*this, p, dependent).Evaluate(tau);
}

void DiffusionModel::Evaluate(const double* p, int dependent, const double* tau, size_t n, double* out) const {
  const DiffusionTerms m(*this, p, dependent);
  for (size_t i = 0; i < n; ++i) out[i] = m.Evaluate(tau[i]);
}

}  // namespace correlix
