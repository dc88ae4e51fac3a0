#pragma once
// CCurvedFormFit: what the sphere, cylinder and circle fits share: the
// source map's line table and size, the height of one level in pixel units
// (zs), the orientation flag (set: the centre or axis lies above the apex)
// and the curvature of the last successful fit. Coordinates are pixel
// indices; heights are level x zs. Owner: its caller; one thread.
#include <vector>

#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/LevenbergMarquardtFitter.h"

// The X and Y voxel sizes (metres) and the level height (metres per level).
struct FormFitVoxels {
  double x = 0, y = 0, level = 0;
};

// A point of the reduced data: mean column and row, height in pixel units,
// weight (valid pixels / block area).
struct ReducedPoint {
  double x, y, z, w;
};

class CCurvedFormFit : public CLevenbergMarquardtFitter {
 public:
  static constexpr int kMaxReducedPoints = 10000;

  double GetCurvature() const { return m_curvature; }
  bool IsCentreAbove() const { return m_centreAbove; }

 protected:
  void SetSource(WORD* const* source, int lines, int samples) {
    m_source = source, m_lines = lines, m_samples = samples;
  }
  // Reduces the valid pixels to at most kMaxReducedPoints block means;
  // FALSE when nothing valid remains.
  BOOL ReduceData();
  // Weighted sums over the reduced points with the model's residual.
  void AccumulateNormalEquations(double* chi2, int pointCount, double* alpha, double* beta, const double* parameters,
                                 int parameterCount) override;

  WORD* const* m_source = nullptr;
  int m_lines = 0, m_samples = 0;
  double m_zs = 0;
  bool m_centreAbove = false;
  double m_curvature = 0;
  std::vector<ReducedPoint> m_points;
};

// Least-squares paraboloid z = A(x^2 + y^2) + Bx + Cy + D over the non-zero
// levels (z in levels); FALSE when the system is singular.
BOOL FitParaboloid(WORD* const* source, int lines, int samples, double coefficients[4]);
// Least-squares parabola z = A x^2 + B x + C over count values in steps of
// `stride` (non-zero only); n receives the values used.
BOOL FitParabola(const WORD* values, int count, int stride, double coefficients[3], int* used);

// Writes h - surface + 2048 (4095 minus that when inverting) where
// surface(x, y, &level) defines a level; holes and pixels outside it become 0.
template <class Surface>
void WriteFormResidual(WORD** output, WORD* const* source, int lines, int samples, BOOL invert, Surface surface) {
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < samples; ++x) {
      const WORD h = source[y][x];
      double level = 0;
      if (!h || !surface(x, y, &level)) {
        output[y][x] = 0;
        continue;
      }
      double out = h - level + kHeightCentreLevel;
      if (invert) out = kHeightTopLevel - out;
      output[y][x] = ClipLevel(out);
    }
}
