// The profile request against brute-force sampling of known images:
// straight lines (sample count and positions), poly-lines and curves
// (every sample on the path, values of the pixels under it), Z images
// (plane from y), the channels taking part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/views/analysis/ProfileSampling.h"

namespace profile_sampling_test {

// Fills small 8-bit images with a value computed from channel, time, plane, line and column, so
// the tests know what SampleProfile must read at a position without reading the store back. Image
// writes that pattern and BruteForceLine walks a straight line over it on its own, so sampler and
// expectation share only the formula. Poly-lines and curves have no second walker: each sample's
// reported position is checked against the path and looked up again. The last tests cover refused
// requests and the helpers that choose channels and the vertical axis.
constexpr int kW = 16, kTimes = 2;

// The factors are odd, so within these image sizes changing one index alone changes the value, and
// a sample from a wrong plane, time or channel shows up. Value(0, 1, 2, 3, 0) is 93 + 26 + 57 =
// 176; at x = 15 it is 281 % 256 = 25.
int Value(int c, int t, int z, int y, int x) { return (x * 7 + y * 31 + z * 13 + t * 57 + c * 91) % 256; }

// The voxel a curve sample falls into (positions a hair below a border count as on it).
int Voxel(double c) { return static_cast<int>(c + 1e-10); }

// Holds the store for one test. Copying is deleted because two copies would release the same
// pointer twice.
struct Image {
  // Fatal assertions cannot be used in a constructor, so a failed allocation or write is recorded
  // here and the test still runs on.
  Image(int channels, int lines, int planes) : lines(lines), planes(planes) {
    store = new CImageDataStore;
    std::vector<int> types(static_cast<size_t>(channels), kImageType8Bit);
    EXPECT_EQ(store->Allocate(channels, kTimes, planes, lines, kW, types.data(), 0, nullptr), 1);
    for (int c = 0; c < channels; ++c)
      for (int t = 0; t < kTimes; ++t)
        for (int z = 0; z < planes; ++z)
          for (int y = 0; y < lines; ++y) {
            std::vector<BYTE> row(kW);
            for (int x = 0; x < kW; ++x) row[x] = static_cast<BYTE>(Value(c, t, z, y, x));
            EXPECT_EQ(store->WriteLine(c, t, z, y, kW, kImageType8Bit, row.data()), 1);
          }
    store->SetVoxelSize(1e-6, 1e-6, 2e-6);
  }
  ~Image() { store->Release(); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  CImageDataStore* store;
  int lines, planes;
};

// The straight line sampled by hand: floor(length + 1) points, at least
// 1000 (the spacing is asked for), from start to end (x, y, plane in index
// units), each the voxel it falls into.
std::vector<int> BruteForceLine(int c, int t, const double from[3], const double to[3], int lines, int planes) {
  const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  // A diagonal of 8.5 would give 9 points, so for images this small the minimum decides and n is
  // 1000. The minimum also keeps n - 1 below from being zero.
  const long long n =
      std::max<long long>(static_cast<long long>(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) + 1), 1000);
  std::vector<int> out;
  for (long long i = 0; i < n; ++i) {
    // Dividing by n - 1 puts the last sample exactly on the end point.
    const double f = static_cast<double>(i) / static_cast<double>(n - 1);
    const int x = static_cast<int>(from[0] + d[0] * f), y = static_cast<int>(from[1] + d[1] * f),
              z = static_cast<int>(from[2] + d[2] * f);
    // Sampling ends at the first point outside and does not resume. A line to x = 16 loses its
    // last point and gives 999 values.
    if (x < 0 || x >= kW || y < 0 || y >= lines || z < 0 || z >= planes) break;
    out.push_back(Value(c, t, z, y, x));
  }
  return out;
}

TEST(ProfileSamplingTest, StraightLinesMatchBruteForceSampling) {
  Image image(2, 8, 3);
  struct Case {
    int type;
    CDoublePoint a, b;
    int plane, time, channel;
  } cases[] = {
      {kProfileOpenArrow, {0, 3}, {16, 3}, 2, 1, 0},   {kProfileLine, {1.5, 0.5}, {14.2, 7.9}, 0, 0, 1},
      {kProfileClosedArrow, {12, 7}, {2, 1}, 1, 1, 1}, {kProfileLine, {4, 0}, {4, 7.5}, 1, 0, 0},
  };
  // The cases cover a line ending on the outer border, a slanted one, one running towards smaller
  // coordinates and a vertical one, spread over different planes, times and channels.
  for (const Case& c : cases) {
    ProfileLine line{c.type, {c.a, c.b}};
    ProfilePlacement placement;
    placement.plane = c.plane, placement.time = c.time;
    ProfileSamples samples;
    ASSERT_TRUE(SampleProfile(image.store, c.channel, line, placement, FALSE, TRUE, &samples));
    // Both ends carry the same plane, so z stays fixed along the line.
    const double from[3] = {c.a.x, c.a.y, static_cast<double>(c.plane)}, to[3] = {c.b.x, c.b.y, static_cast<double>(c.plane)};
    EXPECT_EQ(samples.values, BruteForceLine(c.channel, c.time, from, to, 8, 3)) << c.a.x << "," << c.a.y;
    const double length = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y) * 1e-6;
    // The spacing is the length divided by the 1000 samples, not by the 999 gaps between them; the
    // tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(samples.spacing * 1000, length, 1e-15) << "metres between samples";
  }
  // The horizontal line of the first case reads the whole row.
  ProfileSamples row;
  ASSERT_TRUE(SampleProfile(image.store, 0, {kProfileOpenArrow, {{0, 3}, {16, 3}}}, {2, 1, FALSE, 1.0}, FALSE, TRUE, &row));
  // The last position kept is 16 * 998 / 999 = 15.98, which falls into column 15, so the row is
  // still read to its end.
  ASSERT_EQ(row.values.size(), 999u) << "the end point lies outside";
  EXPECT_EQ(row.values.front(), Value(0, 1, 2, 3, 0));
  EXPECT_EQ(row.values.back(), Value(0, 1, 2, 3, kW - 1));
}

TEST(ProfileSamplingTest, ZImagesTakeThePlaneFromY) {
  Image image(1, 1, 8);  // one line, eight planes, two time points: the vertical axis is Z
  ASSERT_TRUE(IsProfileVerticalAxisZ(FALSE, 1, 8, kTimes));
  ProfilePlacement placement;
  placement.verticalZ = TRUE;
  placement.ratio = ProfileZRatio(TRUE, 1e-6, 2e-6);
  placement.time = 1;
  EXPECT_EQ(placement.ratio, 0.5);
  ProfileSamples samples;
  ASSERT_TRUE(SampleProfile(image.store, 0, {kProfileLine, {{5, 0}, {9, 15}}}, placement, FALSE, TRUE, &samples));
  // With the ratio 0.5 the end's y of 15 becomes plane 7.5, while y itself stays on the only line.
  // Position 7.5 falls into plane 7, the last one, so no sample is cut off.
  const double from[3] = {5, 0, 0}, to[3] = {9, 0, 7.5};
  EXPECT_EQ(samples.values, BruteForceLine(0, 1, from, to, 1, 8));
  // A poly-line in a Z image: positions run through the planes.
  ASSERT_TRUE(SampleProfile(image.store, 0, {kProfilePolyLine, {{2, 0}, {2, 14}, {12, 14}}}, placement, TRUE, TRUE,
                            &samples));
  for (size_t i = 0; i < samples.values.size(); ++i) {
    EXPECT_EQ(samples.ys[i], 0.0);
    // The highest knot has y = 14, which is plane 14 * 0.5 = 7; the margin allows for rounding.
    EXPECT_LE(samples.zs[i], 7.0 + 1e-9);
    EXPECT_EQ(samples.values[i], Value(0, 1, Voxel(samples.zs[i]), 0, Voxel(samples.xs[i])));
  }
}

TEST(ProfileSamplingTest, PolyLinesAndCurvesSampleThePixelsOnTheirPath) {
  Image image(1, 8, 2);
  struct Case {
    // The curve's knots lie on one straight line, y = 2, so its path is known without working out
    // the curve itself.
    int type;
    std::vector<CDoublePoint> knots;
  } cases[] = {{kProfilePolyLine, {{2, 1}, {10, 1}, {10, 6}}}, {kProfileCurve, {{1, 2}, {5, 2}, {12, 2}}}};
  for (const Case& c : cases) {
    ProfileSamples samples;
    ASSERT_TRUE(SampleProfile(image.store, 0, {c.type, c.knots}, {1, 0, FALSE, 1.0}, TRUE, TRUE, &samples)) << c.type;
    ASSERT_GT(samples.values.size(), 10u);
    ASSERT_EQ(samples.xs.size(), samples.values.size());
    double walked = 0;
    for (size_t i = 0; i < samples.values.size(); ++i) {
      const double x = samples.xs[i], y = samples.ys[i];
      // The poly-line is tested leg by leg: along y = 1 from x = 2 to 10, then along x = 10 from y
      // = 1 to 6. The corner belongs to both.
      const bool onPath = c.type == kProfileCurve ? std::fabs(y - 2) < 1e-9 && x >= 1 - 1e-9 && x <= 12 + 1e-9
                                                  : (std::fabs(y - 1) < 1e-9 && x >= 2 - 1e-9 && x <= 10 + 1e-9) ||
                                                        (std::fabs(x - 10) < 1e-9 && y >= 1 - 1e-9 && y <= 6 + 1e-9);
      EXPECT_TRUE(onPath) << c.type << " sample " << i << " at " << x << "," << y;
      EXPECT_NEAR(samples.zs[i], 1.0, 1e-9);
      EXPECT_EQ(samples.values[i], Value(0, 0, 1, Voxel(y), Voxel(x))) << i;
      if (i > 0) walked += std::hypot(x - samples.xs[i - 1], y - samples.ys[i - 1]);
    }
    // The curve runs from x = 1 to 12, and the poly-line's legs add up to 8 + 5.
    const double length = c.type == kProfileCurve ? 11.0 : 13.0;
    EXPECT_NEAR(walked, length, 1.5) << "the samples run the whole path";
    // Spacing is in metres and knots are in pixels, hence the factor 1e-6, the pixel size Image
    // sets.
    EXPECT_NEAR(samples.spacing * static_cast<double>(samples.values.size()), length * 1e-6, 1.5e-6);
  }
}

TEST(ProfileSamplingTest, OtherTypesAndShortLinesGiveNoProfile) {
  Image image(1, 8, 1);
  ProfileSamples samples;
  EXPECT_FALSE(SampleProfile(image.store, 0, {kProfileLine, {{1, 1}}}, {}, FALSE, TRUE, &samples)) << "one knot";
  EXPECT_FALSE(SampleProfile(image.store, 0, {12, {{1, 1}, {5, 5}}}, {}, FALSE, TRUE, &samples)) << "a rectangle";
  EXPECT_FALSE(SampleProfile(nullptr, 0, {kProfileLine, {{1, 1}, {5, 5}}}, {}, FALSE, TRUE, &samples));
  // None of the refused requests may leave values behind in the result.
  EXPECT_TRUE(samples.values.empty());
}

TEST(ProfileSamplingTest, ChannelsTakingPart) {
  const COLORREF red = 0x0000FF, black = 0, green = 0x00FF00;
  // Without lambda the channels with a colour other than black take part, in index order, whatever
  // the position. With lambda the position alone picks the channel, even a black one, and a
  // position past the last channel picks none.
  struct Case {
    BOOL lambda;
    int position;
    std::vector<COLORREF> colours;
    std::vector<int> expected;
  } cases[] = {
      {FALSE, 0, {red, black, green}, {0, 2}},
      {FALSE, 2, {black, black}, {}},
      {TRUE, 1, {red, black, green}, {1}},
      {TRUE, 3, {red, green, green}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileChannels(c.lambda, c.position, c.colours), c.expected);
  EXPECT_TRUE(IsProfileVerticalAxisZ(TRUE, 64, 1, 1));
  EXPECT_FALSE(IsProfileVerticalAxisZ(FALSE, 1, 8, 1)) << "a single time point";
  EXPECT_FALSE(IsProfileVerticalAxisZ(FALSE, 2, 8, 4));
  // The plain quotient would be 100000; for so small a plane distance the ratio falls back to 1.
  // It is also 1 when the vertical axis is not Z.
  EXPECT_EQ(ProfileZRatio(TRUE, 1e-6, 1e-11), 1.0);
  EXPECT_EQ(ProfileZRatio(FALSE, 1e-6, 2e-6), 1.0);
}

}  // namespace profile_sampling_test
