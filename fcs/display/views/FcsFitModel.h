#pragma once
// CFcsFitModel: the diffusion model of an entry's design fit parameters,
// as the fit views draw it over the correlation curve and the report
// prints it:
//   G(tau) = 1 + (1/N) (1 + T/(1-T) exp(-tau/tauT)) sum_j f_j /
//            ((1 + tau/tauD_j) sqrt(1 + tau/(S^2 tauD_j)))
// with up to 3 components (a stored count outside is clamped; a design
// without components is 1 everywhere) and the triplet factor 1 without
// triplet. Times in seconds, fractions as
// fractions. Plain value type.
#include <vector>

#include "platform/base/WinTypes.h"

class IFcsData;

class CFcsFitModel {
 public:
  int m_components = 1;
  BOOL m_triplet = FALSE;
  double m_particles = 1.0;
  double m_structure = 5.0;
  double m_fraction[3] = {1.0, 0.0, 0.0};
  double m_diffusionTime[3] = {1e-4, 1e-4, 1e-4};
  double m_tripletFraction = 0.0;
  double m_tripletLifetime = 1e-6;

  // The design parameters of the entry; the count is clamped to 0..3.
  void ReadDesign(IFcsData& data, int g, int repeat);
  // The results of the entry's fit; their count is clamped to 1..3.
  void ReadFit(IFcsData& data, int g, int repeat);
  // TRUE when the parameters give a model: diffusion times of the used
  // components (the first one always), N and (with triplet) the lifetime at least 1e-20, and a
  // triplet fraction below 1.
  BOOL IsValid() const;
  // G(tau); FALSE when a factor of a component term falls below 1e-20.
  BOOL Evaluate(double tau, double& value) const;

  // The fit curve of an entry with a successful design fit (state 1):
  // the model at the lag times of its design range (start to end, the end
  // cut to the last point of the curve). The arrays are new, freed by the
  // caller with delete[]; 0 and both null when there is no curve.
  static int BuildFitCurve(IFcsData& data, int g, int repeat, double** values, double** lagTimes);
  // The same over a curve the caller has (count lag times): the model at
  // the points first .. first + n - 1 of the entry's design range, n
  // returned (0: no successful fit, an empty range or no model there).
  static int EvaluateDesignRange(IFcsData& data, int g, int repeat, const double* lagTimes, int count, int& first,
                                 std::vector<double>& model);
};
