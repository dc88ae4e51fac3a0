/*
 * Converts between a point of the displayed section, in pixels, and an image position, in metres
 * along X, Y and Z and in index units along T. Both entry points check their arguments, open an
 * access to the store and let FrameOf gather the axes, voxel sizes, mirroring and scales of the
 * view. They then run the same steps in opposite order, so a change to one of them needs its
 * counterpart in the other.
 */
#include <algorithm>
#include <cmath>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"

using namespace RenderParams;

namespace {

// Indexed by axis pair as {horizontal, vertical}, with 0 = X, 1 = Y, 2 = Z, 3 = T; pair 4, for
// example, shows Y across and Z down. The entry points refuse pairs above 11 before FrameOf reads
// this table.
constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                              {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};
// A value this close below a whole pixel counts as that pixel, so that a
// position computed from a pixel maps back to it.
constexpr double kWhole = 1e-9;

struct Frame {
  int ha, va;          // horizontal and vertical axis
  double fh, fv;       // their voxel sizes in metres (1.0 for T or a size below 1e-10)
  long long nh, nv;    // their extents
  bool mh, mv;         // mirrored: horizontal with its flag set, vertical with its flag clear
  double hs, vs;       // section scales
  DWORD stretch;
  int half;
};

double VoxelOf(CImageDataStore* store, int axis) {
  const double v = axis == 0 ? store->GetVoxelSizeX() : axis == 1 ? store->GetVoxelSizeY()
                 : axis == 2 ? store->GetVoxelSizeZ() : 1.0;
  return v < 1e-10 ? 1.0 : v;
}

long long Extent(const CImageGeometry& g, int axis) {
  const DWORD d[4] = {g.m_nSamples, g.m_nLines, g.m_nPlanes, g.m_nTimePoints};
  return d[axis];
}

Frame FrameOf(const CRenderParameters& p, CImageDataStore* store, const CImageGeometry& g, double zoom) {
  Frame f{};
  const int pair = AxisPair(p);
  f.ha = kAxes[pair][0], f.va = kAxes[pair][1];
  f.fh = VoxelOf(store, f.ha), f.fv = VoxelOf(store, f.va);
  f.nh = Extent(g, f.ha), f.nv = Extent(g, f.va);
  const int reverse[4] = {ReverseX(p), ReverseY(p), ReverseZ(p), ReverseT(p)};
  // The vertical test is inverted: a clear flag mirrors the vertical axis, while a clear flag
  // leaves the horizontal one as it is.
  f.mh = reverse[f.ha] != 0, f.mv = reverse[f.va] == 0;
  AxisScales s;
  ComputeAxisScales(&s, store->GetVoxelSizeX(), store->GetVoxelSizeY(), store->GetVoxelSizeZ(), p);
  ComputeSectionScale(&f.hs, &f.vs, zoom, PaintFlags(p), s);
  // ScreenToImageMetric divides by these scales, so one near zero is replaced by 1.0.
  if (f.hs < 1e-10) f.hs = 1.0;
  if (f.vs < 1e-10) f.vs = 1.0;
  f.stretch = StretchClass(p);
  f.half = IsHalfSizeMode(p);
  return f;
}

// Index i of a mirrored axis of n elements lies where n - 1 - i lies unmirrored.
double Mirror(double value, long long n, double voxel) { return (n - 1) * voxel - value; }

// The cast truncates towards zero, so the nudge follows the sign: 6.9999999999 gives 7 and
// -6.9999999999 gives -7.
long long Whole(double v) { return static_cast<long long>(v + (v >= 0 ? kWhole : -kWhole)); }

}  // namespace

int ScreenToImageMetric(double* x, double* y, double* z, double* t, POINT point, const CRenderParameters* p,
                        CImageDataStore* store, double zoom, BOOL silent) {
  if (!p || !store) return ReportEngineFailure(kMsgScreenToImageInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1) || AxisPair(*p) > 11)
    return ReportEngineFailure(kMsgScreenToImageInvalid, silent);
  const Frame f = FrameOf(*p, store, access.Geometry(), zoom);
  if (f.stretch != 0 && f.stretch != PaintFlag::kStretchHorizontal && f.stretch != PaintFlag::kStretchVertical)
    return ReportEngineFailure(kMsgScreenToImageInvalid, silent);
  const bool sh = f.stretch == PaintFlag::kStretchHorizontal, sv = f.stretch == PaintFlag::kStretchVertical;
  // Worked example: pixel 10, voxel 2e-7, half size, mirrored, 512 elements. 10 * 2e-7 = 2e-6,
  // doubled 4e-6, mirrored 511 * 2e-7 - 4e-6 = 9.82e-5. ImageToScreenMetric undoes this: 4e-6,
  // then 20 voxels, then pixel 10. A stretched axis takes its section scale in place of the
  // half-size factor.
  double h = point.x * f.fh / (sh ? f.hs : 1.0);
  double v = point.y * f.fv / (sv ? f.vs : 1.0);
  if (f.half && !sh) h *= 2;
  if (f.half && !sv) v *= 2;
  if (f.mh) h = Mirror(h, f.nh, f.fh);
  if (f.mv) v = Mirror(v, f.nv, f.fv);
  // The two axes that are not on screen keep the values the caller passed in, so the pointers are
  // inputs as well as outputs; a null one counts as 0 and is not written.
  double values[4] = {x ? *x : 0, y ? *y : 0, z ? *z : 0, t ? *t : 0};
  values[f.ha] = h;
  values[f.va] = v;
  double* outs[4] = {x, y, z, t};
  for (int a = 0; a < 4; ++a)
    if (outs[a]) *outs[a] = values[a];
  return 1;
}

int ImageToScreenMetric(POINT* out, double x, double y, double z, double t, const CRenderParameters* p,
                        CImageDataStore* store, double zoom, BOOL silent) {
  if (!out || !p || !store) return ReportEngineFailure(kMsgImageToScreenInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1) || AxisPair(*p) > 11)
    return ReportEngineFailure(kMsgImageToScreenInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  const Frame f = FrameOf(*p, store, g, zoom);
  if (f.stretch != 0 && f.stretch != PaintFlag::kStretchHorizontal && f.stretch != PaintFlag::kStretchVertical)
    return ReportEngineFailure(kMsgImageToScreenInvalid, silent);
  double values[4] = {x, y, z, t};
  const DWORD mode = PaintMode(*p);
  // Except in these two modes, positions are limited to the image, from 0 to extent times voxel
  // size, before they are mirrored.
  if (mode != 0x100 && mode != 0x110)
    for (int a = 0; a < 4; ++a) values[a] = std::max(0.0, std::min(values[a], Extent(g, a) * VoxelOf(store, a)));
  double h = values[f.ha], v = values[f.va];
  if (f.mh) h = Mirror(h, f.nh, f.fh);
  if (f.mv) v = Mirror(v, f.nv, f.fv);
  h /= f.fh;
  v /= f.fv;
  const bool sh = f.stretch == PaintFlag::kStretchHorizontal, sv = f.stretch == PaintFlag::kStretchVertical;
  if (f.half && !sh) h /= 2;
  if (f.half && !sv) v /= 2;
  // The stretched horizontal position is rounded to the nearest pixel, the vertical one truncated:
  // 3 voxels at scale 1.5 give 5 across but 4 down.
  if (sh) h = f.hs * h + 0.5;
  if (sv) v = f.vs * v;
  out->x = static_cast<LONG>(Whole(h));
  out->y = static_cast<LONG>(Whole(v));
  return 1;
}
