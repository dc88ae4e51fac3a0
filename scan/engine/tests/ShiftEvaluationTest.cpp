// The correlation of forward and backward lines: the measured shift and
// phase step, the failures of a flat or blank image and of a best match at
// the edge of the range, and the frame height of the calibration scan.
#include "scan/engine/ShiftEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/engine/BiDirectionalShiftWorker.h"

namespace {

constexpr int kPixels = 256;
constexpr long kPeriod = 300;  // half range 9 pixels
constexpr double kHalfPi = 1.57079632679489661923;

// A line without periodic structure: bumps of different widths and heights.
uint16_t Object(int x) {
  const double v = 600 + 1500 * std::exp(-std::pow((x - 60) / 7.0, 2)) + 2200 * std::exp(-std::pow((x - 131) / 3.0, 2)) +
                   900 * std::exp(-std::pow((x - 190) / 12.0, 2)) + 5.0 * (x % 7);
  return uint16_t(v);
}

// Backward lines show the object moved by `shift` pixels; flat lines when flat.
void Fill(CMemoryScanDestination& image, int shift, bool flat, int channels = 1) {
  ASSERT_TRUE(image.Allocate(2, channels, 1, 1, 8, kPixels));
  for (int c = 0; c < channels; ++c)
    for (int line = 0; line < 8; ++line) {
      DestinationHandle handle = 0;
      auto* samples = static_cast<uint16_t*>(image.LockLine(&handle, c, 0, 0, line, TRUE));
      ASSERT_NE(samples, nullptr);
      for (int x = 0; x < kPixels; ++x) samples[x] = flat ? 2000 : Object(line % 2 ? x - shift : x);
      image.ReleaseLine(handle, c);
    }
}

TEST(ShiftEvaluationTest, TheBestMatchGivesTheShiftAndItsPhaseStep) {
  const struct {
    int shift;
    double expected;  // pixels
  } cases[] = {{0, 0.0}, {3, 3.0}, {-4, -4.0}, {6, 6.0}, {-7, -7.0}};
  for (const auto& c : cases) {
    CMemoryScanDestination image;
    Fill(image, c.shift, false, 2);
    const CShiftResult result = EvaluateShift(image, kPeriod, kPixels);
    ASSERT_EQ(result.failure, EShiftFailure::kNone) << c.shift;
    EXPECT_NEAR(result.shift, c.expected, 0.3) << c.shift;
    EXPECT_NEAR(result.phaseStep, kHalfPi * result.shift / double(kPeriod), 1e-12) << c.shift;
  }
}

TEST(ShiftEvaluationTest, MatchesAtTheEdgesOfTheRange) {
  // Index 2d + 0..1 from the left edge are out of range; the right edge gives d - 1.
  const struct {
    int shift;
    EShiftFailure failure;
    double expected;
  } cases[] = {{-9, EShiftFailure::kOutOfRange, 0}, {-8, EShiftFailure::kOutOfRange, 0},
               {9, EShiftFailure::kNone, 8.0}};
  for (const auto& c : cases) {
    CMemoryScanDestination image;
    Fill(image, c.shift, false);
    const CShiftResult result = EvaluateShift(image, kPeriod, kPixels);
    EXPECT_EQ(result.failure, c.failure) << c.shift;
    if (c.failure == EShiftFailure::kNone) {
      EXPECT_DOUBLE_EQ(result.shift, c.expected);
    }
  }
}

TEST(ShiftEvaluationTest, FlatBlankOrTooNarrowImagesHaveTooLittleContrast) {
  CMemoryScanDestination flat, blank, narrow;
  Fill(flat, 0, true);
  ASSERT_TRUE(blank.Allocate(2, 1, 1, 1, 8, kPixels));
  EXPECT_EQ(EvaluateShift(flat, kPeriod, kPixels).failure, EShiftFailure::kLowContrast);
  EXPECT_EQ(EvaluateShift(blank, kPeriod, kPixels).failure, EShiftFailure::kLowContrast);
  Fill(narrow, 2, false);
  EXPECT_EQ(EvaluateShift(narrow, 5000, kPixels).failure, EShiftFailure::kLowContrast) << "fewer than 3 products";
}

TEST(ShiftEvaluationTest, CalibrationFramesCoverTwoTenthsOfAMillisecondInEvenLines) {
  const struct {
    double seconds;
    int lines;
  } cases[] = {{2e-6, 100}, {1e-6, 100}, {40e-6, 4}, {25e-6, 8}, {30e-6, 6}, {1e-3, 4}, {1e-11, 0}};
  for (const auto& c : cases) EXPECT_EQ(CBiDirectionalShiftWorker::LinesForPixelPeriod(c.seconds), c.lines) << c.seconds;
}

}  // namespace
