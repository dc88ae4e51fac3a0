/*
 * Measures and edits images through the store, one line at a time, with samples converted to
 * double and back to the channel's type. The measuring functions read channel 0: sphere fit, lag
 * between two images, brightest plane and mean difference. SphereShift and Shift write corrected
 * values back, and WriteFloat and ReadFloat move all channels to and from a raw float file. Every
 * public function first fetches the geometry through HasImage and returns FALSE for an empty
 * image. Edits are stored line by line, so a failure midway leaves the earlier lines changed.
 */
#include "dataserver/image/ImageTopography.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"

namespace topography {
namespace {

constexpr int kHeightChannel = 0;

// One line of a channel as doubles; false when it cannot be read.
bool ReadLineValues(CImageDataStore& store, const CImageGeometry& g, int channel, int t, int z, int y,
                    std::vector<double>& out) {
  // The line is fetched in the channel's own type and widened afterwards. memcpy is used because
  // the byte buffer may not be accessed as a wider type directly. 12-bit samples occupy a 16-bit
  // word.
  const int code = g.GetChannelDataType(channel);
  const int bytes = CImageGeometry::BytesPerSample(code);
  if (bytes <= 0 || code == kImageType64Bit) return false;
  std::vector<BYTE> raw(g.m_nSamples * static_cast<size_t>(bytes));
  if (!store.ReadLine(channel, t, z, y, static_cast<int>(g.m_nSamples), code, raw.data())) return false;
  out.resize(g.m_nSamples);
  for (size_t i = 0; i < g.m_nSamples; ++i) {
    const BYTE* p = raw.data() + i * static_cast<size_t>(bytes);
    switch (code) {
      case kImageType8Bit: out[i] = *p; break;
      case kImageType12Bit:
      case kImageType16Bit: { WORD w; std::memcpy(&w, p, 2); out[i] = w; break; }
      case kImageType32Bit: { DWORD d; std::memcpy(&d, p, 4); out[i] = d; break; }
      default: { float f; std::memcpy(&f, p, 4); out[i] = f; break; }
    }
  }
  return true;
}

// Writes a line of doubles, rounded and held to the channel type's range.
bool WriteLineValues(CImageDataStore& store, const CImageGeometry& g, int channel, int t, int z, int y,
                     const std::vector<double>& values) {
  const int code = g.GetChannelDataType(channel);
  const int bytes = CImageGeometry::BytesPerSample(code);
  if (bytes <= 0 || code == kImageType64Bit) return false;
  // The upper limit of each integer type. In an 8-bit channel 300.6 is stored as 255, -3.2 as 0
  // and 99.5 as 100.
  const double top = code == kImageType8Bit ? 255.0 : code == kImageType12Bit ? 4095.0
                     : code == kImageType16Bit ? 65535.0 : 4294967295.0;
  std::vector<BYTE> raw(g.m_nSamples * static_cast<size_t>(bytes));
  for (size_t i = 0; i < g.m_nSamples; ++i) {
    BYTE* p = raw.data() + i * static_cast<size_t>(bytes);
    // Float samples skip rounding and limits, so negative values and fractions survive.
    if (code == kImageTypeFloat) {
      const float f = static_cast<float>(values[i]);
      std::memcpy(p, &f, 4);
      continue;
    }
    // The clamp must come before the casts, as converting a double outside the target's range is
    // undefined.
    const double v = std::clamp(std::round(values[i]), 0.0, top);
    if (bytes == 1) *p = static_cast<BYTE>(v);
    else if (bytes == 2) { const WORD w = static_cast<WORD>(v); std::memcpy(p, &w, 2); }
    else { const DWORD d = static_cast<DWORD>(v); std::memcpy(p, &d, 4); }
  }
  return store.WriteLine(channel, t, z, y, static_cast<int>(g.m_nSamples), code, raw.data()) != 0;
}

bool HasImage(CImageDataStore* store, CImageGeometry& g) {
  if (!store || !store->HasData()) return false;
  // The geometry is filled in even when a zero dimension makes the result false, so callers use it
  // only after true.
  g = store->GetGeometry();
  return g.m_nChannels > 0 && g.m_nSamples > 0 && g.m_nLines > 0 && g.m_nPlanes > 0 && g.m_nTimePoints > 0;
}

bool Inside(long start, long size, DWORD dimension) {
  // The range may end exactly at the dimension: start 3 with size 5 fits into 8, size 6 does not.
  // An empty range is refused.
  return start >= 0 && size > 0 && start + size <= static_cast<long>(dimension);
}

// A rectangle of values, row-major.
struct Area {
  int width = 0, height = 0;
  std::vector<double> values;
  double At(int i, int j) const { return values[static_cast<size_t>(j) * width + i]; }
};

// The lag (dx, dy) that maximises the mean-free cross-correlation of a and
// b shifted by it: a(i, j) ~ b(i - dx, j - dy).
void BestLag(const Area& a, const Area& b, double& dx, double& dy) {
  auto meanOf = [](const Area& area) {
    double sum = 0;
    for (double v : area.values) sum += v;
    return area.values.empty() ? 0.0 : sum / static_cast<double>(area.values.size());
  };
  // Without subtracting the means, bright areas would dominate the products and hide the match of
  // the structures.
  const double ma = meanOf(a), mb = meanOf(b);
  double best = 0;
  bool found = false;
  dx = dy = 0;
  // Lags are tried up to half of a's size each way: a width of 10 gives -5 to 5.
  const int rx = a.width / 2, ry = a.height / 2;
  for (int ly = -ry; ly <= ry; ++ly)
    for (int lx = -rx; lx <= rx; ++lx) {
      double sum = 0;
      long n = 0;
      // The bounds keep both indexes inside their areas. With both widths 8 and lx = 2, i runs
      // from 2 to 7 and reads b at 0 to 5. If b is much smaller than a, some lags have no overlap
      // and are skipped.
      for (int j = std::max(0, ly); j < std::min(a.height, b.height + ly); ++j)
        for (int i = std::max(0, lx); i < std::min(a.width, b.width + lx); ++i) {
          sum += (a.At(i, j) - ma) * (b.At(i - lx, j - ly) - mb);
          ++n;
        }
      if (n == 0) continue;
      // Dividing by the number of pairs makes lags with different overlap comparable.
      const double score = sum / static_cast<double>(n);
      // The smallest lag wins a tie.
      const double tolerance = 1e-12 * std::fabs(best);
      // The flag is needed because the first score may be negative and so below the initial best
      // of 0. Scores within the relative tolerance count as equal. If all scores are exactly 0, as
      // for a constant area, the result moves step by step to lag (0, 0).
      if (!found || score > best + tolerance ||
          (score >= best - tolerance && std::abs(lx) + std::abs(ly) < std::fabs(dx) + std::fabs(dy))) {
        found = true;
        best = score;
        dx = lx;
        dy = ly;
      }
    }
}

// Heights of plane 0, time 0, with their positions.
bool Heights(CImageDataStore* store, CImageGeometry& g, std::vector<double>& heights) {
  if (!HasImage(store, g)) return false;
  heights.clear();
  std::vector<double> line;
  for (DWORD y = 0; y < g.m_nLines; ++y) {
    if (!ReadLineValues(*store, g, kHeightChannel, 0, 0, static_cast<int>(y), line)) return false;
    // Lines are appended in order, so the height at (i, j) is element j * m_nSamples + i.
    heights.insert(heights.end(), line.begin(), line.end());
  }
  return true;
}

// Solves the 4 x 4 system by elimination with pivoting; false when singular.
bool Solve4(double m[4][5], double x[4]) {
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    // The largest remaining entry of the column becomes the pivot, which limits rounding errors.
    // The right-hand side is column 4 and is swapped along with its row.
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    if (std::fabs(m[pivot][c]) < 1e-300) return false;
    std::swap(m[c], m[pivot]);
    // Rows above the pivot are cleared too, so the matrix ends up diagonal and each unknown is a
    // single division without back substitution. The matrix is overwritten.
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / m[c][c];
      for (int k = c; k < 5; ++k) m[r][k] -= f * m[c][k];
    }
  }
  for (int c = 0; c < 4; ++c) x[c] = m[c][4] / m[c][c];
  return true;
}

}  // namespace

BOOL SphereFit(CImageDataStore* store, double& x, double& y, double& z, double& oneByRadius) {
  CImageGeometry g;
  std::vector<double> h;
  // Four unknowns need at least four points.
  if (!Heights(store, g, h) || h.size() < 4) return FALSE;
  // x^2 + y^2 + z^2 = a x + b y + c z + d, linear in a, b, c, d.
  double m[4][5] = {};
  for (DWORD j = 0; j < g.m_nLines; ++j)
    for (DWORD i = 0; i < g.m_nSamples; ++i) {
      // Adds the pixel to the normal equations of the least-squares fit: the products of the four
      // terms on the left and their products with x^2 + y^2 + z^2 on the right.
      const double p[4] = {static_cast<double>(i), static_cast<double>(j), h[j * g.m_nSamples + i], 1.0};
      const double r = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
      for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) m[a][b] += p[a] * p[b];
        m[a][4] += p[a] * r;
      }
    }
  double s[4];
  if (!Solve4(m, s)) return FALSE;
  // Expanding the sphere equation gives a, b, c as twice the centre and d as R^2 minus the
  // centre's squared length. Centre (1, 2, 3) with radius 5 has a, b, c = 2, 4, 6 and d = 25 - 14
  // = 11; back again, 11 + 14 = 25 and oneByRadius is 0.2.
  x = s[0] / 2, y = s[1] / 2, z = s[2] / 2;
  const double r2 = s[3] + x * x + y * y + z * z;
  // Written as a negation so that NaN fails as well. The centre has already been stored by now,
  // but oneByRadius has not.
  if (!(r2 > 0)) return FALSE;
  oneByRadius = 1.0 / std::sqrt(r2);
  return TRUE;
}

BOOL SphereShift(CImageDataStore* store, double x, double y, double z, double oneByRadius) {
  CImageGeometry g;
  if (!HasImage(store, g) || !(oneByRadius > 0)) return FALSE;
  const double r = 1.0 / oneByRadius;
  std::vector<double> line;
  for (DWORD j = 0; j < g.m_nLines; ++j) {
    if (!ReadLineValues(*store, g, kHeightChannel, 0, 0, static_cast<int>(j), line)) return FALSE;
    for (DWORD i = 0; i < g.m_nSamples; ++i) {
      const double d2 = (i - x) * (i - x) + (j - y) * (j - y);
      // Subtracts the height of the upper half of the sphere at this pixel. With radius 5 and a
      // distance of 3 from the centre that is z + 4. Beyond the radius the root is held at 0 and
      // only z is subtracted. Integer channels store negative results as 0.
      line[i] -= z + std::sqrt(std::max(0.0, r * r - d2));
    }
    if (!WriteLineValues(*store, g, kHeightChannel, 0, 0, static_cast<int>(j), line)) return FALSE;
  }
  return TRUE;
}

BOOL CorrelateXZ(CImageDataStore* store, int startX1, int sizeX1, int startZ1, int sizeZ1, CImageDataStore* source,
                 int startX2, int sizeX2, int startZ2, int sizeZ2, double& x, double& z) {
  CImageGeometry g1, g2;
  if (!HasImage(store, g1) || !HasImage(source, g2) || !Inside(startX1, sizeX1, g1.m_nSamples) ||
      !Inside(startZ1, sizeZ1, g1.m_nPlanes) || !Inside(startX2, sizeX2, g2.m_nSamples) ||
      !Inside(startZ2, sizeZ2, g2.m_nPlanes))
    return FALSE;
  // Sums every line of the image into a width by plane area at time point 0, so the lag found in
  // its second direction is the one in z.
  auto profile = [](CImageDataStore& s, const CImageGeometry& g, int sx, int w, int sz, int h, Area& area) {
    area.width = w, area.height = h;
    area.values.assign(static_cast<size_t>(w) * h, 0.0);
    std::vector<double> line;
    for (int k = 0; k < h; ++k)
      for (DWORD y = 0; y < g.m_nLines; ++y) {
        if (!ReadLineValues(s, g, kHeightChannel, 0, sz + k, static_cast<int>(y), line)) return false;
        for (int i = 0; i < w; ++i) area.values[static_cast<size_t>(k) * w + i] += line[static_cast<size_t>(sx + i)];
      }
    return true;
  };
  Area a, b;
  if (!profile(*store, g1, startX1, sizeX1, startZ1, sizeZ1, a) || !profile(*source, g2, startX2, sizeX2, startZ2, sizeZ2, b))
    return FALSE;
  BestLag(a, b, x, z);
  return TRUE;
}

BOOL CorrelateXY(CImageDataStore* store, int startX1, int sizeX1, int startY1, int sizeY1, int sizeZ1,
                 CImageDataStore* source, int startX2, int sizeX2, int startY2, int sizeY2, int sizeZ2,
                 double noiseLevel, double& x, double& y) {
  CImageGeometry g1, g2;
  if (!HasImage(store, g1) || !HasImage(source, g2) || !Inside(startX1, sizeX1, g1.m_nSamples) ||
      !Inside(startY1, sizeY1, g1.m_nLines) || !Inside(0, sizeZ1, g1.m_nPlanes) ||
      !Inside(startX2, sizeX2, g2.m_nSamples) || !Inside(startY2, sizeY2, g2.m_nLines) ||
      !Inside(0, sizeZ2, g2.m_nPlanes))
    return FALSE;
  // Sums the first planes of the stack at time point 0 into one area. Only samples strictly above
  // noiseLevel count, so background does not add up over many planes.
  auto projection = [noiseLevel](CImageDataStore& s, const CImageGeometry& g, int sx, int w, int sy, int h, int planes,
                                 Area& area) {
    area.width = w, area.height = h;
    area.values.assign(static_cast<size_t>(w) * h, 0.0);
    std::vector<double> line;
    for (int k = 0; k < planes; ++k)
      for (int j = 0; j < h; ++j) {
        if (!ReadLineValues(s, g, kHeightChannel, 0, k, sy + j, line)) return false;
        for (int i = 0; i < w; ++i) {
          const double v = line[static_cast<size_t>(sx + i)];
          if (v > noiseLevel) area.values[static_cast<size_t>(j) * w + i] += v;
        }
      }
    return true;
  };
  Area a, b;
  if (!projection(*store, g1, startX1, sizeX1, startY1, sizeY1, sizeZ1, a) ||
      !projection(*source, g2, startX2, sizeX2, startY2, sizeY2, sizeZ2, b))
    return FALSE;
  BestLag(a, b, x, y);
  return TRUE;
}

BOOL FindMaximumZ(CImageDataStore* store, int startX, int sizeX, int startY, int sizeY, int& z) {
  CImageGeometry g;
  if (!HasImage(store, g)) return FALSE;
  // The rectangle is clipped to the image here and not refused: start -2 with size 5 leaves
  // columns 0 to 2. Only an empty remainder fails.
  const int x0 = std::max(0, startX), y0 = std::max(0, startY);
  const int x1 = static_cast<int>(std::min<long>(static_cast<long>(startX) + sizeX, g.m_nSamples));
  const int y1 = static_cast<int>(std::min<long>(static_cast<long>(startY) + sizeY, g.m_nLines));
  if (x0 >= x1 || y0 >= y1) return FALSE;
  std::vector<double> line;
  auto sumOf = [&](int plane, double& sum) {
    sum = 0;
    for (int y = y0; y < y1; ++y) {
      if (!ReadLineValues(*store, g, kHeightChannel, 0, plane, y, line)) return false;
      for (int x = x0; x < x1; ++x) sum += line[static_cast<size_t>(x)];
    }
    return true;
  };
  // The middle plane is the starting candidate and another must exceed its sum strictly, so a
  // stack of 9 equal planes gives plane 4. Among other planes with the same highest sum, the
  // lowest index wins.
  z = static_cast<int>(g.m_nPlanes / 2);
  double best;
  if (!sumOf(z, best)) return FALSE;
  for (int plane = 0; plane < static_cast<int>(g.m_nPlanes); ++plane) {
    double sum;
    if (!sumOf(plane, sum)) return FALSE;
    if (sum > best) best = sum, z = plane;
  }
  return TRUE;
}

BOOL WriteFloat(CImageDataStore* store, const std::string& fileName) {
  CImageGeometry g;
  std::string path;
  if (!HasImage(store, g) || !yrel::platform::ToPosixPath(fileName.c_str(), path)) return FALSE;
  // All samples are collected before the file is touched, so a failed read writes nothing. The
  // file is bare floats without a header, with samples running fastest, then lines, planes, time
  // points and channels. Large 32-bit values lose precision: 16777217 becomes 16777216.
  std::vector<float> all;
  std::vector<double> line;
  for (DWORD c = 0; c < g.m_nChannels; ++c)
    for (DWORD t = 0; t < g.m_nTimePoints; ++t)
      for (DWORD z = 0; z < g.m_nPlanes; ++z)
        for (DWORD y = 0; y < g.m_nLines; ++y) {
          if (!ReadLineValues(*store, g, static_cast<int>(c), static_cast<int>(t), static_cast<int>(z),
                              static_cast<int>(y), line))
            return FALSE;
          for (double v : line) all.push_back(static_cast<float>(v));
        }
  return yrel::platform::WriteFileAtomically(path, all.data(), all.size() * sizeof(float)) ? TRUE : FALSE;
}

BOOL ReadFloat(CImageDataStore* store, const std::string& fileName) {
  CImageGeometry g;
  std::string path;
  if (!HasImage(store, g) || !yrel::platform::ToPosixPath(fileName.c_str(), path)) return FALSE;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FALSE;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t count =
      static_cast<size_t>(g.m_nChannels) * g.m_nTimePoints * g.m_nPlanes * g.m_nLines * g.m_nSamples;
  // A file of another size belongs to another image: nothing is changed.
  if (bytes.size() != count * sizeof(float)) return FALSE;
  std::vector<double> line(g.m_nSamples);
  // Runs through the file in the same nesting of loops that WriteFloat uses. The size check above
  // guarantees that it stops exactly at the end. Integer channels get the values rounded and
  // clamped.
  size_t at = 0;
  for (DWORD c = 0; c < g.m_nChannels; ++c)
    for (DWORD t = 0; t < g.m_nTimePoints; ++t)
      for (DWORD z = 0; z < g.m_nPlanes; ++z)
        for (DWORD y = 0; y < g.m_nLines; ++y) {
          for (double& v : line) {
            float f;
            std::memcpy(&f, bytes.data() + at, sizeof f);
            at += sizeof f;
            v = f;
          }
          if (!WriteLineValues(*store, g, static_cast<int>(c), static_cast<int>(t), static_cast<int>(z),
                               static_cast<int>(y), line))
            return FALSE;
        }
  return TRUE;
}

BOOL CalculateShift(CImageDataStore* source, CImageDataStore* store, int startX1, int startY1, int z1, int t1,
                    int startX2, int startY2, int z2, int t2, int sizeX, int sizeY, double& shift) {
  CImageGeometry g1, g2;
  if (!HasImage(source, g1) || !HasImage(store, g2)) return FALSE;
  // Averages a rectangle of one plane and one time point. Inside refuses empty sizes, so the
  // division by w * h never meets zero.
  auto meanOf = [](CImageDataStore& s, const CImageGeometry& g, int sx, int sy, int z, int t, int w, int h,
                   double& mean) {
    if (!Inside(sx, w, g.m_nSamples) || !Inside(sy, h, g.m_nLines) || !Inside(z, 1, g.m_nPlanes) ||
        !Inside(t, 1, g.m_nTimePoints))
      return false;
    double sum = 0;
    std::vector<double> line;
    for (int j = 0; j < h; ++j) {
      if (!ReadLineValues(s, g, kHeightChannel, t, z, sy + j, line)) return false;
      for (int i = 0; i < w; ++i) sum += line[static_cast<size_t>(sx + i)];
    }
    mean = sum / (static_cast<double>(w) * h);
    return true;
  };
  double m1, m2;
  if (!meanOf(*source, g1, startX1, startY1, z1, t1, sizeX, sizeY, m1) ||
      !meanOf(*store, g2, startX2, startY2, z2, t2, sizeX, sizeY, m2))
    return FALSE;
  // The amount to add to the store's rectangle to bring its mean to that of the source: means of
  // 120 and 100 give 20, which can be passed to Shift.
  shift = m1 - m2;
  return TRUE;
}

BOOL Shift(CImageDataStore* store, int startX, int sizeX, int startY, int sizeY, int z, int t, double shift) {
  CImageGeometry g;
  if (!HasImage(store, g) || !Inside(startX, sizeX, g.m_nSamples) || !Inside(startY, sizeY, g.m_nLines) ||
      !Inside(z, 1, g.m_nPlanes) || !Inside(t, 1, g.m_nTimePoints))
    return FALSE;
  std::vector<double> line;
  for (int j = startY; j < startY + sizeY; ++j) {
    if (!ReadLineValues(*store, g, kHeightChannel, t, z, j, line)) return FALSE;
    // The whole line is read and written back, but only the columns of the rectangle change.
    // Limits apply on writing: 250 shifted by 10 in an 8-bit channel becomes 255, so shifting by
    // -10 afterwards does not restore it.
    for (int i = startX; i < startX + sizeX; ++i) line[static_cast<size_t>(i)] += shift;
    if (!WriteLineValues(*store, g, kHeightChannel, t, z, j, line)) return FALSE;
  }
  return TRUE;
}

}  // namespace topography
