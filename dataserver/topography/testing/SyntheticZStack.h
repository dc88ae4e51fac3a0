#pragma once
// Synthetic Z-stacks and height maps of known surfaces in real image
// stores. A surface gives, for each pixel, its height in height planes
// (0 at the last plane, planes - 1 at the first, the order in which the
// height-map computation counts), or NaN where no light comes back (a hole).
// In a stack each pixel gets an axial Gaussian at its height plus photon
// noise (Poisson, a fixed seed, so every run is the same).
// The stores are new, with one use; the caller releases them.
#include <functional>
#include <vector>

#include "dataserver/image/ImageGeometry.h"

class CImageDataStore;

using SurfaceHeight = std::function<double(int x, int y)>;

struct SyntheticStackOptions {
  int samples = 64, lines = 64, planes = 33;
  int type = kImageType12Bit;  // 8-bit or 12-bit
  double voxelX = 1e-6, voxelY = 1e-6, voxelZ = 1e-6;  // metres
  double sigmaPlanes = 1.5;     // axial width of the peak
  double peakFraction = 0.8;    // peak over full scale
  double background = 0.0;      // fraction of full scale
  double photonsAtFullScale = 0;  // 0: no noise; else the photon count at full scale
  unsigned seed = 1;
};

CImageDataStore* MakeSyntheticZStack(const SyntheticStackOptions& options, const SurfaceHeight& surface);

// A height map (kind 3, 12-bit levels, 0 = hole) whose level at a pixel is
// level(x, y) rounded and clipped to 0..4095 (NaN: a hole); channel-0
// scale = metres of level 4095.
CImageDataStore* MakeHeightMap(int samples, int lines, const SurfaceHeight& level, double voxelX = 1e-6,
                               double voxelY = 1e-6, double fullScaleMetres = 4095e-9);

// Surfaces in height planes (stacks) or levels (height maps).
SurfaceHeight FlatSurface(double height);
SurfaceHeight TiltedPlane(double height, double slopeX, double slopeY);
// A sphere of radius r (pixels of the same unit as the heights) with its apex
// at (x0, y0, apex); convex (a cap) or concave (a bowl). Outside: NaN.
SurfaceHeight SphereCap(double x0, double y0, double apex, double radius, double heightPerPixel, bool convex = true);
// A cylinder whose axis runs at `angle` (radians, 0: along the columns) through
// (x0, y0), apex height `apex`, radius in pixels.
SurfaceHeight CylinderCap(double x0, double y0, double angle, double apex, double radius, double heightPerPixel);
// Steps of `width` pixels along X, alternating between two heights.
SurfaceHeight Steps(double low, double high, int width);
// The surface with holes: NaN where hole(x, y) is true.
SurfaceHeight WithHoles(SurfaceHeight surface, std::function<bool(int, int)> hole);

// Channel 0, time 0, plane 0 as a row-major array of levels.
std::vector<int> ReadPlane(CImageDataStore* store, int plane = 0, int time = 0);

// The optics a stack was scanned with, as its recording holds them: the
// objective's name ("Plan-Neofluar 40x/1.3 Oil"), one track with the laser
// line (nanometres), the detector "Ch1" with its pinhole (micrometres at the
// pinhole) and emission filter (empty: none), and the image channel "Ch1",
// named "Ch1-T1" in the store's colour table. Replaces the store's recording.
struct StackOptics {
  const char* objective = "Plan-Neofluar 40x/1.3 Oil";
  int laser = 488;
  double pinholeMicrometres = 0;
  const char* emissionFilter = "";
};
void AttachOptics(CImageDataStore* stack, const StackOptics& optics);
