#pragma once
// CCircleFormFit: a circle fitted to a single-line map (a profile). Start
// values from a least-squares parabola, refinement over every valid sample
// by 100 Levenberg-Marquardt steps, then the profile minus the arc (centred
// at level 2048). Parameters (R, x0, z0), the apex being (x0, z0), in pixel
// units of the X voxel size. Owner: its caller; one thread.
#include "dataserver/topography/compute/CurvedFormFit.h"

class CCircleFormFit : public CCurvedFormFit {
 public:
  static constexpr int kParameterCount = 3;

  // FALSE (curvature 0) when the voxel size is too small, the start system
  // is singular, the profile is flat (then the output holds the profile
  // minus its parabola; IsFlat()) or a refinement step fails.
  BOOL Fit(WORD** output, WORD* const* source, int lines, int samples, const FormFitVoxels& voxels, BOOL invert);
  bool IsFlat() const { return m_flat; }

  double EvaluatePoint(int index, const double* parameters, double* gradient) override;
  // Unweighted sums over every valid sample.
  void AccumulateNormalEquations(double* chi2, int pointCount, double* alpha, double* beta, const double* parameters,
                                 int parameterCount) override {
    CLevenbergMarquardtFitter::AccumulateNormalEquations(chi2, pointCount, alpha, beta, parameters, parameterCount);
  }
  const double* GetParameters() const { return m_parameters; }

 private:
  double m_parameters[kParameterCount] = {};
  std::vector<int> m_valid;  // sample indices of the data points
  bool m_flat = false;
};
