// Pixel mapping, hit test and marker snapping of the diagram.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/module/PlotwerkErrors.h"

namespace {

// A diagram whose plot rectangle is (100, 50)-(500, 350) over X 0..10 and
// Y 0..100, with bands above and below it.
class DiagramGeometryTest : public ::testing::Test {
 protected:
  // With these numbers X value v lies at pixel 100 + 40v and Y value v at 350 - 3v. Position p of
  // the first pair is therefore at (100 + 40p, 350 - 30p), from which the pixels in the tests
  // below follow.
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    DiagramLayout layout;
    layout.PlotLeft = 100, layout.PlotTop = 50, layout.PlotRight = 500, layout.PlotBottom = 350;
    layout.MarkerTableTop = 10, layout.MarkerTableBottom = 30;
    layout.HeadingTop = 30, layout.HeadingBottom = 45;
    layout.BottomTextTop = 380, layout.BottomTextBottom = 390;
    layout.LegendTop = 390, layout.LegendBottom = 400;
    model.SetStoredLayout(layout);
    model.ScaleX().SetDataMaximum(10);
    model.ScaleX().SetDataMinimum(0);
    model.ScaleY().SetDataMaximum(100);
    model.ScaleY().SetDataMinimum(0);
    model.DataSetX(0)->SetEquidistant(0, 1, 11);        // x = position
    model.DataSetY(0)->SetEquidistant(0, 10, 11);       // y = 10 x position
  }
  void TearDown() override { ClearRecordedError(); }
  LONG Hit(double x, double y) {
    LONG area = -1;
    EXPECT_EQ(model.HitTest(x, y, &area), S_OK);
    return area;
  }
  CDiagramModel model;
};

TEST_F(DiagramGeometryTest, AxesMapTheirRangesOntoThePlot) {
  // X gives (500 - 100) / 10 = 40 pixels per unit. Y gives (50 - 350) / 100 = -3, negative because
  // pixels grow downwards while values grow upwards, and its offset is the bottom edge.
  AxisMapping mx = model.GetMappingX(100, 500), my = model.GetMappingY(50, 350);
  EXPECT_DOUBLE_EQ(mx.factor, 40);
  EXPECT_DOUBLE_EQ(mx.offset, 100);
  EXPECT_DOUBLE_EQ(my.factor, -3);
  EXPECT_DOUBLE_EQ(my.offset, 350);
  double vx, vy;
  model.PixelToValue(100, 350, &vx, &vy);
  EXPECT_DOUBLE_EQ(vx, 0);
  EXPECT_DOUBLE_EQ(vy, 0);
  model.ScaleX().SetLogarithmic(true);
  model.ScaleX().SetDataMaximum(1000);
  model.ScaleX().SetDataMinimum(1);
  // Pixel 300 is halfway across, so on the logarithmic axis from 1 to 1000 the value is 10 to the
  // power 1.5, about 31.62.
  model.PixelToValue(300, 200, &vx, &vy);
  EXPECT_NEAR(vx, 31.62, 0.01);
  DiagramLayout flat = model.StoredLayout();
  // A plot of no width has no pixels to divide by, so the X pixel, here 7, no longer matters.
  flat.PlotRight = flat.PlotLeft;
  model.SetStoredLayout(flat);
  model.PixelToValue(7, 200, &vx, &vy);
  EXPECT_NEAR(vx, 31.62, 0.01) << "the middle of the range for a plot of no width";
}

TEST_F(DiagramGeometryTest, TheHitTestNamesTheAreaUnderThePointer) {
  // The line is hit 4 pixels away but not 5, and where both lines are hit the crossing wins.
  // Marker lines count only inside the plot: (300, 20) is in line with the marker yet names the
  // table. Heading, at x 999, is found by height alone, and the lower edge of the legend, 400, no
  // longer belongs to it.
  CMarker* marker = model.Marker(0);
  marker->Position = 5;  // x pixel 300, y pixel 200
  marker->EnableVerticalLine = TRUE;
  struct Case {
    double x, y;
    BOOL horizontal;
    LONG area;
  } cases[] = {
      {304, 100, FALSE, kAreaMarkerVertical}, {305, 100, FALSE, kAreaPlot}, {300, 200, TRUE, kAreaMarkerCrossing},
      {400, 200, TRUE, kAreaMarkerHorizontal}, {90, 100, TRUE, kAreaAxisY},  {200, 360, FALSE, kAreaAxisX},
      {300, 5, FALSE, kAreaNothing},          {999, 35, FALSE, kAreaHeading}, {300, 20, FALSE, kAreaMarkerTable},
      {300, 385, FALSE, kAreaBottomText},     {300, 395, FALSE, kAreaLegend}, {300, 400, FALSE, kAreaNothing},
  };
  for (const Case& c : cases) {
    // Set anew for each case; the vertical line stays on throughout.
    model.Marker(0)->EnableHorizontalLine = c.horizontal;
    EXPECT_EQ(Hit(c.x, c.y), c.area) << c.x << ", " << c.y;
  }
}

TEST_F(DiagramGeometryTest, MarkersSnapToTheDesignatedDataPoint) {
  model.DataSetY(1)->SetEquidistant(100, -10, 11);  // falls from 100 to 0
  model.DataSetY(2)->SetEquidistant(50, 0, 11);     // flat at 50
  struct Case {
    LONG dataSetY;
    BOOL byHorizontal, byVertical;
    double x, y;
    LONG position;
  } cases[] = {
      {-1, TRUE, TRUE, 341, 230, 6},   // nearest point of any pair: (6, 40) of set 1 at (340, 230)
      {0, TRUE, FALSE, 100, 110, 8},   // through Y set 0 alone: y pixel 110 is the value 80
      {0, FALSE, TRUE, 458, 0, 9},     // through X set 0 alone: x pixel 458 is 8.95
      {2, TRUE, TRUE, 420, 200, 8},    // the flat set's points at y 200: nearest x
  };
  for (const Case& c : cases) {
    CMarker* marker = model.Marker(0);
    // No case expects 0, so a marker that fails to move cannot pass.
    marker->Position = 0;
    marker->EnableVerticalLine = marker->EnableHorizontalLine = TRUE;
    marker->DataSetX = 0;
    // With -1 the marker is not tied to one Y set and all pairs compete; otherwise only the named
    // set counts.
    marker->DataSetY = c.dataSetY;
    LONG index = 0;
    // Horizontal alone uses y, (350 - 110) / 3 = 80, and ignores x; vertical alone uses x and
    // ignores y.
    ASSERT_EQ(model.SnapMarker(c.x, c.y, c.byHorizontal, c.byVertical, &index), S_OK);
    EXPECT_EQ(model.GetMarker(0).Position, c.position) << c.x << ", " << c.y;
  }
}

TEST_F(DiagramGeometryTest, ANegativeIndexChoosesTheNearestMarkerLine) {
  for (int m = 0; m < 2; ++m) {
    CMarker* marker = model.Marker(m);
    marker->Position = m == 0 ? 2 : 7;  // x pixels 180 and 380
    marker->EnableVerticalLine = TRUE;
  }
  LONG index = -1;
  // Pixel 370 is 10 from the line at 380 and 190 from the one at 180, so marker 1 is chosen and
  // its index handed back. Its new position, 270 / 40 = 6.75, rounds to the 7 it already had.
  ASSERT_EQ(model.SnapMarker(370, 100, FALSE, TRUE, &index), S_OK);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(model.GetMarker(1).Position, 7);
  LONG none = -1;
  // Finding no candidate line is a success that leaves the index at -1.
  ASSERT_EQ(model.SnapMarker(370, 100, TRUE, FALSE, &none), S_OK);
  EXPECT_EQ(none, -1) << "no marker has a horizontal line";
}

}  // namespace
