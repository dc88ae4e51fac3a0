// The column form's colour mix is drawn a target row at a time along a plan
// of the column walk's weights; it must paint what the column walk paints.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchRenderArgs.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;

namespace {

// 8-bit and 12-bit channels together, lookup tables (saturating ones among
// them) and a ramp, or ramps only, shrinking and stretching factors, both
// directions of both axes, 3 and 4 bytes a pixel, windows scrolled into
// the stretched width and at its end, clip rectangles, a palette and half
// size: the target (fourth bytes and guards included) holds the bytes of
// the plain column walk.
TEST(StretchColumnRowsTest, ColumnsDrawnRowByRowPaintWhatTheColumnWalkPaints) {
  SilentImageMessages messages;
  const std::vector<int> types = {kImageType8Bit, kImageType12Bit, kImageType8Bit, kImageType12Bit, kImageType8Bit};
  TestStore store(types, 1, 19, 3, 203, kStorageMemory, 71);
  std::mt19937 rng(72);
  std::vector<std::vector<WORD>> tables(types.size(), std::vector<WORD>(4096 * 4));
  for (size_t s = 0; s < tables.size(); ++s)
    for (size_t e = 0; e < tables[s].size(); ++e)
      tables[s][e] = static_cast<WORD>(s == 4   ? (e % 4 == 1 ? (e / 4) * 9 : 0)
                                       : s == 3 ? 0xFFF0 - rng() % 64
                                                : rng() % 4081);
  std::vector<BYTE> palette(1024);
  for (auto& e : palette) e = static_cast<BYTE>(rng());
  const int channels[5] = {0, 1, 2, 3, 4};
  std::vector<std::vector<WORD>> ramps(types.size(), std::vector<WORD>(4096 * 4));
  for (size_t s = 0; s < ramps.size(); ++s)
    for (size_t i = 0; i < 4096; ++i) ramps[s][4 * i + s % 3] = static_cast<WORD>(i * (3 + s));
  const void* lookupTables[5] = {tables[0].data(), tables[1].data(), nullptr, tables[3].data(), tables[4].data()};
  const void* rampTables[5] = {ramps[0].data(), ramps[1].data(), nullptr, ramps[3].data(), ramps[4].data()};
  const RECT clip{11, 2, 150, 15};
  int failures = 0, cases = 0;
  for (const int allRamps : {0, 1})
    for (const double factor : {0.07, 0.3, 0.5, 0.93, 1.0, 2.5, 5.0})
      for (const int slotCount : {1, 2, 5})
        for (const int bpp : {3, 4})
          for (const int reverse : {0, 1, 2, 3})
            for (const int scrolled : {0, 1, 2})  // whole width, a window inside it, the window at its end
              for (const int clipped : {0, 1})
                for (const int withPalette : {0, 1})
                  for (const int half : {0, 1}) {
                    if ((withPalette || half) && (clipped || scrolled == 1)) continue;
                    const int C = GetStretchedWidth(store.geometry(), factor, 1, nullptr);
                    const int width = scrolled ? C - 13 : C, height = half ? 9 : 19;
                    GuardedTarget plain(width, height, bpp), fast(width, height, bpp);
                    for (size_t i = 0; i < fast.memory.size(); ++i)
                      plain.memory[i] = fast.memory[i] = static_cast<BYTE>(rng());
                    int results[2] = {0, 0};
                    for (int accelerated = 0; accelerated < 2; ++accelerated) {
                      GuardedTarget& t = accelerated ? fast : plain;
                      StretchRenderArgs a;
                      a.dstBits = t.Bits();
                      a.dstWidth = width, a.dstHeight = height, a.dstStride = t.stride, a.dstBytesPerPixel = bpp;
                      a.scrollX = scrolled == 1 ? 7 : scrolled == 2 ? 13 : 0;
                      a.axisPair = 1;
                      a.stretch = factor;
                      a.geometry = &store.geometry();
                      a.lineTable = store.root();
                      a.slotTypes = types.data(), a.slotChannels = channels, a.slotCount = slotCount;
                      a.slotTables = allRamps ? rampTables : lookupTables;
                      a.paletteTable = withPalette ? palette.data() : nullptr;
                      a.clipRect = clipped ? &clip : nullptr;
                      a.halfSize = half;
                      a.lineIndex = 1;
                      a.reverseX = reverse & 1, a.reverseZ = (reverse >> 1) & 1;
                      const int previous = ForcePlainKernels(accelerated ? 0 : 1);
                      results[accelerated] = RenderHStretchColourMixByColumns(a);
                      ForcePlainKernels(previous);
                    }
                    ++cases;
                    const long diff = FirstDifference(plain.memory, fast.memory);
                    if ((results[0] != 1 || results[1] != 1 || diff >= 0) && ++failures <= 5)
                      ADD_FAILURE() << "ramps " << allRamps << " factor " << factor << " slots " << slotCount << " bpp "
                                    << bpp << " reverse " << reverse << " scrolled " << scrolled << " clipped "
                                    << clipped << " palette " << withPalette << " half " << half << ": " << results[0]
                                    << results[1] << " first difference at byte " << diff;
                  }
  EXPECT_EQ(failures, 0) << "of " << cases;
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

}  // namespace
