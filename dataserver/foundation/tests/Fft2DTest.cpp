/*
 * Checks the in-place two-dimensional transform against a direct sum, against inputs whose result
 * is known, and by a round trip. A grid holds the real and imaginary parts and passes them as row
 * pointers; sizes are given as powers of two. Direction 0 uses the negative angle and direction 1
 * the positive one, and neither scales its result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "dataserver/foundation/Fft2D.h"

namespace {

struct Grid {
  int log2W, log2H, w, h;
  std::vector<float> re, im;
  std::vector<float*> reRows, imRows;
  // The row pointers point into re and im, so those vectors must not be resized, and a copied Grid
  // would still point into the one it came from.
  Grid(int lw, int lh) : log2W(lw), log2H(lh), w(1 << lw), h(1 << lh), re(w * h), im(w * h) {
    for (int y = 0; y < h; ++y) {
      reRows.push_back(&re[y * w]);
      imRows.push_back(&im[y * w]);
    }
  }
  int Transform(int direction) { return Fft2D(reRows.data(), imRows.data(), log2W, log2H, direction); }
  void Randomize(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (auto& v : re) v = value(random);
    for (auto& v : im) v = value(random);
  }
};

// Sums over the whole grid for each output value, in double precision, which is slow but leaves
// the float transform as the main source of error.
std::vector<std::complex<double>> DirectDft(const Grid& g, int direction) {
  const double sign = direction ? 1.0 : -1.0;
  const double pi = std::acos(-1.0);
  std::vector<std::complex<double>> out(g.w * g.h);
  for (int ky = 0; ky < g.h; ++ky)
    for (int kx = 0; kx < g.w; ++kx) {
      std::complex<double> sum = 0;
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
          const double angle = sign * 2 * pi * (double(kx) * x / g.w + double(ky) * y / g.h);
          sum += std::complex<double>(g.re[y * g.w + x], g.im[y * g.w + x]) *
                 std::complex<double>(std::cos(angle), std::sin(angle));
        }
      out[ky * g.w + kx] = sum;
    }
  return out;
}

TEST(Fft2D, AgreesWithTheDirectTransformInBothDirections) {
  // The sizes include a single column, 1 by 8, and a single row, 16 by 1, where one of the two
  // passes has nothing to do.
  struct Case { int log2W, log2H, direction; } cases[] = {{3, 2, 0}, {3, 2, 1}, {0, 3, 0}, {4, 0, 1}, {2, 4, 0}};
  for (const auto& c : cases) {
    Grid g(c.log2W, c.log2H);
    g.Randomize(c.log2W * 10 + c.log2H + c.direction);
    const auto expected = DirectDft(g, c.direction);
    ASSERT_TRUE(g.Transform(c.direction));
    for (int i = 0; i < g.w * g.h; ++i) {
      EXPECT_NEAR(g.re[i], expected[i].real(), 1e-4) << c.log2W << "x" << c.log2H << " dir " << c.direction << " at " << i;
      EXPECT_NEAR(g.im[i], expected[i].imag(), 1e-4) << c.log2W << "x" << c.log2H << " dir " << c.direction << " at " << i;
    }
  }
}

TEST(Fft2D, SmallArraysGiveTheirKnownTransforms) {
  Grid one(0, 0);
  one.re[0] = 2.5f;
  one.im[0] = -1.0f;
  ASSERT_TRUE(one.Transform(0));
  EXPECT_EQ(one.re[0], 2.5f);
  EXPECT_EQ(one.im[0], -1.0f);

  Grid constant(2, 2);
  for (auto& v : constant.re) v = 1.0f;
  ASSERT_TRUE(constant.Transform(0));
  for (int i = 0; i < 16; ++i) {
    // Sixteen ones add up to 16 at frequency zero and cancel out at the other frequencies.
    EXPECT_NEAR(constant.re[i], i == 0 ? 16.0f : 0.0f, 1e-6) << i;
    EXPECT_NEAR(constant.im[i], 0.0f, 1e-6) << i;
  }

  for (int direction : {0, 1}) {
    Grid impulse(2, 3);
    impulse.re[0] = 1.0f;
    ASSERT_TRUE(impulse.Transform(direction));
    for (int i = 0; i < impulse.w * impulse.h; ++i) {
      EXPECT_NEAR(impulse.re[i], 1.0f, 1e-6) << i;
      EXPECT_NEAR(impulse.im[i], 0.0f, 1e-6) << i;
    }
  }
}

TEST(Fft2D, ForwardThenBackwardMultipliesTheInputByItsSize) {
  for (int log2 = 0; log2 <= 10; ++log2) {
    // All sizes are square except at 3, which gives 8 by 2.
    Grid g(log2, log2 == 3 ? 1 : log2);
    g.Randomize(log2);
    const std::vector<float> re = g.re, im = g.im;
    ASSERT_TRUE(g.Transform(0));
    ASSERT_TRUE(g.Transform(1));
    // The round trip multiplies each value by width times height, 16 for the 8 by 2 grid, so the
    // results are divided by that before comparing.
    const float size = float(g.w) * g.h;
    double worst = 0;
    for (size_t i = 0; i < re.size(); ++i) {
      worst = std::max(worst, double(std::fabs(g.re[i] / size - re[i])));
      worst = std::max(worst, double(std::fabs(g.im[i] / size - im[i])));
    }
    EXPECT_LT(worst, 1e-4) << g.w << " x " << g.h;
  }
}

TEST(Fft2D, RefusesAWidthOf2To31) {
  float value = 0;
  float* row = &value;
  // The row holds a single float, so the call has to refuse before it touches the data.
  EXPECT_FALSE(Fft2D(&row, &row, 31, 0, 0));
}

TEST(Fft2D, BitReversalTableReversesTheLowBits) {
  CFloatArray sine, cosine;
  CIntArray order;
  ASSERT_TRUE(MakeFftTables(3, 0, sine, cosine, order));
  // Three bits are reversed: 1 is 001 and becomes 100, which is 4; 3 is 011 and becomes 110, which
  // is 6.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(order.GetAt(j), expected[j]) << j;
  // Entry 2 of 8 is a quarter turn; at the negative angle its sine is -1 and its cosine 0.
  EXPECT_NEAR(sine.GetAt(2), -1.0f, 1e-7) << "direction 0 turns clockwise";
  EXPECT_NEAR(cosine.GetAt(2), 0.0f, 1e-7);
}

}  // namespace
