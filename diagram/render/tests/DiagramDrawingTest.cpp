// Pixels of whole diagrams drawn into 32-bit DIB sections, metafiles and
// the PDF printer. The fixture's diagram has no axis texts, so its plot is
// (8, 8)-(392, 292) in a 400 x 300 picture with X 0..10 and Y 0..100:
// x pixel = trunc(8 + 38.4 v), y pixel = trunc(292 - 2.84 v).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/module/ErrorSourceTearOff.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "diagram/testing/TestDataCallback.h"
#include "diagram/testing/TestDib.h"
#include "interfaces/plotwerk/PlotwerkTypes.h"

namespace {

// Draws whole diagrams and probes the resulting pixels, so an expected colour depends on layout,
// scales and drawing order together. The fixture holds one model and one bitmap: a test fills data
// through SetY, sets styles, fixes the scales, calls DrawInto and reads pixels at places worked
// out by PX and PY. Both formulas hold only while the plot keeps its place, so tests with texts or
// a marker table turn to StoredLayout. Other tests draw into metafile and printer contexts, or use
// a data callback that counts its calls or fails.
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                   kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kSilver = RGB(0xC0, 0xC0, 0xC0);

// 384 pixels for 10 units make 38.4 a unit, and the cast cuts off the fraction: PX(5) is 200, and
// PX(1), from 46.4, is 46.
int PX(double v) { return static_cast<int>(8 + 38.4 * v); }
// Rows count downwards, so a larger value gives a smaller row: PY(0) is 292, PY(50) is 150, and
// PY(30), from 206.8, is 206.
int PY(double v) { return static_cast<int>(292 - 2.84 * v); }

class DiagramDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If this fails, the test body is not run.
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    model.DrawScaleX = model.DrawScaleY = FALSE;
    model.SetGridColor(ColourNone);
    // X index i has the value i, from 0 to 10, so tests can use an index and an X value alike.
    model.DataSetX(0)->SetEquidistant(0, 1, 11);
  }
  // Keeps an error recorded by one test from being read in the next.
  void TearDown() override { ClearRecordedError(); }
  // Fits the scales to the data, then fixes them to 0..10 and 0..100.
  void FixScales() {
    // A failure here ends only this helper; the calling test goes on with its scales not fixed.
    ASSERT_EQ(model.Update(), S_OK);
    model.ScaleX().SetViewStart(0);
    model.ScaleX().SetViewEnd(10);
    model.ScaleY().SetViewStart(0);
    model.ScaleY().SetViewEnd(100);
  }
  // Value k belongs to X index start + k: SetY(0, 5, {50}) is a single point at X 5, pixel (200,
  // 150).
  void SetY(int index, int start, std::vector<double> values) {
    CDataSet* set = model.DataSetY(index);
    ASSERT_EQ(set->SetDoubleValues(values.data(), static_cast<int>(values.size())), S_OK);
    set->SetStart(start);
  }
  // Takes a bitmap or a device context, since both convert to HANDLE. The size of 400 x 300 must
  // match dib and the numbers in PX and PY; another size would move every probe.
  HRESULT DrawInto(HANDLE target, bool fill = true) {
    CDrawContext dc(target);
    return model.Draw(dc, 0, 0, 400, 300, 1.0, 1.0, 1.0, fill);
  }
  CDiagramModel model;
  CTestDib dib{400, 300};
};

TEST_F(DiagramDrawingTest, GridLinesLieAtTickPixelsAndAxesInTheirColours) {
  model.SetGridColor(kSilver);
  model.ScaleX().SetAxisColour(kRed);
  model.ScaleY().SetAxisColour(kBlue);
  // Unconnected, the two values are dots at (8, 292) and (46, 8) on the plot's edge, away from the
  // probes below.
  SetY(0, 0, {0, 100});
  model.DataSetY(0)->SetConnect(FALSE);
  FixScales();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  const DiagramLayout& l = model.StoredLayout();
  ASSERT_EQ(l.PlotLeft, 8);
  ASSERT_EQ(l.PlotBottom, 292);
  // Row 160 lies between the grid rows 178 and 150, and column 300 between the grid columns 276
  // and 315, so each probe meets one grid line only.
  for (int k = 1; k < 10; ++k) EXPECT_EQ(dib.Pixel(PX(k), 160), kSilver) << "X tick " << k;
  for (int k = 1; k < 10; ++k) EXPECT_EQ(dib.Pixel(300, PY(10 * k)), kSilver) << "Y tick " << k;
  EXPECT_EQ(dib.Pixel(PX(5) + 1, 160), kWhite);
  // Column 200, and row 150 in the next check, are also where the grid lines of the middle ticks
  // meet the axes, so the axis colour has to win over the grid.
  EXPECT_EQ(dib.Pixel(200, 292), kRed);
  EXPECT_EQ(dib.Pixel(8, 150), kBlue);
  EXPECT_EQ(dib.Pixel(392, 150), kSilver) << "the right border";
}

TEST_F(DiagramDrawingTest, EachSymbolStyleIsDrawnAtItsMappedCentre) {
  // Offsets from the symbol's centre, with dy growing downwards: the upward triangle has its tip
  // at -3. White probes sit just outside a shape or in a gap of it and catch one drawn too large
  // or mixed up with another.
  struct Probe {
    int dx, dy;
    COLORREF colour;
  };
  struct Case {
    int style;
    std::vector<Probe> probes;
  } cases[] = {
      {ePlotwerkGraphStyleBox, {{0, 0, kGreen}, {-3, 0, kBlack}, {3, 3, kBlack}, {4, 0, kWhite}}},
      {ePlotwerkGraphStyleStar, {{0, -4, kBlack}, {4, 0, kBlack}, {3, 3, kBlack}, {2, -3, kWhite}}},
      {ePlotwerkGraphStyleDiagonalCross, {{2, 2, kBlack}, {-2, 2, kBlack}, {2, 0, kWhite}}},
      {ePlotwerkGraphStyleOrthogonalCross, {{3, 0, kBlack}, {0, -3, kBlack}, {2, 2, kWhite}}},
      {ePlotwerkGraphStyleTriangleUp, {{0, -3, kBlack}, {-3, 3, kBlack}, {0, 1, kGreen}, {0, -4, kWhite}}},
      {ePlotwerkGraphStyleTriangleDown, {{0, 3, kBlack}, {3, -3, kBlack}, {0, -1, kGreen}, {0, 4, kWhite}}},
      {ePlotwerkGraphStyleBeamI, {{-3, -3, kBlack}, {0, 0, kBlack}, {3, 3, kBlack}, {-3, 0, kWhite}}},
      {ePlotwerkGraphStyleBeamH, {{-3, -3, kBlack}, {0, 0, kBlack}, {3, 3, kBlack}, {0, -3, kWhite}}},
  };
  for (const Case& c : cases) {
    dib.Fill(kWhite);
    SetY(0, 5, {50});
    // A single value spans no range of its own, so the data range is widened to 0..100 before the
    // scales are fitted.
    model.DataSetY(0)->ExtendMinMax(0, 100);
    model.DataSetY(0)->SetStyle(c.style);
    model.DataSetY(0)->SetFillColor(kGreen);
    FixScales();
    ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
    for (const Probe& p : c.probes)
      EXPECT_EQ(dib.Pixel(PX(5) + p.dx, PY(50) + p.dy), p.colour) << "style " << c.style << " at " << p.dx << ", " << p.dy;
  }
}

TEST_F(DiagramDrawingTest, APointGraphWithoutLinesIsOneDotPerValue) {
  SetY(0, 0, {0, 50, 100});
  model.DataSetY(0)->SetConnect(FALSE);
  FixScales();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  // The points map to (8, 292), (46, 150) and (84, 8). The counted area starts at 9 and ends
  // before row 292, which leaves out the first and last point as well as the axis lines.
  EXPECT_EQ(dib.Count(kBlack, 9, 9, 392, 292), 1) << "only the middle value lies inside the plot";
  EXPECT_EQ(dib.Pixel(PX(1), PY(50)), kBlack);
}

TEST_F(DiagramDrawingTest, BarsRunFromZeroToTheValueAndReachTheNextX) {
  // The values stand at X 2, 3 and 4, so the probes at half steps fall in the middle of a bar. Row
  // 288 is just above the zero line at 292.
  SetY(0, 2, {30, 60, 90});
  model.DataSetY(0)->SetStyle(ePlotwerkGraphStyleRectangle);
  model.DataSetY(0)->SetConnect(FALSE);
  model.DataSetY(0)->SetFillColor(kGreen);
  FixScales();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  struct Case {
    double x;
    double value;
  } cases[] = {{2.5, 30}, {3.5, 60}, {4.5, 90}};
  for (const Case& c : cases) {
    // For the value 30 the top edge is row 206: row 208 must be filled, 206 is the outline and 204
    // is background.
    EXPECT_EQ(dib.Pixel(PX(c.x), PY(c.value) + 2), kGreen) << c.x;
    EXPECT_EQ(dib.Pixel(PX(c.x), 288), kGreen) << c.x;
    EXPECT_EQ(dib.Pixel(PX(c.x), PY(c.value) - 2), kWhite) << c.x;
    EXPECT_EQ(dib.Pixel(PX(c.x), PY(c.value)), kBlack) << "outlined " << c.x;
  }
  EXPECT_EQ(dib.Pixel(PX(5.5), 288), kWhite) << "no bar after the last value";
}

TEST_F(DiagramDrawingTest, PolylineChunksJoinWithoutGaps) {
  const int n = 450;
  std::vector<double> ys(n);
  for (int i = 0; i < n; ++i) ys[i] = 50 + 40 * std::sin(i * 0.05);
  model.DataSetX(0)->SetEquidistant(0, 10.0 / (n - 1), n);
  SetY(0, 0, ys);
  FixScales();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  // 449 steps over 384 pixels are 0.86 pixels each, so every column has a point of its own. The
  // curve stays between 10 and 90, rows 263 to 36, so the axis line in row 292 cannot stand in for
  // it.
  for (int x = 9; x < 392; ++x) EXPECT_GT(dib.Count(kBlack, x, 9, x + 1, 292), 0) << "column " << x;
}

TEST_F(DiagramDrawingTest, ZoomedLinesAreClippedAtThePlotAndEdgeSymbolsDrawnWhole) {
  SetY(0, 0, std::vector<double>(11, 50));
  model.DataSetY(0)->ExtendMinMax(0, 100);
  model.DataSetY(0)->SetStyle(ePlotwerkGraphStyleBox);
  ASSERT_EQ(model.Update(), S_OK);
  // X 0.02..10.02: the point at 0 lies one pixel left of the plot, drawn whole.
  model.ScaleX().SetViewStart(0.02);
  model.ScaleX().SetViewEnd(10.02);
  model.ScaleY().SetViewStart(0);
  model.ScaleY().SetViewEnd(100);
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  // The point at X 0 falls on 8 - 0.02 * 38.4 = 7.2, pixel 7, and its box reaches 3 pixels to each
  // side.
  EXPECT_EQ(dib.Pixel(7 - 3, PY(50)), kBlack) << "the edge symbol's left side, outside the plot";
  EXPECT_EQ(dib.Pixel(5, PY(50) + 5), kWhite);
  dib.Fill(kWhite);
  // Now the point falls on 8 - 0.05 * 38.4 = 6.1, pixel 6. Its symbol is dropped, and the line
  // coming in from it must be cut at column 8.
  model.ScaleX().SetViewStart(0.05);
  model.ScaleX().SetViewEnd(10.05);
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  EXPECT_EQ(dib.Count(kBlack, 0, PY(50) - 4, 8, PY(50) + 5), 0) << "two pixels left: neither symbol nor line";
}

TEST_F(DiagramDrawingTest, SplinesPassThroughTheirPoints) {
  SetY(0, 0, {0, 80, 20, 100, 40, 60, 10, 90, 30, 70, 50});
  model.DataSetY(0)->SetSplineY(TRUE);
  FixScales();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  const double ys[] = {0, 80, 20, 100, 40, 60, 10, 90, 30, 70, 50};
  // The two end points lie on the plot's edge and are left out. The others need a black pixel
  // within 3 x 3 pixels around their place, which allows one pixel of rounding.
  for (int i = 1; i < 10; ++i)
    EXPECT_GT(dib.Count(kBlack, PX(i) - 1, PY(ys[i]) - 1, PX(i) + 2, PY(ys[i]) + 2), 0) << "point " << i;
  // A polyline would pass the check above too, so the same data is drawn again without the spline
  // and the pictures must differ clearly.
  CTestDib straight(400, 300);
  model.DataSetY(0)->SetSplineY(FALSE);
  ASSERT_EQ(DrawInto(straight.Bitmap()), S_OK);
  EXPECT_GT(dib.Differences(straight, 9, 9, 392, 292), 100) << "the curve is not the polyline";
}

TEST_F(DiagramDrawingTest, FillOffLeavesTheBackgroundAndNegateInverts) {
  SetY(0, 0, std::vector<double>(11, 50));
  model.DataSetY(0)->ExtendMinMax(0, 100);
  model.DataSetY(0)->SetConnect(FALSE);
  CMarker* marker = model.Marker(0);
  marker->Position = 5;
  marker->EnableVerticalLine = TRUE;
  // The line's colour comes from what lies beneath it, so one marker has to turn green into
  // magenta and white into black. Row 100 keeps the probe clear of the dots in row 150.
  marker->Color = ColourNegate;
  FixScales();
  // Green differs from the white that Draw fills with, so pixels still green afterwards show that
  // nothing was filled.
  dib.Fill(kGreen);
  ASSERT_EQ(DrawInto(dib.Bitmap(), false), S_OK);
  EXPECT_EQ(dib.Pixel(2, 2), kGreen);
  EXPECT_EQ(dib.Pixel(100, 100), kGreen);
  EXPECT_EQ(dib.Pixel(PX(5), 100), RGB(255, 0, 255)) << "green inverted";
  ASSERT_EQ(DrawInto(dib.Bitmap(), true), S_OK);
  EXPECT_EQ(dib.Pixel(2, 2), kWhite);
  EXPECT_EQ(dib.Pixel(PX(5), 100), kBlack) << "white inverted";
}

TEST_F(DiagramDrawingTest, MetafileAndPrinterDrawingsMatchTheRasterInsideThePlot) {
  model.SetGridColor(kSilver);
  model.DrawScaleX = model.DrawScaleY = TRUE;
  model.HeadingText.Assign("Heading");
  // Automatic fonts differ between metafiles and the rest; these are the same everywhere.
  model.HeadingFontKind = 3;
  model.ScaleX().SetFontKind(3);
  model.ScaleY().SetFontKind(3);
  SetY(0, 0, {0, 80, 20, 100, 40, 60, 10, 90, 30, 70, 50});
  model.DataSetY(0)->SetStyle(ePlotwerkGraphStyleBox);
  model.DataSetY(0)->SetFillColor(kGreen);
  FixScales();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  // A copy, since the drawings below lay the model out again. With scales and heading shown the
  // plot is no longer at (8, 8)-(392, 292), so PX and PY do not apply.
  const DiagramLayout plot = model.StoredLayout();
  CTestDib metafile(400, 300), printed(400, 300);
  metafile.ReplayMetafile([&](HDC dc) { EXPECT_EQ(DrawInto(dc), S_OK); });
  printed.PrintPage([&](HDC dc) { EXPECT_EQ(DrawInto(dc), S_OK); });
  const int area = (plot.PlotRight - plot.PlotLeft) * (plot.PlotBottom - plot.PlotTop);
  // Without this, pictures that all lack the graph could agree with each other.
  EXPECT_GT(dib.Count(kGreen, plot.PlotLeft, plot.PlotTop, plot.PlotRight, plot.PlotBottom), 100);
  for (const CTestDib* other : {&metafile, &printed}) {
    // Starts one pixel inside the plot, which leaves out the axis lines at its left edge.
    int differences = dib.Differences(*other, plot.PlotLeft + 1, plot.PlotTop + 1, plot.PlotRight, plot.PlotBottom);
    EXPECT_LT(differences, area / 100) << (other == &metafile ? "metafile" : "printer");
    EXPECT_GT(other->Count(kBlack, 0, 0, 400, plot.PlotTop), 20) << "the heading, drawn per character";
  }
}

TEST_F(DiagramDrawingTest, ACallbackSeriesIsAskedOneQuestionPerPixelColumn) {
  std::vector<double> xs, ys;
  // 10001 points on 384 columns are about 26 a column, so questions asked per point would show
  // clearly in the counts.
  for (int i = 0; i <= 10000; ++i) xs.push_back(i / 1000.0), ys.push_back(50 + 30 * std::sin(i / 100.0));
  CTestDataCallback* callback = CTestDataCallback::Create(xs, ys);
  ASSERT_EQ(model.DataSetY(0)->SetCallback(static_cast<IPlotwerkDataCallback*>(callback), 11), S_OK);
  model.DataSetY(0)->ExtendMinMax(0, 100);
  FixScales();
  // Fitting the scales may question the callback too; the counters start again here so that only
  // the drawing is counted.
  callback->ResetCalls();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  EXPECT_EQ(callback->Calls(CTestDataCallback::kGetMinimumMaximum), 384) << "columns 8 to 391";
  EXPECT_EQ(callback->Calls(CTestDataCallback::kGetPrevious), 1);
  EXPECT_EQ(callback->Calls(CTestDataCallback::kGetNext), 1);
  EXPECT_EQ(callback->Calls(CTestDataCallback::kGetValue), 0) << "no value is read point by point";
  EXPECT_GT(dib.Count(kBlack, 100, 9, 101, 292), 0);
  // With the range question withdrawn, the drawing still has to succeed, and without asking it.
  callback->SetSupportsMinimumMaximum(false);
  callback->ResetCalls();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  EXPECT_EQ(callback->Calls(CTestDataCallback::kGetMinimumMaximum), 0);
  callback->Release();
}

TEST_F(DiagramDrawingTest, AFailingCallbackEndsTheDrawingWithItsOwnError) {
  CTestDataCallback* callback = CTestDataCallback::Create({0, 5, 10}, {0, 50, 100});
  ASSERT_EQ(model.DataSetY(0)->SetCallback(static_cast<IPlotwerkDataCallback*>(callback), 3), S_OK);
  FixScales();
  // Set only after FixScales, so that the failure strikes the drawing and not the fitting of the
  // scales.
  callback->FailWith(CTestDataCallback::kGetMinimumMaximum, static_cast<HRESULT>(0x80049999), "column lost");
  EXPECT_EQ(DrawInto(dib.Bitmap()), static_cast<HRESULT>(0x80049999));
  // The client reads it through the window object's IErrorSource.
  struct Window : IUnknown {
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
      if (riid == IID_IErrorSource) return CErrorSourceTearOff::Create(this, riid, object);
      *object = this;
      return S_OK;
    }
    // The object lives on the stack, so the counts are constants and Release never deletes it. The
    // tear-off was given this object as its owner and is therefore released before the test
    // returns.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
  } window;
  IErrorSource* source = nullptr;
  ASSERT_EQ(window.QueryInterface(IID_IErrorSource, reinterpret_cast<void**>(&source)), S_OK);
  LONG code = 0;
  BSTR text = nullptr;
  ASSERT_EQ(source->FetchError(&code, &text), S_OK);
  EXPECT_EQ(code, static_cast<LONG>(0x80049999));
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "column lost");
  // The text fetched belongs to the caller, who has to free it.
  SysFreeString(text);
  source->Release();
  callback->Release();
}

TEST_F(DiagramDrawingTest, AMarkerTableNarrowerThanTheBandSpansItWhole) {
  SetY(0, 0, {0, 50, 100});
  CMarker* marker = model.Marker(0);
  marker->Position = 1;
  marker->EnableVerticalLine = TRUE;
  model.MarkerDisplay(0)->Name.Assign("M");
  FixScales();
  ASSERT_EQ(DrawInto(dib.Bitmap()), S_OK);
  // The marker table takes height from the plot but no width, so PX still gives the marker's
  // column, 46, while PY no longer holds. Rows of the table are read from the layout.
  const DiagramLayout& l = model.StoredLayout();
  ASSERT_GT(l.MarkerTableBottom, l.MarkerTableTop);
  const int row = l.MarkerTableTop + 3;
  EXPECT_EQ(dib.Pixel(0, row), kBlack) << "the first frame at Left";
  EXPECT_EQ(dib.Pixel(399, row), kBlack) << "the last column reaches Right less the grid width";
  EXPECT_EQ(dib.Pixel(PX(1), 150), kBlack) << "the marker's line";
}

TEST_F(DiagramDrawingTest, WithoutXDataSetsNoGraphIsDrawn) {
  // A second model is needed because SetUp has already given the fixture's model an X data set.
  CDiagramModel bare;
  bare.DrawScaleX = bare.DrawScaleY = FALSE;
  const double ys[] = {0, 50, 100};
  bare.DataSetY(0)->SetDoubleValues(ys, 3);
  bare.DataSetY(0)->SetConnect(FALSE);
  bare.SetGridColor(ColourNone);
  CDrawContext dc(dib.Bitmap());
  ASSERT_EQ(bare.Draw(dc, 0, 0, 400, 300, 1.0, 1.0, 1.0, true), S_OK);
  const DiagramLayout& l = bare.StoredLayout();
  // The area begins one column right of the Y axis. The next check counts the axis column alone
  // and proves that the drawing took place at all.
  EXPECT_EQ(dib.Count(kBlack, l.PlotLeft + 1, l.PlotTop, l.PlotRight, l.PlotBottom), 0);
  EXPECT_GT(dib.Count(kBlack, l.PlotLeft, l.PlotTop, l.PlotLeft + 1, l.PlotBottom), 10) << "the Y axis line";
}

}  // namespace
