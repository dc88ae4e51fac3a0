// The unmixing run called as the engine calls it: the progress of every
// option adds up to the whole job, extracted components unmix a mixture
// back into its abundances, stops and failures, the result's shape and the
// mean wavelength of a slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/spectral/LinearUnmixing.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "platform/win/UiService.h"

namespace linear_unmixing_test {

constexpr int kBands = 10, kSide = 12;

double Peak(int k, int band) {
  const double centre = k ? 6.5 : 2.5;
  return std::exp(-0.5 * (band - centre) * (band - centre) / 2.0);
}

double PeakMax(int k) {
  double m = 0;
  for (int b = 0; b < kBands; ++b) m = std::max(m, Peak(k, b));
  return m;
}
// Two peaked dyes: pixel (x, y) holds shares up to 0.225 of each, inside the
// triangle of the two pure pixels (0, 0) and (1, 0) at 0.45.
double ShareA(int y, int x) { return y == 0 && x < 2 ? (x ? 0 : 0.45) : 0.225 * x / (kSide - 1); }
double ShareB(int y, int x) { return y == 0 && x < 2 ? (x ? 0.45 : 0) : 0.225 * y / (kSide - 1); }
double Mix(int band, int y, int x) {
  double a = ShareA(y, x), b = ShareB(y, x);
  return a * Peak(0, band) + b * Peak(1, band);
}

class LinearUnmixingTest : public ReportingTest {
 protected:
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  void SetUp() override {
    ReportingTest::SetUp();
    CChannelColorTable* colours = nullptr;
    ASSERT_TRUE(stack->GetChannelColorTable(&colours) && colours);
    for (int b = 0; b < kBands; ++b) {
      colours->SetChannelColor(b, 0x00FFFF);
      stack->SetDetectionRange(b, (500 + 10 * b) * 1e-9, (500 + 10 * b + 4) * 1e-9);
    }
    colours->DropUse();
  }
  CSpectralDcvParameters Set(bool ace, bool autoscale, bool residuals) {
    CSpectralDcvParameters set;
    for (int k = 0; k < 2; ++k) {
      SpectralDcvChannel& slot = *set.Channel(k);
      slot.enabled = TRUE;
      for (int b = 0; b < kBands; ++b) {
        slot.wavelengths.push_back((502 + 10 * b) * 1e-9);
        slot.intensities.push_back(Peak(k, b));
      }
    }
    set.SetAce(ace);
    set.SetAceNumberChannels(2);
    set.SetAutoscale(autoscale);
    set.SetResiduals(residuals);
    set.SetMaskOverexposured(FALSE);
    set.SetMaskUnderexposured(FALSE);
    return set;
  }
  calctest::TestStore stack{calctest::Shape{kBands, 1, 1, kSide, kSide}, {kImageType12Bit},
                            [](int c, int, int, int y, int x) { return std::floor(Mix(c, y, x) * 4095 + 0.5); }};
};

TEST_F(LinearUnmixingTest, TheProgressOfEveryOptionEndsAtTheWholeJob) {
  for (bool ace : {false, true})
    for (bool autoscale : {false, true})
      for (bool residuals : {false, true}) {
        SCOPED_TRACE(testing::Message() << "ace " << ace << " autoscale " << autoscale << " residuals " << residuals);
        CSpectralDcvParameters set = Set(ace, autoscale, residuals);
        CImageGeometry g;
        ASSERT_TRUE(PrepareUnmixingDestination(g, &set, stack->GetGeometry(), FALSE));
        EXPECT_EQ(g.m_nChannels, residuals ? 3u : 2u);
        calctest::TestStore out(calctest::Shape{static_cast<int>(g.m_nChannels), 1, 1, kSide, kSide},
                                {kImageType12Bit});
        calctest::KernelJob job(22);
        job.SetScale(1.0 / (g.m_nChannels * kSide * kSide), TRUE);  // as the engine sets it
        UnmixingCacheCounts counts;
        ASSERT_EQ(RunLinearUnmixing(&set, &job, out, stack, &counts), 1);
        EXPECT_NEAR(job.GetProgress(), 1.0, 1e-9);
        // Without masks every pixel has the same key: one matrix serves the whole image.
        EXPECT_EQ(counts.misses, 1);
        EXPECT_EQ(counts.hits, (autoscale ? 2 : 1) * kSide * kSide - 1);
      }
}

TEST_F(LinearUnmixingTest, ExtractedComponentsUnmixTheMixtureIntoItsAbundances) {
  CSpectralDcvParameters set = Set(true, false, false);
  calctest::TestStore out(calctest::Shape{2, 1, 1, kSide, kSide}, {kImageType12Bit});
  calctest::KernelJob job(22);
  ASSERT_EQ(RunLinearUnmixing(&set, &job, out, stack), 1);
  // Components come largest centre first: channel 0 is the second dye. Each extracted spectrum is 1 at
  // its largest band, so a pixel's coefficient is its share times the dye's largest value.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      EXPECT_NEAR(calctest::Sample(out, 1, 0, 0, y, x), ShareA(y, x) * PeakMax(0) * 4095, 8) << x << "," << y;
      EXPECT_NEAR(calctest::Sample(out, 0, 0, 0, y, x), ShareB(y, x) * PeakMax(1) * 4095, 8) << x << "," << y;
    }
  EXPECT_FALSE(out->GetUnmixingBlock().empty());
}

TEST_F(LinearUnmixingTest, AFullMatrixCacheGivesEveryPixelWhatItGetsAlone) {
  // Every pixel saturates its own set of bands: 144 keys for a cache of 100.
  auto value = [](int c, int y, int x) {
    const int pixel = y * kSide + x;
    return (pixel + 1) >> (c % 8) & 1 ? 4095.0 : std::floor(Mix(c, y, x) * 4095 + 0.5);
  };
  calctest::TestStore varied(calctest::Shape{kBands, 1, 1, kSide, kSide}, {kImageType12Bit},
                             [&](int c, int, int, int y, int x) { return value(c, y, x); });
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(varied->GetChannelColorTable(&colours) && colours);
  for (int b = 0; b < kBands; ++b) {
    colours->SetChannelColor(b, 0x00FFFF);
    varied->SetDetectionRange(b, (500 + 10 * b) * 1e-9, (500 + 10 * b + 4) * 1e-9);
  }
  colours->DropUse();
  CSpectralDcvParameters set = Set(false, false, true);
  set.SetMaskUnderexposured(TRUE);  // the over-exposure flag
  calctest::TestStore out(calctest::Shape{3, 1, 1, kSide, kSide}, {kImageType12Bit});
  calctest::KernelJob job(22);
  UnmixingCacheCounts counts;
  ASSERT_EQ(RunLinearUnmixing(&set, &job, out, varied, &counts), 1);
  EXPECT_GT(counts.misses, kUnmixingCacheSize);
  for (int y = 0; y < kSide; y += 3)
    for (int x = 0; x < kSide; x += 2) {
      calctest::TestStore one(calctest::Shape{kBands, 1, 1, 1, 1}, {kImageType12Bit},
                              [&](int c, int, int, int, int) { return value(c, y, x); });
      ASSERT_TRUE(one->GetChannelColorTable(&colours) && colours);
      for (int b = 0; b < kBands; ++b) {
        colours->SetChannelColor(b, 0x00FFFF);
        one->SetDetectionRange(b, (500 + 10 * b) * 1e-9, (500 + 10 * b + 4) * 1e-9);
      }
      colours->DropUse();
      calctest::TestStore alone(calctest::Shape{3, 1, 1, 1, 1}, {kImageType12Bit});
      ASSERT_EQ(RunLinearUnmixing(&set, &job, alone, one), 1);
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(calctest::Sample(out, k, 0, 0, y, x), calctest::Sample(alone, k, 0, 0, 0, 0)) << x << "," << y;
    }
}

TEST_F(LinearUnmixingTest, StopsAndInvalidArgumentsEndTheRun) {
  CSpectralDcvParameters set = Set(false, true, false);
  calctest::TestStore out(calctest::Shape{2, 1, 1, kSide, kSide}, {kImageType12Bit});
  calctest::KernelJob stopped(22);
  stopped.stopAfterChecks = 3;
  EXPECT_EQ(RunLinearUnmixing(&set, &stopped, out, stack), -1);
  calctest::TestStore smaller(calctest::Shape{2, 1, 1, kSide - 1, kSide}, {kImageType12Bit});
  calctest::KernelJob job(22);
  EXPECT_EQ(RunLinearUnmixing(&set, &job, smaller, stack), -2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for linear unmixing."});
  // One component more than the set gives: the spectra do not fit the result.
  calctest::TestStore three(calctest::Shape{3, 1, 1, kSide, kSide}, {kImageType12Bit});
  EXPECT_EQ(RunLinearUnmixing(&set, &job, three, stack), -2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for linear unmixing."});
  // No slot with a spectrum: no result to shape.
  CSpectralDcvParameters empty;
  CImageGeometry g;
  EXPECT_FALSE(PrepareUnmixingDestination(g, &empty, stack->GetGeometry(), FALSE));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for linear unmixing."});
}

// The output pass names every line it writes on the job, line after line;
// the maxima pass of autoscaling names none.
TEST_F(LinearUnmixingTest, TheJobShowsTheLineBeingWritten) {
  struct LineWatch : calctest::KernelJob {
    LineWatch() : KernelJob(22) {}
    std::vector<int> lines;
    BOOL WaitForStopRequest(DWORD) override { return lines.push_back(static_cast<int>(m_currentItem)), FALSE; }
  };
  std::vector<int> expected;
  for (int y = 0; y < kSide; ++y) expected.push_back(y);
  for (bool autoscale : {false, true}) {
    SCOPED_TRACE(autoscale ? "autoscale" : "one pass");
    CSpectralDcvParameters set = Set(false, autoscale, false);
    calctest::TestStore out(calctest::Shape{2, 1, 1, kSide, kSide}, {kImageType12Bit});
    LineWatch job;
    job.m_currentItem = -1;
    ASSERT_EQ(RunLinearUnmixing(&set, &job, out, stack), 1);
    // One check after the spectra, one per line of each pass.
    ASSERT_EQ(job.lines.size(), static_cast<size_t>(1 + (autoscale ? 2 : 1) * kSide));
    const std::vector<int> output(job.lines.end() - kSide, job.lines.end());
    EXPECT_EQ(output, expected);
    if (autoscale) {
      EXPECT_EQ(std::count(job.lines.begin(), job.lines.begin() + 1 + kSide, -1), 1 + kSide);
    }
  }
}

TEST_F(LinearUnmixingTest, TheMeanWavelengthOfASlotIsWeightedByItsIntensities) {
  CSpectralDcvParameters set;
  set.Channel(1)->enabled = TRUE;
  set.Channel(1)->wavelengths = {500e-9, 600e-9, 700e-9};
  set.Channel(1)->intensities = {1.0, 3.0};  // the last wavelength counts with 0
  set.Channel(3)->enabled = TRUE;
  set.Channel(3)->wavelengths = {550e-9};
  set.Channel(3)->intensities = {0.0005};
  EXPECT_DOUBLE_EQ(GetSpectrumMeanWavelength(set, 0), (500e-9 + 3 * 600e-9) / 4);
  EXPECT_EQ(GetSpectrumMeanWavelength(set, 1), 0.0) << "intensities summing to at most 0.001";
  EXPECT_EQ(GetSpectrumMeanWavelength(set, 2), 0.0) << "no third slot";
}

}  // namespace linear_unmixing_test
