// The point-scan diagram pane on point scans of known samples: its series
// and axes in both diagram modes, the event markers by kind, the channel
// styles with symbols, a time window that follows the growing scan until
// the user scrolls back, the scroll bar of the last pane only, and the
// curves' pixels reaching the newest time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/PointScanDiagramView.h"
#include "dataserver/views/analysis/tests/PaneHostTest.h"
#include "platform/win/WinUser.h"

namespace point_scan_diagram_view_test {

// Open fills the store before it creates the pane; the tests then change fill level, settings or
// events and call BuildDiagram again to see the effect. All lines are written up front, so a
// growing scan is played by SetFillLevel alone.
class PointScanDiagramViewTest : public PaneHostTest {
 protected:
  // `lines` lines of `samples` samples, 0.5 s per line; all of them allocated, `fill` received.
  void Open(int samples, int lines, const std::vector<COLORREF>& colours, PointScanDiagramSettings settings = {},
            int fill = -1) {
    // One entry per channel: the number of colours decides how many channels the store gets.
    const std::vector<int> types(colours.size(), kImageType8Bit);
    ASSERT_TRUE(store_->Allocate(static_cast<int>(colours.size()), lines, 1, 1, samples, types.data(), 0, nullptr));
    for (int c = 0; c < static_cast<int>(colours.size()); ++c)
      for (int t = 0; t < lines; ++t) {
        // A channel holds one constant value: 40, 100 and 160 for the first three. From the fifth
        // on the cast wraps (280 becomes 24), so sample checks belong on the first four.
        std::vector<BYTE> row(static_cast<size_t>(samples), static_cast<BYTE>(40 + 60 * c));
        store_->WriteLine(c, t, 0, 0, samples, kImageType8Bit, row.data());
      }
    // The stamps are written in place into the time line's own array. They start at 100 s, not 0,
    // so the axis checks also prove that times are shown relative to the first line.
    double* stamps = store_->GetTimeLine()->AllocateTimeStamps(lines);
    ASSERT_NE(stamps, nullptr);
    for (int t = 0; t < lines; ++t) stamps[t] = 100.0 + 0.5 * t;
    // An assertion that fails in a helper returns from that helper alone; this wrapper, also used
    // around Open in the tests, stops the caller too.
    ASSERT_NO_FATAL_FAILURE(ColourChannels(colours));
    diagram_ = ShowPane<CPointScanDiagramView>();
    ASSERT_NE(diagram_, nullptr);
    diagram_->SetSettings(settings);
    // The default of -1 means every line is received. Settings and fill level must be in place
    // before the build below, as ShowPane has already run the pane's initial update without them.
    diagram_->SetFillLevel(fill < 0 ? lines : fill);
    ASSERT_TRUE(diagram_->BuildDiagram(TRUE));
  }
  CPointScanDiagramView* Pane() const { return diagram_; }
  bool ScrollBarShown() const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // The style bit alone is not enough: the bar must also have a range above 0 to count as shown.
    return (GetWindowLong(pane_->m_hWnd, GWL_STYLE) & WS_HSCROLL) != 0 &&
           ::GetScrollInfo(pane_->m_hWnd, SB_HORZ, &info) && info.nMax > 0;
  }

  // The same pane as pane_, typed for the diagram's calls. TearDown destroys the window through
  // pane_, so nothing is released here.
  CPointScanDiagramView* diagram_ = nullptr;
};

TEST_F(PointScanDiagramViewTest, SeriesAxesAndEventMarkersInBothModes) {
  ASSERT_NO_FATAL_FAILURE(Open(100, 20, {RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)}));
  store_->GetTimeLine()->AddEvent(100.0 + 2.0, kEventBleachStart, "bleach");
  store_->GetTimeLine()->AddEvent(100.0 + 3.0, kEventMarker, "mark");
  store_->GetTimeLine()->AddEvent(100.0 + 4.0, kEventTrigger, "trigger");
  // The events were added after Open had built the diagram, so it takes another build to turn them
  // into markers.
  ASSERT_TRUE(Pane()->BuildDiagram(TRUE));
  CDiagram* diagram = Pane()->GetDiagram();
  ASSERT_EQ(diagram->GetYSeriesCount(), 2) << "the shown channels 1 and 3";
  // 20 lines of 100 samples. The black channel 2 gets no series, so Y series 1 is channel 3 with
  // 40 + 60 * 2 = 160.
  EXPECT_EQ(diagram->GetXSeries(0)->GetCount(), 2000);
  EXPECT_EQ(diagram->GetYSeries(1)->GetValue(1999), 160) << "channel 3's samples through its source";
  EXPECT_DOUBLE_EQ(diagram->GetXSeries(0)->GetValue(150), 0.75);
  EXPECT_EQ(diagram->GetYAxis()->GetFullMaximum(), 256.0);
  EXPECT_DOUBLE_EQ(diagram->GetXAxis()->GetFullMaximum(), 9.5) << "the whole scan";
  const CDiagramMarkerList& markers = diagram->GetMarkers();
  ASSERT_EQ(markers.GetCount(), 2) << "a trigger is not shown";
  EXPECT_EQ(markers.GetAt(0).colour, RGB(0, 128, 0));
  EXPECT_EQ(markers.GetAt(0).text, "bleach");
  EXPECT_DOUBLE_EQ(markers.GetAt(0).x, 2.0);
  EXPECT_EQ(markers.GetAt(1).colour, RGB(0, 0, 255));
  // One diagram per channel: pane 2 shows channel 3 under its name.
  PointScanDiagramSettings perChannel;
  perChannel.perChannel = TRUE;
  Pane()->SetSettings(perChannel);
  Pane()->SetChannelIndex(2);
  ASSERT_TRUE(Pane()->BuildDiagram(TRUE));
  ASSERT_EQ(Pane()->GetDiagram()->GetYSeriesCount(), 1);
  EXPECT_EQ(Pane()->GetDiagram()->GetYSeries(0)->GetValue(0), 160);
  // Starts at 1 so that a height of 0 must come from the call; no device context is passed, as
  // just the size is wanted.
  SIZE legend{1, 1};
  ASSERT_TRUE(Pane()->DrawLegend(nullptr, RECT{0, 0, 600, 300}, &legend, nullptr, -1.0));
  EXPECT_EQ(legend.cy, 0) << "no legend for one channel";
  char* title = Pane()->GetDiagram()->GetYAxis()->GetTitleText(FALSE);
  EXPECT_STREQ(title, "Intensity Ch3 ");
  // The title text belongs to the caller, who frees it.
  StrFree(&title);
}

TEST_F(PointScanDiagramViewTest, SymbolsGoByTheShownChannelsBeforeTheChannel) {
  std::vector<COLORREF> colours(10, RGB(255, 0, 0));
  colours[1] = 0;  // channel 2 is off
  PointScanDiagramSettings settings;
  settings.perChannel = TRUE, settings.symbols = TRUE;
  ASSERT_NO_FATAL_FAILURE(Open(10, 4, colours, settings));
  // Channels count from 0. Channel 2 has one shown channel before it and gets kind 2; channel 4
  // has three and gets kind 5, as kind 4 is passed over. Channel 9 has eight, which starts again
  // at kind 1 with width 2.
  struct Case {
    int channel, kind, width;
  } cases[] = {{0, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 5, 1}, {9, 1, 2}};
  for (const Case& c : cases) {
    int kind = 0, width = 0;
    // Not black to begin with, so the 0 expected below must have been written by the call.
    COLORREF colour = 1;
    Pane()->GetChannelStyle(c.channel, &kind, &colour, &width);
    EXPECT_EQ(kind, c.kind) << c.channel;
    EXPECT_EQ(width, c.width) << c.channel;
    EXPECT_EQ(colour, 0u) << "black with symbols";
  }
  settings.symbols = FALSE;
  Pane()->SetSettings(settings);
  int kind = 0, width = 0;
  COLORREF colour = 0;
  Pane()->GetChannelStyle(3, &kind, &colour, &width);
  EXPECT_EQ(kind, CDiagramSeries::kNoSymbol);
  EXPECT_EQ(colour, RGB(127, 0, 0)) << "half brightness on a light background";
}

TEST_F(PointScanDiagramViewTest, ATimeWindowFollowsTheScanUntilScrolledBack) {
  PointScanDiagramSettings settings;
  settings.abscissa = kAbscissaTimeRange, settings.timeRange = 2.0;
  // A running scan: 4 lines received (2 s), then 10, then 20.
  ASSERT_NO_FATAL_FAILURE(Open(50, 40, {RGB(255, 0, 0)}, settings, 4));
  // Four lines end at 1.5 s, so the 2 s window reaches past the data. It still counts as
  // following, and ten lines move it to 4.5 - 2 = 2.5 s.
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMaximum(), 2.0) << "the first window";
  Pane()->SetFillLevel(10);
  ASSERT_TRUE(Pane()->BuildDiagram(TRUE));
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMinimum(), 2.5);
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMaximum(), 4.5);
  Pane()->SetFillLevel(20);
  ASSERT_TRUE(Pane()->BuildDiagram(TRUE));
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMinimum(), 7.5) << "the window ends at the newest time";
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMaximum(), 9.5);
  EXPECT_TRUE(ScrollBarShown());
  // The user scrolls to the start; the next rebuilds keep that window.
  ::SendMessage(pane_->m_hWnd, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMinimum(), 0.0);
  Pane()->SetFillLevel(30);
  ASSERT_TRUE(Pane()->BuildDiagram(TRUE));
  // The newest time is now 14.5 s, but the window ended at 2 s, short of the 9.5 s shown before,
  // so it stays.
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMinimum(), 0.0);
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMaximum(), 2.0);
  // Only the last pane scrolls; the full range never does.
  Pane()->SetLastPane(FALSE);
  Pane()->UpdateScrollBar();
  EXPECT_FALSE(ScrollBarShown());
  // Last pane again, so that the bar missing below is due to the full range.
  Pane()->SetLastPane(TRUE);
  settings.abscissa = kAbscissaFullRange;
  Pane()->SetSettings(settings);
  ASSERT_TRUE(Pane()->ApplyAbscissaMode());
  EXPECT_FALSE(ScrollBarShown());
  EXPECT_DOUBLE_EQ(Pane()->GetDiagram()->GetXAxis()->GetFullMaximum(), 14.5);
}

TEST_F(PointScanDiagramViewTest, TheCurvesReachTheNewestTime) {
  ASSERT_NO_FATAL_FAILURE(Open(1000, 30, {RGB(255, 0, 0), RGB(0, 255, 0)}));
  Pane()->SetFillLevel(20);  // two thirds received
  ASSERT_TRUE(Pane()->BuildDiagram(TRUE));
  DibCanvas canvas(1000, 300, 24);
  ASSERT_TRUE(Pane()->DrawInto(canvas.Dc(), RECT{0, 0, 1000, 300}));
  const RECT plot = Pane()->GetDiagram()->GetPlotRect();
  // Wide enough to keep the 20-pixel strips at both ends apart.
  ASSERT_GT(plot.right - plot.left, 100);
  ASSERT_LE(plot.right, 1000) << "the diagram fits";
  // The legend: one row under the diagram with the channels' names and curve samples.
  SIZE legend{};
  ASSERT_TRUE(Pane()->DrawLegend(nullptr, RECT{0, 0, 1000, 300}, &legend, nullptr, -1.0));
  ASSERT_GT(legend.cy, 0);
  EXPECT_LE(plot.bottom, 300 - legend.cy);
  EXPECT_GT(canvas.Count(0, 300 - legend.cy, 1000, 300, RGB(0, 0, 0)), 20) << "the names";
  EXPECT_GT(canvas.Count(0, 300 - legend.cy, 1000, 300, RGB(127, 0, 0)), 5) << "channel 1's sample";
  EXPECT_GT(canvas.Count(0, 300 - legend.cy, 1000, 300, RGB(0, 127, 0)), 5) << "channel 2's sample";
  struct Curve {
    COLORREF colour;
    int value;  // the channel's samples
  } curves[] = {{RGB(127, 0, 0), 40}, {RGB(0, 127, 0), 100}};
  for (const Curve& c : curves) {
    // The row of the value on the 0..256 axis, give or take the pen.
    const int row = plot.bottom - static_cast<int>(c.value / 256.0 * (plot.bottom - plot.top));
    const int left = canvas.Count(plot.left, row - 3, plot.left + 20, row + 4, c.colour);
    // If the axis covered all 30 allocated lines, the curve would stop at about two thirds and
    // leave this strip empty.
    const int right = canvas.Count(plot.right - 20, row - 3, plot.right, row + 4, c.colour);
    EXPECT_GE(left, 15) << std::hex << c.colour;
    EXPECT_GE(right, 15) << "up to the last line received " << std::hex << c.colour;
    // Any stroke of this colour above or below the band, such as a drop to zero between lines,
    // would be counted here.
    EXPECT_EQ(canvas.Count(plot.left, plot.top, plot.right, row - 3, c.colour) +
                  canvas.Count(plot.left, row + 4, plot.right, plot.bottom, c.colour),
              0)
        << "nowhere else";
  }
}

}  // namespace point_scan_diagram_view_test
