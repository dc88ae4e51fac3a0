/*
 * Checks the unmixing of detection channels into dye components. A reference matrix with one row
 * per component and one column per channel goes into Initialize; for each pixel, UnmixLine then
 * works out which channels are usable and applies the matrix solved for that mask. Solved matrices
 * are cached by mask, so the cache keys show which channels a pixel was solved with. Pixels with
 * too many saturated or empty channels take fixed matrices instead. Results get gain and offset
 * and are clamped to the sample range.
 */
#include "scan/destinations/LinearUnmixing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Gaussian emission spectra of four dyes sampled in eight detection bands.
void Spectra(CDoubleMatrix& r, int components, int channels) {
  ASSERT_TRUE(r.SetSize(components, channels));
  for (int j = 0; j < components; ++j)
    for (int k = 0; k < channels; ++k) {
      const double centre = 1.0 + j * 1.8, band = k;
      r.Row(j)[k] = std::exp(-(band - centre) * (band - centre) / 4.0);
    }
}

struct Lines {
  std::vector<std::vector<BYTE>> in, out;
  // These point into the sample vectors of this same object, so in and out must not be resized,
  // and a copy of the struct would still point at the original's samples.
  std::vector<const void*> inputs;
  std::vector<void*> outputs;
  Lines(int channels, int components, int samples)
      : in(channels, std::vector<BYTE>(samples)), out(components, std::vector<BYTE>(samples)) {
    for (auto& l : in) inputs.push_back(l.data());
    for (auto& l : out) outputs.push_back(l.data());
  }
};

TEST(LinearUnmixingTest, KnownAbundancesAreRecoveredFromMixtures) {
  const int channels = 8, components = 4, samples = 64;
  CDoubleMatrix r;
  Spectra(r, components, channels);
  CLinearUnmixing unmixing;
  ASSERT_TRUE(unmixing.Initialize(r));
  Lines lines(channels, components, samples);
  std::vector<std::vector<double>> abundance(components, std::vector<double>(samples));
  // Abundances run from 10 to 49. The overlapping spectra add up to less than 2 per band, so
  // mixtures stay below 100 and no channel saturates.
  for (int i = 0; i < samples; ++i)
    for (int j = 0; j < components; ++j) abundance[j][i] = 10 + ((i * 7 + j * 13) % 40);
  for (int i = 0; i < samples; ++i)
    for (int k = 0; k < channels; ++k) {
      double x = 1;  // keeps every channel valid
      for (int j = 0; j < components; ++j) x += r.Row(j)[k] * abundance[j][i];
      lines.in[k][i] = static_cast<BYTE>(std::lround(x));
    }
  ASSERT_TRUE(unmixing.UnmixLine(lines.outputs.data(), components, lines.inputs.data(), channels, 8, samples));
  // The tolerance covers the rounding of the inputs to whole numbers and the extra 1 added to each
  // channel, which the solver spreads over the components.
  for (int i = 0; i < samples; ++i)
    for (int j = 0; j < components; ++j)
      EXPECT_NEAR(lines.out[j][i], abundance[j][i], 3.0) << "pixel " << i << " component " << j;
  EXPECT_EQ(unmixing.GetCacheUsed(), 1) << "one mask for a clean line";
}

// Least squares over the channels of `mask` by plain elimination of the
// normal equations, as an independent reference.
std::vector<double> Reference(const CDoubleMatrix& r, const std::vector<double>& x, unsigned mask) {
  const int c = r.GetRows(), n = r.GetColumns();
  std::vector<std::vector<double>> a(c, std::vector<double>(c + 1, 0.0));
  for (int i = 0; i < c; ++i) {
    for (int j = 0; j < c; ++j)
      for (int k = 0; k < n; ++k)
        if (mask & (1u << k)) a[i][j] += r.Row(i)[k] * r.Row(j)[k];
    for (int k = 0; k < n; ++k)
      if (mask & (1u << k)) a[i][c] += r.Row(i)[k] * x[k];
  }
  for (int p = 0; p < c; ++p) {
    // Taking the largest remaining entry as pivot avoids dividing by a very small number.
    int best = p;
    for (int i = p + 1; i < c; ++i)
      if (std::fabs(a[i][p]) > std::fabs(a[best][p])) best = i;
    std::swap(a[p], a[best]);
    for (int i = 0; i < c; ++i) {
      if (i == p) continue;
      const double f = a[i][p] / a[p][p];
      for (int j = p; j <= c; ++j) a[i][j] -= f * a[p][j];
    }
  }
  std::vector<double> out(c);
  for (int i = 0; i < c; ++i) out[i] = a[i][c] / a[i][i];
  return out;
}

TEST(LinearUnmixingTest, SaturatedAndEmptyPixelsChooseTheirMatrices) {
  const int channels = 8, components = 4;
  CDoubleMatrix r;
  Spectra(r, components, channels);
  CLinearUnmixing unmixing;
  ASSERT_TRUE(unmixing.Initialize(r));
  // The offset is a fraction of full scale: 0.1 adds 0.1 * 255 = 25.5 to component 3 and nothing
  // to the others.
  ASSERT_TRUE(unmixing.SetUnmixOffset(3, 0.1));
  Lines lines(channels, components, 4);
  const BYTE pixels[4][8] = {
      {255, 255, 60, 80, 90, 70, 50, 30},  // two saturated: solved over the other six
      {255, 255, 255, 1, 1, 1, 1, 1},      // three saturated: ones matrix
      {0, 0, 0, 0, 0, 0, 9, 9},            // six empty: zeros matrix
      {12, 0, 34, 56, 0, 78, 90, 3},       // two empty: solved without them
  };
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < channels; ++k) lines.in[k][i] = pixels[i][k];
  ASSERT_TRUE(unmixing.UnmixLine(lines.outputs.data(), components, lines.inputs.data(), channels, 8, 4));
  // Mirrors the output conversion: above 254 becomes 255, below 1 becomes 0, and anything between
  // is truncated, so 25.5 gives 25.
  auto clamp8 = [](double v) { return v > 254 ? 255 : v >= 1 ? static_cast<int>(v) : 0; };
  // Bit k stands for channel k. 0xFC leaves out channels 0 and 1, 0xED channels 1 and 4; the two
  // zeros belong to pixels that the loop below skips.
  const unsigned masks[4] = {0xFC, 0, 0, 0xED};
  for (int i : {0, 3}) {
    std::vector<double> x(pixels[i], pixels[i] + channels);
    const std::vector<double> a = Reference(r, x, masks[i]);
    for (int j = 0; j < components; ++j) {
      const double expected = a[j] + (j == 3 ? 0.1 * 255 : 0.0);
      EXPECT_NEAR(lines.out[j][i], clamp8(expected), 1) << "pixel " << i << " component " << j;
    }
  }
  // Three saturated channels of eight exceed a quarter (4 x 3 > 8), while two do not (4 x 2 = 8).
  // The sum here is 3 * 255 + 5 = 770, far above the limit.
  EXPECT_EQ(lines.out[0][1], 255) << "the ones matrix sums every input, clamped";
  for (int j = 0; j < 3; ++j) EXPECT_EQ(lines.out[j][2], 0) << "the zeros matrix gives the offset only";
  EXPECT_EQ(lines.out[3][2], 25);
  // Only the solved masks take cache entries, in the order the pixels bring them up; the ones and
  // zeros matrices take none.
  EXPECT_EQ(unmixing.GetCacheUsed(), 2);
  EXPECT_EQ(unmixing.GetCacheKey(0), 0xFCu);
  EXPECT_EQ(unmixing.GetCacheKey(1), 0xEDu);
}

TEST(LinearUnmixingTest, NegativeReferenceColumnsAreDropped) {
  CDoubleMatrix r;
  Spectra(r, 2, 5);
  // One negative value in any component drops the channel for all of them: without channel 2 the
  // five-channel mask 0x1F becomes 0x1B.
  r.Row(1)[2] = -0.5;
  CLinearUnmixing unmixing;
  ASSERT_TRUE(unmixing.Initialize(r));
  EXPECT_EQ(unmixing.GetUsableMask(), 0x1Bu);
  Lines lines(5, 2, 1);
  // 50 is neither empty nor saturated, so the mask used for the pixel is just the usable mask.
  for (int k = 0; k < 5; ++k) lines.in[k][0] = 50;
  ASSERT_TRUE(unmixing.UnmixLine(lines.outputs.data(), 2, lines.inputs.data(), 5, 8, 1));
  EXPECT_EQ(unmixing.GetCacheKey(0), 0x1Bu);
  CDoubleMatrix u;
  ASSERT_TRUE(CLinearUnmixing::ComputeUnmixingMatrix(u, r, 0x1B));
  EXPECT_EQ(u.Row(0)[2], 0.0);
  EXPECT_EQ(u.Row(1)[2], 0.0);
  // U times R restricted to the mask is the identity.
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      double s = 0;
      // The sum may run over all five channels because column 2 of U is zero, so the negative
      // reference value contributes nothing.
      for (int k = 0; k < 5; ++k) s += u.Row(a)[k] * r.Row(b)[k];
      EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-9);
    }
}

TEST(LinearUnmixingTest, TheCacheFillsThenOverwritesItsLastEntry) {
  const int channels = 8;
  CDoubleMatrix r;
  Spectra(r, 2, channels);
  CLinearUnmixing unmixing;
  ASSERT_TRUE(unmixing.Initialize(r));
  // 25 pixels, each with a different pair of empty channels.
  std::vector<DWORD> masks;
  // Eight channels give 28 pairs, of which the first 25 are taken, five more than the cache can
  // hold. Both loops test the size so that both stop there.
  for (int a = 0; a < channels && masks.size() < 25; ++a)
    for (int b = a + 1; b < channels && masks.size() < 25; ++b) masks.push_back(0xFFu & ~(1u << a) & ~(1u << b));
  const int samples = static_cast<int>(masks.size());
  Lines lines(channels, 2, samples);
  for (int i = 0; i < samples; ++i)
    for (int k = 0; k < channels; ++k) lines.in[k][i] = (masks[i] & (1u << k)) ? 40 : 0;
  ASSERT_TRUE(unmixing.UnmixLine(lines.outputs.data(), 2, lines.inputs.data(), channels, 8, samples));
  EXPECT_EQ(unmixing.GetCacheUsed(), CLinearUnmixing::kCacheSize);
  // The first 19 masks keep their entries; masks 19 to 24 go one after another into entry 19.
  for (int i = 0; i < 19; ++i) EXPECT_EQ(unmixing.GetCacheKey(i), masks[i]);
  EXPECT_EQ(unmixing.GetCacheKey(19), masks.back()) << "entry 19 holds the newest mask";
  // The same pixels again give the same values, cached or recomputed.
  std::vector<std::vector<BYTE>> first = lines.out;
  ASSERT_TRUE(unmixing.UnmixLine(lines.outputs.data(), 2, lines.inputs.data(), channels, 8, samples));
  EXPECT_EQ(lines.out, first);
  ASSERT_TRUE(unmixing.Initialize(r));
  EXPECT_EQ(unmixing.GetCacheUsed(), 0) << "a new reference empties the cache";
}

TEST(LinearUnmixingTest, ASingularMaskGivesOffsetOnlyOutput) {
  // Two identical spectra cannot be told apart.
  CDoubleMatrix r;
  ASSERT_TRUE(r.SetSize(2, 4));
  // Equal rows make the normal equations singular for every mask, so no matrix can be solved.
  for (int k = 0; k < 4; ++k) r.Row(0)[k] = r.Row(1)[k] = 1.0 + k;
  CLinearUnmixing unmixing;
  ASSERT_TRUE(unmixing.Initialize(r));
  ASSERT_TRUE(unmixing.SetUnmixOffset(1, 0.5));
  std::vector<WORD> in[4], out[2];
  std::vector<const void*> inputs;
  std::vector<void*> outputs;
  for (auto& l : in) {
    l.assign(2, 1000);
    inputs.push_back(l.data());
  }
  for (auto& l : out) {
    // The 77 shows that both outputs are really written, even where the result is 0.
    l.assign(2, 77);
    outputs.push_back(l.data());
  }
  ASSERT_TRUE(unmixing.UnmixLine(outputs.data(), 2, inputs.data(), 4, 12, 2));
  EXPECT_EQ(out[0][0], 0);
  EXPECT_EQ(out[1][0], 2047) << "offset 0.5 of 4095";
}

TEST(LinearUnmixingTest, ClampingAndRefusals) {
  CDoubleMatrix identity;
  ASSERT_TRUE(identity.SetSize(3, 3));
  // Only the diagonal is set, so the test relies on SetSize leaving the other entries at zero.
  for (int k = 0; k < 3; ++k) identity.Row(k)[k] = 1.0;
  CLinearUnmixing unmixing;
  ASSERT_TRUE(unmixing.Initialize(identity));
  Lines lines(3, 3, 2);
  for (int k = 0; k < 3; ++k) {
    lines.in[k][0] = 254;
    lines.in[k][1] = 100;
  }
  ASSERT_TRUE(unmixing.SetUnmixGain(0, 1.0));
  // 254 * (1 + 0.5 / 254) = 254.5, just above the 254 limit. The input has to be 254 and not 255,
  // which would count as saturated.
  ASSERT_TRUE(unmixing.SetUnmixGain(1, 1.0 + 0.5 / 254));
  ASSERT_TRUE(unmixing.SetUnmixGain(2, 2.6));
  ASSERT_TRUE(unmixing.UnmixLine(lines.outputs.data(), 3, lines.inputs.data(), 3, 8, 2));
  EXPECT_EQ(lines.out[0][0], 254);
  EXPECT_EQ(lines.out[1][0], 255) << "254.5 rounds up to full scale";
  EXPECT_EQ(lines.out[2][1], 255) << "260 clamps";
  lines.out[0][0] = 9;
  EXPECT_FALSE(unmixing.UnmixLine(lines.outputs.data(), 3, lines.inputs.data(), 3, 16, 2));
  EXPECT_EQ(lines.out[0][0], 9) << "a refused line writes nothing";
  // The pointer arrays hold three entries each, so a count of 4 has to be refused before any
  // pointer is read.
  EXPECT_FALSE(unmixing.UnmixLine(lines.outputs.data(), 4, lines.inputs.data(), 3, 8, 2));
  EXPECT_FALSE(unmixing.UnmixLine(lines.outputs.data(), 3, lines.inputs.data(), 4, 8, 2));
}

TEST(LinearUnmixingTest, FloatSamplesUseTheSaturationValue) {
  CDoubleMatrix identity;
  ASSERT_TRUE(identity.SetSize(3, 3));
  for (int k = 0; k < 3; ++k) identity.Row(k)[k] = 1.0;
  CLinearUnmixing unmixing;
  ASSERT_TRUE(unmixing.Initialize(identity));
  float in[3][2] = {{10.5f, 300.f}, {20.25f, 5.f}, {30.f, 6.f}};
  float out[3][2] = {};
  const float* inputs[3] = {in[0], in[1], in[2]};
  float* outputs[3] = {out[0], out[1], out[2]};
  // 255 is both the level at which an input counts as saturated and the upper limit of the
  // outputs. The second pixel has 300 in channel 0 and sums to 300 + 5 + 6 = 311, which is cut to
  // 255.
  ASSERT_TRUE(unmixing.UnmixFloat(outputs, 3, inputs, 3, 255.f, 2));
  // Float results keep their fractions; the truncation used for integer samples would give 10
  // here.
  EXPECT_FLOAT_EQ(out[0][0], 10.5f);
  EXPECT_FLOAT_EQ(out[1][0], 20.25f);
  // One saturated input of three (4 x 1 > 3): the ones matrix, clamped to saturation.
  EXPECT_FLOAT_EQ(out[0][1], 255.f);
  EXPECT_FALSE(unmixing.UnmixFloat(outputs, 4, inputs, 3, 255.f, 2));
}

}  // namespace
