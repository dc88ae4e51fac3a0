// Edge images and contour lines of XY sections against brute force on
// random stores, in memory and swapped, and the steps the filter must meet.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using namespace enginetest;

namespace {

// Checks ComputeEdgeImage and ComputeContourLines by working out the expected pixels a second time
// from the samples a test wrote, then comparing them with what the engine produced. Random
// sections cover both storage modes and both sample depths, while small hand-made sections pin
// down single values that can be followed on paper. The last test passes input that must be
// refused and reads the reported messages in call order. After each test the calling thread's
// scratch pool must have no busy slot, so an engine call that keeps one fails the test that made
// it.
class EdgeContourTest : public ReportingTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
  // A one-plane store holding the given rows.
  static CImageDataStore* StoreOf(const std::vector<std::vector<int>>& rows, int type, int mode = kStorageMemory) {
    // The caller owns the store and must Release it. Rows must not be empty and must all be as
    // long as the first, because W comes from rows[0] and serves every WriteLine.
    auto* store = new CImageDataStore;
    const int W = static_cast<int>(rows[0].size());
    EXPECT_EQ(store->Allocate(1, 1, 1, static_cast<int>(rows.size()), W, &type, mode, nullptr), 1);
    for (size_t y = 0; y < rows.size(); ++y) {
      // Both widths are built and the type picks one. A value above 255 loses its high bits in the
      // byte copy, so the steps of 4000 and 4064 need a 12-bit store.
      std::vector<WORD> words(rows[y].begin(), rows[y].end());
      std::vector<BYTE> bytes(rows[y].begin(), rows[y].end());
      store->WriteLine(0, 0, 0, static_cast<int>(y), W, type,
                       type == kImageType8Bit ? static_cast<void*>(bytes.data()) : words.data());
    }
    return store;
  }
  // Takes the column before the row, while GetPixelValue takes the line before the sample.
  static int Value(CImageDataStore* store, int x, int y) {
    int v = -1;
    EXPECT_TRUE(store->GetPixelValue(v, 0, 0, 0, y, x));
    return v;
  }
};

TEST_F(EdgeContourTest, EdgeImagesTakeTheStrongestStepAroundEachPixel) {
  const int W = 9, H = 6;
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int in : {kImageType8Bit, kImageType12Bit})
      for (int out : {kImageType8Bit, kImageType12Bit}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " from " << in << " to " << out);
        TestStore s(1, 1, 1, H, W, in, mode, 180 + in);
        // The target starts with random samples of its own, so a pixel expected to be 0 has to be
        // written by the filter to pass.
        TestStore d(1, 1, 1, H, W, out, mode, 190);
        CDisplayParameters p;
        p.m_displayMode = 0;
        ASSERT_EQ(ComputeEdgeImage(s.store(), d.store(), &p, FALSE), 1);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            // Reads the fixture's own copy of the samples, which keeps the expectation independent
            // of how a swapped store is read back.
            auto at = [&](int dx, int dy) { return s.Sample(0, x + dx, y + dy, 0, 0); };
            long long D = 0;
            // D stays 0 on the border and wherever the centre sample is 0. The border tests come
            // first so that no neighbour outside the section is ever read.
            if (y > 0 && y < H - 1 && x > 0 && x < W - 1 && at(0, 0))
              D = std::max(10LL * std::max(std::abs(at(0, -1) - at(0, 1)), std::abs(at(1, 0) - at(-1, 0))),
                           7LL * std::max(std::abs(at(-1, -1) - at(1, 1)), std::abs(at(1, -1) - at(-1, 1))));
            const bool bytesIn = in == kImageType8Bit, bytesOut = out == kImageType8Bit;
            // D counts in tenths of a grey value, so the limits are ten times 254 and ten times
            // 4064, which is 254 * 16. Below them the division truncates: a lone diagonal
            // difference of 105 gives D = 735, stored from 8-bit input as 73 in 8 bits or 1176 in
            // 12 bits.
            const long long limit = bytesIn ? 2540 : 40640;
            const long long want = D >= limit ? (bytesOut ? 254 : 4064)
                                   : bytesIn  ? (bytesOut ? D / 10 : D * 16 / 10)
                                              : (bytesOut ? D / 160 : D / 10);
            ASSERT_EQ(d.Stored(0, x, y, 0, 0), want) << x << "," << y;
          }
      }
}

TEST_F(EdgeContourTest, StepsOfKnownHeightGiveTheirScaledValues) {
  // In "step beside" the centre is 100 with 0 on its left and 100 on its right, so D = 1000 gives
  // 100; one column to the left the centre itself is 0 and the result is 0. A 12-bit step of 4000
  // gives 40000 / 160 = 250. A single row has no lines above or below, yet its inner pixels still
  // get the horizontal difference, here 50 - 5 = 45, and only its end pixels are 0.
  struct Case {
    const char* what;
    std::vector<std::vector<int>> rows;
    int in, out;
    int x, y, want;
  } cases[] = {
      {"uniform", {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}, kImageType8Bit, kImageType8Bit, 1, 1, 0},
      {"step beside", {{0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}}, kImageType8Bit, kImageType8Bit, 2, 1,
       100},
      {"zero side", {{0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}}, kImageType8Bit, kImageType8Bit, 1, 1, 0},
      {"12-bit step 4000", {{0, 0, 4000, 4000}, {0, 0, 4000, 4000}, {0, 0, 4000, 4000}}, kImageType12Bit,
       kImageType8Bit, 2, 1, 250},
      {"12-bit step 4064", {{0, 0, 4064, 4064}, {0, 0, 4064, 4064}, {0, 0, 4064, 4064}}, kImageType12Bit,
       kImageType8Bit, 2, 1, 254},
      {"single row", {{5, 3, 50, 7}}, kImageType8Bit, kImageType8Bit, 1, 0, 45},
      {"single row edge", {{5, 3, 50, 7}}, kImageType8Bit, kImageType8Bit, 3, 0, 0},
  };
  for (const Case& k : cases) {
    CImageDataStore* src = StoreOf(k.rows, k.in);
    // Despite the name this fills the target with 1, so that the cases expecting 0 cannot pass on
    // an untouched pixel.
    std::vector<std::vector<int>> zeros(k.rows.size(), std::vector<int>(k.rows[0].size(), 1));
    CImageDataStore* dst = StoreOf(zeros, k.out);
    CDisplayParameters p;
    p.m_displayMode = 0;
    ASSERT_EQ(ComputeEdgeImage(src, dst, &p, FALSE), 1) << k.what;
    EXPECT_EQ(Value(dst, k.x, k.y), k.want) << k.what;
    src->Release();
    dst->Release();
  }
}

TEST_F(EdgeContourTest, ContourLinesMarkEveryLevelChangeBetweenNeighbours) {
  const int W = 11, H = 7;
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int type : {kImageType8Bit, kImageType12Bit}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
      TestStore s(2, 2, 3, H, W, type, mode, 200 + type);
      s.store()->SetIntensityFactor(0, 2 * 4095.0);  // two height units per grey value
      const int N = type == kImageType8Bit ? 256 : 4096;
      // Step and offset are heights and are halved to get grey values; low and high, once halved,
      // are fractions of the N grey values. For 8 bits that means steps of about 28.4 from an
      // offset of 5, with samples clamped to 25.6 to 204.8, hence levels 0 to 7.
      const double levels[4] = {2.0 * N / 9, 10.0, 0.1 * 2, 0.8 * 2};  // step, offset, low, high
      const double step = levels[0] / 2, offset = levels[1] / 2, low = levels[2] / 2, high = levels[3] / 2;
      // Turns a grey value into its level code. Bit 7 is set for every level from 0 up, so a
      // mark's low byte is never 0 and 0 can mean "no line". Level 1 gives 0x81; level 133 gives
      // 0x185, whose low byte equals that of level 5, although the full codes still differ.
      auto code = [&](int v) {
        const double q = std::clamp((v - offset) / step, (low * N - offset) / step, (high * N - offset) / step);
        const int level = static_cast<int>(std::floor(q));
        return (((level & ~0x3F) | 0x40) << 1) | (level & 0x7F);
      };
      CDisplayParameters p;
      p.m_displayMode = 0;
      CRowBuffer plane;
      ASSERT_EQ(ComputeContourLines(&plane, &p, s.store(), 1, 1, 2, levels, FALSE), 1);
      ASSERT_EQ(plane.GetColumns(), W);
      ASSERT_EQ(plane.GetRows(), H);
      // A mark sits on the left or upper pixel of a differing pair and carries the larger code, so
      // the bottom right pixel always stays 0.
      std::vector<std::vector<int>> want(H, std::vector<int>(W, 0));
      for (int y = 0; y < H; ++y) {
        for (int x = 1; x < W; ++x) {
          const int a = code(s.Sample(1, x - 1, y, 2, 1)), b = code(s.Sample(1, x, y, 2, 1));
          if (a != b) want[y][x - 1] = std::max(a, b) & 0xFF;
        }
        // This must run after the horizontal pass of row y - 1: where a pixel differs from both
        // its right and its lower neighbour, the vertical mark replaces the horizontal one.
        if (y > 0)
          for (int x = 0; x < W; ++x) {
            const int a = code(s.Sample(1, x, y - 1, 2, 1)), b = code(s.Sample(1, x, y, 2, 1));
            if (a != b) want[y - 1][x] = std::max(a, b) & 0xFF;
          }
      }
      // Counting the marks guards against a section without level changes, where comparing zeros
      // with zeros would prove little.
      int marks = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          ASSERT_EQ(plane.GetRow(y)[x], want[y][x]) << x << "," << y;
          marks += want[y][x] != 0;
        }
      EXPECT_GT(marks, 10) << "the fixture crosses levels";
    }
}

TEST_F(EdgeContourTest, RampsGiveOneColumnLinesAndConstantsNone) {
  // With one height unit per grey value and a step of 16, the ramp has levels 0 to 3 and each
  // change is marked with the higher one. In the last case 80 / 16 = 5 and 2128 / 16 = 133 share
  // the low byte 0x85, so the line appears only if whole codes are compared before the cut to a
  // byte.
  struct Case {
    const char* what;
    std::vector<int> row;
    double step;
    std::vector<int> marks;
  } cases[] = {
      {"constant", {40, 40, 40, 40}, 16, {0, 0, 0, 0}},
      {"ramp", {0, 16, 32, 48}, 16, {0x81, 0x82, 0x83, 0}},
      {"levels 5 and 133", {80, 2128, 2128, 80}, 16, {0x85, 0, 0x85, 0}},
  };
  for (const Case& k : cases) {
    // Two equal rows allow no vertical change, so both must show the same horizontal marks.
    CImageDataStore* store = StoreOf({k.row, k.row}, kImageType12Bit);
    store->SetIntensityFactor(0, 4095.0);
    CDisplayParameters p;
    p.m_displayMode = 0;
    const double levels[4] = {k.step, 0, 0, 1};
    CRowBuffer plane;
    ASSERT_EQ(ComputeContourLines(&plane, &p, store, 0, 0, 0, levels, FALSE), 1) << k.what;
    for (int r = 0; r < 2; ++r)
      EXPECT_EQ(std::vector<int>(plane.GetRow(r), plane.GetRow(r) + 4), k.marks) << k.what << " row " << r;
    store->Release();
  }
}

TEST_F(EdgeContourTest, OnlyXySectionsOfMatchingStoresAreAccepted) {
  TestStore a(1, 1, 1, 4, 5, kImageType8Bit, kStorageMemory, 210);
  TestStore b(1, 1, 1, 4, 6, kImageType8Bit, kStorageMemory, 211);
  CDisplayParameters p;
  p.m_displayMode = 0;
  EXPECT_EQ(ComputeEdgeImage(a.store(), b.store(), &p, FALSE), 0) << "sizes differ";
  p.m_displayMode = 1;
  EXPECT_EQ(ComputeEdgeImage(a.store(), a.store(), &p, FALSE), 0) << "same store";
  CRowBuffer plane;
  const double levels[4] = {1, 0, 0, 1};
  // A valid height scale leaves the display mode as the only reason for the next refusal; after it
  // the roles are swapped, with mode 0 and a scale of 0.
  a.store()->SetIntensityFactor(0, 4095.0);
  EXPECT_EQ(ComputeContourLines(&plane, &p, a.store(), 0, 0, 0, levels, FALSE), 0) << "XZ";
  a.store()->SetIntensityFactor(0, 0.0);
  p.m_displayMode = 0;
  EXPECT_EQ(ComputeContourLines(&plane, &p, a.store(), 0, 0, 0, levels, FALSE), 0) << "no height scale";
  // Four refusals must give exactly four messages, so none is silent and none reports twice.
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].text, "System is low on memory.");
  EXPECT_EQ(calls[1].text, "Invalid parameter on painting image.");
  EXPECT_EQ(calls[2].text, "System is low on memory.");
  EXPECT_EQ(calls[3].text, "Invalid parameter on painting image.");
  // The lock is tried from a second thread, which shows a lock that a refused call left held on
  // this one.
  EXPECT_TRUE(StoreUnlocked(a.store()));
  EXPECT_TRUE(StoreUnlocked(b.store()));
}

}  // namespace
