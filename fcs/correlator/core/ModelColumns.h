#pragma once
// The model over all lags of a fit, keeping each lag's extended-precision
// terms of the last full evaluation, so that a column with one parameter
// changed forms again only what that parameter enters: the particle number
// only the last product, S and a diffusion time only the denominators they
// enter, a fraction only the terms' divisions, the triplet quantities only
// the triplet factor. Every column has the bits of a full
// evaluation at the changed parameters. Buffers are taken once per fit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fcs/correlator/core/DiffusionModel.h"

namespace correlix {

struct DiffusionTerms;

class ModelColumns {
 public:
  static constexpr uint32_t kEveryColumn = ~0u;

  // `asked` has bit k set for each parameter k that Column will be asked
  // for; an evaluation keeps only the terms those columns read (an extended
  // store is not cheap).
  ModelColumns(const DiffusionModel& model, const double* tau, size_t n, uint32_t asked = kEveryColumn);

  // G at the parameters p into out; its terms are kept. With numberColumn,
  // also G at p with the particle number `number` instead, formed from the
  // same terms: the column of the particle number without keeping them.
  void Evaluate(const double* p, int dependent, double* out, double* numberColumn = nullptr, double number = 0);
  // G at p, which differs from the last evaluated vector in parameter
  // `changed` only (one of `asked`); the kept terms stay those of the last
  // evaluation.
  void Column(const double* p, int dependent, int changed, double* out) const;

 private:
  // The loops with the component count and the triplet term fixed, so that
  // the quantities of one vector stay in registers.
  template <int C, bool T>
  void EvaluateFixed(const DiffusionTerms& m, double* out, double* numberColumn, long double inNumber);
  template <int C, bool T>
  void ColumnFixed(const DiffusionTerms& m, int changed, double* out) const;

  DiffusionModel model_;
  const double* tau_;
  size_t n_;
  int components_;
  bool keepDenominators_, keepSums_, keepDecays_, keepTriplets_;
  // Per lag i and component j at [i * 3 + j]: the denominator; per lag: sum
  // of the terms, triplet decay and factor.
  std::vector<long double> denominator_, sum_, decay_, triplet_;
};

}  // namespace correlix
