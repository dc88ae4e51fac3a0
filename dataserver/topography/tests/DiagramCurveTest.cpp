// A diagram curve: its values by index, the range it shows and the smallest
// and largest value in that range.
#include "dataserver/topography/DiagramCurve.h"

#include <gtest/gtest.h>

TEST(DiagramCurve, TheShownRangeBoundsItsMinimumAndMaximum) {
  CDiagramCurve curve;
  EXPECT_EQ(curve.GetMinimum(), 0.0);
  const double values[6] = {4, -2, 7, 1, 9, 3};
  ASSERT_TRUE(curve.SetValues(values, 6));
  EXPECT_EQ(curve.GetLastIndex(), 5);
  EXPECT_EQ(curve.GetMinimum(), -2.0);
  EXPECT_EQ(curve.GetMaximum(), 9.0);
  curve.SetShownRange(2, 3);
  EXPECT_EQ(curve.GetMinimum(), 1.0);
  EXPECT_EQ(curve.GetMaximum(), 7.0);
  curve.SetShownRange(-5, 40);
  EXPECT_EQ(curve.GetFirstIndex(), 0);
  EXPECT_EQ(curve.GetLastIndex(), 5);
  EXPECT_EQ(curve.GetValue(6), 0.0);
  ASSERT_TRUE(curve.SetValues(nullptr, 3));
  EXPECT_EQ(curve.GetCount(), 0);
  EXPECT_EQ(curve.GetMaximum(), 0.0);
}
