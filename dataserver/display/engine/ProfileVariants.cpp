/*
 * Samples a channel along a straight line through X, Y, Z and T and returns the values as an array
 * of doubles. Both profiles share one path: the line is cut into equal steps, WalkLine keeps the
 * stretch inside the image as integer indices, and the samples are then read one at a time. The
 * integer profile also smooths the steps between voxels, while the float profile returns the
 * samples as read. The result array comes from malloc, so its receiver releases it with free.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/MeasureWorkers.h"
#include "dataserver/display/engine/ProfileSample.h"

namespace {

// Walks n points from `at` in steps of `inc`: leading points outside the
// image are dropped, the walk stops at the first point outside; the
// truncated indices of the walked points, four per point.
std::vector<int> WalkLine(const CImageGeometry& g, double at[4], const double inc[4], long long n) {
  const long long extent[4] = {g.m_nSamples, g.m_nLines, g.m_nPlanes, g.m_nTimePoints};
  // The cast truncates toward zero, so -0.5 still counts as index 0, while -1.0 and below are
  // outside.
  auto outside = [&](const double* p) {
    for (int a = 0; a < 4; ++a) {
      const long long i = static_cast<long long>(p[a]);
      if (p[a] <= -1.0 || i < 0 || i >= extent[a]) return true;
    }
    return false;
  };
  while (n > 0 && outside(at)) {
    --n;
    for (int a = 0; a < 4; ++a) at[a] += inc[a];
  }
  std::vector<int> points;
  // Each point is computed from the first inside point rather than by repeated addition, so
  // rounding errors do not build up along the line. Stopping at the first outside point loses
  // nothing, as a straight line cannot re-enter a box.
  for (long long k = 0; k < n; ++k) {
    double p[4];
    for (int a = 0; a < 4; ++a) p[a] = at[a] + inc[a] * static_cast<double>(k);
    if (outside(p)) break;
    for (int a = 0; a < 4; ++a) points.push_back(static_cast<int>(p[a]));
  }
  return points;
}

// A line length the image can hold (a far longer one reaches no samples).
bool Reasonable(const CImageGeometry& g, double length) {
  // Bounds the point count before it is cast and used for allocation; infinities and NaN fail the
  // isfinite test. An image of 512 x 512 x 1 x 1 gives a reach of 1026 and a limit of 5104.
  const double reach = static_cast<double>(g.m_nSamples) + g.m_nLines + g.m_nPlanes + g.m_nTimePoints;
  return std::isfinite(length) && length <= 4 * reach + 1000;
}

// X, Y and Z differences are scaled by the voxel size; the T difference enters in index units.
double PhysicalLength(const double d[4], const double voxel[3]) {
  return std::sqrt(d[3] * d[3] + std::pow(d[2] * voxel[2], 2) + std::pow(d[1] * voxel[1], 2) +
                   std::pow(d[0] * voxel[0], 2));
}

}  // namespace

int ComputeInterpolatedLineProfile(double** values, int* count, double* step, const CImageGeometry* g,
                                   ImageWord* root, int channel, const double from[4], const double to[4],
                                   const double voxel[3], BOOL silent) {
  if (!values || !count || !g || !root || !from || !to || !voxel || channel < 0 ||
      static_cast<DWORD>(channel) >= g->m_nChannels)
    return ReportEngineFailure(kMsgProfileInvalid, silent);
  const int type = g->GetChannelDataType(channel);
  if (type != kImageType8Bit && type != kImageType12Bit) return ReportEngineFailure(kMsgProfileInvalid, silent);
  double d[4], inc[4], at[4];
  for (int a = 0; a < 4; ++a) d[a] = to[a] - from[a];
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]) + 1;
  if (!Reasonable(*g, length)) return ReportEngineFailure(kMsgProfileInvalid, silent);
  // At least 2 points keep the division by n - 1 below from being a division by zero. From (0, 0)
  // to (3, 4) without a step pointer the length is 5 + 1, so n is 6 and the sixth point falls on
  // the end.
  long long n = std::max<long long>(static_cast<long long>(length), step ? 1000 : 2);
  for (int a = 0; a < 4; ++a) inc[a] = d[a] / static_cast<double>(n - 1), at[a] = from[a];
  const std::vector<int> points = WalkLine(*g, at, inc, n);
  const long long walked = static_cast<long long>(points.size() / 4);
  // Runs of consecutive points in one voxel: their value and length.
  std::vector<int> runValue, runLength;
  for (long long k = 0; k < walked; ++k) {
    const int* p = &points[4 * k];
    // A voxel is read once per run, however many points fall into it.
    if (k == 0 || !std::equal(p, p + 4, p - 4)) {
      int v = 0;
      if (!ReadProfileSample(root, channel, type, p, &v)) return ReportEngineFailure(kMsgProfileInvalid, silent);
      runValue.push_back(v);
      runLength.push_back(0);
    }
    ++runLength.back();
  }
  const size_t runs = runLength.size();
  // The last run serves only as the end value of the one before, so its surplus points move there.
  // Runs of 4 and 2 points become 5 and 1, and the first run alone then fills the 6 - 1 output
  // values.
  if (runs > 1 && runLength.back() > 1) runLength[runs - 2] += runLength.back() - 1, runLength.back() = 1;
  const long long outCount = std::max<long long>(walked - 1, 0);
  auto* out = static_cast<double*>(std::malloc(static_cast<size_t>(std::max<long long>(outCount, 1)) * sizeof(double)));
  if (!out) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  long long i = 0;
  for (size_t r = 0; r < runs && i < outCount; ++r) {
    const int m = runLength[r];
    const double a = runValue[r], b = r + 1 < runs ? runValue[r + 1] : 0;
    // Blends linearly from this run's value to the next one's: m = 5, a = 100, b = 200 gives 100,
    // 120, 140, 160, 180. A zero at either end makes the whole run 0 instead of a ramp.
    for (int l = 0; l < m && i < outCount; ++l) out[i++] = a != 0 && b != 0 ? ((m - l) * a + l * b) / m : 0.0;
  }
  if (step) *step = PhysicalLength(d, voxel) / static_cast<double>(n);
  *values = out;
  *count = static_cast<int>(outCount);
  return 1;
}

int ComputeFloatLineProfile(double** values, int* count, double* step, const CImageGeometry* g, ImageWord* root,
                            int channel, const double from[4], const double to[4], const double voxel[3],
                            BOOL silent) {
  if (!values || !count || !g || !root || !from || !to || !voxel || channel < 0 ||
      static_cast<DWORD>(channel) >= g->m_nChannels || g->GetChannelDataType(channel) != kImageTypeFloat)
    return ReportEngineFailure(kMsgProfileInvalid, silent);
  double d[4], inc[4], at[4];
  for (int a = 0; a < 4; ++a) d[a] = to[a] - from[a];
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
  if (!Reasonable(*g, length)) return ReportEngineFailure(kMsgProfileInvalid, silent);
  // Here the line is divided into n steps, not n - 1, so the end point itself is not sampled: a
  // length of 5 without a step pointer gives points at 0/5 to 4/5. Equal end points still give one
  // sample.
  const long long n = step ? std::max<long long>(static_cast<long long>(length + 1), 1000)
                           : std::max<long long>(static_cast<long long>(length), 1);
  for (int a = 0; a < 4; ++a) inc[a] = d[a] / static_cast<double>(n), at[a] = from[a];
  const std::vector<int> points = WalkLine(*g, at, inc, n);
  const long long walked = static_cast<long long>(points.size() / 4);
  auto* out = static_cast<double*>(std::malloc(static_cast<size_t>(std::max<long long>(walked, 1)) * sizeof(double)));
  if (!out) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  for (long long k = 0; k < walked; ++k)
    if (!ReadProfileFloat(root, channel, &points[4 * k], &out[k])) {
      // The outputs are assigned only after all reads succeed, so on failure the array is still
      // owned here.
      std::free(out);
      return ReportEngineFailure(kMsgProfileInvalid, silent);
    }
  // Refers to the whole line, so clipping at the image border does not change the spacing.
  if (step) *step = PhysicalLength(d, voxel) / static_cast<double>(n);
  *values = out;
  *count = static_cast<int>(walked);
  return 1;
}
