/*
 * Adds the channels of a section row into 32-bit sums and turns the sums into grey or palette
 * pixels. RenderSectionSum first tries RenderSectionGrey when a single slot is used without a
 * palette, which skips the accumulator and writes the target directly; if that declines, the
 * general path runs. Both paths take their rows from the frame, fetch with the row reader, release
 * its views after use, and let the frame clear what lies beside and below the data.
 */
#include <cstring>

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/SectionRowReader.h"
#include "dataserver/display/engine/SectionRowKernels.h"
#include "dataserver/display/engine/SumKernels.h"

namespace {

// An 8-bit slot without a table adds its raw samples. Row(1) is null at full size, where the
// half-size kernels that read it are not chosen.
void AddSlot(DWORD* acc, int type, const CSectionRowReader& rows, const BYTE* table, int half, int n) {
  if (type == kImageType12Bit) {
    const auto* a = reinterpret_cast<const WORD*>(rows.Row(0));
    const auto* b = reinterpret_cast<const WORD*>(rows.Row(1));
    half ? AddLut16HalfLine(acc, a, b, table, n) : AddLut16Line(acc, a, table, n);
  } else if (table) {
    half ? AddLut8HalfLine(acc, rows.Row(0), rows.Row(1), table, n) : AddLut8Line(acc, rows.Row(0), table, n);
  } else {
    half ? AddRaw8HalfLine(acc, rows.Row(0), rows.Row(1), n) : AddRaw8Line(acc, rows.Row(0), n);
  }
}

// The kernels that write grey pixels.
constexpr SectionRowKernels kGreyKernels{{GreyLut16Line24, GreyLut16Line32},   {GreyLut16HalfLine24, GreyLut16HalfLine32},
                                         {GreyLut8Line24, GreyLut8Line32},     {GreyLut8HalfLine24, GreyLut8HalfLine32},
                                         {GreyCopy8Line24, GreyCopy8Line32},   {GreyCopy8HalfLine24, GreyCopy8HalfLine32}};

bool Drawable(int type) { return type == kImageType8Bit || type == kImageType12Bit; }

}  // namespace

int RenderSectionGrey(const SectionRenderArgs& a) {
  SectionFrame f;
  const SectionFrameResult begun = BeginSectionFrame(a, &f);
  if (begun != kFrameReady) return begun == kFrameEmpty ? 1 : 0;
  // Declined before a pixel is written, so the caller can start over on the general path.
  if (f.mirror) return 0;
  const int h = a.halfSize ? 2 : 1;
  CSectionRowReader reader(a.root, a.axisPair, a.timeIndex, a.planeIndex, a.lineIndex, a.sampleIndex, f.srcLeft * h,
                           f.n * h, a.halfSize);
  if (!reader.Ready()) return 0;
  const int channel = a.slotChannels[0];
  const int type = a.slotTypes[0];
  const BYTE* table = a.slotTables ? static_cast<const BYTE*>(a.slotTables[0]) : nullptr;
  for (int r = f.top; r < f.bottom; ++r) {
    BYTE* target = f.TargetRow(a, r);
    if (f.n > 0 && channel >= 0 && Drawable(type)) {
      if (!reader.Fetch(channel, type, r)) return 0;
      RunSectionRowKernel(kGreyKernels, target + static_cast<size_t>(f.dataColumn) * a.bytesPerPixel, type, reader,
                          table, a.halfSize, a.bytesPerPixel, f.n);
      reader.Release();
    }
    f.ClearRowTail(a, target);
  }
  f.ClearBelow(a);
  return 1;
}

int RenderSectionSum(const SectionRenderArgs& a) {
  if (!a.paletteTable) {
    int used = 0, slot = -1;
    for (int s = 0; s < a.slotCount; ++s)
      if (a.slotChannels[s] >= 0) ++used, slot = s;
    if (used == 1) {
      SectionRenderArgs one = a;
      // Moving the array pointers on makes the used slot number 0 of the copy: with slot 2 in use,
      // one.slotChannels[0] is a.slotChannels[2].
      one.slotChannels = a.slotChannels + slot;
      one.slotTypes = a.slotTypes + slot;
      one.slotTables = a.slotTables ? a.slotTables + slot : nullptr;
      one.slotCount = 1;
      // A 0 falls through to the general path, which begins a frame of its own and draws from the
      // first row again.
      if (RenderSectionGrey(one)) return 1;
    }
  }
  SectionFrame f;
  const SectionFrameResult begun = BeginSectionFrame(a, &f);
  if (begun != kFrameReady) return begun == kFrameEmpty ? 1 : 0;
  const int bpp = a.bytesPerPixel;
  const int h = a.halfSize ? 2 : 1;
  // Four bytes a pixel, enough for the sums and for the widest pixel. A frame may have no data
  // columns (n = 0); then no accumulator is needed and just the clearing below remains.
  CScratchBlock accumulator(static_cast<size_t>(f.n) * sizeof(DWORD), f.n > 0);
  CSectionRowReader reader(a.root, a.axisPair, a.timeIndex, a.planeIndex, a.lineIndex, a.sampleIndex, f.srcLeft * h,
                           f.n * h, a.halfSize);
  if ((f.n > 0 && !accumulator) || !reader.Ready()) return 0;
  auto* acc = accumulator.Get<DWORD>();
  // Sums and finished pixels share the block. Pixel k starts at byte 3k or 4k, not past sum k at
  // byte 4k, so converting from left to right does not overwrite sums still to be read.
  auto* pixels = accumulator.Get<BYTE>();
  const auto* const* tables = reinterpret_cast<const BYTE* const*>(a.slotTables);
  const size_t column = static_cast<size_t>(f.dataColumn) * bpp;
  for (int r = f.top; r < f.bottom; ++r) {
    BYTE* target = f.TargetRow(a, r);
    if (f.n > 0) {
      // Needed for each row, as the previous row's pixels now lie where the sums go.
      std::memset(acc, 0, static_cast<size_t>(f.n) * sizeof(DWORD));
      for (int s = 0; s < a.slotCount; ++s) {
        const int channel = a.slotChannels[s];
        const int type = a.slotTypes[s];
        if (channel < 0 || !Drawable(type)) continue;
        if (!reader.Fetch(channel, type, r)) return 0;
        AddSlot(acc, type, reader, tables ? tables[s] : nullptr, a.halfSize, f.n);
        reader.Release();
      }
      if (a.paletteTable)
        bpp == 3 ? SumToPalette24(pixels, acc, a.paletteTable, f.n) : SumToPalette32(pixels, acc, a.paletteTable, f.n);
      else
        bpp == 3 ? SumToGrey24(pixels, acc, f.n) : SumToGrey32(pixels, acc, f.n);
      if (f.mirror)
        MirrorPixels(target + column, pixels, f.n, bpp);
      else
        std::memcpy(target + column, pixels, static_cast<size_t>(f.n) * bpp);
    }
    f.ClearRowTail(a, target);
  }
  f.ClearBelow(a);
  return 1;
}
