// The FFT filter of height maps: transfer functions, constant maps and a
// sine of known wavelength kept or removed by low and high pass.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/HeightMapFftFilter.h"
#include "dataserver/topography/testing/SyntheticZStack.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Filter {
  BOOL butterworth, highpass;
  double cutOff;
  int degree;
};

// Runs the filter on a fresh map and returns the output levels. The output starts at level 1
// everywhere, which makes an output the filter never wrote recognisable. Without `ok` the filter
// has to succeed; with it the caller judges the result.
std::vector<int> Filtered(int samples, int lines, const SurfaceHeight& level, const Filter& f, BOOL* ok = nullptr) {
  CImageDataStore* input = MakeHeightMap(samples, lines, level);
  CImageDataStore* output = MakeHeightMap(samples, lines, FlatSurface(1));
  const BOOL result = FilterHeightMapFft(output, input, f.butterworth, f.highpass, f.cutOff, f.degree);
  if (ok) *ok = result;
  else EXPECT_TRUE(result);
  std::vector<int> out = ReadPlane(output);
  input->Release();
  output->Release();
  return out;
}

// Derives the amplitude from the variance, which for a sine is half the squared amplitude: 500
// gives a variance of 125000, and the root of twice that is 500 again. This holds over whole
// periods, and 64 samples hold four waves of 16.
double Amplitude(const std::vector<int>& v) {
  const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
  double sum = 0;
  for (int x : v) sum += (x - mean) * (x - mean);
  return std::sqrt(2 * sum / v.size());
}

// The first argument is frequency times cut-off. At 1 the Gaussian low and high pass add up to 1
// (about 0.607 and 0.393); at 0, the constant part of a map, the high pass gives 0 and the low
// pass 1.
TEST(FftFilter, TheTransferFunctionsAtTheirCorners) {
  EXPECT_DOUBLE_EQ(FftTransferValue(1.0, FALSE, FALSE), std::exp(-0.5));
  EXPECT_DOUBLE_EQ(FftTransferValue(1.0, TRUE, FALSE), 1 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(FftTransferValue(1.0, FALSE, TRUE), 1 - std::exp(-0.5));
  EXPECT_DOUBLE_EQ(FftTransferValue(0.0, TRUE, TRUE), 0.0);
  EXPECT_DOUBLE_EQ(FftTransferValue(0.0, FALSE, FALSE), 1.0);
}

TEST(FftFilter, AConstantMapPassesTheLowPassAndBecomes2048UnderTheHighPass) {
  for (BOOL butterworth : {FALSE, TRUE}) {
    for (int v : Filtered(64, 48, FlatSurface(1500), {butterworth, FALSE, 10, 2})) ASSERT_NEAR(v, 1500, 1);
    // The high pass removes the constant part, and the remaining 0 is placed at the middle level
    // 2048, since a stored 0 would mean no height.
    for (int v : Filtered(64, 48, FlatSurface(1500), {butterworth, TRUE, 10, 2})) ASSERT_NEAR(v, 2048, 1);
  }
}

TEST(FftFilter, ASineIsKeptOrRemovedByItsWavelengthAgainstTheCutOff) {
  // The wave has a frequency of 1/16 per sample, so cut-off 2 gives a product of 0.125, deep in
  // the pass band of the low pass, and cut-off 64 gives 4, far outside it. The tolerance of 12
  // levels absorbs the small remaining loss.
  const SurfaceHeight sine = [](int x, int) { return 2000 + 500 * std::sin(2 * kPi * x / 16.0); };
  struct Case {
    const char* name;
    Filter filter;
    double amplitude;
  } cases[] = {
      {"low pass, cut-off far below the wavelength", {FALSE, FALSE, 2, 1}, 500},
      {"low pass, cut-off far above the wavelength", {FALSE, FALSE, 64, 1}, 0},
      {"high pass, cut-off far below the wavelength", {FALSE, TRUE, 2, 1}, 0},
      {"high pass, cut-off far above the wavelength", {FALSE, TRUE, 64, 1}, 500},
      {"Butterworth low pass of degree 3 keeps a long wave", {TRUE, FALSE, 4, 3}, 500},
      // f cutOff = 1 weighs exp(-0.5)
      {"Gaussian low pass at f cutOff = 1", {FALSE, FALSE, 16, 1}, 500 * std::exp(-0.5)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Amplitude(Filtered(64, 32, sine, c.filter)), c.amplitude, 12) << c.name;
}

TEST(FftFilter, HolesStayEmptyButTheirZerosReachTheNeighbours) {
  const SurfaceHeight level = [](int x, int y) { return x == 10 && y == 10 ? std::nan("") : 3000.0; };
  const std::vector<int> out = Filtered(32, 32, level, {FALSE, FALSE, 4, 1});
  EXPECT_EQ(out[10 * 32 + 10], 0);
  // The hole's 0 takes part in the transform and pulls the adjacent pixel down by more than 20
  // levels, while a pixel 15 samples away in both directions keeps its 3000.
  EXPECT_LT(out[10 * 32 + 11], 3000 - 20);
  EXPECT_NEAR(out[25 * 32 + 25], 3000, 1);
}

TEST(FftFilter, SmallAndDegenerateMaps) {
  // 3 x 3 on a 4 x 4 grid
  for (int v : Filtered(3, 3, FlatSurface(900), {FALSE, FALSE, 1, 1})) ASSERT_NEAR(v, 900, 1);
  // one line and one sample per line are copied unfiltered
  const SurfaceHeight ramp = [](int x, int y) { return 100.0 + 50 * x + 50 * y; };
  // A high pass would move the ramp to around 2048, so unchanged levels prove that the filter was
  // bypassed.
  EXPECT_EQ(Filtered(9, 1, ramp, {FALSE, TRUE, 3, 1}), (std::vector<int>{100, 150, 200, 250, 300, 350, 400, 450, 500}));
  EXPECT_EQ(Filtered(1, 4, ramp, {FALSE, TRUE, 3, 1}), (std::vector<int>{100, 150, 200, 250}));
  // degree 0 fails and leaves the output untouched
  BOOL ok = TRUE;
  // The 64 ones are the start level set by Filtered.
  EXPECT_EQ(Filtered(8, 8, FlatSurface(600), {FALSE, FALSE, 3, 0}, &ok), std::vector<int>(64, 1));
  EXPECT_FALSE(ok);
  // a cut-off that is not a number fails the same way
  EXPECT_EQ(Filtered(8, 8, FlatSurface(600), {FALSE, FALSE, std::nan(""), 1}, &ok), std::vector<int>(64, 1));
  EXPECT_FALSE(ok);
}

}  // namespace
