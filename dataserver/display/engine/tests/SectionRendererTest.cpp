// Every unstretched section renderer against a per-pixel reference built
// from the frame rules and the composition formulas, on real stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ColorTables.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderers.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;

namespace {

// Paints sections with the real renderers and compares the target's memory with a reference worked
// out pixel by pixel in simple loops. RenderCase does both halves of one case: it copies the
// untouched target as the expected bytes, writes the reference into that copy, then renders into
// the target itself, so what the reference leaves alone must come back as it was. The
// parameterised test walks the full grid of cases with the plain kernels, while
// AcceleratedFailures serves the tests that allow the accelerated ones. ForcePlainKernels stays in
// force after the call, so the former setting is put back afterwards.
enum Renderer { kColor, kColorScratch, kRgb, kRgbNoTables, kSum, kGrey };
const char* const kRendererNames[] = {"Color", "ColorScratch", "Rgb", "RgbNoTables", "Sum", "Grey"};

// All three are indexed by value: the colour and byte tables by a sample, the palette by a
// finished 8-bit component. A colour entry holds its components in bits 0 to 23, lowest byte first
// in the pixel.
struct Tables {
  std::vector<std::vector<DWORD>> color;  // per channel
  std::vector<std::vector<BYTE>> lut;     // per channel
  std::vector<BYTE> palette;
};

// The seed fixes the tables, so a failing case can be repeated. The draws come from one generator
// in sequence; adding or moving one changes the values that follow.
Tables MakeTables(int channels, int type, unsigned seed) {
  std::mt19937 rng(seed);
  Tables t;
  // One entry for each possible sample, 4096 or 256, since the reference indexes with the sample
  // unchecked.
  const int entries = type == kImageType12Bit ? 4096 : 256;
  for (int c = 0; c < channels; ++c) {
    std::vector<DWORD> color(entries);
    for (auto& e : color) e = rng() & 0x00FFFFFF;
    t.color.push_back(color);
    std::vector<BYTE> lut(entries);
    for (auto& e : lut) e = static_cast<BYTE>(rng());
    t.lut.push_back(lut);
  }
  // 256 entries of four bytes, of which the reference reads the first three.
  t.palette.resize(1024);
  for (auto& e : t.palette) e = static_cast<BYTE>(rng());
  return t;
}

struct Case {
  int pair;
  // For example 5, binary 0101, reverses X and Z.
  int reverse;  // bits: X, Y, Z, T
  int half;
  int clip;     // 0 none, 1 inside, 2 wider and taller than the section
  int bpp;
  int palette;
};

// The expected target and the renderer's result for one case.
struct Outcome {
  // Both vectors hold the whole target memory, guard rows and row ends too, so they can be
  // compared byte by byte.
  std::vector<BYTE> expected;
  std::vector<BYTE> actual;
  int result = 0;
};

Outcome RenderCase(Renderer kind, const TestStore& store, const Tables& tables, const Case& c) {
  const CImageGeometry& g = store.geometry();
  const int type = g.GetChannelDataType(0);
  int W0 = 0, H0 = 0;
  GetSectionSize(&W0, &H0, g, c.pair);
  const int W = c.half ? W0 >> 1 : W0, H = c.half ? H0 >> 1 : H0;
  // Two columns and a row more than the section needs, so that the clearing past its edges can be
  // seen. A 9 x 7 section gets an 11 x 8 target, and at half size, 4 x 3, a 6 x 4 one.
  GuardedTarget target(W + 2, H + 1, c.bpp);
  const int rev[4] = {c.reverse & 1, (c.reverse >> 1) & 1, (c.reverse >> 2) & 1, (c.reverse >> 3) & 1};
  const int fixed[4] = {1, 2, 1, 1};  // x, y, z, t of the section position
  RECT clip{};
  // Clip rectangles are in full-size coordinates even at half size. The renderer gets them
  // unhalved, and the reference halves them for itself below.
  if (c.clip == 1) clip = RECT{1, 1, W0 - 1, H0 - 1};
  if (c.clip == 2) clip = RECT{0, 0, W0 + 4, H0 + 2};

  // Slots: channel 0, an empty slot, channel 1 and channel 2 (three-colour: 0, 2, 1).
  std::vector<int> channels, types;
  std::vector<const void*> slotTables;
  if (kind == kRgb || kind == kRgbNoTables) {
    channels = {0, 2, 1};
  } else if (kind == kGrey) {
    channels = {1};
  } else {
    // The empty slot checks that slot numbers and channel numbers are not mixed up: from there on
    // the two differ.
    channels = {0, -1, 1, 2};
  }
  for (int ch : channels) {
    types.push_back(type);
    if (ch < 0)
      slotTables.push_back(nullptr);
    else if (kind == kColor || kind == kColorScratch)
      slotTables.push_back(tables.color[ch].data());
    else
      slotTables.push_back(tables.lut[ch].data());
  }
  // The grey case gets no palette, neither in the arguments nor in the reference, so its two
  // palette settings are the same case.
  const bool palette = c.palette && kind != kGrey;

  // The record holds bare pointers into the vectors and the rectangle above, which therefore have
  // to live until the renderer returns.
  SectionRenderArgs a;
  a.bits = target.Bits();
  a.width = target.width;
  a.height = target.height;
  a.stride = target.stride;
  a.bytesPerPixel = c.bpp;
  a.composeInScratch = kind == kColorScratch;
  a.axisPair = c.pair;
  a.halfSize = c.half;
  a.geometry = &g;
  a.root = store.root();
  a.slotTypes = types.data();
  a.slotChannels = channels.data();
  a.slotCount = static_cast<int>(channels.size());
  a.timeIndex = fixed[3];
  a.planeIndex = fixed[2];
  a.lineIndex = fixed[1];
  a.sampleIndex = fixed[0];
  a.slotTables = kind == kRgbNoTables ? nullptr : slotTables.data();
  a.paletteTable = palette ? tables.palette.data() : nullptr;
  a.reverseX = rev[0], a.reverseY = rev[1], a.reverseZ = rev[2], a.reverseT = rev[3];
  a.clip = c.clip ? &clip : nullptr;

  Outcome out;
  // Taken before anything is drawn: pixels outside the clip, guard bytes and unwritten fourth
  // bytes keep these values in the reference.
  out.expected = target.memory;

  // Reference frame.
  const int tw = target.width, th = target.height;
  // The section's first axis runs along the columns and its second along the rows; each picks its
  // own reverse flag.
  const int mirror = rev[kAxes[c.pair][0]], rowOrder = rev[kAxes[c.pair][1]];
  const int Hl = std::min(H, th);
  RECT k = c.clip ? clip : RECT{0, 0, tw, th};
  // The edges are halved rounding down: {1, 1, 8, 6} on a 9 x 7 section becomes {0, 0, 4, 3},
  // which is the whole half-size section.
  if (c.clip && c.half) k = RECT{k.left >> 1, k.top >> 1, k.right >> 1, k.bottom >> 1};
  // Pixels are drawn up to right and cleared from there to clearRight. With the wide clip on the
  // 9-column section, the edge 13 gives right 9 and clearRight 11, so columns 9 and 10 are
  // cleared.
  const int right = std::min<int>({k.right, W, tw}), clearRight = std::min<int>(k.right, tw);
  // Held to right, so that a clip starting past the section gives an empty span.
  const int left = std::min<int>(k.left, right);
  const int bottom = std::min<int>(k.bottom, Hl), clearBottom = std::min<int>(k.bottom, th);
  const int top = std::min<int>(k.top, bottom);
  // Grey without mirroring is the one sum case whose fourth bytes stay untouched.
  const bool greyDirect = kind == kGrey && !mirror;
  auto at = [&](int row, int column) {
    return out.expected.data() + static_cast<size_t>(row + GuardedTarget::kGuardRows) * target.stride +
           static_cast<size_t>(column) * c.bpp;
  };
  // Half size takes the mean of a 2 x 2 block, rounded down, before any table is looked up: 1, 2,
  // 2 and 2 give 7 >> 2 = 1. Averaging colours after the lookup would give other bytes.
  auto sample = [&](int ch, int r, int s) {
    if (!c.half) return store.SectionSample(ch, c.pair, r, s, fixed);
    const int sum = store.SectionSample(ch, c.pair, 2 * r, 2 * s, fixed) +
                    store.SectionSample(ch, c.pair, 2 * r, 2 * s + 1, fixed) +
                    store.SectionSample(ch, c.pair, 2 * r + 1, 2 * s, fixed) +
                    store.SectionSample(ch, c.pair, 2 * r + 1, 2 * s + 1, fixed);
    return sum >> 2;
  };
  for (int r = top; r < bottom; ++r) {
    // Section row 0 lies in the last target row unless the row axis is reversed. With 8 target
    // rows, row 0 goes to row 7 and the spare row ends up as row 0.
    const int row = rowOrder ? r : th - 1 - r;
    for (int s = left; s < right; ++s) {
      // Mirroring turns within the section's width, not the target's: of 9 columns, sample 0 goes
      // to column 8, and the spare columns stay at the right.
      BYTE* px = at(row, mirror ? W - 1 - s : s);
      int bgr[3] = {0, 0, 0};
      int fourth = -1;  // untouched
      if (kind == kColor || kind == kColorScratch) {
        for (size_t i = 0; i < channels.size(); ++i) {
          if (channels[i] < 0) continue;
          const DWORD e = tables.color[channels[i]][sample(channels[i], r, s)];
          // Each component is capped after each channel, so 200 + 100 stays at 255 and further
          // channels cannot bring it down.
          for (int b = 0; b < 3; ++b) bgr[b] = std::min(255, bgr[b] + static_cast<int>((e >> (8 * b)) & 0xFF));
        }
        // Composing in scratch writes the fourth byte as 0, while composing directly leaves it
        // alone.
        if (kind == kColorScratch) fourth = 0;
      } else if (kind == kRgb || kind == kRgbNoTables) {
        for (int i = 0; i < 3; ++i) {
          const int v = sample(channels[i], r, s);
          const bool table = kind == kRgb || type == kImageType12Bit;
          // The slots run red, green, blue while the pixel bytes run blue first, hence 2 - i: slot
          // 0 fills byte 2. Without tables an 8-bit sample is its own intensity, and a 12-bit one
          // draws black.
          bgr[2 - i] = kind == kRgbNoTables && type == kImageType12Bit ? 0 : table ? tables.lut[channels[i]][v] : v;
        }
        fourth = 0;
      } else {
        int sum = 0;
        for (int ch : channels)
          if (ch >= 0) sum += tables.lut[ch][sample(ch, r, s)];
        // The cap comes after the whole sum here, which gives the same as capping at each step
        // because no addend is negative.
        bgr[0] = bgr[1] = bgr[2] = std::min(sum, 255);
        if (!greyDirect) fourth = 0;
      }
      if (palette) {
        // A sum is one intensity, so it picks one palette entry and takes its three colours. In
        // the other renderers each component looks up its own byte of its own entry.
        if (kind == kSum) {
          const int v = bgr[0];
          for (int b = 0; b < 3; ++b) bgr[b] = tables.palette[v * 4 + b];
        } else {
          for (int b = 0; b < 3; ++b) bgr[b] = tables.palette[bgr[b] * 4 + b];
        }
      }
      for (int b = 0; b < 3; ++b) px[b] = static_cast<BYTE>(bgr[b]);
      if (c.bpp == 4 && fourth >= 0) px[3] = static_cast<BYTE>(fourth);
    }
    // Clearing covers whole pixels, fourth byte included, unlike the drawing above.
    for (int col = right; col < clearRight; ++col) std::memset(at(row, col), 0, c.bpp);
  }
  // Rows past the section are cleared over the clip's width, in the same row order as the drawn
  // ones.
  for (int r = bottom; r < clearBottom; ++r)
    for (int col = left; col < clearRight; ++col) std::memset(at(rowOrder ? r : th - 1 - r, col), 0, c.bpp);

  switch (kind) {
    case kColor:
    case kColorScratch: out.result = RenderSectionColor(a); break;
    case kRgb:
    case kRgbNoTables: out.result = RenderSectionRgb(a); break;
    case kSum:
    case kGrey: out.result = RenderSectionSum(a); break;
  }
  // Copied only after the renderer has run, since the target goes away with this call.
  out.actual = target.memory;
  return out;
}

struct StoreKind {
  int type;
  int mode;
};

class SectionRendererTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // These cases compare fourth bytes as well, which the accelerated colour mixing does not promise
  // to match, so the plain kernels are forced.
  void SetUp() override { previous_ = ForcePlainKernels(1); }
  void TearDown() override { ForcePlainKernels(previous_); }
  SilentImageMessages messages_;
  int previous_ = 0;
};

TEST_P(SectionRendererTest, EveryRendererPaintsEveryAxisPairAsTheReferenceDoes) {
  const StoreKind sk = GetParam();
  // Odd extents everywhere, so half size drops a column and a row.
  TestStore store(3, 5, 5, 7, 9, sk.type, sk.mode, 7);
  const Tables tables = MakeTables(3, sk.type, 11);
  int failures = 0;
  for (int kind = kColor; kind <= kGrey; ++kind)
    for (int pair = 0; pair < 12; ++pair)
      for (int reverse = 0; reverse < 16; ++reverse)
        for (int half = 0; half < 2; ++half)
          for (int clip = 0; clip < 3; ++clip)
            for (int bpp = 3; bpp <= 4; ++bpp)
              for (int palette = 0; palette < 2; ++palette) {
                const Case c{pair, reverse, half, clip, bpp, palette};
                const Outcome o = RenderCase(static_cast<Renderer>(kind), store, tables, c);
                const long diff = FirstDifference(o.expected, o.actual);
                // The count rises only for a failing case, and the first five are printed; the
                // rest show up in the total.
                if ((o.result != 1 || diff >= 0) && ++failures <= 5)
                  ADD_FAILURE() << kRendererNames[kind] << " pair " << pair << " reverse " << reverse << " half "
                                << half << " clip " << clip << " bpp " << bpp << " palette " << palette
                                << ": result " << o.result << ", first difference at byte " << diff;
              }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every slot back";
}

// Every accelerated case of the colour renderer over one store and table
// set against the reference: every colour byte, clear and guard byte must
// match; the fourth bytes of drawn pixels carry no colour and are not
// compared. Returns the number of failing cases.
int AcceleratedFailures(const TestStore& store, const Tables& tables, int samples, bool fullSizeOnly) {
  int failures = 0;
  // Only the two colour renderers, at four bytes a pixel and on the three pairs with X horizontal.
  for (int kind : {kColor, kColorScratch})
    for (int pair = 0; pair < 3; ++pair)
      for (int reverse = 0; reverse < 16; ++reverse)
        for (int half = 0; half < (fullSizeOnly ? 1 : 2); ++half)
          for (int clip = 0; clip < 3; ++clip)
            for (int palette = 0; palette < 2; ++palette) {
              const Case c{pair, reverse, half, clip, 4, palette};
              const Outcome o = RenderCase(static_cast<Renderer>(kind), store, tables, c);
              int W = 0, H = 0;
              GetSectionSize(&W, &H, store.geometry(), pair);
              // Repeats the row length of RenderCase's target: two spare columns and five guard
              // bytes at the row's end. It must follow any change there, or the wrong bytes are
              // skipped. 64 samples give 66 x 4 + 5 = 269.
              const size_t stride = static_cast<size_t>((half ? W >> 1 : W) + 2) * 4 + 5;
              long diff = -1;
              // i % stride is the place within a row. The second condition keeps the five end
              // bytes in the comparison: in a row of 269 bytes, place 267 is a guard byte although
              // 267 % 4 is 3.
              for (size_t i = 0; i < o.expected.size() && diff < 0; ++i)
                if (o.expected[i] != o.actual[i] && !((i % stride) % 4 == 3 && i % stride < stride - 5))
                  diff = static_cast<long>(i);
              if ((o.result != 1 || diff >= 0) && ++failures <= 5)
                ADD_FAILURE() << kRendererNames[kind] << " samples " << samples << " pair " << pair << " reverse "
                              << reverse << " half " << half << " clip " << clip << " palette " << palette
                              << ": result " << o.result << ", first difference at byte " << diff;
            }
  return failures;
}

// Wide 8-bit sections with X horizontal, drawn by the accelerated colour
// mixing (all slots in one pass, the row's end by the line kernels), against
// the same reference: every colour byte, clear and guard byte must match; the
// fourth bytes of drawn pixels carry no colour and are not compared.
TEST(SectionColorRendererTest, AcceleratedMixingOfWideRowsPaintsAsTheReferenceDoes) {
  SilentImageMessages messages;
  const int previous = ForcePlainKernels(0);
  // One width that is a multiple of 64 and two that are not, so that rows also end in a remainder.
  for (int samples : {64, 133, 200}) {
    TestStore store(3, 2, 3, 6, samples, kImageType8Bit, kStorageMemory, 5);
    const Tables tables = MakeTables(3, kImageType8Bit, 13);
    EXPECT_EQ(AcceleratedFailures(store, tables, samples, false), 0) << samples;
  }
  ForcePlainKernels(previous);
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every slot back";
}

// Channels with the engine's colour ramps are mixed by arithmetic, alone or
// with channels of arbitrary tables (8-bit ones in the ramps' pass, 12-bit
// ones added afterwards one by one), 8-bit and 12-bit, rows with and
// without pixels past the pass's steps.
TEST(SectionColorRendererTest, RampChannelsMixedByArithmeticPaintAsTheReferenceDoes) {
  SilentImageMessages messages;
  const int previous = ForcePlainKernels(0);
  for (int type : {kImageType8Bit, kImageType12Bit})
    for (int arbitrary : {0, 1, 2, 6})  // channels whose tables are arbitrary: none, 0, 1, or 1 and 2
      for (int samples : {21, 133, 256}) {
        TestStore store(3, 2, 3, 6, samples, type, kStorageMemory, 7);
        Tables tables = MakeTables(3, type, 17);
        const COLORREF colors[3] = {0x0000FF, 0xF08030, 0xFFFFFF};
        for (int c = 0; c < 3; ++c) {
          // Bit c set leaves channel c its random table: 6, binary 110, keeps those of channels 1
          // and 2 and gives channel 0 a ramp.
          if (arbitrary >> c & 1) continue;
          DWORD* t = type == kImageType12Bit ? BuildByteColorTable12(colors[c], nullptr, 0)
                                             : BuildByteColorTable8(colors[c], nullptr, 0);
          ASSERT_NE(t, nullptr);
          // Copied at the length MakeTables chose, which matches the builder's 4096 or 256
          // entries, because the built table is handed back right after.
          tables.color[c].assign(t, t + tables.color[c].size());
          ScratchFree(t);
        }
        EXPECT_EQ(AcceleratedFailures(store, tables, samples, true), 0)
            << "type " << type << " arbitrary " << arbitrary << " samples " << samples;
      }
  ForcePlainKernels(previous);
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every slot back";
}

// Both sample widths, each from memory and from swapped storage, with names that tell the four
// runs apart.
INSTANTIATE_TEST_SUITE_P(Stores, SectionRendererTest,
                         ::testing::Values(StoreKind{kImageType8Bit, kStorageMemory},
                                           StoreKind{kImageType12Bit, kStorageMemory},
                                           StoreKind{kImageType8Bit, kStorageSwap},
                                           StoreKind{kImageType12Bit, kStorageSwap}),
                         [](const auto& info) {
                           return std::string(info.param.type == kImageType8Bit ? "Bits8" : "Bits12") +
                                  (info.param.mode == kStorageSwap ? "Swapped" : "InMemory");
                         });

}  // namespace
