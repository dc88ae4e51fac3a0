#pragma once
// The model's per-component quantities of one parameter vector, in extended
// precision, and the steps of one lag's value. Shared by the plain model and
// by the fit's cached columns, which must give the same bits.
#include <cmath>

#include "fcs/correlator/core/DiffusionModel.h"

namespace correlix {

struct DiffusionTerms {
  int components = 0;
  // A fraction is a double (a parameter or the dependent one's sum), kept so:
  // its load is cheaper than an extended one's and gives the same value.
  double f[3];
  long double itj[3], is2tj[3];  // 1 / tau_j, 1 / (S^2 tau_j)
  bool triplet = false;
  long double tq = 0, itt = 0;  // T / (1 - T), 1 / tau_T
  long double in = 1;           // 1 / N

  DiffusionTerms(const DiffusionModel& model, const double* p, int dependent) {
    const long double s2 = static_cast<long double>(p[1]) * p[1];
    components = model.components < 3 ? model.components : 3;  // fit types 1 to 6 have at most three
    for (int j = 0; j < components; ++j) {
      f[j] = j == dependent ? model.DependentFraction(p, dependent) : p[DiffusionModel::Fraction(j)];
      const long double tj = p[DiffusionModel::DiffusionTime(j)];
      itj[j] = 1 / tj;
      is2tj[j] = 1 / (s2 * tj);
    }
    triplet = model.triplet;
    if (triplet) {
      const long double t = p[model.TripletFraction()];
      tq = t / (1 - t);
      itt = 1 / static_cast<long double>(p[model.TripletTime()]);
    }
    in = 1 / static_cast<long double>(p[0]);
  }

  long double Lateral(int j, double tau) const { return 1 + tau * itj[j]; }
  long double Denominator(int j, long double lateral, double tau) const {
    return lateral * std::sqrt(1 + tau * is2tj[j]);
  }
  long double Term(int j, long double denominator) const { return static_cast<long double>(f[j]) / denominator; }
  long double Decay(double tau) const { return std::exp(-tau * itt); }
  long double Triplet(long double decay) const { return 1 + tq * decay; }
  double Value(long double product) const { return static_cast<double>(1 + product * in); }

  double Evaluate(double tau) const {
    long double d = 0;
    for (int j = 0; j < components; ++j) d += Term(j, Denominator(j, Lateral(j, tau), tau));
    const long double tr = triplet ? Triplet(Decay(tau)) : 1;
    return Value(tr * d);
  }
};

}  // namespace correlix
