// The mean-of-regions mode in its image window: regions over patches of
// known values give curves and table columns of those values through the
// real calculation job, in each grouping of the diagrams; what a region
// edit, a threshold, a contrast change, a plane range or the sliders
// recompute; the threshold colours on the image; symbols and colours; print
// items; the table's time decimals.
#include "dataserver/views/analysis/tests/MeanOfRoiViewTest.h"

#include <algorithm>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "platform/afx/Dc.h"

// The same measured values are spread over one, two or three diagrams. In each grouping the series
// must still match their channel and region.
TEST_F(MeanOfRoiViewTest, CurvesFollowTheGroupingAndShowTheRegionMeans) {
  // Panes times series stays 6 in each row: 1 x 6, 2 x 3 and 3 x 2.
  struct Case {
    UINT command;
    int panes;
    int seriesPerPane;
  } cases[] = {{kCmdMeanRoiAllInOne, 1, kChannels * kRegions},
               {kCmdMeanRoiPerChannel, kChannels, kRegions},
               {kCmdMeanRoiPerRoi, kRegions, kChannels}};
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    view_->Bar()->m_diagram.PressButton(static_cast<int>(c.command), TRUE);
    Command(c.command);
    // An ASSERT, because the loop below indexes the panes by this count.
    ASSERT_EQ(view_->GetDiagramCount(), c.panes);
    for (int j = 0; j < c.panes; ++j) {
      CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(j);
      ASSERT_NE(pane->GetDiagram(), nullptr) << j;
      ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), c.seriesPerPane);
      // The pane tells which channel and region each series stands for, so the check does not
      // depend on the order of the curves.
      const auto pairs = pane->SeriesPairs();
      for (int s = 0; s < c.seriesPerPane; ++s) {
        const auto [channel, region] = pairs[static_cast<size_t>(s)];
        // A region lies on a patch of one value, so its mean is that value exactly.
        for (int t = 0; t < kTimes; ++t)
          ASSERT_DOUBLE_EQ(pane->GetDiagram()->GetYSeries(s)->GetValue(t), PatchValue(channel, t, region))
              << "pane " << j << " series " << s << " t " << t;
      }
      EXPECT_TRUE(::IsWindowVisible(pane->m_hWnd));
    }
  }
}

// Builds the expected text cell by cell and compares it whole, so that separators, trailing blanks
// and line ends count too.
TEST_F(MeanOfRoiViewTest, TheTableHoldsTheTimeAndOneColumnPerChannelAndRegion) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  CSafeString ch1, ch2;
  view_->GetChannelName(0, &ch1);
  view_->GetChannelName(1, &ch2);
  std::string expected = "Time  (s)";
  // Channel is the outer loop, as in the table when the diagrams are grouped per channel. Each
  // title ends with a blank.
  for (const CSafeString* name : {&ch1, &ch2})
    for (int r = 0; r < kRegions; ++r)
      expected += "\tIntensity " + std::string(static_cast<const char*>(*name)) + " ROI " + std::to_string(r + 1) + " ";
  expected += "\r\n";
  for (int t = 0; t < kTimes; ++t) {
    char time[16];
    // A step of 0.5 s needs two decimals, giving 0.00, 0.50, 1.00 and so on.
    std::snprintf(time, sizeof time, "%.2f", t * 0.5);
    expected += time;
    // The patch values are whole numbers, so a cell is the integer followed by ".0".
    for (int c = 0; c < kChannels; ++c)
      for (int r = 0; r < kRegions; ++r) expected += "\t" + std::to_string(PatchValue(c, t, r)) + ".0";
    expected += "\r\n";
  }
  EXPECT_EQ(TableText(), expected) << "channel by channel; time decimals for steps of 0.5 s";
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerRoi, TRUE);
  Command(kCmdMeanRoiPerRoi);
  const std::string text = TableText();
  // Starts with the tab, so the search below finds the two titles only when both channels of
  // region 1 stand next to each other.
  const std::string second = "\tIntensity ROI 1 " + std::string(static_cast<const char*>(ch2)) + " ";
  EXPECT_NE(text.find("Intensity ROI 1 " + std::string(static_cast<const char*>(ch1)) + " " + second), std::string::npos)
      << "region by region, region first in the title: " << text;
}

// GetMeasuredCount tells how much the last run measured, counted per channel, region and time
// point; the test uses it to tell a partial run from a full one.
TEST_F(MeanOfRoiViewTest, ARegionEditMeasuresThatRegionOnlyAndAPlaneRangeEverything) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiAllInOne, TRUE);
  // No command is sent: the measurement waited for is the one that entering the mode starts.
  Settle();
  ASSERT_NE(view_->GetJob(), nullptr) << "entering the mode measures";
  int count = 0;
  // The last channel and the last region are asked for, which shows that the run covered all of
  // them.
  EXPECT_NE(view_->GetJob()->GetResultCurve(1, 2, &count), nullptr);
  Command(CMeanOfRoiView::kCmdRecalculate);
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), 0) << "nothing changed, nothing measured";
  // One sample to the right keeps the region inside its patch, so its values stay the same and
  // only the count shows the new measurement.
  ASSERT_TRUE(view_->Overlay()->MoveElement(1, 1, 0));
  Command(CMeanOfRoiView::kCmdRecalculate);
  // Two channels times four time points make 8, for the one moved region.
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kTimes) << "only the moved region";
  // The range command works on the current region, so there has to be one; its index is used again
  // below.
  ASSERT_GE(view_->Overlay()->GetCurrentElementIndex(), 0);
  Command(kCmdMeanRoiZReset);
  // Changing one region's plane range measures all 2 x 3 x 4 = 24 values, unlike the move before
  // it.
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kRegions * kTimes) << "a plane range: everything";
  const int current = view_->Overlay()->GetCurrentElementIndex();
  EXPECT_EQ(view_->Overlay()->GetElementRangeLast(current), 9999);
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetYSeries(1)->GetValue(3), PatchValue(0, 3, 1))
      << "all in one: channel 0, region 1, moved but still inside its patch";
}

// The curve of (channel, region) the job holds, one value per time point.
static std::vector<double> Curve(CMeanOfRoiView* view, int channel, int region) {
  int count = 0;
  // Without a job, or without a result for this pair, the helper returns an empty vector. A
  // missing curve then fails the comparison instead of crashing the test.
  auto curve = view->GetJob() ? view->GetJob()->GetResultCurve(channel, region, &count) : nullptr;
  return curve ? std::vector<double>(curve.get(), curve.get() + count) : std::vector<double>{};
}

// Tells apart three things that a user does: moving the time slider, reporting a moved region and
// typing a threshold. They must measure nothing, one region and everything.
TEST_F(MeanOfRoiViewTest, TheTimeSliderOnlyMovesTheCursorAndAThresholdMeasuresEverything) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiAllInOne, TRUE);
  Settle();  // the grouping's measurement ends before anything else is asked
  Command(CMeanOfRoiView::kCmdRecalculate);
  // The starting point: with nothing pending, a later count above 0 comes from the step just made.
  ASSERT_EQ(view_->GetJob()->GetMeasuredCount(), 0);
  // A region moved but not yet reported: the time slider must not measure it.
  ASSERT_TRUE(view_->Overlay()->MoveElement(1, 1, 0));
  // The slider is set before the command, which tells the view to take over its position. The
  // second slider goes with 2731, the first one with 2730.
  view_->Slice()->SetSecondSliderPos(2);
  Command(2731);
  EXPECT_EQ(view_->GetTimePosition(), 2) << "the diagrams' cursor";
  // Region 1 has moved and is still unmeasured, so a recalculation started by the slider would
  // show up as 8 here.
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), 0) << "the time slider measures nothing";
  Command(CMeanOfRoiView::kCmdRecalculate);
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kTimes) << "the moved region once reported";

  // Channel 0's lower threshold above region 0's values and region 1's first one.
  CMeanOfRoiDialogBar* bar = view_->Bar();
  bar->m_lowEdit.SetWindowText("32");
  // SetWindowText clears the edit control's modified flag, so it is set by hand to make the text
  // count as typed. The Return key then enters it.
  bar->m_lowEdit.SendMessage(EM_SETMODIFY, TRUE);
  bar->m_lowEdit.SendMessage(WM_CHAR, VK_RETURN);
  Settle();
  // Makes sure that the bar took the value before the measurement is judged by it.
  ASSERT_EQ(bar->GetLowThreshold(0), 32);
  Command(kMeanRoiLowEdit);
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kRegions * kTimes) << "a threshold: everything";
  // Samples under the threshold count as 0. In region 1 the first value, 30, is below 32 and drops
  // out, while 37 at the next time point stays. Channel 1 has no threshold and keeps its values.
  // The factor 1.0 turns the integers into the doubles the vector needs.
  struct Case {
    int channel, region;
    std::vector<double> expected;
  } cases[] = {
      {0, 0, {0, 0, 0, 0}},
      {0, 1, {0, 1.0 * PatchValue(0, 1, 1), 1.0 * PatchValue(0, 2, 1), 1.0 * PatchValue(0, 3, 1)}},
      {1, 0, {1.0 * PatchValue(1, 0, 0), 1.0 * PatchValue(1, 1, 0), 1.0 * PatchValue(1, 2, 0), 1.0 * PatchValue(1, 3, 0)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Curve(view_, c.channel, c.region), c.expected) << "channel " << c.channel << " region " << c.region;
}

// Holds the samples to keep a measurement waiting, redraws meanwhile, and then looks at what the
// redraw's own run delivers.
TEST_F(MeanOfRoiViewTest, ARedrawOfTheDisplayStopsTheRunningMeasurement) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Settle();
  // Region 0 must start with values other than 0, or the zeros at the end would say nothing about
  // the new threshold.
  ASSERT_NE(Curve(view_, 0, 0), std::vector<double>(kTimes, 0.0)) << "region 0 measures above 0";

  // A threshold above region 0's values measures everything anew, while this
  // thread holds the samples, so the measurement waits for them.
  ASSERT_NE(store_->LockData(nullptr), nullptr);
  // The lock is taken before the threshold is entered; a job started earlier could be finished by
  // the time the redraw comes.
  CMeanOfRoiDialogBar* bar = view_->Bar();
  bar->m_lowEdit.SetWindowText("32");
  bar->m_lowEdit.SendMessage(EM_SETMODIFY, TRUE);
  bar->m_lowEdit.SendMessage(WM_CHAR, VK_RETURN);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kMeanRoiLowEdit, 0);
  CMeanOfRoiJob* job = view_->GetJob();
  // Checks for null first, since the job is used directly from here on.
  ASSERT_TRUE(job && job->IsRunning());
  // The redraw is asked of the view manager's current view, the way other parts of the program
  // reach this mode, and not of the mean-of-regions view itself.
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  ASSERT_NE(handle, nullptr);
  handle->RefreshDisplay();
  // A wait of 0 only asks whether the stop request is there, without giving it time to arrive.
  EXPECT_TRUE(job->WaitForStopRequest(0)) << "the redraw asked the measurement to stop";
  // Has to come before Settle: the measurement cannot go on while this thread holds the samples.
  store_->UnlockData();
  Settle();
  EXPECT_FALSE(job->IsRunning());
  EXPECT_EQ(Curve(view_, 0, 0), std::vector<double>(kTimes, 0.0)) << "the redraw's own measurement, at the new threshold";
}

// Opens a recording of two planes and moves from the whole stack to one plane and then to the
// other.
TEST_F(MeanOfRoiViewTest, ThePlaneSliderChoosesThePlaneOfRegionsWithoutRangesOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 0, 2));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiAllInOne, TRUE);
  Command(kCmdMeanRoiAllInOne);
  // Each plane adds 100 to the patch values. The mean over planes 0 and 1 therefore lies 50
  // higher: 10 and 110 give 60, which is what plane 0.5 stands for here.
  auto expected = [](int channel, int region, double plane) {
    std::vector<double> v;
    for (int t = 0; t < kTimes; ++t) v.push_back(PatchValue(channel, t, region) + 100 * plane);
    return v;
  };
  ASSERT_TRUE(view_->Bar()->IsZRange()) << "regions use their own plane ranges by default";
  EXPECT_EQ(Curve(view_, 1, 2), expected(1, 2, 0.5)) << "a region without a range: the whole stack";
  // SetCheck only changes the box. The message to the bar makes it take over the new state, and
  // the command then makes the view measure by it.
  view_->Bar()->m_zRangeCheck.SetCheck(BST_UNCHECKED);
  ::SendMessage(view_->Bar()->m_hWnd, WM_COMMAND, kMeanRoiZRangeCheck, 0);
  ASSERT_FALSE(view_->Bar()->IsZRange());
  Command(CMeanOfRoiView::kCmdZRangeChanged);
  EXPECT_EQ(Curve(view_, 1, 2), expected(1, 2, 0)) << "the plane slider's plane";
  view_->Slice()->SetFirstSliderPos(1);
  Command(2730);
  EXPECT_EQ(view_->GetPlanePosition(), 1);
  // The plane applies to all regions without a range in use, so 2 x 3 x 4 = 24 values are measured
  // again.
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kRegions * kTimes) << "another plane: everything";
  for (int c = 0; c < kChannels; ++c)
    for (int r = 0; r < kRegions; ++r) EXPECT_EQ(Curve(view_, c, r), expected(c, r, 1)) << c << " " << r;
}

// The samples stay as they are and only the tables they are read through change, so each region
// has to be measured again.
TEST_F(MeanOfRoiViewTest, AContrastChangeMeasuresEveryRegionThroughTheNewTable) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Command(CMeanOfRoiView::kCmdRecalculate);
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store_->GetLookupTables(&tables) && tables);
  // -1 is passed in place of a channel number; the tables of both channels are read and used
  // below.
  tables->SetContrast(-1, 0.75);
  // Copies of the tables, one entry per 8-bit value, taken before the use is dropped so that they
  // can serve as reference later.
  std::vector<BYTE> table[kChannels];
  for (int c = 0; c < kChannels; ++c) {
    table[c].resize(256);
    ASSERT_EQ(tables->GetTable8(c, table[c].data(), 0), 1);
  }
  tables->DropUse();
  // If the table mapped this value to itself, an unchanged measurement would pass as well.
  ASSERT_NE(table[1][PatchValue(1, 0, 0)], PatchValue(1, 0, 0)) << "the table changes the values";
  // The brightness and contrast dialog's notice.
  Command(CRecordingViewDocInterface::kRefreshAfterBrightness);
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kRegions * kTimes);
  for (int c = 0; c < kChannels; ++c)
    for (int r = 0; r < kRegions; ++r) {
      std::vector<double> expected;
      // A patch holds one value, so the mean of the samples seen through the table is the table's
      // entry for that value.
      for (int t = 0; t < kTimes; ++t) expected.push_back(table[c][PatchValue(c, t, r)]);
      EXPECT_EQ(Curve(view_, c, r), expected) << "channel " << c << " region " << r;
    }
  // The last cell of the table is channel 1, region 2 at the last time point, whether the columns
  // run by channel or by region.
  const int last = table[1][PatchValue(1, kTimes - 1, kRegions - 1)];
  ASSERT_GT(last, 0);
  // The line end in the search text ties the value to the last column.
  EXPECT_NE(TableText().find("\t" + std::to_string(last) + ".0\r\n"), std::string::npos)
      << "the table's last cell shows the new value: " << TableText();
}

// The regions do not change at all, so a job that compared only regions would keep its old values.
// New samples and then a new channel must each lead to a new measurement.
TEST_F(MeanOfRoiViewTest, NewDataOrNewChannelsAreMeasuredAgainUnderTheSameRegions) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  // offset is the amount that Write adds to the patch values: 5 for the reloaded recording, 0 for
  // the others.
  auto expected = [](int channel, int region, int offset) {
    std::vector<double> v;
    for (int t = 0; t < kTimes; ++t) v.push_back(PatchValue(channel, t, region) + offset);
    return v;
  };
  ASSERT_EQ(Curve(view_, 1, 2), expected(1, 2, 0));
  // The recording reloaded with other values: the display is reset.
  Write(store_, kChannels, kImageType8Bit, 1, 5);
  // The samples were written directly into the store, so this reset is what makes the view measure
  // again.
  view_->ResetModeAndDisplay();
  Settle();
  for (int c = 0; c < kChannels; ++c)
    for (int r = 0; r < kRegions; ++r) EXPECT_EQ(Curve(view_, c, r), expected(c, r, 5)) << c << " " << r;
  // A third channel: the window's channels are updated.
  const int types[3] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  // Allocated anew for three channels, each with its own entry in types. The interval and the
  // samples are set before the views are told of the change.
  ASSERT_TRUE(store_->Allocate(3, kTimes, 1, kLines, kSamples, types, 0, nullptr));
  store_->SetTimeInterval(0.5);
  Write(store_, 3, kImageType8Bit, 1, 0);
  document_.ViewManager().UpdateChannels();
  Settle();
  EXPECT_EQ(view_->Bar()->GetChannelCount(), 3);
  EXPECT_EQ(view_->GetDiagramCount(), 3) << "one diagram per channel";
  // Goes over all three channels, so the two older ones also have to lose the 5 added before.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < kRegions; ++r) EXPECT_EQ(Curve(view_, c, r), expected(c, r, 0)) << c << " " << r;
  EXPECT_NE(TableText().find("\t" + std::to_string(PatchValue(2, kTimes - 1, kRegions - 1)) + ".0\r\n"),
            std::string::npos)
      << TableText();
}

// Draws the image pane into a bitmap at one pixel per sample and reads single pixels. Channel 0's
// window from 25 to 45 puts one region below, one inside and one above.
TEST_F(MeanOfRoiViewTest, TheImageShowsTheSamplesOutsideTheThresholdsInTheThresholdColours) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // The real engine paints the marks.
  InstallDisplayEngine();
  Command(CMeanOfRoiView::kCmdRecalculate);
  CMeanOfRoiDialogBar* bar = view_->Bar();
  const COLORREF below = RGB(0, 0, 255), above = RGB(255, 255, 0);
  bar->SetThresholdLowColor(below);
  bar->SetThresholdHighColor(above);
  // Channel 0 at time 0: region 0 (10) below, region 1 (30) inside, region 2 (50) above.
  for (auto [edit, text] : {std::pair<CEdit*, const char*>{&bar->m_highEdit, "45"}, {&bar->m_lowEdit, "25"}}) {
    edit->SetWindowText(text);
    edit->SendMessage(EM_SETMODIFY, TRUE);
    edit->SendMessage(WM_CHAR, VK_RETURN);
    // Entering a value starts work in the view; it is left to finish before the next value is
    // typed.
    Settle();
  }
  ASSERT_EQ(bar->GetLowThreshold(0), 25);
  ASSERT_EQ(bar->GetHighThreshold(0), 45);
  Command(kMeanRoiLowEdit);
  CMeanOfRoiViewXY* image = view_->GetImagePane();
  // With fitting off and zoom index 0 one sample is one pixel, so sample positions can simply be
  // added to the corner of the image.
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  RECT placed{}, client{};
  ASSERT_TRUE(image->CalcImageRect(&placed));
  ASSERT_EQ(placed.right - placed.left, kSamples) << "one screen pixel per sample";
  ::GetClientRect(image->m_hWnd, &client);
  // As large as the pane's client area, because OnDraw places the image in client coordinates.
  DibCanvas canvas(client.right, client.bottom, 24);
  // Refilled for each call, so nothing of the first drawing is left when the second one is read.
  auto draw = [&] {
    canvas.Fill(RGB(1, 2, 3));
    CDC dc(canvas.Dc());
    image->OnDraw(&dc);
  };
  draw();
  // Inside each patch, clear of its region's outline.
  auto at = [&](int region) { return canvas.At(placed.left + 3 + 15 * region, placed.top + 25); };
  // The three points lie at x 3, 18 and 33 in row 25. Region 0's value, 10, is under the lower
  // threshold of 25.
  EXPECT_EQ(at(0), below);
  EXPECT_NE(at(1), below);
  EXPECT_NE(at(1), above) << "inside the window: the image";
  EXPECT_EQ(at(2), above);
  // Column 48 lies right of the last patch and row 35 below them all; the dark background is under
  // 25 too.
  EXPECT_EQ(canvas.At(placed.left + 48, placed.top + 35), below) << "the dark background";
  EXPECT_EQ(canvas.At(placed.left + 33, placed.top + 33), below) << "below the patches, the background";
  EXPECT_EQ(canvas.At(placed.left + 33, placed.top + 3), above) << "the top of region 2's patch";
  // The outline is searched in a small box near the top of region 0, where the marks alone would
  // leave only the lower threshold's colour.
  const COLORREF outline = static_cast<COLORREF>(view_->Overlay()->GetColor());
  EXPECT_GT(canvas.Count(placed.left + 5, placed.top + 4, placed.left + 14, placed.top + 7, outline), 3)
      << "the regions drawn over the marks";
  // New colours and another time point: region 1 (37) stays inside, region 2 (57) above.
  bar->SetThresholdLowColor(RGB(0, 255, 0));
  Settle();
  view_->Slice()->SetSecondSliderPos(1);
  // Moves the image to time point 1, so the second drawing has to show new marks as well as the
  // new colour.
  Command(2731);
  draw();
  EXPECT_EQ(at(0), RGB(0, 255, 0));
  EXPECT_EQ(at(2), above);
  EXPECT_NE(at(1), above);
  EXPECT_NE(at(1), RGB(0, 255, 0));
  // Puts the fixture's own engine back in place of the one installed at the start.
  SetDisplayRenderingEngine(&engine_);
}

// A channel colour of 0 means switched off. The pane has to survive this, so that the channel can
// come back without being measured again.
TEST_F(MeanOfRoiViewTest, SwitchingAChannelOffHidesItsPaneWithoutANewCalculation) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&table));
  table->SetChannelColor(1, 0);
  // The table is given back before the command is sent; the change is already in the store.
  table->DropUse();
  Command(kChannelColorSelectId);
  EXPECT_EQ(view_->GetDiagramCount(), kChannels) << "the pane stays";
  EXPECT_FALSE(::IsWindowVisible(view_->GetDiagramPane(1)->m_hWnd)) << "but is hidden";
  EXPECT_TRUE(::IsWindowVisible(view_->GetDiagramPane(0)->m_hWnd));
  // The pane is hidden, but the column is left out of the text altogether.
  EXPECT_EQ(TableText().find("\tIntensity Ch2"), std::string::npos) << "no column of the switched-off channel";
}

// Asks the pane for each series' look without drawing it. The arguments are region and then
// channel, the other way round than for Curve.
TEST_F(MeanOfRoiViewTest, SymbolsWidthsAndColoursFollowTheGroupingAndTheBackground) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiAllInOne, TRUE);
  Command(kCmdMeanRoiAllInOne);
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  // All in one diagram, two channels, no symbols: the rank is the region's.
  EXPECT_EQ(pane->GetSeriesSymbol(0, 1), 1);
  // The symbol follows the region's rank alone: region 0 gives 1 and region 2 gives 3, on
  // different channels.
  EXPECT_EQ(pane->GetSeriesSymbol(2, 0), 3);
  EXPECT_EQ(pane->GetSeriesWidth(2, 0), 1);
  const COLORREF red = view_->GetChannelColor(0), green = view_->GetChannelColor(1);
  EXPECT_EQ(pane->GetSeriesColor(1, 0), ScaleColor(0.5, red)) << "channel colours halved on a light background";
  EXPECT_EQ(pane->GetSeriesColor(1, 1), ScaleColor(0.5, green));
  // No command or paint follows, so the colour has to be worked out from the view's background at
  // the time it is asked for.
  view_->SetBackgroundColor(RGB(0, 0, 0));
  EXPECT_EQ(pane->GetSeriesColor(1, 1), green) << "full colours on a dark one";
  view_->SetBackgroundColor(RGB(255, 255, 255));
  // With symbols every series has a rank: region-major times channels.
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiMono, TRUE);
  // Only the button is pressed, without its command: the pane looks at the button's state when it
  // is asked. With symbols, channel and region share one rank, so that no two curves look alike in
  // black.
  EXPECT_EQ(pane->GetSeriesSymbol(2, 1), 7) << "rank 2 x 2 + 1 = 5: the table entry 7";
  EXPECT_EQ(pane->GetSeriesWidth(2, 1), 1);
  EXPECT_EQ(pane->GetSeriesColor(2, 1), 0u) << "black with symbols";
  // Released again, or the next grouping would still be drawn with symbols.
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiMono, FALSE);
  // One diagram per channel: region colours, no symbol.
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  // Pane 1 is now channel 1's. Its curves differ by region, so they take the region colours,
  // halved for the light background.
  pane = view_->GetDiagramPane(1);
  EXPECT_EQ(pane->GetSeriesSymbol(1, 1), CDiagramSeries::kNoSymbol);
  EXPECT_EQ(pane->GetSeriesColor(1, 1), ScaleColor(0.5, GetAutoRoiColor(1)));
}

// Goes the whole way from the tool button over the mouse messages to the measured curve, and then
// back with the Delete key.
TEST_F(MeanOfRoiViewTest, ARegionDrawnWithTheMouseIsMeasured) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Command(CMeanOfRoiView::kCmdRecalculate);
  CMeanOfRoiViewXY* image = view_->GetImagePane();
  ASSERT_NE(image, nullptr);
  view_->Bar()->m_drawing.PressButton(kCmdRoiRectangle, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdRoiRectangle, 0);
  EXPECT_EQ(image->GetDrawingKind(), 10) << "the rectangle tool";
  // One pixel per sample, so that the drag below can be given in sample coordinates.
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  RECT placed{};
  ASSERT_TRUE(image->CalcImageRect(&placed));
  // Turns a sample position into client coordinates packed for a mouse message.
  auto at = [&](int x, int y) { return MAKELPARAM(placed.left + x, placed.top + y); };
  // Region 0's patch once more, by the mouse.
  ::SendMessage(image->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(4, 4));
  ::SendMessage(image->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(8, 10));
  ::SendMessage(image->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, at(12, 18));
  ::SendMessage(image->m_hWnd, WM_LBUTTONUP, 0, at(12, 18));
  Settle();
  ASSERT_EQ(view_->GetRegionCount(), kRegions + 1);
  COleRecording* recording = nullptr;
  // The recording is handed out with a reference of its own, which is released once the count has
  // been read.
  ASSERT_TRUE(store_->GetRecording(&recording) && recording);
  EXPECT_EQ(recording->GetRoiOverlay()->GetElementCount(), kRegions + 1) << "drawn into the recording's regions";
  recording->Release();
  int count = 0;
  // Indices start at 0, so the new region has index 3, one past the former last one. It was drawn
  // from (4, 4) to (12, 18), inside region 0's patch, and must therefore give region 0's values.
  auto curve = view_->GetJob()->GetResultCurve(1, kRegions, &count);
  ASSERT_NE(curve, nullptr) << "the new region was measured";
  ASSERT_EQ(count, kTimes);
  for (int t = 0; t < kTimes; ++t) EXPECT_DOUBLE_EQ(curve[t], PatchValue(1, t, 0));
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kTimes) << "only the new region";
  // The Delete key removes the selected regions, or all of them.
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
  Settle();
  // Either the selected regions or all of them go, so the test only asks for fewer than before.
  EXPECT_LT(view_->GetRegionCount(), kRegions + 1);
}

// Item 0 is the image and the items after it are the diagrams. The layout depends on whether the
// page is wider than tall.
TEST_F(MeanOfRoiViewTest, PrintItemsPutTheImageRightOnWidePagesAndStackThemOnTallOnes) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  Command(kCmdMeanRoiPerChannel);
  // The scales and the two flags are required outputs that this test does not look at.
  auto layout = [&](int item, const RECT& page, RECT* rect) {
    double sx = 0, sy = 0;
    int keep = 0, scaled = 0;
    return view_->CalcPrintLayout(item, &page, rect, &sx, &sy, &keep, &scaled);
  };
  // On the wide page the right 30 % start at 2000 x 0.7 = 1400.
  const RECT wide{0, 0, 2000, 1000}, tall{0, 0, 1000, 2000};
  RECT image{}, first{}, second{};
  ASSERT_TRUE(layout(0, wide, &image));
  ASSERT_TRUE(layout(1, wide, &first));
  ASSERT_TRUE(layout(2, wide, &second));
  // A refused item must leave the rectangle alone, because second is read again two checks further
  // down.
  EXPECT_FALSE(layout(3, wide, &second)) << "two diagrams, three items";
  EXPECT_GE(image.left, 1400) << "the image in the right 30 %";
  EXPECT_LT(first.right, 1400);
  EXPECT_LT(first.top, second.top) << "the diagrams stacked, the first on top";
  ASSERT_TRUE(layout(0, tall, &image));
  ASSERT_TRUE(layout(2, tall, &second));
  // On the tall page the bands meet at thirds, so the last one starts at 2 x 2000 / 3 = 1333; one
  // unit is left for rounding.
  EXPECT_LT(image.bottom, second.top + 1) << "bands of a third of the page";
  EXPECT_GE(second.top, 2 * 2000 / 3 - 1);
}

// A scan that recorded region means is opened, and the reset of its display is told apart from an
// edit by the measured count.
TEST_F(MeanOfRoiViewTest, ResettingARecordingOfRegionMeansMeasuresNothing) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 7 /* a mean-of-regions scan */));
  Command(CMeanOfRoiView::kCmdRecalculate);
  ASSERT_NE(view_->GetJob(), nullptr) << "the regions measured once";
  // Kept as the value that the count must still have after the reset; -1 stands for a view without
  // a job.
  const int measured = view_->GetJob() ? view_->GetJob()->GetMeasuredCount() : -1;
  // Gives a measurement something to do: had the reset started one, the count would now be that of
  // a run for the moved region.
  ASSERT_TRUE(view_->Overlay()->MoveElement(0, 1, 0));
  view_->ResetModeAndDisplay();
  // Waits before the count is read, so that a measurement started by the reset would have ended
  // and be seen.
  Settle();
  EXPECT_EQ(view_->GetJob() ? view_->GetJob()->GetMeasuredCount() : -1, measured)
      << "resetting the display of a recording of region means measures nothing";
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CMeanOfRoiView::kCmdRecalculate, 0);
  Settle();
  ASSERT_NE(view_->GetJob(), nullptr);
  EXPECT_EQ(view_->GetJob()->GetMeasuredCount(), kChannels * kTimes) << "an edit still measures its region";
  EXPECT_NE(view_->GetTablePane(), nullptr);
  EXPECT_NE(view_->GetImagePane(), nullptr);
}

// The expected numbers go one decimal past the first significant digit of the step in the chosen
// unit, limited to 0 through 7. A step of 0.5 s is 0.0083 min, whose first digit is in the third
// place, so minutes get 4 decimals.
TEST(MeanOfRoiTable, TimeDecimalsFollowTheSmallestStepInEachUnit) {
  struct Case {
    double step;
    int seconds, minutes, hours;
  } cases[] = {{1000, 0, 0, 2}, {10, 0, 2, 4}, {1, 1, 3, 5}, {0.5, 2, 4, 5}, {0.01, 3, 5, 7},
               {0.001, 4, 6, 7}, {1e-5, 6, 7, 7}, {1e-7, 7, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(CMeanOfRoiTableView::TimeDecimals(c.step, CMeanOfRoiView::kSeconds), c.seconds);
    EXPECT_EQ(CMeanOfRoiTableView::TimeDecimals(c.step, CMeanOfRoiView::kMinutes), c.minutes);
    EXPECT_EQ(CMeanOfRoiTableView::TimeDecimals(c.step, CMeanOfRoiView::kHours), c.hours);
  }
}

TEST(MeanOfRoiDiagram, ColoursAreScaledPerPart) {
  // Fractions are cut off and not rounded: 255 gives 127.5 and becomes 127, 7 gives 3.5 and
  // becomes 3.
  EXPECT_EQ(ScaleColor(0.5, RGB(255, 128, 7)), RGB(127, 64, 3));
  EXPECT_EQ(ScaleColor(1.0, RGB(1, 2, 3)), RGB(1, 2, 3));
  // The start values come from the caller. With low above the data and high below its maximum, the
  // results -2 and 9 must both come from the array.
  double low = 1e20, high = 1e-20;
  const double values[] = {3, -2, 9};
  MinMaxOfValues(&low, &high, values, 3);
  EXPECT_EQ(low, -2);
  EXPECT_EQ(high, 9);
}

// Reads the status line before, during and after a job that is kept waiting by the sample lock.
TEST_F(MeanOfRoiViewTest, TheStatusLineShowsTheRunningJobAndReadyAgainAtItsEndInTheSameMode) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Settle();
  CFrameWnd* frame = document_.ViewManager().GetFrameWindow();
  // Kept for the end of the test, where the line has to show the same text again.
  const StatusLineReading idle = ReadStatusLine(frame);
  ASSERT_TRUE(idle.found);
  EXPECT_FALSE(idle.stopShown) << idle.text;

  // The job waits for the samples while this thread holds them (it may not
  // have set its text yet, so the line shows its empty name then).
  ASSERT_NE(store_->LockData(nullptr), nullptr);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CMeanOfRoiView::kCmdRecalculate, 0);
  CMeanOfRoiJob* job = view_->GetJob();
  ASSERT_TRUE(job && job->IsRunning());
  const StatusLineReading busy = ReadStatusLine(frame);
  // The job cannot reach any sample yet, so its progress has to be exactly 0.
  EXPECT_TRUE(busy.stopShown && busy.fraction == 0.0 && busy.text != idle.text) << busy.text;
  // The document keeps the calculation in the place of a scan job, yet must not take it for a
  // running scan.
  EXPECT_TRUE(document_.GetCurrentScanJob() == job && !document_.IsLiveScanRunning()) << "held, and no scan";
  store_->UnlockData();

  Settle();
  const StatusLineReading done = ReadStatusLine(frame);
  EXPECT_TRUE(done.text == idle.text && !done.stopShown) << done.text;
  EXPECT_EQ(document_.GetCurrentScanJob(), nullptr) << "the finished job left the document";
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  // The finished job must not have replaced the view: the current view still wraps the same
  // object.
  EXPECT_TRUE(document_.ViewManager().GetMode() == kViewModeMeanOfRoi && handle && handle->GetView() == view_)
      << "the mode and its view stay";
  for (int c = 0; c < kChannels; ++c)
    for (int r = 0; r < kRegions; ++r) {
      std::vector<double> expected;
      for (int t = 0; t < kTimes; ++t) expected.push_back(PatchValue(c, t, r));
      EXPECT_EQ(Curve(view_, c, r), expected) << "channel " << c << " region " << r;
    }
}

// The time axis of a narrow pane: each label stands apart, as read from the
// drawn pixels: under the ticks below the axis line, the band of labels,
// each a run of inked columns no wider than a label drawn alone on a wide
// pane (the tick marks, a column or two, aside).
TEST_F(MeanOfRoiViewTest, TimeLabelsOfANarrowPaneStandApart) {
  // Works on pixels, since overlapping texts are visible only there: two labels that touch form
  // one run wider than a single label can be.
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_diagram.PressButton(kCmdMeanRoiAllInOne, TRUE);
  Command(kCmdMeanRoiAllInOne);
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  CDiagram* diagram = pane->GetDiagram();
  // The label runs of the time axis drawn at a width.
  auto labels = [&](int width) {
    DibCanvas canvas(width, 160, 24);
    RECT rect{0, 0, width, 160};
    // An EXPECT and not an ASSERT, because ASSERT returns without a value and this lambda has to
    // return a vector.
    EXPECT_TRUE(diagram->Draw(canvas.Dc(), &rect, TRUE));
    const RECT p = diagram->GetPlotRect();
    auto ink = [&](int x, int y) {
      const COLORREF c = canvas.At(x, y);
      // Dark means a sum under 300 out of 765. The cursor's light grey, 3 x 192 = 576, is not
      // taken for ink.
      return GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
    };
    // The columns of the tick marks, found two rows under the axis line. They are skipped in the
    // search for the labels' rows, where a long tick would look like text.
    std::vector<int> ticks;
    for (int x = p.left; x <= p.right; ++x)
      if (ink(x, p.bottom + 2)) ticks.push_back(x);
    // Right of the plot's left edge: the value axis's labels lie left of it.
    auto offTicks = [&](int y) {
      for (int x = p.left; x < width; ++x)
        if (ink(x, y) && std::find(ticks.begin(), ticks.end(), x) == ticks.end()) return true;
      return false;
    };
    // The first row with ink beside the ticks is the top of the labels. Both searches end at the
    // canvas height if they find nothing.
    int top = p.bottom + 1;
    while (top < canvas.Height() && !offTicks(top)) ++top;
    // Ends at the first row without text, so anything written further down is not counted as part
    // of the labels.
    int bottom = top;
    while (bottom < canvas.Height() && offTicks(bottom)) ++bottom;
    // Runs of inked columns, gaps of a pixel (between characters) joined.
    std::vector<std::pair<int, int>> runs;
    for (int x = p.left; x < width; ++x) {
      bool any = false;
      for (int y = top; y < bottom && !any; ++y) any = ink(x, y);
      if (!any) continue;
      // One blank column is bridged: ink at 10 and 12 is one run, ink at 10 and 13 is two.
      if (!runs.empty() && x - runs.back().second <= 2) runs.back().second = x;
      else runs.emplace_back(x, x);
    }
    std::vector<int> widths;
    // Runs of one or two columns are tick marks reaching into the band and are left out.
    for (const auto& [from, to] : runs)
      if (to - from + 1 > 2) widths.push_back(to - from + 1);
    return widths;
  };
  const std::vector<int> alone = labels(600);
  ASSERT_GE(alone.size(), 4u) << "labels along a wide pane";
  // The widest label on a pane with ample room is the limit for the narrow ones. The size check
  // before it makes sure that there is an element to point to.
  const int widest = *std::max_element(alone.begin(), alone.end());
  for (int width : {110, 130, 160, 220}) {
    SCOPED_TRACE(width);
    const std::vector<int> shown = labels(width);
    EXPECT_GE(shown.size(), 2u) << "labels at both ends";
    for (int w : shown) EXPECT_LE(w, widest) << "a run of labels " << w << " pixels wide";
  }
}

// Empties the view's regions and fills them again from the bar's list, so the curves at the end
// can only come from the loaded ones.
TEST_F(MeanOfRoiViewTest, TheScanRegionsChosenInTheBarsListAreShownAndMeasured) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CMeanOfRoiDialogBar* bar = view_->Bar();
  bar->m_diagram.PressButton(kCmdMeanRoiAllInOne, TRUE);
  Command(kCmdMeanRoiAllInOne);
  ASSERT_TRUE(bar->HasScanRoiList()) << "the recording's regions are the first list line";
  HWND list = bar->m_listBox.m_hWnd;
  char line[64] = {};
  ::SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, "ROIs used during scan");

  // The recalculation after it makes the view notice that the regions are gone.
  view_->Overlay()->RemoveAllElements();
  Command(CMeanOfRoiView::kCmdRecalculate);
  ASSERT_EQ(view_->GetRegionCount(), 0);
  // The user clicks the line: the list box selects it and tells the bar.
  ::SendMessage(list, LB_SETCURSEL, 0, 0);
  ::SendMessage(bar->m_hWnd, WM_COMMAND, MAKEWPARAM(kRoiListBox, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the notice to the bar was sent by hand; the
  // loading and measuring it starts are waited for here.
  Settle();
  ASSERT_EQ(view_->GetRegionCount(), kRegions);
  CMeanOfRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), kChannels * kRegions) << "the loaded regions' curves";
  // Channel and region are looked up per series, so that the comparison does not rely on the order
  // of the loaded curves.
  const auto pairs = pane->SeriesPairs();
  for (int s = 0; s < kChannels * kRegions; ++s) {
    const auto [channel, region] = pairs[static_cast<size_t>(s)];
    for (int t = 0; t < kTimes; ++t)
      EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetYSeries(s)->GetValue(t), PatchValue(channel, t, region))
          << "series " << s << " t " << t;
  }
}

// Compares the height of the section at ratio 1 with that at ratio 3; only the plane direction may
// grow.
TEST_F(MeanOfRoiViewTest, TheZxyRatioBarStretchesTheImagePanesSection) {
  // The real engine gives the shown section its size.
  IDisplayRenderingEngine* before = InstallDisplayEngine();
  constexpr int kPlanes = 10;
  // Opened after the real engine was installed, so that the first display is already built by it.
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 0, kPlanes));
  // The stack shown as a z-scan: its x-z section in the image pane.
  store_->SetImageKind(kImageKindZScan);
  // The image kind was changed directly in the store, so the display has to be reset before the
  // pane shows the x-z section.
  view_->ResetModeAndDisplay();
  CMeanOfRoiViewXY* image = view_->GetImagePane();
  ASSERT_NE(image, nullptr);
  image->SetFitToWindow(FALSE);
  image->SetZoomIndex(0);
  CAspectRatioDialogBar* bar = view_->GetBars()->AspectXZ();
  ASSERT_NE(bar, nullptr);
  bar->SetRatio(1.0);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kAspectRatioSliderId, 0);
  // A copy of the rectangle, kept as the measure for the stretched one: about 10 rows for 10
  // planes.
  const RECT one = image->GetImageRect();
  ASSERT_NEAR(one.bottom - one.top, kPlanes, 2) << "a pixel a plane";
  // The ratio typed into the bar and its command sent to the view, as the bar does.
  bar->SetRatio(3.0);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kAspectRatioEditId, 0);
  const RECT stretched = image->GetImageRect();
  // Three times 10 planes make about 30 rows; the tolerance leaves room for rounding at the edges.
  EXPECT_NEAR(stretched.bottom - stretched.top, 3 * kPlanes, 3) << "three pixels a plane";
  EXPECT_EQ(stretched.right - stretched.left, one.right - one.left) << "the line keeps its width";
  // Puts back the engine that was active before this test.
  SetDisplayRenderingEngine(before);
}
