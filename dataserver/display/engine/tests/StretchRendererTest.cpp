// The stretch renderers and their kernels: a factor of 1 paints what the
// unstretched renderers paint, swapped data paint as data in memory, the
// column and row forms cover the same stretched size, runs follow the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/StretchComposer.h"
#include "dataserver/display/engine/StretchKernels.h"
#include "dataserver/display/engine/StretchRenderArgs.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;

namespace {

// Checks the stretch renderers mainly by comparing two ways to the same picture: stretched by 1
// against unstretched, swapped data against data in memory, accelerated kernels against plain
// ones. StretchFixture turns a store, a set of tables and a member into argument records for
// either renderer family, and kForms lists the renderers by direction and member, so that one loop
// can drive them all. Smaller tests pin the step arithmetic and single kernels to numbers worked
// out by hand. Where kernels are compared, both runs start from identical bytes and
// ForcePlainKernels is switched around each call.
struct Tables {
  std::vector<std::vector<DWORD>> color4;  // section colour tables
  std::vector<std::vector<WORD>> color8;   // the same colours in 12.4 fixed point
  std::vector<std::vector<BYTE>> lut;
  std::vector<BYTE> palette;
};

// Both colour tables are made from the same draw, so a stretched and an unstretched picture of one
// channel can be compared directly.
Tables MakeTables(int channels, int type, unsigned seed) {
  std::mt19937 rng(seed);
  Tables t;
  const int entries = type == kImageType12Bit ? 4096 : 256;
  for (int c = 0; c < channels; ++c) {
    std::vector<DWORD> c4(entries);
    std::vector<WORD> c8(entries * 4);
    std::vector<BYTE> lut(entries);
    for (int e = 0; e < entries; ++e) {
      c4[e] = rng() & 0x00FFFFFF;
      // The low four bits are the fraction: 255 becomes 4080. The fourth word of an entry stays 0.
      for (int b = 0; b < 3; ++b) c8[4 * e + b] = static_cast<WORD>(((c4[e] >> (8 * b)) & 0xFF) << 4);
      lut[e] = static_cast<BYTE>(rng());
    }
    t.color4.push_back(c4);
    t.color8.push_back(c8);
    t.lut.push_back(lut);
  }
  t.palette.resize(1024);
  for (auto& e : t.palette) e = static_cast<BYTE>(rng());
  return t;
}

// The values are looped over as integers from kMix to kThree, so a new member belongs between
// them.
enum Member { kMix, kSum, kThree };
using StretchRenderer = int (*)(const StretchRenderArgs&);

// One direction's renderers, one for each Member. The name is used in failure messages.
struct Form {
  const char* name;
  StretchRenderer mix, sum, three;
};
// The order counts: the tests take entry 0 as the vertical form and entry 1 as the column form.
const Form kForms[] = {
    {"vertical", RenderVStretchColourMix, RenderVStretchChannelSum, RenderVStretchThreeChannel},
    {"horizontal columns", RenderHStretchColourMixByColumns, RenderHStretchChannelSumByColumns,
     RenderHStretchThreeChannelByColumns},
    {"horizontal rows", RenderHStretchColourMix, RenderHStretchChannelSum, RenderHStretchThreeChannel},
};

// Keeps references to the store and the tables, and the records it hands out point into its own
// vectors. Fixture, store, tables and target must all outlive the render call.
class StretchFixture {
 public:
  // Needs three channels in the store and the tables. All slots take the sample type of channel 0,
  // so mixed types are tested elsewhere with hand-built records.
  StretchFixture(const TestStore& store, const Tables& tables, Member member)
      : store_(store), tables_(tables), member_(member) {
    const int type = store.geometry().GetChannelDataType(0);
    // The three-colour order gives red, green and blue channels 0, 2 and 1. The other members get
    // an empty slot in second place, with a null entry in each table list.
    channels_ = member == kThree ? std::vector<int>{0, 2, 1} : std::vector<int>{0, -1, 1, 2};
    for (int ch : channels_) {
      types_.push_back(type);
      mixTables_.push_back(ch < 0 ? nullptr : tables.color8[ch].data());
      sectionTables_.push_back(ch < 0 ? nullptr : tables.color4[ch].data());
      luts_.push_back(ch < 0 ? nullptr : tables.lut[ch].data());
    }
  }
  // Fills the common fields of both records for a target.
  StretchRenderArgs Stretch(GuardedTarget& t, int pair, int reverse, double factor, bool palette) const {
    // Scroll, clip and half size are left as the record starts out; a test that wants them sets
    // them on the returned copy.
    StretchRenderArgs a;
    a.dstBits = t.Bits();
    a.dstWidth = t.width, a.dstHeight = t.height, a.dstStride = t.stride, a.dstBytesPerPixel = t.bytesPerPixel;
    a.axisPair = pair;
    a.stretch = factor;
    a.geometry = &store_.geometry();
    a.lineTable = store_.root();
    a.slotTypes = types_.data();
    a.slotChannels = channels_.data();
    a.slotCount = static_cast<int>(channels_.size());
    // The fixed position needs at least 2 samples, 3 lines, 2 planes and 2 time points in the
    // store.
    a.sampleIndex = 1, a.lineIndex = 2, a.planeIndex = 1, a.timeIndex = 1;
    // The tables are passed as untyped pointers: the colour mix reads four words an entry, the
    // other members one byte. A wrong choice here would not be caught by the compiler.
    a.slotTables = member_ == kMix ? mixTables_.data() : luts_.data();
    a.paletteTable = palette ? tables_.palette.data() : nullptr;
    a.reverseX = reverse & 1, a.reverseY = (reverse >> 1) & 1, a.reverseZ = (reverse >> 2) & 1,
    a.reverseT = (reverse >> 3) & 1;
    return a;
  }
  // Built from the stretch record, so that both renderers get the same section, slots and
  // directions. Only the target and, for the colour mix, the table format differ.
  SectionRenderArgs Section(GuardedTarget& t, const StretchRenderArgs& s) const {
    SectionRenderArgs a;
    a.bits = t.Bits();
    a.width = t.width, a.height = t.height, a.stride = t.stride, a.bytesPerPixel = t.bytesPerPixel;
    a.axisPair = s.axisPair;
    a.geometry = s.geometry;
    a.root = s.lineTable;
    a.slotTypes = s.slotTypes;
    a.slotChannels = s.slotChannels;
    a.slotCount = s.slotCount;
    a.sampleIndex = s.sampleIndex, a.lineIndex = s.lineIndex, a.planeIndex = s.planeIndex, a.timeIndex = s.timeIndex;
    a.slotTables = member_ == kMix ? sectionTables_.data() : luts_.data();
    a.paletteTable = s.paletteTable;
    a.reverseX = s.reverseX, a.reverseY = s.reverseY, a.reverseZ = s.reverseZ, a.reverseT = s.reverseT;
    return a;
  }

 private:
  const TestStore& store_;
  const Tables& tables_;
  Member member_;
  std::vector<int> channels_, types_;
  std::vector<const void*> mixTables_, sectionTables_, luts_;
};

// Colour bytes of every pixel equal (the fourth bytes belong to each renderer's rule).
bool SameColours(const GuardedTarget& a, const GuardedTarget& b, std::string* where) {
  for (int r = 0; r < a.height; ++r)
    for (int c = 0; c < a.width; ++c)
      for (int k = 0; k < 3; ++k) {
        // The offset is worked out from the first target and used for both, so the two must have
        // the same size and bytes per pixel. Guard rows are stepped over and not compared.
        const size_t i = static_cast<size_t>(r + GuardedTarget::kGuardRows) * a.stride + c * a.bytesPerPixel + k;
        if (a.memory[i] != b.memory[i]) {
          *where = "row " + std::to_string(r) + " column " + std::to_string(c);
          return false;
        }
      }
  return true;
}

class StretchRendererTest : public ::testing::TestWithParam<int> {
 protected:
  // The plain kernels are the reference here; the accelerated ones are compared with them in tests
  // of their own further down.
  void SetUp() override { previous_ = ForcePlainKernels(1); }
  void TearDown() override { ForcePlainKernels(previous_); }
  SilentImageMessages messages_;
  int previous_ = 0;
};

TEST_P(StretchRendererTest, FactorOnePaintsWhatTheUnstretchedRenderersPaint) {
  const int type = GetParam();
  TestStore store(3, 4, 5, 6, 7, type, kStorageMemory, 21);
  const Tables tables = MakeTables(3, type, 22);
  int failures = 0;
  for (int member = kMix; member <= kThree; ++member) {
    StretchFixture fx(store, tables, static_cast<Member>(member));
    for (const Form& form : kForms)
      for (int pair = 0; pair < 12; ++pair)
        for (int reverse = 0; reverse < 16; ++reverse)
          for (int bpp = 3; bpp <= 4; ++bpp)
            for (int palette = 0; palette < 2; ++palette) {
              // The target is exactly the section's size, so there is nothing to clear and each
              // pixel comes from data.
              int W = 0, H = 0;
              GetSectionSize(&W, &H, store.geometry(), pair);
              GuardedTarget stretched(W, H, bpp), plain(W, H, bpp);
              const StretchRenderArgs s = fx.Stretch(stretched, pair, reverse, 1.0, palette);
              const StretchRenderer render = member == kMix ? form.mix : member == kSum ? form.sum : form.three;
              const int r1 = render(s);
              const SectionRenderArgs p = fx.Section(plain, s);
              const int r2 = member == kMix ? RenderSectionColor(p) : member == kSum ? RenderSectionSum(p)
                                                                                    : RenderSectionRgb(p);
              std::string where;
              // Both results are checked first, since two renderers that refuse the work would
              // leave equal targets. The count rises only on failure, and five cases are printed.
              if ((r1 != 1 || r2 != 1 || !SameColours(stretched, plain, &where)) && ++failures <= 5)
                ADD_FAILURE() << form.name << " member " << member << " pair " << pair << " reverse " << reverse
                              << " bpp " << bpp << " palette " << palette << ": " << r1 << r2 << " " << where;
            }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

TEST_P(StretchRendererTest, SwappedDataPaintAsDataInMemoryAndFormsCoverTheSameStretchedSize) {
  const int type = GetParam();
  // Same extents and same seed, so that the storage mode is the only difference between the two
  // stores.
  TestStore memory(3, 3, 4, 5, 9, type, kStorageMemory, 31), swapped(3, 3, 4, 5, 9, type, kStorageSwap, 31);
  const Tables tables = MakeTables(3, type, 32);
  int failures = 0;
  for (int member = kMix; member <= kThree; ++member) {
    StretchFixture fm(memory, tables, static_cast<Member>(member)), fs(swapped, tables, static_cast<Member>(member));
    for (int pair : {0, 1, 3, 4, 7, 9})
      for (double factor : {2.5, 0.3, 5.0})
        for (int half = 0; half < 2; ++half)
          for (int reverse : {0, 3, 15}) {
            int W = 0, H = 0;
            GetSectionSize(&W, &H, memory.geometry(), pair);
            // Worked out from the full section even for half size, because halving acts on the
            // axis that is not stretched.
            const int C = GetStretchedWidth(memory.geometry(), factor, pair, nullptr);
            const int V = GetStretchedHeight(memory.geometry(), factor, pair, nullptr);
            for (const Form& form : kForms) {
              const bool vertical = &form == &kForms[0];
              // For pair 0 and factor 2.5 the 9 x 5 section becomes 21 x 5 horizontally and 9 x 11
              // vertically; at half size these are 21 x 2 and 4 x 11.
              const int tw = vertical ? (half ? W / 2 : W) : C, th = vertical ? V : (half ? H / 2 : H);
              GuardedTarget a(tw + 1, th + 1, 4), b(tw + 1, th + 1, 4);
              StretchRenderArgs sa = fm.Stretch(a, pair, reverse, factor, false);
              StretchRenderArgs sb = fs.Stretch(b, pair, reverse, factor, false);
              sa.halfSize = sb.halfSize = half;
              // The stride still belongs to the wider target, so rows stay in place and a write
              // one pixel or one row too far shows up as outside.
              sa.dstWidth = sb.dstWidth = tw;  // the guard column past the image stays
              sa.dstHeight = sb.dstHeight = th;
              const StretchRenderer render = member == kMix ? form.mix : member == kSum ? form.sum : form.three;
              const int ra = render(sa), rb = render(sb);
              const long diff = FirstDifference(a.memory, b.memory);
              // Every pixel of the stretched image is painted, nothing beyond it.
              int painted = 0, outside = 0;
              for (int r = 0; r < th + 1; ++r)
                for (int c = 0; c < tw + 1; ++c) {
                  // A pixel counts as painted when one of its colour bytes differs from the guard
                  // value, so a pixel that happens to be painted in exactly that colour is missed.
                  const bool touched = a.Pixel(r, c)[0] != GuardedTarget::kGuard || a.Pixel(r, c)[1] != GuardedTarget::kGuard ||
                                       a.Pixel(r, c)[2] != GuardedTarget::kGuard;
                  (r < th && c < tw ? painted : outside) += touched;
                }
              // Nine tenths leaves room for the missed pixels, while a row or column form that
              // stops well short still fails. Outside the image no touched pixel is allowed.
              if ((ra != 1 || rb != 1 || diff >= 0 || outside || painted < tw * th * 9 / 10) && ++failures <= 5)
                ADD_FAILURE() << form.name << " member " << member << " pair " << pair << " factor " << factor
                              << " half " << half << " reverse " << reverse << ": " << ra << rb << " diff " << diff
                              << " outside " << outside << " painted " << painted << " of " << tw * th;
            }
          }
  }
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, StretchRendererTest, ::testing::Values(kImageType8Bit, kImageType12Bit),
                         [](const auto& info) { return info.param == kImageType8Bit ? "Bits8" : "Bits12"; });

TEST(StretchStepsTest, RunsFollowTheStepAndTheLastRowOwnsOne) {
  CImageGeometry g;
  // Six samples and five lines make pair 0, four planes the height of pair 1.
  g.m_nChannels = 1, g.m_nTimePoints = 1, g.m_nPlanes = 4, g.m_nLines = 5, g.m_nSamples = 6;
  DWORD step = 0;
  // The last row is placed at half a row plus four steps: (0x8000 + 4 x 0x20000) >> 16 = 8, and
  // one more for row 0 gives 9.
  EXPECT_EQ(GetStretchedHeight(g, 2.0, 0, &step), 9);
  // The step is the factor with 16 fraction bits, so 2.0 is 0x20000.
  EXPECT_EQ(step, 0x20000u);
  EXPECT_EQ(GetStretchedHeight(g, 1.0, 1, nullptr), 4);
  // Shrinking follows the same sum: 1 + ((0x8000 + 5 x 0x8000) >> 16) = 4 for six samples.
  EXPECT_EQ(GetStretchedWidth(g, 0.5, 0, nullptr), 4);
  // Axis pairs run from 0 to 11; a pair outside gives size 0.
  EXPECT_EQ(GetStretchedHeight(g, 1.0, 12, nullptr), 0);
  EXPECT_EQ(MapLineToStretchedRow(2.0, 3), 6);
  EXPECT_EQ(MapLineToStretchedRow(0.5, 3), 1) << "(0x8000 + 3 x 0x8000) >> 16, minus 1 below one";
  DWORD runs[7], inverse = 0;
  // 2.5 is 163840 in 16.16, so the sum is 851968, exactly 13 x 65536, and the width is 14.
  EXPECT_EQ(BuildStretchRunTable(g, 2.5, 0, &inverse, runs), 1 + ((0x8000 + 5 * 163840) >> 16));
  // Six samples have five gaps between them, so the sixth entry holds the end mark and not a
  // length.
  EXPECT_EQ(runs[5], kRunEndMark);
  int total = 0;
  for (int k = 0; k < 5; ++k) total += static_cast<int>(runs[k]);
  // The runs add up to 13 and the last sample adds its single pixel, 14 in all. With null for both
  // outputs the call just returns the size.
  EXPECT_EQ(total + 1, BuildStretchRunTable(g, 2.5, 0, nullptr, nullptr));
  // The reciprocal of the step in 16.16, always even by this formula: 2147483648 / 163840 is 13107
  // rounded down, doubled 26214, close to 65536 / 2.5.
  EXPECT_EQ(inverse, (0x80000000u / 163840u) * 2);
  EXPECT_EQ(BuildStretchRunTable(g, 1e-5, 0, &inverse, runs), 0) << "a step below 4 is refused";
}

TEST(StretchStepsTest, FactorTwoAlternatesSourceRowsAndMidpointsAndHalfShowsEverySecondRow) {
  SilentImageMessages messages;
  TestStore store(1, 1, 1, 4, 3, kImageType8Bit, kStorageMemory, 41);
  const int channel = 0, type = kImageType8Bit;
  for (double factor : {2.0, 0.5}) {
    // Four source rows give 7 rows at factor 2 and 3 rows at factor 0.5.
    const int H = GetStretchedHeight(store.geometry(), factor, 0, nullptr);
    GuardedTarget t(3, H, 3);
    StretchRenderArgs a;
    a.dstBits = t.Bits();
    a.dstWidth = 3, a.dstHeight = H, a.dstStride = t.stride, a.dstBytesPerPixel = 3;
    a.stretch = factor;
    a.geometry = &store.geometry();
    a.lineTable = store.root();
    a.slotTypes = &type, a.slotChannels = &channel, a.slotCount = 1;
    // Puts source row 0 in target row 0, so that the loop below can compare row m directly. No
    // lookup table is set, so the bytes are the samples themselves.
    a.reverseY = 1;
    ASSERT_EQ(RenderVStretchChannelSum(a), 1);
    for (int m = 0; m < H; ++m)
      for (int x = 0; x < 3; ++x) {
        int expected;
        if (factor == 2.0) {
          // Row 6, the last, is even and shows source row 3 alone; the last odd row, 5, mixes rows
          // 2 and 3. So j + 1 stays inside the four rows.
          const int j = m / 2;
          expected = m % 2 == 0 ? store.Sample(0, x, j, 0, 0)
                                : Interpolate8(store.Sample(0, x, j, 0, 0), store.Sample(0, x, j + 1, 0, 0), 128);
        } else {
          // Starting at one half and adding one half a row, the fraction reaches 1 after rows 0
          // and 2 but not after row 1; row 3 is shown as the last.
          const int rows[3] = {0, 2, 3};  // the rows at which the fraction carries, and the last
          expected = store.Sample(0, x, rows[m], 0, 0);
        }
        EXPECT_EQ(*t.Pixel(m, x), expected) << "factor " << factor << " row " << m << " column " << x;
      }
  }
}

TEST(StretchKernelsTest, InterpolationSaturationAndExpansion) {
  // The weight is in 256ths: 200 + (10 - 200) x 128 / 256 = 105.
  EXPECT_EQ(Interpolate8(200, 10, 128), 105);
  EXPECT_EQ(Interpolate8(200, 10, 0), 200);
  // 4095 x 255 / 256 is just over 4079. The negative change is rounded down to -4080, which leaves
  // 15; rounding toward zero would leave 16.
  EXPECT_EQ(Interpolate12(4095, 0, 255), (4095 - 4080) & 0xFFF);
  // Accumulators have four fraction bits: 4096 >> 4 is 256 and must be capped at 255, 4080 is the
  // least value that gives 255, and 4079 gives 254.
  const WORD acc[12] = {4096, 4095, 4080, 4079};
  BYTE px[8] = {};
  StoreMix24(px, acc, 2);
  EXPECT_EQ((std::vector<BYTE>(px, px + 4)), (std::vector<BYTE>{255, 255, 255, 254}));
  // Seventeen full-intensity slots: the accumulators saturate, the pixel shows 255.
  std::vector<WORD> table(256 * 4, 0);
  table[255 * 4] = table[255 * 4 + 1] = table[255 * 4 + 2] = 4080;
  const BYTE bright = 255;
  WORD sum[3] = {};
  // Seventeen is the fewest that overflow: 16 x 4080 = 65280 still fits in a word, 17 x 4080 =
  // 69360 does not. Wrapping round would leave 3824 and a pixel of 239.
  for (int s = 0; s < 17; ++s) BlendMix8(sum, &bright, &bright, table.data(), 0, 1);
  EXPECT_EQ(sum[0], 0xFFFF);
  StoreMix24(px, sum, 1);
  EXPECT_EQ(px[0], 255);
  // The sum expanders add into the whole 32-bit sum.
  DWORD sums[2] = {0xFFFF, 0xFFFF};
  const BYTE one[2] = {1, 1};
  const DWORD runs[2] = {1, kRunEndMark};
  // One run of a single pixel and the last sample's own pixel make 2. The carry out of the low 16
  // bits must survive: 0xFFFF + 1 = 0x10000.
  EXPECT_EQ(ExpandSum8(sums, one, nullptr, runs, 0x10000), 2);
  EXPECT_EQ(sums[0], 0x10000u);
  // A zero run passes a sample over and keeps the start value.
  const BYTE src[3] = {10, 90, 50};
  const DWORD skip[3] = {0, 2, kRunEndMark};
  BYTE lane[9] = {};
  // The runs 0 and 2 and the last pixel make 3, written to every third byte. The step of one half
  // lands between 10 and 50; had the passed-over 90 become the start value, the middle pixel would
  // be 70.
  EXPECT_EQ(ExpandComponent8To24(lane, src, nullptr, skip, 0x8000), 3);
  EXPECT_EQ(lane[0], 10);
  EXPECT_EQ(lane[3], 30) << "10 + (50 - 10) / 2";
  EXPECT_EQ(lane[6], 50);
}

TEST(StretchKernelsTest, MaskedCopyTakesExactlyTheBytesWhoseBitIsSet) {
  std::mt19937 rng(5);
  for (int offset = 0; offset < 8; ++offset)
    for (int n : {0, 1, 7, 8, 15, 16, 25, 40}) {
      // The mask has 64 bits, enough for the largest offset and length, 7 + 40 = 47.
      std::vector<BYTE> mask(8), src(n), dst(n), expected;
      for (auto& b : mask) b = static_cast<BYTE>(rng());
      for (auto& b : src) b = static_cast<BYTE>(rng());
      for (auto& b : dst) b = static_cast<BYTE>(rng());
      // Starts from the old target, so bytes whose bit is clear are checked to be left alone.
      expected = dst;
      for (int k = 0; k < n; ++k) {
        const int bit = offset + k;
        // Bits count from the lowest of each byte: offset 3 and k 6 make bit 9, which is bit 1 of
        // the second byte.
        if ((mask[bit / 8] >> (bit % 8)) & 1) expected[k] = src[k];
      }
      MaskedCopyBytes(dst.data(), src.data(), mask.data(), offset, n);
      EXPECT_EQ(dst, expected) << "offset " << offset << " n " << n;
    }
}

}  // namespace

namespace {

// The colour-mix blends and expanders add eight pixels' entries at a time
// where the processor allows: on random rows of every length around the
// group, near-full accumulators (saturation) and run tables with passed-over
// samples, they must leave the accumulators exactly as the plain loops do.
TEST(StretchKernelsTest, GroupedColourMixAddsMatchThePlainLoops) {
  std::mt19937 rng(11);
  std::vector<WORD> table(4096 * 4);
  // About a third of the words lie within 80 of the word limit, so that a single further add often
  // saturates; the others stay in the range of real colours, up to 4080.
  for (auto& e : table) e = static_cast<WORD>(rng() % 3 == 0 ? 0xFFF0 - rng() % 64 : rng() % 4081);
  for (int words = 0; words < 2; ++words)
    for (int n = 0; n <= 41; ++n) {
      // One sample more than there are runs, for the pixel after the last run. With n 0 the run
      // table is just the end mark.
      std::vector<WORD> a(static_cast<size_t>(n) + 1), b(a.size());
      // The 12-bit case draws all sixteen bits, though the table has 4096 entries, so the plain
      // and the grouped kernels must treat the high bits alike.
      for (auto& v : a) v = static_cast<WORD>(words ? rng() & 0xFFFF : rng() & 0xFF);
      for (auto& v : b) v = static_cast<WORD>(words ? rng() & 0xFFFF : rng() & 0xFF);
      std::vector<BYTE> a8(a.begin(), a.end()), b8(b.begin(), b.end());
      std::vector<WORD> start(3 * static_cast<size_t>(n) + 3 * 64 + 8);
      for (auto& v : start) v = static_cast<WORD>(rng() % 2 ? rng() & 0xFFFF : rng() % 4096);
      // Runs of 0 to 3 pixels, then the end mark.
      std::vector<DWORD> runs(a.size());
      for (size_t k = 0; k + 1 < runs.size(); ++k) runs[k] = static_cast<DWORD>(rng() % 4);
      runs.back() = kRunEndMark;
      // No weight, the smallest, a middle one and the largest.
      for (int w : {0, 1, 77, 255}) {
        std::vector<WORD> plain = start, fast = start;
        int plainWritten = 0, fastWritten = 0;
        for (int accelerated = 0; accelerated < 2; ++accelerated) {
          const int previous = ForcePlainKernels(accelerated ? 0 : 1);
          WORD* acc = accelerated ? fast.data() : plain.data();
          int& written = accelerated ? fastWritten : plainWritten;
          if (words) {
            // Blend and expansion add into the same accumulators one after the other, so the
            // expansion starts from sums that are already partly saturated.
            BlendMix16(acc, a.data(), b.data(), table.data(), w, n);
            written = ExpandMix16(acc, a.data(), table.data(), runs.data(), 0x5555);
          } else {
            BlendMix8(acc, a8.data(), b8.data(), table.data(), w, n);
            written = ExpandMix8(acc, a8.data(), table.data(), runs.data(), 0x5555);
          }
          ForcePlainKernels(previous);
        }
        // Equal counts come first: a different number of written pixels explains a difference in
        // the accumulators better than the first unequal word would.
        ASSERT_EQ(plainWritten, fastWritten);
        ASSERT_EQ(plain, fast) << "words " << words << " n " << n << " weight " << w;
      }
    }
}

}  // namespace

namespace {

// The colour mix of a line goes straight into the pixels eight elements at a
// time where the processor allows: for 8-bit and 12-bit slots together (high
// bits set), empty and tableless slots, saturating tables, every weight kind,
// lengths around the group, 3 and 4 bytes a pixel and both directions, the
// pixels (the fourth byte and the bytes after the line included) must be the
// plain loops' bytes.
TEST(StretchKernelsTest, DirectColourMixOfALinePaintsWhatTheAccumulatorsPaint) {
  std::mt19937 rng(23);
  constexpr int kSlots = 5;
  std::vector<std::vector<WORD>> tables(kSlots, std::vector<WORD>(4096 * 4));
  for (auto& t : tables)
    for (auto& e : t) e = static_cast<WORD>(rng() % 3 == 0 ? 0xFFF0 - rng() % 64 : rng() % 4081);
  const int types[kSlots] = {kImageType8Bit, kImageType12Bit, kImageType8Bit, kImageType12Bit, kImageType8Bit};
  // Slot 2 is empty though it has a table, and slot 4 has a channel but no table. Slots 0, 1 and 3
  // are the ones with both.
  const int channels[kSlots] = {0, 1, -1, 3, 4};
  const void* slotTables[kSlots] = {tables[0].data(), tables[1].data(), tables[2].data(), tables[3].data(), nullptr};
  // Lengths just below, at and above 8, 16 and 32 show whether the group loop and the leftover
  // loop meet without a gap or an overlap.
  for (int n : {1, 7, 8, 9, 15, 16, 17, 31, 33, 64, 257}) {
    std::vector<BYTE> bytes[kSlots][2];
    std::vector<WORD> words[kSlots][2];
    const void* cur[kSlots];
    const void* nxt[kSlots];
    for (int s = 0; s < kSlots; ++s)
      for (int r = 0; r < 2; ++r) {
        bytes[s][r].resize(n);
        words[s][r].resize(n);
        for (auto& v : bytes[s][r]) v = static_cast<BYTE>(rng());
        // All sixteen bits are random, so samples above 4095 occur in the 12-bit slots.
        for (auto& v : words[s][r]) v = static_cast<WORD>(rng());
        (r ? nxt : cur)[s] = types[s] == kImageType12Bit ? static_cast<const void*>(words[s][r].data())
                                                          : static_cast<const void*>(bytes[s][r].data());
      }
    for (int slotCount : {1, 2, kSlots})
      for (int bpp : {3, 4})
        for (int mirrored = 0; mirrored < 2; ++mirrored)
          for (int w : {0, 1, 77, 255}) {
            // Just the slot fields are set; lines, weight and target go straight to
            // ComposeStretchLine, so no store is needed.
            StretchRenderArgs a;
            a.slotTypes = types;
            a.slotChannels = channels;
            a.slotCount = slotCount;
            a.slotTables = slotTables;
            // Sixteen bytes past the line catch a group store that writes too far. Random contents
            // make an untouched fourth byte tell.
            std::vector<BYTE> start(static_cast<size_t>(n) * bpp + 16);
            for (auto& v : start) v = static_cast<BYTE>(rng());
            std::vector<BYTE> plain = start, fast = start;
            // Three sums a pixel. The buffer is not cleared between the two passes, so the second
            // must not depend on what the first left in it.
            std::vector<WORD> acc(3 * static_cast<size_t>(n));
            for (int accelerated = 0; accelerated < 2; ++accelerated) {
              const int previous = ForcePlainKernels(accelerated ? 0 : 1);
              ComposeStretchLine(a, kStretchMix, cur, nxt, w, n, (accelerated ? fast : plain).data(), bpp,
                                 mirrored != 0, acc.data());
              ForcePlainKernels(previous);
            }
            ASSERT_EQ(plain, fast) << "n " << n << " slots " << slotCount << " bpp " << bpp << " mirrored "
                                   << mirrored << " weight " << w;
          }
  }
}

}  // namespace

namespace PlannedRowMix {
namespace {

// The row form of the colour mix works the run table out once and mixes the
// slots straight into the pixels where the processor allows: on 8-bit and
// 12-bit channels together, shrinking and stretching factors (every way the
// samples of eight pixels are fetched), windows scrolled into the stretched
// width, both directions, 3 and 4 bytes a pixel, saturating tables and a
// palette, the target (the fourth bytes and guards included) must hold the
// bytes the row-by-row walk of the plain kernels paints.
TEST(StretchRowMixTest, PlannedRowsPaintWhatTheRunTableWalkPaints) {
  SilentImageMessages messages;
  const std::vector<int> types = {kImageType8Bit, kImageType12Bit, kImageType8Bit, kImageType12Bit, kImageType8Bit};
  TestStore store(types, 1, 5, 3, 203, kStorageMemory, 41);
  std::mt19937 rng(42);
  std::vector<std::vector<WORD>> tables(types.size(), std::vector<WORD>(4096 * 4));
  // Slot 3 is close to the word limit on its own, so with five slots the sums saturate; one and
  // two slots stay without it.
  for (size_t s = 0; s < tables.size(); ++s)
    for (auto& e : tables[s]) e = static_cast<WORD>(s == 3 ? 0xFFF0 - rng() % 64 : rng() % 4081);
  std::vector<BYTE> palette(1024);
  for (auto& e : palette) e = static_cast<BYTE>(rng());
  const int channels[5] = {0, 1, 2, 3, 4};
  // Slot 2 has a channel but no table, and takes part only when all five slots are used.
  const void* slotTables[5] = {tables[0].data(), tables[1].data(), nullptr, tables[3].data(), tables[4].data()};
  int failures = 0, cases = 0;
  for (const double factor : {0.07, 0.3, 0.5, 0.77, 0.93, 1.0, 1.1, 1.3, 2.5, 5.0, 11.0})
    for (const int slotCount : {1, 2, 5})
      for (const int bpp : {3, 4})
        for (const int reverse : {0, 1, 2, 3})
          for (const int scrolled : {0, 1, 2})  // whole width, a window inside it, the window at its end
            for (const int withPalette : {0, 1}) {
              const int C = GetStretchedWidth(store.geometry(), factor, 1, nullptr);
              // A scrolled window is 13 columns narrower than the image. At factor 1, 203 columns
              // leave 190: scroll 7 shows columns 7 to 196, scroll 13 shows 13 to 202, the last
              // one.
              const int width = scrolled ? C - 13 : C, height = 5;
              GuardedTarget plain(width, height, bpp), fast(width, height, bpp);
              // Both targets get the same random bytes, guards included, so a byte written by one
              // road and not by the other is very likely to differ.
              for (size_t i = 0; i < fast.memory.size(); ++i) plain.memory[i] = fast.memory[i] = static_cast<BYTE>(rng());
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
                a.slotTables = slotTables;
                a.paletteTable = withPalette ? palette.data() : nullptr;
                a.lineIndex = 1;
                // Bit 0 turns the columns and bit 1 the rows.
                a.reverseX = reverse & 1, a.reverseZ = (reverse >> 1) & 1;
                // Switched for this one call and put back at once, so the size and store calls
                // around it run under the setting the test found.
                const int previous = ForcePlainKernels(accelerated ? 0 : 1);
                results[accelerated] = RenderHStretchColourMix(a);
                ForcePlainKernels(previous);
              }
              ++cases;
              const long diff = FirstDifference(plain.memory, fast.memory);
              if ((results[0] != 1 || results[1] != 1 || diff >= 0) && ++failures <= 5)
                ADD_FAILURE() << "factor " << factor << " slots " << slotCount << " bpp " << bpp << " reverse "
                              << reverse << " scrolled " << scrolled << " palette " << withPalette << ": "
                              << results[0] << results[1] << " first difference at byte " << diff;
            }
  EXPECT_EQ(failures, 0) << "of " << cases;
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

}  // namespace
}  // namespace PlannedRowMix

namespace ColumnTiles {
namespace {

// Lines across the samples are read a tile of columns at a time from data
// in memory and one mapped sample at a time from swapped data, and the
// columns go to the target in batches: on sections wider than several tiles
// and batches, every column form (its members, both directions, shrunk and
// stretched, lines along Y, Z and T) must paint the same bytes from both,
// and unstretched what the section renderers paint.
TEST(StretchColumnTilesTest, TiledColumnsPaintWhatSampleBySampleReadsPaint) {
  SilentImageMessages messages;
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    // Same extents and seed again, with 203 samples to spread over several tiles.
    TestStore memory(3, 3, 4, 5, 203, type, kStorageMemory, 51), swapped(3, 3, 4, 5, 203, type, kStorageSwap, 51);
    const Tables tables = MakeTables(3, type, 52);
    int failures = 0;
    for (int member = kMix; member <= kThree; ++member) {
      StretchFixture fm(memory, tables, static_cast<Member>(member)), fs(swapped, tables, static_cast<Member>(member));
      const StretchRenderer render =
          member == kMix ? kForms[1].mix : member == kSum ? kForms[1].sum : kForms[1].three;
      for (const int pair : {1, 0, 2})  // lines along Z, Y and T across X
        for (const double factor : {0.3, 1.0, 2.5})
          for (const int reverse : {0, 1, 15}) {
            const int C = GetStretchedWidth(memory.geometry(), factor, pair, nullptr);
            int W = 0, H = 0;
            GetSectionSize(&W, &H, memory.geometry(), pair);
            GuardedTarget a(C, H, 4), b(C, H, 4);
            // The target has exactly the stretched size, so scroll and clip stay out of this test.
            const StretchRenderArgs sa = fm.Stretch(a, pair, reverse, factor, false);
            const StretchRenderArgs sb = fs.Stretch(b, pair, reverse, factor, false);
            const int ra = render(sa), rb = render(sb);
            const long diff = FirstDifference(a.memory, b.memory);
            // Unstretched, the columns are the section the plain renderers paint.
            std::string where;
            // Starts true and is lowered by the fourth-byte check, by a failed section render or
            // by a colour that differs, so one flag covers them all.
            bool same = true;
            // The fourth byte of every pixel is the target's own.
            for (GuardedTarget* t : {&a, &b})
              for (int row = 0; row < H && same; ++row)
                for (int column = 0; column < C && same; ++column)
                  if (t->Pixel(row, column)[3] != GuardedTarget::kGuard) {
                    same = false;
                    where = "fourth byte of row " + std::to_string(row) + " column " + std::to_string(column);
                  }
            // Other factors have no unstretched picture to compare with, so there memory against
            // swapped data is the check.
            if (factor == 1.0) {
              GuardedTarget plain(C, H, 4);
              const SectionRenderArgs p = fm.Section(plain, sa);
              const int rp = member == kMix ? RenderSectionColor(p) : member == kSum ? RenderSectionSum(p)
                                                                                    : RenderSectionRgb(p);
              same = same && rp == 1 && SameColours(a, plain, &where);
            }
            if ((ra != 1 || rb != 1 || diff >= 0 || !same) && ++failures <= 5)
              ADD_FAILURE() << "type " << type << " member " << member << " pair " << pair << " factor " << factor
                            << " reverse " << reverse << ": " << ra << rb << " first difference at byte " << diff
                            << " " << where;
          }
    }
    EXPECT_EQ(failures, 0);
  }
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

// A single 12-bit channel without a lookup table draws nothing: its batched
// columns must leave the target's pixels, not the batch's old bytes; an
// 8-bit channel without a table draws its grey values.
TEST(StretchColumnTilesTest, ASingleTwelveBitChannelWithoutATableLeavesTheTargetAsItWas) {
  SilentImageMessages messages;
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    TestStore memory(3, 3, 4, 5, 203, type, kStorageMemory, 51);
    const Tables tables = MakeTables(3, type, 52);
    StretchFixture f(memory, tables, kSum);
    for (const double factor : {0.3, 1.0, 2.5}) {
      const int C = GetStretchedWidth(memory.geometry(), factor, 1, nullptr);
      int W = 0, H = 0;
      GetSectionSize(&W, &H, memory.geometry(), 1);
      // A first paint with a table fills the batch, then the tableless one.
      GuardedTarget drawn(C, H, 4), target(C, H, 4);
      // Must come before the tableless call: it leaves drawn pixels behind in the working memory,
      // which would show up in the second target if old bytes were copied out.
      ASSERT_EQ(RenderHStretchSingleChannelByColumns(f.Stretch(drawn, 1, 0, factor, false)), 1);
      StretchRenderArgs a = f.Stretch(target, 1, 0, factor, false);
      // One null for each of the fixture's four slots.
      const void* none[4] = {};
      a.slotTables = none;
      // Drawing nothing is still a success, so the result is 1 for both sample types.
      EXPECT_EQ(RenderHStretchSingleChannelByColumns(a), 1);
      const bool untouched =
          std::all_of(target.memory.begin(), target.memory.end(), [](BYTE b) { return b == GuardedTarget::kGuard; });
      // The new target holds the guard value throughout, so one changed byte is enough to show
      // drawing. That is wanted for 8-bit data and forbidden for 12-bit.
      EXPECT_EQ(untouched, type == kImageType12Bit) << "type " << type << " factor " << factor;
    }
  }
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

}  // namespace
}  // namespace ColumnTiles
