#pragma once
// Estimates every fit parameter from the curve: a line fit gives a
// one-component amplitude and diffusion time, and a pre-fit of its own
// (two passes with different spreads of the components' diffusion times)
// refines them. Stateless; runs inside a fit.
#include <cstddef>
#include <vector>

#include "fcs/correlator/core/DiffusionModel.h"

namespace correlix {

class StartValueEstimator {
 public:
  // Estimates in parameter order (DiffusionModel layout). The pre-fit forms
  // its points four at a time where the processor has the wide units;
  // `plain` takes them one by one (the same numbers, kept to compare against).
  static std::vector<double> Estimate(const DiffusionModel& model, const double* tau, const double* g, size_t n,
                                      bool plain = false);
  // Eigenvector of the smallest eigenvalue of a symmetric 3 x 3 matrix.
  static bool SmallestEigenvector(const double m[9], double v[3]);
};

}  // namespace correlix
