/*
 * Sizes the bitmap for a set of render parameters and converts positions between bitmap and image.
 * PaintRect works out the extent of a section, cut or diagram; GetPaintRect hands it out and
 * ImageToScreen mirrors within it. ScreenToImage and ImageToScreen run in opposite directions over
 * the same axis table, scales and reverse flags, so a change to one mapping has to be matched in
 * the other.
 */
#include <algorithm>
#include <cmath>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/ObliqueCutRenderer.h"
#include "dataserver/display/engine/StretchRenderArgs.h"

using namespace RenderParams;

namespace {

// {horizontal, vertical} axis of each pair, with 0 = X, 1 = Y, 2 = Z, 3 = T: pair 4 is {1, 2},
// lines across and planes down. The oblique cut, pair 12, has no row, so pairs above 11 must be
// turned away before indexing.
constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                              {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};

LONG ShiftBy(LONG v, int e) { return e >= 0 ? v << e : v >> -e; }

// Widened to signed 64 bits so that mirroring such as n - 1 - c can go below zero before it is
// clamped.
long long Dimension(const CImageGeometry& g, int axis) {
  const DWORD d[4] = {g.m_nSamples, g.m_nLines, g.m_nPlanes, g.m_nTimePoints};
  return d[axis];
}

int Reverse(const CRenderParameters& p, int axis) {
  const int r[4] = {ReverseX(p), ReverseY(p), ReverseZ(p), ReverseT(p)};
  return r[axis];
}

// A factor below 1e-10, zero included, becomes 1 because ScreenToImage divides by it.
void Scales(const CRenderParameters& p, CImageDataStore* store, double zoom, double* h, double* v) {
  AxisScales s;
  ComputeAxisScales(&s, store->GetVoxelSizeX(), store->GetVoxelSizeY(), store->GetVoxelSizeZ(), p);
  ComputeSectionScale(h, v, zoom, PaintFlags(p), s);
  if (*h < 1e-10) *h = 1.0;
  if (*v < 1e-10) *v = 1.0;
}

// The paint rectangle with the store already locked; 0 with the message code set.
int PaintRect(RECT* out, const CRenderParameters& p, CImageDataStore* store, const CImageGeometry& g, int kind,
              double zoom, DWORD* failure) {
  *out = RECT{};
  const int pair = AxisPair(p);
  const int e = ZoomExponent(p);
  const bool natural = NaturalSize(p) != 0;
  const int half = IsHalfSizeMode(p);
  // Kind 0 is magnified by the exponent's shift and kind 2 is defined at zoom 1, so only kind 1
  // lets the caller's zoom reach the scales.
  if (kind == 0 || kind == 2) zoom = 1.0;
  if (pair == 12) {
    // The cut is a square on the larger of width and height: 512 x 300 gives 512 x 512. It returns
    // before the mode and scale tests below.
    const LONG s = static_cast<LONG>(std::max(g.m_nSamples, g.m_nLines));
    *out = RECT{0, 0, s, s};
    if (kind == 0 && !natural) out->right = ShiftBy(s, e), out->bottom = ShiftBy(s, e);
    return 1;
  }
  if (pair > 11) {
    *failure = kMsgPaintModeInvalid;
    return 0;
  }
  AxisScales scales;
  ComputeAxisScales(&scales, store->GetVoxelSizeX(), store->GetVoxelSizeY(), store->GetVoxelSizeZ(), p);
  double hs = 0, vs = 0;
  const DWORD mode = PaintMode(p);
  if (!ComputeSectionScale(&hs, &vs, zoom, PaintFlags(p), scales) || mode == 0x0E0 || mode == 0x170 || mode > 0x1C0) {
    *failure = kMsgPaintInvalid;
    return 0;
  }
  if (mode == 0x100 || mode == 0x110) {
    *out = RECT{0, 0, 256, 256};
    if (kind == 0 && !natural) out->right = ShiftBy(256, e), out->bottom = ShiftBy(256, e);
    return 1;
  }
  int w = 0, h = 0;
  GetSectionSize(&w, &h, g, pair);
  LONG W = w, H = h;
  switch (StretchClass(p)) {
    case 0:
      if (natural || kind == 2) break;
      // An odd extent loses its last pixel: 301 becomes 150. Kind 0 shifts the full extent
      // instead.
      if (kind == 1 && half) W >>= 1, H >>= 1;
      if (kind == 0) W = ShiftBy(W, e), H = ShiftBy(H, e);
      break;
    case PaintFlag::kStretchHorizontal:
    case PaintFlag::kStretchVertical: {
      const bool horizontal = StretchClass(p) == PaintFlag::kStretchHorizontal;
      LONG& stretched = horizontal ? W : H;
      LONG& other = horizontal ? H : W;
      stretched = horizontal ? GetStretchedWidth(g, hs, pair, nullptr) : GetStretchedHeight(g, vs, pair, nullptr);
      if (natural) break;
      if (half) {
        if (kind != 2) other >>= 1;
        // The other axis was already halved, so it moves by e + 1 for a total of e: 400 at e = -2
        // goes to 200, then 100. The stretched axis takes the full shift.
        if (kind == 0 && e < 0) stretched >>= -e, other = ShiftBy(other, e + 1);
      } else if (kind == 0) {
        stretched = ShiftBy(stretched, e), other = ShiftBy(other, e);
      }
      break;
    }
    default:
      *failure = kMsgPaintInvalid;
      return 0;
  }
  *out = RECT{0, 0, W, H};
  return 1;
}

}  // namespace

int GetPaintRect(RECT* out, const CRenderParameters* p, CImageDataStore* store, int kind, double zoom, BOOL silent) {
  if (!out || !p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1) || kind < 0 || kind > 2)
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  DWORD failure = kMsgPaintInvalid;
  // Filled locally so that a failed call leaves the caller's rectangle as it was.
  RECT r{};
  if (!PaintRect(&r, *p, store, access.Geometry(), kind, zoom, &failure)) return ReportEngineFailure(failure, silent);
  *out = r;
  return 1;
}

int ScreenToImage(int* x, int* y, int* z, int* t, POINT point, const CRenderParameters* p, CImageDataStore* store,
                  double zoom, BOOL silent) {
  if (!p || !store) return ReportEngineFailure(kMsgScreenToImageInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1))
    return ReportEngineFailure(kMsgScreenToImageInvalid, silent);
  const int pair = AxisPair(*p);
  const CImageGeometry& g = access.Geometry();
  if (pair == 12) {
    // The cut's bitmap is the kind-2 square; its rows count upward from the bottom.
    const int side = static_cast<int>(std::max(g.m_nSamples, g.m_nLines));
    AxisScales scales;
    ComputeAxisScales(&scales, store->GetVoxelSizeX(), store->GetVoxelSizeY(), store->GetVoxelSizeZ(), *p);
    ObliqueCutArgs cut;
    cut.width = cut.height = side;
    cut.geometry = &g;
    cut.scaleX = scales.x, cut.scaleY = scales.y, cut.scaleZ = scales.z;
    cut.angleX = CutAngleX(*p), cut.angleZ = CutAngleZ(*p);
    cut.centerX = CutCenter(*p, 0), cut.centerY = CutCenter(*p, 1), cut.centerZ = CutCenter(*p, 2);
    cut.interpolate = CutInterpolate(*p);
    cut.reverseX = ReverseX(*p), cut.reverseY = ReverseY(*p), cut.reverseZ = ReverseZ(*p);
    int cx = 0, cy = 0, cz = 0;
    // With a side of 512, bitmap row 0 goes in as 511. T is left alone, as the cut lies at one
    // time point.
    CutPointToImage(&cx, &cy, &cz, point.x, side - 1 - point.y, cut);
    if (x) *x = cx;
    if (y) *y = cy;
    if (z) *z = cz;
    return 1;
  }
  if (pair > 11) return ReportEngineFailure(kMsgScreenToImageInvalid, silent);
  double hs = 0, vs = 0;
  Scales(*p, store, zoom, &hs, &vs);
  const int half = IsHalfSizeMode(*p);
  const bool hStretched = StretchClass(*p) == PaintFlag::kStretchHorizontal;
  const bool vStretched = StretchClass(*p) == PaintFlag::kStretchVertical;
  const int ha = kAxes[pair][0], va = kAxes[pair][1];
  // One axis: a stretched one from its scale; a halved one mirrored within
  // its halved extent, so that odd extents map back to their own block.
  auto axis = [&](long long c, bool stretched, double scale, int a, bool mirrored) {
    const long long n = Dimension(g, a);
    if (stretched) {
      // Rounds to the nearest index: column 5 at scale 2 gives 2.5 + 0.5, index 3; mirrored on an
      // axis of 100 it is 96.
      const long long value = static_cast<long long>(c / scale + 0.5);
      return mirrored ? n - 1 - value : value;
    }
    // With n = 301 the halved extent is 150, so mirrored column 0 gives 2 * 149 + 1 = 299, which
    // ImageToScreen takes back to column 0.
    if (half) return mirrored ? 2 * ((n >> 1) - 1 - c) + 1 : 2 * c;
    return mirrored ? n - 1 - c : c;
  };
  long long idx[4] = {x ? *x : 0, y ? *y : 0, z ? *z : 0, t ? *t : 0};
  idx[ha] = axis(point.x, hStretched, hs, ha, Reverse(*p, ha) != 0);
  // The test is inverted against the horizontal one: without the reverse flag index 0 sits in the
  // bottom row, so row 0 of 100 lines gives 99.
  idx[va] = axis(point.y, vStretched, vs, va, Reverse(*p, va) == 0);
  const DWORD mode = PaintMode(*p);
  // Scatter diagram points are display values, not positions, so they are not limited to the
  // image. In other modes the clamp also covers values passed in for axes outside the section.
  if (mode != 0x100 && mode != 0x110)
    for (int a = 0; a < 4; ++a) idx[a] = std::clamp<long long>(idx[a], 0, Dimension(g, a) - 1);
  int* outs[4] = {x, y, z, t};
  for (int a = 0; a < 4; ++a)
    if (outs[a]) *outs[a] = static_cast<int>(idx[a]);
  return 1;
}

int ImageToScreen(POINT* out, int x, int y, int z, int t, const CRenderParameters* p, CImageDataStore* store,
                  double zoom, BOOL silent) {
  if (!out || !p || !store) return ReportEngineFailure(kMsgImageToScreenInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1) || AxisPair(*p) > 11)
    return ReportEngineFailure(kMsgImageToScreenInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  const int pair = AxisPair(*p);
  long long idx[4] = {x, y, z, t};
  const DWORD mode = PaintMode(*p);
  // The upper limit is the dimension itself so that an exclusive end can be mapped: unscaled, x =
  // 512 of 512 gives column 512, or -1 when mirrored.
  if (mode != 0x100 && mode != 0x110)
    for (int a = 0; a < 4; ++a) idx[a] = std::clamp<long long>(idx[a], 0, Dimension(g, a));
  const int ha = kAxes[pair][0], va = kAxes[pair][1];
  long long h = idx[ha], v = idx[va];
  double hs = 0, vs = 0;
  Scales(*p, store, zoom, &hs, &vs);
  const int half = IsHalfSizeMode(*p);
  switch (StretchClass(*p)) {
    case 0:
      if (half) h >>= 1, v >>= 1;
      break;
    case PaintFlag::kStretchHorizontal:
      h = MapSampleToStretchedColumn(hs, static_cast<int>(h));
      if (half) v >>= 1;
      break;
    case PaintFlag::kStretchVertical:
      v = MapLineToStretchedRow(vs, static_cast<int>(v));
      if (half) h >>= 1;
      break;
    default:
      return ReportEngineFailure(kMsgImageToScreenInvalid, silent);
  }
  RECT r{};
  DWORD failure = 0;
  // Mirroring must run in the bitmap as painted at this zoom, which is kind 1; h and v were
  // brought to that size above.
  if (!PaintRect(&r, *p, store, g, 1, zoom, &failure)) return ReportEngineFailure(kMsgImageToScreenInvalid, silent);
  out->x = static_cast<LONG>(Reverse(*p, ha) ? r.right - h - 1 : h);
  out->y = static_cast<LONG>(!Reverse(*p, va) ? r.bottom - v - 1 : v);
  return 1;
}

int GetPointDistance(double* out, int x1, int y1, int z1, int x2, int y2, int z2, CImageDataStore* store,
                     BOOL silent) {
  if (!out || !store) return ReportEngineFailure(kMsgPointDistanceInvalid, silent);
  // Voxel differences are weighted per axis first: 3 samples of 1e-6 m and 2 planes of 2e-6 m give
  // 3e-6 and 4e-6, hence 5e-6 m.
  const double dx = (x2 - x1) * store->GetVoxelSizeX(), dy = (y2 - y1) * store->GetVoxelSizeY(),
               dz = (z2 - z1) * store->GetVoxelSizeZ();
  *out = std::sqrt(dx * dx + dy * dy + dz * dz);
  return 1;
}
