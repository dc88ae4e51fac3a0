// The colocalisation map and the two-channel threshold mask against direct
// reads of random stores whose pair channels differ in width.
#include <gtest/gtest.h>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using namespace enginetest;

namespace {

// Recomputes both two-channel images from raw samples and compares them pixel by pixel. Install
// gives the store known falling curves and keeps copies of the resulting tables; a test then reads
// each sample through SectionSample, sends it through those copies and applies the pair rule
// itself. The stores mix a 12-bit channel with 8-bit ones and are run in memory and swap mode. The
// last test covers refused input. After each test no scratch slot may be busy.
class ColocalisationTest : public ReportingTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
  // Falling tables for channels 0 and 2; their outputs per raw sample:
  // 12-bit (or 8-bit) display values and 8-bit display values.
  struct Tables {
    std::vector<int> display[3], bytes[3];
  };
  // Sets the curves before reading the tables back, so the copies hold what the image functions
  // should see. Channel 1 keeps the curve it came with.
  static Tables Install(TestStore& s) {
    CChannelLookupTables* lut = nullptr;
    EXPECT_TRUE(s.store()->GetLookupTables(&lut) && lut);
    std::vector<BYTE> ramp(256);
    // The ramp falls from 255 to 170 and gives three neighbouring inputs the same output, so using
    // raw samples in place of display values shows up.
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i / 3);
    lut->SetCurveFromTable8(0, ramp.data());
    lut->SetCurveFromTable8(2, ramp.data());
    Tables t;
    for (int c = 0; c < 3; ++c) {
      if (s.geometry().GetChannelDataType(c) == kImageType8Bit) {
        std::vector<BYTE> b(256);
        lut->GetTable8(c, b.data(), 0);
        // An 8-bit channel has one output width, so the same table serves as display and byte
        // values.
        t.display[c].assign(b.begin(), b.end());
        t.bytes[c] = t.display[c];
      } else {
        std::vector<WORD> w(4096);
        std::vector<BYTE> b(4096);
        // A 12-bit channel needs two tables over 4096 inputs: 12-bit outputs for the map and 8-bit
        // outputs for the threshold mask.
        lut->GetTable16(c, w.data(), 0);
        lut->GetTable12(c, b.data(), 0);
        t.display[c].assign(w.begin(), w.end());
        t.bytes[c].assign(b.begin(), b.end());
      }
    }
    // Gives back the use obtained from GetLookupTables; the returned vectors are copies and do not
    // depend on it.
    lut->DropUse();
    return t;
  }
};

TEST_F(ColocalisationTest, MapsLookUpTheRegionAtEachValuePair) {
  // Sizes in the order x, y, z, time, as kAxes indexes them; the store takes them in reverse. The
  // fixed position must stay below each size.
  const int dims[4] = {8, 6, 5, 3};
  const int fixed[4] = {1, 2, 3, 1};
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int pair : {0, 1, 5, 7, 11}) {
      TestStore s({kImageType12Bit, kImageType8Bit, kImageType8Bit}, dims[3], dims[2], dims[1], dims[0], mode,
                  220 + pair);
      const Tables t = Install(s);
      const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
      CRowBuffer region;
      ASSERT_EQ(region.Resize(256, 256, 1, TRUE), 1);
      std::mt19937 rng(pair);
      for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c) region.GetRow(r)[c] = static_cast<BYTE>(rng() % 2 ? 0x00 : 0x5A);
      struct Case {
        // Thresholds belong to the first and second channel of the pair, not to fixed channels.
        // With the pair swapped, 3000 applies to the 8-bit channel 2, which cannot reach it, so
        // the whole map must be 0xFF.
        int threshold1, threshold2, invert;
      } cases[] = {{0, 0, 0}, {0, 0, 1}, {3000, 200, 0}, {1, 0, 0}};
      for (const Case& k : cases)
        for (int swapPair : {0, 1}) {
          SCOPED_TRACE(testing::Message() << "mode " << mode << " pair " << pair << " thresholds " << k.threshold1
                                          << "/" << k.threshold2 << " invert " << k.invert << " swap " << swapPair);
          CDisplayParameters p, second;
          // The low bits of the mode carry the axis pair.
          p.m_displayMode = static_cast<DWORD>(pair) | 0x100;
          p.m_sectionX = fixed[0], p.m_sectionY = fixed[1], p.m_sectionZ = fixed[2], p.m_timeIndex = fixed[3];
          // Swapping puts the 12-bit channel on the other region axis, so both widths are tried as
          // column and as row.
          const int c1 = swapPair ? 2 : 0, c2 = swapPair ? 0 : 2;
          p.m_words[0] = c1, p.m_words[1] = c2;
          // This entry acts as the invert switch of the map.
          p.m_defaultRange[1] = k.invert;
          CRowBuffer out;
          ASSERT_EQ(ComputeColocalisationMap(&out, &region, &p, &second, s.store(), k.threshold1, k.threshold2, FALSE),
                    1);
          EXPECT_TRUE(out.IsValid());
          ASSERT_EQ(out.GetColumns(), W);
          ASSERT_EQ(out.GetRows(), H);
          // Region positions have 8 bits, so a 12-bit display value drops its low four: 3000
          // becomes 187.
          auto column = [&](int c, int v) { return s.geometry().GetChannelDataType(c) == kImageType8Bit ? v : v >> 4; };
          for (int r = 0; r < H; ++r)
            for (int x = 0; x < W; ++x) {
              const int p1 = t.display[c1][s.SectionSample(c1, pair, r, x, fixed)];
              const int q2 = t.display[c2][s.SectionSample(c2, pair, r, x, fixed)];
              // The first channel picks the column, and the second picks the row counted from the
              // bottom: a second value of 200 reads row 55.
              BYTE want = region.GetRow(255 - column(c2, q2))[column(c1, p1)];
              // The comparison uses the full display values, not the 8-bit positions. One channel
              // below its threshold is enough to give 0xFF.
              if ((k.threshold1 > 0 || k.threshold2 > 0) && (p1 < k.threshold1 || q2 < k.threshold2)) want = 0xFF;
              if (k.invert) want = static_cast<BYTE>(~want);
              ASSERT_EQ(out.GetRow(r)[x], want) << x << "," << r;
            }
        }
    }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// Each channel contributes its own bit pattern, 191 for the first and 127 for the second; where
// both reach their thresholds the OR gives 255.
TEST_F(ColocalisationTest, ThresholdMasksMarkEachChannelReachingItsThreshold) {
  const int dims[4] = {9, 7, 4, 2};
  const int fixed[4] = {4, 3, 2, 1};
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int pair = 0; pair < 12; ++pair) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " pair " << pair);
      TestStore s({kImageType12Bit, kImageType8Bit, kImageType8Bit}, dims[3], dims[2], dims[1], dims[0], mode,
                  240 + pair);
      const Tables t = Install(s);
      CDisplayParameters p;
      // The low bits again name the axis pair, and all twelve are run.
      p.m_displayMode = static_cast<DWORD>(pair) | 0x0B0;
      p.m_sectionX = fixed[0], p.m_sectionY = fixed[1], p.m_sectionZ = fixed[2], p.m_timeIndex = fixed[3];
      p.m_words[0] = 0, p.m_words[1] = 2;
      CRowBuffer out;
      ASSERT_EQ(ComputeThresholdImage(&out, &p, s.store(), 220, 240, FALSE), 1);
      EXPECT_TRUE(out.IsValid());
      const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
      int seen[256] = {};
      for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
          // The mask compares 8-bit display values even for the 12-bit channel, hence bytes and
          // not display.
          const int a = t.bytes[0][s.SectionSample(0, pair, r, x, fixed)] >= 220 ? 191 : 0;
          // The curve falls, so low samples pass: the ramp is 240 at 47 and 239 at 48.
          const int b = t.bytes[2][s.SectionSample(2, pair, r, x, fixed)] >= 240 ? 127 : 0;
          ASSERT_EQ(out.GetRow(r)[x], a | b) << x << "," << r;
          ++seen[a | b];
        }
      EXPECT_GT(seen[0] + seen[127] + seen[191] + seen[255], 0);
    }
}

TEST_F(ColocalisationTest, BadPairChannelsAndRecordsReportOnce) {
  TestStore s(2, 1, 2, 3, 4, kImageType8Bit, kStorageMemory, 250);
  CDisplayParameters p, second;
  CRowBuffer out, region;
  p.m_words[1] = 2;  // beyond the channels
  EXPECT_EQ(ComputeColocalisationMap(&out, &region, &p, &second, s.store(), 0, 0, FALSE), 0);
  EXPECT_EQ(ComputeThresholdImage(&out, &p, s.store(), 0, 0, FALSE), 0);
  p.m_words[1] = 1;
  EXPECT_EQ(ComputeColocalisationMap(&out, &region, &p, nullptr, s.store(), 0, 0, FALSE), 0) << "second record";
  // The store has two sections, 0 and 1, so this position lies just past the end.
  p.m_sectionZ = 2;
  EXPECT_EQ(ComputeThresholdImage(&out, &p, s.store(), 0, 0, FALSE), 0) << "hot spot";
  const auto calls = yrel::platform::TakeUiCalls();
  // Four refused calls leave four messages, one each.
  ASSERT_EQ(calls.size(), 4u);
  for (const auto& c : calls) EXPECT_EQ(c.text, "Invalid parameter on painting image.");
  EXPECT_FALSE(out.IsValid());
  // A refusal must not leave the store locked.
  EXPECT_TRUE(StoreUnlocked(s.store()));
}

}  // namespace
