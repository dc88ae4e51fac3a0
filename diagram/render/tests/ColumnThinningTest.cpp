// Equidistant and stored points added to a pixel path a column at a time
// against every point mapped and added, and the range of values and the
// rising check against plain loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "diagram/render/ColumnThinning.h"
#include "diagram/render/PixelMapping.h"
#include "diagram/render/PixelPath.h"

namespace ColumnThinningTests {
namespace {

// Checks that adding points to a CPixelPath a column at a time leaves the same X and Y lists as
// adding every mapped point. The case tables vary density, direction, overflow, infinities and
// NaN, while Value and XValue make samples from the index alone, so both paths read identical
// input. Both paths are finished before their lists are compared. One test holds the plain stored
// form itself against single Add calls. The first two tests compare the range and rising checks
// with loops, calling the wide forms only where HasWidePixelMapping() allows it.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ColumnThinningTest, ValueRangeFormsAgreeWithAPlainLoop) {
  const double table[] = {3.5, -0.0, 0.0, kInf, -kInf, 1e300, -1e300, 7, -2.25, 1e-310, 42, -42, 0.5};
  const int count = static_cast<int>(std::size(table));
  for (bool withNaN : {false, true})
    for (int n = 1; n <= 3 * count; ++n)
      for (int nanAt = 0; nanAt < (withNaN ? n : 1); ++nanAt) {
        std::vector<double> values(n);
        // 5 and the 13 table entries share no factor, so any 13 values in a row take every entry
        // once, and n shifts where the walk starts. For n = 1 the single value is table[1], -0.0.
        for (int i = 0; i < n; ++i) values[i] = table[(i * 5 + n) % count];
        if (withNaN) values[nanAt] = kNaN;
        double low = values[0], high = values[0];
        bool plain = true;
        for (double v : values) {
          // std::min and std::max compare with <, which is false for NaN, so a NaN after the first
          // place would be passed over silently. The flag needs this test of its own.
          if (std::isnan(v)) plain = false;
          low = std::min(low, v), high = std::max(high, v);
        }
        // Neither 1 nor -1 is in the table, so a form that returns true without writing its
        // results fails the comparisons below.
        double l[3] = {1, 1, 1}, h[3] = {-1, -1, -1};
        // Without wide support the plain answer fills the third place, so the wide form is not
        // called and its ASSERT_EQ passes. Its bounds then stay unset and are skipped further
        // down.
        const bool got[3] = {ValueRangeScalar(values.data(), n, l[0], h[0]), ValueRange(values.data(), n, l[1], h[1]),
                             HasWidePixelMapping() ? ValueRangeWide(values.data(), n, l[2], h[2]) : plain};
        for (int form = 0; form < 3; ++form) {
          SCOPED_TRACE(testing::Message() << "form " << form << ", " << n << " values, NaN at " << (withNaN ? nanAt : -1));
          ASSERT_EQ(got[form], plain);
          // Bounds are compared only for runs without NaN. EXPECT_EQ uses ==, so -0.0 and 0.0
          // count as the same bound.
          if (!plain || (form == 2 && !HasWidePixelMapping())) continue;
          EXPECT_EQ(l[form], low);
          EXPECT_EQ(h[form], high);
        }
      }
}

TEST(ColumnThinningTest, RisingFormsAgreeWithAPlainLoop) {
  // Every length up to a few steps of eight, a fall or a NaN at every place.
  for (int n = 0; n <= 40; ++n)
    for (int kind = 0; kind < 4; ++kind)
      for (int at = 0; at < (kind == 0 ? 1 : n); ++at) {
        std::vector<double> values(n);
        for (int i = 0; i < n; ++i) values[i] = (i / 3) * 0.5 - 4;  // rising with repeats
        // The run climbs by at most 0.5 a step, so taking 1 off makes a fall at every place but
        // the first: place 3 gives -4, -4.5, while place 0 gives -5, -4, which still rises.
        if (kind == 1) values[at] -= 1;                             // a fall into or out of it
        // Comparing with NaN by <= is false, so one NaN breaks any run of two or more. A run of
        // one has no pair to compare and still counts as rising.
        if (kind == 2) values[at] = kNaN;
        // Minus infinity at place 0 and plus infinity at an odd last place keep the run rising;
        // anywhere else they break it.
        if (kind == 3) values[at] = at % 2 ? kInf : -kInf;
        bool plain = true;
        // Equal neighbours are allowed. With no pairs, as for n = 0, the answer stays true.
        for (int i = 0; i + 1 < n; ++i) plain = plain && values[i] <= values[i + 1];
        SCOPED_TRACE(testing::Message() << n << " values, kind " << kind << " at " << at);
        EXPECT_EQ(RunsUpScalar(values.data(), n), plain);
        EXPECT_EQ(RunsUp(values.data(), n), plain);
        if (HasWidePixelMapping()) {
          EXPECT_EQ(RunsUpWide(values.data(), n), plain);
        }
      }
}

enum class Shape { Sine, Noise, Gaps, Infinite };

// A sample depends only on the shape and i, so a run has the same values however it is cut into
// blocks. Gaps has a NaN at 7, 68, 129 and so on. Infinite has plus infinity at 9 and minus
// infinity at 92, alternating because 83 is odd.
double Value(Shape shape, int i) {
  // Unsigned multiplication wraps modulo 2 to the power of 32 instead of overflowing, so
  // neighbouring indices are scattered and the noise is the same on every run.
  const unsigned hash = static_cast<unsigned>(i) * 2654435761u;
  switch (shape) {
    case Shape::Sine: return 50 + 45 * std::sin(i * 0.004);
    case Shape::Noise: return -40 + (hash >> 20) % 180;  // beyond both edges of the box
    case Shape::Gaps: return i % 61 == 7 ? kNaN : 50 + 30 * std::sin(i * 0.01);
    case Shape::Infinite: return i % 83 == 9 ? (i % 2 ? kInf : -kInf) : 50 + 30 * std::sin(i * 0.01);
  }
  return 0;
}

// One run of equidistant points. The rows below fill the members by position, so the order here
// must match theirs. With distanceX 1, a factorX of 0.02 moves each point on by 0.02 pixels, 50
// points a column; 1.3 leaves some columns without a point.
struct Case {
  const char* name;
  int index, n;
  double firstX, distanceX, offsetX, factorX;
  Shape shape;
  double offsetY, factorY;
  bool clipped;
};

// The box is 0..100 wide and high; a margin of 2 around it.
const Case kCases[] = {
    {"tens of points a column", 0, 20000, 0, 1, 0, 0.02, Shape::Sine, 100, -1, true},
    {"hundreds of points a column", 5, 40000, 0, 1, 0, 0.003, Shape::Sine, 100, -1, true},
    {"one point a column or fewer", 0, 3000, 0, 1, -10, 1.3, Shape::Sine, 100, -1, true},
    {"steps of uneven length", 0, 30000, 0.3, 0.7, 0.1, 0.011, Shape::Noise, 0, 1, true},
    {"X running back", 0, 20000, 0, -1, 100, 0.005, Shape::Sine, -20, 1.5, true},
    {"Y factor turned", 0, 20000, 0, 1, 0, 0.01, Shape::Noise, 100, -1, true},
    {"columns beyond the box's sides", 0, 20000, 0, 1, -40, 0.01, Shape::Sine, 100, -1, true},
    {"all in one column", 0, 5000, 0, 0, 50, 1, Shape::Noise, 0, 1, true},
    {"not-a-number values", 0, 20000, 0, 1, 0, 0.02, Shape::Gaps, 100, -1, true},
    {"infinite values", 0, 20000, 0, 1, 0, 0.02, Shape::Infinite, 100, -1, true},
    {"Y factor 0", 0, 20000, 0, 1, 0, 0.02, Shape::Infinite, 50, 0, true},
    {"X overflowing", 0, 5000, 0, 1e305, 0, 1e4, Shape::Sine, 100, -1, true},
    {"X first not a number", 0, 5000, kNaN, 1, 0, 0.02, Shape::Sine, 100, -1, true},
    {"X factor infinite", 0, 5000, 0, 1, 0, kInf, Shape::Sine, 100, -1, true},
    {"huge indices", 2147400000, 60000, -2147400000.0, 1, 0, 0.004, Shape::Sine, 100, -1, true},
    {"no box", 0, 20000, 0, 1, -30, 0.02, Shape::Noise, 0, 3, false},
};

// Feeds each run to two paths in equal blocks. Blocks of 1 make a column continue over many calls,
// while 1 << 20 exceeds the longest run of 60000 and hands everything over at once. The result
// must not depend on where the cuts fall.
TEST(ColumnThinningTest, KeepsThePointsOfEveryPointAdded) {
  for (const Case& c : kCases) {
    std::vector<double> ys(c.n);
    for (int i = 0; i < c.n; ++i) ys[i] = Value(c.shape, i);
    for (int block : {1, 9, 256, 8192, 1 << 20}) {
      SCOPED_TRACE(testing::Message() << c.name << ", blocks of " << block);
      auto make = [&] { return c.clipped ? CPixelPath(0, 0, 100, 100, 2) : CPixelPath(); };
      CPixelPath plain = make(), columns = make();
      for (int i = 0; i < c.n; i += block) {
        const int m = std::min(block, c.n - i);
        // The index and the Y pointer move on by the same i, so each value keeps its own X. The
        // largest index, 2147400000 + 59999, still fits below the int limit of 2147483647.
        AddEquidistantPoints(plain, c.index + i, m, c.firstX, c.distanceX, c.offsetX, c.factorX, ys.data() + i,
                             c.offsetY, c.factorY);
        AddEquidistantColumns(columns, c.index + i, m, c.firstX, c.distanceX, c.offsetX, c.factorX, ys.data() + i,
                              c.offsetY, c.factorY);
      }
      plain.Finish(), columns.Finish();
      // Two empty paths would be equal as well; asking for more than one point keeps a case from
      // passing with nothing in it.
      EXPECT_GT(plain.Count(), 1);
      EXPECT_EQ(columns.Xs(), plain.Xs());
      EXPECT_EQ(columns.Ys(), plain.Ys());
    }
  }
}

enum class XShape { Rising, Plateaus, Falling, Dip, NaN, Infinite, Huge };

double XValue(XShape shape, int i) {
  switch (shape) {
    case XShape::Rising: return i * 0.5;
    case XShape::Plateaus: return (i / 37) * 18.5 + (i % 37 == 36 ? 1e-9 : 0);
    case XShape::Falling: return -i * 0.5;
    case XShape::Dip: return i == 4321 ? 0 : i * 0.5;
    case XShape::NaN: return i == 777 ? kNaN : i * 0.5;
    case XShape::Infinite: return i == 0 ? -kInf : i == 9999 ? kInf : i * 0.5;
    // The 5000 values of its case stay finite, up to 4.999e303. The factor 1e10 is what makes
    // every X pixel after the first overflow.
    case XShape::Huge: return i * 1e300;
  }
  return 0;
}

// One run of points with stored X values. Rising climbs by 0.5 a point, so a factorX of 0.04 puts
// 50 points in a column, and 20000 points reach pixel 400, far past the box.
struct StoredCase {
  const char* name;
  int n;
  XShape x;
  double offsetX, factorX;
  Shape shape;
  double offsetY, factorY;
  bool clipped;
};

// X pixels of 0.5 * i * factor: the box 0..100 with a margin of 2.
const StoredCase kStoredCases[] = {
    {"tens of points a column", 20000, XShape::Rising, 0, 0.04, Shape::Sine, 100, -1, true},
    {"hundreds of points a column", 40000, XShape::Rising, 0, 0.006, Shape::Sine, 100, -1, true},
    {"a few points a column", 3000, XShape::Rising, -10, 0.3, Shape::Sine, 100, -1, true},
    {"repeated values", 20000, XShape::Plateaus, 0, 0.02, Shape::Noise, 0, 1, true},
    {"X factor turned", 20000, XShape::Rising, 100, -0.01, Shape::Sine, -20, 1.5, true},
    {"X falling", 20000, XShape::Falling, 100, 0.01, Shape::Sine, 100, -1, true},
    {"one value out of order", 10000, XShape::Dip, 0, 0.02, Shape::Sine, 100, -1, true},
    {"X not a number once", 10000, XShape::NaN, 0, 0.02, Shape::Sine, 100, -1, true},
    {"X infinite at both ends", 10000, XShape::Infinite, 0, 0.02, Shape::Sine, 100, -1, true},
    {"X beyond the box's sides", 20000, XShape::Rising, -80, 0.02, Shape::Sine, 100, -1, true},
    {"X overflowing", 5000, XShape::Huge, 0, 1e10, Shape::Sine, 100, -1, true},
    {"X factor infinite", 5000, XShape::Rising, 0, kInf, Shape::Sine, 100, -1, true},
    {"X factor 0", 5000, XShape::Rising, 50, 0, Shape::Noise, 0, 1, true},
    {"Y factor turned", 20000, XShape::Rising, 0, 0.02, Shape::Noise, 100, -1, true},
    {"Y not a number", 20000, XShape::Rising, 0, 0.04, Shape::Gaps, 100, -1, true},
    {"Y infinite", 20000, XShape::Rising, 0, 0.04, Shape::Infinite, 100, -1, true},
    {"Y factor 0", 20000, XShape::Rising, 0, 0.04, Shape::Infinite, 50, 0, true},
    {"no box", 20000, XShape::Rising, -30, 0.04, Shape::Noise, 0, 3, false},
};

// Repeats the comparison in blocks for X values read from an array. Some runs fall, dip once or
// hold a NaN, so the column form has to match the plain one for X in any order, not just for
// rising values.
TEST(ColumnThinningTest, StoredColumnsKeepThePointsOfEveryPointAdded) {
  for (const StoredCase& c : kStoredCases) {
    std::vector<double> xs(c.n), ys(c.n);
    for (int i = 0; i < c.n; ++i) xs[i] = XValue(c.x, i), ys[i] = Value(c.shape, i);
    for (int block : {1, 9, 256, 8192, 1 << 20}) {
      SCOPED_TRACE(testing::Message() << c.name << ", blocks of " << block);
      auto make = [&] { return c.clipped ? CPixelPath(0, 0, 100, 100, 2) : CPixelPath(); };
      CPixelPath plain = make(), columns = make();
      for (int i = 0; i < c.n; i += block) {
        const int m = std::min(block, c.n - i);
        AddStoredPoints(plain, xs.data() + i, m, c.offsetX, c.factorX, ys.data() + i, c.offsetY, c.factorY);
        AddStoredColumns(columns, xs.data() + i, m, c.offsetX, c.factorX, ys.data() + i, c.offsetY, c.factorY);
      }
      plain.Finish(), columns.Finish();
      EXPECT_GT(plain.Count(), 1);
      EXPECT_EQ(columns.Xs(), plain.Xs());
      EXPECT_EQ(columns.Ys(), plain.Ys());
    }
  }
}

// Find gets only the X values and their mapping, so one set of columns has to serve twelve
// drawings, four shapes times three Y factors. Add must be given the same X values, offset and
// factor as Find.
TEST(ColumnThinningTest, StoredColumnsFoundOnceServeEveryY) {
  int found = 0;
  for (const StoredCase& c : kStoredCases) {
    std::vector<double> xs(c.n), ys(c.n);
    for (int i = 0; i < c.n; ++i) xs[i] = XValue(c.x, i);
    StoredColumns columns;
    // Find may decline a run. Such a case is skipped, and the count at the end keeps the test from
    // passing by skipping them all.
    if (!columns.Find(xs.data(), c.n, c.offsetX, c.factorX)) continue;
    ++found;
    for (Shape shape : {Shape::Sine, Shape::Noise, Shape::Gaps, Shape::Infinite})
      for (double factorY : {-1.0, 2.5, 0.0}) {
        SCOPED_TRACE(testing::Message() << c.name << ", shape " << static_cast<int>(shape) << ", Y factor " << factorY);
        for (int i = 0; i < c.n; ++i) ys[i] = Value(shape, i);
        CPixelPath plain(0, 0, 100, 100, 2), kept(0, 0, 100, 100, 2), ahead(0, 0, 100, 100, 2);
        AddStoredPoints(plain, xs.data(), c.n, c.offsetX, c.factorX, ys.data(), 100, factorY);
        columns.Add(kept, xs.data(), ys.data(), c.offsetX, c.factorX, 100, factorY);
        // The spans read first, as other threads read them, then taken in order.
        std::vector<ColumnSpan> spans(columns.Columns());
        // The buffer holds one ColumnSpan for each column. The Y values, offset and factor must be
        // those of the Add that takes the spans, or they would describe another curve.
        columns.Spans(ys.data(), 100, factorY, spans.data());
        columns.Add(ahead, xs.data(), ys.data(), c.offsetX, c.factorX, 100, factorY, spans.data());
        plain.Finish(), kept.Finish(), ahead.Finish();
        EXPECT_EQ(kept.Xs(), plain.Xs());
        EXPECT_EQ(kept.Ys(), plain.Ys());
        EXPECT_EQ(ahead.Xs(), plain.Xs());
        EXPECT_EQ(ahead.Ys(), plain.Ys());
      }
  }
  // The rising cases with many points a column, whatever else is found.
  EXPECT_GE(found, 9);
}

// The plain stored form against the points one by one, so that the two
// forms above are not both wrong the same way.
TEST(ColumnThinningTest, StoredPointsAreThePointsOneByOne) {
  // One call for the whole run against one Add for each point. Every case uses the box here, even
  // the one marked as having none.
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> xs(c.n), ys(c.n);
    for (int i = 0; i < c.n; ++i) xs[i] = XValue(c.x, i), ys[i] = Value(c.shape, i);
    CPixelPath plain(0, 0, 100, 100, 2), single(0, 0, 100, 100, 2);
    AddStoredPoints(plain, xs.data(), c.n, c.offsetX, c.factorX, ys.data(), c.offsetY, c.factorY);
    // The mapping written out: offset plus factor times value, then the pixel. An X value of 60
    // with offset 0 and factor 0.04 gives 2.4, pixel 2.
    for (int i = 0; i < c.n; ++i) single.Add(FloorPixel(c.offsetX + c.factorX * xs[i]), FloorPixel(c.offsetY + c.factorY * ys[i]));
    plain.Finish(), single.Finish();
    EXPECT_EQ(plain.Xs(), single.Xs());
    EXPECT_EQ(plain.Ys(), single.Ys());
  }
}

}  // namespace
}  // namespace ColumnThinningTests
