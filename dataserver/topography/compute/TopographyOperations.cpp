/*
 * Operations on whole image stores: finding the shift between two of them by correlation, fitting
 * a sphere to a stack and shifting its columns by one, measuring and applying height offsets, and
 * exchanging pixels with raw float files. Each entry point calls HasImage before it touches a
 * pixel and works on channel 0. Pixels are mostly fetched through ReadValues, which gives them as
 * doubles in the store's own levels. Changes are written back line by line, so a write that fails
 * midway leaves the earlier lines changed.
 */
#include "dataserver/topography/compute/TopographyOperations.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/CurvedFormFit.h"
#include "dataserver/topography/compute/EngineServices.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/SphereFormFit.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"

namespace {
// Far below one level, far above a 32-bit float's rounding of a level / full scale.
constexpr double kLevelTolerance = 1e-3;

// Also fetches the geometry, which is filled in only when the store has data. A zero in any
// dimension counts as no image, so callers may take each size as at least 1.
bool HasImage(CImageDataStore* store, CImageGeometry& g) {
  if (!store || !store->HasData()) return false;
  g = store->GetGeometry();
  return g.m_nChannels && g.m_nTimePoints && g.m_nPlanes && g.m_nLines && g.m_nSamples;
}

// A region start and size clipped to 0..limit.
void Clip(int& start, int& size, int limit) {
  if (start < 0) start = 0;
  // A start beyond the limit gives a negative size (start 100, limit 80: -20), so callers must
  // test the size before they allocate or loop.
  size = std::min(size, limit - start);
}

// Samples start..start + count of a line of channel 0 as doubles.
bool ReadValues(CImageDataStore* store, int type, int t, int z, int y, int start, int count, double* out) {
  const CImageGeometry g = store->GetGeometry();
  const int n = static_cast<int>(g.m_nSamples);
  // Checked before any reading, as the copy loops below index the line without tests.
  if (start < 0 || count < 0 || start + count > n) return false;
  // The buffer's element type must match the type passed to ReadLine. The whole line is read even
  // for a short range, and the range is then copied out. Other image types are refused.
  if (type == kImageType8Bit) {
    std::vector<BYTE> line(static_cast<size_t>(n));
    if (!store->ReadLine(0, t, z, y, n, type, line.data())) return false;
    for (int i = 0; i < count; ++i) out[i] = line[start + i];
  } else if (type == kImageType12Bit) {
    std::vector<WORD> line(static_cast<size_t>(n));
    if (!store->ReadLine(0, t, z, y, n, type, line.data())) return false;
    for (int i = 0; i < count; ++i) out[i] = line[start + i];
  } else if (type == kImageTypeFloat) {
    std::vector<float> line(static_cast<size_t>(n));
    if (!store->ReadLine(0, t, z, y, n, type, line.data())) return false;
    for (int i = 0; i < count; ++i) out[i] = line[start + i];
  } else {
    return false;
  }
  return true;
}

// The peak of a sx x sy correlation (row-major by sy): position, acceptance
// and the sub-pixel refinement along both directions.
bool FindPeak(const std::vector<double>& c, int nx, int ny, double& X, double& Y) {
  // The strict comparison keeps the first of several equal maxima. `c` must not be empty.
  size_t best = 0, least = 0;
  for (size_t i = 1; i < c.size(); ++i) {
    if (c[i] > c[best]) best = i;
    if (c[i] < c[least]) least = i;
  }
  // The peak must stand out from the lowest value: with a peak of 100, a lowest value of 75 passes
  // and one of 85 is refused, because 80 < 85.
  if (c[best] * 0.8 < c[least]) return false;
  // Turns the index back into column and row: with nx = 5, index 13 is column 3 in row 2.
  const int px = static_cast<int>(best % nx), py = static_cast<int>(best / nx);
  X = px, Y = py;
  auto at = [&](int x, int y) { return c[static_cast<size_t>(y) * nx + x]; };
  // The vertex of the parabola through three neighbouring values, as an offset from the middle
  // one. For 6, 10, 8 it is 2 / (2 * 6), about 0.17 towards the larger neighbour. Nearly straight
  // triples give no offset, and the result is held within one step.
  auto refine = [](double minus, double centre, double plus) {
    const double den = 2 * centre - minus - plus;
    return std::fabs(den) > 0.001 ? std::clamp((plus - minus) / (2 * den), -1.0, 1.0) : 0.0;
  };
  // Both neighbours must exist; a peak at positions 0, 1 or the last one keeps its whole-numbered
  // place.
  if (px > 1 && px < nx - 1) X += refine(at(px - 1, py), at(px, py), at(px + 1, py));
  if (py > 1 && py < ny - 1) Y += refine(at(px, py - 1), at(px, py), at(px, py + 1));
  return true;
}

// Refuses directories, devices and the like. It does not test permissions; these show only when
// the file is written.
bool IsWritableFilePath(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return true;  // a new file
  return S_ISREG(info.st_mode);
}
}  // namespace

// Slides the first region over the second and reports the shift with the best match, counted from
// the clipped start of the second region: X = 3 means that column x1 matches column x2 + 3.
BOOL CorrelateRegionsXY(CImageDataStore* store, int x1, int w1, int y1, int h1, int z1, CImageDataStore* other,
                        int x2, int w2, int y2, int h2, int z2, double noiseLevel, double& X, double& Y) {
  X = Y = 0;
  CImageGeometry g1, g2;
  if (!std::isfinite(noiseLevel) || !HasImage(store, g1) || !HasImage(other, g2)) return FALSE;
  Clip(x1, w1, static_cast<int>(g1.m_nSamples)), Clip(y1, h1, static_cast<int>(g1.m_nLines));
  Clip(x2, w2, static_cast<int>(g2.m_nSamples)), Clip(y2, h2, static_cast<int>(g2.m_nLines));
  // The first region must fit inside the second in both directions, or no shift would be possible.
  if (w1 <= 0 || w2 <= 0 || h1 <= 0 || h2 <= 0 || w2 < w1 || h2 < h1) return FALSE;
  if (z1 < 0 || z1 >= static_cast<int>(g1.m_nPlanes) || z2 < 0 || z2 >= static_cast<int>(g2.m_nPlanes)) return FALSE;
  // The number of possible shifts: a width of 64 inside 80 gives 17, from 0 to 16.
  const int nx = w2 - w1 + 1, ny = h2 - h1 + 1;
  try {
    // Reads a region, removes the noise floor and leaves the differences to the right and lower
    // neighbours in `gx` and `gy`.
    auto read = [&](CImageDataStore* s, const CImageGeometry& g, int x, int w, int y, int h, int z,
                    std::vector<double>& gx, std::vector<double>& gy) {
      const int type = g.GetChannelDataType(0);
      // The noise level is a fraction of full scale: 0.1 on 12-bit data gives floor(409.5) = 409.
      const double threshold = std::floor(noiseLevel * (type == kImageType12Bit ? 4095 : 255));
      std::vector<double> v(static_cast<size_t>(w) * h);
      for (int r = 0; r < h; ++r)
        if (!ReadValues(s, type, 0, z, y + r, x, w, &v[static_cast<size_t>(r) * w])) return false;
      // Subtracting the threshold, rather than only zeroing what lies below it, avoids an
      // artificial step where the signal crosses it.
      for (double& value : v) value = value > threshold ? value - threshold : 0;
      gx.assign(v.size(), 0.0), gy.assign(v.size(), 0.0);
      // The outermost pixels keep a gradient of 0, which also keeps i + 1 and i + w inside the
      // region.
      for (int r = 1; r + 1 < h; ++r)
        for (int c = 1; c + 1 < w; ++c) {
          const size_t i = static_cast<size_t>(r) * w + c;
          gx[i] = v[i] - v[i + 1], gy[i] = v[i] - v[i + w];
        }
      return true;
    };
    std::vector<double> gx1, gy1, gx2, gy2;
    if (!read(store, g1, x1, w1, y1, h1, z1, gx1, gy1) || !read(other, g2, x2, w2, y2, h2, z2, gx2, gy2))
      return FALSE;
    std::vector<double> c(static_cast<size_t>(nx) * ny, 0.0);
    // The outermost shifts are not computed and keep the value 0.
    for (int sy = 1; sy <= ny - 2; ++sy)
      for (int sx = 1; sx <= nx - 2; ++sx) {
        double sum = 0;
        for (int r = 1; r + 1 < h1; ++r) {
          const double* ax = &gx1[static_cast<size_t>(r) * w1];
          const double* ay = &gy1[static_cast<size_t>(r) * w1];
          // Row r of the first region meets row r + sy of the second; adding sx here lets the
          // inner loop use the same k for both.
          const double* bx = &gx2[static_cast<size_t>(r + sy) * w2 + sx];
          const double* by = &gy2[static_cast<size_t>(r + sy) * w2 + sx];
          // The dot product of the two gradients: it grows where edges coincide and point the same
          // way, and is unaffected by a constant brightness difference above the threshold.
          for (int k = 1; k + 1 < w1; ++k) sum += ax[k] * bx[k] + ay[k] * by[k];
        }
        c[static_cast<size_t>(sy) * nx + sx] = sum;
      }
    return FindPeak(c, nx, ny, X, Y) ? TRUE : (X = Y = 0, FALSE);
  } catch (const std::bad_alloc&) {
    X = Y = 0;
    return FALSE;
  }
}

BOOL CorrelateRegionsXZ(CImageDataStore* store, int x1, int w1, int z1, int d1, CImageDataStore* other, int x2,
                        int w2, int z2, int d2, double& X, double& Z) {
  X = Z = 0;
  CImageGeometry g1, g2;
  if (!HasImage(store, g1) || !HasImage(other, g2)) return FALSE;
  Clip(x1, w1, static_cast<int>(g1.m_nSamples)), Clip(z1, d1, static_cast<int>(g1.m_nPlanes));
  Clip(x2, w2, static_cast<int>(g2.m_nSamples)), Clip(z2, d2, static_cast<int>(g2.m_nPlanes));
  if (w1 < 1 || d1 < 1 || w2 < 1 || d2 < 1 || w2 < w1 || d2 < d1) return FALSE;
  const int t1 = g1.GetChannelDataType(0), t2 = g2.GetChannelDataType(0);
  if ((t1 != kImageType8Bit && t1 != kImageType12Bit) || (t2 != kImageType8Bit && t2 != kImageType12Bit)) return FALSE;
  try {
    // Both sections are stored plane after plane, with the sample index running fastest.
    std::vector<double> a(static_cast<size_t>(w1) * d1), b(static_cast<size_t>(w2) * d2);
    for (int z = 0; z < d1; ++z)
      if (!ReadValues(store, t1, 0, z1 + z, 0, x1, w1, &a[static_cast<size_t>(z) * w1])) return FALSE;
    for (int z = 0; z < d2; ++z)
      if (!ReadValues(other, t2, 0, z2 + z, 0, x2, w2, &b[static_cast<size_t>(z) * w2])) return FALSE;
    const int nx = w2 - w1 + 1, nz = d2 - d1 + 1;
    std::vector<double> c(static_cast<size_t>(nx) * nz, 0.0);
    // All shifts are tried, the first and last included, since plain levels have no unusable
    // border.
    for (int sz = 0; sz < nz; ++sz)
      for (int sx = 0; sx < nx; ++sx) {
        double sum = 0;
        for (int z = 0; z < d1; ++z)
          for (int x = 0; x < w1; ++x) sum += a[static_cast<size_t>(z) * w1 + x] * b[static_cast<size_t>(z + sz) * w2 + x + sx];
        c[static_cast<size_t>(sz) * nx + sx] = sum;
      }
    return FindPeak(c, nx, nz, X, Z) ? TRUE : (X = Z = 0, FALSE);
  } catch (const std::bad_alloc&) {
    X = Z = 0;
    return FALSE;
  }
}

BOOL FindPlaneOfMaximum(CImageDataStore* store, int x, int w, int y, int h, int& Z) {
  Z = 0;
  CImageGeometry g;
  if (!HasImage(store, g)) return FALSE;
  const int planes = static_cast<int>(g.m_nPlanes);
  // The middle plane is the answer left in Z when the region is empty or a read fails.
  Z = planes / 2;
  Clip(x, w, static_cast<int>(g.m_nSamples)), Clip(y, h, static_cast<int>(g.m_nLines));
  if (w <= 0 || h <= 0) return FALSE;
  const int type = g.GetChannelDataType(0);
  std::vector<double> line(static_cast<size_t>(w));
  double best = 0;
  int found = 0;
  for (int z = 0; z < planes; ++z) {
    double sum = 0;
    for (int r = 0; r < h; ++r) {
      if (!ReadValues(store, type, 0, z, y + r, x, w, line.data())) return FALSE;
      for (double v : line) sum += v;
    }
    // The strict comparison lets the lowest plane win a tie and leaves plane 0 when all sums are
    // 0.
    if (sum > best) best = sum, found = z;
  }
  Z = found;
  return TRUE;
}

// Computes a height map of the stack, fits a paraboloid to it for the start values and refines
// them with CSphereFormFit. The sign of `oneByRadius` tells on which side the centre lies:
// positive above, negative below.
BOOL FitSphereToStack(CImageDataStore* store, double& X, double& Y, double& Z, double& oneByRadius) {
  X = Y = Z = oneByRadius = 0;
  CImageGeometry g;
  if (!HasImage(store, g) || g.m_nPlanes <= 2 || g.m_nLines <= 2 || g.m_nSamples <= 2) return FALSE;
  double dx, dy, dz;
  store->GetVoxelSize(dx, dy, dz);
  if (!(dx >= 1e-10) || !(dy >= 1e-10) || !(dz >= 1e-10)) return FALSE;
  const int lines = static_cast<int>(g.m_nLines), samples = static_cast<int>(g.m_nSamples);
  const int planes = static_cast<int>(g.m_nPlanes);
  CImageDataStore* height = new CImageDataStore;
  CImageDataStore* intensity = new CImageDataStore;
  // Releases both stores on each way out. It is declared before `rows`, and locals are destroyed
  // in reverse order, so the row access ends before the stores are released.
  struct Releaser {
    CImageDataStore* a;
    CImageDataStore* b;
    ~Releaser() { a->Release(), b->Release(); }
  } releaser{height, intensity};
  if (!AllocateMap(height, lines, samples, kImageType12Bit) || !AllocateMap(intensity, lines, samples, kImageType8Bit))
    return FALSE;
  if (ComputeHeightMap(eHeightModeMaximum, height, intensity, store, 0, 0, 1.0, 0.2, 1, nullptr, nullptr) != 1)
    return FALSE;
  // Converts levels to pixel units: the depth of the stack spread over 4064 levels, divided by the
  // pixel size. With 101 planes and dz equal to dy, one level is 100 / 4064, about 0.025 pixel.
  const double zs = (planes - 1) * dz / 4064 / dy;
  if (std::fabs(zs) < 1e-20) return FALSE;
  CHeightMapLines rows;
  if (!rows.Open(height, FALSE)) return FALSE;
  double c[4];
  if (!FitParaboloid(rows.Rows(), lines, samples, c)) return FALSE;
  const double A = c[0];
  double a[4];
  // If A is 0 these become infinite or NaN, but k is then not above its limit either and the
  // function returns before they are used.
  a[1] = -c[1] / (2 * A), a[2] = -c[2] / (2 * A);
  a[3] = zs * (A * (a[1] * a[1] + a[2] * a[2]) + c[1] * a[1] + c[2] * a[2] + c[3]);
  // The signed curvature at the apex in pixel units; its sign selects the side of the centre for
  // the fit.
  double k = 2 * A * zs;
  if (!(std::fabs(k) > 1e-6)) return FALSE;  // flat: no sphere
  a[0] = 1 / std::fabs(k);
  CSphereFormFit fit;
  // The fit overwrites the start values in `a`, so the radius has to be checked again afterwards.
  if (!fit.FitSphereToPoints(a, rows.Rows(), lines, samples, zs, k > 0) || !(std::fabs(a[0]) > 1e-6)) return FALSE;
  // The size comes from the refined radius, which carries no orientation, and the sign from the
  // paraboloid.
  k = (k > 0 ? 1.0 : -1.0) / std::fabs(a[0]);
  // The position is counted from the middle column and line and from level 2048;
  // ShiftStackBySphere starts from the same middle column and line.
  X = dx * (a[1] - samples / 2), Y = dx * (a[2] - lines / 2), Z = dx * (a[3] - 2048 * zs), oneByRadius = k / dx;
  if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z) || !std::isfinite(oneByRadius)) {
    X = Y = Z = oneByRadius = 0;
    return FALSE;
  }
  return TRUE;
}

// Moves each column of the stack along z by the height of the sphere at that place, so that a
// surface following the sphere becomes flat.
BOOL ShiftStackBySphere(CImageDataStore* store, double x0, double y0, double z0, double oneByRadius) {
  CImageGeometry g;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(z0) || !std::isfinite(oneByRadius)) return FALSE;
  if (!HasImage(store, g)) return FALSE;
  const int type = g.GetChannelDataType(0);
  if (type != kImageType8Bit && type != kImageType12Bit) return FALSE;
  const double dx = store->GetVoxelSizeX(), dy = store->GetVoxelSizeY();
  const double dzPlane = store->GetIntensityFactor(0) / 4095;
  if (!(dx >= 1e-10) || !(dy >= 1e-10) || !(dzPlane >= 1e-10)) return FALSE;
  // Practically no curvature: nothing to remove, and the store stays as it is.
  if (std::fabs(oneByRadius) <= 1e-10) return TRUE;
  const double R = 1 / oneByRadius;
  const int planes = static_cast<int>(g.m_nPlanes), lines = static_cast<int>(g.m_nLines);
  const int samples = static_cast<int>(g.m_nSamples);
  // Holds one image line through all planes. The result needs its own buffer because each output
  // plane is mixed from two source planes.
  std::vector<WORD> source(static_cast<size_t>(planes) * samples), shifted(source.size());
  for (int i = 0; i < lines; ++i) {
    for (int p = 0; p < planes; ++p)
      if (!store->ReadLine(0, 0, p, i, samples, kImageType12Bit, &source[static_cast<size_t>(p) * samples]))
        return FALSE;
    for (int x = 0; x < samples; ++x) {
      const double rx = (x - samples / 2) * dx - x0, ry = (i - lines / 2) * dy - y0;
      const double s = R * R - rx * rx - ry * ry;
      // Clears the column first; places outside the sphere and planes without a source therefore
      // end as 0.
      for (int p = 0; p < planes; ++p) shifted[static_cast<size_t>(p) * samples + x] = 0;
      if (s < 0) continue;
      // The height of the sphere above its apex, 0 at the apex itself. With rx = 3 and ry = 0, R =
      // 5 gives 5 - 4 = 1 and R = -5 gives -5 + 4 = -1.
      const double hs = R > 0 ? R - std::sqrt(s) : R + std::sqrt(s);
      const double a = (z0 - hs) / dzPlane;
      // Keeps the conversion to int and the sum p + ad within range.
      if (!std::isfinite(a) || std::fabs(a) > 1e9) continue;
      // Rounding down, not towards zero, keeps f within 0..1 for negative shifts too: -1.25
      // becomes -2 with f = 0.75.
      const int ad = static_cast<int>(std::floor(a));
      const double f = a - ad;
      for (int p = 0; p < planes; ++p) {
        const int q = p + ad;
        // The interpolation needs planes q and q + 1, so the last plane cannot serve as q.
        if (q < 0 || q >= planes - 1) continue;
        const double v = source[static_cast<size_t>(q + 1) * samples + x] * f + source[static_cast<size_t>(q) * samples + x] * (1 - f);
        // The value lies between two stored levels, so it fits a WORD; its fraction is cut off.
        shifted[static_cast<size_t>(p) * samples + x] = static_cast<WORD>(v);
      }
    }
    for (int p = 0; p < planes; ++p)
      if (!store->WriteLine(0, 0, p, i, samples, kImageType12Bit, &shifted[static_cast<size_t>(p) * samples]))
        return FALSE;
  }
  return TRUE;
}

// The mean of `store` minus `other` over the pixels that have a height in both, in levels. It is
// TRUE with a shift of 0 when there is nothing to compare; FALSE is left for a missing image or a
// failed read.
BOOL CalculateHeightOffset(CImageDataStore* other, CImageDataStore* store, int x1, int y1, int z1, int t1, int x2,
                           int y2, int z2, int t2, int w, int h, double& shift) {
  shift = 0;
  CImageGeometry g1, g2;
  if (!HasImage(other, g1) || !HasImage(store, g2)) return FALSE;
  // A negative start in one image is trimmed from both, so that the pixels stay paired: starts -5
  // and 10 with size 100 become 0 and 15 with size 95.
  auto together = [](int& a, int& b, int& size) {
    if (a < 0) b -= a, size += a, a = 0;
    if (b < 0) a -= b, size += b, b = 0;
  };
  together(x1, x2, w), together(y1, y2, h);
  // The common size must fit both images; it may turn negative here and is tested below.
  w = std::min({w, static_cast<int>(g1.m_nSamples) - x1, static_cast<int>(g2.m_nSamples) - x2});
  h = std::min({h, static_cast<int>(g1.m_nLines) - y1, static_cast<int>(g2.m_nLines) - y2});
  auto inside = [](int v, DWORD n) { return v >= 0 && static_cast<DWORD>(v) < n; };
  // Nothing to compare: no offset.
  if (!inside(z1, g1.m_nPlanes) || !inside(t1, g1.m_nTimePoints) || !inside(z2, g2.m_nPlanes) ||
      !inside(t2, g2.m_nTimePoints) || w < 0 || h < 0)
    return TRUE;
  const int type = g1.GetChannelDataType(0);
  // Levels of different types have different scales, so their differences would mean nothing.
  if (type != g2.GetChannelDataType(0) || (type != kImageType8Bit && type != kImageType12Bit)) return TRUE;
  // At least one element, so that data() points to storage even for an empty width.
  std::vector<double> a(static_cast<size_t>(std::max(w, 1))), b(a.size());
  // 8-bit and 12-bit levels are whole numbers, so the sum stays exact until the final division.
  long long sum = 0, count = 0;
  for (int r = 0; r < h; ++r) {
    if (!ReadValues(other, type, t1, z1, y1 + r, x1, w, a.data()) ||
        !ReadValues(store, type, t2, z2, y2 + r, x2, w, b.data()))
      return FALSE;
    for (int i = 0; i < w; ++i)
      if (a[i] != 0 && b[i] != 0) sum += static_cast<long long>(b[i]) - static_cast<long long>(a[i]), ++count;
  }
  shift = count ? static_cast<double>(sum) / count : 0;
  return TRUE;
}

BOOL ShiftHeights(CImageDataStore* store, int x, int w, int y, int h, int z, int t, double shift) {
  CImageGeometry g;
  if (!std::isfinite(shift) || !HasImage(store, g)) return FALSE;
  Clip(x, w, static_cast<int>(g.m_nSamples)), Clip(y, h, static_cast<int>(g.m_nLines));
  // A region or plane outside the image means there is nothing to shift, which counts as success.
  if (z < 0 || z >= static_cast<int>(g.m_nPlanes) || t < 0 || t >= static_cast<int>(g.m_nTimePoints) || w < 0 ||
      h < 0)
    return TRUE;
  const int type = g.GetChannelDataType(0);
  const int samples = static_cast<int>(g.m_nSamples);
  // Whole levels can only move by whole steps: -2.7 becomes -2. Float images use the full shift
  // instead.
  const long long s = static_cast<long long>(std::trunc(shift));
  const int top = type == kImageType8Bit ? 256 : 4096;
  for (int r = y; r < y + h; ++r) {
    if (type == kImageTypeFloat) {
      std::vector<float> line(static_cast<size_t>(samples));
      if (!store->ReadLine(0, t, z, r, samples, type, line.data())) return FALSE;
      for (int i = x; i < x + w; ++i)
        if (line[i] > 0) {
          const double v = line[i] + shift;
          line[i] = v > 0 && v <= 1 ? static_cast<float>(v) : 0.0f;
        }
      if (!store->WriteLine(0, t, z, r, samples, type, line.data())) return FALSE;
    } else if (type == kImageType8Bit || type == kImageType12Bit) {
      std::vector<WORD> line(static_cast<size_t>(samples));
      if (!store->ReadLine(0, t, z, r, samples, kImageType12Bit, line.data())) return FALSE;
      const int unit = type == kImageType8Bit ? 16 : 1;  // 8-bit lines are read widened
      // Level 20 of an 8-bit line arrives as 320 and is divided back to 20; a shift of 3 makes it
      // 23, written as 368. Results outside 1..top - 1 become 0 instead of being held at the
      // limit, because a clamped level would pass for a real height.
      for (int i = x; i < x + w; ++i)
        if (const long long v = line[i] / unit) {
          const long long moved = v + s;
          line[i] = static_cast<WORD>(moved > 0 && moved < top ? moved * unit : 0);
        }
      if (!store->WriteLine(0, t, z, r, samples, kImageType12Bit, line.data())) return FALSE;
    } else {
      return FALSE;
    }
  }
  return TRUE;
}

// Writes the pixels as 32-bit floats without a header, samples running fastest, then lines, planes
// and time points. ReadRawFloatFile relies on this same order.
BOOL WriteRawFloatFile(CImageDataStore* store, const std::string& fileName) {
  CImageGeometry g;
  std::string path;
  if (!HasImage(store, g) || !yrel::platform::ToPosixPath(fileName.c_str(), path) || !IsWritableFilePath(path))
    return FALSE;
  const int type = g.GetChannelDataType(0);
  if (type != kImageType8Bit && type != kImageType12Bit && type != kImageTypeFloat) return FALSE;
  // Levels are scaled so that full scale becomes 1; float images go out unchanged.
  const double scale = type == kImageType12Bit ? 1.0 / 4095 : type == kImageType8Bit ? 1.0 / 255 : 1.0;
  const int samples = static_cast<int>(g.m_nSamples);
  std::vector<float> all;
  std::vector<double> line(static_cast<size_t>(samples));
  try {
    all.reserve(static_cast<size_t>(g.m_nTimePoints) * g.m_nPlanes * g.m_nLines * samples);
    // Everything is collected before the file is touched, so a failed read leaves an existing file
    // as it was.
    for (DWORD t = 0; t < g.m_nTimePoints; ++t)
      for (DWORD z = 0; z < g.m_nPlanes; ++z)
        for (DWORD y = 0; y < g.m_nLines; ++y) {
          if (!ReadValues(store, type, static_cast<int>(t), static_cast<int>(z), static_cast<int>(y), 0, samples,
                          line.data()))
            return FALSE;
          for (double v : line) all.push_back(static_cast<float>(v * scale));
        }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  static_assert(sizeof(float) == 4, "raw float files hold 32-bit floats");
  return yrel::platform::WriteFileAtomically(path, all.data(), all.size() * sizeof(float)) ? TRUE : FALSE;
}

BOOL ReadRawFloatFile(CImageDataStore* store, const std::string& fileName) {
  CImageGeometry g;
  std::string path;
  if (!HasImage(store, g) || !yrel::platform::ToPosixPath(fileName.c_str(), path)) return FALSE;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FALSE;
  const int type = g.GetChannelDataType(0);
  if (type != kImageType8Bit && type != kImageType12Bit && type != kImageTypeFloat) return FALSE;
  const int samples = static_cast<int>(g.m_nSamples);
  const size_t values = static_cast<size_t>(g.m_nTimePoints) * g.m_nPlanes * g.m_nLines * samples;
  // There is no header to describe the content, so the size has to match exactly: 2 planes of 512
  // x 512 at one time point need 2097152 bytes.
  if (static_cast<unsigned long long>(info.st_size) != values * sizeof(float)) return FALSE;
  std::vector<float> all;
  try {
    all.resize(values);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  std::ifstream in(path, std::ios::binary);
  // The bytes are taken as they lie in memory, so the file must have this machine's byte order.
  if (!in.read(reinterpret_cast<char*>(all.data()), static_cast<std::streamsize>(values * sizeof(float))))
    return FALSE;
  // Every value is converted before the first line is written, so a bad file changes nothing.
  std::vector<WORD> words;
  std::vector<BYTE> bytes;
  const double full = type == kImageType12Bit ? 4095 : 255;
  if (type != kImageTypeFloat) {
    words.resize(values);
    for (size_t i = 0; i < values; ++i) {
      // Negative values and NaN both fail the test v >= 0 and become 0; anything above 1 becomes
      // full scale.
      const double v = all[i];
      // A written level comes back as itself: the float's rounding may put it a hair below.
      words[i] = static_cast<WORD>(!(v >= 0) ? 0 : v > 1 ? full : std::floor(v * full + kLevelTolerance));
    }
    // For 8-bit images the words were limited to 255 above, so the narrowing loses nothing.
    if (type == kImageType8Bit) bytes.assign(words.begin(), words.end());
  } else {
    for (float& v : all) v = !(v >= 0) ? 0.0f : v > 1 ? 1.0f : v;
  }
  // Advances by one line per step of the innermost loop and must follow the loop order used for
  // writing the file.
  size_t offset = 0;
  for (DWORD t = 0; t < g.m_nTimePoints; ++t)
    for (DWORD z = 0; z < g.m_nPlanes; ++z)
      for (DWORD y = 0; y < g.m_nLines; ++y, offset += samples) {
        const void* line = type == kImageTypeFloat ? static_cast<const void*>(&all[offset])
                           : type == kImageType8Bit ? static_cast<const void*>(&bytes[offset])
                                                    : static_cast<const void*>(&words[offset]);
        if (!store->WriteLine(0, static_cast<int>(t), static_cast<int>(z), static_cast<int>(y), samples, type, line))
          return FALSE;
      }
  return TRUE;
}
