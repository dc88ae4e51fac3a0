/*
 * Turns a drawn line into the samples of one channel by mapping its knots to x, y and z and
 * choosing the engine call for the line's type. The small helpers decide which axis runs
 * vertically, the ratio between shown rows and planes, and which channels take part; callers use
 * them to fill the placement before SampleProfile. Result blocks from the engine are copied into
 * vectors and freed here, so nothing is left for the caller to free.
 */
#include "dataserver/views/analysis/ProfileSampling.h"

#include <cstdlib>
#include <memory>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/foundation/CurveNumerics.h"

namespace {

// The blocks are released with std::free; the default deleter of unique_ptr would use delete,
// which does not match.
struct FreeBlock {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Block = std::unique_ptr<T, FreeBlock>;

// Takes over the block in every case and frees it on return, even when count is zero. With nothing
// to copy, the output keeps its contents.
template <class T>
void Take(T* block, int count, std::vector<T>* out) {
  Block<T> owned(block);
  if (owned && count > 0) out->assign(owned.get(), owned.get() + count);
}

}  // namespace

BOOL IsStraightProfileType(int type) {
  return type == kProfileClosedArrow || type == kProfileOpenArrow || type == kProfileLine;
}

BOOL IsProfileVerticalAxisZ(BOOL zScan, int lines, int planes, int timePoints) {
  return zScan || (lines == 1 && planes > 1 && timePoints > 1);
}

// With vx 0.1 µm and vz 0.4 µm the ratio is 0.25, so a knot at y 100 lies at plane 25.
double ProfileZRatio(BOOL verticalZ, double vx, double vz) { return verticalZ && vz > 1e-10 ? vx / vz : 1.0; }

std::vector<int> ProfileChannels(BOOL lambdaStack, int lambdaPosition, const std::vector<COLORREF>& colours) {
  std::vector<int> channels;
  const int count = static_cast<int>(colours.size());
  if (lambdaStack) {
    if (lambdaPosition >= 0 && lambdaPosition < count) channels.push_back(lambdaPosition);
    return channels;
  }
  for (int c = 0; c < count; ++c)
    if ((colours[static_cast<size_t>(c)] & 0xFFFFFF) != 0) channels.push_back(c);
  return channels;
}

BOOL SampleProfile(CImageDataStore* store, int channel, const ProfileLine& line, const ProfilePlacement& placement,
                   BOOL wantPositions, BOOL silent, ProfileSamples* out) {
  if (!out || !store || line.knots.size() < 2) return FALSE;
  *out = ProfileSamples();
  const double r = placement.ratio;
  const BOOL z = placement.verticalZ;
  const double p = placement.plane, t = placement.time;
  int count = 0;
  if (IsStraightProfileType(line.type)) {
    const CDoublePoint& a = line.knots[0];
    const CDoublePoint& b = line.knots[1];
    // In z images the knot's y becomes the plane coordinate and y itself stays 0; otherwise the
    // shown plane is the same at both ends.
    const double from[4] = {a.x, z ? 0.0 : a.y, z ? r * a.y : p, t};
    const double to[4] = {b.x, z ? 0.0 : b.y, z ? r * b.y : p, t};
    int* values = nullptr;
    if (!GetLineProfile(&values, &count, &out->spacing, store, channel, from, to, silent)) {
      // Take is not reached on this path, so a block handed out before the failure is freed here;
      // a null pointer does no harm.
      std::free(values);
      return FALSE;
    }
    Take(values, count, &out->values);
    return !out->values.empty();
  }
  if (line.type != kProfilePolyLine && line.type != kProfileCurve) return FALSE;
  // A curve runs through the control points of its interpolating spline.
  std::vector<CDoublePoint> points = line.knots;
  if (line.type == kProfileCurve) {
    Block<double> chain(CalcCubicSpline(static_cast<int>(points.size()), points.data()));
    if (!chain) return FALSE;
    // Each of the n - 1 spline segments adds three points to the first one: 4 knots give 10
    // points, stored as x, y pairs.
    const size_t n = 3 * points.size() - 2;
    points.resize(n);
    for (size_t i = 0; i < n; ++i) points[i] = {chain.get()[2 * i], chain.get()[2 * i + 1]};
  }
  const size_t n = points.size();
  std::vector<double> X(n), Y(n), Z(n);
  for (size_t i = 0; i < n; ++i) {
    X[i] = points[i].x;
    Y[i] = z ? 0.0 : points[i].y;
    Z[i] = z ? r * points[i].y : p;
  }
  int* values = nullptr;
  double *xs = nullptr, *ys = nullptr, *zs = nullptr;
  const int ok = (line.type == kProfileCurve ? GetBezierProfile : GetPolylineProfile)(
      &values, wantPositions ? &xs : nullptr, wantPositions ? &ys : nullptr, wantPositions ? &zs : nullptr, &count,
      &out->spacing, store, channel, X.data(), Y.data(), Z.data(), static_cast<int>(n), placement.time, silent);
  // The blocks are taken before ok is looked at, so they are freed after a failed call as well.
  // Positions that were not asked for are still null and leave their vectors empty.
  Take(values, count, &out->values);
  Take(xs, count, &out->xs);
  Take(ys, count, &out->ys);
  Take(zs, count, &out->zs);
  return ok && !out->values.empty();
}
