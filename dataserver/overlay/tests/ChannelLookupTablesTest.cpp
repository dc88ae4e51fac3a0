// The lookup tables against a reference written here from the formulas of
// levels, ramps, polylines, two-knot curves and gamma; knots, averaging,
// identity, palettes, the stored block and a reader beside a writer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

// ---- the reference ----
struct Shape {
  // The modes used here are 0 levels, 2 ramp, 3 polyline, 4 two-knot curve and 5 gamma.
  int mode = 0;
  double brightness = 0.5, contrast = 0.5, gamma = 1.0;
  // Each pair is an 8-bit position and its 8-bit value; levels and gamma leave the list empty.
  std::vector<std::pair<int, int>> points;  // range points or knots
};

// Contrast 0.5 gives slope 1, 0.75 gives 2 and 0.99 gives 50. Close to 1 the divisor vanishes, so
// a fixed steep slope takes over.
double Slope(const Shape& s) { return s.contrast > 0.995 ? 10000 : 0.5 / (1 - s.contrast); }

// The 8-bit shape value at 8-bit position p (modes 0, 2, 3).
double ShapeValue(const Shape& s, int p) {
  // The ramp is flat before its first point and from its second on. With (40, 20) and (200, 230),
  // position 120 gives 20 + 210 * 80 / 160 = 125. Two points at the same x cause no division by
  // zero, since no p reaches the middle case.
  if (s.mode == 2) {
    const auto [x0, y0] = s.points[0];
    const auto [x1, y1] = s.points[1];
    if (p < x0) return y0;
    if (p < x1) return y0 + double(y1 - y0) * (p - x0) / (x1 - x0);
    return y1;
  }
  if (s.mode == 3) {
    // The first segment whose right end lies beyond p is the one to interpolate. With (0, 30) and
    // (50, 200), position 25 gives 115. Position 255 passes all segments and takes the last knot's
    // value.
    for (size_t n = 0; n + 1 < s.points.size(); ++n)
      if (p < s.points[n + 1].first)
        return s.points[n].second + double(s.points[n + 1].second - s.points[n].second) * (p - s.points[n].first) /
                                        (s.points[n + 1].first - s.points[n].first);
    return s.points.back().second;
  }
  return p;
}

// The sum is truncated first and clamped to 0..top afterwards, so 72.9 becomes 72.
int Map(double v, double slope, double offset, int top) {
  const int out = static_cast<int>(offset + slope * v);
  return out < 0 ? 0 : out > top ? top : out;
}

// kind 8, 12 or 16.
std::vector<int> Reference(const Shape& s, int kind) {
  // The slope has no unit and serves every kind; only the offset depends on the value range.
  const double slope = Slope(s);
  // The contrast part of the offset keeps the middle fixed: 128 * slope + (1 - slope) * 128 is 128
  // for any slope. Brightness then shifts the line, by 51.2 for 0.6.
  const double off8 = (s.brightness - 0.5) * 512 + (1 - slope) * 128;
  // The same offset on the 12-bit scale, 16 times the 8-bit one.
  const double off12 = (s.brightness - 0.5) * 8192 + (1 - slope) * 2048;
  // Kinds 12 and 16 both have 4096 entries, but kind 12 holds values up to 255 and kind 16 values
  // up to 4095.
  const int n = kind == 8 ? 256 : 4096;
  std::vector<int> out(n);
  for (int i = 0; i < n; ++i) {
    // In the long tables 16 neighbouring entries share one shape position, so ramps and polylines
    // rise in steps. Gamma, the two-knot curve and kind 16 levels use i itself and stay smooth.
    const int p = kind == 8 ? i : i / 16;
    double v;
    if (s.mode == 5)
      v = kind == 8 ? std::pow(i / 255.0, s.gamma) * 255 : std::pow(i / 4095.0, s.gamma) * (kind == 16 ? 4095 : 255);
    else if (s.mode == 4) {
      // Only the two y values matter here, as the knots sit at x 0 and 255. For y 40 and 210, kind
      // 16 runs from 640 to 640 + 170 * 4095 / 255 = 3370.
      const double y0 = s.points[0].second, dy = s.points[1].second - y0;
      v = kind == 8 ? y0 + dy * i / 255 : kind == 12 ? y0 + dy * i / 4095 : 16 * y0 + dy * i / 255;
    } else if (s.mode == 0 && kind == 16)
      v = i;
    else
      v = ShapeValue(s, p) * (kind == 16 ? 16 : 1);
    // Levels are applied after the shape, so brightness and contrast act on the shape's result and
    // not on its input.
    out[i] = kind == 16 ? Map(v, slope, off12, 4095) : Map(v, slope, off8, 255);
  }
  return out;
}

// Gives each test its own object with three channels, plus helpers that set a shape on one channel
// and read a table back in a form that compares directly with Reference.
class LookupTablesTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // The object is created with new but given up through DropUse, not delete.
    tables = new CChannelLookupTables;
    tables->SetChannelCount(3);
  }
  void TearDown() override {
    // Released before the base fixture is torn down, the reverse of the order in SetUp.
    tables->DropUse();
    ReportingTest::TearDown();
  }
  // Sets one channel to the shape. The mode has to come first because the knot calls act on the
  // current mode. A failing ASSERT leaves only this helper, and the test itself goes on.
  void Apply(const Shape& s, int channel) {
    tables->SetTableMode(s.mode);
    // A ramp has a fixed pair of points, so only the knot modes need a count.
    if (s.mode == 3 || s.mode == 4) ASSERT_TRUE(tables->SetKnotCount(static_cast<int>(s.points.size())));
    tables->SetBrightness(channel, s.brightness);
    tables->SetContrast(channel, s.contrast);
    tables->SetGamma(channel, s.gamma);
    // With x rising from point to point, each call can push only knots that are still to be set,
    // so the earlier ones stay where they were put.
    for (size_t k = 0; k < s.points.size(); ++k)
      ASSERT_TRUE(tables->SetKnot(channel, static_cast<int>(k), s.points[k].first, s.points[k].second));
  }
  // Widens entries of either size to int. A nonzero raw asks for the table without brightness and
  // contrast. A failed getter is reported by EXPECT, and the vector is still returned.
  std::vector<int> Table(int kind, int channel, int raw = 0) {
    std::vector<int> out(kind == 8 ? 256 : 4096);
    std::vector<BYTE> b(out.size());
    std::vector<WORD> w(out.size());
    const int ok = kind == 8    ? tables->GetTable8(channel, b.data(), raw)
                   : kind == 12 ? tables->GetTable12(channel, b.data(), raw)
                                : tables->GetTable16(channel, w.data(), raw);
    EXPECT_EQ(ok, 1);
    for (size_t i = 0; i < out.size(); ++i) out[i] = kind == 16 ? w[i] : b[i];
    return out;
  }
  CChannelLookupTables* tables = nullptr;
};

// One object runs through all the cases in turn, so a setting that survives from one case into the
// next would show up as a wrong table.
TEST_F(LookupTablesTest, EveryModeAndBuilderFollowsTheFormulas) {
  const struct {
    const char* name;
    Shape shape;
  } cases[] = {
      {"identity levels", {0, 0.5, 0.5, 1.0, {}}},
      {"brighter and steeper", {0, 0.62, 0.75, 1.0, {}}},
      {"darker and flatter", {0, 0.3, 0.2, 1.0, {}}},
      {"contrast at its top", {0, 0.5, 0.99, 1.0, {}}},
      {"ramp", {2, 0.5, 0.5, 1.0, {{40, 20}, {200, 230}}}},
      {"ramp with levels", {2, 0.55, 0.6, 1.0, {{10, 250}, {100, 5}}}},
      {"polyline", {3, 0.5, 0.5, 1.0, {{0, 30}, {50, 200}, {120, 60}, {255, 255}}}},
      {"polyline with levels", {3, 0.45, 0.7, 1.0, {{0, 0}, {90, 180}, {255, 100}}}},
      {"two-knot curve", {4, 0.5, 0.5, 1.0, {{0, 40}, {255, 210}}}},
      {"gamma", {5, 0.5, 0.5, 2.2, {}}},
      {"gamma with levels", {5, 0.6, 0.65, 0.45, {}}},
  };
  for (const auto& c : cases) {
    // Only channel 1 is changed; the last check of the loop reads channel 0 to prove that the
    // settings stay per channel.
    Apply(c.shape, 1);
    for (int kind : {8, 12, 16}) EXPECT_EQ(Table(kind, 1), Reference(c.shape, kind)) << c.name << " " << kind;
    Shape raw = c.shape;
    // Both at 0.5 mean slope 1 and offset 0, which leaves just the shape or the gamma curve.
    raw.brightness = raw.contrast = 0.5;
    for (int kind : {8, 12, 16}) EXPECT_EQ(Table(kind, 1, 1), Reference(raw, kind)) << c.name << " raw " << kind;
    // In gamma mode the expectation uses the gamma formula with gamma 1, so it takes the same
    // floating-point path and truncation as the table.
    EXPECT_EQ(Table(8, 0), Reference(Shape{c.shape.mode == 5 ? 5 : 0}, 8))
        << c.name << ": channel 0 keeps its levels (mode " << c.shape.mode << ")";
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// Channel -1 addresses all channels: the setters write to each one, and GetBrightness returns
// their mean.
TEST_F(LookupTablesTest, NamedLevelExamples) {
  EXPECT_TRUE(tables->IsIdentity(-1));
  EXPECT_EQ(tables->GetBrightness(-1), 0.5);
  EXPECT_EQ(Table(8, 2), Reference(Shape{}, 8));
  // Slope 2 and offset -128: 64 gives 0, 100 gives 72, and 200 gives 272, which is clamped to 255.
  tables->SetContrast(-1, 0.75);
  const auto t8 = Table(8, 0);
  EXPECT_EQ(t8[64], 0);
  EXPECT_EQ(t8[100], 72);
  EXPECT_EQ(t8[200], 255);
  // Entry 1600 is position 100 on the 12-bit scale, and its value is 1152.
  EXPECT_EQ(Table(16, 0)[16 * 100], 2 * 1600 - 2048) << "the 12-bit offset is -2048";
  // The setter stores at most 0.99, so the reference's slope of 10000 is not reached through it.
  tables->SetContrast(0, 1.0);
  EXPECT_EQ(tables->GetContrast(0), 0.99);
  const auto steep = Table(8, 0);
  EXPECT_EQ(steep, Reference(Shape{0, 0.5, 0.99}, 8));
  // 128 stays at 128 and 129 goes to about 178; the tolerance of 1 allows for truncation.
  EXPECT_NEAR(steep[129] - steep[128], 50, 1) << "slope 50";
  tables->SetBrightness(0, 0.4);
  tables->SetBrightness(1, 0.6);
  // Channel 2 was not touched and still counts with its 0.5.
  EXPECT_NEAR(tables->GetBrightness(-1), (0.4 + 0.6 + 0.5) / 3, 1e-12) << "the mean over all channels";
  CChannelLookupTables* empty = new CChannelLookupTables;
  EXPECT_EQ(empty->SetBrightness(0, 0.3), 0) << "no channels";
  // The refused setter call raised exactly one message.
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u);
  empty->DropUse();
}

TEST_F(LookupTablesTest, GammaKnotAndTheSetGrowsToAChannelAskedFor) {
  tables->SetTableMode(CChannelLookupTables::kGamma);
  // A knot in gamma mode is a point the curve must pass through. Solving y / 255 = (x / 255) ^
  // gamma for (64, 128) gives about 0.499.
  ASSERT_TRUE(tables->SetKnot(0, 0, 64, 128));
  EXPECT_DOUBLE_EQ(tables->GetGamma(0), std::log(128 / 255.0) / std::log(64 / 255.0));
  // Without the limits, x 0 would need the logarithm of 0, and y 255 would give gamma 0.
  ASSERT_TRUE(tables->SetKnot(1, 0, 0, 255));
  EXPECT_DOUBLE_EQ(tables->GetGamma(1), std::log(254 / 255.0) / std::log(1 / 255.0)) << "forced into 1..254";
  tables->SetGamma(0, 1.0);
  tables->SetGamma(1, 2.0);
  tables->SetGamma(2, 1.5);
  tables->AverageChannels();
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(tables->GetGamma(c), 1.5);
  tables->SetTableMode(CChannelLookupTables::kLevels);
  BYTE t[256];
  // Asking for channel 5 of three extends the set to six, and the new channel is an identity.
  // SetKnot behaves differently and refuses a channel beyond the count.
  ASSERT_EQ(tables->GetTable8(5, t, 0), 1);
  EXPECT_EQ(tables->GetChannelCount(), 6);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i);
}

TEST_F(LookupTablesTest, KnotsGrowAtTheLongestSegmentAndShrinkAtTheFlattest) {
  tables->SetTableMode(CChannelLookupTables::kPolyline);
  // The default is five knots on the diagonal.
  ASSERT_TRUE(tables->EnsureKnots());
  int k[2];
  const int diagonal[] = {0, 63, 127, 191, 255};
  for (int j = 0; j < 5; ++j) {
    ASSERT_TRUE(tables->GetKnot(0, j, k));
    EXPECT_EQ(k[0], diagonal[j]);
  }
  // The segments span 63, 64, 64 and 64 positions. The first of the longest, 63..127, is split at
  // its middle, 95, and the knot at 127 moves up to index 3.
  ASSERT_TRUE(tables->SetKnotCount(6));
  ASSERT_TRUE(tables->GetKnot(1, 2, k));
  EXPECT_EQ(k[0], 95);
  EXPECT_EQ(k[1], 95);
  ASSERT_TRUE(tables->GetKnot(1, 3, k));
  EXPECT_EQ(k[0], 127);
  // On a diagonal all inner knots are equally flat. After two steps 63 and 95 are gone, so ties
  // are settled from the left.
  ASSERT_TRUE(tables->SetKnotCount(5));
  ASSERT_TRUE(tables->SetKnotCount(4));
  const int shrunk[] = {0, 127, 191, 255};
  for (int j = 0; j < 4; ++j) {
    ASSERT_TRUE(tables->GetKnot(2, j, k));
    EXPECT_EQ(k[0], shrunk[j]) << "the knot at 63 goes first; " << j;
  }
  // Crowded knots: the inserted one pushes its neighbours apart.
  ASSERT_TRUE(tables->SetKnotCount(3));
  // The step from (0, 0) to (1, 255) is about 255.002 long, just more than the 254 on to (255,
  // 255). The next knot therefore belongs between x 0 and 1, where no whole position is free.
  ASSERT_TRUE(tables->SetKnot(0, 1, 1, 255));
  ASSERT_TRUE(tables->SetKnotCount(4));
  std::vector<int> xs;
  for (int j = 0; j < 4; ++j) tables->GetKnot(0, j, k), xs.push_back(k[0]);
  for (size_t j = 0; j + 1 < xs.size(); ++j) EXPECT_LT(xs[j], xs[j + 1]) << "x stays strictly increasing";
  // There are only 256 positions for strictly increasing x. The refusal leaves the count as it
  // was.
  EXPECT_EQ(tables->SetKnotCount(300), 0) << "more knots than x positions";
  EXPECT_EQ(tables->GetKnotCount(), 4);
}

TEST_F(LookupTablesTest, SetKnotKeepsTheOrder) {
  const struct {
    const char* name;
    int mode, index, x, y;
    // An inner knot of k may go from its index to index - k + 256, which leaves one position for
    // each knot beside it. With five knots, index 3 therefore stops at 254.
    std::vector<int> xs;  // the resulting x of every point
  } cases[] = {
      {"inner knot moves", 3, 2, 100, 10, {0, 63, 100, 191, 255}},
      {"pushes left neighbours", 3, 2, 40, 10, {0, 39, 40, 191, 255}},
      {"pushes right neighbours", 3, 1, 230, 10, {0, 230, 231, 232, 255}},
      {"at most index - k + 256", 3, 3, 255, 10, {0, 63, 127, 254, 255}},
      {"at least its index", 3, 2, 0, 10, {0, 1, 2, 191, 255}},
      {"the first knot keeps x 0", 4, 0, 50, 70, {0, 63, 127, 191, 255}},
      {"the last knot keeps x 255", 3, 4, 10, 70, {0, 63, 127, 191, 255}},
      {"ramp start raises the end", 2, 0, 200, 10, {200, 200}},
      {"ramp end lowers the start", 2, 1, 30, 10, {30, 30}},
  };
  for (const auto& c : cases) {
    // Each case starts from default points, so the expected lists don't depend on the case before.
    tables->Clear();
    tables->SetTableMode(c.mode);
    // Puts the other end of the ramp at 100 first, so that the tested end has to pass it. Ramp
    // ends may then share one x, whereas knots stay at least one apart.
    if (c.mode == 2) tables->SetKnot(0, 1 - c.index, 100, 0);
    ASSERT_TRUE(tables->SetKnot(0, c.index, c.x, c.y)) << c.name;
    int k[2];
    for (size_t j = 0; j < c.xs.size(); ++j) {
      ASSERT_TRUE(tables->GetKnot(0, static_cast<int>(j), k));
      EXPECT_EQ(k[0], c.xs[j]) << c.name << " point " << j;
    }
    ASSERT_TRUE(tables->GetKnot(0, c.index, k));
    // The y value is taken over even where x is fixed or limited.
    EXPECT_EQ(k[1], c.y) << c.name;
  }
  EXPECT_EQ(tables->SetKnot(3, 0, 1, 1), 0) << "channel beyond the count";
  tables->SetTableMode(CChannelLookupTables::kRamp);
  EXPECT_EQ(tables->SetKnot(0, 2, 1, 1), 0) << "a ramp has two points";
  // One message for each of the two refused calls above.
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 2u);
}

TEST_F(LookupTablesTest, AveragingHitsAndDistances) {
  tables->SetTableMode(CChannelLookupTables::kRamp);
  tables->SetKnot(0, 0, 10, 20);
  tables->SetKnot(1, 0, 20, 30);
  tables->SetKnot(2, 0, 31, 40);
  // The mean x is 61 / 3, truncated to 20, and the mean y is 90 / 3 = 30. Every channel receives
  // the same point.
  tables->AverageChannels();
  int k[2];
  for (int c = 0; c < 3; ++c) {
    ASSERT_TRUE(tables->GetKnot(c, 0, k));
    EXPECT_EQ(k[0], 20);
    EXPECT_EQ(k[1], 30);
  }
  int index = -1;
  double distance = 0;
  // The nearest point is the ramp's untouched end at (255, 255), 5 away in both directions.
  ASSERT_TRUE(tables->HitTestKnot(0, 250, 250, &index, &distance));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(distance, 7.0) << "sqrt(50) truncated";
  // Averaging moved the start to (20, 30), so at x 10 the curve still lies flat at 30.
  EXPECT_EQ(tables->DistanceToCurve(0, 10, 40), 10.0) << "above the flat start";
  tables->SetTableMode(CChannelLookupTables::kLevels);
  // Levels have no knots and no curve to measure, and the distance of 1e10 stands for nothing
  // found.
  EXPECT_EQ(tables->HitTestKnot(0, 0, 0, &index, &distance), 0);
  EXPECT_EQ(distance, 1e10);
  EXPECT_EQ(tables->DistanceToCurve(0, 0, 0), 1e10);
  EXPECT_EQ(KnotDistance(0, 0, 3, 4), 5.0);
  // Beside the segment the perpendicular counts; before or behind it, the distance to the nearer
  // end does, here 3 and 4 giving 5.
  EXPECT_EQ(PointSegmentDistance(0, 0, 10, 0, 5, 3), 3.0);
  EXPECT_EQ(PointSegmentDistance(0, 0, 10, 0, -3, 4), 5.0);
  EXPECT_EQ(PointSegmentDistance(0, 0, 10, 0, 13, 4), 5.0);
}

TEST_F(LookupTablesTest, IdentityKnowsBothCurveFormsAndEveryShape) {
  std::vector<WORD> plain(4096), scaled(4096), other(4096);
  // In integer arithmetic i * 4096 / 4095 equals i up to 4094 and becomes 4096 at 4095, so the two
  // accepted forms differ only in their last entry.
  for (int i = 0; i < 4096; ++i) plain[i] = WORD(i), scaled[i] = WORD(i * 4096 / 4095), other[i] = WORD(4095 - i);
  const struct {
    const char* name;
    const std::vector<WORD>* curve;
    bool identity;
  } cases[] = {{"entry i", &plain, true}, {"i x 4096 / 4095", &scaled, true}, {"inverse", &other, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(tables->SetCurve(1, c.curve->data()));
    EXPECT_EQ(tables->IsIdentity(1), c.identity) << c.name;
    // Channel -1 is an identity only if every channel is, so the inverse curve on channel 1 spoils
    // it while channel 0 still passes.
    EXPECT_EQ(tables->IsIdentity(-1), c.identity) << c.name;
    EXPECT_TRUE(tables->IsIdentity(0)) << c.name;
  }
  EXPECT_FALSE(tables->IsIdentity(7)) << "beyond the channels";
  tables->ResetLevels();
  // Brightness has a tolerance: a deviation of 0.0009 still counts as identity, one of 0.002 does
  // not.
  tables->SetBrightness(0, 0.5009);
  EXPECT_TRUE(tables->IsIdentity(0));
  tables->SetBrightness(0, 0.502);
  EXPECT_FALSE(tables->IsIdentity(0));
  tables->ResetLevels();
  tables->SetTableMode(CChannelLookupTables::kPolyline);
  tables->EnsureKnots();
  // The inverse curve set on channel 1 above no longer counts in this mode.
  EXPECT_TRUE(tables->IsIdentity(-1)) << "diagonal knots";
  tables->SetKnot(2, 2, 127, 140);
  EXPECT_FALSE(tables->IsIdentity(2));
  tables->ResetShape(2);
  EXPECT_TRUE(tables->IsIdentity(2)) << "the shape's reset puts the knots back";
}

TEST_F(LookupTablesTest, PalettesAndClearKeepingThePaletteRows) {
  std::vector<WORD> r(256), g(256), b(256);
  // Channels 0, 1 and 2 take the red, green and blue rows, so three distinct rows would expose a
  // mix-up.
  for (int i = 0; i < 256; ++i) r[i] = WORD(i), g[i] = WORD(255 - i), b[i] = 7;
  ASSERT_TRUE(tables->SetRgbPalette16(r.data(), g.data(), b.data()));
  EXPECT_EQ(tables->GetTableMode(), CChannelLookupTables::kPalette);
  EXPECT_EQ(Table(8, 1)[0], 255) << "no high byte anywhere: low bytes";
  // One word above 255 anywhere makes all three rows count as 16-bit, and the high bytes are used.
  // The neighbouring blue entry 7 then becomes 0.
  b[3] = 0x1200;
  ASSERT_TRUE(tables->SetRgbPalette16(r.data(), g.data(), b.data()));
  EXPECT_EQ(Table(8, 2)[3], 0x12);
  EXPECT_EQ(Table(8, 2)[4], 0);
  std::vector<WORD> out[3] = {std::vector<WORD>(256), std::vector<WORD>(256), std::vector<WORD>(256)};
  ASSERT_TRUE(tables->GetRgbPalette16(out[0].data(), out[1].data(), out[2].data()));
  // Reading back widens a byte by 257, which repeats it in both halves: 0x12 becomes 0x1212.
  EXPECT_EQ(out[2][3], 0x12 * 257);
  EXPECT_FALSE(tables->SetRgbPalette16(nullptr, g.data(), b.data()));
  EXPECT_FALSE(tables->GetRgbPalette(nullptr, nullptr, nullptr));

  // Two extra channels show that Clear returns to the three palette rows and doesn't keep the
  // larger count.
  ASSERT_TRUE(tables->SetChannelCount(5));
  tables->Clear();
  EXPECT_EQ(tables->GetChannelCount(), 3);
  EXPECT_TRUE(tables->HasPaletteCurves());
  EXPECT_EQ(Table(8, 2)[3], 0x12) << "palette rows kept for the three channels";
  ASSERT_TRUE(tables->SetChannelCount(4));
  EXPECT_EQ(Table(8, 3), Reference(Shape{}, 8)) << "a new palette row is the identity";
  tables->SetTableMode(CChannelLookupTables::kLevels);
  EXPECT_EQ(Table(8, 2), Reference(Shape{}, 8)) << "Clear dropped the adjustable curves";
  // Turns the palette rows into the curves that levels mode uses; until this call the channel read
  // as an identity.
  tables->ApplyPaletteCurves();
  EXPECT_EQ(Table(8, 2)[3], 0x12);
  EXPECT_EQ(tables->LookUp8(2, 3), 0x12u);
  // The 16-bit lookup takes a 12-bit position: 48 falls on entry 3, and the result is scaled by 16
  // to 288.
  EXPECT_EQ(tables->LookUp16(2, 3 * 16), 0x12u * 16);
  EXPECT_EQ(tables->LookUp8(9, 300), 300u) << "beyond the channels: the value";
  EXPECT_EQ(tables->LookUp8(3, 300), 255u) << "clamped";
}

// ---- the block ----

void Put32(std::vector<BYTE>& b, int32_t v) {
  const auto* p = reinterpret_cast<const BYTE*>(&v);
  b.insert(b.end(), p, p + 4);
}
void PutDouble(std::vector<BYTE>& b, double v) {
  const auto* p = reinterpret_cast<const BYTE*>(&v);
  b.insert(b.end(), p, p + 8);
}
// The header is fifteen 32-bit values, 60 bytes: the six arguments and nine zeros for the
// remaining user values. Most callers pass 0 as the total and leave it to SetTotal.
std::vector<BYTE> Header(int total, int sections, int channels, int mode, int shape, int user0) {
  std::vector<BYTE> b;
  for (int v : {total, sections, channels, mode, shape, user0}) Put32(b, v);
  for (int i = 1; i < 10; ++i) Put32(b, 0);
  return b;
}
// Has to run after the last Put call, because the total covers the header, all sections and the
// closing 0.
void SetTotal(std::vector<BYTE>& b) {
  const int32_t n = static_cast<int32_t>(b.size());
  std::memcpy(b.data(), &n, 4);
}

TEST_F(LookupTablesTest, TheBlockIsWrittenByteForByte) {
  tables->SetChannelCount(2);
  tables->SetTableMode(CChannelLookupTables::kPolyline);
  tables->SetKnotCount(3);
  tables->SetBrightness(-1, 0.25);
  tables->SetKnot(1, 1, 100, 30);
  tables->SetUserValue(0, 2);
  tables->SetShapeFlag(1);
  // Two sections are expected: only brightness and the knots were changed, and the untouched
  // contrast is not written.
  std::vector<BYTE> want = Header(0, 2, 2, 3, 1, 2);
  // A section's length includes its own tag and length: two doubles and 8 bytes make 24.
  Put32(want, 2), Put32(want, 8 * 2 + 8), PutDouble(want, 0.25), PutDouble(want, 0.25);
  // Three knots of 8 bytes for two channels, plus tag, length and knot count, make 60.
  Put32(want, 5), Put32(want, 8 * 3 * 2 + 12), Put32(want, 3);
  // Knots are stored as x, y pairs, channel after channel; only the middle one of channel 1 was
  // moved.
  for (int v : {0, 0, 127, 127, 255, 255, 0, 0, 100, 30, 255, 255}) Put32(want, v);
  Put32(want, 0);
  SetTotal(want);
  unsigned size = 0;
  BYTE* block = tables->Serialize(&size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::vector<BYTE>(block, block + size), want);

  auto* read = new CChannelLookupTables;
  ASSERT_EQ(read->Deserialize(block, size), 1);
  // The caller owns the block and returns it with free. The object that was read from it is used
  // further below, so it must not depend on these bytes.
  std::free(block);
  EXPECT_EQ(read->GetTableMode(), 3);
  EXPECT_EQ(read->GetUserValue(0), 2);
  EXPECT_EQ(read->GetShapeFlag(), 1);
  EXPECT_EQ(read->GetBrightness(1), 0.25);
  int k[2];
  ASSERT_TRUE(read->GetKnot(1, 1, k));
  EXPECT_EQ(k[0], 100);
  EXPECT_EQ(k[1], 30);
  for (int c = 0; c < 2; ++c) {
    BYTE a[256], b[256];
    tables->GetTable8(c, a, 0), read->GetTable8(c, b, 0);
    EXPECT_EQ(std::memcmp(a, b, 256), 0);
  }
  read->DropUse();
}

TEST_F(LookupTablesTest, DamagedBlocksAreRefusedAndLeaveTheObjectCleared) {
  auto gammaSection = [](std::vector<BYTE>& b, double g) {
    Put32(b, 1), Put32(b, 8 * 3 + 8);
    for (int c = 0; c < 3; ++c) PutDouble(b, g);
  };
  // An unknown section is stepped over.
  std::vector<BYTE> unknown = Header(0, 2, 3, 5, 0, 0);
  // The length of 12 covers tag, length and one value, and is all a reader needs to reach the
  // gamma section behind it.
  Put32(unknown, 9), Put32(unknown, 12), Put32(unknown, 77);
  gammaSection(unknown, 1.7);
  Put32(unknown, 0);
  SetTotal(unknown);
  ASSERT_EQ(tables->Deserialize(unknown.data(), unknown.size()), 1);
  EXPECT_EQ(tables->GetGamma(2), 1.7);
  EXPECT_EQ(tables->GetTableMode(), 5);

  std::vector<BYTE> badRange = Header(0, 1, 3, 2, 0, 0);
  // The length is four short: 48 bytes of points with tag and length make 56, not 52.
  Put32(badRange, 4), Put32(badRange, 16 * 3 + 4);
  for (int i = 0; i < 12; ++i) Put32(badRange, 0);
  Put32(badRange, 0);
  SetTotal(badRange);
  std::vector<BYTE> shortTotal = unknown;
  const int32_t tooLong = static_cast<int32_t>(unknown.size() + 1);
  std::memcpy(shortTotal.data(), &tooLong, 4);
  std::vector<BYTE> tagZero = Header(0, 1, 3, 2, 0, 0);
  // Tag 0 closes the list, but the header promises one section.
  Put32(tagZero, 0), Put32(tagZero, 8);
  SetTotal(tagZero);
  std::vector<BYTE> tooManyKnots = Header(0, 1, 0, 3, 0, 0);
  // With no channels the section length is 12 for any knot count, so the length check passes and
  // only the limit on knots can refuse the block.
  Put32(tooManyKnots, 5), Put32(tooManyKnots, 12), Put32(tooManyKnots, 1 << 30);
  Put32(tooManyKnots, 0);
  SetTotal(tooManyKnots);
  std::vector<BYTE> tooManyChannels = Header(0, 0, 1 << 28, 0, 0, 0);
  Put32(tooManyChannels, 0);
  SetTotal(tooManyChannels);
  const struct {
    const char* name;
    std::vector<BYTE> block;
  } cases[] = {
      {"range section of the wrong length", badRange},
      {"total beyond the bytes", shortTotal},
      {"tag 0 among the sections", tagZero},
      {"more knots than positions", tooManyKnots},
      {"a channel count no image has", tooManyChannels},
      {"shorter than the header", std::vector<BYTE>(59, 0)},
  };
  for (const auto& c : cases) {
    // Sets values away from their defaults, so that a refusal that left the object untouched would
    // be noticed.
    tables->SetTableMode(4);
    tables->SetGamma(-1, 3.0);
    EXPECT_EQ(tables->Deserialize(c.block.data(), c.block.size()), 0) << c.name;
    EXPECT_EQ(tables->GetTableMode(), 0) << c.name;
    // The count stays at three even where the damaged header names 0 or 1 << 28 channels.
    EXPECT_EQ(tables->GetChannelCount(), 3) << c.name;
    EXPECT_EQ(tables->GetGamma(-1), 1.0) << c.name;
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no message for a damaged block";
}

TEST_F(LookupTablesTest, AReaderBesideAWriterSeesWholeTablesOnly) {
  // Set before the thread starts, so brightness is the only value that changes during the reads.
  tables->SetContrast(-1, 0.7);
  std::atomic<bool> stop{false};
  // Makes the reader wait for the first write. Until then brightness is 0.5, and that table would
  // match neither reference and count as mixed.
  std::atomic<int> writes{0};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      tables->SetBrightness(-1, i % 2 ? 0.3 : 0.7);
      ++writes;
    }
  });
  while (writes == 0) std::this_thread::yield();
  Shape low{0, 0.3, 0.7}, high{0, 0.7, 0.7};
  const auto a = Reference(low, 16), b = Reference(high, 16);
  int mixed = 0, seenLow = 0, seenHigh = 0;
  // Until both tables were read, within a limit that a loaded machine's
  // scheduling cannot reach: the writer may sleep through many reads.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int round = 0; round < 300 || ((!seenLow || !seenHigh) && std::chrono::steady_clock::now() < limit); ++round) {
    const auto t = Table(16, 1);
    seenLow += t == a;
    seenHigh += t == b;
    // A table that equals neither reference combines the two states.
    mixed += t != a && t != b;
  }
  stop = true;
  // The join must come before the test ends, or the writer could use the object after TearDown has
  // released it.
  writer.join();
  EXPECT_EQ(mixed, 0);
  EXPECT_GT(seenLow, 0) << "the reader ran beside the writer";
  EXPECT_GT(seenHigh, 0);
}

}  // namespace
