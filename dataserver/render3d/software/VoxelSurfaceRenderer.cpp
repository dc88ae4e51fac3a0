/*
 * Turns volume slices into a shaded surface in stages that hand images to one another. The
 * ProjectRow methods keep, for each pixel, the first hit above the threshold and the values on
 * both sides of it, and MergeHits folds block hits into the 16-bit hit image. The ComputeDepth
 * methods interpolate depths from these, ClassifyEdges marks where depth breaks, Warp resamples
 * depths with such flags and Shade lights them against a z-buffer. Hit images must be cleared
 * before the first row is projected, since zero means an open pixel.
 */
#include "dataserver/render3d/software/VoxelSurfaceRenderer.h"

#include <cmath>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/VoxelSurfaceBreaks.h"
#include "dataserver/render3d/software/ImageWarper.h"

namespace {

template <class T>
T* Data(CMultiDimArray* a) {
  return static_cast<T*>(a->GetData());
}
template <class T>
const T* Data(const CMultiDimArray& a) {
  return static_cast<const T*>(a.GetData());
}

void Zero(CMultiDimArray* a) {
  if (a && a->GetData()) std::memset(a->GetData(), 0, a->GetElementCount() * a->GetElementSize());
}

// Hits and values of one row pair: the hit image H (block hit or hit
// index), the value images V; samples S.
template <class H, class V, class S>
HRESULT ProjectPair(const CMatrix4& projection, CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below,
                    const double a[3], const double b[3], const S* first, const S* second, int hitCode, int threshold,
                    int count) {
  CVoxelSurfaceRenderer::RowPlacement place;
  const HRESULT hr = CVoxelSurfaceRenderer::PlaceRow(projection, a, b, &place);
  if (hr < 0) return hr;
  const int rows = hits->GetDimension(0), columns = hits->GetDimension(1);
  if (place.row < 0 || place.row >= rows) return S_OK;
  H* hit = Data<H>(hits) + static_cast<size_t>(place.row) * columns;
  V* at = Data<V>(above) + static_cast<size_t>(place.row) * columns;
  V* before = Data<V>(below) + static_cast<size_t>(place.row) * columns;
  // Each k is a cell between samples k and k + 1, hence count - 1 of them. With 100 columns, a
  // start at column 95 and 20 samples, k1 falls from 19 to 5 and columns 95 to 99 are visited.
  const int k0 = place.column < 0 ? -place.column : 0;
  int k1 = count - 1;
  if (place.column + k1 > columns) k1 = columns - place.column;
  for (int k = k0; k < k1; ++k) {
    const int x = place.column + k;
    // The first hit closes the pixel, so slices have to come in front-to-back order and hitCode
    // must not be zero.
    if (hit[x]) continue;
    // The four weights add up to about 16384, so the shift by 14 brings the sum back to the
    // samples' range; even 65535 times 16384 stays within 32 bits.
    const uint32_t v = (place.w11 * first[k] + place.w01 * first[k + 1] + place.w10 * second[k] +
                        place.w00 * second[k + 1]) >> 14;
    if (static_cast<int>(v) > threshold) {
      hit[x] = static_cast<H>(hitCode);
      at[x] = static_cast<V>(v);
    } else {
      // Overwritten slice by slice until the pixel is hit, so it ends as the last value in front
      // of the surface.
      before[x] = static_cast<V>(v);
    }
  }
  return S_OK;
}

template <class V>
HRESULT Depths(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above, const CMultiDimArray& below,
               int columns, int rows, int slices, double threshold, const CViewGeometry& geometry, int n) {
  double sx, sy, sz;
  const HRESULT hr = CVoxelSurfaceRendererBase::ComputeDepthGradient(&sx, &sy, &sz, geometry);
  if (hr < 0) return hr;
  CDynArray<double> reciprocal, remainder;
  if (!reciprocal.SetSize(2 * n) || !remainder.SetSize(n)) return RecordOutOfMemory();
  // The threshold is a fraction of the full range; c is the same in sample units. The depth needs
  // (c - u) / (a - u), whose factors come from tables. The difference a - u runs from -(n - 1) to
  // n - 1, hence the pointer into the middle of the reciprocals. Their entry for 0 is 0, so equal
  // values add nothing instead of dividing by zero.
  const double c = threshold * (n - 1);
  for (int i = -n; i < n; ++i) *reciprocal.ElementAt(i + n) = i ? 1.0 / i : 0.0;
  for (int i = 0; i < n; ++i) *remainder.ElementAt(i) = c - i;
  const double* r = reciprocal.GetData() + n;
  const double* t = remainder.GetData();
  const double d0 = -0.5 * ((slices - 1) * sz + columns * sx + rows * sy);
  const WORD* hit = Data<WORD>(hits);
  const V* at = Data<V>(above);
  const V* before = Data<V>(below);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col) {
      const size_t i = static_cast<size_t>(row) * columns + col;
      if (!hit[i]) {
        depth[i] = CVoxelSurfaceRendererBase::kNoSurface;
        continue;
      }
      // Values past the tables' range (two-byte samples above 4095) are
      // held at their end.
      const int a = at[i] < n ? at[i] : n - 1, u = before[i] < n ? before[i] : n - 1;
      // With n = 256 and a threshold of 0.5, c is 127.5; u = 100 and a = 150 give 27.5 / 50 =
      // 0.55, so a hit of 7 counts as 7.55 slices.
      depth[i] = static_cast<float>(d0 + row * sy + col * sx + sz * (r[a - u] * t[u] + hit[i]));
    }
  return S_OK;
}

using voxel_surface::kAll;
using voxel_surface::kNone;
using voxel_surface::Steep;


// The depth sampler of the present warp: bilinear inside a cell without a
// break, else extrapolated from the quadrant's own sample.
// With emptyWhenAllNone a cell whose four samples all carry the no-sample
// flag gives no surface, also where the quadrant's sample lies on a border.
class CDepthWarper : public CImageWarper {
 public:
  CDepthWarper(const BYTE* flags, bool emptyWhenAllNone) : m_flags(flags), m_emptyWhenAllNone(emptyWhenAllNone) {}
  // Positions are 16.16 fixed point. Each one reads the flags at col, col + 1, row and row + 1, so
  // a span must keep to positions where these four samples exist.
  void SampleSpan(const WarpSpanArgs& args) override {
    const float* z = static_cast<const float*>(args.source);
    const int w = args.sourceStride, h = args.sourceRows;
    float* out = static_cast<float*>(args.destination);
    LONG u = args.u, v = args.v;
    for (int i = 0; i < args.count; ++i, u += args.du, v += args.dv) {
      const int col = u >> 16, row = v >> 16;
      const double fx = (u & 0xFFFF) / 65536.0, fy = (v & 0xFFFF) / 65536.0;
      const size_t tl = static_cast<size_t>(row) * w + col, tr = tl + 1, bl = tl + w, br = bl + 1;
      const BYTE* f = m_flags;
      // Flag 0x01 is a break towards the row before, 0x02 towards the row after, 0x04 towards the
      // column before and 0x08 towards the column after. The masks test just the sides inside this
      // cell: for the top left sample its right and lower ones, 0x0A.
      if (!(f[tl] & 0x0A) && !(f[tr] & 0x06) && !(f[bl] & 0x09) && !(f[br] & 0x05)) {
        const double top = z[tl] + fx * (z[tr] - z[tl]), bottom = z[bl] + fx * (z[br] - z[bl]);
        out[i] = static_cast<float>(top + fy * (bottom - top));
        continue;
      }
      if (m_emptyWhenAllNone && (f[tl] & f[tr] & f[bl] & f[br] & kNone)) {
        out[i] = CVoxelSurfaceRendererBase::kNoSurface;
        continue;
      }
      const bool left = (u & 0xFFFF) < 32769, upper = (v & 0xFFFF) < 32769;
      const size_t s = upper ? (left ? tl : tr) : (left ? bl : br);
      const int sc = col + !left, sr = row + !upper;
      const double S = z[s];
      if ((f[s] & kNone) || S != S || (left && sc == 0) || (!left && sc == w - 1) || (upper && sr == 0) ||
          (!upper && sr == h - 1)) {
        out[i] = z[s];
        continue;
      }
      double result = S;
      if (left) {
        // The slope is taken from outside the cell, away from the break: S = 10, a left neighbour
        // of 8 and fx = 0.25 give 10.5. With a break on that side too, this axis adds nothing.
        if (!(f[s - 1] & 0x08)) result += fx * (S - z[s - 1]);
      } else if (!(f[s + 1] & 0x04)) {
        result += (fx - 1) * (z[s + 1] - S);
      }
      if (upper) {
        if (!(f[s - w] & 0x02)) result += fy * (S - z[s - w]);
      } else if (!(f[s + w] & 0x01)) {
        result += (fy - 1) * (z[s + w] - S);
      }
      out[i] = static_cast<float>(result);
    }
  }

 private:
  const BYTE* m_flags;
  bool m_emptyWhenAllNone;
};

// 24-bit mantissas of 1 / sqrt(1 + i / 128) (entries 128 + i) and of
// 1 / sqrt(2 + i / 64) (entries i).
void InverseRootMantissas(DWORD* table) {
  for (int i = 0; i < 128; ++i) {
    const float even = static_cast<float>(1 / std::sqrt(1 + i / 128.0)), odd = static_cast<float>(1 / std::sqrt(2 + i / 64.0));
    DWORD b;
    std::memcpy(&b, &even, 4);
    table[128 + i] = (b & 0x7FFFFF) | 0x800000;
    std::memcpy(&b, &odd, 4);
    table[i] = (b & 0x7FFFFF) | 0x800000;
  }
}

// 2048 / sqrt(s) for s >= 1 from the top 7 bits of s's mantissa, truncated.
int MantissaIndex(float s, const DWORD* table) {
  DWORD b;
  std::memcpy(&b, &s, 4);
  // The 8 index bits are the exponent's lowest bit and the top 7 mantissa bits. The exponent's
  // bias is 127, so an even power of two has that bit set and lands in entries 128 and up.
  const DWORD t = table[(b >> 16) & 0xFF];
  const int e = static_cast<int>((b >> 23) & 0xFF) - 127;
  int k = (e + 26) >> 1;
  // 0x800000 stands for a root of exactly 1, whose exponent is one above that of the entries
  // between 0.5 and 1, so it is shifted one less: s = 1 gives 2048 and s = 4 gives 1024, while s =
  // 2 gives 11863283 >> 13 = 1448.
  if (t == 0x800000) --k;
  // Shifting by 32 or more is undefined, so a huge s yields 0.
  const int index = k >= 0 && k < 32 ? static_cast<int>(t >> k) : 0;
  return index > 2048 ? 2048 : index;
}

// The depth slope along one direction from the pixel's two break flags:
// towards a (the next column, the row above) across a break behind, from b
// (the previous column, the row below) across a break ahead, the constant
// where both break, else central; m is the depth-to-pixel factor.
template <class Real>
Real Slope(BYTE breaks, BYTE towardA, BYTE fromB, Real m, Real both, float a, float here, float b) {
  if (breaks == towardA) return m * (static_cast<Real>(a) - here);
  if (breaks == fromB) return m * (static_cast<Real>(here) - b);
  if (breaks) return both;
  return m * (static_cast<Real>(a) - b) * Real(0.5);
}

// The SIMD kernel's slope where both sides break, a single-precision 0.65.
constexpr long double kBreakSlopeSingle = 0.65f;

}  // namespace

// Finds the image row between the projections of the two sample rows and the bilinear weights
// there. Heights of 4.5 and 5.5 with both starts at x = 10.25 give row 5, j = 0.5 and column 11.
// That column is 0.75 past the first sample, so the first sample weighs 0.25: w11 and w10 become
// 2048, w01 and w00 6144, together 16384. If no whole row lies between the projections, the pair
// cannot be placed and the call fails.
HRESULT CVoxelSurfaceRenderer::PlaceRow(const CMatrix4& m, const double a[3], const double b[3], RowPlacement* out) {
  const double px0 = m.TransformX(a[0], a[1], a[2]), py0 = m.TransformY(a[0], a[1], a[2]);
  const double px1 = m.TransformX(b[0], b[1], b[2]), py1 = m.TransformY(b[0], b[1], b[2]);
  double g, j;
  if (py0 < py1) {
    g = std::ceil(py0);
    if (g > py1) return RecordError(E_UNEXPECTED);
    j = py1 - g;
  } else {
    g = std::ceil(py1);
    if (g > py0) return RecordError(E_UNEXPECTED);
    j = g - py1;
  }
  const double e = py1 != py0 ? px0 + (px1 - px0) * (g - py0) / (py1 - py0) : px0;
  const uint32_t in = static_cast<uint32_t>((1 - std::ceil(e) + e) * 65536);
  const uint32_t jf = static_cast<uint32_t>(j * 65536);
  out->row = static_cast<int>(g);
  out->column = static_cast<int>(std::ceil(e));
  // Halving both factors first keeps each product at 2^30 or less, within 32 bits; the shift
  // leaves weights on a scale of 16384.
  out->w11 = ((in >> 1) * (jf >> 1)) >> 16;
  out->w01 = (((65536 - in) >> 1) * (jf >> 1)) >> 16;
  out->w10 = (((65536 - jf) >> 1) * (in >> 1)) >> 16;
  out->w00 = (((65536 - jf) >> 1) * ((65536 - in) >> 1)) >> 16;
  return S_OK;
}

// The image of values above the threshold needs no clearing: it is written together with a hit and
// read where there is one.
HRESULT CVoxelSurfaceRenderer::ClearHits(CMultiDimArray* hits, CMultiDimArray* blockHits, CMultiDimArray*,
                                         CMultiDimArray* below) {
  Zero(hits), Zero(blockHits), Zero(below);
  return S_OK;
}

HRESULT CVoxelSurfaceRenderer::ClearImages(CMultiDimArray* hits, CMultiDimArray*, CMultiDimArray* below) {
  Zero(hits), Zero(below);
  return S_OK;
}

HRESULT CVoxelSurfaceRenderer::ProjectRow8(CMultiDimArray* blockHits, CMultiDimArray* above, CMultiDimArray* below,
                                           const double a[3], const double b[3], const BYTE* first,
                                           const BYTE* second, int hitCode, int threshold, int count) {
  return ProjectPair<BYTE, BYTE, BYTE>(GetProjection(), blockHits, above, below, a, b, first, second, hitCode,
                                       threshold, count);
}

HRESULT CVoxelSurfaceRenderer::ProjectRow16(CMultiDimArray* hits, CMultiDimArray* above, CMultiDimArray* below,
                                            const double a[3], const double b[3], const WORD* first,
                                            const WORD* second, int hitCode, int threshold, int count) {
  return ProjectPair<WORD, WORD, WORD>(GetProjection(), hits, above, below, a, b, first, second, hitCode, threshold,
                                       count);
}

// Hits already in the 16-bit image stay. A block hit of 3 on a base of 240 becomes 243, and a
// pixel without either stays zero.
HRESULT CVoxelSurfaceRenderer::MergeHits(CMultiDimArray* hits, const CMultiDimArray& blockHits, int blockBase) {
  WORD* hit = Data<WORD>(hits);
  const BYTE* block = Data<BYTE>(blockHits);
  const size_t n = hits->GetElementCount();
  for (size_t i = 0; i < n; ++i)
    if (!hit[i] && block[i]) hit[i] = static_cast<WORD>(blockBase + block[i]);
  return S_OK;
}

HRESULT CVoxelSurfaceRenderer::ComputeDepth8(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                                             const CMultiDimArray& below, int columns, int rows, int slices,
                                             double threshold, const CViewGeometry& geometry) {
  return Depths<BYTE>(depth, hits, above, below, columns, rows, slices, threshold, geometry, 256);
}

HRESULT CVoxelSurfaceRenderer::ComputeDepth16(float* depth, const CMultiDimArray& hits, const CMultiDimArray& above,
                                              const CMultiDimArray& below, int columns, int rows, int slices,
                                              double threshold, const CViewGeometry& geometry) {
  return Depths<WORD>(depth, hits, above, below, columns, rows, slices, threshold, geometry, 4096);
}

// Flags breaks along the rows first, then along the columns. The row pass gives each flag byte its
// first value, so the array needs no clearing, but the column pass only adds bits and has to come
// second. Below four columns or rows the break test lacks samples, and everything is flagged as no
// surface.
HRESULT CVoxelSurfaceRenderer::ClassifyEdges(BYTE* f, float* z, int columns, int rows) {
  const size_t n = static_cast<size_t>(columns) * rows;
  if (columns < 4 || rows < 4) {
    std::memset(f, kAll, n);
    return S_OK;
  }
  auto none = [&](size_t i) { return z[i] == CVoxelSurfaceRendererBase::kNoSurface; };
  std::memset(f, kAll, columns);
  std::memset(f + n - columns, kAll, columns);
  for (int r = 1; r < rows - 1; ++r) {
    BYTE* fr = f + static_cast<size_t>(r) * columns;
    const float* zr = z + static_cast<size_t>(r) * columns;
    const size_t base = static_cast<size_t>(r) * columns;
    fr[0] = kAll;
    if (none(base + 1)) fr[1] = kAll, fr[2] = 0x04;
    else fr[1] = 0x04, fr[2] = 0;
    for (int k = 2; k <= columns - 2; ++k) {
      if (none(base + k)) {
        // Both neighbours break towards the empty sample. fr[k + 1] gets its first value here or
        // just below, before later steps add bits to it.
        fr[k - 1] |= 0x08, fr[k] = kAll, fr[k + 1] = 0x04;
        continue;
      }
      fr[k + 1] = 0;
      const double dl = static_cast<double>(zr[k - 1]) - zr[k - 2], dr = static_cast<double>(zr[k]) - zr[k - 1];
      // Slopes of opposite sign and enough size make k - 1 a spike, broken on both sides: dl = 4
      // and dr = -3 give -12.
      if (dl * dr < -8) fr[k - 1] |= 0x0C;
      // A jump is a break when it stands out from the slopes around it: 9 between slopes of 1 and
      // 1 exceeds 3 * 2, but between 2 and 2 it stays below 12 and counts as a steep surface.
      if (Steep(dr, static_cast<double>(zr[k + 1]) - zr[k], dl)) fr[k - 1] |= 0x08, fr[k] |= 0x04;
    }
    fr[columns - 1] |= kAll;
  }
  for (int c = 0; c < columns; ++c) {
    f[static_cast<size_t>(columns) + c] |= 0x01;
    f[static_cast<size_t>(rows - 2) * columns + c] |= 0x02;
  }
  for (int r = 4; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const size_t i0 = static_cast<size_t>(r - 3) * columns + c, i1 = i0 + columns, i2 = i1 + columns,
                   i3 = i2 + columns;
      // With an empty sample among the four, differences would mix in the no-surface value, so
      // just the breaks towards an empty end are noted.
      if ((f[i0] | f[i1] | f[i2] | f[i3]) & kNone) {
        if (f[i0] & kNone) f[i1] |= 0x01;
        if (f[i3] & kNone) f[i2] |= 0x02;
        continue;
      }
      const double dl = static_cast<double>(z[i1]) - z[i0], dr = static_cast<double>(z[i2]) - z[i1];
      if (dl * dr < -8) f[i1] |= 0x03;
      if (Steep(dr, static_cast<double>(z[i3]) - z[i2], dl)) f[i1] |= 0x02, f[i2] |= 0x01;
    }
  return S_OK;
}

HRESULT CVoxelSurfaceRenderer::WarpDepth(CMultiDimArray* target, const CMultiDimArray& depths,
                                         const CMultiDimArray& flags, int index, const CMatrix4& m) {
  return Warp(target, depths, flags, index, m, false);
}

HRESULT CVoxelSurfaceRenderer::Warp(CMultiDimArray* target, const CMultiDimArray& depths, const CMultiDimArray& flags,
                                    int index, const CMatrix4& m, bool emptyWhenAllNone) {
  if (depths.GetDimensionCount() != 3 || index < 0 || index >= depths.GetDimension(0))
    return RecordError(E_INVALIDARG);
  const int rows = depths.GetDimension(1), columns = depths.GetDimension(2);
  const size_t plane = static_cast<size_t>(rows) * columns;
  CDepthWarper warper(Data<BYTE>(flags) + plane * index, emptyWhenAllNone);
  DWORD fill;
  // The fill is handed over as a 32-bit word, so the float goes in as its bit pattern.
  std::memcpy(&fill, &kNoSurface, sizeof fill);
  warper.Warp(target->GetData(), target->GetDimension(1), target->GetDimension(0),
              Data<float>(depths) + plane * index, columns, rows, m.GetElement(0, 1), m.GetElement(1, 1),
              m.GetElement(0, 0), m.GetElement(1, 0), m.TransformX(0, 0, 0), m.TransformY(0, 0, 0), fill);
  return S_OK;
}

HRESULT CVoxelSurfaceRenderer::ShadeSurface(CDibSurface* surface, CMultiDimArray* zBuffer, const CMultiDimArray& depth,
                                            const CMultiDimArray& flags, DWORD background,
                                            const CDynArray<DWORD>& table, const CMatrix4& matrix) {
  return Shade(surface, zBuffer, depth, flags, background, table, matrix, false);
}

HRESULT CVoxelSurfaceRenderer::Shade(CDibSurface* surface, CMultiDimArray* zBuffer, const CMultiDimArray& depth,
                                     const CMultiDimArray& flags, DWORD background, const CDynArray<DWORD>& table,
                                     const CMatrix4& matrix, bool mantissaIndex) {
  const int w = surface->GetWidth(), h = surface->GetHeight();
  auto fits = [&](const CMultiDimArray& a) { return a.GetDimension(0) >= h && a.GetDimension(1) >= w; };
  // An index into the table runs from 0 to 2048, so it needs at least 2049 entries. The negated >=
  // refuses a NaN as well as a tiny divisor.
  if (!fits(*zBuffer) || !fits(depth) || !fits(flags) || table.GetSize() <= 2048 ||
      !(matrix.GetElement(2, 2) >= 1e-10))
    return RecordError(E_INVALIDARG);
  DWORD* bits = static_cast<DWORD*>(surface->GetBits());
  if (!bits || w < 1 || h < 1) return S_OK;
  const int zw = zBuffer->GetDimension(1), dw = depth.GetDimension(1), fw = flags.GetDimension(1);
  float* zb = Data<float>(zBuffer);
  const float* z = Data<float>(depth);
  const BYTE* f = Data<BYTE>(flags);
  const DWORD* shade = table.GetData();
  // The SIMD kernel's steps: m' = 0.5 / element (2, 2) in double, 2 m' one
  // sided, and the gradient in x87 extended precision with a single-precision
  // slope across a break on both sides.
  const double m = 1 / matrix.GetElement(2, 2);
  const long double twice = 2 * static_cast<long double>(0.5 / matrix.GetElement(2, 2));
  DWORD mantissas[256];
  if (mantissaIndex) InverseRootMantissas(mantissas);
  // The slopes read all four neighbours, so border pixels get the background instead, and their
  // z-buffer entries stay as they were.
  for (int c = 0; c < w; ++c) bits[c] = background, bits[static_cast<size_t>(h - 1) * w + c] = background;
  for (int r = 1; r < h - 1; ++r) {
    DWORD* out = bits + static_cast<size_t>(r) * w;
    out[0] = out[w - 1] = background;
    float* zr = zb + static_cast<size_t>(r) * zw;
    const float* d = z + static_cast<size_t>(r) * dw;
    const float *up = d - dw, *down = d + dw;
    const BYTE* fr = f + static_cast<size_t>(r) * fw;
    for (int c = 1; c < w - 1; ++c) {
      // The larger depth is in front and an equal one is drawn again; a NaN is skipped. The buffer
      // is updated before the flag test, so an empty pixel that passes paints background.
      if (!(d[c] >= zr[c])) continue;
      zr[c] = d[c];
      const BYTE k = fr[c];
      if (k & kNone) {
        out[c] = background;
        continue;
      }
      if (mantissaIndex) {
        const long double gx = Slope<long double>(k & 0x0C, 0x04, 0x08, twice, kBreakSlopeSingle, d[c + 1], d[c], d[c - 1]);
        const long double gy = Slope<long double>(k & 0x03, 0x02, 0x01, twice, kBreakSlopeSingle, up[c], d[c], down[c]);
        out[c] = shade[MantissaIndex(static_cast<float>(gx * gx + gy * gy + 1), mantissas)];
      } else {
        const double gx = Slope<double>(k & 0x0C, 0x04, 0x08, m, 0.65, d[c + 1], d[c], d[c - 1]);
        const double gy = Slope<double>(k & 0x03, 0x02, 0x01, m, 0.65, up[c], d[c], down[c]);
        // The root is at least 1, so the index cannot pass 2048: a flat surface gives 2048, slopes
        // of 1 and 1 give 2048 / sqrt(3), truncated to 1182.
        out[c] = shade[static_cast<int>(2048 / std::sqrt(gx * gx + gy * gy + 1))];
      }
    }
  }
  return S_OK;
}

HRESULT CVoxelSurfaceRenderer::FillImage(CMultiDimArray* image, DWORD value) {
  // Any 4-byte element type is accepted and receives value as raw bits, so a float image needs the
  // float's bit pattern.
  if (!image || !image->GetData() || image->GetElementSize() != 4) return RecordError(E_INVALIDARG);
  DWORD* p = Data<DWORD>(image);
  const size_t n = image->GetElementCount();
  for (size_t i = 0; i < n; ++i) p[i] = value;
  return S_OK;
}
