/*
 * Builds a section row in scratch memory, one colour lane per slot, and then puts it into the
 * target straight, mirrored or through the palette. The frame filled by BeginSectionFrame says
 * which rows and columns carry data, the row reader supplies the samples, and RunSectionRowKernel
 * picks a kernel from the table below. Working on a scratch row lets the lanes be written
 * unmirrored, with the mirroring left to the one final copy.
 */
#include <algorithm>
#include <cstring>

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/SectionRowReader.h"
#include "dataserver/display/engine/SectionRowKernels.h"

namespace {

// The kernels that fill one colour lane of a pixel row.
constexpr SectionRowKernels kLaneKernels{
    {LutLine16ToComponent24, LutLine16ToComponent32},   {LutLine16HalfToComponent24, LutLine16HalfToComponent32},
    {LutLine8ToComponent24, LutLine8ToComponent32},     {LutLine8HalfToComponent24, LutLine8HalfToComponent32},
    {CopyLine8ToComponent24, CopyLine8ToComponent32},   {CopyLine8HalfToComponent24, CopyLine8HalfToComponent32}};

}  // namespace

int RenderSectionRgb(const SectionRenderArgs& a) {
  SectionFrame f;
  const SectionFrameResult begun = BeginSectionFrame(a, &f);
  // An empty frame leaves nothing to draw and counts as success.
  if (begun != kFrameReady) return begun == kFrameEmpty ? 1 : 0;
  const int bpp = a.bytesPerPixel;
  const int h = a.halfSize ? 2 : 1;
  const size_t rowBytes = std::max(static_cast<size_t>(bpp) * f.W, static_cast<size_t>(a.stride));
  CScratchBlock composition(rowBytes);
  CSectionRowReader reader(a.root, a.axisPair, a.timeIndex, a.planeIndex, a.lineIndex, a.sampleIndex, f.srcLeft * h,
                           f.n * h, a.halfSize);
  if (!composition || !reader.Ready()) return 0;
  BYTE* row = composition.Get();
  // Cleared once for the whole paint: a lane whose slot is skipped, or is 12-bit without a table,
  // is not written later and keeps this zero in the rows that follow.
  std::memset(row, 0, rowBytes);
  const auto* const* tables = reinterpret_cast<const BYTE* const*>(a.slotTables);
  const size_t column = static_cast<size_t>(f.dataColumn) * bpp;
  for (int r = f.top; r < f.bottom; ++r) {
    BYTE* target = f.TargetRow(a, r);
    if (f.n > 0) {
      for (int s = 0; s < 3; ++s) {
        const int channel = a.slotChannels[s];
        const int type = a.slotTypes[s];
        if (channel < 0 || (type != kImageType8Bit && type != kImageType12Bit)) continue;
        if (!reader.Fetch(channel, type, r)) return 0;
        // The bytes of a pixel lie blue, green, red, so slot 0 starts at byte 2 and slot 2 at byte
        // 0.
        RunSectionRowKernel(kLaneKernels, row + (2 - s), type, reader, tables ? tables[s] : nullptr, a.halfSize, bpp,
                            f.n);
      }
      reader.Release();
      if (a.paletteTable)
        f.mirror ? ApplyPaletteTableMirrored(target + column, row, a.paletteTable, f.n, bpp)
                 : ApplyPaletteTable(target + column, row, a.paletteTable, f.n, bpp);
      else if (f.mirror)
        MirrorPixels(target + column, row, f.n, bpp);
      else
        std::memcpy(target + column, row, static_cast<size_t>(f.n) * bpp);
    }
    f.ClearRowTail(a, target);
  }
  f.ClearBelow(a);
  return 1;
}
