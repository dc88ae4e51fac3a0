// The row and column forms keep their plans from paint to paint while the
// stretch and window stay as they are: a paint after one that differs in a
// single setting must paint what the plain kernels paint.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchKernels.h"
#include "dataserver/display/engine/StretchRenderArgs.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;

namespace {

// One paint: which store, the factor, the window (scroll and width short of
// the stretched width, or a fixed width), a clip of source columns, the
// slots' channels (0, 1 bytes; 2, 3 words), mirrored X, bytes a pixel.
struct Paint {
  int store;
  double factor;
  int scroll, shortBy, fixedWidth;
  int clipLeft, clipRight;  // -1: no clip
  int first, second;        // channels of the two slots
  int mirrored, bpp;
};

// Each paint differs from the one before in one setting, so a plan kept
// under a key that misses a setting is used where it does not fit.
const Paint kPaints[] = {
    {0, 0.3, 0, 0, 0, -1, -1, 0, 1, 0, 4},    // shrinking, far windows
    {0, 0.3, 0, 0, 0, -1, -1, 0, 1, 0, 4},    // the same again, from the kept plans
    {0, 0.3, 1, 1, 0, -1, -1, 0, 1, 0, 4},    // the window's start
    {0, 0.3, 0, 3, 0, -1, -1, 0, 1, 0, 4},    // the window's end
    {0, 0.3, 0, 0, 0, 5, 60, 0, 1, 0, 4},     // clipped columns
    {0, 0.3, 0, 0, 0, 5, 71, 0, 1, 0, 4},     // the clip's right edge
    {0, 0.3, 0, 0, 0, 6, 71, 0, 1, 0, 4},     // the clip's left edge
    {0, 0.3, 0, 0, 20, -1, -1, 0, 1, 0, 4},   // a narrow window
    {0, 0.31, 0, 0, 20, -1, -1, 0, 1, 0, 4},  // the step alone
    {0, 0.31, 0, 0, 20, -1, -1, 2, 3, 0, 4},  // word rows on the same plan
    {0, 0.31, 0, 0, 20, -1, -1, 0, 2, 0, 4},  // bytes and words
    {0, 0.31, 0, 0, 20, -1, -1, 0, 2, 1, 4},  // mirrored
    {0, 0.31, 0, 0, 20, -1, -1, 0, 2, 1, 3},  // three bytes a pixel
    {1, 0.31, 0, 0, 20, -1, -1, 0, 2, 1, 3},  // a wider store
    {1, 0.07, 0, 0, 0, -1, -1, 0, 2, 1, 3},   // strong shrink, spread groups
    {1, 0.5, 0, 0, 0, -1, -1, 0, 2, 1, 3},
    {1, 0.5, 0, 0, 0, -1, -1, 0, 1, 0, 4},
    {1, 2.5, 0, 0, 0, -1, -1, 0, 1, 0, 4},    // stretching, near windows
    {1, 2.5, 7, 7, 0, -1, -1, 0, 1, 0, 4},    // the window at the stretched end
    {1, 2.5, 7, 7, 0, -1, -1, 2, 3, 0, 4},
    {1, 1.03, 7, 7, 0, -1, -1, 2, 3, 0, 4},
    {1, 1.03, 0, 0, 0, 9, 80, 2, 3, 0, 4},
    {0, 1.03, 0, 0, 0, 9, 80, 2, 3, 0, 4},    // a narrower store under the same clip
    {0, 5.0, 0, 0, 0, 9, 80, 0, 3, 1, 4},
};

TEST(StretchRowPlansTest, PaintsAfterAChangedSettingPaintWhatThePlainKernelsPaint) {
  SilentImageMessages messages;
  const std::vector<int> types = {kImageType8Bit, kImageType8Bit, kImageType12Bit, kImageType12Bit};
  // 83 and 101 samples: rows of steps of sixteen and a rest.
  TestStore stores[2] = {TestStore(types, 1, 21, 3, 83, kStorageMemory, 81),
                         TestStore(types, 1, 21, 3, 101, kStorageMemory, 82)};
  // Ramps (bytes with a 16.16 fraction in one word), so the rows take the shuffle roads.
  std::vector<std::vector<WORD>> ramps(4, std::vector<WORD>(4096 * 4));
  for (size_t s = 0; s < ramps.size(); ++s) {
    const bool words = types[s] == kImageType12Bit;
    for (size_t i = 0; i < 4096; ++i) {
      ramps[s][4 * i + s % 3] = static_cast<WORD>(i * (words ? 1 : 15));
      ramps[s][4 * i + (s + 1) % 3] = static_cast<WORD>(words ? i * 2 : i * 1000 / 255);
    }
    StretchMixRamp ramp;
    EXPECT_TRUE(FindStretchMixRamp(ramps[s].data(), words, &ramp)) << s;
  }
  using Renderer = int (*)(const StretchRenderArgs&);
  const Renderer forms[2] = {RenderHStretchColourMix, RenderHStretchColourMixByColumns};
  int failures = 0;
  for (int form = 0; form < 2; ++form)
    for (int pass = 0; pass < 2; ++pass)  // the list forward, then backward
      for (size_t q = 0; q < std::size(kPaints); ++q) {
        const Paint& p = kPaints[pass ? std::size(kPaints) - 1 - q : q];
        const CImageGeometry& g = stores[p.store].geometry();
        const int C = GetStretchedWidth(g, p.factor, 1, nullptr);
        const int width = p.fixedWidth ? p.fixedWidth : C - p.shortBy;
        const RECT clip{p.clipLeft, 0, p.clipRight, 21};
        const int channels[2] = {p.first, p.second}, slotTypes[2] = {types[p.first], types[p.second]};
        const void* tables[2] = {ramps[p.first].data(), ramps[p.second].data()};
        GuardedTarget plain(width, 21, p.bpp), fast(width, 21, p.bpp);
        int results[2] = {};
        for (int accelerated = 0; accelerated < 2; ++accelerated) {
          StretchRenderArgs a;
          a.dstBits = (accelerated ? fast : plain).Bits();
          a.dstWidth = width, a.dstHeight = 21, a.dstStride = plain.stride, a.dstBytesPerPixel = p.bpp;
          a.scrollX = p.scroll;
          a.axisPair = 1;
          a.stretch = p.factor;
          a.geometry = &g;
          a.lineTable = stores[p.store].root();
          a.slotTypes = slotTypes, a.slotChannels = channels, a.slotCount = 2, a.slotTables = tables;
          a.lineIndex = 2;
          a.reverseX = p.mirrored;
          a.clipRect = p.clipLeft >= 0 ? &clip : nullptr;
          const int previous = ForcePlainKernels(accelerated ? 0 : 1);
          results[accelerated] = forms[form](a);
          ForcePlainKernels(previous);
        }
        const long diff = FirstDifference(plain.memory, fast.memory);
        if ((results[0] != 1 || results[1] != 1 || diff >= 0) && ++failures <= 5)
          ADD_FAILURE() << "form " << form << " pass " << pass << " paint " << q << ": " << results[0] << results[1]
                        << " first difference at byte " << diff;
      }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

}  // namespace
