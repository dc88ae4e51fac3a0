// The SIMD mode 3/5 lanes against a scalar model of their arithmetic, and
// the edge cases of their opacity ramp and geometry.
#include "dataserver/render3d/software/PackedLanes.h"

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cstdint>
#include <random>
#include <vector>

#include "dataserver/render3d/software/TransparencyRendererMmx.h"

namespace {

// Keeps the upper 16 bits of the signed product and rounds toward minus infinity, so a product of
// -1 gives -1, not 0. That holds for each of the four weighted samples, and the rounding shows in
// the exact lane values expected below.
int16_t High(int32_t a, int32_t b) { return static_cast<int16_t>((static_cast<int16_t>(a) * static_cast<int16_t>(b)) >> 16); }
int16_t SatAdd(int32_t a, int32_t b) {
  const int32_t s = static_cast<int16_t>(a) + static_cast<int16_t>(b);
  return static_cast<int16_t>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
}

// One lane as the packing rules give it: biased signed bytes repeated in both
// halves, or 12-bit words shifted left by two.
uint16_t ModelLane(const std::vector<int>& f, const std::vector<int>& s, int k, int type, const int16_t* w,
                   PackedLaneMode mode) {
  // Sample k of the first row, its right neighbour, then the same two of the second row: the order
  // of the four weights. Both rows must hold k + 1, so a row of n samples yields n - 1 lanes.
  const int raw[4] = {f[k], f[k + 1], s[k], s[k + 1]};
  int16_t sum = 0;
  for (int i = 0; i < 4; ++i) {
    int32_t v;
    if (type == 1) {
      // Byte 255 becomes 127 and then 0x7F7F = 32639, byte 128 becomes 0, and byte 0 becomes
      // 0x8080 = -32640.
      const int b = (raw[i] - 128) & 0xFF;
      v = static_cast<int16_t>(b << 8 | b);
    } else {
      v = static_cast<int16_t>(raw[i] << 2);
    }
    sum = i == 0 ? High(v, w[0]) : SatAdd(sum, High(v, w[i]));
  }
  // The bias lifts the signed sum above zero. Under one full weight of 0x4000, byte 0 sums to
  // -8160 and ends at 35, byte 255 sums to 8159 and ends at 16354.
  if (type == 1 && mode == kTransparencyBias) return static_cast<uint16_t>(SatAdd(sum, 0x2003));
  if (type == 1) {
    const int t = sum >> 6;
    return static_cast<uint16_t>((t > 127 ? 127 : (t < -128 ? -128 : t)) + 128);
  }
  // The shift brings 12-bit samples to about the scale of the biased bytes: 4095 under a full
  // weight sums to 4095 and ends at 16380.
  if (mode == kTransparencyBias) return static_cast<uint16_t>(static_cast<int16_t>(sum << 2));
  const int t = sum >> 4;
  return static_cast<uint16_t>(t > 255 ? 255 : (t < 0 ? 0 : t));
}

TEST(PackedLanes, InterpolatedLanesMatchTheScalarModelOnRandomRows) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 300; ++trial) {
    const int type = trial % 2 ? 2 : 1;
    // 2 to 31 samples make 1 to 30 lanes, so full groups of eight as well as short last groups
    // occur.
    const int count = 2 + static_cast<int>(random() % 30);
    std::vector<int> f(count), s(count);
    std::vector<BYTE> fb(count), sb(count);
    std::vector<WORD> fw(count), sw(count);
    for (int i = 0; i < count; ++i) {
      f[i] = static_cast<int>(random() % (type == 1 ? 256 : 4096));
      s[i] = static_cast<int>(random() % (type == 1 ? 256 : 4096));
      fb[i] = static_cast<BYTE>(f[i]), sb[i] = static_cast<BYTE>(s[i]);
      fw[i] = static_cast<WORD>(f[i]), sw[i] = static_cast<WORD>(s[i]);
    }
    const uint32_t j = random() % 0x8001, k = random() % 0x8001;
    // k is the share of the first row and j that of sample k, both with 0x8000 as 1. For j =
    // 0x6000 and k = 0x2000 the weights are 3072, 1024, 9216 and 3072; they add up to 16384, and
    // the first row has 4096 of it, a quarter.
    const uint16_t w[4] = {static_cast<uint16_t>((j * k) >> 16), static_cast<uint16_t>((k * (0x8000 - j)) >> 16),
                           static_cast<uint16_t>((j * (0x8000 - k)) >> 16),
                           static_cast<uint16_t>(((0x8000 - j) * (0x8000 - k)) >> 16)};
    const PackedWeights weights = MakePackedWeights(w);
    for (PackedLaneMode mode : {kTransparencyBias, kMaximumSample}) {
      for (int start = 0; start < count - 1; start += 8) {
        const int n = count - 1 - start < 8 ? count - 1 - start : 8;
        uint16_t lanes[8];
        InterpolateLanes(lanes, type == 1 ? static_cast<const void*>(fb.data()) : fw.data(),
                         type == 1 ? static_cast<const void*>(sb.data()) : sw.data(), start, n, type, weights, mode);
        // The model multiplies by weights.w, the weights as packed, so this compares the lane
        // arithmetic and not the packing. Lanes from n on are not looked at.
        for (int l = 0; l < n; ++l)
          ASSERT_EQ(lanes[l], ModelLane(f, s, start + l, type, weights.w, mode)) << trial << " " << start + l;
      }
    }
  }
}

// One sample and the ramp it goes through. The type is 1 for bytes and 2 for 12-bit words;
// intensity is the expected biased lane, and alpha the expected opacity on a scale where an offset
// of 0.5 is 512.
struct RampCase {
  const char* name;
  double offset, ascent, maximum;
  int type, sample;
  uint16_t intensity, alpha;
};

TEST(PackedLanes, TheOpacityRampsEdgeCases) {
  const RampCase cases[] = {
      {"full-scale byte", 0, 1, 1, 1, 255, 16354, 1022},
      {"full-scale 12-bit", 0, 1, 1, 2, 4095, 16380, 1023},
      {"zero byte still has some opacity", 0, 1, 1, 1, 0, 35, 2},
      {"maximum 0 is transparent", 0, 1, 0, 1, 255, 16354, 0},
      {"offset 0.5 under a maximum of 0.75", 0.5, 1, 0.75, 1, 0, 35, 514},
      {"offset at the maximum: the ramp saturates at it", 0.5, 1, 0.5, 1, 0, 35, 512},
  };
  for (const RampCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A lane reads sample k + 1 even where its weight is 0, so a single lane needs two samples.
    const BYTE b[2] = {static_cast<BYTE>(c.sample), static_cast<BYTE>(c.sample)};
    const WORD w[2] = {static_cast<WORD>(c.sample), static_cast<WORD>(c.sample)};
    const uint16_t on[4] = {0x4000, 0, 0, 0};
    // OpacityLanes is given no count, so both arrays span a whole group of eight, with the seven
    // unused lanes at zero.
    uint16_t lanes[8] = {0}, alpha[8] = {0};
    InterpolateLanes(lanes, c.type == 1 ? static_cast<const void*>(b) : w, c.type == 1 ? static_cast<const void*>(b) : w,
                     0, 1, c.type, MakePackedWeights(on), kTransparencyBias);
    EXPECT_EQ(lanes[0], c.intensity);
    // With ascent 1 the lane adds a sixteenth of itself to the offset: 16354 gives 1022, and 35
    // under an offset of 0.5 gives 512 + 2 = 514. The maximum then caps the result.
    OpacityLanes(alpha, lanes, CTransparencyRendererMmx::MakeOpacityRamp(c.offset, c.ascent, c.maximum));
    EXPECT_EQ(alpha[0], c.alpha);
  }
}

TEST(PackedLanes, MaximumSamplesSitOnTheSampleAndRespectTheThresholds) {
  const uint16_t on[4] = {0x4000, 0, 0, 0};
  // Each byte must come back exactly, which depends on the shifts rounding down. Byte 100 is -28
  // after the bias, 0xE4E4 = -6940 as a word, -1735 after the weight and -28 after the shift by 6,
  // so 100 again; rounding toward zero would give 101.
  for (int value = 0; value < 256; ++value) {
    const BYTE row[2] = {static_cast<BYTE>(value), 0};
    uint16_t lane = 0;
    InterpolateLanes(&lane, row, row, 0, 1, 1, MakePackedWeights(on), kMaximumSample);
    ASSERT_EQ(lane, value);
  }
  const WORD full[2] = {4095, 4095};
  uint16_t lane = 0;
  InterpolateLanes(&lane, full, full, 0, 1, 2, MakePackedWeights(on), kMaximumSample);
  EXPECT_EQ(lane, 255);
  BYTE maxima[3] = {100, 100, 100};
  const uint16_t lanes[3] = {100, 150, 250};
  // A lane replaces the stored maximum only if it is larger and lies within the thresholds: 100
  // ties, 150 rises, and 250 is larger but over 200.
  MaximumLanes(maxima, lanes, 3, 0, 200);
  EXPECT_EQ(maxima[0], 100);
  EXPECT_EQ(maxima[1], 150);
  EXPECT_EQ(maxima[2], 100);  // above the upper threshold
  MaximumLanes(maxima, lanes, 3, 201, 200);  // lower above upper: nothing rises
  EXPECT_EQ(maxima[1], 150);
}

TEST(PackedLanes, ACompositedSampleLiesInFrontOfTheAccumulatedOnes) {
  const uint16_t lanes[2] = {16354, 8000};
  // Transmittance starts at 0x4000, nothing absorbed yet, and intensity at black.
  WORD intensity[2] = {0, 0}, transmittance[2] = {0x4000, 0x4000};
  const auto ramp = CTransparencyRendererMmx::MakeOpacityRamp(0, 1, 1);
  CompositeLanes(intensity, transmittance, lanes, 2, ramp);
  // alpha 1022: t = 2; C = ((0 * 2) >> 16 + (16354 * 1022) >> 16) << 6
  EXPECT_EQ(intensity[0], static_cast<WORD>(((16354 * 1022) >> 16) << 6));
  // The first lane is almost opaque, and the product 32768 >> 16 is 0, so nothing behind it shows.
  // The lane of 8000 has about half the opacity and must let more through.
  EXPECT_EQ(transmittance[0], static_cast<WORD>(((0x4000 * 2) >> 16) << 6));
  EXPECT_GT(transmittance[1], transmittance[0]);
}

// y0 and y1 are the image heights of the two sample rows, and x0 is the image column where sample
// 0 falls. The pair lands on the whole row between the heights, at the first whole column from x0
// on.
struct PlaceCase {
  const char* name;
  double y0, y1, x0;
  bool placed;
  int row, column;
  double firstWeight, sampleWeight;  // of the first row, of sample k
};

TEST(PackedLanes, TheRowPairGeometryPlacesPairsOnTheirRow) {
  // In the second case row 4 lies 0.75 from the first sample row and 0.25 from the second, so the
  // first weighs 0.25; column 3 lies half a sample past 2.5, so sample k weighs 0.5.
  const PlaceCase cases[] = {
      {"first point on a row", 3.0, 4.0, 2.0, true, 3, 2, 1.0, 1.0},
      {"between rows", 3.25, 4.25, 2.5, true, 4, 3, 0.25, 0.5},
      {"second row above", 4.25, 3.25, 2.0, true, 4, 2, 0.75, 1.0},
      {"more than a row apart", 3.25, 5.5, 0, false, 0, 0, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Deriving from the renderer gives access to its row coefficients. Element 3 is the offset and
    // element 1 the step for the second coordinate, which the call below takes from 0 to 1, so the
    // heights come out as y0 and y1.
    struct Geometry : CTransparencyRendererMmx {
      void Set(double x0, double y0, double y1) {
        m_rowX[0] = 0, m_rowX[1] = 0, m_rowX[2] = 0, m_rowX[3] = x0;
        m_rowY[0] = 0, m_rowY[1] = y1 - y0, m_rowY[2] = 0, m_rowY[3] = y0;
      }
    } g;
    g.Set(c.x0, c.y0, c.y1);
    CTransparencyRendererMmx::RowPair pair{};
    ASSERT_EQ(g.PlaceRowPair(0, 0, 0, 0, 1, 0, pair), c.placed);
    if (!c.placed) continue;
    EXPECT_EQ(pair.row, c.row);
    EXPECT_EQ(pair.column, c.column);
    // The tolerance is a little over three steps of 1/16384, which leaves room for weights cut to
    // whole numbers.
    EXPECT_NEAR((pair.w[0] + pair.w[1]) / 16384.0, c.firstWeight, 2e-4);
    EXPECT_NEAR((pair.w[0] + pair.w[2]) / 16384.0, c.sampleWeight, 2e-4);
  }
}

}  // namespace

namespace {

TEST(PackedLanes, WholeGroupsGiveWhatTheLaneFunctionsGive) {
  // One to three groups from a sample k of 0 to 3 on.
  std::mt19937 random(9);
  // The largest case starts at k = 3 and makes 24 lanes; the last is lane 26, which also reads
  // sample 27.
  constexpr int kSamples = 28;
  for (int trial = 0; trial < 200; ++trial) {
    const int type = trial % 2 ? 2 : 1;
    // Group count and start run through their twelve pairings every 12 trials; trial 7, for
    // instance, makes two groups from sample 2 on.
    const int groups = 1 + trial % 3, k = (trial / 3) % 4;
    std::vector<BYTE> fb(kSamples), sb(kSamples);
    std::vector<WORD> fw(kSamples), sw(kSamples);
    for (int i = 0; i < kSamples; ++i) {
      fb[i] = static_cast<BYTE>(random()), sb[i] = static_cast<BYTE>(random());
      fw[i] = static_cast<WORD>(random() % 4096), sw[i] = static_cast<WORD>(random() % 4096);
    }
    const void* f = type == 1 ? static_cast<const void*>(fb.data()) : fw.data();
    const void* s = type == 1 ? static_cast<const void*>(sb.data()) : sw.data();
    const uint32_t j = random() % 0x8001, q = random() % 0x8001;
    const uint16_t w[4] = {static_cast<uint16_t>((j * q) >> 16), static_cast<uint16_t>((q * (0x8000 - j)) >> 16),
                           static_cast<uint16_t>((j * (0x8000 - q)) >> 16),
                           static_cast<uint16_t>(((0x8000 - j) * (0x8000 - q)) >> 16)};
    const PackedWeights weights = MakePackedWeights(w);
    const int n = 8 * groups;
    std::vector<BYTE> maxGroup(n), maxLanes(n);
    // Both buffers start with the same random values, so lanes that must keep the old maximum are
    // compared too.
    for (int i = 0; i < n; ++i) maxGroup[i] = maxLanes[i] = static_cast<BYTE>(random());
    const int lower = static_cast<int>(random() % 128), upper = 128 + static_cast<int>(random() % 128);
    MaximumGroups(maxGroup.data(), f, s, k, groups, type, weights, lower, upper);
    uint16_t lanes[8];
    // Only the sample index is moved by k; the results start at element 0 of the buffer in both
    // ways of computing.
    for (int g = 0; g < groups; ++g) {
      InterpolateLanes(lanes, f, s, k + 8 * g, 8, type, weights, kMaximumSample);
      MaximumLanes(maxLanes.data() + 8 * g, lanes, 8, lower, upper);
    }
    ASSERT_EQ(maxGroup, maxLanes) << trial;
    std::vector<WORD> cg(n), tg(n), cl(n), tl(n);
    // Transmittance may reach 16384, its starting value, hence the modulus 16385.
    for (int i = 0; i < n; ++i) cg[i] = cl[i] = static_cast<WORD>(random() % 16384), tg[i] = tl[i] = static_cast<WORD>(random() % 16385);
    // Offsets run from 0 to 0.4. With ascent 1.5 the cap of 0.9 is reached within the sample
    // range, at 0.6 of it for offset 0 and at a third for offset 0.4, so both the slope and the
    // cap are in play.
    const OpacityRampLanes ramp = RampLanes(CTransparencyRendererMmx::MakeOpacityRamp(0.1 * (trial % 5), 1.5, 0.9));
    CompositeGroups(cg.data(), tg.data(), f, s, k, groups, type, weights, ramp);
    for (int g = 0; g < groups; ++g) {
      InterpolateLanes(lanes, f, s, k + 8 * g, 8, type, weights, kTransparencyBias);
      CompositeLanesOf(cl.data() + 8 * g, tl.data() + 8 * g, lanes, 8, ramp);
    }
    ASSERT_EQ(cg, cl) << trial;
    ASSERT_EQ(tg, tl) << trial;
  }
}

}  // namespace

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/MaximumProjectionRendererMmx.h"

namespace {

// A SIMD stage object with one 8-bit channel and a chosen placement.
template <class Object>
struct ClipStages : Object {
  // Must run before BeginProjection. Sample i then falls on image column i + x, and the sample
  // rows 0 and 1 on the heights y and y + rowStep.
  void Setup(double x, double y, double rowStep) {
    this->m_channelCount = 1;
    this->m_channelList.SetSize(1);
    *this->m_channelList.ElementAt(0) = 0;
    this->m_dataTypes.SetSize(1);
    *this->m_dataTypes.ElementAt(0) = 1;
    this->m_transformation.SetIdentity();
    this->m_transformation.SetElement(0, 3, x);
    this->m_transformation.SetElement(1, 1, rowStep);
    this->m_transformation.SetElement(1, 3, y);
  }
};

TEST(PackedLanes, RowPairsAndColumnsOutsideTheImageAreSkipped) {
  CRenderPropertyData settings;
  settings.SetLowerThreshold(0, 0.0);
  settings.SetUpperThreshold(0, 1.0);
  settings.SetBackgroundColor(0);
  std::vector<BYTE> first(20, 200), second(20, 200);
  const void* firstRows[1] = {first.data()};
  const void* secondRows[1] = {second.data()};
  struct Case {
    const char* name;
    double x, y, rowStep;
    int row;  // the row written, -1 for none
  };
  // The image has 3 rows of 10 columns. With x = -5 the 20 samples span columns -5 to 14, and the
  // ten that hit the image fill its row. The last case puts the rows at 0.5 and 3.0, too far apart
  // to interpolate between, so nothing is drawn.
  const Case cases[] = {
      {"columns cut on both sides", -5.0, 1.0, 1.0, 1},
      {"a pair below the image", 0.0, 7.0, 1.0, -1},
      {"a pair above the image", 0.0, -3.0, 1.0, -1},
      {"a row weight above 1", 0.0, 0.5, 2.5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipStages<CMaximumProjectionRendererMmx> maximum;
    maximum.Setup(c.x, c.y, c.rowStep);
    CTypedArray<DWORD> image;
    ASSERT_TRUE(image.Create(4, 2, 3, 10));
    ASSERT_EQ(maximum.BeginProjection(&image, &settings), S_OK);
    ASSERT_EQ(maximum.ProjectSlice(0, 0, 0, 0, 1, 0, firstRows, secondRows, 20), S_OK);
    ASSERT_EQ(maximum.FinishProjection(&image, &settings), S_OK);
    auto** rows = static_cast<DWORD**>(image.GetAccessRoot());
    // The top byte holds 255 minus the maximum: a sample of 200 leaves 55, and an untouched pixel
    // has 255.
    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 10; ++x) EXPECT_EQ(255 - static_cast<int>(rows[r][x] >> 24), r == c.row ? 200 : 0) << r << "," << x;

    ClipStages<CTransparencyRendererMmx> transparency;
    transparency.Setup(c.x, c.y, c.rowStep);
    ASSERT_EQ(transparency.BeginProjection(&image, &settings), S_OK);
    ASSERT_EQ(transparency.ProjectSlice(0, 0, 0, 0, 1, 0, firstRows, secondRows, 20), S_OK);
    ASSERT_EQ(transparency.FinishProjection(&image, &settings), S_OK);
    // The amount taken off the top byte depends on the opacity ramp, so only a drop below 255 is
    // checked.
    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 10; ++x) EXPECT_EQ(rows[r][x] >> 24 < 255, r == c.row) << r << "," << x;
  }
}

}  // namespace
