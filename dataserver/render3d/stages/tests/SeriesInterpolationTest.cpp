/*
 * Checks how a render series turns its keys into the settings of one output frame.
 * InterpolateFrame takes the base settings and replaces the groups whose flag bit is set with
 * values interpolated between the keys. A frame's place among the keys follows from the plane
 * count of the output image, or from the key count when there is no image. The scalar and rotation
 * curves are tried alone first, then whole frames and failing images, and last the copying and
 * swapping of a series.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/render3d/stages/RenderSeriesData.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/TestImage.h"

// The image source's GetObject, not the GDI name a neighbour may define.
#pragma push_macro("GetObject")
#undef GetObject

namespace {

// The result starts at -99, so a call that returns 0 without writing it fails the caller's
// comparison. EXPECT is used because an ASSERT cannot leave a function that returns a value.
double Scalar(const std::vector<double>& values, double t) {
  double result = -99;
  EXPECT_EQ(CRenderSeriesData::InterpolateScalar(result, values.data(), static_cast<int>(values.size()), t), 0);
  return result;
}

TEST(SeriesInterpolation, ScalarsEaseInAndOutThroughTheKeys) {
  EXPECT_EQ(Scalar({4.0}, 0.7), 4.0);
  double one = 3.5, result = 0;
  // A count of 0 still reads the first value, so the pointer must reach one even then.
  EXPECT_EQ(CRenderSeriesData::InterpolateScalar(result, &one, 0, 0.5), 0);  // index 0 of the list
  EXPECT_EQ(result, 3.5);
  // Two keys: a + (b - a) t^2 (3 - 2t).
  for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0})
    EXPECT_NEAR(Scalar({2.0, 6.0}, t), 2.0 + 4.0 * t * t * (3 - 2 * t), 1e-12) << t;
  // Keys are hit exactly, the last segment ends at d = 1, and the curve is
  // smooth across an inner key (equal one-sided slopes).
  const std::vector<double> keys{1.0, 5.0, 2.0, 8.0};
  // Four keys span three equal segments, so key k lies at t = k / 3: 1/3 gives 5 and 2/3 gives 2.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(Scalar(keys, k / 3.0), keys[k], 1e-12) << k;
  // The step h is small enough to keep the curve's bending well below the tolerance of 1e-3, yet
  // large enough for the difference of two doubles to keep its digits.
  const double h = 1e-6, inner = 1.0 / 3;
  const double left = (Scalar(keys, inner) - Scalar(keys, inner - h)) / h;
  const double right = (Scalar(keys, inner + h) - Scalar(keys, inner)) / h;
  EXPECT_NEAR(left, right, 1e-3);
  // Zero slope at both ends.
  EXPECT_NEAR((Scalar(keys, h) - Scalar(keys, 0)) / h, 0.0, 1e-3);
  EXPECT_NEAR((Scalar(keys, 1) - Scalar(keys, 1 - h)) / h, 0.0, 1e-3);
}

TEST(SeriesInterpolation, RotationsTurnTheShortWay) {
  // The z keys are in degrees. The result is signed and compared without wrapping, so 355 in place
  // of -5 would fail.
  struct Case {
    std::vector<double> z;
    double t, expected;
  } cases[] = {
      {{0, 350}, 0.5, -5},  // through 355, not 175
      {{0, 90}, 0.5, 45},
      {{10, 10, 10}, 0.3, 10},
      {{0, 40, 80}, 0.5, 40},
      {{0, 40, 80}, 1.0, 80},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.z.size());
    std::vector<double> zero(n, 0.0);
    double ax = 1, ay = 1, az = 1;
    EXPECT_EQ(CRenderSeriesData::InterpolateRotation(ax, ay, az, zero.data(), zero.data(), c.z.data(), n, c.t), 0);
    EXPECT_NEAR(ax, 0, 1e-9);
    EXPECT_NEAR(ay, 0, 1e-9);
    EXPECT_NEAR(az, c.expected, 1e-6) << c.z.back() << " at " << c.t;
  }
  double ax = 1, ay = 1, az = 1;
  const double x = 12, y = -7, z = 33;
  CRenderSeriesData::InterpolateRotation(ax, ay, az, &x, &y, &z, 1, 0.4);
  EXPECT_EQ(ax, 12);
  EXPECT_EQ(ay, -7);
  EXPECT_EQ(az, 33);
  // With a count of 0 the outputs become 0, whereas InterpolateScalar returns the first value.
  // They still hold 12, -7 and 33, a sum of 38, so a call that wrote nothing would fail.
  CRenderSeriesData::InterpolateRotation(ax, ay, az, &x, &y, &z, 0, 0.4);
  EXPECT_EQ(ax + ay + az, 0);
}

// A series whose keys differ in every group.
void FillKeys(CRenderSeriesData& series, const std::vector<double>& zoom) {
  // One key is made per zoom value, and the other settings follow from its index k, so a test can
  // compute what a key holds. A failed ASSERT leaves only this helper, not the test that called
  // it.
  ASSERT_EQ(series.SetKeyCount(static_cast<int>(zoom.size())), S_OK);
  for (int k = 0; k < series.GetKeyCount(); ++k) {
    CRenderPropertyData* key = series.GetKey(k);
    key->SetProjectionZoom(zoom[k]);
    key->SetViewAngle(30.0 + 10 * k);
    key->SetLowerThreshold(0, 0.1 * k);
    key->SetShininess(1, 2.0 * k);
    key->SetChannelColor(0, k ? 0x0000FF : 0x00FF00);
    key->SetBackgroundColor(k ? 0xFFFFFF : 0x000000);
    // Frames hold brightness to at most 5, so 1 + k comes through unchanged for up to five keys.
    key->SetBrightness(1.0 + k);
    key->SetSurfaceDetailLimit(1000 * (k + 1));
    key->SetRotationAngles(0, 0, 20.0 * k);
  }
}

TEST(SeriesInterpolation, OneKeyGivesThatKeyToEveryFlaggedGroupOnly) {
  CRenderSeriesData series;
  series.Base().SetRenderMode(3);
  series.Base().SetTimeIndex(2);
  series.Base().SetBrightness(0.5);
  FillKeys(series, {4.0});
  series.GetKey(0)->SetViewAngle(70);
  // These bits cover the view angle, the zoom and the surface detail limit. Brightness (0x0010) is
  // left out, so the key's 1.0 must not replace the base's 0.5.
  series.SetFlags(0x1000 | 0x4000 | 0x0001);
  CRenderPropertyData frame;
  // The last argument is added to the base's time index: 2 + 3 = 5.
  ASSERT_EQ(series.InterpolateFrame(frame, 0, 3), 0);
  EXPECT_EQ(frame.GetRenderMode(), 3);
  EXPECT_EQ(frame.GetTimeIndex(), 5);
  EXPECT_NEAR(frame.GetViewAngle(), 70, 1e-9);
  EXPECT_NEAR(frame.GetProjectionZoom(), 4.0, 1e-9);
  EXPECT_EQ(frame.GetSurfaceDetailLimit(), 1000);
  EXPECT_EQ(frame.GetBrightness(), 0.5);  // not flagged
  EXPECT_EQ(frame.GetChannelColor(0), 0xFFFFFFu);
}

TEST(SeriesInterpolation, NoKeysKeepTheBaseSettings) {
  CRenderSeriesData series;
  series.Base().SetProjectionZoom(3.0);
  series.Base().SetRotationAngles(0, 0, 30);
  // Every group is flagged, yet without keys the base's values must stay and the call must still
  // succeed.
  series.SetFlags(0xFFFF);
  CRenderPropertyData frame;
  ASSERT_EQ(series.InterpolateFrame(frame, 0, 0), 0);
  EXPECT_EQ(frame.GetProjectionZoom(), 3.0);
  double x, y, z;
  frame.GetRotationAngles(x, y, z);
  EXPECT_NEAR(z, 30, 1e-9);
}

// The clamps of the groups, as a table of one-key series.
TEST(SeriesInterpolation, ResultsAreHeldInTheirRanges) {
  // Each row sets up a single key, so interpolation cannot alter the value and a change must come
  // from the clamp. Some rows show values that pass untouched: a background distance of -3, or a
  // detail limit of 250, where 57 is raised to 100.
  struct Case {
    LONG flag;
    void (*set)(CRenderPropertyData&);
    // A getter may pack several settings into one number. The light row adds elongation, 1000 *
    // azimuth and 1e6 * distance: 30, 60 and a distance held at 0 give 60030, while a distance of
    // -1 let through would take off a million.
    double (*get)(const CRenderPropertyData&);
    double expected;
  } cases[] = {
      {0x1000, [](CRenderPropertyData& k) { k.SetViewAngle(0.5); }, [](const CRenderPropertyData& f) { return f.GetViewAngle(); }, 1},
      {0x1000, [](CRenderPropertyData& k) { k.SetViewAngle(200); }, [](const CRenderPropertyData& f) { return f.GetViewAngle(); }, 179},
      {0x0010, [](CRenderPropertyData& k) { k.SetBrightness(9); }, [](const CRenderPropertyData& f) { return f.GetBrightness(); }, 5},
      {0x0020, [](CRenderPropertyData& k) { k.SetRoughness(1.7); }, [](const CRenderPropertyData& f) { return f.GetRoughness(); }, 1},
      {0x0004, [](CRenderPropertyData& k) { k.SetBackgroundColor(0x123456); }, [](const CRenderPropertyData& f) { return double(f.GetBackgroundColor()); }, double(0x123456)},
      {0x0002, [](CRenderPropertyData& k) { k.SetBackgroundDistance(-3); }, [](const CRenderPropertyData& f) { return f.GetBackgroundDistance(); }, -3},
      {0x0001, [](CRenderPropertyData& k) { k.SetSurfaceDetailLimit(57); }, [](const CRenderPropertyData& f) { return double(f.GetSurfaceDetailLimit()); }, 100},
      {0x0001, [](CRenderPropertyData& k) { k.SetSurfaceDetailLimit(250); }, [](const CRenderPropertyData& f) { return double(f.GetSurfaceDetailLimit()); }, 250},
      {0x0400, [](CRenderPropertyData& k) { k.SetTransparencyMaximum(0, 3); }, [](const CRenderPropertyData& f) { return f.GetTransparencyMaximum(0); }, 1},
      {0x0400, [](CRenderPropertyData& k) { k.SetTransparencyOffset(0, -2); }, [](const CRenderPropertyData& f) { return f.GetTransparencyOffset(0); }, -2},
      {0x0008, [](CRenderPropertyData& k) { k.SetLightDistance(-1); k.SetLightElongation(30); k.SetLightAzimut(60); }, [](const CRenderPropertyData& f) { return f.GetLightElongation() + 1000 * f.GetLightAzimut() + 1e6 * f.GetLightDistance(); }, 30 + 60000},
      {0x2000, [](CRenderPropertyData& k) { k.SetProjectionDistance(0); }, [](const CRenderPropertyData& f) { return f.GetProjectionDistance(); }, 1e-10},
  };
  for (const Case& c : cases) {
    CRenderSeriesData series;
    ASSERT_EQ(series.SetKeyCount(1), S_OK);
    c.set(*series.GetKey(0));
    series.SetFlags(c.flag);
    CRenderPropertyData frame;
    ASSERT_EQ(series.InterpolateFrame(frame, 0, 0), 0);
    EXPECT_NEAR(c.get(frame), c.expected, std::fabs(c.expected) * 1e-9 + 1e-9) << std::hex << c.flag;
  }
}

TEST(SeriesInterpolation, MeshSettingsBetweenKeysAreTruncated) {
  CRenderSeriesData series;
  ASSERT_EQ(series.SetKeyCount(2), S_OK);
  series.GetKey(0)->SetSurfaceDetailLimit(200);
  series.GetKey(1)->SetSurfaceDetailLimit(300);
  series.SetFlags(0x0001);
  // Three frames over two keys (no output image: the key count is the
  // frame count, so use an output of 3 planes).
  yrel::testing::TestImage output;
  // The third size is the plane count. Position 1 of 3 is t = 0.5, where the ease curve also gives
  // one half: 200 + 100 / 2 = 250.
  ASSERT_TRUE(output.Build(4, 4, 3, 1, 3, kImageType8Bit));
  series.SetOutputImage(output.Image());
  CRenderPropertyData frame;
  ASSERT_EQ(series.InterpolateFrame(frame, 1, 0), 0);
  EXPECT_EQ(frame.GetSurfaceDetailLimit(), 250);
  // From 200 to 301 the middle is 250.5; rounding up would give 251.
  series.GetKey(1)->SetSurfaceDetailLimit(301);
  ASSERT_EQ(series.InterpolateFrame(frame, 1, 0), 0);
  EXPECT_EQ(frame.GetSurfaceDetailLimit(), 250);  // 250.5
}

// Five planes put position p at t = p / 4 and three keys lie at 0, 0.5 and 1, so positions 0, 2
// and 4 hit keys 0, 1 and 2. There the groups must show the key's own values, whatever scale they
// are interpolated on.
TEST(SeriesInterpolation, FiveFramesOverThreeKeysHitTheKeys) {
  CRenderSeriesData series;
  FillKeys(series, {1.0, 4.0, 2.0});
  series.SetFlags(0xFFFF);
  yrel::testing::TestImage output;
  ASSERT_TRUE(output.Build(4, 4, 5, 1, 3, kImageType8Bit));
  series.SetOutputImage(output.Image());
  for (int p : {0, 2, 4}) {
    const int k = p / 2;
    CRenderPropertyData frame;
    ASSERT_EQ(series.InterpolateFrame(frame, p, 0), 0) << p;
    EXPECT_NEAR(frame.GetProjectionZoom(), series.GetKey(k)->GetProjectionZoom(), 1e-9) << p;
    EXPECT_NEAR(frame.GetViewAngle(), 30.0 + 10 * k, 1e-9) << p;
    EXPECT_NEAR(frame.GetLowerThreshold(0), 0.1 * k, 1e-9) << p;
    EXPECT_NEAR(frame.GetShininess(1), 2.0 * k, 1e-9) << p;
    // Colours are compared exactly: a component computed a hair below the key's must not lose a
    // step when it becomes an integer.
    EXPECT_EQ(frame.GetChannelColor(0), k ? 0x0000FFu : 0x00FF00u) << p;
    EXPECT_NEAR(frame.GetBrightness(), 1.0 + k, 1e-9) << p;
    EXPECT_EQ(frame.GetSurfaceDetailLimit(), 1000 * (k + 1)) << p;
    double x, y, z;
    frame.GetRotationAngles(x, y, z);
    EXPECT_NEAR(z, 20.0 * k, 1e-6) << p;
  }
  // Between keys the zoom is interpolated on a logarithmic scale.
  CRenderPropertyData frame;
  ASSERT_EQ(series.InterpolateFrame(frame, 1, 0), 0);
  EXPECT_GT(frame.GetProjectionZoom(), 1.0);
  EXPECT_LT(frame.GetProjectionZoom(), 4.0);
}

TEST(SeriesInterpolation, AnUnreachableOutputImageIsItsRecordedError) {
  // A COM object that refuses every interface. It lives on the stack, so its counts are fixed
  // numbers and nothing is deleted.
  struct NoImage : IUnknown {
    STDMETHODIMP QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
  } host;
  CRenderSeriesData series;
  ASSERT_EQ(series.SetKeyCount(2), S_OK);
  series.SetOutputImage(&host);
  CRenderPropertyData frame;
  // Without an image the two keys would give the frame count. An image that is set but cannot be
  // read must fail instead of falling back to that.
  EXPECT_LT(series.InterpolateFrame(frame, 0, 0), 0);
  series.SetOutputImage(nullptr);
}

// The azimuth is the light's angle above the image plane (0..90), the
// elongation its angle within it.
TEST(SeriesInterpolation, TheLightTurnsWithinThePlaneByItsElongation) {
  // Each array holds the values of key 0 and key 1. At -170 and 170 degrees the unit vectors are
  // about (-0.985, -0.174) and (-0.985, 0.174); their middle (-0.985, 0) points to 180 and is only
  // cos 10 = 0.985 long.
  struct Case {
    double elongation[2], azimuth[2];
    int position;
    double expectedElongation, expectedAzimuth;
  } cases[] = {
      // One key: its direction, the elongation beyond a right angle.
      {{120, 120}, {30, 30}, 0, 120, 30},
      // Across -180/180 the short way: the horizontal part shortens to
      // cos 10 at the middle, so the light stands 10 degrees above the plane.
      {{-170, 170}, {0, 0}, 1, 180, 10},
      {{-170, 170}, {0, 0}, 2, 170, 0},
  };
  for (const Case& c : cases) {
    CRenderSeriesData series;
    ASSERT_EQ(series.SetKeyCount(2), S_OK);
    for (int k = 0; k < 2; ++k) {
      series.GetKey(k)->SetLightElongation(c.elongation[k]);
      series.GetKey(k)->SetLightAzimut(c.azimuth[k]);
      series.GetKey(k)->SetLightDistance(2);
    }
    series.SetFlags(0x0008);
    yrel::testing::TestImage output;
    ASSERT_TRUE(output.Build(4, 4, 3, 1, 1, kImageType8Bit));
    series.SetOutputImage(output.Image());
    CRenderPropertyData frame;
    ASSERT_EQ(series.InterpolateFrame(frame, c.position, 0), 0);
    // 180 and -180 are one direction.
    EXPECT_NEAR(std::remainder(frame.GetLightElongation() - c.expectedElongation, 360.0), 0, 1e-9)
        << c.elongation[1] << " at " << c.position;
    // The tolerance is wider than for the elongation: an angle recovered from a cosine near 1
    // turns an error of 1e-16 into about 1e-6 degrees.
    EXPECT_NEAR(frame.GetLightAzimut(), c.expectedAzimuth, 1e-5) << c.elongation[1] << " at " << c.position;
    // The middle direction is shorter than 1, but that must not shrink the distance, which both
    // keys set to 2.
    EXPECT_NEAR(frame.GetLightDistance(), 2, 1e-12);
    series.SetOutputImage(nullptr);
  }
}

TEST(SeriesInterpolation, AnOutputImageThatCannotCountItsPlanesIsItsRecordedError) {
  yrel::testing::TestImage output;
  ASSERT_TRUE(output.Build(4, 4, 3, 1, 1, kImageType8Bit));
  IImageDataProvider* provider = nullptr;
  ASSERT_EQ(output.Image()->QueryInterface(IID_PPV_ARGS(&provider)), S_OK);
  auto* failing = new yrel::testing::ForeignImageProvider(provider);
  provider->Release();
  failing->failing = "GetPlaneCount";
  failing->failure = E_ACCESSDENIED;
  CRenderSeriesData series;
  ASSERT_EQ(series.SetKeyCount(2), S_OK);
  series.SetOutputImage(failing);
  ClearRecordedError();
  CRenderPropertyData frame;
  // No flag is set yet, so the plane count is needed even when no group is to be interpolated.
  EXPECT_EQ(series.InterpolateFrame(frame, 0, 0), E_ACCESSDENIED);
  // Once it answers, the frame count is its three planes.
  failing->failing = nullptr;
  ClearRecordedError();
  series.GetKey(0)->SetViewAngle(20);
  series.GetKey(1)->SetViewAngle(60);
  series.SetFlags(0x1000);
  ASSERT_EQ(series.InterpolateFrame(frame, 1, 0), 0);
  EXPECT_NEAR(frame.GetViewAngle(), 40, 1e-9);
  series.SetOutputImage(nullptr);
  // A count of 0 shows that the series gave back every reference it took.
  EXPECT_EQ(failing->Release(), 0u);
}

TEST(SeriesInterpolation, TheFrameTransformationIsTheInterpolatedTurnAlone) {
  CRenderSeriesData series;
  // A base that is turned and moved: the frame keeps neither.
  CMatrix4 moved;
  moved.SetEulerAngles(15, 0, 0);
  moved.Translate(5, -3, 2);
  series.Base().SetTransformation(moved);
  ASSERT_EQ(series.SetKeyCount(3), S_OK);
  for (int k = 0; k < 3; ++k) series.GetKey(k)->SetRotationAngles(0, 0, 20.0 * k);
  series.SetFlags(0x8000);
  yrel::testing::TestImage output;
  ASSERT_TRUE(output.Build(4, 4, 5, 1, 1, kImageType8Bit));
  series.SetOutputImage(output.Image());
  struct Case {
    int position;
    double z;
  } cases[] = {{0, 0}, {2, 20}, {4, 40}};
  for (const Case& c : cases) {
    CRenderPropertyData frame;
    ASSERT_EQ(series.InterpolateFrame(frame, c.position, 0), 0) << c.position;
    CMatrix4 expected;
    expected.SetEulerAngles(0, 0, c.z);
    // All 16 elements are compared, so a remnant of the base's 15 degree turn or of its shift by
    // (5, -3, 2) would show.
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column)
        EXPECT_NEAR(frame.Transformation().GetElement(row, column), expected.GetElement(row, column), 1e-9)
            << c.position << " (" << row << ", " << column << ")";
  }
  series.SetOutputImage(nullptr);
}

TEST(SeriesData, KeyCountAndAssign) {
  CRenderSeriesData series;
  EXPECT_EQ(series.SetKeyCount(-1), E_INVALIDARG);
  ASSERT_EQ(series.SetKeyCount(3), S_OK);
  series.GetKey(2)->SetRenderMode(5);
  series.SetFlags(0x800);
  yrel::testing::TestImage image;
  ASSERT_TRUE(image.Build(2, 2, 1, 1, 1, kImageType8Bit));
  series.SetInputImage(image.Image());

  CRenderSeriesData copy;
  // The copy starts with more keys than the source, so Assign must drop keys as well as overwrite
  // them.
  ASSERT_EQ(copy.SetKeyCount(7), S_OK);
  ASSERT_TRUE(copy.Assign(&series));
  EXPECT_EQ(copy.GetKeyCount(), 3);
  EXPECT_EQ(copy.GetKey(2)->GetRenderMode(), 5);
  EXPECT_EQ(copy.GetFlags(), 0x800);
  EXPECT_EQ(copy.GetInputImage().GetObject(), image.Image());

  // An empty source copies (and empties), whatever this series held.
  CRenderSeriesData empty;
  ASSERT_TRUE(copy.Assign(&empty));
  EXPECT_EQ(copy.GetKeyCount(), 0);
  EXPECT_EQ(copy.GetFlags(), 0);
  EXPECT_EQ(copy.GetInputImage().GetObject(), nullptr);
  ASSERT_TRUE(copy.Assign(&series));
  // A null source counts as an empty one. The copy is filled again beforehand so that the emptying
  // can be seen.
  ASSERT_TRUE(copy.Assign(nullptr));
  EXPECT_EQ(copy.GetKeyCount(), 0);
  EXPECT_EQ(copy.GetInputImage().GetObject(), nullptr);

  CRenderSeriesData other;
  ASSERT_EQ(other.SetKeyCount(1), S_OK);
  other.Swap(series);
  EXPECT_EQ(other.GetKeyCount(), 3);
  EXPECT_EQ(other.GetInputImage().GetObject(), image.Image());
  EXPECT_EQ(series.GetKeyCount(), 1);
  EXPECT_EQ(series.GetInputImage().GetObject(), nullptr);
  // After the swap this is the one series still holding the image, and it lets go while the image
  // exists.
  other.SetInputImage(nullptr);
}

}  // namespace

#pragma pop_macro("GetObject")
