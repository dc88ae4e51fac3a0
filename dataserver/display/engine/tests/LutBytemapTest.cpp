// Byte maps of sections through the shifted display table, against direct
// reads of random stores, with every mirroring and row order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using namespace enginetest;

namespace {

// Compares the byte maps of ExtractPlaneThroughTable with a direct lookup of the fixture's samples
// in the channel's display table. InstallTable gives channel 0 a falling curve and reads the
// resulting table back, and the tests index that copy by the raw sample less the shift. They cover
// all twelve axis pairs with reversed axes, shifts outside the table, and swapped stores with bad
// arguments. Each map handed out belongs to the test, which frees it, and no scratch pool slot of
// the thread may stay busy afterwards.
class LutBytemapTest : public ReportingTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
  // A falling table for channel 0; its 8-bit output per raw sample.
  static std::vector<int> InstallTable(CImageDataStore* store, int type) {
    CChannelLookupTables* lut = nullptr;
    EXPECT_TRUE(store->GetLookupTables(&lut) && lut);
    std::vector<BYTE> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i);
    lut->SetCurveFromTable8(0, ramp.data());
    // One output byte per possible raw sample, so the buffer must match the depth: 256 entries for
    // 8 bits, 4096 for 12.
    std::vector<BYTE> out(type == kImageType8Bit ? 256 : 4096);
    type == kImageType8Bit ? lut->GetTable8(0, out.data(), 0) : lut->GetTable12(0, out.data(), 0);
    // Gives back the use taken by GetLookupTables; the curve stays in effect for the extraction
    // that follows.
    lut->DropUse();
    return {out.begin(), out.end()};
  }
};

TEST_F(LutBytemapTest, SectionsPassThroughTheTableMirroredAndOrderedByTheReverseFlags) {
  // Four different lengths make swapped axes show up in the width or height.
  const int dims[4] = {7, 5, 4, 3};
  const int fixed[4] = {2, 3, 1, 2};
  for (int type : {kImageType8Bit, kImageType12Bit})
    for (int pair = 0; pair < 12; ++pair)
      for (int flags = 0; flags < 16; flags += 5) {
        SCOPED_TRACE(testing::Message() << "type " << type << " pair " << pair << " flags " << flags);
        TestStore s(1, dims[3], dims[2], dims[1], dims[0], type, kStorageMemory, 160 + pair);
        const std::vector<int> table = InstallTable(s.store(), type);
        CDisplayParameters p;
        p.m_displayMode = static_cast<DWORD>(pair);
        // Here the field acts as one reverse flag per axis. The flag sets 0, 5, 10 and 15 reverse
        // no axis, axes 0 and 2, axes 1 and 3, or all four. Pair {0, 1} thus sees each direction
        // reversed alone and together.
        for (int a = 0; a < 4; ++a) p.m_axisGroupZoom[a] = (flags >> a) & 1;
        const int shift = 3;
        BYTE* map = nullptr;
        int w = 0, h = 0;
        ASSERT_EQ(ExtractPlaneThroughTable(&map, &w, &h, &p, s.store(), 0, fixed[0], fixed[1], fixed[2], fixed[3],
                                           shift, FALSE),
                  1);
        const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        const bool mirror = (flags >> kAxes[pair][0]) & 1, bottomUp = (flags >> kAxes[pair][1]) & 1;
        for (int r = 0; r < H; ++r)
          for (int c = 0; c < W; ++c) {
            // Mirroring changes which sample is read and bottom-up order changes which map row
            // holds it. With W = 7 and a reversed x axis, column 0 shows x = 6; with H = 5 and a
            // reversed y axis, section row 0 lands in map row 4.
            const int v = s.SectionSample(0, pair, r, mirror ? W - 1 - c : c, fixed);
            ASSERT_EQ(map[(bottomUp ? H - 1 - r : r) * W + c], table[std::max(v - shift, 0)]) << c << "," << r;
          }
        // The map is released with free, so the engine has to allocate it with malloc or its kin.
        std::free(map);
      }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(LutBytemapTest, ShiftsRepeatTheFirstEntryAndStopAtTheTableEnd) {
  // One line holding every 8-bit value.
  CImageDataStore* store = new CImageDataStore;
  const int type = kImageType8Bit;
  ASSERT_EQ(store->Allocate(1, 1, 1, 1, 256, &type, kStorageMemory, nullptr), 1);
  std::vector<BYTE> line(256);
  for (int i = 0; i < 256; ++i) line[i] = static_cast<BYTE>(i);
  store->WriteLine(0, 0, 0, 0, 256, kImageType8Bit, line.data());
  const std::vector<int> table = InstallTable(store, type);
  CDisplayParameters p;
  // The second number is the shift after limiting it to 0 to 255. Shift 10 sends values 0 to 10 to
  // entry 0 and value 255 to entry 245; shift 300 acts as 255, so every value gets entry 0; a
  // negative shift acts as 0.
  struct Case {
    int shift;
    int limited;
  } cases[] = {{10, 10}, {300, 255}, {-4, 0}, {0, 0}};
  for (const Case& k : cases) {
    BYTE* map = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(ExtractPlaneThroughTable(&map, &w, &h, &p, store, 0, 0, 0, 0, 0, k.shift, FALSE), 1);
    for (int v = 0; v < 256; ++v)
      ASSERT_EQ(map[v], table[std::max(v - k.limited, 0)]) << "shift " << k.shift << " value " << v;
    std::free(map);
  }
  store->Release();
}

TEST_F(LutBytemapTest, GatheredSectionsOfSwappedImagesAndBadPositionsFail) {
  TestStore s(1, 2, 3, 4, 5, kImageType8Bit, kStorageSwap, 170);
  CDisplayParameters p;
  for (int& reverse : p.m_axisGroupZoom) reverse = 0;
  int w = 0, h = 0;
  BYTE* map = nullptr;
  // These three pairs run along x, so each map row comes from a single stored line, which a
  // swapped store can deliver.
  for (int pair : {0, 1, 2}) {
    p.m_displayMode = static_cast<DWORD>(pair);
    ASSERT_EQ(ExtractPlaneThroughTable(&map, &w, &h, &p, s.store(), 0, 1, 1, 1, 1, 0, FALSE), 1) << pair;
    const int fixed[4] = {1, 1, 1, 1};
    // Index w + 2 is row 1, column 2. No curve was installed and the shift is 0, so the raw sample
    // itself is expected.
    EXPECT_EQ(map[w + 2], s.SectionSample(0, pair, 1, 2, fixed)) << "identity table, pair " << pair;
    std::free(map);
    // Cleared so that the null check after the refused YZ call tests what that call left, not a
    // freed pointer.
    map = nullptr;
  }
  p.m_displayMode = 4;  // YZ
  EXPECT_EQ(ExtractPlaneThroughTable(&map, &w, &h, &p, s.store(), 0, 1, 1, 1, 1, 0, FALSE), 0);
  EXPECT_EQ(map, nullptr);
  // Taking the calls also empties the record, so the later count covers just the two bad-argument
  // calls.
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "System is low on memory.");
  p.m_displayMode = 0;
  // Samples run from 0 to 4, so 5 is refused even though an XY section spans x and needs no fixed
  // position there.
  EXPECT_EQ(ExtractPlaneThroughTable(&map, &w, &h, &p, s.store(), 0, 5, 1, 1, 1, 0, FALSE), 0) << "X beyond";
  EXPECT_EQ(ExtractPlaneThroughTable(&map, nullptr, &h, &p, s.store(), 0, 1, 1, 1, 1, 0, FALSE), 0) << "no width";
  calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& c : calls) EXPECT_EQ(c.text, "Invalid parameter for profile calculation.");
  EXPECT_TRUE(StoreUnlocked(s.store()));
}

}  // namespace
