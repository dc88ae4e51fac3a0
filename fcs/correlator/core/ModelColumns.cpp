#include "fcs/correlator/core/ModelColumns.h"

#include "fcs/correlator/core/DiffusionTerms.h"

namespace correlix {
namespace {

bool Asked(uint32_t asked, int parameter) { return parameter < 32 && (asked >> parameter & 1u) != 0; }

}  // namespace

ModelColumns::ModelColumns(const DiffusionModel& model, const double* tau, size_t n, uint32_t asked)
    : model_(model), tau_(tau), n_(n), components_(model.components < 3 ? model.components : 3) {
  bool fractions = false, otherTimes = false, tripletTerms = false, rest = Asked(asked, 0) || Asked(asked, 1);
  for (int j = 0; j < components_; ++j) {
    fractions = fractions || Asked(asked, DiffusionModel::Fraction(j));
    // A diffusion time's column reads the other components' denominators.
    otherTimes = otherTimes || (components_ > 1 && Asked(asked, DiffusionModel::DiffusionTime(j)));
    rest = rest || Asked(asked, DiffusionModel::Fraction(j)) || Asked(asked, DiffusionModel::DiffusionTime(j));
  }
  if (model.triplet) tripletTerms = Asked(asked, model.TripletFraction()) || Asked(asked, model.TripletTime());
  keepDenominators_ = fractions || otherTimes;
  keepSums_ = Asked(asked, 0) || tripletTerms;
  keepDecays_ = model.triplet && Asked(asked, model.TripletFraction());
  keepTriplets_ = model.triplet && rest;
  denominator_.resize(keepDenominators_ ? 3 * n : 0);
  sum_.resize(keepSums_ ? n : 0);
  decay_.resize(keepDecays_ ? n : 0);
  triplet_.resize(keepTriplets_ ? n : 0);
}

void ModelColumns::Evaluate(const double* p, int dependent, double* out, double* numberColumn, double number) {
  const DiffusionTerms m(model_, p, dependent);
  const long double inNumber = numberColumn ? 1 / static_cast<long double>(number) : 0;
  for (size_t i = 0; i < n_; ++i) {
    const double tau = tau_[i];
    long double d = 0;
    for (int j = 0; j < components_; ++j) {
      const long double q = m.Denominator(j, m.Lateral(j, tau), tau);
      if (keepDenominators_) denominator_[i * 3 + j] = q;
      d += m.Term(j, q);
    }
    if (keepSums_) sum_[i] = d;
    long double tr = 1;
    if (model_.triplet) {
      const long double decay = m.Decay(tau);
      if (keepDecays_) decay_[i] = decay;
      tr = m.Triplet(decay);
      if (keepTriplets_) triplet_[i] = tr;
    }
    const long double product = tr * d;
    out[i] = m.Value(product);
    // The column's last step as DiffusionTerms::Value takes it at 1 / number.
    if (numberColumn) numberColumn[i] = static_cast<double>(1 + product * inNumber);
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
      if (tripletTime) {
        tr = m.Triplet(m.Decay(tau));
      } else if (tripletFraction) {
        tr = m.Triplet(decay_[i]);
      } else {
        tr = triplet_[i];
      }
    }
    out[i] = m.Value(tr * d);
  }
}

}  // namespace correlix
