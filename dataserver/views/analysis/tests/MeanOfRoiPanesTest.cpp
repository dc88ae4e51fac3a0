// The panes of the mean-of-regions mode as their user drives them: the
// diagram's pixels on light and dark backgrounds, the time cursor's drag
// limits, a zoom shared by every pane and its reset; the table's columns
// for 12-bit and concentration channels, its scroll position across
// rebuilds, its text on the clipboard and in a file; the view's picture on
// the clipboard and its content size.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "dataserver/views/analysis/tests/MeanOfRoiViewTest.h"
#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "platform/afx/Dc.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowMessages.h"

namespace {

// Right and bottom are passed as one past the last pixel, so RECT{x, 0, x + 1, above} counts a
// single column of `above` pixels.
int CountColour(DibCanvas& canvas, const RECT& r, COLORREF colour) {
  return canvas.Count(r.left, r.top, r.right, r.bottom, colour);
}

// Binary mode keeps "\r\n" and a trailing zero byte as they are on disk. A file that cannot be
// opened gives an empty string, so the comparison at the caller fails there.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Draws the pane straight into a bitmap instead of its window, so that curves, legend texts and
// cursor can be counted by colour. The same pane is drawn on white and then on black, so the
// second round also needs the first round's colours to have been replaced.
TEST_F(MeanOfRoiViewTest, TheDiagramPaneDrawsItsCurvesLegendAndCursorOnLightAndDarkBackgrounds) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // factor is what ScaleColor applies to the region colours: halved on white so that the curves
  // stay dark enough, unchanged on black.
  struct Case {
    COLORREF background, text;
    double factor;
  } cases[] = {{RGB(255, 255, 255), RGB(0, 0, 0), 0.5}, {RGB(0, 0, 0), RGB(207, 207, 207), 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    view_->SetBackgroundColor(c.background);
    DibCanvas canvas(360, 260, 24);
    // RGB(1, 2, 3) stands for "not drawn": no expected colour here equals it, so a count of zero
    // after the draw means the pane covered the whole rectangle.
    canvas.Fill(RGB(1, 2, 3));
    const RECT all{0, 0, 360, 260};
    ASSERT_TRUE(pane->DrawSequence(canvas.Dc(), all, TRUE));
    EXPECT_EQ(CountColour(canvas, all, RGB(1, 2, 3)), 0) << "every pixel drawn";
    // Read after DrawSequence, so that the rectangle belongs to the 360 x 260 layout just drawn
    // and not to the window's own size.
    const RECT plot = pane->GetDiagram()->GetPlotRect();
    ASSERT_LT(plot.bottom, 260) << "a legend band below the plot";
    // The counts are lower bounds, since the exact number of curve pixels depends on where the
    // layout puts the plot.
    for (int r = 0; r < kRegions; ++r)
      EXPECT_GT(CountColour(canvas, plot, ScaleColor(c.factor, GetAutoRoiColor(r))), 20) << "region " << r;
    EXPECT_GT(CountColour(canvas, RECT{0, plot.bottom + 20, 360, 260}, c.text), 10) << "legend texts";
    int x = 0;
    // The view stands at time position 0, which maps to the left edge of the plot; the column
    // checks below reuse this x.
    ASSERT_TRUE(pane->GetCursorX(&x));
    EXPECT_EQ(x, plot.left) << "time point 0";
    EXPECT_GT(CountColour(canvas, RECT{x, plot.top + 1, x + 1, plot.bottom - 1}, RGB(192, 192, 192)),
              (plot.bottom - plot.top) / 2)
        << "the time cursor";
    // The cursor runs through the whole rectangle above the legend band,
    // the axes' labels and titles included.
    SIZE legend{};
    // With a null device context the call can only measure. It fills the legend's size, and the
    // rows above the band are then 260 minus its height.
    ASSERT_TRUE(pane->DrawLegend(nullptr, all, &legend, nullptr, -1.0));
    ASSERT_GT(legend.cy, 0);
    const int above = 260 - legend.cy;
    // Stricter than the check inside the plot: the count must equal the height, so each pixel of
    // the column is cursor grey. At time 0 the column is also the plot's left edge, so the cursor
    // has to be drawn over what lies there.
    EXPECT_EQ(CountColour(canvas, RECT{x, 0, x + 1, above}, RGB(192, 192, 192)), above) << "from the top to the legend";
  }
}

// Printing must fetch the view's colours by itself. A diagram that took them only while painting
// its window would print here in the colours of the previous round.
TEST_F(MeanOfRoiViewTest, TheDiagramsPrintedPictureTakesTheViewsColoursWithoutAPaintBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // The third case repeats the first, so that both directions, light to dark and dark to light,
  // are printed. The view opens with a light background, which makes the first case a real change
  // too.
  struct Case {
    COLORREF background, text;
  } const cases[] = {{RGB(0, 0, 0), RGB(207, 207, 207)}, {RGB(255, 255, 255), RGB(0, 0, 0)}, {RGB(0, 0, 0), RGB(207, 207, 207)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    // The background changes and the pane is printed before any paint shows it.
    view_->SetBackgroundColor(c.background);
    DibCanvas canvas(360, 260, 24);
    canvas.Fill(RGB(1, 2, 3));
    CDC dc(canvas.Dc());
    const RECT item{0, 0, 360, 260};
    // The target is the context of a bitmap, not a metafile, so the printed picture can be counted
    // in pixels.
    ASSERT_TRUE(pane->DrawToMetafile(&dc, 0, &item, 2.0, 2.0));
    // The diagram's own colours are checked besides the pixels, which shows that the print call
    // handed the view's colours on to it.
    EXPECT_EQ(pane->GetDiagram()->GetBackgroundColor(), c.background);
    EXPECT_EQ(pane->GetDiagram()->GetForegroundColor(), c.text);
    EXPECT_GT(CountColour(canvas, item, c.text), 10) << "the axes' texts";
  }
}

// The legend's size is first asked for and then checked against pixels, in each grouping and with
// a single curve, where the legend disappears.
TEST_F(MeanOfRoiViewTest, TheLegendListsWhatThePaneDistinguishes) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  struct Case {
    const char* name;
    UINT grouping;
    int enabledRegions;
    bool secondChannel;
    // Six entries in three rows make two columns, one per channel. Zero entries selects the branch
    // that expects no band; the height checks use rows.
    int entries, rows;  // 0 entries: no legend band
  } cases[] = {
      {"all in one, 2 channels x 3 regions: a column per channel, a row per region", kCmdMeanRoiAllInOne, 3, true, 6, 3},
      {"one per channel: the regions, 5 to a row", kCmdMeanRoiPerChannel, 3, true, 3, 1},
      {"one per region: the channels in one row", kCmdMeanRoiPerRoi, 3, true, 2, 1},
      {"all in one, one channel and one region: no legend", kCmdMeanRoiAllInOne, 1, false, 0, 0},
  };
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&table));
  // Gives the table back when the test is left, also when an ASSERT returns from the middle of the
  // loop.
  const struct Use {
    CChannelColorTable* table;
    ~Use() { table->DropUse(); }
  } use{table};
  // Saved before the loop, because the last case sets this colour to 0, which switches the channel
  // off; the other cases put it back from here.
  const COLORREF green = static_cast<COLORREF>(table->GetChannelColor(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The regions stay in the overlay and are only disabled. Regions and channel are set before
    // the command, so that the panes it builds already see them.
    for (int r = 0; r < kRegions; ++r) view_->Overlay()->SetElementEnabled(r, r < c.enabledRegions);
    table->SetChannelColor(1, c.secondChannel ? green : 0);
    view_->Bar()->m_diagram.PressButton(static_cast<int>(c.grouping), TRUE);
    Command(c.grouping);
    // Fetched again in each round, since the grouping decides how many panes there are.
    CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
    ASSERT_NE(pane->GetDiagram(), nullptr);
    SIZE size{};
    ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 600, 400}, &size, nullptr, -1.0));
    // Without a legend the two outputs are asked for separately: the size has height 0, and the
    // plot area reaches the full 400 rows.
    if (!c.entries) {
      EXPECT_EQ(size.cy, 0);
      RECT plot{};
      pane->DrawLegend(nullptr, RECT{0, 0, 600, 400}, nullptr, &plot, -1.0);
      EXPECT_EQ(plot.bottom, 400) << "the plot takes the whole rectangle";
      continue;
    }
    ASSERT_GT(size.cy, 0);
    RECT sample{};
    CDiagram::GetLegendSampleSize(&sample, 1.0);
    // The rows share one height, so the band divides evenly: with three rows, cy is a multiple of
    // 3. Each row has to hold at least the line sample and stay under three times its height.
    EXPECT_EQ(size.cy % c.rows, 0);
    EXPECT_GE(size.cy / c.rows, sample.bottom);
    EXPECT_LT(size.cy / c.rows, 3 * sample.bottom) << "one row of text and sample each";
    // The band in pixels: text in the text colour right of the plot's bottom.
    DibCanvas canvas(600, 400, 24);
    // The legend lies along the lower edge, from row 400 - cy to 400. Its text is black because
    // the view still has its light background.
    ASSERT_TRUE(pane->DrawSequence(canvas.Dc(), RECT{0, 0, 600, 400}, TRUE));
    EXPECT_GT(canvas.Count(0, 400 - size.cy, 600, 400, RGB(0, 0, 0)), 10);
  }
}

// One pane gets the mouse messages and the other is only read, so a zoom found in the second one
// must have been passed on by the view.
TEST_F(MeanOfRoiViewTest, TheTimeCursorDragsWithinTheTimePointsAndAZoomAppliesToEveryPane) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  CMeanOfRoiDiagramView* other = view_->GetDiagramPane(1);
  ::MoveWindow(pane->m_hWnd, 0, 0, 360, 260, TRUE);
  ::UpdateWindow(pane->m_hWnd);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Taken after the window was resized and painted, so that the mouse positions derived from it
  // match what the pane now shows.
  const RECT plot = pane->GetDiagram()->GetPlotRect();
  ASSERT_GT(plot.right, plot.left);
  int x = 0;
  ASSERT_TRUE(pane->GetCursorX(&x));
  const int y = (plot.top + plot.bottom) / 2;
  // MAKELPARAM packs each coordinate into 16 bits. A negative x such as plot.left - 300 comes back
  // as negative when the pane reads the word as signed.
  auto mouse = [&](UINT message, WPARAM keys, int px, int py) {
    ::SendMessage(pane->m_hWnd, message, keys, MAKELPARAM(px, py));
  };
  // The press lands two pixels beside the cursor line and still has to take hold of it.
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, x + 2, y);
  EXPECT_EQ(::GetCapture(), pane->m_hWnd) << "the cursor is taken";
  mouse(WM_MOUSEMOVE, MK_LBUTTON, plot.right + 200, y);
  // Far right of the plot the position may be the last time point or the count itself: with 4 time
  // points, 3 or 4.
  EXPECT_LE(view_->GetTimePosition(), kTimes) << "at most the time-point count";
  EXPECT_GE(view_->GetTimePosition(), kTimes - 1);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, plot.left - 300, y);
  EXPECT_EQ(view_->GetTimePosition(), 0) << "left of the plot: 0";
  // The drag ends where its last move was, so the release adds no step. The position must then lie
  // strictly between both ends, which with 4 time points leaves 1 or 2.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, (plot.left + plot.right) / 2, y);
  mouse(WM_LBUTTONUP, 0, (plot.left + plot.right) / 2, y);
  EXPECT_NE(::GetCapture(), pane->m_hWnd);
  const int middle = view_->GetTimePosition();
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, kTimes - 1);

  // A rubber band over the right half zooms every pane's time axis.
  const double fullMin = other->GetDiagram()->GetXAxis()->GetVisibleMinimum();
  // Both limits are read from the untouched pane before the zoom, as the reference for the band
  // check and for the reset at the end.
  const double fullMax = other->GetDiagram()->GetXAxis()->GetVisibleMaximum();
  // The band starts at three quarters of the width, clear of the cursor left in the middle; a
  // press near the cursor would drag it instead. The new minimum then lies well above the half of
  // the range that is asked for below.
  const int from = plot.left + (plot.right - plot.left) * 3 / 4, to = plot.right - 2;
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, from, plot.top + 10);
  mouse(WM_MOUSEMOVE, MK_LBUTTON, to, plot.bottom - 10);
  mouse(WM_LBUTTONUP, 0, to, plot.bottom - 10);
  const CDiagramAxis* zoomed = pane->GetDiagram()->GetXAxis();
  EXPECT_GT(zoomed->GetVisibleMinimum(), fullMin + 0.5 * (fullMax - fullMin));
  // The second pane got no message, so equal limits mean that the zoom is shared.
  EXPECT_DOUBLE_EQ(other->GetDiagram()->GetXAxis()->GetVisibleMinimum(), zoomed->GetVisibleMinimum());
  EXPECT_DOUBLE_EQ(other->GetDiagram()->GetXAxis()->GetVisibleMaximum(), zoomed->GetVisibleMaximum());
  // A band smaller than the minimum changes nothing.
  const double before = zoomed->GetVisibleMinimum();
  // The button goes down and up one pixel apart, as in a plain click, and this must not zoom to a
  // sliver.
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, from, plot.top + 10);
  mouse(WM_LBUTTONUP, 0, from + 1, plot.top + 11);
  EXPECT_DOUBLE_EQ(other->GetDiagram()->GetXAxis()->GetVisibleMinimum(), before);
  // The right button resets every pane.
  mouse(WM_RBUTTONDOWN, MK_RBUTTON, from, y);
  EXPECT_DOUBLE_EQ(other->GetDiagram()->GetXAxis()->GetVisibleMinimum(), fullMin);
  EXPECT_DOUBLE_EQ(other->GetDiagram()->GetXAxis()->GetVisibleMaximum(), fullMax);
}

// Channel 0 stays an intensity channel while channel 1 is calibrated, so one table holds both
// kinds side by side.
TEST_F(MeanOfRoiViewTest, TwelveBitAndConcentrationChannelsGetTheirAxesAndValues) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType12Bit));
  const double offset = 1e-7, span = 2e-6;
  // Calibrated before the command, so that the measurement and the axes it builds already use the
  // offset and the span.
  store_->SetChannelLong(1, 1);
  store_->SetChannelDouble(1, offset);
  store_->SetIntensityFactor(1, span);
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  CMeasurementTablePainter* painter = view_->GetTablePane()->GetPainter();
  ASSERT_NE(painter, nullptr);
  // One time column and 2 x 3 value columns make 7.
  ASSERT_EQ(painter->GetColumnCount(), 1 + kChannels * kRegions);
  const std::string text = TableText();
  EXPECT_NE(text.find("\tIntensity Ch1 ROI 1 "), std::string::npos);
  EXPECT_NE(text.find("\tConcentration Ch2 ROI 3 "), std::string::npos) << text;
  // Column 0 is the time. Channel 0 fills columns 1 to 3 and channel 1 columns 4 to 6, hence the
  // extra kRegions. A sample of 0 becomes 1e-7 and a full 4095 becomes 2.1e-6.
  for (int r = 0; r < kRegions; ++r)
    for (int t = 0; t < kTimes; ++t) {
      EXPECT_DOUBLE_EQ(painter->GetColumnSeries(1 + r)->GetValue(t), PatchValue(0, t, r));
      EXPECT_NEAR(painter->GetColumnSeries(1 + kRegions + r)->GetValue(t), offset + PatchValue(1, t, r) * span / 4095,
                  1e-18);
    }
  // The concentration shown times 10^6 in the text.
  const size_t second = text.find("\r\n") + 2;
  // Cuts out the first data row, between the end of the header line and the next line end.
  const std::string row = text.substr(second, text.find("\r\n", second) - second);
  // The text after the last tab is the last column: channel 1, region 2, at time 0.
  const double shown = std::atof(row.substr(row.rfind('\t') + 1).c_str());
  const CDiagramAxis* axis = painter->GetColumnAxis(painter->GetColumnCount() - 1);
  ASSERT_NE(axis, nullptr);
  EXPECT_DOUBLE_EQ(axis->GetCurrentFactor(), 1e6);
  // The text is rounded, so the tolerance is half a unit of its last decimal: with 3 decimals,
  // 0.0005.
  EXPECT_NEAR(shown, (offset + PatchValue(1, 0, 2) * span / 4095) * 1e6, 0.5 * std::pow(10.0, -axis->m_labelDecimals))
      << row;
  // The intensity diagram of 12-bit data spans 0..4096; the concentration
  // diagram its channel's calibrated range.
  EXPECT_DOUBLE_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetYAxis()->GetFullMaximum(), 4096);
  EXPECT_STREQ(view_->GetDiagramPane(1)->GetDiagram()->GetYAxis()->GetTitle(), "Concentration Ch2");
}

// Walks the table through the scroll messages, then rebuilds it while it stands on a row other
// than the first, since staying at row 0 would prove nothing.
TEST_F(MeanOfRoiViewTest, TheTableKeepsItsScrollPositionAcrossRebuildsOfTheSameRows) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CMeanOfRoiTableView* table = view_->GetTablePane();
  Command(CMeanOfRoiView::kCmdRecalculate);
  // A pane of one row below the header: every row can scroll to the top.
  ASSERT_NE(table->GetPainter(), nullptr);
  ::MoveWindow(table->m_hWnd, 0, 0, 400, table->GetPainter()->GetHeaderHeight() + 4, TRUE);
  // With one visible row a page equals a line, and the last row can also become the top one.
  ASSERT_EQ(table->GetPainter()->GetVisibleRowCount(), 1);
  ::SendMessage(table->m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
  ::SendMessage(table->m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 2);
  ::SendMessage(table->m_hWnd, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 1);
  ::SendMessage(table->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 3);
  ::SendMessage(table->m_hWnd, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 2) << "a page of one row";
  // Starts at row 2, so three pages up would lead to -1; the position has to stop at 0.
  for (int i = 0; i < 3; ++i) ::SendMessage(table->m_hWnd, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 0) << "not above the first row";
  ::SendMessage(table->m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
  // The painter is fetched again after Rebuild instead of through an older pointer. The position
  // to be kept is row 1, set by the line down just before.
  table->Rebuild(view_->GetJob());
  ASSERT_NE(table->GetPainter(), nullptr);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 1) << "the same rows: the position stays";
}

TEST_F(MeanOfRoiViewTest, AColumnBorderDraggedInTheTablePaneMovesWithTheMouse) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Command(CMeanOfRoiView::kCmdRecalculate);
  CMeanOfRoiTableView* table = view_->GetTablePane();
  ::MoveWindow(table->m_hWnd, 0, 0, 700, 200, TRUE);
  CMeasurementTablePainter* painter = table->GetPainter();
  ASSERT_NE(painter, nullptr);
  // A copy of the widths, so the later comparisons are not affected by the drag.
  const std::vector<int> before = painter->GetColumnWidths();
  // The first column starts at x 0, so its width is also the x of its right border.
  const int border = before[0];
  auto mouse = [&](UINT message, WPARAM keys, int x) {
    ::SendMessage(table->m_hWnd, message, keys, MAKELPARAM(x, 30));
  };
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, border + 1);
  EXPECT_EQ(::GetCapture(), table->m_hWnd) << "the border is taken";
  // The press was at border + 1, yet the column grows by 20 and not by 19: the border goes to the
  // mouse's x instead of adding the distance moved. The release at border + 40 has no further
  // effect.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, border + 20);
  mouse(WM_LBUTTONUP, 0, border + 40);
  EXPECT_NE(::GetCapture(), table->m_hWnd);
  EXPECT_EQ(painter->GetColumnWidths()[0], before[0] + 20) << "where the last move put it";
  // The widths still have to fill the client area exactly, so the 20 pixels given to the first
  // column were taken from those right of it.
  int total = 0;
  for (int w : painter->GetColumnWidths()) total += w;
  RECT client{};
  ::GetClientRect(table->m_hWnd, &client);
  EXPECT_EQ(total, client.right) << "the right columns gave the width";
  // A press on a title away from the borders takes the column, not a border.
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, border / 2);
  // Zero means "no border" here, while for the moving column it is the index of the first column.
  EXPECT_EQ(painter->GetDragBorder(), 0) << "no border there";
  EXPECT_EQ(painter->GetMovingColumn(), 0);
  mouse(WM_LBUTTONUP, 0, border / 2);
  EXPECT_NE(::GetCapture(), table->m_hWnd);
  EXPECT_EQ(painter->GetColumnWidths()[0], before[0] + 20) << "a title released where it was taken moves nothing";
}

// Clipboard and file must carry the same text, each followed by one zero byte.
TEST_F(MeanOfRoiViewTest, TheTableGoesToTheClipboardAndIntoATextFileWithItsZero) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Command(CMeanOfRoiView::kCmdRecalculate);
  const std::string text = TableText();
  ASSERT_NE(text, "<none>");
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdRoiCopyTable, 0);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  // Only locked and unlocked: the handle belongs to the clipboard and must not be freed here.
  const char* copied = static_cast<const char*>(GlobalLock(data));
  EXPECT_EQ(std::string(copied), text);
  EXPECT_EQ(GlobalSize(data), text.size() + 1) << "with the terminating zero";
  GlobalUnlock(data);
  ::CloseClipboard();

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mean_of_roi_table";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "values.txt").string();
  { std::ofstream(path) << "an older and much longer file that the save replaces whole"; }
  // The answer is scripted before the command is sent, because the dialog is asked for while
  // SendMessage is still running.
  yrel::platform::UiAnswer answer;
  answer.result = IDOK;
  answer.text = path;
  yrel::platform::SetUiScript({answer});
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdRoiSaveTable, 0);
  EXPECT_EQ(Slurp(path), text + std::string(1, '\0')) << "the text and one zero byte";
  // A path that cannot be written: reported, the old file kept.
  const std::string blocked = (folder / "missing" / "values.txt").string();
  EXPECT_FALSE(view_->GetTablePane()->SaveTableTo(blocked.c_str()));
  EXPECT_FALSE(std::filesystem::exists(blocked));
  EXPECT_EQ(Slurp(path), text + std::string(1, '\0'));
  std::filesystem::remove_all(folder);
}

// Looks into the save dialog while it is open, through a responder that notes its state and then
// answers it.
TEST_F(MeanOfRoiViewTest, TheTableIsSavedThroughTheDataServersFileDialogWithTheOtherWindowsDisabled) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Command(CMeanOfRoiView::kCmdRecalculate);
  const std::string text = TableText();
  ASSERT_NE(text, "<none>");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mean_of_roi_dialog";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "chosen.txt").string();
  HWND frame = ::GetAncestor(view_->m_hWnd, GA_ROOT);
  ASSERT_NE(frame, nullptr);
  // Without this the later check for a disabled window could pass for the wrong reason.
  ASSERT_TRUE(::IsWindowEnabled(frame));
  std::string proposed;
  BOOL frameEnabled = TRUE;
  // Runs while the dialog is up and writes into locals of this test by reference, so it has to be
  // removed before they go out of scope.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    char typed[MAX_PATH] = {};
    // edt1 is the common dialog's file name field. Without a dialog window the zeroed buffer stays
    // an empty string.
    if (call.window) ::GetWindowTextA(::GetDlgItem(call.window, edt1), typed, MAX_PATH);
    proposed = typed;
    frameEnabled = ::IsWindowEnabled(frame);
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    answer.text = path;
    return answer;
  });
  // Takes out and drops the calls recorded so far, so that the count below belongs to this one
  // command.
  yrel::platform::TakeUiCalls();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdRoiSaveTable, 0);
  yrel::platform::SetUiResponder(nullptr);
  std::vector<yrel::platform::UiCall> calls;
  // Only save dialogs are counted, whatever other calls the command makes.
  for (const auto& call : yrel::platform::TakeUiCalls())
    if (call.kind == yrel::platform::UiKind::SaveFile) calls.push_back(call);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].window, nullptr) << "the hooked dialog of the data server";
  // Compared as a whole, so an added or a missing flag fails the test.
  EXPECT_EQ(calls[0].style, static_cast<UINT>(OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_EXPLORER));
  EXPECT_EQ(calls[0].text, "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(proposed, ".txt");
  EXPECT_FALSE(frameEnabled) << "the image window waits while the dialog runs";
  EXPECT_TRUE(::IsWindowEnabled(frame)) << "and is enabled again after it";
  EXPECT_EQ(Slurp(path), text + std::string(1, '\0'));
  std::filesystem::remove_all(folder);
}

// Checks the copied picture first, then that the content size has room for the panes at their
// preferred sizes.
TEST_F(MeanOfRoiViewTest, ThePictureGoesToTheClipboardAsAMetafileAndTheContentSizeSetsTheWeights) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  ASSERT_TRUE(view_->CopyToClipboard());
  // Pasted on the print sheet: the image and each channel's diagram, not the table.
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 1 + view_->GetShownDiagramCount());
  ASSERT_TRUE(::OpenClipboard(nullptr));
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_METAFILEPICT));
  ::CloseClipboard();
  RECT size{};
  ASSERT_TRUE(view_->GetContentSize(&size));
  RECT table{}, diagram{};
  ASSERT_TRUE(view_->GetTablePane()->GetTableExtent(&table));
  ASSERT_TRUE(view_->GetDiagramPane(0)->GetPreferredRect(&diagram));
  EXPECT_GE(size.right, table.right);
  // One diagram per channel gives two, so the height is at least twice a diagram's plus the
  // table's; the image may ask for more.
  EXPECT_GE(size.bottom, 2 * diagram.bottom + table.bottom) << "two diagrams stacked above the table";
  EXPECT_LE(diagram.right, 400) << "a diagram is at most 400 wide";
}

// A diagram pane's copied picture is the pane at its preferred size at
// least, drawn at scale 1 and flagged a diagram, and there is one only.
TEST_F(MeanOfRoiViewTest, TheDiagramsPictureIsThePaneAtItsPreferredSizeAtLeast) {
  // No grouping is chosen, so the first pane is the one the mode opens with.
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  RECT preferred{};
  ASSERT_TRUE(pane->GetPreferredRect(&preferred));
  ExpectDiagramPicture(*pane, preferred, 1);
}
