// The frame rules shared by the section renderers, the overlay mask painter
// and the gather/scatter kernels, on real stores.
#include <gtest/gtest.h>

#include "dataserver/display/engine/AxisLineKernels.h"
#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;
using M = CImageMemoryManager;

namespace {

// Runs the section renderers, the overlay painter and the gather and scatter kernels over small
// random stores and compares their output with direct sample reads. Targets are GuardedTarget
// buffers prefilled with a guard byte, so a stray write past a row or past the picture shows up.
// GreyArgs fills the arguments common to all renderers, and each test then changes the axis pair,
// mirroring, tables or clipping it is about. The renderers return 1 on success and 0 for an
// invalid axis pair.
class SectionFrameTest : public ::testing::Test {
 protected:
  SilentImageMessages messages_;
};

// The result only points at the store, the target, the channel and the type, so all four must
// outlive it. The lookup tables stay unset; renderers that need them get slotTables from the test.
SectionRenderArgs GreyArgs(const TestStore& s, GuardedTarget& t, const int* channel, const int* type) {
  SectionRenderArgs a;
  a.bits = t.Bits();
  a.width = t.width;
  a.height = t.height;
  a.stride = t.stride;
  a.bytesPerPixel = t.bytesPerPixel;
  a.geometry = &s.geometry();
  a.root = s.root();
  a.slotChannels = channel;
  a.slotTypes = type;
  a.slotCount = 1;
  a.reverseY = 1;
  return a;
}

TEST_F(SectionFrameTest, EmptyGeometryClearsTheTargetAndInvalidPairsWriteNothing) {
  TestStore store(1, 1, 1, 4, 4, kImageType8Bit, kStorageMemory, 1);
  const int channel = 0, type = kImageType8Bit;
  GuardedTarget t(4, 4, 4);
  SectionRenderArgs a = GreyArgs(store, t, &channel, &type);
  CImageGeometry empty = store.geometry();
  // One axis of length zero is enough to make the section empty.
  empty.m_nPlanes = 0;
  a.geometry = &empty;
  for (auto* render : {RenderSectionColor, RenderSectionRgb, RenderSectionSum, RenderSectionGrey}) {
    // Filled again before each renderer, so that one renderer's zeros cannot pass for the next
    // one's.
    std::fill(t.memory.begin(), t.memory.end(), GuardedTarget::kGuard);
    EXPECT_EQ(render(a), 1);
    // Runs over height times stride, so the padding at the row ends must be cleared too.
    for (int i = 0; i < t.height * t.stride; ++i) ASSERT_EQ(t.Bits()[i], 0) << "byte " << i;
    EXPECT_EQ(t.Bits()[t.height * t.stride], GuardedTarget::kGuard) << "nothing past the target";
  }
  // The valid geometry is put back, so the pair alone causes the refusal. Invalid pairs leave the
  // target as it was, unlike empty geometry, which clears it.
  a.geometry = &store.geometry();
  a.axisPair = 12;
  std::fill(t.memory.begin(), t.memory.end(), GuardedTarget::kGuard);
  const auto untouched = t.memory;
  for (auto* render : {RenderSectionColor, RenderSectionRgb, RenderSectionSum, RenderSectionGrey})
    EXPECT_EQ(render(a), 0);
  EXPECT_EQ(t.memory, untouched);
}

TEST_F(SectionFrameTest, MirroredSectionWiderThanItsTargetStaysInsideTheTarget) {
  TestStore store(1, 1, 1, 3, 10, kImageType8Bit, kStorageMemory, 2);
  const int channel = 0, type = kImageType8Bit;
  GuardedTarget t(6, 3, 3);  // narrower than the 10-sample section
  SectionRenderArgs a = GreyArgs(store, t, &channel, &type);
  a.reverseX = 1;
  ASSERT_EQ(RenderSectionSum(a), 1);
  for (int row = 0; row < 3; ++row) {
    // Mirroring counts from the section's width, not the target's: target columns 0 to 5 show
    // samples 9 down to 4, and samples 3 to 0 fall off the end.
    for (int c = 0; c < 6; ++c)
      EXPECT_EQ(*t.Pixel(row, c), store.Sample(0, 9 - c, row, 0, 0)) << "target column c shows section column W-1-c";
    for (int g = 6 * 3; g < t.stride; ++g) EXPECT_EQ(t.Pixel(row, 0)[g], GuardedTarget::kGuard) << "row end kept";
  }
}

TEST_F(SectionFrameTest, RepaintOfA2048WideSectionTakesNothingFromTheHeap) {
  TestStore store(3, 1, 1, 8, 2048, kImageType12Bit, kStorageMemory, 3);
  // 4096 entries, one for each 12-bit sample value.
  std::vector<DWORD> color(4096, 0x00102030);
  std::vector<BYTE> lut(4096, 7);
  const void* colorTables[3] = {color.data(), color.data(), color.data()};
  const void* luts[3] = {lut.data(), lut.data(), lut.data()};
  const int channels[3] = {0, 1, 2}, types[3] = {2, 2, 2};
  for (int pair : {0, 3}) {
    GuardedTarget t(2048, 2048, 4);
    SectionRenderArgs a = GreyArgs(store, t, channels, types);
    a.slotCount = 3;
    a.axisPair = pair;
    a.composeInScratch = 1;
    ScratchPool& pool = *ScratchPool::ForThisThread();
    // The count never goes down, so an equal value afterwards proves that no request reached the
    // heap, not even one freed again.
    const size_t before = pool.HeapRequests();
    // The tables are untyped pointers, so the compiler cannot catch a mix-up: the colour renderer
    // reads DWORD entries, while the RGB and sum renderers read single bytes.
    a.slotTables = colorTables;
    EXPECT_EQ(RenderSectionColor(a), 1);
    a.slotTables = luts;
    EXPECT_EQ(RenderSectionRgb(a), 1);
    EXPECT_EQ(RenderSectionSum(a), 1);
    a.halfSize = 1;
    EXPECT_EQ(RenderSectionSum(a), 1);
    EXPECT_EQ(pool.HeapRequests(), before) << "pair " << pair;
    EXPECT_EQ(pool.BusySlots(), 0);
  }
}

TEST_F(SectionFrameTest, OverlayMaskPaintsNonzeroValuesOnly) {
  TestStore store(1, 1, 1, 4, 6, kImageType8Bit, kStorageMemory, 4);
  std::vector<BYTE> plane(4 * 6, 0);
  std::vector<BYTE*> rows;
  for (int r = 0; r < 4; ++r) rows.push_back(plane.data() + r * 6);
  plane[0] = 1;            // row 0, column 0
  plane[1 * 6 + 1] = 255;  // row 1, column 1
  // 256 entries of four bytes, indexed by the plane value: value 1 uses bytes 4 to 7 and value 255
  // starts at 1020. Only the first three bytes of an entry are painted.
  BYTE colors[1024] = {};
  colors[4] = 10, colors[5] = 20, colors[6] = 30, colors[7] = 40;
  colors[1020] = 1, colors[1021] = 2, colors[1022] = 3;
  struct Row {
    int mirror, half;
    int row, column;  // where value 1 lands; -1 none
    int halfOddPainted;
  };
  for (const Row& c : {Row{0, 0, 0, 0, 0}, Row{1, 0, 0, 5, 0}, Row{0, 1, 0, 0, 0}}) {
    GuardedTarget t(6, 4, 4);
    // A copy of the target before painting, for counting the bytes that change.
    const auto start = t.memory;
    OverlayMaskArgs a;
    a.bits = t.Bits();
    a.width = 6, a.height = 4, a.stride = t.stride, a.bytesPerPixel = 4;
    a.halfSize = c.half;
    a.geometry = &store.geometry();
    a.planeRows = rows.data();
    a.planeColumns = 6, a.planeRows_ = 4;
    a.reverseY = 1;
    a.reverseX = c.mirror;
    a.colorTable = colors;
    EXPECT_EQ(PaintOverlayMask(a), 1);
    BYTE* px = t.Pixel(c.row, c.column);
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[2], 30);
    EXPECT_EQ(px[3], GuardedTarget::kGuard) << "fourth byte never written";
    int changed = 0;
    for (size_t i = 0; i < start.size(); ++i) changed += start[i] != t.memory[i];
    // Two nonzero pixels of three bytes give 6. At half size the pixel at row 1, column 1 is
    // skipped because both its indices are odd, which leaves 3.
    EXPECT_EQ(changed, c.half ? 3 : 6) << "half size reads even rows and columns only";
    a.axisPair = 13;
    EXPECT_EQ(PaintOverlayMask(a), 0);
  }
}

TEST_F(SectionFrameTest, GatherAndScatterMoveExactlyTheirSamples) {
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int type : {kImageType8Bit, kImageType12Bit}) {
      TestStore store(1, 3, 4, 5, 6, type, mode, 5);
      const int w = type == kImageType8Bit ? 1 : 2;
      // The store is a tree of channels, then times, then planes. Each kernel starts from the node
      // just above the axis it walks: the channel for times, a time for planes, a plane for lines.
      ImageWord* channel = M::Child(store.root(), 0);
      // Filled with 0xEE so that a kernel writing more or fewer samples than asked can be noticed.
      std::vector<BYTE> buffer(16 * w, 0xEE);
      auto value = [&](int i) { return w == 1 ? buffer[i] : reinterpret_cast<WORD*>(buffer.data())[i]; };
      GatherAlongTimes({channel, buffer.data(), type, 2, 3, 1, 0, 3});
      for (int i = 0; i < 3; ++i) EXPECT_EQ(value(i), store.Stored(0, 2, 3, 1, i));
      // The start applies to the walked axis: first 1 and count 3 read planes 1 to 3 at time 1,
      // and the plane field is not used.
      GatherAlongPlanes({M::Child(channel, 1), buffer.data(), type, 4, 2, 0, 1, 3});
      for (int i = 0; i < 3; ++i) EXPECT_EQ(value(i), store.Stored(0, 4, 2, 1 + i, 1));
      const auto before = buffer;
      GatherAlongLines({M::Child(M::Child(channel, 0), 0), buffer.data(), type, 0, 0, 0, 0, 0});
      EXPECT_EQ(buffer, before) << "count 0 copies nothing";
      GatherAlongLines({M::Child(M::Child(channel, 0), 0), buffer.data(), 4, 0, 0, 0, 0, 3});
      EXPECT_EQ(buffer, before) << "other kinds do nothing";
      // Scatter lines 2..3 of plane 0 at sample 5, then read every line back.
      std::vector<int> old;
      for (int y = 0; y < 5; ++y) old.push_back(store.Stored(0, 5, y, 0, 0));
      std::vector<BYTE> fresh(2 * w, 0);
      // Only the low byte of each sample is set. For two-byte samples this relies on little-endian
      // order, where the bytes 77, 0 read as 77.
      fresh[0] = 77;
      fresh[w] = 88;
      ScatterAlongLines({M::Child(M::Child(channel, 0), 0), fresh.data(), type, 5, 0, 0, 2, 2});
      for (int y = 0; y < 5; ++y)
        EXPECT_EQ(store.Stored(0, 5, y, 0, 0), y == 2 ? 77 : y == 3 ? 88 : old[y]) << "line " << y;
      // First 1 with count 1 writes time 1 alone, from the start of the buffer: the index selects
      // the store position, not the buffer position.
      ScatterAlongTimes({channel, fresh.data(), type, 0, 0, 0, 1, 1});
      EXPECT_EQ(store.Stored(0, 0, 0, 0, 1), 77);
      ScatterAlongPlanes({M::Child(channel, 2), fresh.data(), type, 1, 1, 0, 3, 1});
      EXPECT_EQ(store.Stored(0, 1, 1, 3, 2), 77);
    }
}

}  // namespace

namespace {

TEST_F(SectionFrameTest, APartOfThePicturePaintsWhatTheWholePaintsThere) {
  TestStore store(3, 3, 4, 7, 9, kImageType8Bit, kStorageMemory, 6);
  std::vector<BYTE> lut(256);
  // Inverted so that sample 0 paints 255, which keeps dark samples distinct from an unpainted
  // zero.
  for (int i = 0; i < 256; ++i) lut[i] = static_cast<BYTE>(255 - i);
  std::vector<DWORD> color(256);
  // The product is taken before the mask. Only i = 255 overflows into the top byte: 0x010100FD is
  // cut to 0x000100FD, so every entry's fourth byte is 0.
  for (int i = 0; i < 256; ++i) color[i] = static_cast<DWORD>(i) * 0x010203u & 0x00FFFFFF;
  const void* luts[3] = {lut.data(), lut.data(), lut.data()};
  const void* colors[3] = {color.data(), color.data(), color.data()};
  const int channels[3] = {0, 1, 2}, types[3] = {1, 1, 1};
  int failures = 0;
  // Returns the previous setting, which is put back after the loops. All four bytes of a pixel are
  // compared below, so both paintings must treat the fourth byte alike.
  const int plain = ForcePlainKernels(1);  // the accelerated stores write fourth bytes by groups of four
  for (auto* render : {RenderSectionColor, RenderSectionRgb, RenderSectionSum})
    for (int pair : {0, 1, 4, 9})
      for (int reverse : {0, 1, 2, 3, 15})
        for (int clip = 0; clip < 2; ++clip) {
          int W = 0, H = 0;
          GetSectionSize(&W, &H, store.geometry(), pair);
          // The right edge lies two past the section, so the renderer has to limit the clip
          // rectangle itself.
          const RECT r{1, 1, W + 2, H - 1};
          // The whole target is one pixel larger than the section each way. The part covers
          // columns 2 to W - 1 and rows 1 to H - 1 of it.
          GuardedTarget whole(W + 1, H + 1, 4), part(W - 2, H - 1, 4);
          SectionRenderArgs a = GreyArgs(store, whole, channels, types);
          a.slotCount = 3;
          a.axisPair = pair;
          a.slotTables = render == RenderSectionColor ? colors : luts;
          // The bits of `reverse` mirror X, Y, Z and T in that order, so 15 mirrors all four axes.
          a.reverseX = reverse & 1, a.reverseY = (reverse >> 1) & 1, a.reverseZ = (reverse >> 2) & 1,
          a.reverseT = (reverse >> 3) & 1;
          a.clip = clip ? &r : nullptr;
          ASSERT_EQ(render(a), 1);
          SectionRenderArgs b = a;
          b.bits = part.Bits();
          b.width = part.width, b.height = part.height, b.stride = part.stride;
          // The full size must be that of the whole target, not of the part, since mirroring and
          // placement are worked out from it.
          b.partX = 2, b.partY = 1, b.fullWidth = whole.width, b.fullHeight = whole.height;
          ASSERT_EQ(render(b), 1);
          for (int row = 0; row < part.height; ++row)
            for (int c = 0; c < part.width; ++c)
              for (int k = 0; k < 4; ++k)
                if (part.Pixel(row, c)[k] != whole.Pixel(row + 1, c + 2)[k] && ++failures <= 3)
                  ADD_FAILURE() << "pair " << pair << " reverse " << reverse << " clip " << clip << " at " << row << ","
                                << c;
          for (int g = part.width * 4; g < part.stride; ++g)
            EXPECT_EQ(part.Pixel(0, 0)[g], GuardedTarget::kGuard) << "nothing past the part's rows";
        }
  ForcePlainKernels(plain);
  EXPECT_EQ(failures, 0);
}

}  // namespace
