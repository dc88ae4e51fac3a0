#include "fcs/correlator/core/ModelColumns.h"

#include "fcs/correlator/core/DiffusionTerms.h"

namespace correlix {

ModelColumns::ModelColumns(const DiffusionModel& model, const double* tau, size_t n)
    : model_(model),
      tau_(tau),
      n_(n),
      components_(model.components < 3 ? model.components : 3),
      denominator_(3 * n),
      sum_(n),
      decay_(model.triplet ? n : 0),
      triplet_(model.triplet ? n : 0) {}

void ModelColumns::Evaluate(const double* p, int dependent, double* out) {
  const DiffusionTerms m(model_, p, dependent);
  for (size_t i = 0; i < n_; ++i) {
    const double tau = tau_[i];
    long double d = 0;
    for (int j = 0; j < components_; ++j) {
      const long double q = m.Denominator(j, m.Lateral(j, tau), tau);
      denominator_[i * 3 + j] = q;
      d += m.Term(j, q);
    }
    sum_[i] = d;
    long double tr = 1;
    if (model_.triplet) {
      decay_[i] = m.Decay(tau);
      tr = triplet_[i] = m.Triplet(decay_[i]);
    }
    out[i] = m.Value(tr * d);
  }
}

void ModelColumns::Column(const double* p, int dependent, int changed, double* out) const {
  const DiffusionTerms m(model_, p, dependent);
  const bool structure = changed == 1;
  bool fractions = false;
  int component = -1;  // whose diffusion time changed
  for (int j = 0; j < components_; ++j) {
    if (changed == DiffusionModel::Fraction(j)) fractions = true;
    if (changed == DiffusionModel::DiffusionTime(j)) component = j;
  }
  const bool tripletTime = model_.triplet && changed == model_.TripletTime();
  const bool tripletFraction = model_.triplet && changed == model_.TripletFraction();
  const bool terms = structure || fractions || component >= 0;
  for (size_t i = 0; i < n_; ++i) {
    const double tau = tau_[i];
    // The kept terms are read only where they are used: a load of an
    // extended value is not cheap.
    long double d = 0;
    if (terms) {
      for (int j = 0; j < components_; ++j) {
        const long double q =
            j == component || structure ? m.Denominator(j, m.Lateral(j, tau), tau) : denominator_[i * 3 + j];
        d += m.Term(j, q);
      }
    } else {
      d = sum_[i];
    }
    long double tr = 1;
    if (model_.triplet) {
      tr = triplet_[i];
      if (tripletTime) {
        tr = m.Triplet(m.Decay(tau));
      } else if (tripletFraction) {
        tr = m.Triplet(decay_[i]);
      }
    }
    out[i] = m.Value(tr * d);
  }
}

}  // namespace correlix
