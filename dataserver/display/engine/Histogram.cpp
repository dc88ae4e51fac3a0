/*
 * Counts how often each sample value occurs in a box of one channel and hands the counts out as
 * bins. One function does the counting over inclusive time, plane, line and sample ranges. The
 * other two lock a store, derive the ranges from a view's section or take them from the caller,
 * and pass them on. The lock and lookup tables are held by a scoped object, so they outlast the
 * count and are released on every return.
 */
#include <cstdlib>
#include <cstring>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/MeasureWorkers.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/image/MappedLine.h"

using M = CImageMemoryManager;

// Samples are first counted by raw value, and only then is each count added to the bin of its
// value, or of its looked-up value when lut is given. On success *counts is a calloc block that
// the caller must release with free; on failure neither output is written.
int ComputeHistogram(DWORD** counts, int* bins, const CImageGeometry* g, ImageWord* root, int channel, int t0, int t1,
                     int z0, int z1, int y0, int y1, int x0, int x1, int w, CChannelLookupTables* lut,
                     BYTE* const* mask, int maskRowLength, int maskRowCount, int pair, BOOL silent) {
  if (!counts || !bins || !g || !root || channel < 0 || static_cast<DWORD>(channel) >= g->m_nChannels)
    return ReportEngineFailure(kMsgHistogramInvalid, silent);
  // Both ends are inclusive. Testing a >= 0 and b >= a first means b is not negative when it is
  // cast to DWORD.
  auto inside = [](int a, int b, DWORD n) { return a >= 0 && b >= a && static_cast<DWORD>(b) < n; };
  if (!inside(t0, t1, g->m_nTimePoints) || !inside(z0, z1, g->m_nPlanes) || !inside(y0, y1, g->m_nLines) ||
      !inside(x0, x1, g->m_nSamples))
    return ReportEngineFailure(kMsgHistogramInvalid, silent);
  if (mask) {
    // Mask rows follow y, z or t for pairs 0, 1 and 2, and mask columns follow x. Any other pair
    // gives -1, so a mask is refused there.
    const int last = pair == 0 ? y1 : pair == 1 ? z1 : pair == 2 ? t1 : -1;
    if (last < 0 || maskRowLength < x1 + 1 || maskRowCount < last + 1)
      return ReportEngineFailure(kMsgHistogramInvalid, silent);
  }
  if (w == 0) w = 1;
  const int type = g->GetChannelDataType(channel);
  if (w < 0 || w > 64 || (type != kImageType8Bit && type != kImageType12Bit))
    return ReportEngineFailure(kMsgHistogramInvalid, silent);
  const int values = type == kImageType8Bit ? 256 : 4096;
  const int bytes = type == kImageType8Bit ? 1 : 2;
  // Rounds up so that the top values get a bin: 256 values at width 10 give 265 / 10 = 26 bins,
  // the last holding 250 to 255.
  const int binCount = (values - 1 + w) / w;
  CScratchBlock counters(static_cast<size_t>(values) * sizeof(DWORD));
  auto* result = static_cast<DWORD*>(std::calloc(static_cast<size_t>(binCount), sizeof(DWORD)));
  if (!counters || !result) {
    std::free(result);
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  }
  DWORD* count = counters.Get<DWORD>();
  std::memset(count, 0, static_cast<size_t>(values) * sizeof(DWORD));
  ImageWord* times = M::Child(root, channel);
  for (int t = t0; t <= t1; ++t)
    for (int z = z0; z <= z1; ++z) {
      ImageWord* lines = M::Child(M::Child(times, t), z);
      for (int y = y0; y <= y1; ++y) {
        CMappedLine line(lines, y, 1, static_cast<size_t>(g->m_nSamples) * bytes, false);
        if (!line.Data()) {
          std::free(result);
          return ReportEngineFailure(kMsgHistogramInvalid, silent);
        }
        // The mask is indexed by image coordinates, not by offsets from x0 or y0; a nonzero byte
        // leaves the sample out.
        const BYTE* row = mask ? mask[pair == 0 ? y : pair == 1 ? z : t] : nullptr;
        if (bytes == 1) {
          const BYTE* s = line.Data();
          for (int x = x0; x <= x1; ++x)
            if (!row || !row[x]) ++count[s[x]];
        } else {
          const auto* s = reinterpret_cast<const WORD*>(line.Data());
          // Dropping the upper four bits keeps the index within the 4096 counters.
          for (int x = x0; x <= x1; ++x)
            if (!row || !row[x]) ++count[s[x] & 0xFFF];
        }
      }
    }
  // Mapping the finished counts costs one lookup per value instead of one per sample. Values that
  // map to the same output add up in one bin.
  if (lut) {
    CScratchBlock table(4096 * sizeof(WORD));
    if (!table) {
      std::free(result);
      return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
    }
    const bool ok = bytes == 1 ? lut->GetTable8(channel, table.Get(), 0) : lut->GetTable16(channel, table.Get<WORD>(), 0);
    if (!ok) {
      std::free(result);
      return 0;
    }
    for (int v = 0; v < values; ++v) result[(bytes == 1 ? table.Get()[v] : table.Get<WORD>()[v]) / w] += count[v];
  } else {
    for (int v = 0; v < values; ++v) result[v / w] += count[v];
  }
  *counts = result;
  *bins = binCount;
  return 1;
}

int ComputeSectionHistogram(DWORD** counts, int* bins, const CRenderParameters* p, CImageDataStore* store,
                            int channel, int binWidth, const CRowBuffer* region, BOOL silent) {
  if (!p || !store || !counts || !bins) return ReportEngineFailure(kMsgHistogramInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 0) || !access.FetchTables())
    return ReportEngineFailure(kMsgHistogramInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  using namespace RenderParams;
  const int pair = AxisPair(*p);
  // All four hot spot coordinates are checked, even those of the axes that will run in full; the
  // limit on pair keeps the table index below in range.
  if (HotSpotTime(*p) >= g.m_nTimePoints || HotSpotZ(*p) >= g.m_nPlanes || HotSpotY(*p) >= g.m_nLines ||
      HotSpotX(*p) >= g.m_nSamples || pair > 11)
    return ReportEngineFailure(kMsgHistogramInvalid, silent);
  // The two section axes run over their extent, the others stay at the hot spot.
  static constexpr int kSpans[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  // Pairs that differ only in axis order share a section, since order does not affect counts.
  // Pairs 4 and 7 both give entry 3, {1, 2}: y and z run in full while x and t stay at the hot
  // spot.
  static constexpr int kPairSection[12] = {0, 1, 2, 0, 3, 4, 1, 3, 5, 2, 4, 5};
  const int* span = kSpans[kPairSection[pair]];
  const int hot[4] = {static_cast<int>(HotSpotX(*p)), static_cast<int>(HotSpotY(*p)), static_cast<int>(HotSpotZ(*p)),
                      static_cast<int>(HotSpotTime(*p))};
  const int last[4] = {static_cast<int>(g.m_nSamples) - 1, static_cast<int>(g.m_nLines) - 1,
                       static_cast<int>(g.m_nPlanes) - 1, static_cast<int>(g.m_nTimePoints) - 1};
  int lo[4], hi[4];
  for (int a = 0; a < 4; ++a) {
    const bool full = a == span[0] || a == span[1];
    lo[a] = full ? 0 : hot[a];
    hi[a] = full ? last[a] : hot[a];
  }
  return ComputeHistogram(counts, bins, &g, access.Root(), channel, lo[3], hi[3], lo[2], hi[2], lo[1], hi[1], lo[0],
                          hi[0], binWidth, access.Lookup(), region ? region->GetRowTable() : nullptr,
                          region ? region->GetColumns() : 0, region ? region->GetRows() : 0, pair, silent);
}

// Counts raw values at width 1, without lookup table or mask, so the result has 256 or 4096 bins.
int ComputeBoxHistogram(DWORD** counts, int* bins, CImageDataStore* store, int channel, int t0, int t1, int z0,
                        int z1, int y0, int y1, int x0, int x1, BOOL silent) {
  if (!store) return ReportEngineFailure(kMsgHistogramInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 0))
    return ReportEngineFailure(kMsgHistogramInvalid, silent);
  return ComputeHistogram(counts, bins, &access.Geometry(), access.Root(), channel, t0, t1, z0, z1, y0, y1, x0, x1, 1,
                          nullptr, nullptr, 0, 0, 0, silent);
}
