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

  // The steps on the quantities themselves, so that loops which keep them in
  // registers take the same operations.
  static long double Lateral(long double itj, double tau) { return 1 + tau * itj; }
  static long double Denominator(long double is2tj, long double lateral, double tau) {
    return lateral * std::sqrt(1 + tau * is2tj);
  }
  static long double Term(double f, long double denominator) { return static_cast<long double>(f) / denominator; }
  static long double Decay(long double itt, double tau) { return std::exp(-tau * itt); }
  static long double Triplet(long double tq, long double decay) { return 1 + tq * decay; }
  static double Value(long double in, long double product) { return static_cast<double>(1 + product * in); }

  long double Lateral(int j, double tau) const { return Lateral(itj[j], tau); }
  long double Denominator(int j, long double lateral, double tau) const {
    return Denominator(is2tj[j], lateral, tau);
  }
  long double Term(int j, long double denominator) const { return Term(f[j], denominator); }
  long double Decay(double tau) const { return Decay(itt, tau); }
  long double Triplet(long double decay) const { return Triplet(tq, decay); }
  double Value(long double product) const { return Value(in, product); }

  double Evaluate(double tau) const {
    long double d = 0;
    for (int j = 0; j < components; ++j) d += Term(j, Denominator(j, Lateral(j, tau), tau));
    const long double tr = triplet ? Triplet(Decay(tau)) : 1;
    return Value(tr * d);
  }
};

}  // namespace correlix
