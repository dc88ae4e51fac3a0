#pragma once
// CSphereFormFit: a sphere fitted to a height map. Start values from a
// least-squares paraboloid, refinement on block-reduced data by 20
// Levenberg-Marquardt steps, then the map minus the sphere (centred at
// level 2048) into the output. Parameters (R, x0, y0, z0), the apex being
// (x0, y0, z0), in pixel units. Owner: its caller; one thread.
#include "dataserver/topography/compute/CurvedFormFit.h"

class CSphereFormFit : public CCurvedFormFit {
 public:
  static constexpr int kParameterCount = 4;

  // FALSE (curvature 0) when the voxel sizes are too small, the start system
  // is singular, the surface is flat (then the output holds the map minus
  // its paraboloid) or a refinement step fails.
  BOOL Fit(WORD** output, WORD* const* source, int lines, int samples, const FormFitVoxels& voxels, BOOL invert);
  // The reduction and the refinement from the start values in `parameters`.
  BOOL FitSphereToPoints(double* parameters, WORD* const* source, int lines, int samples, double zs, bool centreAbove);

  double EvaluatePoint(int index, const double* parameters, double* gradient) override;

  const double* GetParameters() const { return m_parameters; }

 private:
  double m_parameters[kParameterCount] = {};
};
