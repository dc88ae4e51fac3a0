#pragma once
// The model fit: start values, fraction normalisation, a Levenberg-Marquardt
// optimisation with forward-difference derivatives, and the correlation
// matrix (standard errors on the diagonal, correlation coefficients off it).
// Runs in the caller's thread; only FitData's stop request comes from
// elsewhere. Failures leave their status and text in FitData; nothing is
// shown from here.
#include "fcs/correlator/core/FitData.h"

namespace correlix {

class FitEngine {
 public:
  // True exactly when the fit ends with result code -1.
  static bool Run(FitData& data);
};

}  // namespace correlix
