/*
 * Checks the arithmetic that turns physical lengths and zoom factors into scan settings, using
 * tables of inputs and expected results, and the conversion of a range selection between
 * micrometres relative to a centre and the metres it stores.
 */
#include "dataserver/session/ScanFieldGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanFieldGeometry, FrameWidthIsTheNearestMultipleOfFourWithinItsLimits) {
  const double spacing = 0.5e-6;
  struct Case {
    double spacings;  // the length in sample spacings
    long samples;
  } cases[] = {{2050, 2048}, {2049, 2048}, {2046, 2048}, {2045, 2044}, {2044, 2044}, {6, 8}, {5, 4}, {1, 4}, {0, 4}, {513, 512},
               {514, 516}, {1e12, 2048}};
  // The extra billionth of a spacing keeps a product that rounds to just under a whole number from
  // losing a tie: 6 and 514 lie halfway between multiples of four and go up, to 8 and 516.
  for (const Case& c : cases)
    EXPECT_EQ(scanfield::FrameWidthForLength(c.spacings * spacing + spacing * 1e-9, spacing), c.samples) << c.spacings;
}

TEST(ScanFieldGeometry, LinesAndCameraFramesAreTruncatedIntoTheirRanges) {
  struct Case {
    double spacings;
    long lines, cameraWidth, cameraHeight;
  } cases[] = {{0.5, 1, 4, 4}, {7.9, 7, 4, 6}, {513.2, 513, 512, 480}, {5000, 2048, 640, 480}};
  // 513.2 spacings give 513 lines but a camera width of 512, the multiple of four below, and a
  // height held at the limit of 480.
  for (const Case& c : cases) {
    EXPECT_EQ(scanfield::LinesForLength(c.spacings * 1e-6, 1e-6), c.lines) << c.spacings;
    EXPECT_EQ(scanfield::CameraWidthForLength(c.spacings * 1e-6, 1e-6, 640), c.cameraWidth) << c.spacings;
    EXPECT_EQ(scanfield::CameraHeightForLength(c.spacings * 1e-6, 1e-6, 480), c.cameraHeight) << c.spacings;
  }
}

TEST(ScanFieldGeometry, AZoomNearOneBecomesExactlyOnePointZeroZeroZeroZeroOne) {
  struct Case {
    double zoom, scale, expected;
  } cases[] = {{2.0, 2.0, 1.00001}, {1.0, 1.0095, 1.00001}, {1.0, 0.991, 1.00001}, {1.0, 0.5, 2.0},
               {0.99, 1.0, 0.99}, {1.01, 1.0, 1.01}, {3.0, 1.5, 2.0}};
  // The result is zoom divided by scale, 3.0 / 1.5 = 2.0, unless the quotient lies strictly
  // between 0.99 and 1.01: 1 / 1.0095 is about 0.9906 and snaps, while 0.99 itself stays.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(scanfield::ScaledZoom(c.zoom, c.scale), c.expected) << c.zoom;
}

TEST(ScanFieldGeometry, RangePositionsRoundTripWithAndWithoutTheFlip) {
  for (BOOL flip : {FALSE, TRUE}) {
    scanfield::RangeSelection range;
    const double a = 10e-6;
    range.Preset(30.0, -20.0, 5.0, a, flip);
    EXPECT_NEAR(range.UpperMicrometres(), 30.0, 1e-9) << flip;
    EXPECT_NEAR(range.LowerMicrometres(), -20.0, 1e-9) << flip;
    EXPECT_NEAR(range.CurrentMicrometres(), 5.0, 1e-9) << flip;
    // Setting the upper bound stores the lower one when flipped.
    EXPECT_EQ(range.SetUpperMicrometres(40.0), flip ? 1 : 0);
    EXPECT_EQ(range.SetLowerMicrometres(-25.0), flip ? 0 : 1);
    EXPECT_EQ(range.SetCurrentMicrometres(1.0), 2);
    EXPECT_NEAR(range.UpperMicrometres(), 40.0, 1e-9) << flip;
    EXPECT_NEAR(range.LowerMicrometres(), -25.0, 1e-9) << flip;
    EXPECT_NEAR(range.CurrentMicrometres(), 1.0, 1e-9) << flip;
  }
  scanfield::RangeSelection flipped;
  // With a at 10 micrometres the stored value is 3a minus the position, which swaps the bounds:
  // upper is 30 + 20 = 50, lower 30 - 30 = 0.
  flipped.Preset(30.0, -20.0, 5.0, 10e-6, TRUE);
  // Stored in scanner coordinates: 4a - (a + lower) etc.
  EXPECT_NEAR(flipped.upper, 50e-6, 1e-12);
  EXPECT_NEAR(flipped.lower, 0.0, 1e-12);
  EXPECT_NEAR(flipped.current, 25e-6, 1e-12);
}

}  // namespace
