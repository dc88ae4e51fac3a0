// The calibration curves of the fit types against the functions they model.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "dataserver/calc/IonCalibrationCurve.h"
#include "dataserver/calc/IonConcentrationParameters.h"

namespace {

using P = CIonConcentrationParameters;

// Samples a known function at chosen concentrations, has ComputeCalibrationCurve turn the table
// into a curve and compares that curve with the function. The first test does this for fit types 0
// to 5 over seven shared concentrations. The second checks that types 0 and 1 hit the used lines,
// that unused lines are skipped and that too few distinct points give no curve. Lines go into
// Table(FALSE), the table that is read while the ratio flag is off.
P SetOf(int fitType, const std::vector<double>& concentrations, const std::function<double(double)>& f) {
  P set;
  set.Set(P::kFitType, fitType);
  set.SetTableSize(FALSE, static_cast<int>(concentrations.size()));
  for (size_t i = 0; i < concentrations.size(); ++i)
    set.Table(FALSE)[i] = {1, concentrations[i], f(concentrations[i])};
  return set;
}

TEST(IonCalibrationCurveTest, EachFitTypeFollowsTheFunctionItModels) {
  auto cubic = [](double x) { return 2 + 0.5 * x - 0.3 * x * x + 0.05 * x * x * x; };
  auto quartic = [](double x) { return 1 + x - 0.2 * x * x * x + 0.01 * x * x * x * x; };
  auto line = [](double x) { return 3 * x + 7; };
  auto hill = [](double x) { return 10 + 90 * std::pow(x / 2.0, 1.5) / (1 + std::pow(x / 2.0, 1.5)); };
  const std::vector<double> xs = {0.5, 1, 2, 3, 4.5, 6, 8};
  struct Case {
    int fitType;
    std::function<double(double)> f;
    // Types 0, 1, 3, 4 and 5 can reproduce their function exactly, so they are allowed rounding
    // only; type 2 may be off by 2 on values that start near 10 and rise towards 100.
    double tolerance;
  } cases[] = {
      {0, line, 1e-9}, {1, line, 1e-9}, {3, line, 1e-9}, {4, cubic, 1e-7}, {5, quartic, 1e-6}, {2, hill, 2.0},
  };
  for (const Case& c : cases) {
    CalibrationCurve curve;
    ASSERT_TRUE(ComputeCalibrationCurve(SetOf(c.fitType, xs, c.f), curve)) << c.fitType;
    ASSERT_EQ(curve.curve.size(), static_cast<size_t>(kCalibrationCurveSamples));
    EXPECT_DOUBLE_EQ(curve.curve.front().concentration, 0.5);
    EXPECT_DOUBLE_EQ(curve.curve.back().concentration, 8);
    EXPECT_EQ(curve.points.size(), xs.size());
    for (const CalibrationCurvePoint& q : curve.curve)
      ASSERT_NEAR(q.value, c.f(q.concentration), c.tolerance) << c.fitType << " at " << q.concentration;
  }
}

TEST(IonCalibrationCurveTest, InterpolationsPassThroughEveryUsedLineAndSkipUnusedOnes) {
  P set = SetOf(0, {1, 2, 4}, [](double x) { return x * x; });
  set.SetTableSize(FALSE, 4);
  set.Table(FALSE)[3] = {0, 3, 100};  // not used
  for (int fit : {0, 1}) {
    set.Set(P::kFitType, fit);
    CalibrationCurve curve;
    ASSERT_TRUE(ComputeCalibrationCurve(set, curve, 301));
    ASSERT_EQ(curve.points.size(), 3u);
    for (double x : {1.0, 2.0, 4.0}) {
      // The 301 samples cover concentrations 1 to 4 in steps of 0.01, so each used concentration
      // falls on a sample: 2 gives index 100 and 4 gives 300.
      const size_t i = static_cast<size_t>(std::lround((x - 1) / 3 * 300));
      EXPECT_NEAR(curve.curve[i].value, x * x, 1e-9) << fit << " at " << x;
    }
  }
  // Fewer than two used lines, or one concentration only: no curve.
  P one = SetOf(0, {2, 2}, [](double) { return 1.0; });
  CalibrationCurve curve;
  EXPECT_FALSE(ComputeCalibrationCurve(one, curve));
  // Now the concentrations differ but one used line is left, so the refusal rests on the use flag
  // alone.
  one.Table(FALSE)[1].use = 0;
  one.Table(FALSE)[1].concentration = 5;
  EXPECT_FALSE(ComputeCalibrationCurve(one, curve));
}

}  // namespace
