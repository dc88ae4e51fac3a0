// The diagram panes of an FCS document: curves of the entries written
// through the data interface, drawn in real child windows of the
// document's correlation view and checked by their pixels; the palette,
// the cut bands and the running-measurement bands; the count-rate curve
// order; the values copied and exported byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramBase.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/views/FcsCorrelationDiagramViews.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "platform/afx/CreateContext.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/UiService.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

#include "fcs/display/views/tests/FcsPaneTestFixture.h"

namespace FcsDiagramViewTests {
namespace {

using namespace FcsPaneTesting;

// The curve number counts from 1 and the colours repeat after four, so curve 5 of group 0 has the
// colour of curve 1. In the later tests channel 1 appears in group 0's colours, channel 2 in group
// 1's and the cross-correlation in group 2's greys.
TEST_F(FcsDiagramViews, ThePaletteCyclesPerGroupAndTheTintAddsTwoHundredForty) {
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  struct Case {
    int group, n;
    COLORREF colour;
  } cases[] = {{0, 1, RGB(192, 192, 0)}, {0, 2, RGB(127, 255, 0)}, {0, 3, RGB(127, 0, 0)}, {0, 4, RGB(192, 0, 0)},
               {0, 5, RGB(192, 192, 0)}, {1, 1, RGB(0, 192, 192)}, {1, 2, RGB(0, 255, 127)}, {1, 4, RGB(0, 0, 192)},
               {2, 1, RGB(128, 128, 128)}, {2, 3, RGB(192, 192, 192)}, {2, 4, RGB(0, 0, 0)}, {3, 2, RGB(0, 128, 0)}};
  for (const Case& c : cases) EXPECT_EQ(pane->GetCurveColor(c.group, c.n), c.colour) << c.group << " " << c.n;
  // The tint adds 240 to each component and stops at 255: 192 becomes 255, 10 becomes 250 and 0
  // becomes 240.
  EXPECT_EQ(CFcsDiagramView::LightTint(RGB(192, 10, 0)), RGB(255, 250, 240));
  CFcsCorrelationDiagramView lone;  // no correlation bar
  // The colours are reached through the document's correlation bar. A pane that belongs to no
  // document has none to ask and answers black instead of failing.
  EXPECT_EQ(lone.GetCurveColor(0, 1), RGB(0, 0, 0));
  // Panes from MakePane are given up by destroying their window and are not deleted here, as an
  // MFC view deletes itself along with its window. The pointer must not be used after this call.
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, TheCurrentCorrelationIsDrawnWhereItsValuesLie) {
  // Nothing is selected in this test, so the pane falls back to the current correlation, here
  // repeat 1 of record 0, and shows it as its only curve.
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 1));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(diagram->GetXAxis(), nullptr);
  EXPECT_TRUE(diagram->GetXAxis()->m_logarithmic);
  EXPECT_STREQ(diagram->GetYAxis()->GetTitle(), "G ( t )");
  EXPECT_TRUE(pane->GetLegendTexts().size() == 1u) << "one curve: no legend strip";
  Picture picture(pane->GetSafeHwnd());
  ASSERT_NE(picture.bits, nullptr);
  const COLORREF colour = RGB(192, 192, 0);  // channel 1, first curve
  // Every fifth point is probed, leaving out two at either end so that the probes stay off the
  // ends of the plot. The expected pixel is worked out from the data value through the axes,
  // independently of the drawing code.
  for (int i = 2; i < kPoints - 2; i += 5) {
    const int x = static_cast<int>(std::lround(Column(*diagram, Tau(i))));
    const int y = static_cast<int>(std::lround(Row(*diagram, G(0, 1, i))));
    EXPECT_TRUE(picture.Near(x, y, colour)) << "point " << i << " at " << x << "," << y;
    // The probe 25 pixels higher catches a filled area or a stray line that would satisfy the
    // check on the curve itself.
    EXPECT_FALSE(picture.Near(x, y - 25, colour, 1)) << "nothing well above point " << i;
  }
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, ACurrentEntryCommandRedrawsWithTheNewEntry) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  ASSERT_EQ(pane->GetDiagram()->GetYSeries(0)->GetColor(), RGB(192, 192, 0));
  // Changing the current entry alters only the data. The pane learns of it through the command
  // message sent next, which makes it fetch the curve and the colour again.
  ASSERT_TRUE(Container().SetCurrentCorrelation(1, 2));
  SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, CFcsDiagramView::kCmdCurrentEntryChanged, 0);
  const CDiagramCurve* y = pane->GetDiagram()->GetYSeries(0);
  EXPECT_EQ(y->GetColor(), RGB(0, 192, 192)) << "channel 2";
  // The comparison is exact on purpose: the series has to hold the stored doubles as they are,
  // without any rounding or scaling on the way.
  EXPECT_EQ(y->GetValue(7), G(1, 2, 7));
  Picture picture(pane->GetSafeHwnd());
  // Not one pixel of the earlier colour may remain, which shows that the old curve was replaced
  // and not drawn over.
  EXPECT_EQ(picture.Count(RGB(192, 192, 0)), 0);
  EXPECT_GT(picture.Count(RGB(0, 192, 192)), 50);
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, SelectedEntriesGetOneCurveEachInEnumerationOrder) {
  // The average slot follows the three repeats; the cross-correlation is grey.
  ASSERT_TRUE(Container().SetSelected(0, 0, TRUE));
  // Repeat -1 addresses the average of a record. Selections take the place of the current entry as
  // the source of curves.
  ASSERT_TRUE(Container().SetSelected(0, -1, TRUE));
  ASSERT_TRUE(Container().SetSelected(2, 2, TRUE));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  struct Expected {
    int record, repeat;
    // The curve number runs per group: the average is the second curve of channel 1 and takes that
    // group's second colour, while the cross-correlation is the first of its group and takes the
    // first grey, although it is the third curve in the pane.
    COLORREF colour;
  } expected[] = {{0, 0, RGB(192, 192, 0)}, {0, -1, RGB(127, 255, 0)}, {2, 2, RGB(128, 128, 128)}};
  for (int k = 0; k < 3; ++k) {
    CDiagramCurve* y = diagram->GetYSeries(k);
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->IsVisible());
    EXPECT_EQ(y->GetColor(), expected[k].colour) << k;
    double *g = nullptr, *t = nullptr;
    // GetCorrelation allocates both arrays and leaves them to the caller, hence the two delete[]
    // at the end of the loop body.
    const int n = Container().GetCorrelation(expected[k].record, expected[k].repeat, &g, &t);
    ASSERT_EQ(y->GetCount(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(y->GetValue(i), g[i]) << k << " " << i;
    delete[] g;
    delete[] t;
  }
  ASSERT_EQ(pane->GetLegendTexts().size(), 3u);
  Picture picture(pane->GetSafeHwnd());
  for (const Expected& e : expected) EXPECT_GT(picture.Count(e.colour), 20) << "curve and legend sample drawn";
  EXPECT_GE(pane->GetLegendRows(), 1);
  EXPECT_EQ(pane->GetLegendRows() * pane->GetLegendColumns() >= 3, true);
  // Deselected: the curves beyond the new count go invisible.
  ASSERT_TRUE(Container().SetSelected(2, 2, FALSE));
  // The diagram object survives a refresh, so the pointer fetched earlier is still good. Its third
  // series is kept as well and merely hidden, ready for a later rebuild to use again.
  pane->RefreshDiagram();
  EXPECT_FALSE(diagram->GetYSeries(2)->IsVisible());
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, CountRateTracesComeFirstAndTheCutIsShadedInTheTint) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(2, 0));  // the cross-correlation: both channels
  auto* pane = MakePane<CFcsCountRateDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // Two channels give four series: the traces at 0 and 1, then their marks at 2 and 3. That is why
  // the loop below finds the marks of channel ch at index 2 + ch.
  ASSERT_EQ(diagram->GetYSeriesCount(), 4);
  for (int ch = 0; ch < 2; ++ch) {
    CDiagramCurve* trace = diagram->GetYSeries(ch);
    CDiagramCurve* marks = diagram->GetYSeries(2 + ch);
    ASSERT_EQ(trace->GetCount(), kPoints);
    for (int i = 0; i < kPoints; ++i) {
      EXPECT_EQ(trace->GetValue(i), Rate(ch, 0, i)) << "trace " << ch << " point " << i;
      const bool cut = i >= kCutFirst && i <= kCutLast;
      // The marks series hides a point by holding -1e150 there and holds 0 elsewhere. The cut runs
      // from kCutFirst to kCutLast with both ends included.
      EXPECT_EQ(marks->GetValue(i), cut ? -1e150 : 0.0) << "marks " << ch << " point " << i;
    }
    const CDiagramCurve* x = diagram->GetXSeries(2 + ch);
    // The shading is attached to the x series of the marks, not to the trace, and gives its range
    // as point indices instead of times.
    ASSERT_EQ(x->GetBandCount(), 1);
    EXPECT_EQ(x->GetBand(0)->m_first, kCutFirst);
    EXPECT_EQ(x->GetBand(0)->m_last, kCutLast);
    EXPECT_EQ(trace->GetColor(), ch == 0 ? RGB(192, 192, 0) : RGB(0, 192, 192));
    // The band takes the tint of its own trace: (192, 192, 0) turns into (255, 255, 240) and (0,
    // 192, 192) into (240, 255, 255).
    EXPECT_EQ(x->GetBand(0)->m_fillColour, ch == 0 ? RGB(255, 255, 240) : RGB(240, 255, 255));
  }
  ASSERT_EQ(pane->GetLegendTexts().size(), 2u);
  // One trace: its band in the pane.
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  pane->RefreshDiagram();
  // The pairs of the earlier rebuild stay, hidden; the shown ones are the
  // trace, then its marks.
  std::vector<const CDiagramCurve*> shown;
  for (int i = 0; i < diagram->GetYSeriesCount(); ++i)
    if (diagram->GetYSeries(i)->IsVisible()) shown.push_back(diagram->GetYSeries(i));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->GetValue(3), Rate(0, 0, 3));
  EXPECT_EQ(shown[1]->GetValue(kCutFirst), -1e150);
  Picture picture(pane->GetSafeHwnd());
  // Point i of a trace lies at time 0.01 * (i + 1), so this column belongs to point kCutFirst + 4
  // and the next one to point kCutLast + 14, well clear of the band's edges.
  const int inside = static_cast<int>(Column(*diagram, 0.01 * (kCutFirst + 5)));
  const int outside = static_cast<int>(Column(*diagram, 0.01 * (kCutLast + 15)));
  const COLORREF tint = RGB(255, 255, 240);
  int tinted = 0, plain = 0;
  for (int y = diagram->GetPlotRect().top + 2; y < diagram->GetPlotRect().bottom - 2; ++y) {
    tinted += picture.At(inside, y) == tint;
    plain += picture.At(outside, y) == tint;
  }
  // Only pixels of exactly the tint are counted, and the trace may cross the column, so the check
  // asks for a fair number of them and not for the full height.
  EXPECT_GT(tinted, 20) << "the cut band at column " << inside;
  EXPECT_EQ(plain, 0);
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, WithoutTheCutLetteringNoBandIsKept) {
  WriteProfileLong("FcsCorrelation", "LetteringCutInfo", 0);
  // The profile value has no effect by itself: the bar reads it in InitBar, and the pane takes the
  // lettering options from the bar when it refreshes. The order of write, InitBar and refresh
  // therefore matters.
  ASSERT_TRUE(document->WindowSet().GetCorrelationBar()->InitBar());
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCountRateDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // The marks series is still made, so the count stays at two. Switching the lettering off removes
  // only the bands.
  ASSERT_EQ(diagram->GetYSeriesCount(), 2);
  for (int i = 0; i < diagram->GetXSeriesCount(); ++i) EXPECT_EQ(diagram->GetXSeries(i)->GetBandCount(), 0);
  // The setting lives in the profile and not in the pane, so it is turned on again here and does
  // not stay off for whatever reads it next.
  WriteProfileLong("FcsCorrelation", "LetteringCutInfo", 1);
  pane->DestroyWindow();
}

// A pane whose curve the test hands over: the marks rule of the base.
class MarkedPane : public CFcsDiagramView {
 public:
  std::vector<double> marks;
  // The three arrays are allocated with new[] and left to the caller, and the return value is
  // their common length. This is the contract an override has to keep, because the rebuild hands
  // the buffers on to the series.
  int GetCurveData(int, int, int, double** y, double** x, double** m) override {
    const int n = static_cast<int>(marks.size());
    *y = new double[n], *x = new double[n], *m = new double[n];
    // Values and abscissae are plain rising numbers; only the marks differ from case to case, so
    // the bands depend on nothing else.
    for (int i = 0; i < n; ++i) (*y)[i] = 1.0 + i, (*x)[i] = 0.1 * (i + 1), (*m)[i] = marks[i];
    return n;
  }
  CDiagramAxis* CreateXAxis(double, double) override { return new CDiagramAxis; }
  CDiagramAxis* CreateYAxis(double, double) override { return new CDiagramAxis; }
};

TEST_F(FcsDiagramViews, ARunOfMarkedPointsIsHiddenAndBandedOnlyWhenItEndsInside) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  struct Case {
    std::vector<double> marks;
    // In {0, 1, 1, 1, 0} the run ends at point 4 and gives the band 1 to 3. A single marked point
    // gives none, nor does a run that reaches the last point. A run from the first point does
    // count: {1, 1, 0, 0} gives 0 to 1.
    int first, last;  // -1: no band
  } cases[] = {{{0, 1, 1, 1, 0}, 1, 3}, {{0, 1, 0}, -1, -1}, {{0, 1, 1}, -1, -1}, {{1, 1, 0, 0}, 0, 1}};
  for (const Case& c : cases) {
    auto* pane = MakePane<MarkedPane>();
    pane->marks = c.marks;
    ASSERT_TRUE(pane->RebuildDiagram(TRUE));
    CFcsDiagram* diagram = pane->GetDiagram();
    ASSERT_EQ(diagram->GetYSeriesCount(), 2);
    for (size_t i = 0; i < c.marks.size(); ++i)
      EXPECT_EQ(diagram->GetYSeries(1)->GetValue(static_cast<int>(i)), c.marks[i] > 0 ? -1e150 : c.marks[i]);
    const CDiagramCurve* x = diagram->GetXSeries(1);
    if (c.first < 0) {
      EXPECT_EQ(x->GetBandCount(), 0) << c.marks.size();
    } else {
      ASSERT_EQ(x->GetBandCount(), 1);
      EXPECT_EQ(x->GetBand(0)->m_first, c.first);
      EXPECT_EQ(x->GetBand(0)->m_last, c.last);
    }
    pane->DestroyWindow();
  }
}

// The rebuild hands its buffers over to the series: the pane draws the
// same once every series holds a copy made by the copying setter instead.
TEST_F(FcsDiagramViews, CurvesHandedOverDrawAsTheirCopies) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));  // a trace and its marks
  auto* pane = MakePane<CFcsCountRateDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  ASSERT_EQ(diagram->GetYSeriesCount(), 2);
  ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
  Picture handedOver(pane->GetSafeHwnd());
  ASSERT_GT(handedOver.Count(RGB(192, 192, 0)), 20) << "channel 1's trace";
  ASSERT_GT(handedOver.Count(RGB(255, 255, 240)), 20) << "its cut band";
  for (int i = 0; i < diagram->GetYSeriesCount(); ++i)
    for (CDiagramCurve* series : {diagram->GetXSeries(i), diagram->GetYSeries(i)}) {
      // Count and shown range are read before the series is emptied. The range is written back
      // afterwards, so that both pictures show the same points whatever the setters do to it.
      const int n = series->GetCount(), first = series->m_first, last = series->m_last;
      std::vector<double> values(static_cast<size_t>(n));
      // The values go into a vector of their own first, because the next step frees the buffer
      // they are read from.
      for (int k = 0; k < n; ++k) values[static_cast<size_t>(k)] = series->GetValue(k);
      const void* held = series->GetData();
      series->SetComputed(0, 0, 0);  // frees the held buffer: the copy gets its own
      ASSERT_TRUE(series->SetDoubleValues(values.data(), n, TRUE));
      ASSERT_NE(series->GetData(), nullptr);
      // The copying setter reserves 100 places more than it needs, as the check after the second
      // picture spells out. Its buffer can thus be told from one of exactly n values by the
      // capacity alone.
      EXPECT_NE(series->GetCapacity(), n) << "a buffer of the copying setter, not " << held;
      series->m_first = first, series->m_last = last;
    }
  ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
  Picture copied(pane->GetSafeHwnd());
  ASSERT_EQ(pane->GetDiagram(), diagram);
  // If painting had rebuilt the diagram, new buffers would have taken the place of the copies and
  // the spare 100 places would be gone. Without this check the pixel comparison could compare the
  // handed-over buffers with themselves.
  ASSERT_EQ(diagram->GetYSeries(0)->GetCapacity(), diagram->GetYSeries(0)->GetCount() + 100) << "not rebuilt";
  ASSERT_EQ(copied.width, handedOver.width);
  ASSERT_EQ(copied.height, handedOver.height);
  int differing = 0;
  // The two pictures have to agree in every pixel; the sizes were compared first, so the same
  // coordinates are valid in both.
  for (int y = 0; y < copied.height; ++y)
    for (int x = 0; x < copied.width; ++x) differing += copied.At(x, y) != handedOver.At(x, y);
  EXPECT_EQ(differing, 0);
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, LeadingZeroLagTimesAreLeftOut) {
  std::vector<double> g(kPoints), tau(kPoints);
  // Points 0 to 2 get no lag time, so the first valid one is point 3 and everything returned is
  // shifted by three.
  for (int i = 0; i < kPoints; ++i) tau[i] = i < 3 ? 0.0 : Tau(i), g[i] = G(1, 0, i);
  tau[5] = 0.0;  // after the first valid point: kept
  ASSERT_EQ(Container().SetCorrelation(0, 0, 0, 0, 1, g.data(), tau.data(), kPoints), kPoints);
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  double *y = nullptr, *x = nullptr, *m = nullptr;
  const int n = pane->GetCurveData(1, 0, 0, &y, &x, &m);
  // Only the leading zeros are dropped. The zero at point 5 comes back as x[2], so the count falls
  // by three and not by four.
  ASSERT_EQ(n, kPoints - 3);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(x[i], tau[i + 3]);
    EXPECT_EQ(y[i], g[i + 3]);
  }
  // A correlation has no marks, so the third array is never allocated and there is nothing to free
  // for it.
  EXPECT_EQ(m, nullptr);
  delete[] y;
  delete[] x;
  for (int i = 0; i < kPoints; ++i) tau[i] = 0.0;
  ASSERT_EQ(Container().SetCorrelation(0, 0, 0, 0, 1, g.data(), tau.data(), kPoints), kPoints);
  // The old pointers were just freed. Setting them to null makes the delete[] below correct
  // whether or not the call allocates arrays for a curve without points.
  y = x = nullptr;
  // With no valid lag time at all the result is 0 points, not a curve of zeros.
  EXPECT_EQ(pane->GetCurveData(1, 0, 0, &y, &x, &m), 0);
  delete[] y;
  delete[] x;
  pane->DestroyWindow();
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends and zero bytes as they are on disk. A file that cannot be opened
  // yields an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FcsDiagramViews, ValuesAreCopiedAndExportedByteForByteWithTheirZeroByte) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  std::string text;
  ASSERT_TRUE(pane->GetValuesText(text));
  // A header and a line per point: lag time and G of each point.
  std::vector<std::string> lines;
  // The loop counts only lines closed by a line break. A last line without one would be missing
  // and make the count below fail.
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kPoints + 1));
  EXPECT_NE(lines[0].find("Time"), std::string::npos);
  EXPECT_NE(lines[0].find("G ( t )"), std::string::npos);
  for (int i : {0, 17, kPoints - 1}) {
    double t = 0, g = 0;
    ASSERT_EQ(std::sscanf(lines[static_cast<size_t>(i + 1)].c_str(), "%lf\t%lf", &t, &g), 2) << lines[i + 1];
    // Lag times are held in seconds and written in microseconds. The tolerance is relative because
    // the text carries a limited number of digits, with a small absolute part for the shortest
    // times.
    EXPECT_NEAR(t, Tau(i) * 1e6, 1e-5 * Tau(i) * 1e6 + 1e-6) << "microseconds";
    EXPECT_NEAR(g, G(0, 0, i), 1e-6);
  }

  // Through the menu as the user chooses it: the save dialog, then the file.
  const std::string path = "/dev/shm/fcs_diagram_values_" + std::to_string(getpid()) + ".txt";
  std::remove(path.c_str());
  // The responder stands in for the user: it picks the export command in the menu, confirms the
  // save dialog with the path and cancels everything else. It holds references to local variables,
  // so it has to be replaced before they go; AnswerEveryCall does that further down.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = call.kind == yrel::platform::UiKind::SaveFile ? IDOK : IDCANCEL;
    answer.text = path;
    if (call.kind == yrel::platform::UiKind::Menu) answer.result = CFcsDiagramView::kCmdExportValues;
    return answer;
  });
  // Earlier calls are taken out of the record first, so the two counted below are the menu and the
  // save dialog of this one action.
  yrel::platform::TakeUiCalls();
  pane->ShowContextMenu(POINT{50, 50});
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Menu);
  for (const char* item : {"Reset Diagram Zoom", "Use fit limits to restrict view range", "Normalized view",
                           "Copy data to clipboard", "Export data to file", "Abscissa logarithmic", "Ordinate logarithmic"})
    EXPECT_NE(calls[0].text.find(item), std::string::npos) << item;
  // The texts are the module's strings under the commands' numbers, so a
  // translated string table translates the menu.
  {
    CFcsModuleResources resources;
    const struct {
      UINT id;
      const char* text;
    } strings[] = {{CFcsDiagramView::kCmdResetZoom, "Reset Diagram Zoom"},
                   {CFcsDiagramView::kCmdRestrictToFitLimits, "Use fit limits to restrict view range"},
                   {CFcsDiagramView::kCmdNormalizedView, "Normalized view"},
                   {CFcsDiagramView::kCmdNormalizeOff, "Off"},
                   {CFcsDiagramView::kCmdNormalizeFirst, "First Marker       ( on 2.0 )"},
                   {CFcsDiagramView::kCmdNormalizeSecond, "Second Marker  ( on 1.0 )"},
                   {CFcsDiagramView::kCmdNormalizeBoth, "Both Markers     ( on 2.0 and 1.0 )"},
                   {CFcsDiagramView::kCmdLogX, "Abscissa logarithmic"},
                   {CFcsDiagramView::kCmdLogY, "Ordinate logarithmic"},
                   {CFcsDiagramView::kCmdOnlyFitCurve, "View correlation curve"},
                   {1478, "Scaling"}};
    for (const auto& s : strings) {
      CSafeString loaded;
      loaded.LoadString(s.id);
      EXPECT_STREQ(static_cast<const char*>(loaded), s.text) << "string " << s.id;
    }
  }
  // The string exists among the module's resources, as the loop above shows, but the menu of this
  // pane does not offer it.
  EXPECT_EQ(calls[0].text.find("View correlation curve"), std::string::npos);
  EXPECT_EQ(calls[1].kind, yrel::platform::UiKind::SaveFile);
  EXPECT_EQ(calls[1].text, "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*");
  const std::string written = ReadFile(path);
  // The file holds one byte more than the text, the terminating zero. Programs that read the
  // export may meet it, so its length is part of what is checked.
  EXPECT_EQ(written, text + std::string(1, '\0'));

  // Copy: the same text on the clipboard.
  ASSERT_TRUE(pane->CopyValues());
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE block = GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  // The clipboard owns the block it returns: it is locked for reading and unlocked again, but not
  // freed. The text ends at its zero byte.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block))), text);
  GlobalUnlock(block);
  CloseClipboard();

  // A target that cannot be replaced: reported, and the old content stays.
  const std::string blocked = path + ".dir";
  // A directory at the target path, holding a file, can be neither opened for writing nor replaced
  // by a file. The export is thus made to fail without relying on access rights.
  ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
  const std::string inside = blocked + "/kept";
  { std::ofstream(inside) << "old"; }
  yrel::platform::AnswerEveryCall(IDOK);
  // BoxTexts returns the message boxes shown so far and forgets them. This first call discards the
  // older ones, so that the next one sees only the failure's box.
  BoxTexts();
  EXPECT_FALSE(pane->ExportValues(blocked.c_str()));
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(ReadFile(inside), "old");
  EXPECT_EQ(ReadFile(path), written) << "an earlier export untouched";
  // The file inside goes first, since rmdir removes only an empty directory.
  std::remove(inside.c_str());
  rmdir(blocked.c_str());
  std::remove(path.c_str());
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, WithInputOffARightClickOnlyResetsTheZoom) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
  const double full = x->GetFullMaximum();
  // The zoom is set directly on the axis by pulling the visible end down to ten times the minimum,
  // so the test needs no mouse drag.
  x->m_visibleMaximum = x->GetFullMinimum() * 10;
  pane->EnableInput(FALSE);
  yrel::platform::TakeUiCalls();
  SendMessageA(pane->GetSafeHwnd(), WM_RBUTTONDOWN, 0, MAKELPARAM(40, 40));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no menu";
  // The menu is suppressed while the reset still happens, which brings the visible end back to the
  // full maximum.
  EXPECT_DOUBLE_EQ(x->GetVisibleMaximum(), full);
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, LogFlagsFollowTheMenuAndThePane) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  ASSERT_TRUE(pane->IsXLogarithmic());
  // The command is a toggle: the axis starts logarithmic, so one call turns it off in the pane, in
  // the diagram's axis and in the stored profile.
  pane->OnMenuCommand(CFcsDiagramView::kCmdLogX);
  EXPECT_FALSE(pane->IsXLogarithmic());
  EXPECT_FALSE(pane->GetDiagram()->GetXAxis()->m_logarithmic);
  EXPECT_EQ(GetProfileLong("FcsDiagramFlags", "CorrelationLogarithmicX", 7, 0, 1), 0);
  // The normalised view: the y axis is made again with its other title,
  // and the document's other correlation panes take the mode.
  pane->OnMenuCommand(CFcsDiagramView::kCmdNormalizeBoth);
  // The axis is fetched anew here and not kept from before, because a pointer to the earlier y
  // axis would no longer be valid once the axis is made again.
  EXPECT_STREQ(pane->GetDiagram()->GetYAxis()->GetTitle(), "G ( t )      ( normalized )");
  EXPECT_EQ(document->WindowSet().GetNormalization().mode, 3);
  auto* other = MakePane<CFcsCorrelationDiagramView>();
  other->RefreshDiagram();
  // The second pane never received the command. It takes the mode from the document's window set
  // when it refreshes.
  EXPECT_EQ(other->m_normalizationMode, 3);
  other->DestroyWindow();
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, RunningRangesAreShadedAndTheMarkedRangeIsRead) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCountRateDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // The values form pairs of start and end, so six numbers make the three ranges passed below.
  // Only the first pair leads to a band: the second begins after the last point, and a start of 0
  // counts as not set.
  const double ranges[] = {0.105, 0.195, 5.0, 6.0, 0.0, 0.3};  // inside; after the last point; no start
  pane->SetMeasureRunning(TRUE, RGB(255, 0, 0), ranges, 3);
  const CDiagramCurve* first = diagram->GetXSeries(0);
  ASSERT_EQ(first->GetBandCount(), 1);
  // Points lie at 0.01 * (i + 1). The first one at or after 0.105 is point 10 at 0.11, and the end
  // 0.195 is likewise carried on to point 19 at 0.20, so the band reaches slightly past the given
  // end.
  EXPECT_EQ(first->GetBand(0)->m_first, 10);  // time 0.11
  EXPECT_EQ(first->GetBand(0)->m_last, 19);   // time 0.20
  EXPECT_EQ(first->GetBand(0)->m_fillColour, RGB(240, 240, 240));
  EXPECT_EQ(diagram->m_mouseMode, CDiagramBase::kMouseCursor1X);
  double from = -1, to = -1;
  // Both results are required. With one pointer missing the call refuses and writes nothing, not
  // even through the valid pointer, so from still holds its start value.
  EXPECT_FALSE(pane->GetMarkedRange(&from, nullptr));
  EXPECT_EQ(from, -1);
  ASSERT_TRUE(pane->GetMarkedRange(&from, &to));
  // The markers stand at points 5 and 15, and with times of 0.01 * (i + 1) these are 0.06 and
  // 0.16.
  EXPECT_DOUBLE_EQ(from, 0.06);
  EXPECT_DOUBLE_EQ(to, 0.16);
  Picture picture(pane->GetSafeHwnd());
  const int column = static_cast<int>(Column(*diagram, 0.15));
  int grey = 0;
  for (int y = diagram->GetPlotRect().top + 2; y < diagram->GetPlotRect().bottom - 2; ++y)
    grey += picture.At(column, y) == RGB(240, 240, 240);
  EXPECT_GT(grey, 20);
  // Both markers as vertical lines of their colour at channels 5 and 15.
  for (double t : {0.06, 0.16}) {
    const int x = static_cast<int>(std::lround(Column(*diagram, t)));
    int red = 0;
    for (int y = diagram->GetPlotRect().top + 2; y < diagram->GetPlotRect().bottom - 2; ++y)
      red += picture.Near(x, y, RGB(255, 0, 0), 1);
    // More than half the rows are enough, as other parts of the drawing may cover the line in
    // places. The neighbouring column counts too, because the position is rounded.
    EXPECT_GT(red, (diagram->GetPlotRect().bottom - diagram->GetPlotRect().top) / 2) << "marker at " << t;
  }
  pane->SetMeasureRunning(FALSE, RGB(255, 0, 0), nullptr, 0);
  // Ending the measurement gives the mouse back to zooming; while it ran, dragging was reserved
  // for the markers.
  EXPECT_EQ(diagram->m_mouseMode, CDiagramBase::kMouseZoom);
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, WithoutCurvesAPaneIsWhite) {
  CRuntimeClass* made = RUNTIME_CLASS(CFcsDiagramView);
  auto* base = static_cast<CFcsDiagramView*>(made->CreateObject());
  ASSERT_NE(base, nullptr);
  // This object never had a window, so it is deleted directly, unlike the panes that go with their
  // window.
  delete base;
  struct Case {
    const char* name;
    // Plain function pointers let the table hold panes of different types. The lambdas cannot
    // capture anything, so the fixture and the document are passed in as arguments.
    CFcsDiagramView* (*make)(FcsDiagramViews&, CFcsDocument*);
  } cases[] = {
      {"base", [](FcsDiagramViews& f, CFcsDocument* d) -> CFcsDiagramView* { return f.MakePane<CFcsDiagramView>(d); }},
      {"histogram", [](FcsDiagramViews& f, CFcsDocument* d) -> CFcsDiagramView* {
         return f.MakePane<CFcsCountRateHistogramDiagramView>(d);
       }},
      {"pulse distance", [](FcsDiagramViews& f, CFcsDocument* d) -> CFcsDiagramView* {
         return f.MakePane<CFcsPulseDistanceHistogramDiagramView>(d);
       }},
  };
  // A document without measurements.
  CFcsDocument* empty = root->CreateDocument();
  ASSERT_NE(empty, nullptr);
  ASSERT_TRUE(empty->OpenWindow(2, FALSE));
  for (const Case& c : cases) {
    CFcsDiagramView* pane = c.make(*this, empty);
    pane->RefreshDiagram();
    // A pane without curves may have no diagram at all or one without axes. Both are accepted, as
    // long as nothing but white is painted.
    if (pane->GetDiagram()) {
      EXPECT_EQ(pane->GetDiagram()->GetXAxis(), nullptr) << c.name;
    }
    Picture picture(pane->GetSafeHwnd());
    ASSERT_NE(picture.bits, nullptr);
    EXPECT_EQ(picture.Count(RGB(255, 255, 255)), picture.width * picture.height) << c.name;
    pane->DestroyWindow();
  }
}

// A pane narrower than the diagram's labels need: the whole diagram is
// shrunk into it, so a step at the curve's right end still shows at the
// pane's right edge instead of being cut off with the plot's right part.
TEST_F(FcsDiagramViews, APaneNarrowerThanTheDiagramsLayoutShowsTheWholeDiagram) {
  std::vector<double> g(kPoints, 1.1), tau(kPoints);
  for (int i = 0; i < kPoints; ++i) tau[i] = Tau(i);
  // The curve is flat at 1.1 apart from its last four points at 1.5. The step is thus visible only
  // if the right end of the plot is.
  for (int i = kPoints - 4; i < kPoints; ++i) g[i] = 1.5;
  ASSERT_EQ(Container().SetCorrelation(0, 0, 0, 0, 0, g.data(), tau.data(), kPoints), kPoints);
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  // The channel 1 colour (192, 192, 0), also where shrinking blends it.
  const auto yellowish = [](COLORREF c) {
    // Shrinking mixes the curve's colour with its surroundings, so an exact match would miss it.
    // Red and green more than 50 above blue still marks it, while greys, with all three equal, are
    // left out.
    return GetRValue(c) - GetBValue(c) > 50 && GetGValue(c) - GetBValue(c) > 50;
  };
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  ASSERT_NE(pane->GetDiagram(), nullptr);
  RECT needed{};
  // A null device context is enough for measuring. The result is the size the labels and the plot
  // need, which the two narrow widths have to stay below for the test to mean anything.
  ASSERT_TRUE(pane->GetDiagram()->MeasureMinimumSize(nullptr, &needed, TRUE));
  for (const int width : {kWidth, 110, 70}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(width == kWidth || width < needed.right - needed.left) << "narrower than the layout";
    ::MoveWindow(pane->GetSafeHwnd(), 0, 0, width, kHeight, TRUE);
    ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
    Picture picture(pane->GetSafeHwnd());
    ASSERT_NE(picture.bits, nullptr);
    ASSERT_EQ(picture.width, width);
    // Where the curve is high (the upper half) and where it is low.
    int highLeft = width, highRight = -1, lowRight = -1;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < width; ++x) {
        if (!yellowish(picture.At(x, y))) continue;
        if (y < picture.height / 2) highLeft = std::min(highLeft, x), highRight = std::max(highRight, x);
        else lowRight = std::max(lowRight, x);
      }
    ASSERT_GE(highRight, 0) << "the step's top is drawn";
    // If the right part had been cut off, the step would be missing or its high points would not
    // lie in the last quarter of the pane.
    EXPECT_GT(highLeft, width * 3 / 4) << "and only at the right end";
    EXPECT_GT(highRight, width * 9 / 10);
    // Two pixels of overlap are allowed, because the rising line between the low and the high
    // points covers a few columns itself.
    EXPECT_LE(lowRight, highLeft + 2) << "the low part ends where the step rises";
  }
  pane->DestroyWindow();
}

// The axes span the shown points exactly: extremes in the first, a middle
// and the last points, curves whose length leaves a rest past whole blocks
// of eight, and a NaN passed over.
TEST_F(FcsDiagramViews, TheAxesSpanTheCurvesExtremes) {
  struct Case {
    // The skipped count also sets how many points are shown, so the lengths vary between cases,
    // down to a single point with skip 63.
    int skip;  // leading points without a lag time, not shown
    int lowAt, highAt, nanAt;
  } cases[] = {
      {0, 0, kPoints - 1, -1}, {0, kPoints - 1, 0, -1}, {0, 9, 17, 40},  {3, 3, 60, -1},
      {3, kPoints - 1, 62, 5}, {5, 58, 61, 59},         {57, 63, 57, 60}, {63, 63, 63, -1},
  };
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "skip " << c.skip << " low " << c.lowAt << " high " << c.highAt);
    std::vector<double> g(kPoints), tau(kPoints);
    // The other values stay between 1.1 and 1.104, so 0.75 and 1.9 are the only extremes. An axis
    // that missed one of them would end at a visibly different value.
    for (int i = 0; i < kPoints; ++i) tau[i] = i < c.skip ? 0.0 : Tau(i), g[i] = 1.1 + 0.001 * (i % 5);
    g[c.lowAt] = 0.75, g[c.highAt] = c.highAt == c.lowAt ? 0.75 : 1.9;
    // The NaN never sits on an extreme in these cases. It must neither become a limit itself nor
    // hide the values that come after it.
    if (c.nanAt >= 0) g[c.nanAt] = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(Container().SetCorrelation(0, 0, 0, 0, 0, g.data(), tau.data(), kPoints), kPoints);
    ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
    ASSERT_TRUE(pane->RebuildDiagram(TRUE));
    const CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
    const CDiagramAxis* y = pane->GetDiagram()->GetYAxis();
    ASSERT_TRUE(x && y);
    ASSERT_FALSE(y->m_logarithmic);
    if (c.skip < kPoints - 1) {
      // Lag times left at 0 are not shown, so the x axis starts at the first point that has one.
      EXPECT_EQ(x->GetFullMinimum(), Tau(c.skip));
      EXPECT_EQ(x->GetFullMaximum(), Tau(kPoints - 1));
      EXPECT_EQ(y->GetFullMinimum(), 0.75);
      EXPECT_EQ(y->GetFullMaximum(), c.highAt == c.lowAt ? 0.75 : 1.9);
    } else {  // one point: the range widened evenly around it
      // With a single point, minimum and maximum coincide and would leave an axis of no length.
      // The range is widened, and only its middle is fixed at the value.
      EXPECT_NEAR((y->GetFullMinimum() + y->GetFullMaximum()) / 2, 0.75, 1e-12);
    }
  }
  pane->DestroyWindow();
}

// A rebuild leaves both axes as a freshly built pane has them: the whole
// range shown (a zoom undone) and the same ticks, whether the data stayed,
// grew or the pane was zoomed before.
TEST_F(FcsDiagramViews, ARebuildShowsTheWholeRangeWithTheTicksOfAFreshPane) {
  const auto ticks = [](const CDiagramAxis& axis) {
    std::vector<double> values;
    // The limit of 100 ends the loop even if an axis kept reporting ticks. The number of label
    // decimals is appended so that the comparison covers the labels' format along with the
    // positions.
    for (int i = 0; axis.HasTick(i) && i < 100; ++i) values.push_back(axis.GetTickValue(i));
    values.push_back(axis.m_labelDecimals);
    return values;
  };
  struct Step {
    bool zoom;
    // The sequence repeats the same data, zooms with unchanged data, raises the maximum, zooms
    // again and finally lowers it. An axis that kept a range or ticks from the step before would
    // differ from the fresh one.
    double high;  // the curve's largest value
  } steps[] = {{false, 1.5}, {false, 1.5}, {true, 1.5}, {false, 2.5}, {true, 2.5}, {false, 1.25}};
  std::vector<double> g(kPoints, 1.1), tau(kPoints);
  for (int i = 0; i < kPoints; ++i) tau[i] = Tau(i);
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "zoom " << step.zoom << " high " << step.high);
    g[10] = step.high;
    ASSERT_EQ(Container().SetCorrelation(0, 0, 0, 0, 0, g.data(), tau.data(), kPoints), kPoints);
    ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
    // The pane has not been built at the first step, so there may be no diagram yet. Only the
    // steps that zoom need one, and they check for it.
    CFcsDiagram* diagram = pane->GetDiagram();
    if (step.zoom) {
      ASSERT_NE(diagram, nullptr);
      ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
      // Taking the picture makes the pane paint. The plot rectangle belongs to a finished layout
      // only after that, and the corners of the drag are derived from it.
      Picture laidOut(pane->GetSafeHwnd());
      const RECT plot = diagram->GetPlotRect();
      const int x0 = (plot.left * 2 + plot.right) / 3, x1 = (plot.left + plot.right * 2) / 3;
      const int y0 = (plot.top * 2 + plot.bottom) / 3, y1 = (plot.top + plot.bottom * 2) / 3;
      SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
      SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, y1));
      SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x1, y1));
      // These two checks make sure that the drag really zoomed. Otherwise the rebuild would have
      // nothing to undo and the step would prove nothing.
      ASSERT_LT(diagram->GetYAxis()->GetVisibleMaximum(), diagram->GetYAxis()->GetFullMaximum()) << "zoomed";
      ASSERT_GT(diagram->GetXAxis()->GetVisibleMinimum(), diagram->GetXAxis()->GetFullMinimum());
    }
    ASSERT_TRUE(pane->RebuildDiagram(TRUE));
    // A new pane built from the same data is the yardstick, so the expected ranges and ticks do
    // not have to be written into the test.
    auto* fresh = MakePane<CFcsCorrelationDiagramView>();
    ASSERT_TRUE(fresh->RebuildDiagram(TRUE));
    diagram = pane->GetDiagram();
    for (int axis = 0; axis < 2; ++axis) {
      const CDiagramAxis* shown = axis ? diagram->GetYAxis() : diagram->GetXAxis();
      const CDiagramAxis* made = axis ? fresh->GetDiagram()->GetYAxis() : fresh->GetDiagram()->GetXAxis();
      ASSERT_TRUE(shown && made);
      EXPECT_EQ(shown->GetFullMinimum(), made->GetFullMinimum()) << axis;
      EXPECT_EQ(shown->GetFullMaximum(), made->GetFullMaximum()) << axis;
      EXPECT_EQ(shown->GetVisibleMinimum(), made->GetVisibleMinimum()) << axis;
      EXPECT_EQ(shown->GetVisibleMaximum(), made->GetVisibleMaximum()) << axis;
      EXPECT_EQ(ticks(*shown), ticks(*made)) << axis;
    }
    EXPECT_EQ(diagram->GetYAxis()->GetFullMaximum(), step.high);
    fresh->DestroyWindow();
  }
  pane->DestroyWindow();
}

// The rubber band of a zoom drag is drawn where the mouse went, also in a
// pane the diagram's layout is shrunk into.
TEST_F(FcsDiagramViews, TheZoomRectangleFollowsTheMouseInAShrunkPane) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  for (const int width : {kWidth, 110}) {
    SCOPED_TRACE(width);
    ::MoveWindow(pane->GetSafeHwnd(), 0, 0, width, kHeight, TRUE);
    ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
    Picture before(pane->GetSafeHwnd());
    ASSERT_NE(before.bits, nullptr);
    // The scale relates layout coordinates to pixels of the pane. It is 1 while the layout fits
    // and smaller once the diagram is shrunk into the window.
    const double scale = pane->GetDrawnScale();
    ASSERT_TRUE(width == kWidth ? scale == 1.0 : scale < 0.9) << scale;
    // Corners a third and two thirds into the plot as the pane shows it.
    const RECT plot = diagram->GetPlotRect();
    const auto shown = [scale](LONG from, LONG to, int thirds) {
      // The plot rectangle is in layout coordinates, the mouse in pane pixels. With a plot from 50
      // to 350 and a scale of 0.5, the first third lies at 0.5 * (50 + 300 / 3) = 75.
      return static_cast<int>(std::lround(scale * (from + (to - from) * thirds / 3.0)));
    };
    const POINT a{shown(plot.left, plot.right, 1), shown(plot.top, plot.bottom, 1)};
    const POINT b{shown(plot.left, plot.right, 2), shown(plot.top, plot.bottom, 2)};
    ASSERT_GT(b.x - a.x, 4);
    ASSERT_GT(b.y - a.y, 4);
    SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    // The stop half-way draws a smaller rectangle first. If it were not taken away by the next
    // move, its edges would show up as changed pixels away from the final outline.
    SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((a.x + b.x) / 2, (a.y + b.y) / 2));
    SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    Picture during(pane->GetSafeHwnd());
    ASSERT_NE(during.bits, nullptr);
    ASSERT_EQ(during.width, before.width);
    // What the drag changed: only the outline from a to b, and all of it.
    int left = during.width, right = -1, top = during.height, bottom = -1, changed = 0;
    for (int y = 0; y < during.height; ++y)
      for (int x = 0; x < during.width; ++x) {
        if (during.At(x, y) == before.At(x, y)) continue;
        ++changed;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        // The condition alone would also accept pixels on the prolonged edges. The limits compared
        // after the loop rule that out, as they have to match the corners a and b.
        const bool onEdge = std::abs(x - a.x) <= 1 || std::abs(x - b.x) <= 1 || std::abs(y - a.y) <= 1 ||
                            std::abs(y - b.y) <= 1;
        ASSERT_TRUE(onEdge) << "changed inside or outside the outline at " << x << "," << y;
      }
    ASSERT_GT(changed, 0) << "the rectangle is drawn";
    EXPECT_NEAR(left, a.x, 1);
    EXPECT_NEAR(right, b.x, 1);
    EXPECT_NEAR(top, a.y, 1);
    EXPECT_NEAR(bottom, b.y, 1);
    // The outline is about 2 * (width + height) pixels long, and three quarters of that must have
    // changed. For 100 by 60 this means at least 240 of about 320, which leaves room for pixels
    // that happen to keep their colour.
    EXPECT_GE(changed, (b.x - a.x + b.y - a.y) * 3 / 2) << "the whole outline, not a part";
    // Letting go of the button carries out the zoom. It is reset at once, so that the next width
    // starts from the whole range again.
    SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    pane->OnMenuCommand(CFcsDiagramView::kCmdResetZoom);
  }
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, LegendTextsFollowTheLetteringOptions) {
  ASSERT_TRUE(Container().SetSelected(0, 1, TRUE));
  ASSERT_TRUE(Container().SetSelected(2, 0, TRUE));
  CFcsResultTable* table = document->WindowSet().GetResultTable();
  ASSERT_NE(table, nullptr);
  CSafeString name;
  ASSERT_TRUE(Container().GetCorrelationName(2, name));
  // Rows count from 0 while the legend numbers them from 1. The number comes from the result
  // table, so the legend and the table name a measurement alike.
  const std::string number = "Number " + std::to_string(table->RowOfMeasurement(2, 0) + 1);
  // A carrier without chambers names the position, when it has one.
  std::string place;
  // The expected place is built from the data itself. A chamber is written as a row letter and a
  // column from 1, so row 0 and column 2 give "A/3"; without a chamber the sample position is
  // used, and without either the part is left out.
  if (Container().GetChamberIndex(2) < 0 || Container().GetChamberRow(2) < 0 || Container().GetChamberColumn(2) < 0) {
    if (Container().GetSamplePositionIndex(2) >= 0)
      place = ", Position " + std::to_string(Container().GetSamplePositionIndex(2) + 1);
  } else {
    place = ", Chamber " + std::string(1, static_cast<char>('A' + Container().GetChamberRow(2))) + "/" +
            std::to_string(Container().GetChamberColumn(2) + 1);
  }
  const char* keys[] = {"LetteringNumber", "LetteringCarrier", "LetteringChamber", "LetteringKinetics", "LetteringCorType"};
  struct Case {
    int on[5];
    std::string second;  // the text of the cross-correlation's curve
  } cases[] = {
      {{1, 0, 0, 0, 0}, number},
      {{0, 0, 0, 0, 0}, number},  // nothing chosen: the number
      {{0, 1, 0, 0, 0}, "Carrier 1"},
      {{0, 1, 1, 1, 0}, "Carrier 1" + place + ", Kinetics 1"},
      {{1, 0, 0, 0, 1}, number + ", " + static_cast<const char*>(name)},
  };
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  for (const Case& c : cases) {
    for (int k = 0; k < 5; ++k) WriteProfileLong("FcsCorrelation", keys[k], c.on[k]);
    // The bar has to read the keys again before the pane refreshes, or the legend would still be
    // made by the options of the previous case.
    ASSERT_TRUE(document->WindowSet().GetCorrelationBar()->InitBar());
    pane->RefreshDiagram();
    ASSERT_EQ(pane->GetLegendTexts().size(), 2u);
    EXPECT_EQ(pane->GetLegendTexts()[1], c.second);
  }
  // The last case left carrier, chamber and kinetics at 0, so these two writes bring back a legend
  // of the number alone.
  WriteProfileLong("FcsCorrelation", "LetteringNumber", 1);
  WriteProfileLong("FcsCorrelation", "LetteringCorType", 0);
  document->WindowSet().GetCorrelationBar()->InitBar();
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, AnEntryWhoseOptionsGiveNothingTakesNoCellAndTheLegendStays) {
  // A second carrier whose one autocorrelation is of a third detector,
  // which has no name.
  IFcsData* data = document->GetData();
  // This becomes data set 1, next to the fixture's set 0. Its method and array sizes are set
  // before the curve is stored in it.
  ASSERT_TRUE(data->AddDataSet(1, 1, 1, 1, 1));
  CFcsMeasureParameters method;
  ASSERT_TRUE(method.PrepareForImport(0));
  ASSERT_TRUE(method.m_correlations.SetCount(1));
  method.m_correlations.GetRecord(0)->CorrelationChannelA = 3;
  // Channel B at 0 makes the record an autocorrelation of channel A.
  method.m_correlations.GetRecord(0)->CorrelationChannelB = 0;
  ASSERT_TRUE(data->SetMeasureParameters(1, &method));
  ASSERT_TRUE(data->SetArraySizes(1, kPoints, kPoints, kPoints, kPoints));
  std::vector<double> g(kPoints), tau(kPoints);
  for (int i = 0; i < kPoints; ++i) tau[i] = Tau(i), g[i] = G(0, 0, i);
  ASSERT_EQ(data->SetCorrelation(1, 0, 0, 0, 0, g.data(), tau.data(), kPoints), kPoints);
  int unnamedRecord = -1;
  // The selection works with record numbers that run over all data sets, so the number of the new
  // set's record is looked up instead of assumed.
  ASSERT_TRUE(Container().GetGlobalIndex(unnamedRecord, 1, 0, 0, 0));
  CSafeString first, unnamed, cross;
  ASSERT_TRUE(Container().GetCorrelationName(0, first));
  Container().GetCorrelationName(unnamedRecord, unnamed);
  ASSERT_TRUE(Container().GetCorrelationName(2, cross));
  ASSERT_TRUE(unnamed.IsEmpty());
  ASSERT_TRUE(Container().SetSelected(0, 1, TRUE));
  ASSERT_TRUE(Container().SetSelected(2, 0, TRUE));
  ASSERT_TRUE(Container().SetSelected(unnamedRecord, 0, TRUE));
  const char* keys[] = {"LetteringNumber", "LetteringCarrier", "LetteringChamber", "LetteringKinetics", "LetteringCorType"};
  // Only the correlation type is left on. An entry whose type has no name then has nothing to
  // show, which is the situation under test.
  for (int k = 0; k < 5; ++k) WriteProfileLong("FcsCorrelation", keys[k], k == 4 ? 1 : 0);
  ASSERT_TRUE(document->WindowSet().GetCorrelationBar()->InitBar());
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  // The empty text keeps its place in the list, so texts and curves still match by index. Only the
  // drawn legend passes over it.
  const std::vector<std::string> expected = {static_cast<const char*>(first), static_cast<const char*>(cross), ""};
  EXPECT_EQ(pane->GetLegendTexts(), expected);
  SIZE needed{};
  RECT rest{};
  // Without a device context the legend is only laid out: needed receives its size, rest the area
  // left for the diagram, and the pane remembers columns and rows.
  ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 4000, 300}, &needed, &rest, -1)) << "two texts make a legend";
  EXPECT_EQ(pane->GetLegendColumns(), 2) << "the entry without text takes no cell";
  EXPECT_EQ(pane->GetLegendRows(), 1);
  // Two cells of the wider text and its sample.
  HDC screen = GetDC(nullptr);
  HDC measure = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  // The widths have to be measured in the font the legend uses, or the size calculated below would
  // not match the layout.
  HFONT font = CreateFontByName("MS Sans Serif", -8);
  HGDIOBJ old = SelectObject(measure, font);
  SIZE a{}, b{};
  GetTextExtentPoint32A(measure, first, static_cast<int>(std::strlen(first)), &a);
  GetTextExtentPoint32A(measure, cross, static_cast<int>(std::strlen(cross)), &b);
  SelectObject(measure, old);
  DeleteObject(font);
  DeleteDC(measure);
  RECT sample{};
  CDiagramBase::GetLegendSampleSize(&sample, 1.0);
  // A cell holds the widest text, the line sample and a gap of 20. The gap after the last column
  // is not counted: with a text of 80 and a sample of 30 the cell is 130 and two of them need 240.
  const int cell = std::max(a.cx, b.cx) + (sample.right - sample.left) + 20;
  EXPECT_EQ(needed.cx, 2 * cell - 20);
  EXPECT_EQ(rest.bottom, 300 - needed.cy);
  WriteProfileLong("FcsCorrelation", "LetteringNumber", 1);
  WriteProfileLong("FcsCorrelation", "LetteringCorType", 0);
  document->WindowSet().GetCorrelationBar()->InitBar();
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, TheLegendTakesAsManyColumnsAsTheWidthHolds) {
  // Starting at -1 includes the average, so record 1 contributes its three repeats and one more
  // curve.
  for (int r = -1; r < kRepeats; ++r) ASSERT_TRUE(Container().SetSelected(1, r, TRUE));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  ASSERT_EQ(pane->GetLegendTexts().size(), 4u);  // three repeats and the average
  SIZE wide{};
  ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 4000, 300}, &wide, nullptr, -1));
  EXPECT_EQ(pane->GetLegendColumns(), 4);
  EXPECT_EQ(pane->GetLegendRows(), 1);
  // The needed width is four cells less the last gap of 20. Adding the 20 back and dividing by 4
  // recovers the width of a cell without measuring any text.
  const int cell = (wide.cx + 20) / 4;
  struct Case {
    int width, columns, rows;
  } cases[] = {{3 * cell - 20, 3, 2}, {2 * cell - 20, 2, 2}, {2 * cell - 21, 1, 4}, {5, 1, 4}};
  for (const Case& c : cases) {
    SIZE needed{};
    RECT rest{};
    ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, c.width, 300}, &needed, &rest, -1));
    EXPECT_EQ(pane->GetLegendColumns(), c.columns) << c.width;
    EXPECT_EQ(pane->GetLegendRows(), c.rows) << c.width;
    EXPECT_EQ(needed.cx, c.columns * cell - 20);
    EXPECT_EQ(needed.cy, c.rows * wide.cy);
    EXPECT_EQ(rest.bottom, 300 - needed.cy) << "the diagram keeps what is above the legend";
  }
  // In the window: the legend's samples below the plot.
  Picture picture(pane->GetSafeHwnd());
  const int plotBottom = pane->GetDiagram()->GetPlotRect().bottom;
  int samples = 0;
  // The search starts below the plot, so the curves of the same colour inside it are not counted
  // as legend samples.
  for (int y = plotBottom + 1; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) samples += picture.At(x, y) == RGB(0, 192, 192);
  EXPECT_GT(samples, 10) << "channel 2's first curve sampled in the legend";
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, TheFitLimitRestrictionNarrowsOnlyTheAxes) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  ASSERT_TRUE(Container().SetSkipStart(0, 0, 10));
  ASSERT_TRUE(Container().SetSkipEnd(0, 0, 30));
  // The profile is written before the pane is made, because a pane reads this setting when it is
  // new and not at each rebuild.
  WriteProfileLong("FcsDiagramFlags", "StartWithLowerFitLimit", 1);
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMinimum(), Tau(10));
  // The end limit is exclusive: limits 10 and 30 show the points 10 to 29.
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMaximum(), Tau(29));
  EXPECT_EQ(diagram->GetYSeries(0)->GetCount(), kPoints) << "the curve keeps all points";
  // The command toggles the restriction off and stores that in the profile, and the axes go back
  // to the whole curve without a separate refresh.
  pane->OnMenuCommand(CFcsDiagramView::kCmdRestrictToFitLimits);
  EXPECT_EQ(GetProfileLong("FcsDiagramFlags", "StartWithLowerFitLimit", 7, 0, 1), 0);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMinimum(), Tau(0));
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMaximum(), Tau(kPoints - 1));
  // Equal limits: the trackers see no point and the axes stay as they were.
  ASSERT_TRUE(Container().SetSkipEnd(0, 0, 10));
  // This turns the restriction on again, now with limits 10 and 10, which contain no point. The
  // axes keep their last range instead of collapsing, and the curve stays visible.
  pane->OnMenuCommand(CFcsDiagramView::kCmdRestrictToFitLimits);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMinimum(), Tau(0));
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMaximum(), Tau(kPoints - 1));
  EXPECT_TRUE(diagram->GetYSeries(0)->IsVisible());
  WriteProfileLong("FcsDiagramFlags", "StartWithLowerFitLimit", 0);
  pane->DestroyWindow();
}

// The restriction chosen in one pane reaches another at its next rebuild,
// both ways, though neither reads the profile at every rebuild.
TEST_F(FcsDiagramViews, AFitLimitChoiceOfOnePaneIsSeenByAnotherAtItsNextRebuild) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  ASSERT_TRUE(Container().SetSkipStart(0, 0, 10));
  ASSERT_TRUE(Container().SetSkipEnd(0, 0, 30));
  auto* chooser = MakePane<CFcsCorrelationDiagramView>();
  auto* other = MakePane<CFcsCorrelationDiagramView>();
  const auto range = [&] {
    const CDiagramAxis* x = other->GetDiagram() ? other->GetDiagram()->GetXAxis() : nullptr;
    // The pair of -1 stands for a pane that has no x axis yet and cannot equal a range of lag
    // times.
    return x ? std::make_pair(x->GetFullMinimum(), x->GetFullMaximum()) : std::make_pair(-1.0, -1.0);
  };
  ASSERT_TRUE(other->RebuildDiagram(TRUE));
  // The second rebuild puts the pane past its first reading of the setting, so the change made
  // below has to reach it some other way than through a first look at the profile.
  ASSERT_TRUE(other->RebuildDiagram(TRUE));
  EXPECT_EQ(range(), std::make_pair(Tau(0), Tau(kPoints - 1)));
  for (const bool restricted : {true, false}) {
    SCOPED_TRACE(restricted ? "restricted" : "whole range");
    chooser->OnMenuCommand(CFcsDiagramView::kCmdRestrictToFitLimits);
    ASSERT_EQ(GetProfileLong("FcsDiagramFlags", "StartWithLowerFitLimit", 7, 0, 1), restricted ? 1 : 0);
    // The other pane is not told about the command. It keeps its old range until it is rebuilt, so
    // the comparison comes after this call.
    ASSERT_TRUE(other->RebuildDiagram(TRUE));
    EXPECT_EQ(range(), restricted ? std::make_pair(Tau(10), Tau(29)) : std::make_pair(Tau(0), Tau(kPoints - 1)));
  }
  // A pane made after a direct write of the profile reads it.
  WriteProfileLong("FcsDiagramFlags", "StartWithLowerFitLimit", 1);
  auto* later = MakePane<CFcsCorrelationDiagramView>();
  ASSERT_TRUE(later->RebuildDiagram(TRUE));
  EXPECT_DOUBLE_EQ(later->GetDiagram()->GetXAxis()->GetFullMinimum(), Tau(10));
  WriteProfileLong("FcsDiagramFlags", "StartWithLowerFitLimit", 0);
  for (CFcsDiagramView* pane : {chooser, other, later}) pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, APictureIsTheDiagramAtItsScaleOrWhite) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  BITMAPINFO info{};
  // A negative height makes the bitmap's rows run from the top down, and 32 bits per pixel need no
  // padding at the row ends.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 600, -400, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const auto count = [&](COLORREF colour) {
    int n = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x) n += GetPixel(dc, x, y) == colour;
    return n;
  };
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  // The bitmap is blackened first, so the white found below must have been painted by the pane and
  // cannot be left over.
  PatBlt(dc, 0, 0, 600, 400, BLACKNESS);
  ASSERT_TRUE(pane->DrawPicture(dc, 0, 0, 600, 400, 1.0, 1.0));
  EXPECT_EQ(count(RGB(255, 255, 255)), 600 * 400) << "no diagram yet";
  RECT preferred{};
  ASSERT_TRUE(pane->GetPreferredSize(preferred));
  // Without a diagram the pane still names a size, 240 by 180. Once there are curves, the size
  // only has to be positive here.
  EXPECT_EQ(preferred.right, 240);
  EXPECT_EQ(preferred.bottom, 180);
  ASSERT_TRUE(Container().SetCurrentCorrelation(1, 2));
  pane->RefreshDiagram();
  ASSERT_TRUE(pane->DrawPicture(dc, 0, 0, 600, 400, 1.0, 1.0));
  EXPECT_GT(count(RGB(0, 192, 192)), 100) << "channel 2's curve";
  ASSERT_TRUE(pane->GetPreferredSize(preferred));
  EXPECT_GT(preferred.right, 0);
  EXPECT_GT(preferred.bottom, 0);
  // The former bitmap is selected back before the new one is deleted, as a bitmap must not be
  // deleted while a context holds it.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  pane->DestroyWindow();
}

TEST_F(FcsDiagramViews, NormalisedCurvesAndTheirMarkersAreSharedThroughTheDocument) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<CFcsCorrelationDiagramView>();
  pane->RefreshDiagram();
  pane->OnMenuCommand(CFcsDiagramView::kCmdNormalizeFirst);
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  const CDiagramCurve* y = diagram->GetYSeries(0);
  // Scaled to 2.0 at the first marker (channel 1, the mean of 0 to 2).
  EXPECT_NEAR((y->GetValue(0) + y->GetValue(1) + y->GetValue(2)) / 3.0, 2.0, 1e-12);
  const double scale = 1.0 / ((G(0, 0, 0) + G(0, 0, 1) + G(0, 0, 2)) / 3.0 - 1.0);
  // The curve is stretched around 1.0 so that the mean M at the marker becomes 2.0: scale = 1 / (M
  // - 1). With M = 1.5 the scale is 2, and a point at 1.25 moves to 2 * 0.25 + 1 = 1.5.
  EXPECT_NEAR(y->GetValue(40), scale * (G(0, 0, 40) - 1.0) + 1.0, 1e-12);
  EXPECT_TRUE(diagram->m_cursor1XLine);
  EXPECT_FALSE(diagram->m_cursor2XLine);

  // Both markers; the second dragged from channel 20 to about channel 40.
  pane->OnMenuCommand(CFcsDiagramView::kCmdNormalizeBoth);
  Picture laidOut(pane->GetSafeHwnd());  // painted: the plot rectangle is known
  // The second marker starts at channel 20, so the press has to land on its column. A press
  // elsewhere would not take hold of it.
  const int from = static_cast<int>(std::lround(Column(*diagram, Tau(20))));
  const int to = static_cast<int>(std::lround(Column(*diagram, Tau(40))));
  const int row = (diagram->GetPlotRect().top + diagram->GetPlotRect().bottom) / 2;
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, row));
  SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, row));
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(to, row));
  const CFcsViewManager::Normalization& shared = document->WindowSet().GetNormalization();
  EXPECT_EQ(shared.mode, 3);
  EXPECT_EQ(shared.firstMarker, 1);
  // Dragging works in whole pixels, so the channel reached may be one off. The checks that follow
  // use the stored marker and not the intended 40.
  EXPECT_NEAR(shared.secondMarker, 40, 1);
  EXPECT_EQ(pane->m_secondMarker, shared.secondMarker);
  // With both markers on, the curve is also moved so that it is exactly 1.0 at the second marker,
  // whichever channel the drag ended on.
  EXPECT_NEAR(diagram->GetYSeries(0)->GetValue(shared.secondMarker), 1.0, 1e-12) << "shifted to 1.0 there";
  pane->OnMenuCommand(CFcsDiagramView::kCmdNormalizeOff);
  EXPECT_EQ(document->WindowSet().GetNormalization().mode, 0);
  EXPECT_EQ(diagram->m_mouseMode, CDiagramBase::kMouseZoom);
  pane->DestroyWindow();
}

// A pane that cannot make its axes: the rebuild fails.
class AxislessPane : public MarkedPane {
 public:
  // The curve data still comes from MarkedPane, so the rebuild fails only after it has fetched the
  // arrays, at the point where the axes are made.
  CDiagramAxis* CreateXAxis(double, double) override { return nullptr; }
};

TEST_F(FcsDiagramViews, AFailedRebuildIsReportedUnlessSilentAndLeavesAWhitePane) {
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
  auto* pane = MakePane<AxislessPane>();
  pane->marks = {0, 0, 0};
  BoxTexts();
  // TRUE asks for silence: the failure is only returned. With FALSE the same failure also shows
  // the message box checked below.
  EXPECT_FALSE(pane->RebuildDiagram(TRUE));
  EXPECT_TRUE(BoxTexts().empty());
  // A failed rebuild leaves no half-made diagram behind, so code that uses GetDiagram has to
  // expect null.
  EXPECT_EQ(pane->GetDiagram(), nullptr);
  EXPECT_FALSE(pane->RebuildDiagram(FALSE));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"System is low on memory."});
  ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
  Picture picture(pane->GetSafeHwnd());
  EXPECT_EQ(picture.Count(RGB(255, 255, 255)), picture.width * picture.height);
  std::string text;
  EXPECT_FALSE(pane->GetValuesText(text));
  pane->DestroyWindow();
}

// The result table below the diagrams: its text, copied and saved the same way.
TEST_F(FcsDiagramViews, TheResultTableIsCopiedAndSavedWithTheMeasurementName) {
  auto* view = dynamic_cast<CFcsCorrelationView*>(document->WindowSet().GetView(2));
  ASSERT_NE(view, nullptr);
  CFcsTableView* table = view->GetTablePane();
  ASSERT_NE(table, nullptr);
  CSafeString model;
  ASSERT_TRUE(table->GetTableText(model));
  ASSERT_GT(std::strlen(model), 0u);
  // The copied and saved text is the table's own text with the measurement's name on a line before
  // it.
  const std::string named = std::string("Rhodamine\r\n") + static_cast<const char*>(model);
  std::string text;
  ASSERT_TRUE(table->GetNamedTableText(text));
  EXPECT_EQ(text, named);

  const std::string path = "/dev/shm/fcs_result_table_" + std::to_string(getpid()) + ".txt";
  { std::ofstream(path) << "an older table that is longer than nothing"; }
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // OK goes to the save dialog and Yes to any other question, so a prompt about the existing
    // file is answered in favour of replacing it.
    answer.result = call.kind == yrel::platform::UiKind::SaveFile ? IDOK : IDYES;  // yes: overwrite
    answer.text = path;
    return answer;
  });
  yrel::platform::TakeUiCalls();
  SendMessageA(table->GetSafeHwnd(), WM_COMMAND, CFcsTableView::kSaveTableCommand, 0);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::SaveFile);
  EXPECT_NE(calls[0].style & OFN_OVERWRITEPROMPT, 0u);
  // Unlike the diagram's export, this file ends without a zero byte, so it equals the text
  // exactly. The older content must be gone as well.
  EXPECT_EQ(ReadFile(path), named) << "replaced whole, and no byte more";

  SendMessageA(table->GetSafeHwnd(), WM_COMMAND, CFcsTableView::kCopyTableCommand, 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE block = GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block))), named);
  GlobalUnlock(block);
  CloseClipboard();

  std::remove(path.c_str());
}

// Keys move the current row; Shift extends the selection from where it
// started, Shift+F8 lets Space toggle single rows.
TEST_F(FcsDiagramViews, TheResultTableSelectsRowsByKeyboard) {
  auto* view = dynamic_cast<CFcsCorrelationView*>(document->WindowSet().GetView(2));
  ASSERT_NE(view, nullptr);
  CFcsTableView* pane = view->GetTablePane();
  ASSERT_NE(pane, nullptr);
  CFcsResultTable* table = pane->GetTable();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetSource(), nullptr);
  IFcsData& data = *table->GetSource();  // the document's data access
  ASSERT_EQ(table->GetShownRowCount(), 12) << "three records of three repeats and their averages";
  HWND window = pane->GetSafeHwnd();
  auto press = [&](int key, bool down = true) {
    // The injected key is delivered through the message queue, so the queue is emptied before the
    // helper returns. Without that, the checks after a step could run ahead of the pane.
    yrel::platform::InjectKey(down ? WM_KEYDOWN : WM_KEYUP, key, window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  };
  auto selected = [&]() {
    std::vector<int> rows;
    int m = -1, r = -1;
    for (int row = 0; row < table->GetShownRowCount(); ++row)
      if (table->GetRowMeasurement(table->GetDataRow(row), &m, &r) && data.GetSelected(m, r)) rows.push_back(row);
    return rows;
  };
  auto currentIsRow = [&](int row) {
    // The start values differ between the two pairs, so a lookup that left them untouched could
    // not look like a match.
    int m = -1, r = -1, g = -2, repeat = -2;
    return table->GetRowMeasurement(table->GetDataRow(row), &m, &r) && data.GetCurrentCorrelation(g, repeat) &&
           g == m && repeat == r;
  };
  pane->SetCurrentRow(3);
  ASSERT_TRUE(currentIsRow(3));

  struct Step {
    const char* what;
    std::vector<int> keys;  // pressed in turn (Shift, Ctrl held while listed first)
    // The extended selection starts at the row that was current before, here row 3. Letting go of
    // Shift between the first two steps does not move that start, so Up shrinks the range from 3
    // to 5 down to 3 to 4.
    int current;
    std::vector<int> selected;
  };
  const Step steps[] = {
      {"Shift+Down twice from row 3", {VK_SHIFT, VK_DOWN, VK_DOWN}, 5, {3, 4, 5}},
      {"Shift+Up shrinks from the same anchor", {VK_SHIFT, VK_UP}, 4, {3, 4}},
      {"Down alone drops the selection", {VK_DOWN}, 5, {}},
      {"Ctrl+End goes to the last row", {VK_CONTROL, VK_END}, 11, {}},
      {"Ctrl+Home goes to the first row", {VK_CONTROL, VK_HOME}, 0, {}},
      {"Shift+F8 selects the current row", {VK_SHIFT, VK_F8}, 0, {0}},
      {"in add mode Down keeps the selection", {VK_DOWN, VK_DOWN}, 2, {0}},
      {"and Space toggles the current row", {VK_SPACE}, 2, {0, 2}},
      {"Space again takes it out", {VK_SPACE}, 2, {0}},
  };
  for (const Step& step : steps) {
    std::vector<int> held;
    for (int key : step.keys) {
      press(key);
      // Shift and Ctrl stay down until the other keys of the step are done; those are released
      // right after their press.
      if (key == VK_SHIFT || key == VK_CONTROL) held.push_back(key);
      else press(key, false);
    }
    for (int key : held) press(key, false);
    EXPECT_EQ(table->GetCurrentRow(), step.current) << step.what;
    EXPECT_TRUE(currentIsRow(step.current)) << step.what << ": the data's current entry follows";
    EXPECT_EQ(selected(), step.selected) << step.what;
  }
  EXPECT_TRUE(pane->IsAddMode());
  // Shift is pressed before F8 and released after it, because F8 alone is not the command.
  press(VK_SHIFT), press(VK_F8), press(VK_F8, false), press(VK_SHIFT, false);
  EXPECT_FALSE(pane->IsAddMode()) << "Shift+F8 again ends it";
}

// A box per row on the page, ticked while its entry counts; a click
// excludes the entry, and with unused rows hidden its row goes at once.
TEST_F(FcsDiagramViews, TheResultTableCheckBoxesIncludeAndExcludeEntries) {
  auto* view = dynamic_cast<CFcsCorrelationView*>(document->WindowSet().GetView(2));
  ASSERT_NE(view, nullptr);
  CFcsTableView* pane = view->GetTablePane();
  ASSERT_NE(pane, nullptr);
  CFcsResultTable* table = pane->GetTable();
  ASSERT_NE(table, nullptr);
  IFcsData& data = *table->GetSource();
  auto entry = [&](int displayRow) {
    int m = -1, r = -1;
    EXPECT_TRUE(table->GetRowMeasurement(table->GetDataRow(displayRow), &m, &r));
    return std::pair<int, int>(m, r);
  };
  // The entries are noted while all rows are shown. Later checks use them, since display rows
  // change their meaning once a row is hidden.
  const auto rowOne = entry(1), rowTwo = entry(2), rowThree = entry(3);
  ASSERT_TRUE(data.SetExcluded(rowOne.first, rowOne.second, TRUE));
  ASSERT_TRUE(pane->RebuildTable());
  const int page = table->GetRowsPerPage();
  ASSERT_GE(page, 4);
  ASSERT_GE(pane->GetCheckBoxes().GetCount(), std::min(page, 12));
  auto ticks = [&]() {
    std::string marks;
    for (int i = 0; i < std::min(4, pane->GetCheckBoxes().GetCount()); ++i) {
      HWND box = pane->GetCheckBoxes().GetButton(i)->GetSafeHwnd();
      // The marks read x for a ticked box, o for an empty one and - for a box that is missing or
      // hidden, so one short string describes the first four rows.
      marks += !box || !IsWindowVisible(box) ? '-' : SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 'x' : 'o';
    }
    return marks;
  };
  EXPECT_EQ(ticks(), "xoxx") << "the entry of the second row is excluded";
  HWND second = pane->GetCheckBoxes().GetButton(1)->GetSafeHwnd();
  RECT box{};
  GetWindowRect(second, &box);
  EXPECT_EQ(box.bottom - box.top, table->GetRowHeight()) << "square boxes of the row height";
  EXPECT_EQ(box.right - box.left, table->GetRowHeight());

  // BM_CLICK makes the button behave as if the user had clicked it, so its parent is notified and
  // the data changes. Setting the check state directly would only alter the box.
  SendMessageA(second, BM_CLICK, 0, 0);
  EXPECT_FALSE(data.GetExcluded(rowOne.first, rowOne.second)) << "ticked again: included";
  EXPECT_EQ(ticks(), "xxxx");
  EXPECT_EQ(table->GetShownRowCount(), 12);

  table->SetHideUnusedRows(TRUE);
  // Hiding is already switched on at this point, so unticking the third box excludes its entry and
  // removes the row in the same step: 12 rows become 11.
  SendMessageA(pane->GetCheckBoxes().GetButton(2)->GetSafeHwnd(), BM_CLICK, 0, 0);
  EXPECT_TRUE(data.GetExcluded(rowTwo.first, rowTwo.second));
  EXPECT_EQ(table->GetShownRowCount(), 11) << "its row is hidden at once";
  EXPECT_EQ(entry(2), rowThree) << "the next row moved up into its place";
  EXPECT_EQ(ticks(), "xxxx");
}

// The table bar's boxes: a column goes from the text, the outlier column
// stays hidden, and hiding unused rows keeps the current entry current.
TEST_F(FcsDiagramViews, TheResultTableFollowsTheTableBar) {
  auto* view = dynamic_cast<CFcsCorrelationView*>(document->WindowSet().GetView(2));
  ASSERT_NE(view, nullptr);
  CFcsTableView* pane = view->GetTablePane();
  ASSERT_NE(pane, nullptr);
  CFcsResultTable* table = pane->GetTable();
  CFcsTableDialogBar* bar = document->WindowSet().GetTableBar();
  ASSERT_TRUE(table && bar);
  IFcsData& data = *table->GetSource();
  // The bar's setting as it keeps it, then its command to the pane.
  auto apply = [&](const char* key, long value, UINT command) {
    // The three steps build on one another: the profile holds the value, InitBar loads it into the
    // bar, and the command makes the pane ask the bar again.
    WriteProfileLong("FcsTableColumns", key, value);
    ASSERT_TRUE(bar->InitBar());
    SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, command, 0);
  };
  auto header = [&]() {
    CSafeString text;
    EXPECT_TRUE(pane->GetTableText(text));
    const std::string all = static_cast<const char*>(text);
    // Only the first line of the table's text is kept, as the column titles stand there.
    return all.substr(0, all.find("\r\n"));
  };
  ASSERT_NE(header().find("Date"), std::string::npos);
  apply("ColumnDate", 0, kFcsCmdColumnFlags);
  EXPECT_FALSE(table->GetColumn(kResultDate)->shown);
  EXPECT_EQ(header().find("Date"), std::string::npos) << header();
  EXPECT_TRUE(table->GetColumn(kResultNumber)->shown);
  EXPECT_FALSE(table->GetColumn(kResultOutliers)->shown);
  apply("ColumnDate", 1, kFcsCmdColumnFlags);
  EXPECT_NE(header().find("Date"), std::string::npos);

  int m = -1, r = -1;
  ASSERT_TRUE(table->GetRowMeasurement(table->GetDataRow(1), &m, &r));
  ASSERT_TRUE(data.SetExcluded(m, r, TRUE));
  pane->SetCurrentRow(6);
  int g = -1, repeat = -1;
  // The current entry is remembered by measurement and repeat, which stay the same while its row
  // number changes.
  ASSERT_TRUE(data.GetCurrentCorrelation(g, repeat));
  apply("HideUnusedRows", 1, kFcsCmdHideUnusedRows);
  EXPECT_EQ(table->GetShownRowCount(), 11);
  // Row 1 lies above the current row and is hidden, so row 6 becomes row 5 while the entry stays
  // the same. Showing the row again brings the number back to 6.
  EXPECT_EQ(table->GetCurrentRow(), 5) << "the current entry moved up with its row";
  int m2 = -1, r2 = -1;
  ASSERT_TRUE(table->GetRowMeasurement(table->GetDataRow(table->GetCurrentRow()), &m2, &r2));
  EXPECT_EQ(std::make_pair(m2, r2), std::make_pair(g, repeat));
  apply("HideUnusedRows", 0, kFcsCmdHideUnusedRows);
  EXPECT_EQ(table->GetShownRowCount(), 12);
  EXPECT_EQ(table->GetCurrentRow(), 6);

  // The current entry excluded elsewhere: its row is formatted again and,
  // with unused rows hidden, goes.
  apply("HideUnusedRows", 1, kFcsCmdHideUnusedRows);
  ASSERT_TRUE(data.SetExcluded(g, repeat, TRUE));
  const int row = table->RowOfMeasurement(g, repeat);
  // The row is marked as formatted by hand, so that finding the mark cleared afterwards proves the
  // command did it.
  ASSERT_TRUE(table->SetRowFormatted(row, 1));
  SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, CFcsTableView::kUpdateCurrentRowCommand, 0);
  EXPECT_FALSE(table->IsRowFormatted(row));
  // Two of the 12 rows are now excluded and hidden, the one from before and the current entry.
  // Including the current one again brings back 11.
  EXPECT_EQ(table->GetShownRowCount(), 10);
  ASSERT_TRUE(data.SetExcluded(g, repeat, FALSE));
  SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, CFcsTableView::kUpdateCurrentRowCommand, 0);
  EXPECT_EQ(table->GetShownRowCount(), 11);
  apply("HideUnusedRows", 0, kFcsCmdHideUnusedRows);
}

// Presses on rows: a plain one only moves the current row, Ctrl toggles
// single rows, Shift selects from where the range started.
TEST_F(FcsDiagramViews, TheResultTableSelectsRowsByMouse) {
  auto* view = dynamic_cast<CFcsCorrelationView*>(document->WindowSet().GetView(2));
  ASSERT_NE(view, nullptr);
  CFcsTableView* pane = view->GetTablePane();
  ASSERT_NE(pane, nullptr);
  CFcsResultTable* table = pane->GetTable();
  ASSERT_NE(table, nullptr);
  IFcsData& data = *table->GetSource();
  // The table is a quarter of the view: made tall enough for the presses.
  RECT area{};
  ::GetClientRect(pane->GetSafeHwnd(), &area);
  ::MoveWindow(pane->GetSafeHwnd(), 0, 0, area.right,
               table->GetHeadingHeight() + 10 * table->GetRowHeight() + GetSystemMetrics(SM_CYHSCROLL), TRUE);
  ASSERT_GE(table->GetRowsPerPage(), 7);
  const int strip = table->GetRowHeight();  // the check boxes' column
  // The press has to fall on the table itself, to the right of the check boxes, and the loop moves
  // it away from column borders. The table counts its x from the end of that strip, hence x -
  // strip.
  int x = strip + 3;
  while (table->IsNearColumnBorder(x - strip)) ++x;
  {
    Picture picture(pane->GetSafeHwnd());
    ASSERT_GT(picture.width, strip);
    EXPECT_EQ(picture.At(strip / 2, table->GetHeadingHeight() / 2), GetSysColor(COLOR_BTNFACE)) << "the strip above the boxes";
  }
  auto press = [&](int row, WPARAM keys) {
    // The presses aim at the middle of a row, below the heading, so rounding cannot move them to a
    // neighbour.
    const int y = table->GetHeadingHeight() + row * table->GetRowHeight() + table->GetRowHeight() / 2;
    SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, keys, MAKELPARAM(x, y));
  };
  auto selected = [&]() {
    std::vector<int> rows;
    int m = -1, r = -1;
    for (int row = 0; row < table->GetShownRowCount(); ++row)
      if (table->GetRowMeasurement(table->GetDataRow(row), &m, &r) && data.GetSelected(m, r)) rows.push_back(row);
    return rows;
  };
  struct Step {
    const char* what;
    int row;
    WPARAM keys;
    int current;
    std::vector<int> selected;
  };
  // The Ctrl press on row 1 deselects it but also makes it current, so the Shift press on row 5
  // selects 1 to 5. The next Shift press keeps row 1 as its start and shrinks the range to 1 and
  // 2.
  const Step steps[] = {
      {"a plain press moves the current row", 1, 0, 1, {}},
      {"Ctrl with nothing selected takes the current row too", 3, MK_CONTROL, 3, {1, 3}},
      {"Ctrl on a selected row deselects only that row", 1, MK_CONTROL, 1, {3}},
      {"Shift selects from the current row to the press", 5, MK_SHIFT, 5, {1, 2, 3, 4, 5}},
      {"Shift again keeps the same start", 2, MK_SHIFT, 2, {1, 2}},
      {"a plain press drops the selection", 6, 0, 6, {}},
  };
  for (const Step& step : steps) {
    press(step.row, step.keys);
    EXPECT_EQ(table->GetCurrentRow(), step.current) << step.what;
    int m = -1, r = -1, g = -2, repeat = -2;
    ASSERT_TRUE(table->GetRowMeasurement(table->GetDataRow(step.current), &m, &r));
    ASSERT_TRUE(data.GetCurrentCorrelation(g, repeat));
    // The table's current row and the data's current entry are kept in step, so that the diagrams
    // show the row that was pressed.
    EXPECT_EQ(std::make_pair(g, repeat), std::make_pair(m, r)) << step.what << ": the data's current entry";
    EXPECT_EQ(selected(), step.selected) << step.what;
  }
}

TEST_F(FcsDiagramViews, ThePaneCreatorsMakeTheseDiagramsOnTheDocument) {
  // The creators get their panes from makers that are registered here, so this call has to come
  // before the first create.
  RegisterFcsViews();
  ASSERT_TRUE(Container().SetCurrentCorrelation(2, 0));
  struct Case {
    // The names of the two histogram creators do not follow the classes they make:
    // CreateCountRateHistogramPane gives the pulse distance pane and
    // CreatePulseDensityHistogramPane the count-rate histogram.
    BOOL (*create)(CView*&, CWnd*, CCreateContext*);
    bool (*is)(CView*);
    int curves;  // y series after a refresh: traces and marks, one curve, no histogram values
  } cases[] = {
      {CreateCountRatePane, [](CView* v) { return dynamic_cast<CFcsCountRateDiagramView*>(v) != nullptr; }, 4},
      {CreateCorrelationPane, [](CView* v) { return dynamic_cast<CFcsCorrelationDiagramView*>(v) != nullptr; }, 1},
      {CreateCountRateHistogramPane,
       [](CView* v) { return dynamic_cast<CFcsPulseDistanceHistogramDiagramView*>(v) != nullptr; }, 2},
      {CreatePulseDensityHistogramPane,
       [](CView* v) { return dynamic_cast<CFcsCountRateHistogramDiagramView*>(v) != nullptr; }, 2},
  };
  CCreateContext context;
  context.m_pCurrentDoc = document;
  for (const Case& c : cases) {
    CView* made = nullptr;
    ASSERT_TRUE(c.create(made, &parent, &context));
    EXPECT_TRUE(c.is(made));
    auto* pane = dynamic_cast<CFcsDiagramView*>(made);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetViewManager(), &document->WindowSet()) << "reached through the document";
    pane->RefreshDiagram();
    ASSERT_NE(pane->GetDiagram(), nullptr);
    // The cross-correlation chosen above has two channels, which gives the count-rate pane two
    // traces and two marks, four series in all. The correlation pane has a single curve.
    EXPECT_EQ(pane->GetDiagram()->GetYSeriesCount(), c.curves);
    made->DestroyWindow();
  }
  // The correlation pane is the one with a run-time class of its own.
  EXPECT_STREQ(RUNTIME_CLASS(CFcsCorrelationDiagramView)->m_lpszClassName, "CFcsCorrelationDiagramView");
  CFcsCountRateDiagramView countRate;
  // The count-rate pane reports the run-time class of its base, so GetRuntimeClass cannot tell it
  // from other panes. That is why the table above uses dynamic_cast.
  EXPECT_EQ(countRate.GetRuntimeClass(), RUNTIME_CLASS(CFcsDiagramView));
  // The makers outlive this test, so the four slots are emptied again and later tests do not find
  // them set.
  for (int pane = 0; pane < 4; ++pane) SetFcsDiagramPaneMaker(pane, nullptr);
}

}  // namespace
}  // namespace FcsDiagramViewTests
