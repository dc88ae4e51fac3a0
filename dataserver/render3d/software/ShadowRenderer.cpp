/*
 * Lights, shades and composites a volume brick by brick in Q14 fixed point, where 16384 stands for
 * 1. Light is carried through a brick along each axis and scaled by the gradient, and the result
 * weights the samples that Composite projects into a layer. MergeLayer folds that layer into the
 * accumulated image and resets it for the next bricks. Bricks have a border sample on each side,
 * so voxel 0 sits at index 1. The drawing methods then warp background and image onto the surface.
 */
#include "dataserver/render3d/software/ShadowRenderer.h"

#include <cmath>
#include <cstdlib>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/software/ShadowBrickArithmetic.h"
#include "dataserver/render3d/software/SpanWarper.h"

using shadow_stages::PlainQ14;
using shadow_stages::Propagate;

HRESULT CShadowRenderer::Prepare(CMultiDimArray*, CMultiDimArray*, CMultiDimArray*, CMultiDimArray* zFaces,
                                 CMultiDimArray* yFaces, CMultiDimArray* xFaces, CMultiDimArray* accumulated,
                                 CMultiDimArray* layer, const CRenderPropertyData* settings, const CViewGeometry&) {
  return PrepareTables(zFaces, yFaces, xFaces, accumulated, layer, settings, 0);
}

// The three propagation methods run one routine with the axes permuted, the travel axis first.
// Strides, sizes and m_plus entries must be permuted alike, or the walk leaves the brick. They
// share m_scratch, so calls on one object must not overlap.
void CShadowRenderer::PropagateLightZ(CMultiDimArray* brick) {
  BrickView b(*brick);
  if (!b.base) return;
  Propagate<PlainQ14>(b.base, b.component, b.z, 1, b.y, b.nz, b.nx, b.ny, m_plus[2], m_plus[0], m_plus[1], m_weights,
                      m_scratch);
}

void CShadowRenderer::PropagateLightY(CMultiDimArray* brick) {
  BrickView b(*brick);
  if (!b.base) return;
  Propagate<PlainQ14>(b.base, b.component, b.y, 1, b.z, b.ny, b.nx, b.nz, m_plus[1], m_plus[0], m_plus[2], m_weights,
                      m_scratch);
}

void CShadowRenderer::PropagateLightX(CMultiDimArray* brick) {
  BrickView b(*brick);
  if (!b.base) return;
  Propagate<PlainQ14>(b.base, b.component, 1, b.y, b.z, b.nx, b.ny, b.nz, m_plus[0], m_plus[1], m_plus[2], m_weights,
                      m_scratch);
}

// Multiplies the light component in place, so a second call on the same brick would darken it
// again. The gradient comes from component 2, which stays unchanged, so the voxel order does not
// matter.
void CShadowRenderer::ShadeByGradient(CMultiDimArray* brick, double d) {
  BrickView b(*brick);
  if (!b.base) return;
  const int h = static_cast<int>((1 - d) * 16384);
  const int last = m_inverseRoots.GetSize() - 1;
  const WORD* roots = m_inverseRoots.GetData();
  if (last < 0) return;
  // Starts at 1 because the differences look one voxel back, and runs to n + 1 because Composite
  // interpolates with that upper border.
  for (int z = 1; z <= b.nz + 1; ++z)
    for (int y = 1; y <= b.ny + 1; ++y)
      for (int x = 1; x <= b.nx + 1; ++x) {
        const int v = b.At(x, y, z, 2);
        const int gx = ((v - b.At(x - 1, y, z, 2)) * m_gradientScale[0]) >> 16;
        const int gy = ((v - b.At(x, y - 1, z, 2)) * m_gradientScale[1]) >> 16;
        const int gz = ((v - b.At(x, y, z - 1, 2)) * m_gradientScale[2]) >> 16;
        int i = (gx * gx + gy * gy + gz * gz) >> 14;
        if (i > last) i = last;
        const int n = roots[i];
        const int c = (gx * m_lightVector[0] + gy * m_lightVector[1] + gz * m_lightVector[2]) >> 14;
        // The absolute value lights surfaces facing either way alike. Without a gradient only h
        // remains: d = 0.75 gives h = 4096, and light 8000 becomes 2000.
        const int f = std::abs((n * c) >> 7) + h;
        WORD& light = b.At(x, y, z, 3);
        light = static_cast<WORD>((light * f) >> 14);
      }
}

HRESULT CShadowRenderer::Composite(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz, int sa,
                                   int la, int ma) {
  BrickView b(*brick);
  if (!b.base || !layer || layer->GetDimensionCount() != 3) return RecordError(E_UNEXPECTED);
  // Two or more active channels need colour: three more brick components (4 to 6) and three layer
  // planes instead of one. Plane 0 of a layer row is the transmittance in both cases.
  const int colour = ActiveCount() >= 2;
  const int comps = layer->GetDimension(1);
  if (b.components < (colour ? 7 : 4) || comps < (colour ? 4 : 2)) return RecordError(E_UNEXPECTED);
  const int rows = layer->GetDimension(0), width = layer->GetDimension(2);
  WORD* image = static_cast<WORD*>(layer->GetData());
  const int sizes[3] = {b.nx, b.ny, b.nz};
  const ptrdiff_t strides[3] = {1, b.y, b.z};
  const int origin[3] = {bx * b.nx, by * b.ny, bz * b.nz};
  const int ns = sizes[sa], nl = sizes[la], n = sizes[ma];
  const ptrdiff_t ls = strides[la], ms = strides[ma], ss = strides[sa];
  const CMatrix4& m = m_viewMatrix;
  auto project = [&](int row, int slice, int line) {
    double p[3];
    p[sa] = slice, p[la] = line, p[ma] = origin[ma];
    return row ? m.TransformY(p[0], p[1], p[2]) : m.TransformX(p[0], p[1], p[2]);
  };
  for (int i = 0; i < ns; ++i) {
    const int s = m_sliceAscending ? i : ns - 1 - i;
    const int slice = origin[sa] + s;
    const double yA = project(1, slice, origin[la]), yB = project(1, slice, origin[la] + 1);
    double G, f;
    int step;
    if (yA >= yB) G = std::ceil(yB - 1e-10), f = G - yB, step = -1;
    else G = std::ceil(yA - 1e-10), f = yB - G, step = 1;
    const int I = static_cast<int>(f * 16384);
    for (int j = 0; j < nl; ++j) {
      const double xA = project(0, slice, origin[la] + j), xB = project(0, slice, origin[la] + j + 1);
      const double X = yA >= yB ? xB + (xA - xB) * (G - yB) : xA + (xB - xA) * (G - yA);
      const double c = std::ceil(X - 1e-10);
      // X = 10.25 gives column 11 and J = 4096. With I = 4096 too, the weights L, M, Ip and K are
      // 1024, 3072, 3072 and 9216, together 16384.
      const int J = static_cast<int>((X + 1 - c) * 16384);
      const int K = ((16384 - I) * (16384 - J)) >> 14, L = (I * J) >> 14, M = (I * (16384 - J)) >> 14;
      const int Ip = ((16384 - I) * J) >> 14;
      const long long row = static_cast<long long>(G) + static_cast<long long>(step) * j;
      if (row < 0 || row >= rows) continue;
      WORD* t = image + static_cast<size_t>(row) * comps * width;
      const WORD* P = b.base + (s + 1) * ss + (j + 1) * ls + ms;
      const WORD* Q = P + ls;
      auto sample = [&](int comp, int k) {
        const ptrdiff_t o = comp * b.component + k * ms;
        return (L * P[o] + M * P[o + ms] + Ip * Q[o] + K * Q[o + ms]) >> 14;
      };
      for (int k = 0; k < n; ++k) {
        const long long col = static_cast<long long>(c) + k;
        if (col < 0 || col >= width) continue;
        const int a = sample(0, k), v = sample(3, k);
        WORD& T = t[col];
        if (!colour) {
          WORD& V = t[width + col];
          if (m_sliceBackToFront) V = static_cast<WORD>((V * (16384 - a) + a * v) >> 14);
          else V = static_cast<WORD>(V + ((v * ((a * T) >> 14)) >> 14));
        } else {
          const int p = m_sliceBackToFront ? (a * v) >> 14 : (v * ((T * a) >> 14)) >> 14;
          for (int q = 1; q <= 3; ++q) {
            WORD& D = t[q * width + col];
            const int C = sample(3 + q, k);
            if (m_sliceBackToFront) D = static_cast<WORD>((D * (16384 - a) + C * p) >> 14);
            else D = static_cast<WORD>(D + ((C * p) >> 14));
          }
        }
        // Must come last, since the front-to-back sums need the transmittance before this sample.
        // With T = 8192, a = 4096 and v = 16384, V gains 2048 and T drops to 6144.
        T = static_cast<WORD>((T * (16384 - a)) >> 14);
      }
    }
  }
  return S_OK;
}

// The last argument must be the axis that the view matrix maps to image columns, because Composite
// moves one column per sample.
HRESULT CShadowRenderer::CompositeBrickZ(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) {
  return Composite(brick, layer, bx, by, bz, 2, 1, 0);
}

HRESULT CShadowRenderer::CompositeBrickY(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) {
  return Composite(brick, layer, bx, by, bz, 1, 2, 0);
}

HRESULT CShadowRenderer::CompositeBrickX(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) {
  return Composite(brick, layer, bx, by, bz, 0, 2, 1);
}

HRESULT CShadowRenderer::MergeLayer(CMultiDimArray* s, CMultiDimArray* l, int a, int b, int r0, int r1) {
  if (!s || !l || s->GetDimensionCount() != 3 || l->GetDimensionCount() != 3 ||
      s->GetDimension(1) != l->GetDimension(1))
    return RecordError(E_UNEXPECTED);
  const int comps = s->GetDimension(1);
  const int width = s->GetDimension(2) < l->GetDimension(2) ? s->GetDimension(2) : l->GetDimension(2);
  const int rows = s->GetDimension(0) < l->GetDimension(0) ? s->GetDimension(0) : l->GetDimension(0);
  const int c0 = a < 0 ? 0 : a, c1 = b < width ? b : width;
  int first = 0, end = rows;
  // The row range applies only to colour layers; with fewer than two channels all common rows are
  // merged.
  if (ActiveCount() >= 2) first = r0 < 0 ? 0 : r0, end = r1 < rows ? r1 : rows;
  WORD* S = static_cast<WORD*>(s->GetData());
  WORD* L = static_cast<WORD*>(l->GetData());
  const int sw = s->GetDimension(2), lw = l->GetDimension(2);
  for (int r = first; c0 < c1 && r < end; ++r) {
    WORD* sr = S + static_cast<size_t>(r) * comps * sw;
    const WORD* lr = L + static_cast<size_t>(r) * comps * lw;
    for (int x = c0; x < c1; ++x) {
      const int lt = lr[x], st = sr[x];
      for (int k = 1; k < comps; ++k) {
        WORD& sd = sr[k * sw + x];
        const int ld = lr[k * lw + x];
        // Back to front, the layer lies in front and dims what is stored; otherwise the stored
        // transmittance dims the layer, so st = 8192 halves ld.
        sd = static_cast<WORD>(m_layerBackToFront ? ((lt * sd) >> 14) + ld : sd + ((st * ld) >> 14));
      }
      sr[x] = static_cast<WORD>((st * lt) >> 14);
    }
  }
  // The whole layer starts again.
  const size_t n = l->GetElementCount();
  const size_t rowWords = static_cast<size_t>(comps) * lw;
  // Transmittance returns to 1 and the rest to 0, even outside the merged range, so anything there
  // is dropped.
  for (size_t i = 0; i < n; ++i) L[i] = (i % rowWords) < static_cast<size_t>(lw) ? 0x4000 : 0;
  return S_OK;
}

// Has to run before DrawImage, as the plain fill overwrites the whole surface.
HRESULT CShadowRenderer::DrawBackground(CDibSurface* surface, const CMultiDimArray& walls, const CMatrix4& matrix,
                                        int drawWalls, DWORD colour) {
  if (!surface || !surface->GetBits()) return S_OK;
  if (!drawWalls || walls.GetDimensionCount() != 2) {
    FillWords(surface->GetBits(), surface->GetWidth() * surface->GetHeight(), colour | 0xFF000000u);
    return S_OK;
  }
  CSpanWarper warper(FillWords, SampleShadowCanvas);
  warper.WarpOntoSurface(surface, walls, matrix, colour);
  return S_OK;
}

HRESULT CShadowRenderer::DrawImage(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                                   double brightness) {
  if (!surface || !surface->GetBits() || image.GetDimensionCount() != 2) return S_OK;
  DWORD low, high;
  // The warper takes its extra parameters as DWORDs, so the double travels as two halves.
  SplitWarpParameterDouble(brightness, &low, &high);
  CSpanWarper warper(KeepDestination, SampleColorOver);
  warper.WarpOntoSurface(surface, image, matrix, 0, low, high);
  return S_OK;
}
