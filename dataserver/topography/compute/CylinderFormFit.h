#pragma once
// CCylinderFormFit: a cylinder fitted to a height map. Start values from
// parabolas along the lines and the columns, refinement on block-reduced
// data by 20 Levenberg-Marquardt steps, then the map minus the cylinder
// (centred at level 2048) into the output. Parameters (R, d0, z0, tilt,
// rotation): along = sin(rotation) x + cos(rotation) y, across =
// cos(rotation) x - sin(rotation) y; the axis rises by tilt; d0 is the axis
// offset across, z0 the apex height; pixel units, radians.
// Owner: its caller; one thread.
#include "dataserver/topography/compute/CurvedFormFit.h"

class CCylinderFormFit : public CCurvedFormFit {
 public:
  static constexpr int kParameterCount = 5;

  // FALSE (curvature 0) when the voxel sizes are too small, a start system
  // is singular or a refinement step fails.
  BOOL Fit(WORD** output, WORD* const* source, int lines, int samples, const FormFitVoxels& voxels, BOOL invert);
  // Start values into `parameters` (and the orientation); FALSE when no
  // parabola or line could be solved.
  BOOL FindStartValues(double* parameters, WORD* const* source, int lines, int samples, double zs);
  BOOL FitCylinderToPoints(double* parameters, WORD* const* source, int lines, int samples, double zs,
                           bool centreAbove);

  double EvaluatePoint(int index, const double* parameters, double* gradient) override;
  const double* GetParameters() const { return m_parameters; }

 private:
  double m_parameters[kParameterCount] = {};
};
