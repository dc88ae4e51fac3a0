#include "fcs/correlator/core/DiffusionModel.h"

#include <cmath>

namespace correlix {

double DiffusionModel::DependentFraction(const double* p, int dependent) const {
  long double rest = 1;
  for (int j = 0; j < components; ++j)
    if (j != dependent) rest -= p[Fraction(j)];
  return static_cast<double>(rest);
}

namespace {

// The per-component quantities of one parameter vector, in extended
// precision, formed once for all lags.
struct Prepared {
  int components = 0;
  long double f[3], tj[3], s2tj[3];
  bool triplet = false;
  long double t = 0, tt = 0;
  double n = 1;
};

Prepared Prepare(const DiffusionModel& model, const double* p, int dependent) {
  Prepared m;
  const long double s2 = static_cast<long double>(p[1]) * p[1];
  m.components = model.components < 3 ? model.components : 3;  // fit types 1 to 6 have at most three
  for (int j = 0; j < m.components; ++j) {
    m.f[j] = j == dependent ? model.DependentFraction(p, dependent) : p[DiffusionModel::Fraction(j)];
    m.tj[j] = p[DiffusionModel::DiffusionTime(j)];
    m.s2tj[j] = s2 * m.tj[j];
  }
  m.triplet = model.triplet;
  if (m.triplet) {
    m.t = p[model.TripletFraction()];
    m.tt = p[model.TripletTime()];
  }
  m.n = p[0];
  return m;
}

double Evaluate(const Prepared& m, double tau) {
  long double d = 0;
  for (int j = 0; j < m.components; ++j) d += m.f[j] / ((1 + tau / m.tj[j]) * std::sqrt(1 + tau / m.s2tj[j]));
  long double tr = 1;
  if (m.triplet) tr = 1 + m.t * std::exp(-tau / m.tt) / (1 - m.t);
  return static_cast<double>(1 + tr * d / m.n);
}

}  // namespace

double DiffusionModel::Evaluate(const double* p, int dependent, double tau) const {
  return correlix::Evaluate(Prepare(*this, p, dependent), tau);
}

void DiffusionModel::Evaluate(const double* p, int dependent, const double* tau, size_t n, double* out) const {
  const Prepared m = Prepare(*this, p, dependent);
  for (size_t i = 0; i < n; ++i) out[i] = correlix::Evaluate(m, tau[i]);
}

}  // namespace correlix
