#include <cstdint>
#include <cstring>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ColorRampMix.h"
#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/SectionRowReader.h"

int RenderSectionColor(const SectionRenderArgs& a) {
  SectionFrame f;
  const SectionFrameResult begun = BeginSectionFrame(a, &f);
  if (begun != kFrameReady) return begun == kFrameEmpty ? 1 : 0;
  const int bpp = a.bytesPerPixel;
  const int h = a.halfSize ? 2 : 1;
  CSectionRowReader reader(a.root, a.axisPair, a.timeIndex, a.planeIndex, a.lineIndex, a.sampleIndex, f.srcLeft * h,
                           f.n * h, a.halfSize);
  CScratchBlock scratch(static_cast<size_t>(a.stride), a.composeInScratch != 0);
  if (!reader.Ready() || (a.composeInScratch && !scratch)) return 0;
  // The scratch row's fourth bytes reach the target by the final copy; keep them 0.
  if (scratch) std::memset(scratch.Get(), 0, static_cast<size_t>(a.stride));
  const auto* const* tables = reinterpret_cast<const DWORD* const*>(a.slotTables);
  // The kernels of each form, chosen once.
  ColorLineKernel kernels[2][2];  // [add][words]
  for (int add = 0; add < 2; ++add)
    for (int words = 0; words < 2; ++words)
      kernels[add][words] = SelectColorLineKernel(add, words, a.halfSize, f.mirror, bpp);
  const size_t column = static_cast<size_t>(f.dataColumn) * bpp;
  const auto shown = [&](int s) {
    const int type = a.slotTypes[s];
    return a.slotChannels[s] >= 0 && tables && tables[s] && (type == kImageType8Bit || type == kImageType12Bit);
  };
  int shownCount = 0;
  for (int s = 0; s < a.slotCount; ++s) shownCount += shown(s);
  // Rows stored in memory at full size can go through several slots in one
  // pass (their rows stay valid side by side); the row's last pixels and
  // every other case take the slots one after the other.
  const bool sideBySide = bpp == 4 && !a.halfSize && a.axisPair <= 2 && tables &&
                          !CImageMemoryManager::SwapFileOf(CImageMemoryManager::LineArray(a.root, 0, 0, 0));
  // Slots whose table is a plain colour ramp are mixed by arithmetic in one
  // pass; the others are added to that row afterwards, while it is in cache.
  const size_t slotCount = static_cast<size_t>(a.slotCount > 0 ? a.slotCount : 0);
  const bool ramps = sideBySide && f.n >= 64 && slotCount > 0 && CanMixColorRamps();
  CScratchBlock rampBlock(alignof(ColorRamp) + slotCount * (sizeof(ColorRamp) + 2 * sizeof(void*) + sizeof(int) + 1),
                          ramps);
  if (ramps && !rampBlock) return 0;
  int rampCount = 0;
  const void** rampRows = nullptr;
  const ColorRamp** rampOf = nullptr;
  int* rampSlot = nullptr;
  BYTE* inRamp = nullptr;
  if (ramps) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(rampBlock.Get());
    auto* found = reinterpret_cast<ColorRamp*>((start + alignof(ColorRamp) - 1) &
                                              ~static_cast<uintptr_t>(alignof(ColorRamp) - 1));
    rampRows = reinterpret_cast<const void**>(found + slotCount);
    rampOf = reinterpret_cast<const ColorRamp**>(rampRows + slotCount);
    rampSlot = reinterpret_cast<int*>(rampOf + slotCount);
    inRamp = reinterpret_cast<BYTE*>(rampSlot + slotCount);
    for (int s = 0; s < a.slotCount; ++s) {
      inRamp[s] = shown(s) && RecognizeColorRamp(tables[s], a.slotTypes[s] == kImageType12Bit, &found[rampCount]);
      if (!inRamp[s]) continue;
      rampOf[rampCount] = &found[rampCount];
      rampSlot[rampCount++] = s;
    }
  }
  // 8-bit slots that are not ramps all go through one pass of table loads,
  // stored or, after the ramps, added.
  int mixedCount = 0;
  if (sideBySide && f.n >= 64 && CanMixColorRows()) {
    for (int s = 0; s < a.slotCount; ++s) {
      const int type = a.slotTypes[s];
      if (!shown(s) || (inRamp && inRamp[s])) continue;
      if (type != kImageType8Bit) {
        mixedCount = 0;
        break;
      }
      ++mixedCount;
    }
  }
  // One block: the split tables, then the row and table pointers and the slot numbers.
  const size_t count = static_cast<size_t>(mixedCount);
  CScratchBlock mixBlock(alignof(ColorBytePlanes) + count * (sizeof(ColorBytePlanes) + 2 * sizeof(void*) + sizeof(int)),
                         mixedCount > 0);
  if (mixedCount > 0 && !mixBlock) return 0;
  ColorBytePlanes* planes = nullptr;
  const BYTE** slotRows = nullptr;
  const ColorBytePlanes** slotPlanes = nullptr;
  int* mixed = nullptr;
  if (mixedCount > 0) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(mixBlock.Get());
    planes = reinterpret_cast<ColorBytePlanes*>((start + alignof(ColorBytePlanes) - 1) &
                                                ~static_cast<uintptr_t>(alignof(ColorBytePlanes) - 1));
    slotRows = reinterpret_cast<const BYTE**>(planes + count);
    slotPlanes = reinterpret_cast<const ColorBytePlanes**>(slotRows + count);
    mixed = reinterpret_cast<int*>(slotPlanes + count);
    for (int s = 0, i = 0; s < a.slotCount; ++s) {
      if (!shown(s) || (inRamp && inRamp[s])) continue;
      mixed[i] = s;
      SplitColorTable8(tables[s], &planes[i]);
      slotPlanes[i] = &planes[i];
      ++i;
    }
  }
  // With both, the table slots go through the ramps' pass: each pixel is
  // stored once. Byte permutes look up 64 pixels a step, faster than that
  // pass's loads of the entries; there the table slots keep their own pass.
  const bool together =
      rampCount > 0 && mixedCount > 0 && mixedCount <= kMaxTableSlots && !MixesColorRowsByPermutes();
  for (int r = f.top; r < f.bottom; ++r) {
    BYTE* target = f.TargetRow(a, r);
    BYTE* work = a.composeInScratch ? scratch.Get() : target;
    bool first = true;
    if (rampCount > 0) {
      for (int i = 0; i < rampCount; ++i) {
        const int s = rampSlot[i];
        rampRows[i] = reader.StoredRow(a.slotChannels[s], a.slotTypes[s], r);
        if (rampRows[i]) continue;
        if (!reader.Fetch(a.slotChannels[s], a.slotTypes[s], r)) return 0;
        rampRows[i] = reader.Row(0);
      }
      for (int i = 0; i < mixedCount && together; ++i) {
        const int s = mixed[i];
        if (!reader.Fetch(a.slotChannels[s], a.slotTypes[s], r)) return 0;
        slotRows[i] = reader.Row(0);
      }
      const int done = together ? MixColorRampsAndTables32(work + column, rampRows, rampOf, rampCount, slotRows,
                                                           slotPlanes, mixedCount, f.n, f.mirror != 0)
                                : MixColorRamps32(work + column, rampRows, rampOf, rampCount, f.n, f.mirror != 0);
      // Mirrored, the pass did the row's last pixels, from its first sources.
      BYTE* const restTarget = work + column + (f.mirror ? 0 : static_cast<size_t>(done) * bpp);
      for (int i = 0; i < rampCount && done < f.n; ++i) {
        const bool words = rampOf[i]->words != 0;
        const BYTE* rest = static_cast<const BYTE*>(rampRows[i]) + static_cast<size_t>(done) * (words ? 2 : 1);
        kernels[i == 0 ? 0 : 1][words](restTarget, rest, nullptr, tables[rampSlot[i]], f.n - done);
      }
      for (int i = 0; i < mixedCount && together && done < f.n; ++i)
        kernels[1][0](restTarget, slotRows[i] + done, nullptr, tables[mixed[i]], f.n - done);
      reader.Release();
      first = false;
    }
    if (mixedCount > 0 && !together) {
      for (int i = 0; i < mixedCount; ++i) {
        const int s = mixed[i];
        if (!reader.Fetch(a.slotChannels[s], a.slotTypes[s], r)) return 0;
        slotRows[i] = reader.Row(0);
      }
      const int done = first ? MixColor8Rows32(work + column, slotRows, slotPlanes, mixedCount, f.n, f.mirror != 0)
                             : AddColor8Rows32(work + column, slotRows, slotPlanes, mixedCount, f.n, f.mirror != 0);
      for (int i = 0; i < mixedCount; ++i) {
        const BYTE* rest = f.mirror ? slotRows[i] : slotRows[i] + done;
        kernels[i == 0 && first ? 0 : 1][0](work + column + static_cast<size_t>(done) * bpp, rest, nullptr,
                                            tables[mixed[i]], f.n - done);
      }
      reader.Release();
      first = false;
    }
    for (int s = 0; s < a.slotCount && f.n > 0 && mixedCount == 0 && rampCount < shownCount; ++s) {
      const int channel = a.slotChannels[s];
      const int type = a.slotTypes[s];
      if (!shown(s) || (inRamp && inRamp[s])) continue;
      if (!reader.Fetch(channel, type, r)) return 0;
      kernels[first ? 0 : 1][type == kImageType12Bit](work + column, reader.Row(0), reader.Row(1), tables[s], f.n);
      first = false;
    }
    reader.Release();
    if (f.n > 0) {
      if (first)
        std::memset(target + column, 0, static_cast<size_t>(f.n) * bpp);
      else if (a.paletteTable)
        ApplyPaletteTable(target + column, work + column, a.paletteTable, f.n, bpp);
      else if (a.composeInScratch)
        std::memcpy(target + column, work + column, static_cast<size_t>(f.n) * bpp);
    }
    f.ClearRowTail(a, target);
  }
  f.ClearBelow(a);
  return 1;
}
