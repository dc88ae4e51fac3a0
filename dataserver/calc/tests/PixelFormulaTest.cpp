// The ratio and arithmetic kernel against double-precision references: every
// formula code, the channel pairings, reference averaging, previews,
// saturation and the quotient limit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/kernels/PixelFormula.h"
#include "dataserver/calc/kernels/RatioArithmeticKernels.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using calctest::KernelJob;
using calctest::Sample;
using calctest::Shape;
using calctest::TestStore;

namespace {

// The formulas as written for the user, each limit and special case spelled out.
double Reference(int code, const double* c, double a, double b) {
  // Keeps a quotient within 1e10 either way by comparing n with d * 1e10, so a zero divisor needs
  // no case of its own: 5 over 0 satisfies 5 > 0 and gives the upper limit. For a negative d the
  // comparisons turn round. 0 over 0 meets neither test and returns a quotient that is no number.
  auto limited = [](double n, double d, double offset, double scale, double limitScale) {
    const double q = n / d;
    if (d >= 0 ? n > d * 1e10 : n < d * 1e10) return offset + limitScale * 1e10;
    if (d >= 0 ? n < -d * 1e10 : n > -d * 1e10) return offset - limitScale * 1e10;
    return offset + scale * q;
  };
  switch (code) {
    case 0: return limited(a - c[0] * b, b + c[2], c[3], c[1], c[1]);
    // The limit scale of 1.0 sets this code apart: its limit is c[3] plus or minus 1e10, whatever
    // c[2] is, whereas codes 0 and 2 multiply the limit by their scale.
    case 1: return limited(a + c[0], b + c[1], c[3], c[2], 1.0);
    case 2: return limited(a - c[0] * b + c[1], a + c[2] * b + c[3], c[5], c[4], c[4]);
    case 3: {
      // A divisor this close to 0 replaces the whole weight by 1e10 with the divisor's sign. c[0]
      // no longer matters then, so even a source with coefficient 0 is weighted by 1e10.
      const double i = std::fabs(c[2]) <= 1e-10 ? (c[2] < 0 ? -1e10 : 1e10) : c[0] / c[2];
      const double j = std::fabs(c[2]) <= 1e-10 ? (c[2] < 0 ? -1e10 : 1e10) : c[1] / c[2];
      return i * a + j * b + c[3];
    }
    case 4: {
      // Unlike the weights of codes 3 and 5, only the divisor is replaced here, and already below
      // 1e-5; the product above it keeps its value.
      const double k = std::fabs(c[2]) < 1e-5 ? (c[2] < 0 ? -1e-5 : 1e-5) : c[2];
      return (a + c[0]) * (b + c[1]) / k + c[3];
    }
    // Code 5, the subtraction: the weights are formed as in code 3 and the second one is taken
    // off.
    default: {
      const double i = std::fabs(c[2]) <= 1e-10 ? (c[2] < 0 ? -1e10 : 1e10) : c[0] / c[2];
      const double j = std::fabs(c[2]) <= 1e-10 ? (c[2] < 0 ? -1e10 : 1e10) : c[1] / c[2];
      return i * a - j * b + c[3];
    }
  }
}

// What an integer channel holds for a result.
double Stored(double v, int type) {
  if (!(v == v)) return 0;  // no number is written as 0
  // Float channels keep negative and large results without limits; only the precision drops to
  // float, so the comparison has to make the same cast.
  if (type == kImageTypeFloat) return static_cast<float>(v);
  const double maximum = type == kImageType8Bit ? 255 : 4095;
  // Results are truncated, not rounded: 0.7 and 0.4 both give 0, and 3.9 gives 3. Negative results
  // end at 0 here as well.
  if (!(v == v) || v < 0.5) return 0;
  return v > maximum + 0.5 ? maximum : std::trunc(v);
}

// Provides the profile location that parameter sets read when constructed, two source patterns,
// and the texts of the message boxes shown. The profile name differs from that of the operation
// set tests, so coefficients stored there do not reach the formulas here.
class PixelFormulaTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "PixelFormulaTest";
  }
  // Each axis has its own step, so a kernel that mixes up axes or steps wrongly reads a different
  // value. The remainders stay below 251 and 199 and so fit 8 bits; at x = 1 with all else 0, A
  // gives 7 and B gives 6.
  static double A(int c, int t, int z, int y, int x) { return (7 * x + 3 * y + 11 * z + 13 * t + 17 * c) % 251; }
  static double B(int c, int t, int z, int y, int x) { return (5 * x + 2 * y + 7 * z + 3 * t + 19 * c + 1) % 199; }
  // Taking the calls also empties the list, so each use returns just the texts added since the one
  // before.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
};

}  // namespace

TEST_F(PixelFormulaTest, EveryFormulaCodeMatchesItsReferenceInEveryDataType) {
  struct Coefficients {
    double c[6];
  };
  // The first three rows are the default coefficients of ratio types 0, 1 and 2. The all-zero row
  // reaches the replaced weights and divisors. Every row runs with every code, also where the code
  // ignores its last two values.
  const Coefficients sets[] = {{{1, 64, 0, 0, 0, 0}},  {{1, 1, 1, 128, 0, 0}},  {{1, 0, 1, 0, 256, 128}},
                               {{0.5, 2, 3, -7, 2, 1}}, {{-2, 0.25, -4, 30, 9, 3}}, {{0, 0, 0, 0, 0, 0}}};
  const int types[] = {kImageType8Bit, kImageType12Bit, kImageTypeFloat};
  const Shape shape{1, 2, 2, 3, 17};
  for (int type : types) {
    // Spreads the patterns over the 12-bit range: the largest possible value is 250 * 16 = 4000,
    // still below 4095.
    const double scale = type == kImageType12Bit ? 16 : 1;
    TestStore a(shape, {type}, [&](int c, int t, int z, int y, int x) { return scale * A(c, t, z, y, x); });
    TestStore b(shape, {type}, [&](int c, int t, int z, int y, int x) { return scale * B(c, t, z, y, x); });
    for (int code = 0; code <= 5; ++code)
      for (const Coefficients& set : sets) {
        TestStore d(shape, {type});
        KernelJob job(eOpRatio);
        PixelFormulaSources s;
        s.destination = d, s.a = a, s.b = b;
        ASSERT_EQ(PixelFormulaEngine(&job, code, set.c, s), 1);
        for (int t = 0; t < 2; ++t)
          for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 3; ++y)
              for (int x = 0; x < 17; ++x) {
                // The inputs come from the stores and not from A and B, so the reference starts
                // from exactly what the kernel reads.
                const double va = Sample(a, 0, t, z, y, x), vb = Sample(b, 0, t, z, y, x);
                const double want = Stored(Reference(code, set.c, va, vb), type);
                // The comparison is exact, for float channels too. A kernel change that only
                // reorders floating-point steps can therefore fail here through the last bit.
                ASSERT_EQ(Sample(d, 0, t, z, y, x), want)
                    << "code " << code << " type " << type << " a " << va << " b " << vb << " c " << set.c[0];
              }
      }
  }
}

TEST_F(PixelFormulaTest, TheSetsDefaultsGiveTheDocumentedFormulas) {
  CRatioParameters ratio;
  const Shape shape{1, 1, 1, 1, 5};
  // No pair makes a divisor 0: b is at least 3 and a + b at least 6. The first pair gives 64 * (10
  // - 20) / 20 = -32 for type 0, which a float channel can hold and an integer channel would cut
  // to 0.
  const double as[5] = {10, 200, 3, 0, 90}, bs[5] = {20, 100, 3, 50, 30};
  TestStore a(shape, {kImageTypeFloat}, [&](int, int, int, int, int x) { return as[x]; });
  TestStore b(shape, {kImageTypeFloat}, [&](int, int, int, int, int x) { return bs[x]; });
  struct Case {
    int type;
    double (*expected)(double a, double b);
  } cases[] = {{0, [](double a, double b) { return 64 * (a - b) / b; }},
               {1, [](double a, double b) { return (a + 1) / (b + 1) + 128; }},
               {2, [](double a, double b) { return 128 + 256 * (a - b) / (a + b); }}};
  for (const Case& c : cases) {
    // RatioKernel takes both the formula and its coefficients from the type selected in the set,
    // so the type has to be chosen before the run.
    ratio.SetType(c.type);
    TestStore d(shape, {kImageTypeFloat});
    KernelJob job(eOpRatio);
    PixelFormulaSources s;
    s.destination = d, s.a = a, s.b = b;
    ASSERT_EQ(RatioKernel(&ratio, &job, s), 1);
    for (int x = 0; x < 5; ++x)
      EXPECT_FLOAT_EQ(Sample(d, 0, 0, 0, 0, x), static_cast<float>(c.expected(as[x], bs[x]))) << c.type << " " << x;
  }
  CArithParameters add(CArithParameters::kAdd);
  TestStore d(shape, {kImageTypeFloat});
  KernelJob job(eOpAdd);
  PixelFormulaSources s;
  s.destination = d, s.a = a, s.b = b;
  ASSERT_EQ(AddKernel(&add, &job, s), 1);
  // The defaults 1, 1, 2, 0 weigh each source by 1 / 2, which makes the addition a mean: 10 and 20
  // give 15.
  for (int x = 0; x < 5; ++x) EXPECT_FLOAT_EQ(Sample(d, 0, 0, 0, 0, x), (as[x] + bs[x]) / 2) << x;
}

TEST_F(PixelFormulaTest, ChannelsPairAsTheChannelWordsSelect) {
  struct Case {
    const char* name;
    // A source channel word below the store's channel count picks that channel; one equal to the
    // count or beyond it, such as 5 of 3, means all channels.
    int channelsA, channelA, channelsB, channelB, destinationChannels, destinationChannel;
    std::vector<std::pair<int, int>> pairs;  // a, b of each written destination channel from destinationChannel on
  } cases[] = {
      {"one with one", 3, 2, 3, 0, 1, 0, {{2, 0}}},
      {"one with all", 2, 1, 3, 3, 3, 0, {{1, 0}, {1, 1}, {1, 2}}},
      {"all with one", 3, 5, 2, 1, 3, 0, {{0, 1}, {1, 1}, {2, 1}}},
      {"all with all: the smaller count", 3, 3, 2, 2, 2, 0, {{0, 0}, {1, 1}}},
      {"limited by the destination's channels", 3, 3, 3, 3, 3, 1, {{0, 0}, {1, 1}}},
      {"a destination channel past the end counts as 0", 2, 0, 2, 1, 1, 7, {{0, 1}}},
  };
  for (const auto& c : cases) {
    // Source values name their channel. For "one with one", channel 2 of A at x = 2 holds 32 and
    // channel 0 of B holds 50, so the result must be 82. The largest sum checked is 182.
    const Shape shapeA{c.channelsA, 1, 1, 1, 4}, shapeB{c.channelsB, 1, 1, 1, 4};
    TestStore a(shapeA, {kImageType8Bit}, [](int ch, int, int, int, int x) { return 10 * (ch + 1) + x; });
    TestStore b(shapeB, {kImageType8Bit}, [](int ch, int, int, int, int) { return 50 * (ch + 1); });
    TestStore d(Shape{c.destinationChannels, 1, 1, 1, 4}, {kImageType12Bit});
    KernelJob job(eOpAdd);
    const double sum[6] = {1, 1, 1, 0, 0, 0};  // a + b
    PixelFormulaSources s;
    s.destination = d, s.destinationChannel = c.destinationChannel;
    s.a = a, s.channelA = c.channelA, s.b = b, s.channelB = c.channelB;
    ASSERT_EQ(PixelFormulaEngine(&job, kFormulaAdd, sum, s), 1) << c.name;
    // Mirrors the kernel's rule for the destination word: 7 in a store of one channel writes from
    // channel 0 on.
    const int first = c.destinationChannel < c.destinationChannels ? c.destinationChannel : 0;
    for (size_t k = 0; k < c.pairs.size(); ++k)
      EXPECT_EQ(Sample(d, first + static_cast<int>(k), 0, 0, 0, 2), 10 * (c.pairs[k].first + 1) + 2 + 50 * (c.pairs[k].second + 1))
          << c.name << " result channel " << k;
  }
}

TEST_F(PixelFormulaTest, TheReferenceDividesByTheMeanOfTheFirstTimePoints) {
  const Shape shape{1, 4, 1, 1, 3};
  TestStore a(shape, {kImageTypeFloat}, [](int, int t, int, int, int x) { return 100.0 * (t + 1) + x; });
  TestStore b(shape, {kImageTypeFloat}, [](int, int t, int, int, int) { return 2.0 * (t + 1); });
  // Offset 0 and scale 1 leave the bare quotient, so the result shows directly which divisor was
  // used.
  const double divide[6] = {0, 0, 1, 0, 0, 0};  // a / b
  struct Case {
    BOOL reference;
    int count;
    double (*denominator)(int t);
  } cases[] = {{FALSE, 3, [](int t) { return 2.0 * (t + 1); }},
               {TRUE, 1, [](int) { return 2.0; }},
               {TRUE, 3, [](int) { return (2.0 + 4.0 + 6.0) / 3; }},
               {TRUE, 9, [](int) { return (2.0 + 4.0 + 6.0 + 8.0) / 4; }}};  // cut to B's four time points
  for (const Case& c : cases) {
    TestStore d(shape, {kImageTypeFloat});
    KernelJob job(eOpRatio);
    PixelFormulaSources s;
    s.destination = d, s.a = a, s.b = b, s.reference = c.reference, s.referenceCount = c.count;
    ASSERT_EQ(PixelFormulaEngine(&job, kFormulaRatio1, divide, s), 1);
    for (int t = 0; t < 4; ++t)
      EXPECT_FLOAT_EQ(Sample(d, 0, t, 0, 0, 1), static_cast<float>((100.0 * (t + 1) + 1) / c.denominator(t)))
          << c.count << " t " << t;
  }
}

TEST_F(PixelFormulaTest, APreviewComputesOnePlaneAtThePreviewPositionHeldInsideTheSources) {
  const Shape shape{1, 2, 10, 2, 3};
  // The value spells out its position, 10 * plane + time, and B adds nothing, so the single result
  // tells which plane was read: 31 means plane 3 at time 1.
  TestStore a(shape, {kImageType8Bit}, [](int, int t, int z, int, int) { return 10 * z + t; });
  TestStore b(shape, {kImageType8Bit}, [](int, int, int, int, int) { return 0; });
  const double sum[6] = {1, 1, 1, 0, 0, 0};
  struct Case {
    int plane, time, wantPlane, wantTime;
  } cases[] = {{3, 1, 3, 1}, {12, 0, 9, 0}, {-4, 7, 0, 1}};
  for (const Case& c : cases) {
    // A preview destination has just one plane and one time point, though the sources have ten and
    // two; the shapes need to agree only in lines and pixels.
    TestStore d(Shape{1, 1, 1, 2, 3}, {kImageType8Bit});
    KernelJob job(eOpAdd);
    PixelFormulaSources s;
    s.destination = d, s.a = a, s.b = b, s.preview = TRUE, s.previewPlane = c.plane, s.previewTime = c.time;
    ASSERT_EQ(PixelFormulaEngine(&job, kFormulaAdd, sum, s), 1);
    EXPECT_EQ(Sample(d, 0, 0, 0, 1, 2), 10 * c.wantPlane + c.wantTime) << c.plane;
  }
}

TEST_F(PixelFormulaTest, IntegerChannelsSaturateAndNoNumberIsWrittenAsZero) {
  const Shape shape{1, 1, 1, 1, 5};
  KernelJob job(eOpAdd);
  // Covers truncation (0.4, 3.9), values just above and well above the maximum, and no number.
  // Converting the last to an integer is undefined in C++, so it has to be caught before the cast.
  double values[5] = {0.4, 3.9, 255.7, 300, std::numeric_limits<double>::quiet_NaN()};
  BYTE eight[5];
  WORD twelve[5];
  WriteSamples(eight, kImageType8Bit, 5, values);
  // Only the two values near the limit are moved up for 12 bits; the others have the same result
  // in both types.
  values[2] = 4095.7, values[3] = 5000;
  WriteSamples(twelve, kImageType12Bit, 5, values);
  const BYTE want8[5] = {0, 3, 255, 255, 0};
  const WORD want12[5] = {0, 3, 4095, 4095, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(eight[i], want8[i]) << i;
    EXPECT_EQ(twelve[i], want12[i]) << i;
  }
  // 0 over 0 in a ratio is no number: 0 in the channel, never an integer conversion of it.
  TestStore zero(shape, {kImageType8Bit}, [](int, int, int, int, int) { return 0; });
  TestStore d(shape, {kImageType8Bit});
  const double ratio[6] = {1, 1, 0, 0, 0, 0};  // 0 + (a - b) / b
  PixelFormulaSources z;
  z.destination = d, z.a = zero, z.b = zero;
  // Numerator and divisor are both 0 for every pixel, so neither limit applies and the quotient
  // itself is no number.
  ASSERT_EQ(PixelFormulaEngine(&job, kFormulaRatio0, ratio, z), 1);
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 0), 0);
}

TEST_F(PixelFormulaTest, TheQuotientStopsAtItsLimitAndTinyWeightsAreReplaced) {
  const Shape shape{1, 1, 1, 1, 2};
  // Type 2 with a + c3 b + c4 = 0 and a positive numerator: the maximum.
  TestStore a(shape, {kImageType8Bit}, [](int, int, int, int, int x) { return x == 0 ? 5 : 0; });
  TestStore b(shape, {kImageType8Bit}, [](int, int, int, int, int x) { return x == 0 ? 5 : 3; });
  const double type2[6] = {0, 1, -1, 0, 256, 128};  // (a + 1) / (a - b)
  TestStore d(shape, {kImageType8Bit});
  KernelJob job(eOpRatio);
  PixelFormulaSources s;
  s.destination = d, s.a = a, s.b = b;
  ASSERT_EQ(PixelFormulaEngine(&job, kFormulaRatio2, type2, s), 1);
  // At x = 0 the numerator is 5 + 1 = 6 and the divisor 5 - 5 = 0. The limited value 128 + 256 *
  // 1e10 then saturates the 8-bit channel; the direct call below shows it before saturation.
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 0), 255) << "a positive numerator over 0";
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaRatio2, type2, 5, 5), 128 + 256 * 1e10);
  // An ordinary negative quotient, (0 + 1) / (0 - 3), passes through unlimited.
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaRatio2, type2, 0, 3), 128 + 256 * (1.0 / -3));
  const double ratio1[6] = {-10, 0, 2, 7, 0, 0};  // 7 + 2 (a - 10) / b
  // The numerator 4 - 10 = -6 over 0 takes the lower limit. The scale of 2 is left out of it, or
  // the result would be 7 - 2e10.
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaRatio1, ratio1, 4, 0), 7 - 1e10) << "limit L - 1e10 for code 1";
  const double ratio0[6] = {2, 3, 0, 1, 0, 0};  // 1 + 3 (a - 2b) / b
  // In code 0 the limit does carry the scale: 1 over 0 gives 1 + 3 * 1e10.
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaRatio0, ratio0, 1, 0), 1 + 3 * 1e10);
  // Add with Coeff3 = 0 weighs both sources by 1e10; multiply with Coeff3 = 0 divides by 1e-5.
  const double add[6] = {1, 1, 0, 0, 0, 0}, multiply[6] = {0, 0, 0, 0, 0, 0}, negative[6] = {1, 1, -1e-12, 0, 0, 0};
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaAdd, add, 1, 0), 1e10);
  // The divisor's sign survives the replacement: -1e-12 makes both weights -1e10, so 1 and 2 add
  // up to -3e10.
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaAdd, negative, 1, 2), -3e10);
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaMultiply, multiply, 2, 3), 6 / 1e-5);
  // Both weights are 1e10, so the result is 2e10 - 1e10.
  EXPECT_DOUBLE_EQ(PixelFormulaValue(kFormulaSubtract, add, 2, 1), 1e10);
}

TEST_F(PixelFormulaTest, EachOperationReportsItsOwnInvalidParameterText) {
  const Shape shape{1, 1, 2, 2, 2}, other{1, 1, 3, 2, 2};
  // B has three planes where A and the destination have two; this mismatch is what both kernels
  // must refuse.
  TestStore a(shape, {kImageType8Bit}), b(other, {kImageType8Bit}), d(shape, {kImageType8Bit});
  PixelFormulaSources s;
  s.destination = d, s.a = a, s.b = b;
  CRatioParameters ratio;
  CArithParameters add(CArithParameters::kAdd);
  KernelJob job(eOpRatio);
  // Discards texts still waiting from earlier, since the checks below expect exactly one each.
  Boxes();
  EXPECT_EQ(RatioKernel(&ratio, &job, s), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for ratio calculation."});
  EXPECT_EQ(AddKernel(&add, &job, s), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for arithmetical calculation."});
  const double sum[6] = {1, 1, 1, 0, 0, 0};
  // With A as both sources the shapes agree, leaving the formula code 6 as the only reason for
  // refusal.
  s.b = a;
  EXPECT_EQ(PixelFormulaEngine(&job, 6, sum, s), kKernelInvalid) << "formula codes end at 5";
  // A stop request ends the run after the line that saw it.
  job.stopAfterChecks = 1;
  EXPECT_EQ(PixelFormulaEngine(&job, kFormulaAdd, sum, s), kKernelStopped);
  // The first check lets the run go on and the second reports the stop, so the run ends before all
  // four lines of the 2 x 2 x 2 store are done.
  EXPECT_EQ(job.checks, 2);
}
