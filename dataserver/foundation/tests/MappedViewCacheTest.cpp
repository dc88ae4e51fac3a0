#include "dataserver/foundation/MappedViewCache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dataserver/foundation/testing/RemovedAtEnd.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/FileApi.h"

using yrel::platform::TakeUiCalls;

namespace {

constexpr uint64_t ViewCacheSize = 16u << 20;

class ViewCacheTest : public ReportingTest {
 protected:
  yrel::testing::RemovedAtEnd removed_{"C:\\swap"};  // goes after the cache and its file
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_TRUE(cache.Create(kSize, "C:\\swap\\"));
    G = cache.GetGranularity();
  }
  static constexpr uint64_t kSize = ViewCacheSize;
  CMappedViewCache cache;
  uint64_t G = 0;
};

}  // namespace

TEST_F(ViewCacheTest, SwapFileIsATemporaryFileInThePreferredFolder) {
  std::string path(cache.GetPath());
  EXPECT_EQ(path.rfind("C:\\swap\\kqv", 0), 0u) << path;
  EXPECT_EQ(cache.GetFileSize(), kSize);
  EXPECT_GE(G, 65536u);
  cache.Close();
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ViewCacheTest, ViewCoversWholeGranulesAroundTheRange) {
  void* p = nullptr;
  UINT view = cache.MapRange(G - 6, 10, FALSE, &p, 0);
  ASSERT_EQ(view, 1u);
  void* q = nullptr;
  // The start of the same view: one granule before the first pointer.
  ASSERT_EQ(cache.MapRange(0, 1, FALSE, &q, 0), 1u);
  EXPECT_EQ(static_cast<char*>(p) - static_cast<char*>(q), static_cast<ptrdiff_t>(G - 6));
  void* r = nullptr;
  EXPECT_EQ(cache.MapRange(2 * G - 1, 1, FALSE, &r, 0), 1u);  // still inside [0, 2G)
  EXPECT_EQ(cache.MapRange(2 * G, 1, FALSE, &r, 0), 2u);      // the next granule needs a view of its own
}

TEST_F(ViewCacheTest, DataWrittenThroughOneViewIsReadThroughAnother) {
  void* w = nullptr;
  UINT writer = cache.MapRange(3 * G + 100, 5, TRUE, &w, 0);
  ASSERT_NE(writer, 0u);
  std::memcpy(w, "swap", 5);
  cache.ReleaseRange(writer, TRUE);
  void* r = nullptr;
  ASSERT_NE(cache.MapRange(3 * G + 100, 5, FALSE, &r, 0), 0u);
  EXPECT_STREQ(static_cast<char*>(r), "swap");
}

TEST_F(ViewCacheTest, UsesAreCountedAndReleasedViewsStayForReuse) {
  void* a = nullptr;
  void* b = nullptr;
  UINT first = cache.MapRange(100, 10, FALSE, &a, 0);
  UINT second = cache.MapRange(100, 10, FALSE, &b, 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(a, b);
  cache.ReleaseRange(first, FALSE);
  cache.ReleaseRange(second, FALSE);
  EXPECT_EQ(cache.GetMappedViewCount(), 1u);
  EXPECT_EQ(cache.MapRange(200, 10, FALSE, &a, first), first);  // the hint is taken
  cache.ReleaseRange(first, TRUE);
  EXPECT_EQ(cache.GetMappedViewCount(), 0u);
  cache.ReleaseRange(0, TRUE);  // a failed map's number changes nothing
  cache.ReleaseRange(99, TRUE);
}

TEST_F(ViewCacheTest, WriteInsideAReadOnlyViewGetsAWritableOne) {
  void* r = nullptr;
  void* w = nullptr;
  UINT reader = cache.MapRange(10, 10, FALSE, &r, 0);
  UINT writer = cache.MapRange(10, 10, TRUE, &w, reader);
  EXPECT_NE(reader, 0u);
  EXPECT_NE(writer, 0u);
  EXPECT_NE(reader, writer);
  EXPECT_EQ(cache.MapRange(12, 2, FALSE, &r, 0), reader);  // reads still find the first one met
}

TEST_F(ViewCacheTest, IdleViewsAreRecycledBeforeTheTableGrows) {
  void* p = nullptr;
  UINT views[5];
  for (uint64_t i = 0; i < 5; ++i) {  // all in use: the fifth grows the table
    views[i] = cache.MapRange(i * 2 * G, 1, FALSE, &p, 0);
    ASSERT_NE(views[i], 0u);
  }
  EXPECT_EQ(cache.GetCreatedViewCount(), 5u);
  for (int i = 1; i < 5; ++i) cache.ReleaseRange(views[i], FALSE);
  UINT recycled = cache.MapRange(12 * G, 1, FALSE, &p, 0);
  ASSERT_NE(recycled, 0u);
  EXPECT_NE(recycled, views[0]) << "a view in use is never recycled";
  EXPECT_EQ(cache.GetCreatedViewCount(), 5u);
  EXPECT_EQ(cache.GetMappedViewCount(), 5u);
}

TEST_F(ViewCacheTest, WithFourViewsMadeAnIdleOneIsStillRecycledWhenTheTableIsFull) {
  void* p = nullptr;
  for (uint64_t i = 0; i < 4; ++i) cache.ReleaseRange(cache.MapRange(i * 2 * G, 1, FALSE, &p, 0), FALSE);
  ASSERT_NE(cache.MapRange(10 * G, 1, FALSE, &p, 0), 0u);
  EXPECT_EQ(cache.GetCreatedViewCount(), 4u);
  EXPECT_EQ(cache.GetMappedViewCount(), 4u);
}

struct RefusedRange {
  uint64_t offset;
  uint64_t count;
};

class RefusedRangeTest : public ViewCacheTest, public ::testing::WithParamInterface<RefusedRange> {};

TEST_P(RefusedRangeTest, RangeOutsideTheFileIsRefused) {
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(cache.MapRange(GetParam().offset, GetParam().count, FALSE, &p, 0), 0u);
  EXPECT_EQ(cache.GetMappedViewCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RefusedRangeTest,
                         ::testing::Values(RefusedRange{ViewCacheSize - 4, 5}, RefusedRange{ViewCacheSize, 1}, RefusedRange{0, 0},
                                           RefusedRange{1, UINT64_MAX}, RefusedRange{UINT64_MAX, 2}));

TEST_F(ReportingTest, CacheWithoutSwapFileMapsNothing) {
  CMappedViewCache cache;
  void* p = nullptr;
  EXPECT_EQ(cache.MapRange(0, 1, FALSE, &p, 0), 0u);
  EXPECT_FALSE(cache.Create(uint64_t{1} << 62, "C:\\swap\\"));  // no drive has that much
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text.rfind("Can not find a fixed drive with enough free space", 0), 0u);
}

// A scan's write window: lines inside it are served by its one view, which
// other requests never recycle; it moves when a line lies beyond it, and
// what was written through it reads back through views made later.
TEST_F(ViewCacheTest, WriteWindowServesTheLinesAheadAndSurvivesRecyclingUntilItMoves) {
  ASSERT_TRUE(cache.HoldWriteWindow(G + 10, 100, 4 * G));
  void* first = nullptr;
  const UINT window = cache.MapRange(G + 10, 100, TRUE, &first, 0);
  ASSERT_NE(window, 0u);
  for (uint64_t offset = G + 10; offset + 100 <= 5 * G; offset += G / 2) {
    void* p = nullptr;
    ASSERT_TRUE(cache.HoldWriteWindow(offset, 100, 4 * G));
    ASSERT_EQ(cache.MapRange(offset, 100, TRUE, &p, 0), window) << offset;
    EXPECT_EQ(static_cast<char*>(p) - static_cast<char*>(first), static_cast<ptrdiff_t>(offset - (G + 10)));
    std::memset(p, static_cast<int>(offset / (G / 2)), 100);
    cache.ReleaseRange(window, FALSE);
  }
  cache.ReleaseRange(window, FALSE);
  // Reads far away make and recycle views; the held window stays mapped.
  for (int i = 0; i < 12; ++i) {
    void* p = nullptr;
    const UINT view = cache.MapRange((8 + i) * G, 1, FALSE, &p, 0);
    ASSERT_NE(view, 0u);
    ASSERT_NE(view, window);
    cache.ReleaseRange(view, FALSE);
  }
  void* again = nullptr;
  EXPECT_EQ(cache.MapRange(3 * G, 1, FALSE, &again, 0), window);
  cache.ReleaseRange(window, FALSE);
  // Beyond its end the window moves; the old one may be recycled like any idle view.
  ASSERT_TRUE(cache.HoldWriteWindow(7 * G + 10, 100, 4 * G));
  void* moved = nullptr;
  const UINT next = cache.MapRange(7 * G + 10, 100, TRUE, &moved, 0);
  ASSERT_NE(next, 0u);
  cache.ReleaseRange(next, FALSE);
  for (uint64_t offset = G + 10; offset + 100 <= 5 * G; offset += G / 2) {
    void* p = nullptr;
    const UINT view = cache.MapRange((20 + offset / G) * G, 1, FALSE, &p, 0);  // churn
    cache.ReleaseRange(view, FALSE);
    const UINT read = cache.MapRange(offset, 100, FALSE, &p, 0);
    ASSERT_NE(read, 0u);
    EXPECT_EQ(static_cast<BYTE*>(p)[0], static_cast<BYTE>(offset / (G / 2))) << offset;
    EXPECT_EQ(static_cast<BYTE*>(p)[99], static_cast<BYTE>(offset / (G / 2))) << offset;
    cache.ReleaseRange(read, FALSE);
  }
  // At the file's end the window is cut to the file; outside it nothing is held.
  EXPECT_TRUE(cache.HoldWriteWindow(kSize - 10, 10, 4 * G));
  EXPECT_FALSE(cache.HoldWriteWindow(kSize - 5, 10, 4 * G));
  cache.Close();
  EXPECT_EQ(cache.GetMappedViewCount(), 0u);
}
