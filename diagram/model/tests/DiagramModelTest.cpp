// Data ranges, resolutions and state rules of the diagram model.
#include "diagram/model/DiagramModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "diagram/testing/TestDataCallback.h"

namespace {

class DiagramModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartPlotwerkErrors(), S_OK); }
  void TearDown() override { ClearRecordedError(); }
  // The vector dies when the helper returns, so the tests depend on the data set keeping its own
  // copy. A failed ASSERT leaves only the helper; the calling test is marked failed but runs on.
  static void SetY(CDiagramModel& model, int index, std::vector<double> values) {
    ASSERT_EQ(model.DataSetY(index)->SetDoubleValues(values.data(), static_cast<int>(values.size())), S_OK);
  }
  static void SetX(CDiagramModel& model, int index, std::vector<double> values) {
    ASSERT_EQ(model.DataSetX(index)->SetDoubleValues(values.data(), static_cast<int>(values.size())), S_OK);
  }
};

TEST_F(DiagramModelTest, WithoutDataSetsBothAxesGetAnEmptyRange) {
  CDiagramModel model;
  // Raised by hand so that Update has to work on both axes; success lowers the X flag again.
  model.XDataChanged = model.YDataChanged = TRUE;
  ASSERT_EQ(model.Update(), S_OK);
  EXPECT_EQ(model.ScaleX().GetDataMaximum(), 0.0);
  EXPECT_EQ(model.ScaleY().GetDataMinimum(), 0.0);
  EXPECT_FALSE(model.XDataChanged);
}

TEST_F(DiagramModelTest, EachDataSetCountsOnceForItsOwnAxis) {
  CDiagramModel model;
  SetX(model, 0, {0, 1, 2});
  SetY(model, 0, {5, 6, 7});
  SetY(model, 1, {-1, 0, 1});
  // The Y range is the union of 5..7 and -1..1, and the X values must not leak into it.
  ASSERT_EQ(model.ComputeDataRanges(), S_OK);
  EXPECT_EQ(model.ScaleX().GetDataMinimum(), 0);
  EXPECT_EQ(model.ScaleX().GetDataMaximum(), 2);
  EXPECT_EQ(model.ScaleY().GetDataMinimum(), -1);
  EXPECT_EQ(model.ScaleY().GetDataMaximum(), 7);
}

// The smoothed curve through 0, 1, 1, 0 has the control values 1, 4/3, 4/3, 1 in its middle
// segment. Halfway along it reaches (1 + 4 + 4 + 1) / 8 = 1.25, above every data point, and an
// axis that took only the points would cut it off.
TEST_F(DiagramModelTest, CurvesWidenTheRangeBetweenTheirPoints) {
  struct Case {
    BOOL splineX, splineY;
    double top;
  } cases[] = {{FALSE, FALSE, 1.0}, {FALSE, TRUE, 1.25}};
  for (const Case& c : cases) {
    CDiagramModel model;
    SetX(model, 0, {0, 1, 2, 3});
    SetY(model, 0, {0, 1, 1, 0});
    model.DataSetY(0)->SetSplineX(c.splineX);
    model.DataSetY(0)->SetSplineY(c.splineY);
    ASSERT_EQ(model.ComputeDataRanges(), S_OK);
    EXPECT_NEAR(model.ScaleY().GetDataMaximum(), c.top, 1e-9);
    EXPECT_NEAR(model.ScaleY().GetDataMinimum(), 0, 1e-9);
  }
}

TEST_F(DiagramModelTest, AnAxisWhoseDataDidNotChangeKeepsItsRange) {
  CDiagramModel model;
  SetX(model, 0, {0, 1, 2});
  ASSERT_EQ(model.ComputeDataRanges(), S_OK);  // as the ScaleEndX getter does
  SetY(model, 0, {5, 6, 7});
  // Only Y has new data now. The second pass must leave X at 2 instead of starting it again from
  // an empty range.
  ASSERT_EQ(model.ComputeDataRanges(), S_OK);
  EXPECT_EQ(model.ScaleX().GetDataMaximum(), 2);
  EXPECT_NEAR(model.ScaleX().GetEnd(), 2, 1e-9);
  EXPECT_EQ(model.ScaleY().GetDataMaximum(), 7);
}

TEST_F(DiagramModelTest, AFailingCallbackFailsTheUpdateAndKeepsTheFlags) {
  CDiagramModel model;
  CTestDataCallback* callback = CTestDataCallback::Create({}, {1, 2, 3});
  callback->FailWith(CTestDataCallback::kGetMaximum, static_cast<HRESULT>(0x80047777), "range unknown");
  ASSERT_EQ(model.DataSetY(0)->SetCallback(static_cast<IPlotwerkDataCallback*>(callback), 3), S_OK);
  SetX(model, 0, {0, 1, 2});
  // A marker value that no data here could produce; finding it afterwards proves that the failed
  // update wrote nothing to the Y scale.
  model.ScaleY().SetDataMaximum(42);
  EXPECT_EQ(model.Update(), static_cast<HRESULT>(0x80047777));
  EXPECT_TRUE(model.YDataChanged);
  // The X data are fine, yet their flag stays up too: an update counts for both axes or for
  // neither, so no change is lost.
  EXPECT_TRUE(model.XDataChanged);
  EXPECT_EQ(model.ScaleY().GetDataMaximum(), 42) << "no scale changed";
  callback->Release();
}

TEST_F(DiagramModelTest, TheSmallestResolutionGoesToTheScale) {
  CDiagramModel model;
  const double resolutions[] = {0.1, 0.01, -0.5};
  // The third set has the magnitude 0.5, which is coarser than 0.01, so the scale keeps 0.01.
  // Taking the sign along would wrongly make -0.5 the smallest.
  const double handed[] = {0.1, 0.01, 0.01};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(model.SetDataResolutionX(i, resolutions[i]), S_OK);
    EXPECT_DOUBLE_EQ(model.ScaleX().GetResolution(), handed[i]);
  }
  EXPECT_EQ(model.GetDataSetX(2).GetResolution(), 0.5);
}

TEST_F(DiagramModelTest, ColoursSetTheirCompanionsAndReadsDoNotGrow) {
  CDiagramModel model;
  model.SetTextColor(RGB(255, 0, 0));
  EXPECT_EQ(model.HeadingColor, static_cast<LONG>(RGB(255, 0, 0)));
  EXPECT_EQ(model.BottomColor, static_cast<LONG>(RGB(255, 0, 0)));
  // The grid has no colour of its own to show here, so it is hidden; a real colour turns it on
  // again.
  model.SetGridColor(ColourNone);
  EXPECT_FALSE(model.GridVisible);
  model.SetGridColor(RGB(0, 0, 255));
  EXPECT_TRUE(model.GridVisible);
  // Marker and DataSetY make room for the index asked for, here 2 entries, while GetMarker and
  // GetDataSetY answer defaults beyond the end without growing anything.
  model.Marker(1);
  EXPECT_EQ(model.GetMarker(5).Color, 0);
  EXPECT_EQ(model.MarkerArraySize(), 2);
  EXPECT_EQ(model.GetDataSetY(7).GetStyle(), 1);
  EXPECT_EQ(model.DataSetsArraySizeY(), 0);
  model.DataSetY(7)->SetStyle(4);
  EXPECT_EQ(model.DataSetsArraySizeY(), 8);
}

}  // namespace
