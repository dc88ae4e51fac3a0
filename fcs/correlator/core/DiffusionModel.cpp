#include "fcs/correlator/core/DiffusionModel.h"

#include <cmath>

namespace correlix {

double DiffusionModel::DependentFraction(const double* p, int dependent) const {
  long double rest = 1;
  for (int j = 0; j < components; ++j)
    if (j != dependent) rest -= p[Fraction(j)];
  return static_cast<double>(rest);
}

double DiffusionModel::Evaluate(const double* p, int dependent, double tau) const {
  const long double s2 = static_cast<long double>(p[1]) * p[1];
  long double d = 0;
  for (int j = 0; j < components; ++j) {
    const long double f = j == dependent ? DependentFraction(p, dependent) : p[Fraction(j)];
    const long double tj = p[DiffusionTime(j)];
    d += f / ((1 + tau / tj) * std::sqrt(1 + tau / (s2 * tj)));
  }
  long double tr = 1;
  if (triplet) {
    const long double t = p[TripletFraction()];
    tr = 1 + t * std::exp(-tau / static_cast<long double>(p[TripletTime()])) / (1 - t);
  }
  return static_cast<double>(1 + tr * d / p[0]);
}

void DiffusionModel::Evaluate(const double* p, int dependent, const double* tau, size_t n, double* out) const {
  for (size_t i = 0; i < n; ++i) out[i] = Evaluate(p, dependent, tau[i]);
}

}  // namespace correlix
