// The depth coding against straightforward readings of its rules: the
// palette and depth values, the visiting orders of both modes, the rear
// view, threshold, contrast and brightness, and the grey-level depth map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataserver/calc/DepthCodingParameters.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/calc/volume/DepthCoding.h"
#include "dataserver/calc/volume/DepthScaleBar.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using calctest::KernelJob;
using calctest::Sample;
using calctest::Shape;
using calctest::TestStore;

namespace {

class DepthCodingTest : public ReportingTest {
 protected:
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
};

// A neutral starting point that each test alters: contrast 1 and brightness 0 leave intensities
// alone, no scale bar, colour output. The transparency numbers are fractions of full scale and
// matter only when transparent is set.
CDepthCodingParameters Set(int transparent, int rear) {
  CDepthCodingParameters p;
  p.m_transparency = CTransparencyParameters{};
  p.m_transparency.m_transparent = transparent, p.m_transparency.m_keepMaximum = 0;
  p.m_transparency.m_threshold = 0.1, p.m_transparency.m_ramp = 0.4, p.m_transparency.m_maximumLevel = 0.8;
  p.m_rearView = rear, p.m_scaleBar = 0, p.m_threshold = 0.05, p.m_contrast = 1, p.m_brightness = 0;
  p.m_channel = 0, p.m_singleTimeIndex = 0, p.m_timeIndex = 1, p.m_greyLevel = 0;
  return p;
}

// A repeatable hash of the position, computed in unsigned arithmetic so that overflow wraps by
// definition. About one sample in six is 0, the rest spread over 0..255, which gives pixels below
// the threshold as well as ties. The channel is ignored.
double Stack(int, int t, int z, int y, int x) {
  const unsigned h = static_cast<unsigned>(x * 73856093u ^ y * 19349663u ^ z * 83492791u ^ t * 2654435761u);
  return (h >> 7) % 6 == 0 ? 0 : (h >> 3) % 256;
}

}  // namespace

// The table names the exact corner colours, where each component is either off or full. The 12-bit
// positions are 16 times the 8-bit ones, apart from the first step, 1, and the last, 4095.
TEST_F(DepthCodingTest, ThePaletteRunsBlueCyanGreenYellowRedAndDepthZeroIsBlack) {
  struct Case {
    int depth8, depth12, r, g, b;
  } cases[] = {{0, 0, 0, 0, 0},         {1, 1, 0, 0, 1},        {64, 1024, 0, 1, 1}, {128, 2048, 0, 1, 0},
               {192, 3072, 1, 1, 0},    {255, 4095, 1, 0, 0}};
  for (const bool twelve : {false, true}) {
    const DepthPalette p = MakeDepthPalette(twelve);
    const int top = twelve ? 4095 : 255;
    for (const Case& c : cases) {
      const size_t d = static_cast<size_t>(twelve ? c.depth12 : c.depth8);
      EXPECT_EQ(p.red[d], c.r * top) << d;
      EXPECT_EQ(p.green[d], c.g * top) << d;
      EXPECT_EQ(p.blue[d], c.b * top) << d;
    }
    // Half-way along the green ramp.
    EXPECT_NEAR(p.green[twelve ? 512 : 32], top / 2, 3);
  }
  // Planes spread evenly over 1..255, or 16..4080 in 12 bits. None is given 0, because palette
  // entry 0 is the black of a pixel that no plane has claimed. A single plane gets 1 without a
  // division by its zero intervals.
  EXPECT_EQ(DepthValue(0, 2, false), 1);
  EXPECT_EQ(DepthValue(1, 2, false), 255);
  EXPECT_EQ(DepthValue(0, 2, true), 16);
  EXPECT_EQ(DepthValue(1, 2, true), 4080);
  EXPECT_EQ(DepthValue(0, 1, false), 1);
  // Fixed point with 16 fraction bits: 0xFE0000 is 254 * 65536, a quarter of it times 2 and
  // shifted back is 127, and adding 1 gives 128, the green middle of the palette.
  EXPECT_EQ(DepthValue(2, 5, false), 1 + 0xFE0000 / 4 * 2 / 65536);
}

// Recomputes every pixel with a plain loop over the planes and compares it with the renderer, for
// all eight mixes of mode, view and keep-maximum.
TEST_F(DepthCodingTest, BothModesColourEachPixelByThePlaneThatGaveItsIntensity) {
  const int Z = 5, Y = 3, X = 7;
  TestStore source(Shape{1, 2, Z, Y, X}, {kImageType8Bit}, Stack);
  source->SetVoxelSize(1e-6, 1e-6, 1e-6);
  const DepthPalette palette = MakeDepthPalette(false);
  for (const int transparent : {0, 1})
    for (const int rear : {0, 1})
      for (const int keep : {0, 1}) {
        SCOPED_TRACE("transparent " + std::to_string(transparent) + " rear " + std::to_string(rear) + " keep " +
                     std::to_string(keep));
        CDepthCodingParameters p = Set(transparent, rear);
        p.m_transparency.m_keepMaximum = keep;
        // Two samples wider than the source and filled with 9, so the zeros expected past the
        // source width prove that the renderer clears that part itself.
        TestStore out(Shape{3, 2, 1, Y, X + 2}, {kImageType8Bit}, [](int, int, int, int, int) { return 9; });
        KernelJob job(eOpDepthCode);
        for (int t = 0; t < 2; ++t) ASSERT_EQ(RenderDepthCoding(&p, &job, out, source, nullptr, t), 1);
        const int factor = 127;
        // Truncation gives th = 12, ra = 50 and e = 101. Opacity is 0 below 12, 101 from 62
        // upwards and linear between: a sample of 37 gets (37 * 101 - 12 * 101) / 50 = 50.
        const int th = int(0.1 * factor), ra = int(0.4 * factor), e = int(0.8 * factor);
        auto alpha = [&](int v) { return v < th ? 0 : v >= th + ra ? e : (v * e - th * e) / ra; };
        // int(12.75) = 12, so a sample has to be 13 or more to give a pixel its depth colour.
        const int T = int(0.05 * 255);
        for (int t = 0; t < 2; ++t)
          for (int y = 0; y < Y; ++y)
            for (int x = 0; x < X; ++x) {
              int I = 0, D = 0;
              // The two modes walk the stack in opposite directions: in the front view the opaque
              // mode starts at the last plane and the transparent mode ends there. The rear view
              // swaps both.
              const bool lastFirst = rear ? transparent : !transparent;
              for (int j = 0; j < Z; ++j) {
                const int z = lastFirst ? Z - 1 - j : j;
                // Depth follows the step j and not the plane number z. With 5 planes in the front
                // view, plane 4 has depth 1 in the opaque mode and 255 in the transparent mode.
                const int s = static_cast<int>(Stack(0, t, z, y, x)), d = DepthValue(j, Z, false);
                if (!transparent) {
                  // Strictly greater, so of equally bright planes the one visited first keeps its
                  // depth. With >= the colour would come from the last of them.
                  if (s > I) {
                    I = s;
                    // Intensity grows even at or below the threshold, but D then stays 0 and the
                    // pixel comes out black.
                    if (s > T) D = d;
                  }
                } else {
                  const int a = alpha(s);
                  I = keep && I < s ? s : std::clamp(I + s * a / 128 - ((a * I) >> 7), 0, 255);
                  // Compared with the blended I, so a plane gives the colour when its sample is at
                  // least as bright as the result. In the example 200 >= 179 holds and the depth
                  // moves to this plane.
                  if (s >= I && s > T) D = d;
                }
              }
              const int shown = rear ? X - 1 - x : x;  // the rear view is mirrored
              // The shift divides by 256 while full scale is 255, so a full component at intensity
              // 255 gives 65025 >> 8 = 254, not 255.
              EXPECT_EQ(Sample(out, 0, t, 0, y, shown), (palette.red[D] * I) >> 8) << t << y << x;
              EXPECT_EQ(Sample(out, 1, t, 0, y, shown), (palette.green[D] * I) >> 8) << t << y << x;
              EXPECT_EQ(Sample(out, 2, t, 0, y, shown), (palette.blue[D] * I) >> 8) << t << y << x;
            }
        for (int y = 0; y < Y; ++y)
          for (int k = 0; k < 3; ++k) EXPECT_EQ(Sample(out, k, 1, 0, y, X + 1), 0) << "beyond the source width";
      }
}

// Needs no model of the rendering: two renderer outputs are held against each other. Seen from
// behind, the plane order turns round and so do left and right, hence the reversed stack and the
// mirrored x.
TEST_F(DepthCodingTest, TheRearViewMirrorsTheFrontViewOfTheReversedStack) {
  const int Z = 4, Y = 2, X = 6;
  // Times 16 stretches 0..255 to 0..4080, which stays within 12 bits.
  TestStore stack(Shape{1, 1, Z, Y, X}, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return 16 * Stack(c, t, z, y, x); });
  TestStore reversed(Shape{1, 1, Z, Y, X}, {kImageType12Bit},
                     [](int c, int t, int z, int y, int x) { return 16 * Stack(c, t, Z - 1 - z, y, x); });
  for (auto* s : {&stack, &reversed}) (*s)->SetVoxelSize(1e-6, 1e-6, 1e-6);
  for (const int transparent : {0, 1}) {
    TestStore rear(Shape{3, 1, 1, Y, X}, {kImageType12Bit}), front(Shape{3, 1, 1, Y, X}, {kImageType12Bit});
    CDepthCodingParameters r = Set(transparent, 1), f = Set(transparent, 0);
    KernelJob job(eOpDepthCode);
    ASSERT_EQ(RenderDepthCoding(&r, &job, rear, stack, nullptr, 0), 1);
    ASSERT_EQ(RenderDepthCoding(&f, &job, front, reversed, nullptr, 0), 1);
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x)
          EXPECT_EQ(Sample(rear, k, 0, 0, y, x), Sample(front, k, 0, 0, y, X - 1 - x)) << transparent << k << y << x;
  }
}

TEST_F(DepthCodingTest, ThresholdContrastAndBrightnessShapeTheIntensity) {
  const int Z = 3;
  // Plane 1 bright at x = 0, dark everywhere at x = 1.
  TestStore source(Shape{1, 1, Z, 1, 2}, {kImageType8Bit}, [](int, int, int z, int, int x) { return x == 0 && z == 1 ? 200 : 0; });
  source->SetVoxelSize(1e-6, 1e-6, 1e-6);
  const DepthPalette palette = MakeDepthPalette(false);
  struct Case {
    double contrast, brightness;
    int intensity;
  } cases[] = {{1, 0, 200}, {0, 1, 255}, {0.5, 0, 100 - 1}, {2, 0, 255}};
  // The sample is 200. Contrast 0.5 gives (127 * 200) >> 8 = 99; contrast 2 gives 398, clamped to
  // 255. The neutral setting must bypass this arithmetic, as (255 * 200) >> 8 would turn 200 into
  // 199.
  for (const Case& c : cases) {
    CDepthCodingParameters p = Set(0, 0);
    p.m_contrast = c.contrast, p.m_brightness = c.brightness;
    TestStore out(Shape{3, 1, 1, 1, 2}, {kImageType8Bit});
    KernelJob job(eOpDepthCode);
    ASSERT_EQ(RenderDepthCoding(&p, &job, out, source, nullptr, 0), 1);
    // Contrast 1 and brightness 0 leave the intensity as it is.
    const int I = c.contrast == 1 && c.brightness == 0
                      ? 200
                      : std::clamp(int(c.brightness * 255) + ((int(c.contrast * 255) * 200) >> 8), 0, 255);
    // Holds the formula against the table's hand-worked numbers, with one unit of slack for
    // truncation.
    EXPECT_NEAR(I, c.intensity, 1);
    // The middle of three planes has depth 128, pure green, so the green channel carries the whole
    // intensity.
    const int D = DepthValue(1, Z, false);  // the middle plane in either order
    EXPECT_EQ(Sample(out, 1, 0, 0, 0, 0), (palette.green[D] * I) >> 8) << c.contrast;
    // This also holds for brightness 1, where the intensity is lifted to 255: no plane passed the
    // threshold, the depth stays 0, and black times any intensity is black.
    EXPECT_EQ(Sample(out, 0, 0, 0, 0, 1), 0) << "never above the threshold: black";
    EXPECT_EQ(Sample(out, 2, 0, 0, 0, 1), 0);
  }
  // One plane is no stack.
  TestStore flat(Shape{1, 1, 1, 1, 2}, {kImageType8Bit});
  flat->SetVoxelSize(1e-6, 1e-6, 1e-6);
  TestStore out(Shape{3, 1, 1, 1, 2}, {kImageType8Bit});
  CDepthCodingParameters p = Set(0, 0);
  KernelJob job(eOpDepthCode);
  // A refused stack is reported twice over, by the return value -2 and by a box. Comparing the
  // whole list shows that the box is the only one in it.
  EXPECT_EQ(RenderDepthCoding(&p, &job, out, flat, nullptr, 0), -2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for depth coding."});
}

// The map is a single grey channel holding the position of the brightest plane, 0 for the first
// plane and 255 for the last, refined between planes.
TEST_F(DepthCodingTest, TheGreyLevelMapRefinesTheBrightestPlane) {
  const int Z = 5;
  // Per sample x a profile over the planes.
  const std::vector<std::vector<int>> profiles = {
      {0, 0, 0, 0, 0},     {90, 10, 0, 0, 0},   {0, 0, 0, 0, 77},   {0, 50, 100, 50, 0},
      {0, 40, 100, 80, 0}, {0, 100, 100, 100, 0}, {10, 60, 100, 20, 5}};
  const int X = static_cast<int>(profiles.size());
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    // Scaling all samples of a profile by 16 cancels out in the fit, so both sample types share
    // one table of expected values.
    const int scale = type == kImageType8Bit ? 1 : 16;
    TestStore source(Shape{1, 1, Z, 2, X}, {type}, [&](int, int, int z, int, int x) {
      return scale * profiles[static_cast<size_t>(x)][static_cast<size_t>(z)];
    });
    source->SetVoxelSize(1e-6, 1e-6, 1e-6);
    CDepthCodingParameters p = Set(0, 0);
    p.m_greyLevel = 1;
    CImageGeometry g;
    ASSERT_EQ(ComputeDepthCodingGeometry(g, &p, source->GetGeometry(), VoxelSize{1e-6, 1e-6, 1e-6}, false), 1);
    ASSERT_EQ(g.m_nChannels, 1u);
    // The map is 8-bit even for a 12-bit source.
    EXPECT_EQ(g.GetChannelDataType(0), kImageType8Bit);
    TestStore out(Shape{1, 1, 1, 2, X}, {kImageType8Bit});
    KernelJob job(eOpDepthCode);
    ASSERT_EQ(RenderDepthCoding(&p, &job, out, source, nullptr, 0), 1);
    // Grey levels per plane step: 255 / 4 = 63.75.
    const double k = 255.0 / (Z - 1);
    auto parabola = [&](double a, double b, double c, int f) {
      // Vertex of the parabola through the brightest plane b and its neighbours a and c, as an
      // offset from plane f. For 40, 100, 80 it is 40 / 160 = 0.25, so the grey is 2.25 * 63.75,
      // cut to 143; for 60, 100, 20 it is -1/6, giving 116.
      const double x = std::clamp((c - a) / (2 * (2 * b - a - c)), -1.0, 1.0);
      return std::min(255, static_cast<int>((f + x) * k));
    };
    // A peak in the first or last plane lacks a neighbour and stays unrefined: 0 and 255. The
    // plateau over planes 1 to 3 is placed at its middle, plane 2, which gives 127.
    const int want[] = {0, 0, static_cast<int>(k * 4), parabola(50, 100, 50, 2), parabola(40, 100, 80, 2),
                        static_cast<int>(k * 2), parabola(60, 100, 20, 2)};
    for (int x = 0; x < X; ++x) EXPECT_EQ(Sample(out, 0, 0, 0, 1, x), want[x]) << type << " sample " << x;
  }
}

// The count includes the tick at zero: 37 in steps of 5 has 7 whole steps and 8 ticks. Decimals
// are those the step needs, 2 for 0.05. In these cases the next finer step would bring 13 ticks or
// more; 120 in tens has 13.
TEST_F(DepthCodingTest, TickPlansUseOneTwoOrFiveTimesAPowerOfTenAndFitTheWidth) {
  struct Case {
    double total;
    int width;
    BOOL found;
    double step;
    int count, decimals;
  } cases[] = {{0.5, 10000, TRUE, 0.05, 11, 2}, {37, 10000, TRUE, 5, 8, 0},   {120, 10000, TRUE, 20, 7, 0},
               {1.3, 10000, TRUE, 0.2, 7, 1},   {9.99, 10000, TRUE, 1, 10, 0}, {0, 10000, FALSE, 0, 0, 0},
               {37, 5, FALSE, 0, 0, 0}};
  for (const Case& c : cases) {
    double step = 0;
    int count = 0, decimals = 0;
    ASSERT_EQ(ChooseScaleBarTicks(step, count, decimals, c.total, c.width, "MS Sans Serif", 12), c.found) << c.total;
    // On failure the plan's values are not looked at; a length of 0 and a width of 5 pixels both
    // end here.
    if (!c.found) continue;
    EXPECT_NEAR(step, c.step, 1e-12) << c.total;
    EXPECT_EQ(count, c.count) << c.total;
    EXPECT_EQ(decimals, c.decimals) << c.total;
  }
  // A narrower legend takes fewer ticks, never more.
  double wideStep = 0, narrowStep = 0;
  int wide = 0, narrow = 0, d = 0;
  ASSERT_TRUE(ChooseScaleBarTicks(wideStep, wide, d, 37, 10000, "MS Sans Serif", 12));
  // Finding no plan for 200 pixels is acceptable, and the comparison is then skipped.
  if (ChooseScaleBarTicks(narrowStep, narrow, d, 37, 200, "MS Sans Serif", 12)) {
    EXPECT_LE(narrow, wide);
    EXPECT_GE(narrowStep, wideStep);
  }
}

TEST_F(DepthCodingTest, TheScaleBarFillsOnlyTheRoomReservedBelowTheImage) {
  // One ordinary width and one so small that the legend may need more room than the image has; the
  // output may therefore be wider than the source, but not narrower.
  for (const int width : {300, 24}) {
    SCOPED_TRACE(width);
    const int Z = 6, Y = 4;
    // Samples run from 20 to 219, above the threshold of 12, so every image pixel takes a colour.
    TestStore source(Shape{1, 1, Z, Y, width}, {kImageType8Bit}, [](int, int, int z, int, int x) { return (x + 3 * z) % 200 + 20; });
    source->SetVoxelSize(1e-6, 1e-6, 0.5e-6);
    CDepthCodingParameters p = Set(0, 0);
    p.m_scaleBar = 1;
    CImageGeometry g;
    ASSERT_EQ(ComputeDepthCodingGeometry(g, &p, source->GetGeometry(), VoxelSize{1e-6, 1e-6, 0.5e-6}, false), 1);
    const int margin = ScaleBarMargin(width);
    int zeroWidth = 0, zeroHeight = 0;
    ASSERT_TRUE(MeasureLegendText("0", "MS Sans Serif", ScaleBarFontSize(width), zeroWidth, zeroHeight));
    // The added height is one line of text plus a margin above and below it.
    EXPECT_EQ(g.m_nLines, static_cast<DWORD>(Y + zeroHeight + 2 * margin));
    EXPECT_GE(g.m_nSamples, static_cast<DWORD>(width));
    const int W = static_cast<int>(g.m_nSamples), H = static_cast<int>(g.m_nLines);
    // The second store has just the source's size. Rendering the same parameters with the bar
    // switched off gives the reference for the image part.
    TestStore with(Shape{3, 1, 1, H, W}, {kImageType8Bit}), without(Shape{3, 1, 1, Y, width}, {kImageType8Bit});
    KernelJob job(eOpDepthCode);
    ASSERT_EQ(RenderDepthCoding(&p, &job, with, source, nullptr, 0), 1);
    p.m_scaleBar = 0;
    ASSERT_EQ(RenderDepthCoding(&p, &job, without, source, nullptr, 0), 1);
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < Y; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(Sample(with, k, 0, 0, y, x), Sample(without, k, 0, 0, y, x));
    // The frame's top row is white in every channel; the bar runs from blue to red.
    const int top = Y + static_cast<int>(0.3 * margin);
    int whites = 0;
    for (int x = 0; x < W; ++x)
      whites += Sample(with, 0, 0, 0, top, x) == 255 && Sample(with, 1, 0, 0, top, x) == 255 && Sample(with, 2, 0, 0, top, x) == 255;
    // The bar need not span the whole output, so more than half a row of white is enough.
    EXPECT_GT(whites, W / 2);
    // Looks one row further down, inside the frame. White pixels are frame and black ones
    // background; what remains is the colour ramp, whose first and last columns are kept.
    int firstColoured = -1, lastColoured = -1;
    for (int x = 0; x < W; ++x) {
      const bool white = Sample(with, 0, 0, 0, top + 1, x) == 255 && Sample(with, 2, 0, 0, top + 1, x) == 255;
      const bool black = Sample(with, 0, 0, 0, top + 1, x) == 0 && Sample(with, 1, 0, 0, top + 1, x) == 0 &&
                         Sample(with, 2, 0, 0, top + 1, x) == 0;
      if (!white && !black) lastColoured = x, firstColoured = firstColoured < 0 ? x : firstColoured;
    }
    // Must stop the test when no colour was found, as -1 would otherwise be used as a sample
    // position.
    ASSERT_GE(firstColoured, 0);
    EXPECT_GT(Sample(with, 2, 0, 0, top + 1, firstColoured), Sample(with, 0, 0, 0, top + 1, firstColoured)) << "blue first";
    EXPECT_GT(Sample(with, 0, 0, 0, top + 1, lastColoured), Sample(with, 2, 0, 0, top + 1, lastColoured)) << "red last";
    // Some label pixels are white below the bar, and nothing lies above it but the image.
    int labelPixels = 0;
    for (int y = top + margin; y < H; ++y)
      for (int x = 0; x < W; ++x) labelPixels += Sample(with, 1, 0, 0, y, x) == 255;
    EXPECT_GT(labelPixels, 0);
    // These are the rows left free by 0.3 of the margin. If that truncates to 0 there is no gap
    // and the loop has nothing to check.
    for (int y = Y; y < top; ++y)
      for (int x = 0; x < W; ++x) EXPECT_EQ(Sample(with, 1, 0, 0, y, x), 0) << y << " " << x;
  }
}
