#include <algorithm>
#include <cstring>

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/SectionRowReader.h"

namespace {

// Fills one lane of n pixels from the reader's rows.
void FillLane(BYTE* lane, int type, const CSectionRowReader& rows, const BYTE* table, int half, int bpp, int n) {
  const bool p3 = bpp == 3;
  if (type == kImageType12Bit) {
    const auto* a = reinterpret_cast<const WORD*>(rows.Row(0));
    const auto* b = reinterpret_cast<const WORD*>(rows.Row(1));
    if (!table) return;
    if (half)
      p3 ? LutLine16HalfToComponent24(lane, a, b, table, n) : LutLine16HalfToComponent32(lane, a, b, table, n);
    else
      p3 ? LutLine16ToComponent24(lane, a, table, n) : LutLine16ToComponent32(lane, a, table, n);
    return;
  }
  const BYTE* a = rows.Row(0);
  const BYTE* b = rows.Row(1);
  if (half) {
    if (table)
      p3 ? LutLine8HalfToComponent24(lane, a, b, table, n) : LutLine8HalfToComponent32(lane, a, b, table, n);
    else
      p3 ? CopyLine8HalfToComponent24(lane, a, b, n) : CopyLine8HalfToComponent32(lane, a, b, n);
  } else {
    if (table)
      p3 ? LutLine8ToComponent24(lane, a, table, n) : LutLine8ToComponent32(lane, a, table, n);
    else
      p3 ? CopyLine8ToComponent24(lane, a, n) : CopyLine8ToComponent32(lane, a, n);
  }
}

}  // namespace

int RenderSectionRgb(const SectionRenderArgs& a) {
  SectionFrame f;
  const SectionFrameResult begun = BeginSectionFrame(a, &f);
  if (begun != kFrameReady) return begun == kFrameEmpty ? 1 : 0;
  const int bpp = a.bytesPerPixel;
  const int h = a.halfSize ? 2 : 1;
  const size_t rowBytes = std::max(static_cast<size_t>(bpp) * f.W, static_cast<size_t>(a.stride));
  CScratchBlock composition(rowBytes);
  CSectionRowReader reader(a.root, a.axisPair, a.timeIndex, a.planeIndex, a.lineIndex, a.sampleIndex, f.srcLeft * h,
                           f.n * h, a.halfSize);
  if (!composition || !reader.Ready()) return 0;
  BYTE* row = composition.Get();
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
        FillLane(row + (2 - s), type, reader, tables ? tables[s] : nullptr, a.halfSize, bpp, f.n);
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
