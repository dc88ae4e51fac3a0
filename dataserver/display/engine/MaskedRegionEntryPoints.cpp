/*
 * Checks and prepares the calls that move pixels and masks between a region rectangle and an image
 * section or row buffer. Cut and paste open the store, check mode, position and rectangle, and
 * hand the work to the region workers with a data type for each channel. The plane fillers size a
 * buffer and expand the mask into it. Null arguments such as the store are refused before it is
 * opened, and geometry is read only once the lock is confirmed.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/RegionMaskWorkers.h"

using namespace RenderParams;

namespace {

// The paint modes in which cut and paste are accepted; another mode gets its own message. None of
// them is among the modes FillOverlayFromMask takes.
bool CutPasteMode(DWORD mode) {
  return mode == 0x000 || mode == 0x0A0 || mode == 0x190 || mode == 0x1A0 || mode == 0x1B0;
}

// Bundles the axis pair with the hot spot, in the order time, z, y, x, so that cut and paste
// address the same section for the same parameters.
RegionSection SectionOf(const CRenderParameters& p) {
  return {AxisPair(p), static_cast<int>(HotSpotTime(p)), static_cast<int>(HotSpotZ(p)), static_cast<int>(HotSpotY(p)),
          static_cast<int>(HotSpotX(p))};
}

// A region rectangle whose size fits a heap block of every channel.
bool RegionSizeValid(int left, int top, int right, int bottom) {
  // Widening before the subtraction keeps right - left from overflowing an int. Right and bottom
  // are exclusive, so equal edges are empty and refused; 32768 x 32768 is exactly the limit and
  // passes.
  const long long w = static_cast<long long>(right) - left, h = static_cast<long long>(bottom) - top;
  return w > 0 && h > 0 && w * h <= (1LL << 30);
}

}  // namespace

// On success the caller owns two heap blocks: data, which holds the channel pointers and all
// pixels together, and types. Freeing those two releases everything; the single channel pointers
// must not be freed.
int CutMaskedPixels(void*** data, int** types, int* count, const CRenderParameters* p, CImageDataStore* store,
                    const BYTE* mask, int left, int top, int right, int bottom, int cut, BOOL silent) {
  // The outputs are cleared before any check, so after a failure the caller finds null pointers
  // and a zero count.
  if (data) *data = nullptr;
  if (types) *types = nullptr;
  if (count) *count = 0;
  if (!data || !types || !count || !p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  if (!CutPasteMode(PaintMode(*p))) return ReportEngineFailure(kMsgPaintModeInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 0) || !access.HotSpotInside(*p) ||
      AxisPair(*p) > 11 || !mask || !RegionSizeValid(left, top, right, bottom))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  const int channels = static_cast<int>(g.m_nChannels);
  const int width = right - left, height = bottom - top;
  const size_t pixels = static_cast<size_t>(width) * height;
  auto* table = static_cast<int*>(std::malloc(sizeof(int) * channels));
  // The size starts with the pointer array and adds each channel's pixels. For 10 x 10 pixels in
  // an 8-bit and a 12-bit channel with 8-byte pointers, that is 16 + 100 + 200 = 316 bytes.
  size_t bytes = sizeof(void*) * channels;
  for (int c = 0; table && c < channels; ++c) {
    table[c] = g.GetChannelDataType(c);
    bytes += pixels * (table[c] == kImageType12Bit ? 2 : 1);
  }
  // A failed first allocation also skips the loop above and ends here as a null block, so one exit
  // serves both cases; free accepts the null table.
  auto* block = table ? static_cast<void**>(std::malloc(bytes)) : nullptr;
  if (!block) {
    std::free(table);
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  }
  // Pixels begin right after the pointer array. The sizes added here must match those summed
  // above, or the last channel would run past the block.
  BYTE* next = reinterpret_cast<BYTE*>(block + channels);
  for (int c = 0; c < channels; ++c) {
    block[c] = next;
    next += pixels * (table[c] == kImageType12Bit ? 2 : 1);
  }
  if (!ExtractMaskedRegion(block, left, top, width, height, mask, SectionOf(*p), g, access.Root(), table, channels,
                           cut)) {
    std::free(block);
    std::free(table);
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  }
  *data = block;
  *types = table;
  *count = channels;
  return 1;
}

// Data and types keep the layout CutMaskedPixels hands out and stay the caller's; nothing here
// frees them.
int PasteMaskedPixels(void* const* data, const int* types, int count, const BYTE* mask, int left, int top, int right,
                      int bottom, const CRenderParameters* p, CImageDataStore* store, BOOL silent) {
  if (!data || !types || count <= 0 || !p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  if (!CutPasteMode(PaintMode(*p))) return ReportEngineFailure(kMsgPaintModeInvalid, silent);
  // Every supplied channel is checked, including those the image has no room for, so a bad third
  // entry fails a paste into two channels.
  for (int c = 0; c < count; ++c)
    if (!data[c] || (types[c] != kImageType8Bit && types[c] != kImageType12Bit))
      return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 0) || !access.HotSpotInside(*p) ||
      AxisPair(*p) > 11 || !mask || !RegionSizeValid(left, top, right, bottom))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  // Surplus channels on either side are ignored: three supplied for a two-channel image paste two,
  // and one supplied leaves the image's second out.
  const int channels = std::min(count, static_cast<int>(g.m_nChannels));
  auto* imageTypes = static_cast<int*>(std::malloc(sizeof(int) * channels));
  if (!imageTypes) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  for (int c = 0; c < channels; ++c) imageTypes[c] = g.GetChannelDataType(c);
  // Both type lists are passed because the depth of the supplied pixels may differ from that of
  // the image's channel.
  const int ok = InsertMaskedRegion(data, left, top, right - left, bottom - top, mask, SectionOf(*p), g,
                                    access.Root(), imageTypes, types, channels);
  std::free(imageTypes);
  return ok ? 1 : ReportEngineFailure(kMsgEngineLowOnMemory, silent);
}

// Sizes the plane to the whole section of the axis pair, one byte per pixel, then expands the mask
// at its rectangle. The image's pixels are not read.
int FillOverlayFromMask(CRowBuffer* plane, const CRenderParameters* p, CImageDataStore* store, const BYTE* mask,
                        int left, int top, int right, int bottom, BOOL silent) {
  if (!plane || !p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  const DWORD mode = PaintMode(*p);
  int W = 0, H = 0;
  if (!access.Locked() || (mode != 0x0B0 && mode != 0x0C0 && mode != 0x0D0 && mode != 0x1C0) ||
      !GetSectionSize(&W, &H, access.Geometry(), AxisPair(*p)))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  if (!plane->Resize(W, H, 1, TRUE)) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  // The expansion's own result is returned, with no message added here.
  return ExpandMaskToBytemap(plane->GetRowTable(), W, H, mask, RECT{left, top, right, bottom}, 0);
}

// Works without a store: the bounds alone give the plane's size, with x1 and y1 exclusive, so x
// from 10 to 30 makes it 20 wide. Empty or reversed bounds are refused before the buffer is
// resized.
int FillPlaneFromMask(CRowBuffer* plane, const BYTE* mask, int left, int top, int right, int bottom, int x0, int y0,
                      int x1, int y1, BOOL silent) {
  if (!plane || x1 <= x0 || y1 <= y0) return ReportEngineFailure(kMsgPaintInvalid, silent);
  const int W = x1 - x0, H = y1 - y0;
  if (!plane->Resize(W, H, 1, TRUE)) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  return ExpandMaskToBytemap(plane->GetRowTable(), W, H, mask, RECT{left, top, right, bottom}, 0);
}

// Allocates and resizes nothing, unlike the plane fillers: the caller's rows must already hold
// height rows of width bytes.
int TransferRegionMask(BYTE* const* rows, int width, int height, const BYTE* mask, const RECT& rect, int bottomUp,
                       int polarity) {
  return ExpandMaskWithPolarity(rows, width, height, mask, rect, bottomUp, polarity);
}
