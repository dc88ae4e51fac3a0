/*
 * Computes intensity profiles along a polyline or a chain of cubic Bezier segments. Both entry
 * functions check their arguments, turn the curve into a vertex list and pass it to
 * ProfileAlongChain, which spaces points evenly by length, reads the voxel under each and applies
 * the lookup table. Lengths are counted in X samples with Y and Z weighted by voxel size, so the
 * spacing is even in physical space. Results are malloc blocks handed over only once everything
 * has succeeded; a failed call writes none of the outputs.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/MeasureWorkers.h"
#include "dataserver/display/engine/ProfileSample.h"

namespace {

struct Vertex {
  double x, y, z;
};

// Distances in X-sample units: Y and Z weighted by their voxel size over X's.
struct Metric {
  // Voxel size ratios Y/X and Z/X. Voxels of 0.1 x 0.1 x 0.5 give ky = 1 and kz = 5, so one plane
  // counts as five samples.
  double ky, kz;
  double operator()(const Vertex& a, const Vertex& b) const {
    const double dx = b.x - a.x, dy = ky * (b.y - a.y), dz = kz * (b.z - a.z);
    return std::sqrt(dz * dz + dy * dy + dx * dx);
  }
};

// The segment holding distance s along segments of the given lengths (never
// past the last) and the fraction within it.
void Locate(const std::vector<double>& lengths, double s, size_t* segment, double* u) {
  // With lengths {3, 4}, s = 5 passes the first segment and gives segment 1 with u = (5 - 3) / 4 =
  // 0.5, while s = 3 stays on segment 0 with u = 1. The list must not be empty, as lengths[j] is
  // read even for s = 0. Repeated vertices make a segment of length 0, which yields u = 0 instead
  // of a division by zero.
  size_t j = 0;
  double total = 0;
  while (j + 1 < lengths.size() && s > total + lengths[j]) total += lengths[j++];
  *segment = j;
  *u = lengths[j] < 1e-12 ? 0.0 : std::clamp((s - total) / lengths[j], 0.0, 1.0);
}

// The longest path worth sampling: far beyond the image a path reaches no
// samples, and its length comes from the caller.
double Reach(const CImageGeometry& g, const Metric& metric) {
  return 16.0 * (g.m_nSamples + metric.ky * g.m_nLines + metric.kz * g.m_nPlanes) + 10000;
}

void FreeAll(std::initializer_list<void*> blocks) {
  for (void* b : blocks) std::free(b);
}

// Samples the vertex chain at m points evenly spread over its length, reads
// the values and hands out what was asked for.
int ProfileAlongChain(const std::vector<Vertex>& chain, const Metric& metric, int** values, double** xs,
                      double** ys, double** zs, int* count, double* step, const CImageGeometry& g, ImageWord* root,
                      int channel, int time, CChannelLookupTables* lut, double voxelX, BOOL silent) {
  std::vector<double> lengths;
  double length = 0;
  for (size_t i = 0; i + 1 < chain.size(); ++i) lengths.push_back(metric(chain[i], chain[i + 1])), length += lengths.back();
  // Tested before the cast below, so NaN, infinite or huge lengths never become a sample count.
  if (!std::isfinite(length) || length > Reach(g, metric)) return ReportEngineFailure(kMsgProfileInvalid, silent);
  // About one point per X sample: a length of 12.7 gives 13 points. There are at least 1000 when
  // the step is asked for and otherwise at least 2, so m - 1 below is never 0.
  const long long m = std::max<long long>(static_cast<long long>(length + 1), step ? 1000 : 2);
  const size_t n = static_cast<size_t>(m);
  auto* px = static_cast<double*>(std::malloc(n * sizeof(double)));
  auto* py = static_cast<double*>(std::malloc(n * sizeof(double)));
  auto* pz = static_cast<double*>(std::malloc(n * sizeof(double)));
  auto* pv = values ? static_cast<int*>(std::malloc(n * sizeof(int))) : nullptr;
  if (!px || !py || !pz || (values && !pv)) {
    FreeAll({px, py, pz, pv});
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  }
  const int type = g.GetChannelDataType(channel);
  const long long extent[3] = {g.m_nSamples, g.m_nLines, g.m_nPlanes};
  for (size_t l = 0; l < n; ++l) {
    size_t j = 0;
    double u = 0;
    Locate(lengths, length * static_cast<double>(l) / static_cast<double>(m - 1), &j, &u);
    const Vertex& a = chain[j];
    const Vertex& b = chain[j + 1];
    px[l] = a.x + u * (b.x - a.x), py[l] = a.y + u * (b.y - a.y), pz[l] = a.z + u * (b.z - a.z);
    if (!pv) continue;
    // Points outside the image, and channels that are neither 8 nor 12 bit, keep this 0.
    pv[l] = 0;
    const double c[3] = {px[l], py[l], pz[l]};
    bool inside = true;
    int at[4] = {0, 0, 0, time};
    for (int k = 0; k < 3 && inside; ++k) {
      // The range is tested before the cast, which would truncate -0.3 to 0. The 1e-10 lifts a
      // coordinate just short of a whole number, such as 4.99999999995, to 5; the second test
      // catches the case where that reaches the extent itself.
      inside = c[k] >= 0 && c[k] < static_cast<double>(extent[k]);
      at[k] = inside ? static_cast<int>(c[k] + 1e-10) : 0;
      inside = inside && at[k] < extent[k];
    }
    if (inside && (type == kImageType8Bit || type == kImageType12Bit) &&
        !ReadProfileSample(root, channel, type, at, &pv[l])) {
      FreeAll({px, py, pz, pv});
      return ReportEngineFailure(kMsgProfileInvalid, silent);
    }
  }
  if (pv && !ApplyProfileTable(pv, m, lut, channel, type)) {
    FreeAll({px, py, pz, pv});
    return 0;
  }
  if (step) *step = voxelX * length / static_cast<double>(m);
  // From here the caller owns the blocks it asked for and releases them with free; coordinates
  // nobody asked for are freed here.
  if (values) *values = pv;
  if (xs) *xs = px; else std::free(px);
  if (ys) *ys = py; else std::free(py);
  if (zs) *zs = pz; else std::free(pz);
  *count = static_cast<int>(m);
  return 1;
}

// The common checks; false after reporting.
bool CurveArgumentsValid(int* count, const CImageGeometry* g, ImageWord* root, int channel, const double* x,
                         const double* y, const double* z, int time, const double voxel[3], BOOL silent) {
  // voxel[0] is a divisor in both callers, so a value near 0 is refused along with the null
  // pointers.
  if (!count || !g || !root || !x || !y || !z || !voxel || voxel[0] < 1e-20 || channel < 0 ||
      static_cast<DWORD>(channel) >= g->m_nChannels || time < 0 || static_cast<DWORD>(time) >= g->m_nTimePoints) {
    ReportEngineFailure(kMsgProfileInvalid, silent);
    return false;
  }
  return true;
}

}  // namespace

int ComputePolylineProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                           const CImageGeometry* g, ImageWord* root, int channel, const double* x, const double* y,
                           const double* z, int n, int time, CChannelLookupTables* lut, const double voxel[3],
                           BOOL silent) {
  if (!CurveArgumentsValid(count, g, root, channel, x, y, z, time, voxel, silent)) return 0;
  // A single vertex forms no segment, and Locate needs at least one.
  if (n < 2) return ReportEngineFailure(kMsgProfileInvalid, silent);
  std::vector<Vertex> chain(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) chain[i] = {x[i], y[i], z[i]};
  const Metric metric{voxel[1] / voxel[0], voxel[2] / voxel[0]};
  return ProfileAlongChain(chain, metric, values, xs, ys, zs, count, step, *g, root, channel, time, lut, voxel[0],
                           silent);
}

int ComputeBezierProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                         const CImageGeometry* g, ImageWord* root, int channel, const double* x, const double* y,
                         const double* z, int n, int time, CChannelLookupTables* lut, const double voxel[3],
                         BOOL silent) {
  if (!CurveArgumentsValid(count, g, root, channel, x, y, z, time, voxel, silent)) return 0;
  // Neighbouring segments share an end point, so k segments take 3k + 1 control points: 4, 7, 10
  // and so on.
  if (n < 4 || (n - 1) % 3) return ReportEngineFailure(kMsgProfileInvalid, silent);
  const Metric metric{voxel[1] / voxel[0], voxel[2] / voxel[0]};
  const int segments = (n - 1) / 3;
  auto P = [&](int i) { return Vertex{x[i], y[i], z[i]}; };
  std::vector<double> chords;
  double E = 0;
  for (int j = 0; j < segments; ++j) chords.push_back(metric(P(3 * j), P(3 * j + 3))), E += chords.back();
  if (!std::isfinite(E) || E > Reach(*g, metric)) return ReportEngineFailure(kMsgProfileInvalid, silent);
  // The curve sampled finely by chord distance becomes the vertex chain.
  const long long samples = std::max<long long>(static_cast<long long>(2 * E), 1000);
  // Chords totalling 300 give 1000 vertices, chords totalling 2000 give 4000. Within a segment u
  // advances evenly, which is not even along the curve; ProfileAlongChain corrects that by
  // measuring the chain's own lengths.
  std::vector<Vertex> chain(static_cast<size_t>(samples));
  for (long long i = 0; i < samples; ++i) {
    size_t j = 0;
    double u = 0;
    Locate(chords, E * static_cast<double>(i) / static_cast<double>(samples - 1), &j, &u);
    const Vertex p0 = P(3 * j), p1 = P(3 * j + 1), p2 = P(3 * j + 2), p3 = P(3 * j + 3);
    const double a = (1 - u) * (1 - u) * (1 - u), b = 3 * u * (1 - u) * (1 - u), c = 3 * u * u * (1 - u), d = u * u * u;
    chain[i] = {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
                a * p0.z + b * p1.z + c * p2.z + d * p3.z};
  }
  return ProfileAlongChain(chain, metric, values, xs, ys, zs, count, step, *g, root, channel, time, lut, voxel[0],
                           silent);
}
