#include <cstring>

#include "dataserver/display/engine/ColorMixKernels.h"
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
  for (int r = f.top; r < f.bottom; ++r) {
    BYTE* target = f.TargetRow(a, r);
    BYTE* work = a.composeInScratch ? scratch.Get() : target;
    bool first = true;
    for (int s = 0; s < a.slotCount && f.n > 0; ++s) {
      const int channel = a.slotChannels[s];
      const int type = a.slotTypes[s];
      if (channel < 0 || !tables || !tables[s] || (type != kImageType8Bit && type != kImageType12Bit)) continue;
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
