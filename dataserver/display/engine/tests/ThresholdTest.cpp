// Threshold classes, threshold areas, region means and row means against
// brute force over display values of random stores, with lookup tables.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using namespace enginetest;

namespace {

constexpr double kVoxel[3] = {0.2e-6, 0.3e-6, 0.7e-6};

class ThresholdTest : public ReportingTest {
 protected:
  // Runs after every test on the thread that made the calls, so an entry point that returns
  // without handing back its scratch slot shows up here, on refusals as well as on success.
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
  // Gives channel 1 a falling table and returns the display value of a raw sample.
  static std::vector<int> InstallTables(TestStore& s, int type) {
    s.store()->SetVoxelSize(kVoxel[0], kVoxel[1], kVoxel[2]);
    CChannelLookupTables* lut = nullptr;
    EXPECT_TRUE(s.store()->GetLookupTables(&lut) && lut);
    std::vector<BYTE> ramp(256);
    // The ramp falls from 255 at entry 0 to 128 at entry 255, and two neighbouring entries share a
    // value. Because it falls, a large raw sample gets a small display value, so code that
    // compared raw samples with the bounds would pick the wrong pixels.
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i / 2);
    EXPECT_TRUE(lut->SetCurveFromTable8(1, ramp.data()));
    std::vector<int> display(type == kImageType8Bit ? 256 : 4096);
    if (type == kImageType8Bit) {
      std::vector<BYTE> t(256);
      lut->GetTable8(1, t.data(), 0);
      display.assign(t.begin(), t.end());
    } else {
      std::vector<WORD> t(4096);
      lut->GetTable16(1, t.data(), 0);
      display.assign(t.begin(), t.end());
    }
    // Gives back the use that GetLookupTables handed out. The values have been copied into display
    // by then, so the returned vector does not depend on the tables.
    lut->DropUse();
    return display;
  }
  // The pair is put into the low bits by OR, so the mode must leave those bits zero, as 0x0D0 and
  // 0x120 do for pairs 0 to 11. The fixed positions are ordered x, y, z, time, like the dims
  // arrays of the tests.
  static void At(CDisplayParameters& p, int pair, DWORD mode, const int fixed[4]) {
    p.m_displayMode = static_cast<DWORD>(pair) | mode;
    p.m_sectionX = fixed[0], p.m_sectionY = fixed[1], p.m_sectionZ = fixed[2], p.m_timeIndex = fixed[3];
  }
  // Multiplies the voxel sizes of the two axes the section spans. The -1 for pairs with a time
  // axis is also the value the tests put into area before the call, so the checks hold whether the
  // call writes -1 or leaves the area alone.
  static double PixelArea(int pair) {
    switch (pair) {
      case 0: case 3: return kVoxel[0] * kVoxel[1];
      case 1: case 6: return kVoxel[0] * kVoxel[2];
      case 4: case 7: return kVoxel[1] * kVoxel[2];
      default: return -1;
    }
  }
};

TEST_F(ThresholdTest, AreasAndClassesFollowTheDisplayValuesOfEverySection) {
  // Ordered x, y, z, time, and all different, so that a section read along the wrong axis gets a
  // wrong width or height.
  const int dims[4] = {7, 6, 5, 3};
  const int fixed[4] = {3, 2, 4, 1};
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int type : {kImageType8Bit, kImageType12Bit})
      for (int pair = 0; pair < 12; ++pair) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type << " pair " << pair);
        TestStore s(2, dims[3], dims[2], dims[1], dims[0], type, mode, 100 + pair);
        const std::vector<int> display = InstallTables(s, type);
        const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
        const int low = type == kImageType8Bit ? 150 : 2400, high = type == kImageType8Bit ? 220 : 3500;
        CDisplayParameters p;
        At(p, pair, 0x0D0, fixed);
        // The area measurement takes its bounds from entries 2 and 3 whatever the channel: here
        // channel 1 is measured, in the next test channel 0. The range indicator further down
        // reads the bounds set per channel instead.
        p.m_defaultRange[2] = low, p.m_defaultRange[3] = high;
        CRowBuffer combined, classes, region;
        ASSERT_EQ(region.Resize(W, H, 1, TRUE), 1);
        std::mt19937 rng(pair);
        for (int r = 0; r < H; ++r)
          for (int x = 0; x < W; ++x) region.GetRow(r)[x] = rng() % 3 ? 0x00 : 0xFF;
        double area = -1, deviation = -1, mean = -1;
        ASSERT_EQ(MeasureThresholdArea(&combined, &classes, &region, &p, s.store(), 1, &area, &deviation, &mean, FALSE),
                  1);
        double n = 0, sum = 0, squares = 0;
        for (int r = 0; r < H; ++r)
          for (int x = 0; x < W; ++x) {
            const int v = display[s.SectionSample(1, pair, r, x, fixed)];
            // Both bounds belong to the counted range: in 8 bits a display value of 150 or 220
            // gets class 0, 149 gets 0xFD and 221 gets 0xFE.
            const BYTE c = v < low ? 0xFD : v > high ? 0xFE : 0;
            ASSERT_EQ(classes.GetRow(r)[x], c) << x << "," << r;
            ASSERT_EQ(combined.GetRow(r)[x], c | region.GetRow(r)[x]);
            if (!c && !region.GetRow(r)[x]) ++n, sum += v, squares += double(v) * v;
          }
        // The deviation below divides by n - 1, so at least two counted pixels are needed.
        ASSERT_GT(n, 1);
        EXPECT_DOUBLE_EQ(mean, sum / n);
        // This is the sample deviation computed from the sum and the sum of squares, with the
        // fraction cut off. Since the result is a whole number, it can be compared exactly.
        EXPECT_EQ(deviation, std::trunc(std::sqrt((squares - sum * sum / n) / (n - 1))));
        if (PixelArea(pair) > 0)
          EXPECT_DOUBLE_EQ(area, n * PixelArea(pair));
        else
          EXPECT_EQ(area, -1) << "no area for sections with a time axis";

        // The same section and bounds go through the range indicator, which has its own codes: 255
        // below the range and 254 above it, against 0xFD and 0xFE in the classes.
        p.m_displayMode = static_cast<DWORD>(pair) | 0x120;
        p.SetRangeFirst(1, low), p.SetRangeLast(1, high);
        CRowBuffer marks;
        ASSERT_EQ(ComputeRangeIndicator(&marks, &p, s.store(), 1, FALSE), 1);
        ASSERT_EQ(marks.GetColumns(), W);
        ASSERT_EQ(marks.GetRows(), H);
        for (int r = 0; r < H; ++r)
          for (int x = 0; x < W; ++x) {
            const int v = display[s.SectionSample(1, pair, r, x, fixed)];
            ASSERT_EQ(marks.GetRow(r)[x], v < low ? 255 : v > high ? 254 : 0) << x << "," << r;
          }
      }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(ThresholdTest, DeviationsAreWholeNumbersAndEmptyRegionsGiveZeros) {
  // The values form one row of 8-bit samples. The deviation of 10 and 13 comes from squares 269
  // less 23 * 23 / 2 = 264.5, which leaves 4.5 over n - 1 = 1, and its root 2.12 is cut to 2. With
  // one counted pixel n - 1 is 0, and with none n is 0 as well; both must give 0 and not a
  // division by zero.
  struct Case {
    std::vector<BYTE> values;
    int low, high;
    double count, mean, deviation;
  } cases[] = {
      {{10, 13}, 0, 2147483647, 2, 11.5, 2},  // 2.12 truncated
      {{10, 200}, 0, 100, 1, 10, 0},          // one counted pixel
      {{10, 13}, 50, 60, 0, 0, 0},            // nothing within the bounds
  };
  for (const Case& k : cases) {
    CImageDataStore* store = new CImageDataStore;
    const int type = kImageType8Bit;
    ASSERT_EQ(store->Allocate(1, 1, 1, 1, 2, &type, kStorageMemory, nullptr), 1);
    store->WriteLine(0, 0, 0, 0, 2, kImageType8Bit, k.values.data());
    // Voxels of size 1 make the area equal to the number of counted pixels.
    store->SetVoxelSize(1, 1, 1);
    CDisplayParameters p;
    p.m_displayMode = 0x0D0;
    p.m_defaultRange[2] = k.low, p.m_defaultRange[3] = k.high;
    // The region is passed without a size, and the first case still counts both pixels: an empty
    // region excludes nothing.
    CRowBuffer a, b, region;
    double area = -1, deviation = -1, mean = -1;
    ASSERT_EQ(MeasureThresholdArea(&a, &b, &region, &p, store, 0, &area, &deviation, &mean, FALSE), 1);
    EXPECT_EQ(area, k.count);
    EXPECT_EQ(mean, k.mean);
    EXPECT_EQ(deviation, k.deviation);
    store->Release();
  }
}

// Planes 2 to 9 are requested from a stack of six. For pair 0 the sums run over planes 2 to 5, for
// every other pair over plane 2 alone.
TEST_F(ThresholdTest, RegionMeansSumThePlaneRangeOfXySectionsOnly) {
  const int dims[4] = {9, 8, 6, 2};
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int type : {kImageType8Bit, kImageType12Bit})
      for (int pair : {0, 1, 2, 3, 4, 7, 10}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type << " pair " << pair);
        TestStore s(2, dims[3], dims[2], dims[1], dims[0], type, mode, 120 + pair);
        const std::vector<int> display = InstallTables(s, type);
        const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
        // The rectangle overhangs the section by two columns on the left, three on the right and
        // one row at the bottom. For pair 0, with 9 x 8 pixels, it spans columns -2 to 11 and rows
        // 1 to 8, of which columns 0 to 8 and rows 1 to 7 exist.
        const int left = -2, top = 1, right = W + 3, bottom = H + 1, width = right - left;
        // The mask covers the rectangle and not the section, so its bits are addressed relative to
        // left and top: pixel (0, 1) is bit 2 of mask row 0.
        const auto mask = RandomBitMask(width, bottom - top, 9 + pair);
        const int low = type == kImageType8Bit ? 140 : 2300;
        CDisplayParameters p;
        p.m_displayMode = static_cast<DWORD>(pair);
        p.SetRangeFirst(1, low);
        double mean = -1, area = -1;
        ASSERT_EQ(MeasureRegionMean(&p, s.store(), 1, 1, 2, 9, mask.data(), left, top, right, bottom, &mean, &area,
                                    FALSE),
                  1);
        // Count and sum run on across the planes. The mean therefore weights each pixel equally,
        // and the area is that of the counted pixels of all planes together.
        double n = 0, sum = 0;
        const int lastPlane = pair == 0 ? dims[2] - 1 : 2;  // planes beyond the last are clamped
        for (int z = 2; z <= lastPlane; ++z) {
          const int fixed[4] = {0, 0, z, 1};
          for (int r = std::max(top, 0); r < std::min(bottom, H); ++r)
            for (int x = 0; x < W; ++x) {
              const int v = display[s.SectionSample(1, pair, r, x, fixed)];
              if (MaskBit(mask, width, x - left, r - top) && v >= low) ++n, sum += v;
            }
        }
        ASSERT_GT(n, 0);
        EXPECT_DOUBLE_EQ(mean, sum / n);
        if (PixelArea(pair) > 0)
          EXPECT_DOUBLE_EQ(area, n * PixelArea(pair));
        else
          EXPECT_EQ(area, -1);
      }
}

TEST_F(ThresholdTest, RowMeansCountEachRowOfTheRectangle) {
  const int dims[4] = {9, 8, 6, 2};
  for (int type : {kImageType8Bit, kImageType12Bit})
    for (int pair : {0, 2, 4, 6, 9}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " pair " << pair);
      TestStore s(2, dims[3], dims[2], dims[1], dims[0], type, kStorageSwap, 140 + pair);
      const std::vector<int> display = InstallTables(s, type);
      const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
      const int low = type == kImageType8Bit ? 160 : 2600, high = type == kImageType8Bit ? 240 : 3900;
      CDisplayParameters p;
      p.m_displayMode = static_cast<DWORD>(pair);
      p.SetRangeFirst(1, low), p.SetRangeLast(1, high);
      // One column is left out at each end so that the horizontal limits are tested. Pair 9 has
      // the two time points as its columns, and trimming those would leave an empty rectangle, so
      // it keeps the full width.
      const int left = W > 2 ? 1 : 0, top = 0, right = W > 2 ? W - 1 : W, bottom = H;
      // One entry per row of the rectangle, starting at top. The -1 shows up any row the call does
      // not write.
      std::vector<double> lengths(bottom - top, -1), means(bottom - top, -1);
      ASSERT_EQ(ComputeRowMeans(&p, s.store(), 1, 1, 3, left, top, right, bottom, lengths.data(), means.data(), FALSE),
                1);
      // Three consecutive pairs share the axis their rows run along: x, y, z, then time, where the
      // size 1 makes the length a plain count of time points.
      const double size = pair <= 2 ? kVoxel[0] : pair <= 5 ? kVoxel[1] : pair <= 8 ? kVoxel[2] : 1.0;
      const int fixed[4] = {0, 0, 3, 1};
      for (int r = top; r < bottom; ++r) {
        double n = 0, sum = 0;
        for (int x = left; x < right; ++x) {
          const int v = display[s.SectionSample(1, pair, r, x, fixed)];
          if (v >= low && v <= high) ++n, sum += v;
        }
        EXPECT_DOUBLE_EQ(lengths[r - top], n * size) << "row " << r;
        // A row without a pixel in the range has length 0 and mean 0.
        EXPECT_DOUBLE_EQ(means[r - top], n ? sum / n : 0) << "row " << r;
      }
    }
}

// The sum of one row is 5000 * 255 = 1275000, while 20 bits end at 1048575, which 4112 such pixels
// still fit into. A sum that ran over into its count would change both the mean and the area.
TEST_F(ThresholdTest, WideEightBitRowsKeepTheirSumsApartFromTheirCounts) {
  // 5000 pixels of 255 exceed the 20 bits of a packed value sum.
  const int width = 5000;
  CImageDataStore* store = new CImageDataStore;
  const int type = kImageType8Bit;
  ASSERT_EQ(store->Allocate(1, 1, 1, 2, width, &type, kStorageMemory, nullptr), 1);
  std::vector<BYTE> line(width, 255);
  store->WriteLine(0, 0, 0, 0, width, kImageType8Bit, line.data());
  store->WriteLine(0, 0, 0, 1, width, kImageType8Bit, line.data());
  store->SetVoxelSize(1, 1, 1);
  CDisplayParameters p;
  // Mask rows are padded to 32 bits: 5000 columns take 157 words, or 628 bytes, for each of the
  // two rows.
  const std::vector<BYTE> mask((width + 31) / 32 * 4 * 2, 0xFF);
  double mean = 0, area = 0;
  ASSERT_EQ(MeasureRegionMean(&p, store, 0, 0, 0, 0, mask.data(), 0, 0, width, 2, &mean, &area, FALSE), 1);
  EXPECT_EQ(area, 2.0 * width);
  EXPECT_EQ(mean, 255.0);
  double lengths[2] = {}, means[2] = {};
  ASSERT_EQ(ComputeRowMeans(&p, store, 0, 0, 0, 0, 0, width, 2, lengths, means, FALSE), 1);
  EXPECT_EQ(lengths[0], width);
  EXPECT_EQ(means[1], 255.0);
  store->Release();
}

TEST_F(ThresholdTest, BadRequestsReportOnceAndLeaveTheStoreUnlocked) {
  // Two channels, one time point, two planes, four lines and five samples: channel 2, time 1,
  // plane 2 and a right edge of 6 each lie just one past the end.
  TestStore s(2, 1, 2, 4, 5, kImageType8Bit, kStorageMemory, 150);
  const std::vector<BYTE> mask(16, 0xFF);
  CDisplayParameters p;
  CRowBuffer a, b, c;
  double v = 0, lengths[4];
  struct Case {
    const char* what;
    std::function<int()> call;
  } cases[] = {
      {"range indicator in mode 0x000", [&] { return ComputeRangeIndicator(&a, &p, s.store(), 0, FALSE); }},
      {"area in mode 0x000", [&] { return MeasureThresholdArea(&a, &b, &c, &p, s.store(), 0, &v, &v, &v, FALSE); }},
      {"region mean without mask",
       [&] { return MeasureRegionMean(&p, s.store(), 0, 0, 0, 1, nullptr, 0, 0, 5, 4, &v, &v, FALSE); }},
      {"region mean of channel 2",
       [&] { return MeasureRegionMean(&p, s.store(), 2, 0, 0, 1, mask.data(), 0, 0, 5, 4, &v, &v, FALSE); }},
      {"region mean at time 1",
       [&] { return MeasureRegionMean(&p, s.store(), 0, 1, 0, 1, mask.data(), 0, 0, 5, 4, &v, &v, FALSE); }},
      {"row means beyond the section",
       [&] { return ComputeRowMeans(&p, s.store(), 0, 0, 0, 0, 0, 6, 4, lengths, lengths, FALSE); }},
      {"row means of plane 2",
       [&] { return ComputeRowMeans(&p, s.store(), 0, 0, 2, 0, 0, 5, 4, lengths, lengths, FALSE); }},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.call(), 0) << k.what;
    // Taken inside the loop, so that each refusal is held to exactly one message of its own.
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << k.what;
    EXPECT_EQ(calls[0].text, "Invalid parameter on painting image.") << k.what;
    EXPECT_TRUE(StoreUnlocked(s.store())) << k.what;
  }
}

}  // namespace
