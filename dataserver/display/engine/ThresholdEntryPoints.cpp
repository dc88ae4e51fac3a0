/*
 * Checks requests for threshold pictures and statistics of one channel and hands them to the row
 * workers. The four entry functions follow the same path: reject null arguments, open the store,
 * validate geometry, channel and position, copy the channel's display table into scratch memory,
 * run one worker, and scale its pixel counts by the voxel size where a length or area is wanted.
 * Bad arguments are reported as kMsgPaintInvalid, and a table, buffer or worker that fails as
 * kMsgEngineLowOnMemory; success returns 1. The workers need the store's lock, so Locked() is
 * tested before they are reached.
 */
#include <algorithm>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/ThresholdWorkers.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using namespace RenderParams;

namespace {

// The channel's display table in a scratch block: 256 bytes (8-bit) or
// 4096 words (12-bit); false when it cannot be had.
bool FetchDisplayTable(CScratchBlock& block, CChannelLookupTables* lut, int channel, int type) {
  // A scratch block that could not be allocated tests false, so it must be rejected before Get()
  // is used as a destination.
  if (!block || !lut) return false;
  return type == kImageType8Bit ? lut->GetTable8(channel, block.Get(), 0) != 0
                                : lut->GetTable16(channel, block.Get<WORD>(), 0) != 0;
}

// Later code treats any type that is not 8-bit as 12-bit, so this test has to come before the type
// is used to pick a table or read samples. The sign test comes first because a negative channel
// cast to DWORD would become a huge number.
bool ChannelUsable(const CImageGeometry& g, int channel) {
  if (channel < 0 || static_cast<DWORD>(channel) >= g.m_nChannels) return false;
  const int type = g.GetChannelDataType(channel);
  return type == kImageType8Bit || type == kImageType12Bit;
}

// Borrows the buffer's row pointers and owns nothing. Callers build it after Resize, so that
// pointers and size describe the same allocation.
BytePlane PlaneOf(const CRowBuffer& b) { return {b.GetRowTable(), b.GetColumns(), b.GetRows()}; }

// The area of one pixel of the section in square metres; false for the
// sections that have a time axis.
bool PixelArea(double* area, CImageDataStore* store, int pair) {
  // A pair and its transposed twin share one area, for example 1 and 6 both give x * z. For the
  // remaining pairs *area is left as it was, and the callers then leave their own output untouched
  // too.
  double x, y, z;
  store->GetVoxelSize(x, y, z);
  switch (pair) {
    case 0: case 3: *area = x * y; return true;
    case 1: case 6: *area = x * z; return true;
    case 4: case 7: *area = y * z; return true;
    default: return false;
  }
}

}  // namespace

// Paints the channel's section into `plane` as one byte per pixel: 255 below the channel's low
// threshold, 254 above its high one, 0 within. The section is the one through the hot spot.
int ComputeRangeIndicator(CRowBuffer* plane, const CRenderParameters* p, CImageDataStore* store, int channel,
                          BOOL silent) {
  if (!plane || !p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  const DWORD mode = PaintMode(*p);
  if (mode != 0x120 && mode != 0x130 && mode != 0x180) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  int W = 0, H = 0;
  // The order matters: the lock comes before the tables, and the geometry is known before the
  // channel is tested against it. GetSectionSize also fills W and H, which the Resize below
  // depends on.
  if (!access.Locked() || !access.FetchTables() || !GetSectionSize(&W, &H, access.Geometry(), AxisPair(*p)) ||
      !ChannelUsable(access.Geometry(), channel) || !access.HotSpotInside(*p))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const int type = access.Geometry().GetChannelDataType(channel);
  // Sized for the larger 12-bit table, 4096 words; an 8-bit channel fills just the first 256
  // bytes.
  CScratchBlock table(4096 * sizeof(WORD));
  if (!FetchDisplayTable(table, access.Lookup(), channel, type) || !plane->Resize(W, H, 1, TRUE))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  // The initialiser follows the member order of ThresholdSection: pair, channel, type, time,
  // plane, line, sample. The four positions are plain ints, so a swap would compile and read
  // another section.
  const ThresholdSection at{AxisPair(*p), channel, type, static_cast<int>(HotSpotTime(*p)),
                            static_cast<int>(HotSpotZ(*p)), static_cast<int>(HotSpotY(*p)),
                            static_cast<int>(HotSpotX(*p))};
  if (!RenderThresholdClasses(PlaneOf(*plane), at, access.Geometry(), access.Root(), table.Get(),
                              ChannelThresholdLow(*p, channel), ChannelThresholdHigh(*p, channel), 255, 0, 254))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  return 1;
}

// Classifies the section through the hot spot and measures the pixels that are within the bounds
// and have a zero byte in `region`. `classes` receives the threshold class and `combined` that
// class ORed with the region byte. The bounds are the general ThresholdLow and ThresholdHigh, not
// the per-channel pair used by the other entry functions.
int MeasureThresholdArea(CRowBuffer* combined, CRowBuffer* classes, CRowBuffer* region, const CRenderParameters* p,
                         CImageDataStore* store, int channel, double* area, double* deviation, double* mean,
                         BOOL silent) {
  if (!combined || !classes || !region || !p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  const DWORD mode = PaintMode(*p);
  int W = 0, H = 0;
  if (!access.Locked() || !access.FetchTables() || (mode != 0x0D0 && mode != 0x1C0) ||
      !GetSectionSize(&W, &H, access.Geometry(), AxisPair(*p)))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  // The three planes get the section's size before the channel and hot spot are checked, so a call
  // rejected below may already have resized them.
  if (!combined->Resize(W, H, 1, TRUE) || !classes->Resize(W, H, 1, TRUE) || !region->Resize(W, H, 1, TRUE))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  if (!ChannelUsable(access.Geometry(), channel) || !access.HotSpotInside(*p))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const int type = access.Geometry().GetChannelDataType(channel);
  CScratchBlock table(4096 * sizeof(WORD));
  if (!FetchDisplayTable(table, access.Lookup(), channel, type)) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  const ThresholdSection at{AxisPair(*p), channel, type, static_cast<int>(HotSpotTime(*p)),
                            static_cast<int>(HotSpotZ(*p)), static_cast<int>(HotSpotY(*p)),
                            static_cast<int>(HotSpotX(*p))};
  // The worker returns count, mean, deviation, whereas this function's own parameters run area,
  // deviation, mean; the locals keep the two orders apart.
  double count = 0, d = 0, m = 0;
  if (!AccumulateThresholdArea(PlaneOf(*combined), PlaneOf(*classes), at, access.Geometry(), access.Root(),
                               table.Get(), PlaneOf(*region), ThresholdLow(*p), ThresholdHigh(*p), &count, &m, &d))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  double pixel = 0;
  // Pixels times pixel area: 2000 pixels of 0.5 by 0.5 micrometres give 5e-10 square metres. A
  // section with a time axis has no area and *area keeps its old value, so a caller should preset
  // it.
  if (area && PixelArea(&pixel, store, AxisPair(*p))) *area = count * pixel;
  if (deviation) *deviation = d;
  if (mean) *mean = m;
  return 1;
}

// Measures the pixels selected by a 1-bit mask over the given rectangle. The rectangle must not be
// empty but may reach beyond the section, because the worker clips it. Time and planes come from
// the arguments, not from the hot spot.
int MeasureRegionMean(const CRenderParameters* p, CImageDataStore* store, int channel, int time, int firstPlane,
                      int lastPlane, const BYTE* mask, int left, int top, int right, int bottom, double* mean,
                      double* area, BOOL silent) {
  if (!p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 0) || !access.FetchTables() || !mask ||
      !ChannelUsable(access.Geometry(), channel) || time < 0 ||
      static_cast<DWORD>(time) >= access.Geometry().m_nTimePoints || right <= left || bottom <= top ||
      firstPlane < 0 || AxisPair(*p) > 11)
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  const int lastIndex = static_cast<int>(g.m_nPlanes) - 1;
  // Plane numbers past the end are pulled back to the last plane: with 10 planes, a request for 3
  // to 25 measures 3 to 9.
  firstPlane = std::min(firstPlane, lastIndex);
  lastPlane = std::min(lastPlane, lastIndex);
  const int type = g.GetChannelDataType(channel);
  CScratchBlock table(4096 * sizeof(WORD));
  if (!FetchDisplayTable(table, access.Lookup(), channel, type)) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  const ThresholdSection at{AxisPair(*p), channel, type, time, firstPlane, 0, 0};
  double count = 0, m = 0;
  if (!AccumulateRegionMean(&count, &m, at, firstPlane, lastPlane, g, access.Root(), table.Get(), mask, left, top,
                            right, bottom, ChannelThresholdLow(*p, channel), ChannelThresholdHigh(*p, channel)))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  if (mean) *mean = m;
  double pixel = 0;
  // For XY sections the count runs over the whole plane range, so this is the sum of the areas
  // found in the planes, not a volume.
  if (area && PixelArea(&pixel, store, AxisPair(*p))) *area = count * pixel;
  return 1;
}

// Gives one count and one mean per row of the rectangle; index 0 belongs to row `top`, so non-null
// arrays need bottom - top elements. The rectangle must lie inside the section and is refused
// otherwise, not clipped. If a row cannot be read, rows before it may already hold results, with
// counts still in pixels.
int ComputeRowMeans(const CRenderParameters* p, CImageDataStore* store, int channel, int time, int plane, int left,
                    int top, int right, int bottom, double* counts, double* means, BOOL silent) {
  if (!p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  int W = 0, H = 0;
  const int pair = AxisPair(*p);
  // A float channel of the store keeps no other channel from being measured;
  // the measured channel itself must be 8- or 12-bit.
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 1) || !access.FetchTables() ||
      !ChannelUsable(access.Geometry(), channel) || plane < 0 ||
      static_cast<DWORD>(plane) >= access.Geometry().m_nPlanes || time < 0 ||
      static_cast<DWORD>(time) >= access.Geometry().m_nTimePoints || !GetSectionSize(&W, &H, access.Geometry(), pair) ||
      left < 0 || left >= right || right > W || top < 0 || top >= bottom || bottom > H)
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  const int type = g.GetChannelDataType(channel);
  CScratchBlock table(4096 * sizeof(WORD));
  if (!FetchDisplayTable(table, access.Lookup(), channel, type)) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  const ThresholdSection at{pair, channel, type, time, plane, 0, 0};
  if (!AccumulateRowMeans(counts, means, at, g, access.Root(), table.Get(), left, top, right, bottom,
                          ChannelThresholdLow(*p, channel), ChannelThresholdHigh(*p, channel)))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  // Turns counts into lengths along the row: pairs 0 to 2 run along x, 3 to 5 along y, 6 to 8
  // along z. With pair 4 and y = 0.25, a count of 12 becomes 3. From pair 9 on the counts stay
  // pixel counts. Means are not scaled.
  if (counts && pair <= 8) {
    double x, y, z;
    store->GetVoxelSize(x, y, z);
    const double size = pair <= 2 ? x : pair <= 5 ? y : z;
    for (int r = 0; r < bottom - top; ++r) counts[r] *= size;
  }
  return 1;
}
