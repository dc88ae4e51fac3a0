/*
 * Fills plot dimensions with sample positions and checks the axis ranges, units and texts that
 * follow from them. A dimension gets its samples from a start and step or from an array, then its
 * factors and resolution; the resolution times a factor decides the unit and the number of
 * decimals. Formatting a sample value or label then uses that choice.
 */
#include "dataserver/drawing/PlotDimensions.h"

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

TEST(PlotDimensions, SettingARangeGrowsTheDimensionsAndUpdatesTheAxis) {
  CPlotDimensions plot;
  EXPECT_EQ(plot.SetDimensionLinear(-1, 0, 1, 3), E_INVALIDARG);
  // Five samples from 10 in steps of -2 end at 2, so the axis runs from 2 to 10 although the step
  // is negative. Filling dimension 2 also creates dimensions 0 and 1.
  ASSERT_EQ(plot.SetDimensionLinear(2, 10, -2, 5), S_OK);
  EXPECT_EQ(plot.GetDimensionCount(), 3);
  EXPECT_EQ(plot.GetSampleCount(), 5);
  EXPECT_DOUBLE_EQ(plot.Axis(2)->GetRequestedMinimum(), 2);
  EXPECT_DOUBLE_EQ(plot.Axis(2)->GetRequestedMaximum(), 10);
  const double positions[] = {3, 1, 2, 7};
  ASSERT_EQ(plot.SetDimensionPositions(0, positions, 4), S_OK);
  EXPECT_DOUBLE_EQ(plot.Axis(0)->GetRequestedMinimum(), 1);
  EXPECT_DOUBLE_EQ(plot.Axis(0)->GetRequestedMaximum(), 7);
  const int integers[] = {4, 9};
  ASSERT_EQ(plot.SetDimensionPositionsFromIntegers(1, integers, 2), S_OK);
  EXPECT_DOUBLE_EQ(plot.Axis(1)->GetRequestedMaximum(), 9);
  EXPECT_EQ(plot.GetSampleCount(), 5) << "the largest count";
  // Setting a resolution does not add a dimension: index 3 is just past the last one and is
  // refused.
  EXPECT_EQ(plot.SetDimensionResolution(3, 1.0), E_INVALIDARG);
}

// The unit that brings the resolution closest below 1, else closest above,
// and as many decimals as multiplications by 10 bring it to at least 1.
TEST(PlotDimensions, TheUnitAndDecimalsFollowTheResolution) {
  struct Case {
    double resolution;
    std::vector<double> factors;
    int unit, decimals;
  } cases[] = {
      {0.002, {1, 100, 1000}, 1, 1},  // 0.2 is the closest below 1
      {0.25, {1, 1000}, 0, 1},
      {2e-7, {1, 1e3, 1e6}, 2, 1},
      {5.0, {1, 0.1, 0.01}, 1, 1},
      {5.0, {2, 4}, 0, 0},
      {0.0, {1}, 0, 50},
  };
  // With 5.0 and the factors 1, 0.1 and 0.01 the products are 5, 0.5 and 0.05; 0.5 wins and needs
  // one decimal. A resolution of 0 never reaches 1, so the count stops at 50.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "resolution " << c.resolution);
    CPlotDimensions plot;
    ASSERT_EQ(plot.SetDimensionLinear(0, 0, 1, 4), S_OK);
    for (std::size_t i = 0; i < c.factors.size(); ++i)
      ASSERT_EQ(plot.SetDimensionFactor(0, static_cast<int>(i), c.factors[i]), S_OK);
    ASSERT_EQ(plot.SetDimensionResolution(0, c.resolution), S_OK);
    ASSERT_EQ(plot.ChooseDimensionUnit(0), S_OK);
    EXPECT_EQ(plot.GetDimensionUnit(0), c.unit);
    EXPECT_EQ(plot.GetDimensionDecimals(0), c.decimals);
  }
}

TEST(PlotDimensions, SampleValuesAndLabelsCarryTheChosenUnit) {
  CPlotDimensions plot;
  ASSERT_EQ(plot.SetDimensionLinear(0, 0.0, 3e-7, 4), S_OK);
  ASSERT_EQ(plot.SetDimensionFactor(0, 0, 1.0), S_OK);
  ASSERT_EQ(plot.SetDimensionFactor(0, 1, 1e6), S_OK);
  ASSERT_EQ(plot.SetDimensionUnitName(0, 1, 0, "m"), S_OK);
  ASSERT_EQ(plot.SetDimensionUnitName(0, 1, 1, "um"), S_OK);
  ASSERT_EQ(plot.SetDimensionResolution(0, 3e-7), S_OK);
  ASSERT_EQ(plot.SetDimensionLabel(0, "Distance"), S_OK);
  ASSERT_EQ(plot.SetSampleText(3, 0, "end"), S_OK);
  // Sample 1 is 3e-7 * 1e6 = 0.3 in the chosen unit. The text set for sample 3 replaces its
  // number, and indexes outside 0 to 3 succeed with an empty string.
  struct Case {
    int sample;
    const char* text;
  } cases[] = {{0, "0.0"}, {1, "0.3"}, {2, "0.6"}, {3, "end"}, {4, ""}, {-1, ""}};
  for (const Case& c : cases) {
    CSafeString text;
    ASSERT_EQ(plot.FormatSampleValue(c.sample, 0, &text), S_OK);
    EXPECT_STREQ(static_cast<const char*>(text), c.text) << c.sample;
  }
  EXPECT_EQ(plot.GetDimensionUnit(0), 1);
  CSafeString label;
  ASSERT_EQ(plot.FormatDimensionLabel(0, &label), S_OK);
  EXPECT_STREQ(static_cast<const char*>(label), "Distance\n[ um]");
  ASSERT_EQ(plot.EnsureDimensionCount(2), S_OK);
  ASSERT_EQ(plot.SetDimensionLabel(1, "Empty"), S_OK);
  ASSERT_EQ(plot.FormatDimensionLabel(1, &label), S_OK);
  EXPECT_STREQ(static_cast<const char*>(label), "Empty") << "no samples, no unit";
}
