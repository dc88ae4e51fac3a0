/*
 * Runs the brick stages of shadow rendering in packed 16-bit arithmetic, four words at a time
 * where SSE2 is available. Neighbouring samples are adjacent in memory only along x, so
 * propagation and compositing work on runs along x; the x-axis cases first swap x and y into a
 * work brick and then follow the y-axis path. Prepare has to come first in a frame, because it
 * fills the tables, the light scratch buffer and the span matrix the later stages read. All brick
 * compositing ends in Routine, which resamples slices into the layer image, and MergeLayer then
 * folds that layer into the accumulated image.
 */
#include "dataserver/render3d/software/ShadowRendererMmx.h"

#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/ShadowBrickArithmetic.h"
#include "dataserver/render3d/software/SpanWarper.h"

using shadow_stages::PackedQ14;
using shadow_stages::Propagate;
using namespace span_lanes;

// Returns at the first step that fails, which leaves the span matrix, set last, as it was in the
// previous frame. A failed Prepare therefore must not be followed by compositing.
HRESULT CShadowRendererMmx::Prepare(CMultiDimArray*, CMultiDimArray*, CMultiDimArray* brick, CMultiDimArray* zFaces,
                                    CMultiDimArray* yFaces, CMultiDimArray* xFaces, CMultiDimArray* accumulated,
                                    CMultiDimArray* layer, const CRenderPropertyData* settings,
                                    const CViewGeometry& geometry) {
  HRESULT hr = PrepareTables(zFaces, yFaces, xFaces, accumulated, layer, settings, 0x1000000);
  if (hr < 0) return hr;
  if (brick && brick->GetDimensionCount() == 4) {
    // The work brick is [z + 2][x + 2][component][y + 2], the brick with x and y exchanged and its
    // borders kept. Sizing it here means Transpose need not allocate while the bricks are walked.
    if (!m_workBrick.Resize(2, 4, brick->GetDimension(0), brick->GetDimension(3), brick->GetDimension(2),
                            brick->GetDimension(1)))
      return RecordOutOfMemory();
  }
  // The longest brick side, so that one scratch buffer serves propagation along all three axes. A
  // side of 24 gives 28 * 26 = 728 entries.
  const int m = m_brick[0] > m_brick[1] ? (m_brick[0] > m_brick[2] ? m_brick[0] : m_brick[2])
                                        : (m_brick[1] > m_brick[2] ? m_brick[1] : m_brick[2]);
  // The vector reports a failed allocation by throwing; the stages report by HRESULT, so the
  // exception ends here.
  try {
    m_lightScratch.resize(static_cast<size_t>(m + 4) * (m + 2));
  } catch (...) {
    return RecordOutOfMemory();
  }
  // For axis 2 the spans are read from the work brick, whose points arrive as (y, x, z). The
  // exchange swaps the first two coordinates back before the view applies, so voxel (5, 2, 7),
  // passed as (2, 5, 7), still lands on its own image position.
  const int axis = geometry.GetPrincipalAxis();
  if (axis == 0 || axis == 1) m_spanMatrix.Assign(m_viewMatrix);
  else if (axis == 2) {
    CMatrix4 exchange;
    exchange.SetElement(0, 0, 0), exchange.SetElement(0, 1, 1), exchange.SetElement(1, 0, 1), exchange.SetElement(1, 1, 0);
    exchange.PreMultiplyBy(m_viewMatrix);
    m_spanMatrix.Assign(exchange);
  }
  return S_OK;
}

// Strides, sizes and direction flags go in the same order: the axis the light marches along, then
// the two axes of a slice, x first with stride 1. The three groups must be changed together, or a
// size or direction would be applied to the wrong axis. A brick without data is left alone.
void CShadowRendererMmx::PropagateLightZ(CMultiDimArray* brick) {
  BrickView b(*brick);
  if (!b.base) return;
  Propagate<PackedQ14>(b.base, b.component, b.z, 1, b.y, b.nz, b.nx, b.ny, m_plus[2], m_plus[0], m_plus[1], m_weights,
                       m_lightScratch);
}

// Slices of constant y are spanned by x and z, so x still has stride 1 and no transposition is
// needed.
void CShadowRendererMmx::PropagateLightY(CMultiDimArray* brick) {
  BrickView b(*brick);
  if (!b.base) return;
  Propagate<PackedQ14>(b.base, b.component, b.y, 1, b.z, b.ny, b.nx, b.nz, m_plus[1], m_plus[0], m_plus[2], m_weights,
                       m_lightScratch);
}

namespace {

// out[c][r] = in[r][c] for a rows x columns plane of words, 4 x 4 words at
// a time.
void TransposePlane(const WORD* in, ptrdiff_t inStride, WORD* out, ptrdiff_t outStride, int rows, int columns) {
  // Neither side needs to be a multiple of four. For a bordered 26 x 26 plane the blocks cover
  // rows and columns 0 to 23, and the scalar loops take columns 24 and 25 of each band and then
  // rows 24 and 25.
  int r = 0;
#if defined(__SSE2__)
  for (; r + 4 <= rows; r += 4) {
    int c = 0;
    for (; c + 4 <= columns; c += 4) {
      auto load = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + (r + k) * inStride + c)); };
      // Interleaving words and then double words gathers columns: low holds column 0 of the four
      // rows in its lower half and column 1 in its upper half, and high holds columns 2 and 3
      // likewise. The upper halves are shifted down because the store writes only the lower eight
      // bytes.
      const __m128i a = _mm_unpacklo_epi16(load(0), load(1)), b = _mm_unpacklo_epi16(load(2), load(3));
      const __m128i low = _mm_unpacklo_epi32(a, b), high = _mm_unpackhi_epi32(a, b);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + c * outStride + r), low);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (c + 1) * outStride + r), _mm_srli_si128(low, 8));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (c + 2) * outStride + r), high);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (c + 3) * outStride + r), _mm_srli_si128(high, 8));
    }
    for (; c < columns; ++c)
      for (int k = 0; k < 4; ++k) out[c * outStride + r + k] = in[(r + k) * inStride + c];
  }
#endif
  for (; r < rows; ++r)
    for (int c = 0; c < columns; ++c) out[c * outStride + r] = in[r * inStride + c];
}

}  // namespace

// Fills only the listed components of the work brick. The others keep whatever an earlier call
// left there, so a caller may read back only what it asked for. Borders are copied too, since
// propagation and interpolation reach into them.
HRESULT CShadowRendererMmx::Transpose(CMultiDimArray& brick, const int* components, int count) {
  BrickView b(brick);
  if (!b.base) return RecordError(E_UNEXPECTED);
  // Adapts the work brick when a brick of another shape arrives than the one Prepare saw.
  if (m_workBrick.GetDimensionCount() != 4 || m_workBrick.GetDimension(0) != b.nz + 2 ||
      m_workBrick.GetDimension(1) != b.nx + 2 || m_workBrick.GetDimension(2) != b.components ||
      m_workBrick.GetDimension(3) != b.ny + 2) {
    if (!m_workBrick.Resize(2, 4, b.nz + 2, b.nx + 2, b.components, b.ny + 2)) return RecordOutOfMemory();
  }
  // Taken after the Resize, because the view holds a raw pointer and strides that a new allocation
  // would make stale.
  BrickView w(m_workBrick);
  const int nx = b.nx + 2, ny = b.ny + 2;
  for (int z = 0; z < b.nz + 2; ++z)
    for (int k = 0; k < count; ++k) {
      TransposePlane(b.base + z * b.z + components[k] * b.component, b.y,
                     w.base + z * w.z + components[k] * w.component, w.y, ny, nx);
    }
  return S_OK;
}

// The inverse of Transpose for one component, with rows and columns swapped in the call. It checks
// no sizes and relies on a Transpose of the same brick having succeeded just before.
void CShadowRendererMmx::CopyBack(CMultiDimArray& brick, int component) {
  BrickView b(brick), w(m_workBrick);
  const int nx = b.nx + 2, ny = b.ny + 2;
  for (int z = 0; z < b.nz + 2; ++z) {
    TransposePlane(w.base + z * w.z + component * w.component, w.y, b.base + z * b.z + component * b.component, b.y,
                   nx, ny);
  }
}

// Light along x would step through adjacent words, which packed groups cannot do; after the
// exchange it marches from row to row instead. Only light opacity and light are carried over.
// m_plus[0] still comes first, as the march is along the brick's own x.
void CShadowRendererMmx::PropagateLightX(CMultiDimArray* brick) {
  static const int kLight[2] = {1, 3};
  if (Transpose(*brick, kLight, 2) < 0) return;
  BrickView w(m_workBrick);
  // On the work brick x and y are exchanged.
  Propagate<PackedQ14>(w.base, w.component, w.y, 1, w.z, w.ny, w.nx, w.nz, m_plus[0], m_plus[1], m_plus[2], m_weights,
                       m_lightScratch);
  // Only the light goes back; the opacity was needed as input.
  CopyBack(*brick, 3);
}

// Scales the light component in place, so it has to run once per brick, after the light has been
// propagated and handed to the neighbouring bricks. Run earlier, it would feed shaded light into
// the shadow computation.
void CShadowRendererMmx::ShadeByGradient(CMultiDimArray* brick, double d) {
  BrickView b(*brick);
  if (!b.base) return;
  // The part of the light that does not depend on the gradient: d = 0.5 gives 8128, d = 1 gives 0.
  const WORD ambient = static_cast<WORD>(static_cast<int>((1 - d) * 16256));
  const int last = m_inverseRoots.GetSize() - 1;
  if (last < 0) return;
  const WORD* roots = m_inverseRoots.GetData();
  const WORD scale[3] = {static_cast<WORD>(m_gradientScale[0]), static_cast<WORD>(m_gradientScale[1]),
                         static_cast<WORD>(m_gradientScale[2])};
  const WORD lv[3] = {static_cast<WORD>(m_lightVector[0]), static_cast<WORD>(m_lightVector[1]),
                      static_cast<WORD>(m_lightVector[2])};
  // One voxel: the packed arithmetic, the final product (light f) >> 14 on
  // the voxels past the last group of four.
  auto voxel = [&](const WORD* v, const WORD* vy, const WORD* vz, WORD* light, int x, bool packedProduct) {
    const short gx = static_cast<short>(Product(static_cast<WORD>(v[x - 1] - v[x]), scale[0]));
    const short gy = static_cast<short>(Product(static_cast<WORD>(vy[x] - v[x]), scale[1]));
    const short gz = static_cast<short>(Product(static_cast<WORD>(vz[x] - v[x]), scale[2]));
    // The squared gradient length in Q14 selects the inverse root: a gradient of 0x4000 along one
    // axis alone gives index 0x4000. Lengths beyond the table use its last entry.
    int i = (gx * gx + gy * gy + gz * gz) >> 14;
    if (i > last) i = last;
    const int n = roots[i];
    const short sum = static_cast<short>(Hi(static_cast<WORD>(gx), lv[0]) + Hi(static_cast<WORD>(gy), lv[1]) +
                                         Hi(static_cast<WORD>(gz), lv[2]));
    // The high product of two Q14 numbers is Q12, and the shift by 2 restores Q14. Taking the
    // absolute value shades a surface alike whether its gradient points towards the light or away
    // from it.
    const WORD c = static_cast<WORD>(std::abs(static_cast<int>(sum)) << 2);
    const WORD f = static_cast<WORD>(((n * c) >> 7) + ambient);
    // The two products round differently: light 1003 with f 8128 gives 496 packed, which loses the
    // two lowest bits, and 497 with the full shift.
    light[x] = packedProduct ? Product(light[x], f) : static_cast<WORD>((light[x] * f) >> 14);
  };
  // Starts at 1 because the differences need a lower neighbour, and runs through the far border,
  // whose voxels compositing interpolates with. Values are read from component 2 and written to
  // component 3, so the order of voxels does not matter.
  for (int z = 1; z <= b.nz + 1; ++z)
    for (int y = 1; y <= b.ny + 1; ++y) {
      const WORD* v = &b.At(0, y, z, 2);
      const WORD* vy = &b.At(0, y - 1, z, 2);
      const WORD* vz = &b.At(0, y, z - 1, 2);
      WORD* light = &b.At(0, y, z, 3);
      int x = 1;
#if defined(__SSE2__)
      const __m128i sx = _mm_set1_epi16(static_cast<short>(scale[0])), sy = _mm_set1_epi16(static_cast<short>(scale[1]));
      const __m128i sz = _mm_set1_epi16(static_cast<short>(scale[2]));
      const __m128i lx = _mm_set1_epi16(static_cast<short>(lv[0])), ly = _mm_set1_epi16(static_cast<short>(lv[1]));
      const __m128i lz = _mm_set1_epi16(static_cast<short>(lv[2]));
      const __m128i amb = _mm_set1_epi16(static_cast<short>(ambient)), zero = _mm_setzero_si128();
      auto load = [](const WORD* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
      auto product = [](__m128i a, __m128i c) { return _mm_slli_epi16(_mm_mulhi_epi16(a, c), 2); };
      // A group ends at voxel nx at the latest, so voxel nx + 1 is left to the scalar loop. With
      // nx = 24 the groups cover 1 to 24 and voxel 25 remains.
      for (; x + 4 <= b.nx + 1; x += 4) {
        const __m128i here = load(v + x);
        const __m128i gx = product(_mm_sub_epi16(load(v + x - 1), here), sx);
        const __m128i gy = product(_mm_sub_epi16(load(vy + x), here), sy);
        const __m128i gz = product(_mm_sub_epi16(load(vz + x), here), sz);
        // Pairing gx with gy and gz with zero lets the multiply-add form the sum of squares in 32
        // bits, where 16 bits would overflow.
        __m128i squares = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(gx, gy), _mm_unpacklo_epi16(gx, gy)),
                                        _mm_madd_epi16(_mm_unpacklo_epi16(gz, zero), _mm_unpacklo_epi16(gz, zero)));
        squares = _mm_srai_epi32(squares, 14);
        // SSE2 has no table lookup by vector, so the four indices go through memory and are
        // clamped one by one.
        alignas(16) int index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), squares);
        const __m128i n = _mm_setr_epi16(static_cast<short>(roots[index[0] > last ? last : index[0]]),
                                         static_cast<short>(roots[index[1] > last ? last : index[1]]),
                                         static_cast<short>(roots[index[2] > last ? last : index[2]]),
                                         static_cast<short>(roots[index[3] > last ? last : index[3]]), 0, 0, 0, 0);
        __m128i dot = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epi16(gx, lx), _mm_mulhi_epi16(gy, ly)),
                                    _mm_mulhi_epi16(gz, lz));
        dot = _mm_slli_epi16(_mm_max_epi16(dot, _mm_sub_epi16(zero, dot)), 2);
        // (n c) >> 7 in 16 bits from the unsigned 32-bit product.
        const __m128i f = _mm_add_epi16(
            _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(n, dot), 9), _mm_srli_epi16(_mm_mullo_epi16(n, dot), 7)), amb);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(light + x), product(load(light + x), f));
      }
#else
      for (; x + 4 <= b.nx + 1; ++x) voxel(v, vy, vz, light, x, true);
#endif
      for (; x <= b.nx + 1; ++x) voxel(v, vy, vz, light, x, false);
    }
}

// Resamples one brick into the layer image, slice by slice, with bilinear weights that stay
// constant along a span. The holder number picks the kernel copy to patch, and alongZ picks
// whether slices have constant z or constant y. bx, by and bz count bricks in the axes of the
// brick passed in, which are exchanged for the work brick.
HRESULT CShadowRendererMmx::Routine(int holder, SpanKernelKind kind, bool alongZ, CMultiDimArray* brick,
                                    CMultiDimArray* layer, int bx, int by, int bz) {
  if (!brick || !layer || brick->GetDimensionCount() != 4 || layer->GetDimensionCount() != 3)
    return RecordError(E_UNEXPECTED);
  const int nz = brick->GetDimension(0) - 2, ny = brick->GetDimension(1) - 2, nx = brick->GetDimension(3) - 2;
  void* copy = m_holders[holder].GetExecutableCopy(SpanKernelTemplateStart(), SpanKernelTemplateEnd());
  if (!copy) return RecordError(E_UNEXPECTED);
  const bool colour = kind == kSpanColorBackToFront || kind == kSpanColorFrontToBack;
  if (brick->GetDimension(2) < (colour ? 7 : 4) || layer->GetDimension(1) < (colour ? 4 : 2))
    return RecordError(E_UNEXPECTED);
  BrickView b(*brick);
  const int rows = layer->GetDimension(0), width = layer->GetDimension(2);
  const ptrdiff_t rowWords = static_cast<ptrdiff_t>(layer->GetDimension(1)) * width;
  const ptrdiff_t w2 = sizeof(WORD);
  // The kernel operands are byte offsets, hence the factor w2. They depend on the strides of this
  // brick and the width of this layer, so they are patched on each call before a span runs.
  PatchOperand(copy, &SpanKernelOperands::light, 3 * b.component * w2);
  PatchOperand(copy, &SpanKernelOperands::blue, 4 * b.component * w2);
  PatchOperand(copy, &SpanKernelOperands::green, 5 * b.component * w2);
  PatchOperand(copy, &SpanKernelOperands::red, 6 * b.component * w2);
  PatchOperand(copy, &SpanKernelOperands::line, (alongZ ? b.y : b.z) * w2);
  PatchOperand(copy, &SpanKernelOperands::image1, static_cast<ptrdiff_t>(width) * w2);
  PatchOperand(copy, &SpanKernelOperands::image2, 2 * static_cast<ptrdiff_t>(width) * w2);
  PatchOperand(copy, &SpanKernelOperands::image3, 3 * static_cast<ptrdiff_t>(width) * w2);
  const SpanKernelOperands& operands = *static_cast<const SpanKernelOperands*>(copy);
  // Along z: slices of constant z, lines along y; along y: slices of
  // constant y, lines along z. Samples run along x.
  const int slices = alongZ ? nz : ny, lines = alongZ ? ny : nz;
  const double x0 = static_cast<double>(bx) * nx;
  const CMatrix4& m = m_spanMatrix;
  WORD* image = static_cast<WORD*>(layer->GetData());
  const double dX = m.GetElement(0, alongZ ? 1 : 2);
  for (int i = 0; i < slices && lines > 0; ++i) {
    // Slices must be visited in the order the blending kind expects, whichever way the view runs
    // through the brick.
    const int s = m_sliceAscending ? i : slices - 1 - i;
    double p0[3], p1[3];
    if (alongZ) {
      p0[0] = p1[0] = x0, p0[1] = static_cast<double>(by) * ny, p1[1] = p0[1] + 1;
      p0[2] = p1[2] = static_cast<double>(bz) * nz + s;
    } else {
      p0[0] = p1[0] = x0, p0[1] = p1[1] = static_cast<double>(by) * ny + s;
      p0[2] = static_cast<double>(bz) * nz, p1[2] = p0[2] + 1;
    }
    // Projects the starts of the slice's first two lines. Their distance in rows is taken to be 1,
    // and from it follow the first image row between them and the column where that row begins.
    const double yA = m.TransformY(p0[0], p0[1], p0[2]), yB = m.TransformY(p1[0], p1[1], p1[2]);
    const double xA = m.TransformX(p0[0], p0[1], p0[2]), xB = m.TransformX(p1[0], p1[1], p1[2]);
    double G, X, f;
    int step;
    // G is the image row between the two lines and f the weight of the first line. With yA = 3.3
    // and yB = 4.3, G is 4, f is 0.3 and B becomes 4915; with the two swapped, f is 0.7 and rows
    // descend. The 1e-10 keeps rounding noise just above an integer from moving the start to the
    // next row.
    if (yA < yB) G = std::ceil(yA - 1e-10), X = xA + (xB - xA) * (G - yA) - 1e-10, f = yB - G, step = 1;
    else G = std::ceil(yB - 1e-10), X = xB + (xA - xB) * (G - yB) - 1e-10, f = G - yB, step = -1;
    const int B = static_cast<int>(f * 16384);
    long long row = static_cast<long long>(G);
    long long col = static_cast<long long>(std::ceil(X));
    // S - column + 1 in this order: the weight of a start just below a
    // multiple of 1/16384 depends on where the sum is rounded.
    double J = X - static_cast<double>(col) + 1;
    // Keeps X = col + J - 1 from line to line. X = 10.25 starts as col 11, J = 0.25, so A is 4096;
    // a dX of -0.5 makes J -0.25, corrected to 0.75 with col 10, which is X = 9.75.
    for (int j = 0; j < lines; ++j, J += dX, row += step) {
      while (J < 0) J += 1, --col;
      while (J > 1) J -= 1, ++col;
      const int A = static_cast<int>(J * 16384);
      if (row < 0 || row >= rows) continue;
      // A span has nx pixels, the last one lying between voxel nx and the border voxel after it,
      // so adjoining bricks meet without a gap. Clipping on the left also moves the source: col =
      // -3 starts at the fourth voxel.
      long long first = col, end = col + nx;
      if (first < 0) first = 0;
      if (end > width) end = width;
      if (first >= end) continue;
      const int line = j, slice = s;
      const WORD* source = alongZ ? &b.At(1, line + 1, slice + 1, 0) : &b.At(1, slice + 1, line + 1, 0);
      SpanKernelArgs args{source + (first - col), image + row * rowWords + first, static_cast<int>(end - first), A, B};
      RunSpanKernel(kind, operands, args);
    }
  }
  return S_OK;
}

// Each of the eight routines from here on has a holder of its own, 2 to 5 for z and 6 to 9 for y,
// so none patches the kernel copy of another.
HRESULT CShadowRendererMmx::CompositeBrickZGrayBackToFront(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(2, kSpanGrayBackToFront, true, b, l, x, y, z);
}
HRESULT CShadowRendererMmx::CompositeBrickZGrayFrontToBack(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(3, kSpanGrayFrontToBack, true, b, l, x, y, z);
}
HRESULT CShadowRendererMmx::CompositeBrickZColorBackToFront(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(4, kSpanColorBackToFront, true, b, l, x, y, z);
}
HRESULT CShadowRendererMmx::CompositeBrickZColorFrontToBack(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(5, kSpanColorFrontToBack, true, b, l, x, y, z);
}
HRESULT CShadowRendererMmx::CompositeBrickYGrayBackToFront(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(6, kSpanGrayBackToFront, false, b, l, x, y, z);
}
HRESULT CShadowRendererMmx::CompositeBrickYGrayFrontToBack(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(7, kSpanGrayFrontToBack, false, b, l, x, y, z);
}
HRESULT CShadowRendererMmx::CompositeBrickYColorBackToFront(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(8, kSpanColorBackToFront, false, b, l, x, y, z);
}
HRESULT CShadowRendererMmx::CompositeBrickYColorFrontToBack(CMultiDimArray* b, CMultiDimArray* l, int x, int y, int z) {
  return Routine(9, kSpanColorFrontToBack, false, b, l, x, y, z);
}

// One channel or none uses the grey kernels, which need two image components; several channels
// need four. Routine refuses a layer with too few.
HRESULT CShadowRendererMmx::CompositeBrickZ(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) {
  if (ActiveCount() <= 1)
    return m_sliceBackToFront ? CompositeBrickZGrayBackToFront(brick, layer, bx, by, bz)
                              : CompositeBrickZGrayFrontToBack(brick, layer, bx, by, bz);
  return m_sliceBackToFront ? CompositeBrickZColorBackToFront(brick, layer, bx, by, bz)
                            : CompositeBrickZColorFrontToBack(brick, layer, bx, by, bz);
}

HRESULT CShadowRendererMmx::CompositeBrickY(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) {
  if (ActiveCount() <= 1)
    return m_sliceBackToFront ? CompositeBrickYGrayBackToFront(brick, layer, bx, by, bz)
                              : CompositeBrickYGrayFrontToBack(brick, layer, bx, by, bz);
  return m_sliceBackToFront ? CompositeBrickYColorBackToFront(brick, layer, bx, by, bz)
                            : CompositeBrickYColorFrontToBack(brick, layer, bx, by, bz);
}

// Slices of constant x become slices of constant y in the work brick, so bx and by change places
// in the call. This relies on the exchanged span matrix Prepare builds for axis 2. The grey case
// uses the tail of kColour, eye opacity and light; the transposition is repeated here because
// shading has changed the light since propagation.
HRESULT CShadowRendererMmx::CompositeBrickX(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) {
  static const int kColour[5] = {4, 5, 6, 0, 3};
  const bool colour = ActiveCount() > 1;
  if (!brick || brick->GetDimensionCount() != 4 || brick->GetDimension(2) < (colour ? 7 : 4))
    return RecordError(E_UNEXPECTED);
  const HRESULT hr = colour ? Transpose(*brick, kColour, 5) : Transpose(*brick, kColour + 3, 2);
  if (hr < 0) return hr;
  return CompositeBrickY(&m_workBrick, layer, by, bx, bz);
}

HRESULT CShadowRendererMmx::MergeLayer(CMultiDimArray* s, CMultiDimArray* l, int a, int b, int c, int d) {
  if (!s || !l || s->GetDimensionCount() != 3 || l->GetDimensionCount() != 3 ||
      s->GetDimension(1) != l->GetDimension(1))
    return RecordError(E_UNEXPECTED);
  const int comps = s->GetDimension(1);
  const int width = s->GetDimension(2) < l->GetDimension(2) ? s->GetDimension(2) : l->GetDimension(2);
  const int rows = s->GetDimension(0) < l->GetDimension(0) ? s->GetDimension(0) : l->GetDimension(0);
  // Widens the columns to whole groups of four: 5 to 10 becomes 4 to 12, cut to the narrower
  // image.
  a = a < 0 ? 0 : a & ~3;
  b = (b + 3) & ~3;
  if (b > (width & ~3)) b = width & ~3;
  if (c < 0) c = 0;
  if (d > rows) d = rows;
  // An empty rectangle returns 1, a success code, and leaves both images untouched.
  if (c >= d || a >= b) return 1;
  if (comps == 4)
    return m_layerBackToFront ? m_merge.MergeLayerColorBackToFront(*s, *l, a, b, c, d)
                              : m_merge.MergeLayerColorFrontToBack(*s, *l, a, b, c, d);
  if (comps != 2) return RecordError(E_UNEXPECTED);
  const int sw = s->GetDimension(2), lw = l->GetDimension(2);
  WORD* S = static_cast<WORD*>(s->GetData());
  WORD* L = static_cast<WORD*>(l->GetData());
  for (int r = c; r < d; ++r) {
    WORD* sr = S + static_cast<size_t>(r) * 2 * sw;
    WORD* lr = L + static_cast<size_t>(r) * 2 * lw;
    for (int x = a; x < b; ++x) {
      const WORD st = sr[x], lt = lr[x], sv = sr[sw + x], lv = lr[lw + x];
      // The image lying behind is dimmed by the transmittance of the one in front. With all four
      // inputs 0x2000, grey becomes 0x1000 + 0x2000 = 0x3000 and transmittance 0x1000. The old
      // values are read first because both results need them.
      sr[sw + x] = m_layerBackToFront ? static_cast<WORD>(Product(sv, lt) + lv) : static_cast<WORD>(Product(lv, st) + sv);
      sr[x] = Product(st, lt);
      // Returns the merged pixels to full transmittance and no light, ready for the next layer of
      // bricks.
      lr[x] = 0x4000;
      lr[lw + x] = 0;
    }
  }
  return S_OK;
}

HRESULT CShadowRendererMmx::DrawBackground(CDibSurface* surface, const CMultiDimArray& walls, const CMatrix4& matrix,
                                           int drawWalls, DWORD colour) {
  if (!surface || !surface->GetBits()) return S_OK;
  // Without walls the whole surface takes the plain colour at full alpha: 0x00204060 is written as
  // 0xFF204060.
  if (!drawWalls || walls.GetDimensionCount() != 2) {
    FillWords(surface->GetBits(), surface->GetWidth() * surface->GetHeight(), colour | 0xFF000000u);
    return S_OK;
  }
  CSpanWarper warper(FillWords, SampleShadowCanvasMmx);
  warper.WarpOntoSurface(surface, walls, matrix, colour);
  return S_OK;
}

// Blends over what the surface already holds, so the background has to be drawn before it. A
// missing surface or an image that is not two-dimensional counts as success and draws nothing.
HRESULT CShadowRendererMmx::DrawImage(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                                      double brightness) {
  if (!surface || !surface->GetBits() || image.GetDimensionCount() != 2) return S_OK;
  DWORD low, high;
  // The warper passes its extra parameter to the sampler as two 32-bit halves, so the double is
  // split here.
  SplitWarpParameterDouble(brightness, &low, &high);
  CSpanWarper warper(KeepDestination, SampleColorOverMmx);
  warper.WarpOntoSurface(surface, image, matrix, 0, low, high);
  return S_OK;
}
