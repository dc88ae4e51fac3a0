// The point-scan diagram's time window and scroll bar: a short scan in a
// long time window, a window that follows the newest data while the scan
// grows and one the user scrolled back that stays, sample-count windows,
// mode changes, and the scroll bar's units in both window kinds.
#include <gtest/gtest.h>

#include "dataserver/views/analysis/PointScanAbscissa.h"

namespace point_scan_abscissa_test {

// c time points 0.5 s apart, S samples per line.
PointScanAbscissa Scan(int mode, int c, int samplesPerLine = 100, double w = 4.0, int n = 500) {
  PointScanAbscissa a;
  a.mode = mode, a.fillLevel = c, a.samplesPerLine = samplesPerLine, a.timeRange = w, a.sampleCount = n;
  for (int i = 0; i < c; ++i) a.times.push_back(0.5 * i);
  return a;
}

void ExpectRange(const AbscissaRange& r, double start, double end, const char* what) {
  EXPECT_DOUBLE_EQ(r.start, start) << what;
  EXPECT_DOUBLE_EQ(r.end, end) << what;
}

TEST(PointScanAbscissaTest, AShortScanInALongTimeWindow) {
  PointScanAbscissa a = Scan(kAbscissaTimeRange, 5, 100, 10.0);  // 2 s of data
  ExpectRange(RebuildRange(a, false, nullptr), 0, 10, "the window from 0");
  ExpectRange(RebuildRange(a, true, nullptr), 0, 10, "following: from the first time");
  EXPECT_FALSE(ScrollBarFor(a, 0).shown) << "nothing to scroll";
  EXPECT_FALSE(ScrollBarFor(Scan(kAbscissaFullRange, 41), 0).shown) << "full range never scrolls";
}

TEST(PointScanAbscissaTest, TheNewestDataIsFollowedUntilTheUserScrollsBack) {
  PointScanAbscissa a = Scan(kAbscissaTimeRange, 41);  // 0 .. 20 s
  const AbscissaRange newest{16, 20};
  ASSERT_TRUE(IsFollowingNewest(a, 20, newest.end));
  // The scan grows to 22 s: the window moves to end at the newest time point.
  a = Scan(kAbscissaTimeRange, 45);
  ASSERT_TRUE(IsFollowingNewest(a, 20, newest.end)) << "the window ended at the data shown so far";
  ExpectRange(RebuildRange(a, true, &newest), 18, 22, "following");
  // Scrolled back to 4 .. 8 s: rebuilds keep it.
  const AbscissaRange back{4, 8};
  EXPECT_FALSE(IsFollowingNewest(a, 22, back.end));
  ExpectRange(RebuildRange(a, false, &back), 4, 8, "kept");
  // Sample-count windows follow alike: 500 samples of 100 per line are 5 lines.
  PointScanAbscissa s = Scan(kAbscissaSampleCount, 41);
  EXPECT_EQ(s.WindowLines(), 5);
  EXPECT_TRUE(IsFollowingNewest(s, 20, 19.0)) << "t(c - L/2 - 1) = t(38) = 19";
  EXPECT_FALSE(IsFollowingNewest(s, 20, 18.9));
  ExpectRange(RebuildRange(s, true, nullptr), 17.5, 20, "the last five lines and one");
  ExpectRange(RebuildRange(s, false, nullptr), 0, 2.5, "no old window: from the start");
  ExpectRange(RebuildRange(s, false, &back), 4, 8, "kept");
  ExpectRange(RebuildRange(Scan(kAbscissaSampleCount, 4), true, nullptr), 0, 1.5, "fewer lines than the window");
  ExpectRange(RebuildRange(Scan(kAbscissaFullRange, 41), false, &back), 0, 20, "full range");
  ExpectRange(RebuildRange(Scan(kAbscissaFullRange, 0), true, nullptr), 0, 1, "no data");
}

TEST(PointScanAbscissaTest, ModeChangesPlaceTheWindow) {
  const AbscissaRange old{5, 7};
  struct Case {
    PointScanAbscissa a;
    bool following;
    double start, end;
    const char* what;
  } cases[] = {
      {Scan(kAbscissaFullRange, 41), false, 0, 20, "full range"},
      {Scan(kAbscissaTimeRange, 41), true, 16, 20, "time window at the newest"},
      {Scan(kAbscissaTimeRange, 5), true, 0, 4, "time window longer than the data"},
      {Scan(kAbscissaTimeRange, 41), false, 5, 9, "time window from the old start"},
      {Scan(kAbscissaSampleCount, 41), true, 17.5, 20, "samples at the newest"},
      {Scan(kAbscissaSampleCount, 41), false, 5, 7.5, "samples from the old start"},
      {Scan(kAbscissaSampleCount, 41, 100, 4.0, 5000), false, 0, 20, "a window over everything"},
      {Scan(kAbscissaSampleCount, 12, 100, 4.0, 1000), false, 0.5, 5.5, "a window past the end ends at the end"},
  };
  for (const Case& c : cases) ExpectRange(ModeRange(c.a, c.following, old), c.start, c.end, c.what);
}

TEST(PointScanAbscissaTest, ScrollBarsStayWithinTenThousandUnits) {
  struct Case {
    PointScanAbscissa a;
    double shownMinimum;
    int maximum, page, position;
    const char* what;
  } cases[] = {
      {Scan(kAbscissaTimeRange, 41), 16, 10000, 2000, 8000, "4 s of 20 s from 16 s"},
      {Scan(kAbscissaSampleCount, 41), 17.5, 4100, 500, 3500, "4100 samples: in samples"},
      {Scan(kAbscissaSampleCount, 41, 1000, 4.0, 5000), 10, 10000, 1219, 4878, "41000 samples: scaled"},
  };
  for (const Case& c : cases) {
    const AbscissaScrollBar bar = ScrollBarFor(c.a, c.shownMinimum);
    EXPECT_TRUE(bar.shown) << c.what;
    EXPECT_EQ(bar.maximum, c.maximum) << c.what;
    EXPECT_EQ(bar.page, c.page) << c.what;
    EXPECT_EQ(bar.position, c.position) << c.what;
  }
  EXPECT_FALSE(ScrollBarFor(Scan(kAbscissaSampleCount, 4), 0).shown) << "all samples fit";
}

}  // namespace point_scan_abscissa_test
