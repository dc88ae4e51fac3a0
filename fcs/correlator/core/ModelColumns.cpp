/*
 * Fills a model curve over n lags, then forms curves that differ in one parameter by reusing
 * stored intermediate terms. The constructor turns the asked bits into keep flags, Evaluate fills
 * the buffers these allow, and Column only reads them. An Evaluate must therefore come before the
 * first Column and again whenever the base vector moves.
 */
#include "fcs/correlator/core/ModelColumns.h"

#include "fcs/correlator/core/DiffusionTerms.h"

namespace correlix {
namespace {

// Shifting a 32-bit value by 32 or more is undefined, so the bound is tested first.
bool Asked(uint32_t asked, int parameter) { return parameter < 32 && (asked >> parameter & 1u) != 0; }

}  // namespace

// The lags are held by pointer and must outlive this object. Components beyond the third are
// dropped, matching the buffer stride and the switches below.
ModelColumns::ModelColumns(const DiffusionModel& model, const double* tau, size_t n, uint32_t asked)
    : model_(model), tau_(tau), n_(n), components_(model.components < 3 ? model.components : 3) {
  // rest marks the columns that leave the triplet factor unchanged and so read it back.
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
  // The decay does not depend on the triplet fraction, so that column alone reuses it.
  keepDecays_ = model.triplet && Asked(asked, model.TripletFraction());
  keepTriplets_ = model.triplet && rest;
  // The stride is 3 whatever the component count: lag 2, component 1 is at 2 * 3 + 1 = 7. Buffers
  // not kept stay empty, so Column must not be called for a parameter left out of asked.
  denominator_.resize(keepDenominators_ ? 3 * n : 0);
  sum_.resize(keepSums_ ? n : 0);
  decay_.resize(keepDecays_ ? n : 0);
  triplet_.resize(keepTriplets_ ? n : 0);
}

// The quantities of one vector as locals, which the compiler keeps in
// registers where it can.
template <int C>
struct Quantities {
  // An array needs at least one element even when C is 0; nothing reads it then.
  static constexpr int kSize = C > 0 ? C : 1;
  long double itj[kSize], is2tj[kSize];
  double f[kSize];
  long double in, tq, itt;

  explicit Quantities(const DiffusionTerms& m) : in(m.in), tq(m.tq), itt(m.itt) {
    for (int j = 0; j < C; ++j) {
      itj[j] = m.itj[j];
      is2tj[j] = m.is2tj[j];
      f[j] = m.f[j];
    }
  }
};

template <int C, bool T>
void ModelColumns::EvaluateFixed(const DiffusionTerms& m, double* out, double* numberColumn, long double inNumber) {
  using D = DiffusionTerms;
  const Quantities<C> k(m);
  for (size_t i = 0; i < n_; ++i) {
    const double tau = tau_[i];
    long double d = 0;
    for (int j = 0; j < C; ++j) {
      const long double q = D::Denominator(k.is2tj[j], D::Lateral(k.itj[j], tau), tau);
      if (keepDenominators_) denominator_[i * 3 + j] = q;
      d += D::Term(k.f[j], q);
    }
    if (keepSums_) sum_[i] = d;
    long double tr = 1;
    if (T) {
      const long double decay = D::Decay(k.itt, tau);
      if (keepDecays_) decay_[i] = decay;
      tr = D::Triplet(k.tq, decay);
      if (keepTriplets_) triplet_[i] = tr;
    }
    const long double product = tr * d;
    out[i] = D::Value(k.in, product);
    // The column's last step as the model takes it at 1 / number.
    if (numberColumn) numberColumn[i] = D::Value(inNumber, product);
  }
}

// m already holds the changed vector. For parameter 0 no flag below is set: sum and triplet factor
// are read back and only k.in differs.
template <int C, bool T>
void ModelColumns::ColumnFixed(const DiffusionTerms& m, int changed, double* out) const {
  using D = DiffusionTerms;
  const Quantities<C> k(m);
  const bool structure = changed == 1;
  // A flag, not an index: every term is divided again with the fractions in m, so more than one
  // may differ.
  bool fractions = false;
  int component = -1;  // whose diffusion time changed
  for (int j = 0; j < C; ++j) {
    if (changed == DiffusionModel::Fraction(j)) fractions = true;
    if (changed == DiffusionModel::DiffusionTime(j)) component = j;
  }
  const bool tripletTime = T && changed == model_.TripletTime();
  const bool tripletFraction = T && changed == model_.TripletFraction();
  const bool terms = structure || fractions || component >= 0;
  for (size_t i = 0; i < n_; ++i) {
    const double tau = tau_[i];
    // The kept terms are read only where they are used: a load of an
    // extended value is not cheap.
    long double d = 0;
    if (terms) {
      for (int j = 0; j < C; ++j) {
        // With two components and the second diffusion time changed, j = 0 reads its kept
        // denominator and j = 1 is formed anew.
        const long double q = j == component || structure
                                  ? D::Denominator(k.is2tj[j], D::Lateral(k.itj[j], tau), tau)
                                  : denominator_[i * 3 + j];
        d += D::Term(k.f[j], q);
      }
    } else {
      d = sum_[i];
    }
    long double tr = 1;
    if (T) {
      if (tripletTime) {
        tr = D::Triplet(k.tq, D::Decay(k.itt, tau));
      } else if (tripletFraction) {
        tr = D::Triplet(k.tq, decay_[i]);
      } else {
        tr = triplet_[i];
      }
    }
    out[i] = D::Value(k.in, tr * d);
  }
}

void ModelColumns::Evaluate(const double* p, int dependent, double* out, double* numberColumn, double number) {
  const DiffusionTerms m(model_, p, dependent);
  // number is read only along with numberColumn, so its default of 0 is never a divisor.
  const long double inNumber = numberColumn ? 1 / static_cast<long double>(number) : 0;
  // Two components with a triplet give 2 * 2 + 1 = 5; the cap of 3 components makes 7 the largest
  // key, left to default.
  switch (components_ * 2 + (model_.triplet ? 1 : 0)) {
    case 0: return EvaluateFixed<0, false>(m, out, numberColumn, inNumber);
    case 1: return EvaluateFixed<0, true>(m, out, numberColumn, inNumber);
    case 2: return EvaluateFixed<1, false>(m, out, numberColumn, inNumber);
    case 3: return EvaluateFixed<1, true>(m, out, numberColumn, inNumber);
    case 4: return EvaluateFixed<2, false>(m, out, numberColumn, inNumber);
    case 5: return EvaluateFixed<2, true>(m, out, numberColumn, inNumber);
    case 6: return EvaluateFixed<3, false>(m, out, numberColumn, inNumber);
    default: return EvaluateFixed<3, true>(m, out, numberColumn, inNumber);
  }
}

void ModelColumns::Column(const double* p, int dependent, int changed, double* out) const {
  const DiffusionTerms m(model_, p, dependent);
  // Must pick the same C and T as Evaluate, whose instance filled the buffers read here.
  switch (components_ * 2 + (model_.triplet ? 1 : 0)) {
    case 0: return ColumnFixed<0, false>(m, changed, out);
    case 1: return ColumnFixed<0, true>(m, changed, out);
    case 2: return ColumnFixed<1, false>(m, changed, out);
    case 3: return ColumnFixed<1, true>(m, changed, out);
    case 4: return ColumnFixed<2, false>(m, changed, out);
    case 5: return ColumnFixed<2, true>(m, changed, out);
    case 6: return ColumnFixed<3, false>(m, changed, out);
    default: return ColumnFixed<3, true>(m, changed, out);
  }
}

}  // namespace correlix
