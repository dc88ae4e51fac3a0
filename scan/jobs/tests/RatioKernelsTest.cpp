/*
 * Compares the ratio line kernels with the same formulas in double precision, for 8-bit and 12-bit
 * samples, then pins down guards, rounding and refused arguments. The reference gives an unrounded
 * value and a flag for a usable divisor; the test itself applies the rounding and clamping that
 * the kernels do internally.
 */
#include "scan/jobs/RatioKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The formulas in double precision with the stated guards.
double Formula(int kernel, double s1, double s2, const double* c, bool& ok) {
  // The flag turns false when a divisor is too near zero. The quotient is still computed then, so
  // the caller must look at the flag before using the value.
  ok = true;
  switch (kernel) {
    case kRatioKernelSubtract:
      // This guard is on a constant, not on a pixel, so the result is c3 and the flag stays true.
      return std::fabs(c[1]) < 0.001 ? c[3] : c[3] + c[0] / c[1] * s1 - c[2] / c[1] * s2;
    case kRatioKernelDivide:
      ok = std::fabs(s2 + c[1]) >= 0.0001;
      return c[3] + c[2] * (s1 + c[0]) / (s2 + c[1]);
    case kRatioKernelRatio:
      ok = std::fabs(s1 + c[1] * s2) >= 0.0001;
      return c[3] + c[2] * (s1 - c[0] * s2) / (s1 + c[1] * s2);
    case kRatioKernelHill: {
      ok = std::fabs(c[1] - s2) >= 0.0001;
      // A vanishing c4 removes the whole pixel term and leaves c5; with 2, 300 and 4 the factor is
      // 2 * 300 / 4 = 150.
      const double k = std::fabs(c[4]) < 0.001 ? 0 : c[2] * c[3] / c[4];
      return c[5] + k * (s1 - c[0]) / (c[1] - s2);
    }
    default:
      ok = std::fabs(s2 + c[1]) >= 0.0001;
      return c[3] + c[2] * (s1 - s2 - c[0]) / (s2 + c[1]);
  }
}

TEST(RatioKernelsTest, EveryKernelMatchesTheDoubleReference) {
  // Rows are picked by kernel number and columns are c0 to c5, so the rows must stay in step with
  // the kernel numbering.
  const double constants[5][6] = {{2, 4, 1, 10, 0, 0},
                                  {5, 1, 100, 3, 0, 0},
                                  {0.3, 1.5, 500, 20, 0, 0},
                                  {10, 5000, 2, 300, 4, 7},
                                  {1, 2, 50, 100, 0, 0}};
  for (int bits : {8, 12}) {
    const int full = bits == 8 ? 255 : 4095;
    for (int kernel = 0; kernel < 5; ++kernel) {
      const double* c = constants[kernel];
      std::vector<WORD> s1, s2;
      for (int i = 0; i < 64; ++i) {
        // The modulus keeps samples within full scale: at i = 7, 259 wraps to 3 in 8 bits but
        // stays 259 in 12.
        s1.push_back(static_cast<WORD>((i * 37) % (full + 1)));
        s2.push_back(static_cast<WORD>((i * 91 + 5) % (full + 1)));
      }
      // The byte copies are exact for 8 bits; in the 12-bit pass they would lose high bits, but
      // the word arrays are used instead.
      std::vector<BYTE> b1(s1.begin(), s1.end()), b2(s2.begin(), s2.end()), bout(64);
      std::vector<WORD> wout(64);
      const void* a = bits == 8 ? static_cast<const void*>(b1.data()) : s1.data();
      const void* b = bits == 8 ? static_cast<const void*>(b2.data()) : s2.data();
      void* out = bits == 8 ? static_cast<void*>(bout.data()) : wout.data();
      ASSERT_EQ(ComputeRatioLine(out, a, b, 64, c[0], c[1], c[2], c[3], c[4], c[5], kernel, bits), 1);
      for (int i = 0; i < 64; ++i) {
        bool ok = true;
        const double v = Formula(kernel, s1[i], s2[i], c, ok);
        const int got = bits == 8 ? bout[i] : wout[i];
        if (!ok) {
          EXPECT_EQ(got, 0) << "guard, kernel " << kernel << " pixel " << i;
          continue;
        }
        // The test is written as !(v >= 1) so that negative values, fractions below 1 and NaN all
        // give 0.
        const double expected = v > full ? full : !(v >= 1) ? 0 : std::nearbyint(v);
        // Four kernels compute in single precision.
        const double tolerance = kernel == kRatioKernelSubtract ? 0.0 : 1.0 + std::fabs(v) * 1e-6;
        EXPECT_NEAR(got, expected, tolerance) << "kernel " << kernel << " bits " << bits << " pixel " << i;
      }
    }
  }
}

TEST(RatioKernelsTest, GuardsRoundingAndRefusals) {
  const WORD s1[2] = {50, 50}, s2[2] = {100, 0};
  WORD out[2] = {9, 9};
  // The first pixel is 1000 * 50 / 100 = 500, and the second has a divisor of 0.
  ASSERT_EQ(ComputeRatioLine(out, s1, s2, 2, 0, 0, 1000, 0, 0, 0, kRatioKernelDivide, 12), 1);
  EXPECT_EQ(out[0], 500);
  EXPECT_EQ(out[1], 0) << "a zero divisor gives 0, not full scale";
  const WORD zero[1] = {0};
  ASSERT_EQ(ComputeRatioLine(out, zero, zero, 1, 0, 1, 1, 0, 0, 0, kRatioKernelRatio, 12), 1);
  EXPECT_EQ(out[0], 0);
  // Subtract with a vanishing c1 gives c3: values then round and clamp.
  const struct {
    double c3;
    int expected;
  } rounding[] = {{0.6, 0}, {0.9, 0}, {1.5, 2}, {2.5, 2}, {4095.6, 4095}, {5000, 4095}};
  // Anything below 1 becomes 0 without rounding, so 0.9 does not reach 1. Halves go to the even
  // neighbour, so 1.5 and 2.5 both give 2.
  for (const auto& r : rounding) {
    ASSERT_EQ(ComputeRatioLine(out, s1, s2, 1, 1, 0.0005, 1, r.c3, 0, 0, kRatioKernelSubtract, 12), 1);
    EXPECT_EQ(out[0], r.expected) << r.c3;
  }
  // The marker 77 must survive an unknown kernel, an unsupported bit depth, a negative count and a
  // count of zero, which succeeds without writing.
  out[0] = 77;
  EXPECT_EQ(ComputeRatioLine(out, s1, s2, 2, 0, 1, 1, 0, 0, 0, 5, 12), 0);
  EXPECT_EQ(ComputeRatioLine(out, s1, s2, 2, 0, 1, 1, 0, 0, 0, 1, 16), 0);
  EXPECT_EQ(ComputeRatioLine(out, s1, s2, -1, 0, 1, 1, 0, 0, 0, 1, 12), 0);
  EXPECT_EQ(ComputeRatioLine(out, s1, s2, 0, 0, 1, 1, 0, 0, 0, 1, 12), 1);
  EXPECT_EQ(out[0], 77);
  EXPECT_EQ(RatioKernelForType(4), kRatioKernelHill);
  EXPECT_EQ(RatioKernelForType(6), -1) << "unmixing has no ratio kernel";
}

}  // namespace
