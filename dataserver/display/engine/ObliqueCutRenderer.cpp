/*
 * Paints a tilted plane through the stack by mapping bitmap points to voxel positions.
 * ComputeObliqueCutMapping builds the linear mapping, which CutPointToImage uses for single points
 * and RenderObliqueCut for whole rows. For each row the renderer first finds the run of pixels
 * inside the stack, then CCutSampler fetches a value per channel and pixel, which colour tables
 * turn into sums or components. The sampler does no range check, so it depends on the renderer's
 * limits.
 */
#include "dataserver/display/engine/ObliqueCutRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/image/MappedLine.h"

using M = CImageMemoryManager;

// With angles 0 and the default reversals, m is diag(1, -1, -1). For centre (50, 40, 5) and a 101
// x 81 bitmap, inverseOffset becomes (0, 80, 5): point (50, 40) lands on the centre, (60, 40) on x
// = 60 and (50, 41) on y = 39.
void ComputeObliqueCutMapping(ObliqueCutMapping* out, const ObliqueCutArgs& a) {
  const double A = a.angleX * M_PI / 180.0, B = a.angleZ * M_PI / 180.0;
  const double sx = a.reverseX ? -1 : 1, sy = a.reverseY ? 1 : -1, sz = a.reverseZ ? -1 : 1;
  double m[3][3] = {{sx * std::cos(B), sx * std::sin(B) * std::cos(A), sx * std::sin(B) * std::sin(A)},
                    {sy * std::sin(B), -sy * std::cos(B) * std::cos(A), -sy * std::cos(B) * std::sin(A)},
                    {0.0, -sz * std::sin(A), sz * std::cos(A)}};
  // Before scaling, m is a rotation with optional sign flips, so its transpose is its inverse.
  double t[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
  const double s[3] = {a.scaleX, a.scaleY, a.scaleZ};
  // Row i of m is divided by the scale that column i of t is multiplied by, which keeps t the
  // inverse of m. The scaling is skipped as a whole unless all three scales are usable, so no
  // division by zero occurs.
  if (s[0] > 1e-20 && s[1] > 1e-20 && s[2] > 1e-20)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] /= s[i], t[j][i] *= s[i];
  const double c[3] = {static_cast<double>(a.centerX), static_cast<double>(a.centerY), static_cast<double>(a.centerZ)};
  // o is chosen so that the bitmap's middle, by integer division, maps to the centre voxel: o =
  // middle - t * c, hence -m * o = c - m * middle.
  double o[3] = {static_cast<double>(a.width / 2), static_cast<double>(a.height / 2), 0.0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) o[i] -= t[i][j] * c[j];
  std::memcpy(out->m, m, sizeof m);
  for (int i = 0; i < 3; ++i) {
    out->inverseOffset[i] = 0;
    for (int j = 0; j < 3; ++j) out->inverseOffset[i] -= m[i][j] * o[j];
  }
}

int CutPointToImage(int* x, int* y, int* z, double u, double v, const ObliqueCutArgs& a) {
  ObliqueCutMapping map;
  ComputeObliqueCutMapping(&map, a);
  const CImageGeometry& g = *a.geometry;
  const int k = a.interpolate ? 1 : 0;
  // The last usable index leaves room for the neighbour that sampling reads. With 512 samples that
  // is 511, or 510 with interpolation. The plane limit is always one lower, because the sampler
  // blends planes z and z + 1; a stack of one plane therefore never counts as inside.
  const long long limit[3] = {static_cast<long long>(g.m_nSamples) - 1 - k, static_cast<long long>(g.m_nLines) - 1 - k,
                              static_cast<long long>(g.m_nPlanes) - 2};
  int* out[3] = {x, y, z};
  int inside = 1;
  for (int i = 0; i < 3; ++i) {
    const double p = map.m[i][0] * u + map.m[i][1] * v + map.inverseOffset[i];
    long long index = static_cast<long long>(p + 0.5);
    // The sum is tested before truncation too, since the cast would turn -0.3 into a valid looking
    // 0.
    if (p + 0.5 < 0 || index < 0) index = 0, inside = 0;
    if (index > limit[i]) index = std::max(0LL, limit[i]), inside = 0;
    if (out[i]) *out[i] = static_cast<int>(index);
  }
  return inside;
}

namespace {

// Samples of one channel at integer positions of one time point.
class CCutSampler {
 public:
  CCutSampler(ImageWord* root, int channel, int time, int type)
      : m_planes(M::Child(M::Child(root, channel), time)), m_type(type), m_swapped(M::IsSwapped(root)) {}
  // Reads one sample, either straight from memory or through a short mapping of the swap file, in
  // which case the line entry is a file position and not an address. Words are put together low
  // byte first and cut to 12 bits. A failed mapping yields 0, and the value is taken out before
  // the range is released.
  int At(int x, int y, int z) const {
    ImageWord* lines = M::Child(m_planes, z);
    const int w = m_type == kImageType8Bit ? 1 : 2;
    if (!m_swapped || !M::SwapFileOf(lines)) {
      const BYTE* p = reinterpret_cast<const BYTE*>(lines[y]) + static_cast<size_t>(x) * w;
      return w == 1 ? p[0] : (p[0] | (p[1] << 8)) & 0xFFF;
    }
    void* data = nullptr;
    CMappedViewCache* file = M::SwapFileOf(lines);
    const UINT view = file->MapRange(lines[y] + static_cast<UINT_PTR>(x) * w, w, FALSE, &data, 0);
    if (!view) return 0;
    const BYTE* p = static_cast<const BYTE*>(data);
    const int v = w == 1 ? p[0] : (p[0] | (p[1] << 8)) & 0xFFF;
    file->ReleaseRange(view, FALSE);
    return v;
  }
  // The table index at a 16.16 position.
  int Sample(long long fx, long long fy, long long fz, int trilinear) const {
    const int x = static_cast<int>(fx >> 16), y = static_cast<int>(fy >> 16), z = static_cast<int>(fz >> 16);
    const int mask = m_type == kImageType8Bit ? 0xFF : 0xFFF;
    // Without interpolation x and y are truncated, but the two planes are still blended with an
    // 8-bit fraction: samples 100 and 200 at fraction 0x8000 give f = 128 and 100 + (100 * 128 >>
    // 8) = 150.
    if (!trilinear) {
      const int s0 = At(x, y, z), s1 = At(x, y, z + 1);
      const int f = static_cast<int>((fz >> 8) & 0xFF);
      return (s0 + (((s1 - s0) * f) >> 8)) & mask;
    }
    const double u = (fx & 0xFFFF) / 65536.0, v = (fy & 0xFFFF) / 65536.0, w = (fz & 0xFFFF) / 65536.0;
    // Bilinear value within one plane; it reads x + 1 and y + 1, which is why the limits shrink by
    // one when interpolating.
    auto plane = [&](int pz) {
      const double a = At(x, y, pz) * (1 - u) + At(x + 1, y, pz) * u;
      const double b = At(x, y + 1, pz) * (1 - u) + At(x + 1, y + 1, pz) * u;
      return a * (1 - v) + b * v;
    };
    const double value = plane(z) * (1 - w) + plane(z + 1) * w;
    return static_cast<int>(std::lround(value)) & mask;
  }

 private:
  ImageWord* m_planes;
  int m_type;
  bool m_swapped;
};

inline WORD AddSat16(WORD a, WORD b) {
  const unsigned s = static_cast<unsigned>(a) + b;
  return static_cast<WORD>(s > 0xFFFF ? 0xFFFF : s);
}

}  // namespace

int RenderObliqueCut(const ObliqueCutArgs& a) {
  const CImageGeometry& g = *a.geometry;
  const int bpp = a.bytesPerPixel;
  ObliqueCutMapping map;
  ComputeObliqueCutMapping(&map, a);
  int used = 0;
  for (int i = 0; i < a.count; ++i) used += a.channels[i] >= 0;
  const int k = a.interpolate ? 1 : 0;
  const long long xLimit = static_cast<long long>(g.m_nSamples) - k, yLimit = static_cast<long long>(g.m_nLines) - k;
  const long long zLimit = static_cast<long long>(g.m_nPlanes) - 1;
  // Three words per pixel for the unswapped mixed road. This is the sole allocation and comes
  // before the first row is touched, so a return of 0 leaves the bitmap unchanged.
  CScratchBlock accumulator(static_cast<size_t>(a.width) * 3 * sizeof(WORD) + 16);
  if (!accumulator) return 0;
  auto* acc = accumulator.Get<WORD>();
  const bool swapped = M::IsSwapped(a.root);
  const long long step[3] = {static_cast<long long>(map.m[0][0] * 65536), static_cast<long long>(map.m[1][0] * 65536),
                             static_cast<long long>(map.m[2][0] * 65536)};
  for (int r = 0; r < a.height; ++r) {
    // r counts upward, so r = 0 fills the last row in memory. Each row is cleared first: pixels
    // outside the stack stay black and the swapped road can add straight into it.
    BYTE* row = a.bits + static_cast<ptrdiff_t>(a.height - 1 - r) * a.stride;
    std::memset(row, 0, static_cast<size_t>(a.width) * bpp);
    if (!used) continue;
    long long pos[3];
    for (int i = 0; i < 3; ++i)
      pos[i] = static_cast<long long>((map.m[i][1] * r + map.inverseOffset[i]) * 65536);
    // Tests the same fixed-point position that is later sampled. The sign is checked before the
    // shift, and the upper limits are exclusive.
    auto inside = [&](int u) {
      const long long x = (pos[0] + step[0] * u) >> 16, y = (pos[1] + step[1] * u) >> 16, z = (pos[2] + step[2] * u) >> 16;
      const long long fz = pos[2] + step[2] * u;
      return fz >= 0 && z < zLimit && pos[1] + step[1] * u >= 0 && y < yLimit && pos[0] + step[0] * u >= 0 &&
             x < xLimit;
    };
    // The row's span of the cut polygon (the bitmap clipped to the stack
    // box): from its left edge + 0.5 to its right edge - 0.5, truncated.
    double lo = 0, hi = a.width;
    // Clips the row against the stack's three pairs of faces. For slope 0.5, start -10 and a box
    // of 512 the row enters at u = 20 and would leave at 1044, so a width of 800 leaves 20 to 800.
    const double box[3] = {static_cast<double>(xLimit), static_cast<double>(yLimit), static_cast<double>(zLimit)};
    for (int i = 0; i < 3 && lo <= hi; ++i) {
      const double slope = map.m[i][0], at = map.m[i][1] * r + map.inverseOffset[i];
      // The row runs parallel to these faces: it is either wholly between them, or lo > hi marks
      // it as empty.
      if (std::fabs(slope) < 1e-12) {
        if (at < 0 || at > box[i]) lo = 1, hi = 0;
        continue;
      }
      const double e0 = -at / slope, e1 = (box[i] - at) / slope;
      lo = std::max(lo, std::min(e0, e1)), hi = std::min(hi, std::max(e0, e1));
    }
    if (lo > hi) continue;
    const int spanEnd = std::min(a.width, static_cast<int>(hi - 0.5) + 1);
    // The span came from floating point, while sampling uses truncated 16.16 steps. Both ends are
    // therefore trimmed with inside(), so that no painted pixel makes the sampler read beyond the
    // stack.
    int first = std::max(0, static_cast<int>(lo + 0.5));
    while (first < spanEnd && !inside(first)) ++first;
    int last = first;
    while (last < spanEnd && inside(last)) ++last;
    const int n = last - first;
    if (n <= 0) continue;
    BYTE* px = row + static_cast<size_t>(first) * bpp;
    if (a.direct) {
      // Components into their lanes, or summed as grey under grey mixing.
      for (int u = 0; u < n; ++u) {
        const long long fx = pos[0] + step[0] * (first + u), fy = pos[1] + step[1] * (first + u),
                        fz = pos[2] + step[2] * (first + u);
        int lanes[3] = {0, 0, 0};
        int sum = 0;
        // Three entries of channels and types are read here whatever count says. An unused channel
        // leaves its lane at 0.
        for (int c = 0; c < 3; ++c) {
          if (a.channels[c] < 0) continue;
          const CCutSampler sampler(a.root, a.channels[c], a.timeIndex, a.types[c]);
          const int v = sampler.Sample(fx, fy, fz, 0);
          const auto* table = a.tables ? static_cast<const BYTE*>(a.tables[c]) : nullptr;
          const int value = table ? table[v] : v;
          lanes[c] = value;
          sum += value;
        }
        BYTE* p = px + static_cast<size_t>(u) * bpp;
        if (a.greyMixing) {
          // The sum is limited before it indexes the palette: 100 + 120 + 90 = 310 becomes 255.
          const int grey = sum > 255 ? 255 : sum;
          for (int lane = 0; lane < 3; ++lane) p[lane] = a.paletteTable ? a.paletteTable[grey * 4 + lane] : static_cast<BYTE>(grey);
        } else {
          // Pixels are stored blue first, so the red component goes to byte 2.
          p[2] = static_cast<BYTE>(lanes[0]), p[1] = static_cast<BYTE>(lanes[1]), p[0] = static_cast<BYTE>(lanes[2]);
        }
      }
      // Grey mixing has already gone through the palette above; a second pass would map its
      // colours again.
      if (a.paletteTable && !a.greyMixing) ApplyPaletteTable(px, px, a.paletteTable, n, bpp);
      continue;
    }
    std::memset(acc, 0, static_cast<size_t>(n) * 3 * sizeof(WORD));
    for (int c = 0; c < a.count; ++c) {
      if (a.channels[c] < 0 || !a.tables || !a.tables[c]) continue;
      const CCutSampler sampler(a.root, a.channels[c], a.timeIndex, a.types[c]);
      for (int u = 0; u < n; ++u) {
        const int v = sampler.Sample(pos[0] + step[0] * (first + u), pos[1] + step[1] * (first + u),
                                     pos[2] + step[2] * (first + u), a.interpolate);
        // The storage road decides the table's layout: four words per value for data in memory,
        // one packed DWORD for swapped data. Tables and root must therefore match, or the entries
        // are read at the wrong width.
        if (!swapped) {
          // Word entries, saturating sums.
          const WORD* e = static_cast<const WORD*>(a.tables[c]) + 4 * v;
          for (int lane = 0; lane < 3; ++lane) acc[3 * u + lane] = AddSat16(acc[3 * u + lane], e[lane]);
        } else {
          const DWORD e = static_cast<const DWORD*>(a.tables[c])[v];
          BYTE* p = px + static_cast<size_t>(u) * bpp;
          for (int lane = 0; lane < 3; ++lane) {
            const unsigned s = p[lane] + ((e >> (8 * lane)) & 0xFF);
            p[lane] = static_cast<BYTE>(s > 255 ? 255 : s);
          }
        }
      }
    }
    if (!swapped) {
      for (int u = 0; u < n; ++u)
        for (int lane = 0; lane < 3; ++lane) {
          const WORD w = acc[3 * u + lane];
          // Brings the 12-bit sum down to a byte: 2048 gives 128, and sums from 4096 up give 255.
          const BYTE b = static_cast<BYTE>(w < 4096 ? w >> 4 : 255);
          px[static_cast<size_t>(u) * bpp + lane] = a.paletteTable ? a.paletteTable[b * 4 + lane] : b;
        }
    } else if (a.paletteTable) {
      // The palette has to wait until every channel is added, because mapping partial sums would
      // give other colours.
      ApplyPaletteTable(px, px, a.paletteTable, n, bpp);
    }
  }
  return 1;
}
