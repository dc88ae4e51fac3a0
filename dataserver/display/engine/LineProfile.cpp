/*
 * Samples one channel's values along a straight line through x, y, z and time and returns them as
 * a heap array of ints. GetLineProfile opens the store and supplies geometry, tables and voxel
 * size; ComputeLineProfile spaces the points, drops those outside the image and reads the rest;
 * ApplyProfileTable then maps the values in place. On success the caller owns the array and
 * releases it with free.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/MeasureWorkers.h"
#include "dataserver/display/engine/ProfileSample.h"
#include "dataserver/display/engine/ScratchPool.h"

using M = CImageMemoryManager;


// Replaces each value by its lookup table entry. Without tables, or with identity ones, the values
// stay as read and the result is still 1.
int ApplyProfileTable(int* values, long long n, CChannelLookupTables* lut, int channel, int type) {
  if (!lut || lut->IsIdentity(-1)) return 1;
  // 4096 words are enough for either depth: the masks below keep indexes under 256 for 8-bit
  // values and under 4096 for 12-bit ones.
  CScratchBlock table(4096 * sizeof(WORD));
  const bool ok = table && (type == kImageType8Bit ? lut->GetTable8(channel, table.Get(), 0)
                                                   : lut->GetTable16(channel, table.Get<WORD>(), 0));
  if (!ok) return 0;
  for (long long i = 0; i < n; ++i)
    values[i] = type == kImageType8Bit ? table.Get()[values[i] & 0xFF] : table.Get<WORD>()[values[i] & 0xFFF];
  return 1;
}

int ComputeLineProfile(int** values, int* count, double* step, const CImageGeometry* g, ImageWord* root, int channel,
                       const double from[4], const double to[4], CChannelLookupTables* lut, const double voxel[3],
                       BOOL silent) {
  if (!values || !count || !g || !root || !from || !to || !voxel || channel < 0 ||
      static_cast<DWORD>(channel) >= g->m_nChannels)
    return ReportEngineFailure(kMsgProfileInvalid, silent);
  const int type = g->GetChannelDataType(channel);
  if (type != kImageType8Bit && type != kImageType12Bit) return ReportEngineFailure(kMsgProfileInvalid, silent);
  double d[4];
  for (int a = 0; a < 4; ++a) d[a] = to[a] - from[a];
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]) + 1;
  // The length comes from the caller: a line far longer than the image reaches no samples.
  const double reach = static_cast<double>(g->m_nSamples) + g->m_nLines + g->m_nPlanes + g->m_nTimePoints;
  // This must come before the cast to an integer, which has no defined result for NaN or infinity;
  // it also bounds the array size and the loops below.
  if (!std::isfinite(length) || length > 4 * reach + 1000) return ReportEngineFailure(kMsgProfileInvalid, silent);
  long long n = static_cast<long long>(length);
  // Asking for the step also raises the sample count to at least 1000; otherwise 2 is the minimum,
  // which keeps n - 1 below from being zero.
  n = std::max<long long>(n, step ? 1000 : 2);
  // Time enters unscaled, as voxel holds sizes for x, y and z only. The step is set before outside
  // points are dropped, so clipping doesn't change it.
  if (step)
    *step = std::sqrt(d[3] * d[3] + std::pow(d[2] * voxel[2], 2) + std::pow(d[1] * voxel[1], 2) +
                      std::pow(d[0] * voxel[0], 2)) /
            static_cast<double>(n);
  double inc[4], at[4];
  // Dividing by n - 1 puts the last sample on the end point: from (0, 0) to (3, 4) the length is 5
  // + 1 = 6, so six samples advance by 0.6 and 0.8.
  for (int a = 0; a < 4; ++a) inc[a] = d[a] / static_cast<double>(n - 1), at[a] = from[a];
  const long long extent[4] = {g->m_nSamples, g->m_nLines, g->m_nPlanes, g->m_nTimePoints};
  // The cast truncates toward zero, so -0.4 counts as index 0 and is inside, while -1.0 is
  // outside.
  auto outside = [&](const double* p) {
    for (int a = 0; a < 4; ++a) {
      const long long i = static_cast<long long>(p[a]);
      if (p[a] <= -1.0 || i < 0 || i >= extent[a]) return true;
    }
    return false;
  };
  // Skips the leading points before the line enters the image. From x = -3 to 6 with 10 samples,
  // three are dropped and 7 remain, starting at 0.
  while (n > 0 && outside(at)) {
    --n;
    for (int a = 0; a < 4; ++a) at[a] += inc[a];
  }
  // A line that misses the image still gets a block, so it succeeds with a count of 0 and a
  // pointer to free.
  auto* out = static_cast<int*>(std::malloc(static_cast<size_t>(n > 0 ? n : 1) * sizeof(int)));
  if (!out) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  long long walked = 0;
  for (; walked < n; ++walked) {
    double p[4];
    for (int a = 0; a < 4; ++a) p[a] = at[a] + inc[a] * static_cast<double>(walked);
    // A straight line can't re-enter a box it has left, so the first outside point ends the
    // profile.
    if (outside(p)) break;
    const int idx[4] = {static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]), static_cast<int>(p[3])};
    if (!ReadProfileSample(root, channel, type, idx, &out[walked])) {
      std::free(out);
      return ReportEngineFailure(kMsgProfileInvalid, silent);
    }
  }
  if (!ApplyProfileTable(out, walked, lut, channel, type)) {
    std::free(out);
    return 0;
  }
  *values = out;
  *count = static_cast<int>(walked);
  return 1;
}

int GetLineProfile(int** values, int* count, double* step, CImageDataStore* store, int channel, const double from[4],
                   const double to[4], BOOL silent) {
  if (!store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  // The order matters: geometry is checked only under the lock, and the tables are fetched before
  // Lookup is used.
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1) || !access.FetchTables())
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  double voxel[3];
  store->GetVoxelSize(voxel[0], voxel[1], voxel[2]);
  return ComputeLineProfile(values, count, step, &access.Geometry(), access.Root(), channel, from, to, access.Lookup(),
                            voxel, silent);
}
