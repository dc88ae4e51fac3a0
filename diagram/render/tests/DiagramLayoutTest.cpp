// Bands, plot rectangle and required size of the diagram layout.
#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "diagram/render/StringGrid.h"

namespace {

// Checks where Layout puts the bands and the plot, and what the marker table says, using a context
// without a bitmap just for measuring. Lay runs one layout of the fixture's model and returns the
// rectangles and, on request, the required size. Expected band heights are measured with the same
// context, so they follow whatever fonts the machine has. MarkerTableTest adds data, units and two
// markers to this fixture and compares table cells as strings.
class DiagramLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartPlotwerkErrors(), S_OK); }
  void TearDown() override { ClearRecordedError(); }
  DiagramLayout Lay(int right, int bottom, int* reqW = nullptr, int* reqH = nullptr, double lineFactor = 1.0) {
    DiagramLayout layout;
    int w = 0, h = 0;
    // EXPECT_EQ, because ASSERT_EQ cannot be used in a function that returns a value. After a
    // failure the caller still gets a layout, so later checks may fail as well.
    EXPECT_EQ(model.Layout(dc, 0, 0, right, bottom, 1.0, lineFactor, 1.0, &layout, &w, &h), S_OK);
    if (reqW) *reqW = w;
    if (reqH) *reqH = h;
    return layout;
  }
  // Height of a single line at this size. The shared context is left with this font.
  int TextHeight(int size) {
    int w = 0, h = 0;
    dc.SetFontKind(0);
    dc.SetFontHeight(size);
    dc.MeasureTextBlock(&w, &h, "Heading");
    return h;
  }
  CDiagramModel model;
  CDrawContext dc{nullptr};
};

TEST_F(DiagramLayoutTest, WithoutTextsAndAxesThePlotKeepsTheMarginOnEverySide) {
  model.DrawScaleX = model.DrawScaleY = FALSE;
  struct Case {
    double lineFactor;
    int margin;
  } cases[] = {{1.0, 8}, {2.0, 11}, {0.5, 6}};
  // The margin does not grow in step with the line factor: doubling gives 11, not 16, and halving
  // gives 6, not 4. The required height is two margins plus 60 for the plot: 76, 82 and 72.
  for (const Case& c : cases) {
    int reqH = 0;
    DiagramLayout l = Lay(400, 300, nullptr, &reqH, c.lineFactor);
    EXPECT_EQ(l.PlotLeft, c.margin);
    EXPECT_EQ(l.PlotTop, c.margin);
    EXPECT_EQ(l.PlotRight, 400 - c.margin);
    EXPECT_EQ(l.PlotBottom, 300 - c.margin);
    EXPECT_EQ(reqH, 2 * c.margin + 60);
  }
}

TEST_F(DiagramLayoutTest, TextBandsStackFromTopAndBottom) {
  model.DrawScaleX = model.DrawScaleY = FALSE;
  model.HeadingText.Assign("Heading");
  model.HeadingTextSize = 20;
  model.BottomText.Assign("Bottom");
  const int heading = TextHeight(20), bottomText = TextHeight(16);
  // The legend has one item only because this data set is given a name.
  model.DataSetY(0)->SetName(model.HeadingText);
  LegendSize legend;
  ASSERT_EQ(model.MeasureLegend(dc, 1.0, 1.0, &legend), S_OK);
  ASSERT_EQ(legend.items, 1);
  int reqH = 0;
  DiagramLayout l = Lay(400, 300, nullptr, &reqH);
  EXPECT_EQ(l.HeadingTop, 0);
  EXPECT_EQ(l.HeadingBottom, heading);
  EXPECT_EQ(l.LegendBottom, 300);
  EXPECT_EQ(l.LegendTop, 300 - legend.rowHeight);
  EXPECT_EQ(l.BottomTextBottom, l.LegendTop);
  EXPECT_EQ(l.BottomTextTop, l.LegendTop - bottomText);
  EXPECT_EQ(l.PlotTop, heading + 8);
  EXPECT_EQ(l.PlotBottom, l.BottomTextTop - 8);
  // Adds up the three bands, a margin of 8 above and below the plot, and 60 for the plot itself.
  EXPECT_EQ(reqH, heading + bottomText + legend.rowHeight + 16 + 60);
}

TEST_F(DiagramLayoutTest, LegendItemsWrapOnlyAfterTheFirstItemOfARow) {
  model.DrawScaleX = model.DrawScaleY = FALSE;
  CSafeString name;
  name.Assign("Graph");
  for (int i = 0; i < 3; ++i) model.DataSetY(i)->SetName(name);
  LegendSize legend;
  ASSERT_EQ(model.MeasureLegend(dc, 1.0, 1.0, &legend), S_OK);
  // The widest name and symbol set the width of every item. Three items plus four row heights fill
  // the first width exactly, and one pixel less moves an item to a second row. At width 1 no item
  // fits, yet each row still takes one, which makes three rows.
  const int item = legend.rowHeight / 2 + legend.maxNameWidth + legend.maxSymbolWidth;
  struct Case {
    int width;
    int rows;
  } cases[] = {
      {3 * item + 4 * legend.rowHeight, 1},
      {3 * item + 4 * legend.rowHeight - 1, 2},
      {1, 3},
  };
  for (const Case& c : cases) {
    DiagramLayout l = Lay(c.width, 300);
    EXPECT_EQ(l.LegendBottom - l.LegendTop, c.rows * legend.rowHeight) << c.width;
  }
}

TEST_F(DiagramLayoutTest, EqualResolutionNarrowsThePlotAroundItsCentre) {
  model.DrawScaleX = model.DrawScaleY = FALSE;
  model.EqualResolution = TRUE;
  for (CDiagramScale* scale : {&model.ScaleX(), &model.ScaleY()}) {
    scale->SetDataMaximum(10);
    scale->SetDataMinimum(0);
  }
  // Margins of 8 leave 400 x 200. Both scales cover 10 units, so the height sets 20 pixels a unit,
  // the width shrinks to 200, and the left edge moves to 8 + (400 - 200) / 2 = 108.
  DiagramLayout l = Lay(416, 216);
  EXPECT_EQ(l.PlotRight - l.PlotLeft, 200);
  EXPECT_EQ(l.PlotLeft, 108);
  EXPECT_EQ(l.PlotTop, 8);
  EXPECT_EQ(l.PlotBottom, 208);
}

TEST_F(DiagramLayoutTest, DenseYLabelsMakeThePlotTallerAndMoveTheBandsDown) {
  model.DrawScaleX = FALSE;
  model.BottomText.Assign("Bottom");
  model.ScaleY().SetDataMaximum(100);
  model.ScaleY().SetDataMinimum(0);
  DiagramLayout roomy = Lay(400, 600);
  // Two margins of 8 leave 44 rows, too few for the Y labels, so the plot has to outgrow the
  // rectangle it was given.
  DiagramLayout tight = Lay(400, 60);
  EXPECT_LT(roomy.PlotBottom, 600);
  EXPECT_GT(tight.PlotBottom - tight.PlotTop, 60 - 16);
  EXPECT_GT(tight.BottomTextBottom, 60) << "the bottom text moves below the rectangle";
}

TEST_F(DiagramLayoutTest, TheRequiredSizeComesFromTwoPasses) {
  model.ScaleX().SetDataMaximum(1000);
  model.ScaleX().SetDataMinimum(0);
  model.ScaleY().SetDataMaximum(1);
  model.ScaleY().SetDataMinimum(0);
  model.HeadingText.Assign("A rather long heading for the diagram");
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  // The required size depends on the rectangle asked about, so the first answer goes into a second
  // pass, and the second answer must leave room for a plot.
  Lay(0, 0, &w1, &h1);
  EXPECT_GT(w1, 0) << "the label spacing reports room even for an empty rectangle";
  Lay(w1, h1, &w2, &h2);
  EXPECT_GT(w2, 0);
  EXPECT_GT(h2, 0);
  DiagramLayout fits = Lay(w2, h2);
  EXPECT_GT(fits.PlotRight, fits.PlotLeft);
  EXPECT_GT(fits.PlotBottom, fits.PlotTop);
}

// A marker table with one X and one Y data set and a marker at position 2.
class MarkerTableTest : public DiagramLayoutTest {
 protected:
  void SetUp() override {
    // This override replaces the base version, which has to be called to start the error module.
    DiagramLayoutTest::SetUp();
    const double xs[] = {0, 0.5, 1.0, 1.5}, ys[] = {10, 20, 30, 40};
    model.DataSetX(0)->SetDoubleValues(xs, 4);
    model.DataSetY(0)->SetDoubleValues(ys, 4);
    // Start 1 puts the Y values at positions 1 to 4, while the X values are at 0 to 3. Position 2
    // is X 1.0 and Y 20; position 4 has Y 40 but no X.
    model.DataSetY(0)->SetStart(1);
    CSafeString name;
    name.Assign("Y0");
    model.DataSetY(0)->SetName(name);
    model.ScaleX().SetUnitName(0, "s");
    model.ScaleX().SetResolution(0.1);
    model.ScaleY().SetResolution(1);
    for (int m = 0; m < 2; ++m) model.Marker(m)->Position = m == 0 ? 2 : 4;
    model.Marker(0)->EnableVerticalLine = TRUE;
    model.MarkerDisplay(0)->Name.Assign("M");
  }
  std::string Cell(const CStringGrid& table, int r, int c) {
    return std::string(table.Cell(r, c), static_cast<size_t>(table.Cell(r, c).GetLength()));
  }
};

TEST_F(MarkerTableTest, EntriesShowValuesAtTheirMarkersWithUnits) {
  struct Case {
    LONG add, subtract;
    bool shown;
    std::string x, y;
  } cases[] = {
      {0, -1, true, "1.0 s", "20"},
      {0, 1, true, "1.0 s", "-20"},   // marker 1 has no line: the X row ignores it, the Y row takes it
      {1, 0, true, "-1.0 s", "20"},
      {1, -1, false, "", ""},
      {7, -1, false, "", ""},
  };
  // Marker 0 stands at X 1.0 and Y 20, marker 1 at Y 40, and -1 means no marker. Subtracting
  // marker 1 gives 20 - 40 = -20; the other way round, Y is 40 - 20 = 20 and X is 0 - 1.0 = -1.0.
  for (const Case& c : cases) {
    model.MarkerDisplay(0)->Add = c.add;
    model.MarkerDisplay(0)->Subtract = c.subtract;
    CStringGrid table;
    ASSERT_EQ(model.BuildMarkerTable(table), S_OK);
    // With no usable marker the table has no rows at all, not even the one with the names.
    if (!c.shown) {
      EXPECT_TRUE(table.IsEmpty()) << c.add << " " << c.subtract;
      continue;
    }
    ASSERT_EQ(table.Rows(), 3);
    ASSERT_EQ(table.Columns(), 2);
    EXPECT_EQ(Cell(table, 0, 1), "M");
    EXPECT_EQ(Cell(table, 2, 0), "Y0");
    EXPECT_EQ(Cell(table, 1, 1), c.x) << c.add << " " << c.subtract;
    EXPECT_EQ(Cell(table, 2, 1), c.y) << c.add << " " << c.subtract;
  }
}

TEST_F(MarkerTableTest, APositionOutsideADataSetLeavesItsCellEmpty) {
  model.Marker(0)->Position = 0;  // before the Y data set's start
  CStringGrid table;
  ASSERT_EQ(model.BuildMarkerTable(table), S_OK);
  // The resolution of 0.1 gives one decimal, and a value of zero is still shown with its unit,
  // unlike a missing one.
  EXPECT_EQ(Cell(table, 1, 1), "0.0 s");
  EXPECT_EQ(Cell(table, 2, 1), "");
}

TEST_F(MarkerTableTest, TheTableBandHoldsTheMeasuredTable) {
  int w = 0, h = 0;
  ASSERT_EQ(model.MeasureMarkerTable(dc, 1.0, 1.0, &w, &h), S_OK);
  EXPECT_GT(w, 0);
  // There are three rows, so on average each must be more than 4 pixels high.
  EXPECT_GT(h, 3 * 4);
  DiagramLayout l = Lay(400, 300);
  EXPECT_EQ(l.MarkerTableTop, 0);
  EXPECT_EQ(l.MarkerTableBottom, h);
  EXPECT_EQ(l.HeadingTop, h);
}

}  // namespace
