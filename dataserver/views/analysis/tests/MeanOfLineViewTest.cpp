// The mean-of-line mode in its image window on a line scan of known
// samples: the range fields, the overlay rectangle and the job's curves
// against plain sums, the diagrams and the table, symbols, the text export,
// a drawn diagram pane, and closing the window while the job runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/views/analysis/tests/SettleJobs.h"
#include "dataserver/views/analysis/tests/TimeAspectChecks.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/MeanOfLineDiagramView.h"
#include "dataserver/views/analysis/MeanOfLineTableView.h"
#include "dataserver/views/analysis/MeanOfLineView.h"
#include "dataserver/views/analysis/MeanOfLineViewXT.h"
#include "dataserver/views/analysis/tests/TimeImageSelectionChecks.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/jobs/MeanOfLineJob.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/Dc.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace mean_of_line_view_test {

// The expected numbers below depend on these sizes: 64 samples of 0.5 micrometres make a line, and
// 50 lines at 0.02 s steps make the scan, so time point t lies at t * 0.02 s.
constexpr int kSamples = 64, kTimes = 50;
constexpr double kInterval = 0.02, kVoxel = 0.5e-6;

// The ramp is steep enough to wrap within a line, for example Raw(0, 0, 51) is 255 and Raw(0, 0,
// 52) is 4. For the non-negative arguments used here the result stays in 0..255, so it is exact
// both as a byte and as a float.
int Raw(int c, int t, int x) { return (x * 5 + t * 3 + c * 40) % 256; }

// Binary mode keeps the "\r\n" line ends and a trailing zero byte, which the table test compares
// byte for byte. A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test calls Open first, which fills the store and sets store_ and view_; the other helpers
// use these pointers without checking them. The helpers that send a command also wait for the
// calculation, so results can be read as soon as they return. Expected recomputes the same numbers
// by plain summation.
class MeanOfLineViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, then a fixed monitor of 1280 by 1024, so that window sizes do
    // not depend on the machine. The views are registered before Open creates its window.
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
  }
  void TearDown() override {
    // The document is a member of the fixture, so it must not delete itself when its frame window
    // goes. The frame is looked up again because the closing test has already destroyed it by
    // then.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    // The factory is static and outlives the fixture, so it is cleared before the next test
    // registers its views.
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // A line scan of `channels` channels (8-bit ones; with three, the third a float one).
  void Open(int channels, double interval = kInterval, int times = kTimes) {
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_.GetMainStore(&store), 1);
    // Only a count of exactly three brings in the float channel; with nine channels all of them
    // are 8-bit.
    std::vector<int> types(static_cast<size_t>(channels), kImageType8Bit);
    if (channels == 3) types[2] = kImageTypeFloat;
    ASSERT_TRUE(store->Allocate(channels, times, 1, 1, kSamples, types.data(), 0, nullptr));
    store->SetTimeInterval(interval);
    store->SetVoxelSize(kVoxel, kVoxel, 1e-6);
    store->SetImageKind(2);
    for (int c = 0; c < channels; ++c)
      for (int t = 0; t < times; ++t) {
        std::vector<BYTE> bytes(kSamples);
        std::vector<float> floats(kSamples);
        // The inner assignment runs first, so both buffers hold the same number and the branch
        // below only picks the one whose type matches the channel.
        for (int x = 0; x < kSamples; ++x) bytes[x] = static_cast<BYTE>(floats[x] = static_cast<float>(Raw(c, t, x)));
        if (types[c] == kImageType8Bit) store->WriteLine(c, t, 0, 0, kSamples, types[c], bytes.data());
        else store->WriteLine(c, t, 0, 0, kSamples, types[c], floats.data());
      }
    store_ = store;
    // The window starts in the XY mode and is then switched. The manager's current view is a
    // wrapper, and GetView gives the mode's real view; a failed cast leaves view_ null, which the
    // assertion below catches before anything uses it.
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeMeanOfLine, FALSE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CMeanOfLineView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 800, 600, TRUE);
    ASSERT_NE(view_->Bar(), nullptr);
    // The command message carries only the button's id, so the button's state is set before the
    // command is sent. The same pair of steps recurs throughout the tests.
    view_->Bar()->m_table.PressButton(kCmdLineShowTable, TRUE);
    Command(kCmdLineShowTable);
    view_->Bar()->m_diagram.PressButton(kCmdLineAllInOne, TRUE);
    Command(kCmdLineAllInOne);
    Settle();
  }
  // SendMessage returns after the handler has run, and Settle then waits for the job the handler
  // may have started. Tests that need the job while it is still running send the message
  // themselves and leave this helper out.
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    Settle();
  }
  void Settle() {
    // The job pointer is fetched at each poll and may be null, which counts as not running. A
    // timeout is recorded as a failure without leaving the caller, because this helper is also
    // called from places that cannot return early.
    if (!SettleJobs(document_, [this] { return view_->GetJob() && view_->GetJob()->IsRunning(); }))
      ADD_FAILURE() << "the calculation did not end";
  }
  // The image pane shown, in rectangle drawing mode.
  void ShowImageForDrawing() {
    CMeanOfLineViewXT* image = view_->GetImagePane();
    view_->Bar()->m_image.PressButton(kCmdLineShowImage, TRUE);
    ::SendMessage(view_->Bar()->m_hWnd, WM_COMMAND, kCmdLineShowImage, 0);
    Command(kCmdLineShowImage);
    ASSERT_TRUE(::IsWindowVisible(image->m_hWnd));
    // The pane has to be visible before the rectangle mode is chosen, and the layout has to be
    // calculated before the cell rectangles are read. Callers use the first cell to turn image
    // fractions into mouse positions.
    view_->Bar()->SelectRectangleMode();
    Command(kCmdLineRectangle);
    ASSERT_EQ(image->GetDrawingMode(), 10);
    ASSERT_TRUE(image->CalcImageLayout());
    ASSERT_FALSE(image->GetCellRects().empty());
  }
  // A drag with the left button over the image pane.
  void Drag(POINT from, POINT to) {
    // Positions are client pixels of the pane. The move goes through the midpoint before the end,
    // and the release carries no button flag because the button is up by then. The final Settle
    // covers the measurement that a finished rectangle starts.
    const HWND pane = view_->GetImagePane()->m_hWnd;
    ::SendMessage(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessage(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    ::SendMessage(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessage(pane, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Settle();
  }
  // The bar's range fields (1-based, inclusive) and the range command.
  void SetRange(int lineStart, int lineEnd, int timeStart, int timeEnd) {
    // The values go straight into the bar's members, as if the fields had already been read.
    // SetRange(10, 20, 5, 30) therefore selects the zero-based samples 9..19 and the time points
    // 4..29.
    CMeanOfLineDialogBar* bar = view_->Bar();
    bar->m_lineStart = lineStart, bar->m_lineEnd = lineEnd, bar->m_timeStart = timeStart, bar->m_timeEnd = timeEnd;
    Command(kCmdLineRangeChanged);
  }
  void Type(CEdit& edit, const char* text) {
    // Text set by the program does not count as typed, so the modified flag is raised by hand
    // before Return is sent to take the value over.
    edit.SetWindowText(text);
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Settle();
  }
  int DisplayValue(int c, int raw) {
    CChannelLookupTables* lut = nullptr;
    EXPECT_TRUE(store_->GetLookupTables(&lut) && lut);
    // The table has 256 entries, so raw must lie in 0..255, which Raw guarantees. The table is
    // fetched anew on each call and therefore follows a contrast change; DropUse gives back the
    // use taken by GetLookupTables.
    std::vector<BYTE> table(256);
    lut->GetTable8(c, table.data(), 0);
    lut->DropUse();
    return table[static_cast<size_t>(raw)];
  }
  // Samples l..r-1 of time point t inside the bar's threshold window.
  double Expected(int c, int t, int l, int r, bool length) {
    // Thresholds are compared with the value after the lookup table, not with the raw sample, and
    // both limits belong to the window.
    const int low = view_->Bar()->GetLowThreshold(c), high = view_->Bar()->GetHighThreshold(c);
    double n = 0, sum = 0;
    for (int x = l; x < r; ++x) {
      const int d = DisplayValue(c, Raw(c, t, x));
      if (d >= low && d <= high) ++n, sum += d;
    }
    // With all of samples 0..3 of channel 0 at time 0 inside the window and a table that changes
    // nothing, the values 0, 5, 10 and 15 give a mean of 7.5, or a length of 4 * 0.5e-6 = 2e-6 m.
    // If no sample passes, the mean is 0 instead of a division by zero.
    return length ? n * kVoxel : n ? sum / n : 0;
  }
  std::string TableText() {
    CMeasurementTablePainter* painter = view_->GetTablePane() ? view_->GetTablePane()->GetPainter() : nullptr;
    char* text = nullptr;
    // A missing pane, a missing painter and a failed formatting all give this marker, which no
    // expected table equals. On success the text is copied before its buffer is freed with
    // StrFree.
    if (!painter || !painter->FormatAsText(&text)) return "<none>";
    std::string s = text;
    StrFree(&text);
    return s;
  }
  std::string ChannelName(int c) {
    CSafeString name;
    view_->GetChannelName(c, &name);
    return static_cast<const char*>(name);
  }

  // Members are destroyed in reverse order, so the engine and the session outlive the document,
  // which holds the session's address.
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  // Both pointers are borrowed: Open takes them from the document and its window, and the fixture
  // never frees them.
  CImageDataStore* store_ = nullptr;
  CMeanOfLineView* view_ = nullptr;
};

TEST_F(MeanOfLineViewTest, EnteringTheModeMeasuresTheWholeLineAndTheRangeFieldsChooseARectangle) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CMeanOfLineDialogBar* bar = view_->Bar();
  // These fields were never written by the test, so they show what entering the mode fills in:
  // 1-based and inclusive ranges over the whole scan.
  EXPECT_EQ(bar->m_lineStart, 1);
  EXPECT_EQ(bar->m_lineEnd, kSamples);
  EXPECT_EQ(bar->m_timeEnd, kTimes);
  struct Case {
    int lineStart, lineEnd, timeStart, timeEnd;
  } cases[] = {{1, kSamples, 1, kTimes}, {10, 20, 5, 30}, {7, 7, 9, 9}, {40, 64, 1, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.lineStart << ".." << k.lineEnd << " x " << k.timeStart << ".." << k.timeEnd);
    SetRange(k.lineStart, k.lineEnd, k.timeStart, k.timeEnd);
    OverlayPoint k0{}, k1{};
    ASSERT_EQ(view_->Overlay()->GetElementCount(), 1) << "one rectangle";
    ASSERT_TRUE(view_->Overlay()->GetElementKnot(0, 0, &k0) && view_->Overlay()->GetElementKnot(0, 1, &k1));
    // The start fields lose one to become zero-based, while an inclusive 1-based end is already
    // the exclusive zero-based edge. For 10..20 by 5..30 the first knot has x = 9 and the last
    // knot y = 30.
    EXPECT_EQ(k0.x, k.lineStart - 1);
    EXPECT_EQ(k1.y, k.timeEnd);
    EXPECT_EQ(bar->m_lineStart, k.lineStart) << "the fields read back from the rectangle";
    EXPECT_EQ(bar->m_timeEnd, k.timeEnd);
    CMeanOfLineDiagramView* pane = view_->GetDiagramPane(0);
    ASSERT_NE(pane->GetDiagram(), nullptr);
    ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 2);
    for (int c = 0; c < 2; ++c) {
      CDiagramSeries* series = pane->GetDiagram()->GetYSeries(c);
      // Both ends count, so 5..30 gives 26 values and the single point 9..9 gives one. Index 0 of
      // the series is the first selected time point, not time point 0 of the scan.
      ASSERT_EQ(series->GetCount(), k.timeEnd - k.timeStart + 1);
      for (int t = k.timeStart - 1; t < k.timeEnd; ++t)
        ASSERT_DOUBLE_EQ(series->GetValue(t - (k.timeStart - 1)), Expected(c, t, k.lineStart - 1, k.lineEnd, false))
            << "channel " << c << " time " << t;
    }
    // The time axis keeps the scan's own time: a range that begins at time point 5 starts at 4 *
    // 0.02 = 0.08 s.
    EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetXSeries(0)->GetValue(0), (k.timeStart - 1) * kInterval);
  }
}

TEST_F(MeanOfLineViewTest, ARectangleDrawnWithTheMouseChoosesTheRangesAndIsMeasured) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  ASSERT_NO_FATAL_FAILURE(ShowImageForDrawing());
  CMeanOfLineViewXT* image = view_->GetImagePane();
  const RECT cell = image->GetCellRects().front();
  // Two points inside the image and the samples and time points under them.
  const POINT from{cell.left + (cell.right - cell.left) * 3 / 4, cell.top + (cell.bottom - cell.top) * 2 / 3};
  const POINT to{cell.left + (cell.right - cell.left) / 5, cell.top + (cell.bottom - cell.top) / 6};
  int x0, y0, z, t0, ch, x1, y1, t1;
  // The hit test turns both pixels into samples and time points before the drag, so the expected
  // fields come from the pane's own geometry. The plane and channel outputs are not used.
  ASSERT_TRUE(image->HitTest(&from, &x0, &y0, &z, &t0, &ch));
  ASSERT_TRUE(image->HitTest(&to, &x1, &y1, &z, &t1, &ch));
  ASSERT_NE(x0, x1);
  Drag(from, to);
  EXPECT_EQ(view_->Overlay()->GetElementCount(), 1);
  EXPECT_TRUE(view_->Bar()->IsSelectionMode()) << "a finished rectangle brings the selection mode back";
  EXPECT_EQ(image->GetDrawingMode(), 1) << "and the pane draws no more rectangles";
  CMeanOfLineDialogBar* bar = view_->Bar();
  // Drawn from the lower right to the upper left: the samples x1..x0 and time points t1..t0.
  EXPECT_EQ(bar->m_lineStart, x1 + 1);
  // The press lies at the right, so x0 is the larger sample and becomes the line's end. Adding one
  // turns the zero-based sample into the 1-based field.
  EXPECT_EQ(bar->m_lineEnd, x0 + 1);
  EXPECT_EQ(bar->m_timeStart, t1 + 1);
  EXPECT_EQ(bar->m_timeEnd, t0 + 1);
  CDiagramSeries* series = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(1);
  ASSERT_EQ(series->GetCount(), t0 - t1 + 1);
  for (int t = t1; t <= t0; ++t)
    ASSERT_DOUBLE_EQ(series->GetValue(t - t1), Expected(1, t, x1, x0 + 1, false)) << t;
}

TEST_F(MeanOfLineViewTest, WithTheRealEngineARectangleIsDrawnWhereTheMouseDrewIt) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  // The rendering engine is a global setting: from here on the real engine draws in place of the
  // fixture's double, which is set again at the end of the test.
  InstallDisplayEngine();
  ASSERT_NO_FATAL_FAILURE(ShowImageForDrawing());
  CMeanOfLineViewXT* image = view_->GetImagePane();
  const RECT cell = image->GetCellRects().front();
  // Rows not symmetric about the middle, so a rectangle drawn time downwards shows.
  const POINT from{cell.left + (cell.right - cell.left) * 3 / 4, cell.top + (cell.bottom - cell.top) * 9 / 10};
  const POINT to{cell.left + (cell.right - cell.left) / 5, cell.top + (cell.bottom - cell.top) / 2};
  int x0, y0, z, t0, ch, x1, y1, t1;
  ASSERT_TRUE(image->HitTest(&from, &x0, &y0, &z, &t0, &ch));
  ASSERT_TRUE(image->HitTest(&to, &x1, &y1, &z, &t1, &ch));
  EXPECT_LT(t0, t1) << "the engine shows the last time point at the top";
  Drag(from, to);
  // Here the order of the time points is the reverse of the previous test: the pressed point lies
  // lower in the pane but at the earlier time, so t0 gives the start and t1 the end.
  EXPECT_EQ(view_->Bar()->m_timeStart, t0 + 1);
  EXPECT_EQ(view_->Bar()->m_timeEnd, t1 + 1);
  RECT client{};
  ::GetClientRect(image->m_hWnd, &client);
  DibCanvas canvas(client.right, client.bottom, 24);
  {
    // The wrapper ends with this block, so the drawing is finished before the pixels are counted.
    CDC dc(canvas.Dc());
    image->OnDraw(&dc);
  }
  const COLORREF colour = static_cast<COLORREF>(view_->Overlay()->GetColor());
  const int width = from.x - to.x;
  // Each edge is looked for in a band of seven rows around the mouse position, because the
  // rectangle follows whole time points and not the exact pixel. Filling more than half the drawn
  // width shows a line rather than stray pixels.
  for (const POINT& corner : {from, to}) {
    SCOPED_TRACE(testing::Message() << "row " << corner.y);
    EXPECT_GT(canvas.Count(to.x + 2, corner.y - 3, from.x - 2, corner.y + 4, colour), width / 2)
        << "an edge through the pressed and the released point";
  }
  EXPECT_EQ(canvas.Count(to.x + 5, to.y + 5, from.x - 5, from.y - 5, colour), 0) << "nothing inside";
  SetDisplayRenderingEngine(&engine_);
}

TEST_F(MeanOfLineViewTest, AContrastChangeMeasuresTheSameRectangleThroughTheNewTable) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  SetRange(10, 40, 5, 30);
  // The count is taken after the range has been measured. Sending the same range again must leave
  // it unchanged, so that a later rise can only come from the contrast notice.
  const int runs = view_->GetJob()->GetRunCount();
  Command(kCmdLineRangeChanged);
  ASSERT_EQ(view_->GetJob()->GetRunCount(), runs) << "the same rectangle alone measures nothing";
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store_->GetLookupTables(&tables) && tables);
  tables->SetContrast(-1, 0.75);
  tables->DropUse();
  // Without a real change in the table, the old curve would still match Expected and the value
  // checks below would prove nothing.
  ASSERT_NE(DisplayValue(0, 200), 200) << "the table changes the values";
  // The brightness and contrast dialog's notice.
  Command(CRecordingViewDocInterface::kRefreshAfterBrightness);
  EXPECT_GT(view_->GetJob()->GetRunCount(), runs);
  CDiagram* diagram = view_->GetDiagramPane(0)->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  for (int c = 0; c < 2; ++c) {
    CDiagramSeries* series = diagram->GetYSeries(c);
    // Time fields 5..30 give 26 values. Expected reads the lookup table as it is now, so a curve
    // left from before the contrast change fails here.
    ASSERT_EQ(series->GetCount(), 26);
    for (int t = 4; t < 30; ++t)
      ASSERT_DOUBLE_EQ(series->GetValue(t - 4), Expected(c, t, 9, 40, false)) << "channel " << c << " time " << t;
  }
}

TEST_F(MeanOfLineViewTest, ANewChannelIsMeasuredWhenTheWindowsChannelsAreUpdated) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  SetRange(10, 40, 5, 30);
  const int types[3] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  // Allocating again replaces the store's contents, so the samples of all three channels, the
  // interval and the voxel size are written anew before the window is told.
  ASSERT_TRUE(store_->Allocate(3, kTimes, 1, 1, kSamples, types, 0, nullptr));
  store_->SetTimeInterval(kInterval);
  store_->SetVoxelSize(kVoxel, kVoxel, 1e-6);
  for (int c = 0; c < 3; ++c)
    for (int t = 0; t < kTimes; ++t) {
      std::vector<BYTE> bytes(kSamples);
      for (int x = 0; x < kSamples; ++x) bytes[x] = static_cast<BYTE>(Raw(c, t, x));
      store_->WriteLine(c, t, 0, 0, kSamples, kImageType8Bit, bytes.data());
    }
  // This call does not go through Command, so the wait for the new measurement follows by hand.
  document_.ViewManager().UpdateChannels();
  Settle();
  EXPECT_EQ(view_->Bar()->m_channelCount, 3);
  CDiagram* diagram = view_->GetDiagramPane(0)->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  ASSERT_EQ(diagram->GetYSeriesCount(), 3) << "all in one diagram: a curve per channel";
  CDiagramSeries* series = diagram->GetYSeries(2);
  // The selected range survives the channel update: 26 values over samples 9..39, the same
  // rectangle as before the third channel came.
  ASSERT_EQ(series->GetCount(), 26);
  for (int t = 4; t < 30; ++t) ASSERT_DOUBLE_EQ(series->GetValue(t - 4), Expected(2, t, 9, 40, false)) << t;
}

TEST_F(MeanOfLineViewTest, TheSelectionIsDrawnOnTheTimeImage) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  SetRange(11, 40, 6, 30);
  view_->Bar()->m_image.PressButton(kCmdLineShowImage, TRUE);
  Command(kCmdLineShowImage);
  CMeanOfLineViewXT* image = view_->GetImagePane();
  ASSERT_TRUE(image->CalcImageLayout());
  const RECT cell = image->GetCellRects().front();
  RECT client{};
  ::GetClientRect(image->m_hWnd, &client);
  const COLORREF colour = static_cast<COLORREF>(view_->Overlay()->GetColor());
  // Pixels per sample and per time point. Fields 11..40 become the edges 10 and 40 in samples,
  // because the right edge is the exclusive end.
  const double sx = double(cell.right - cell.left) / kSamples, sy = double(cell.bottom - cell.top) / kTimes;
  const int left = static_cast<int>(cell.left + 10 * sx), right = static_cast<int>(cell.left + 40 * sx);
  // Time points 5..29: the last time point is in the top row unless the time axis is reversed.
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  for (const bool down : {false, true}) {
    SCOPED_TRACE(down ? "time downwards" : "time upwards");
    display->Parameters().m_axisGroupZoom[3] = down ? 1 : 0;
    DibCanvas canvas(client.right, client.bottom, 24);
    {
      CDC dc(canvas.Dc());
      image->OnDraw(&dc);
    }
    // With time upwards the rows count from the last time point, so the edges 5 and 30 become rows
    // 50 - 30 = 20 at the top and 50 - 5 = 45 at the bottom. Reversed, they are simply rows 5 and
    // 30.
    const int top = static_cast<int>(cell.top + (down ? 5 : kTimes - 30) * sy);
    const int bottom = static_cast<int>(cell.top + (down ? 30 : kTimes - 5) * sy);
    EXPECT_GT(canvas.Count(left - 1, top + 2, left + 3, bottom - 2, colour), (bottom - top) / 2) << "the left edge";
    EXPECT_GT(canvas.Count(left + 2, top - 1, right - 2, top + 3, colour), (right - left) / 2) << "the top edge";
    EXPECT_GT(canvas.Count(left + 2, bottom - 3, right - 2, bottom + 1, colour), (right - left) / 2) << "the bottom";
    EXPECT_EQ(canvas.Count(left + 5, top + 5, right - 5, bottom - 5, colour), 0) << "not filled";
  }
  // The axis direction belongs to the display shared by the window's panes, so it is put back
  // before the overlay comparison.
  display->Parameters().m_axisGroupZoom[3] = 0;
  // The selection is the view's own overlay, not the recording's.
  EXPECT_NE(view_->Overlay(),
            dynamic_cast<CVectorOverlay*>(document_.ViewManager().GetImageDisplay()->GetImageOverlay(store_, TRUE).Get()));
}

// The selection is part of the time image wherever the view draws it:
// fitted into a rectangle it is where the window shows it, at the fitted
// scale; printed, where the window shows it.
TEST_F(MeanOfLineViewTest, TheTimeImageDrawnIntoARectangleOrPrintedShowsItsSelection) {
  constexpr COLORREF kSelection = RGB(13, 200, 77);  // in no pane's own picture
  ASSERT_NO_FATAL_FAILURE(Open(2));
  // The colour and a width of one pixel are given to the selection through the bar's style
  // command, so the shared check can find the outline by its colour alone.
  view_->Bar()->m_lineColor = kSelection, view_->Bar()->m_lineWidth = 1;
  Command(kCmdLineStyleChanged);
  SetRange(11, 40, 6, 30);
  view_->Bar()->m_image.PressButton(kCmdLineShowImage, TRUE);
  Command(kCmdLineShowImage);
  CMeanOfLineViewXT* image = view_->GetImagePane();
  ASSERT_TRUE(image && ::IsWindowVisible(image->m_hWnd));
  ExpectSelectionWhereTheWindowShowsIt(*image, kSelection);
}

TEST_F(MeanOfLineViewTest, TheTimeImageMarksTheSamplesOutsideTheThresholdsAtTheirRows) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  // The real engine paints the image and the marks.
  InstallDisplayEngine();
  view_->Bar()->m_image.PressButton(kCmdLineShowImage, TRUE);
  Command(kCmdLineShowImage);
  CMeanOfLineDialogBar* bar = view_->Bar();
  // Red and green channels never paint blue.
  const COLORREF below = RGB(0, 0, 255), above = RGB(0, 255, 255);
  bar->SetThresholdLowColor(below);
  bar->SetThresholdHighColor(above);
  Type(bar->m_highEdit, "180");
  Type(bar->m_lowEdit, "60");
  CMeanOfLineViewXT* image = view_->GetImagePane();
  RECT client{};
  ::GetClientRect(image->m_hWnd, &client);
  DibCanvas canvas(client.right, client.bottom, 24);
  // Each sample's pixel (the last time point in the top row unless the time
  // axis is reversed), away from the cell's edges where the selection's
  // outline lies.
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  auto check = [&](int channel, int stretch) {
    const bool down = display->Parameters().m_axisGroupZoom[3] != 0;
    SCOPED_TRACE(testing::Message() << "threshold channel " << channel << ", time stretched " << stretch
                                    << (down ? ", time downwards" : ""));
    // A fill that is neither a mark colour nor an expected image colour makes a pixel left undrawn
    // fail the comparison when the image is unstretched.
    canvas.Fill(RGB(1, 2, 3));
    {
      CDC dc(canvas.Dc());
      image->OnDraw(&dc);
    }
    ASSERT_TRUE(image->CalcImageLayout());
    const RECT cell = image->GetCellRects().front();
    ASSERT_EQ(cell.right - cell.left, kSamples) << "a pixel per sample";
    // Stretched by 3, the image is 49 * 3 + 1 = 148 rows high, not 150, because the last time
    // point takes a single row.
    ASSERT_EQ(cell.bottom - cell.top, (kTimes - 1) * stretch + 1) << "the last time point one row high";
    const int low = bar->GetLowThreshold(channel), high = bar->GetHighThreshold(channel);
    int checked = 0, marked[2] = {0, 0};
    for (int t = 0; t < kTimes; ++t)
      for (int x = 0; x < kSamples; ++x) {
        // This is the middle row of the time point's band: at stretch 3, time point 10 covers rows
        // 30..32 and is read at 31. The row computed for the last time point lies past the image
        // and is dropped by the margin test below.
        const int row = t * stretch + (stretch - 1) / 2;
        const int px = cell.left + x, py = down ? cell.top + row : cell.bottom - 1 - row;
        if (px < cell.left + 4 || px >= cell.right - 4 || py < cell.top + 4 || py >= cell.bottom - 4) continue;
        // The marks follow the display value of the threshold channel alone, even though the
        // picture shows both channels.
        const int d = DisplayValue(channel, Raw(channel, t, x));
        const COLORREF got = canvas.At(px, py);
        ++checked;
        if (d < low) {
          ++marked[0];
          ASSERT_EQ(got, below) << "sample " << x << " time " << t << " value " << d;
        } else if (d > high) {
          ++marked[1];
          ASSERT_EQ(got, above) << "sample " << x << " time " << t << " value " << d;
        } else if (stretch == 1) {
          ASSERT_EQ(got, RGB(DisplayValue(0, Raw(0, t, x)), DisplayValue(1, Raw(1, t, x)), 0))
              << "the image: sample " << x << " time " << t;
        } else {
          // When stretched, an unmarked pixel is only held to contain no blue. Both mark colours
          // have full blue, so a mark at the wrong row still shows up.
          ASSERT_EQ(GetBValue(got), 0) << "the image: sample " << x << " time " << t << " value " << d;
        }
      }
    // Guards against a margin or geometry that skips nearly everything: unstretched, 56 * 42 =
    // 2352 of the 3200 samples are compared. The two counts below likewise make sure that both
    // kinds of mark occurred.
    EXPECT_GT(checked, kSamples * kTimes / 2);
    EXPECT_GT(marked[0], 100);
    EXPECT_GT(marked[1], 100);
  };
  check(0, 1);
  // The other channel's thresholds and marks.
  bar->m_channels.PressButtonAt(1, TRUE);
  ::SendMessage(bar->m_hWnd, WM_COMMAND, kCmdLineChannel, 0);
  Settle();
  ASSERT_EQ(bar->m_currentChannel, 1);
  Type(bar->m_highEdit, "150");
  Type(bar->m_lowEdit, "90");
  check(1, 1);
  // Each time point three rows high.
  display->Parameters().m_zoom[3] = 3.0;
  // The zoom was written directly into the parameters, so the kept bitmaps are dropped and the
  // layout is recalculated before the next check. The axis change and the return to normal zoom
  // below need the bitmaps dropped as well.
  display->InvalidateAllBitmaps(display);
  static_cast<CRecordingView*>(image)->CalcImageLayout(TRUE, nullptr);
  check(1, 3);
  // Time downwards.
  display->Parameters().m_axisGroupZoom[3] = 1;
  display->InvalidateAllBitmaps(display);
  check(1, 3);
  display->Parameters().m_zoom[3] = 1.0;
  display->InvalidateAllBitmaps(display);
  static_cast<CRecordingView*>(image)->CalcImageLayout(TRUE, nullptr);
  check(1, 1);
  // Puts the fixture's own engine back in the global setting before the window is torn down.
  SetDisplayRenderingEngine(&engine_);
}

TEST_F(MeanOfLineViewTest, LengthsOverThresholdAndOneDiagramPerChannel) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CMeanOfLineDialogBar* bar = view_->Bar();
  Type(bar->m_highEdit, "200");
  Type(bar->m_lowEdit, "100");
  ASSERT_EQ(bar->GetLowThreshold(0), 100);
  ASSERT_EQ(bar->GetHighThreshold(0), 200);
  Command(kLineLowEdit);
  bar->m_diagram.PressButton(kCmdLineLength, TRUE);
  Command(kCmdLineLength);
  // The count is read after the switch to lengths, which may measure again, so the comparison
  // covers the change of arrangement alone.
  const int runs = view_->GetJob()->GetRunCount();
  bar->m_diagram.PressButton(kCmdLinePerChannel, TRUE);
  Command(kCmdLinePerChannel);
  EXPECT_EQ(view_->GetJob()->GetRunCount(), runs) << "the arrangement alone computes nothing";
  ASSERT_EQ(view_->GetDiagramPaneCount(), 2);
  for (int c = 0; c < 2; ++c) {
    CMeanOfLineDiagramView* pane = view_->GetDiagramPane(c);
    ASSERT_NE(pane->GetDiagram(), nullptr);
    ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 1);
    EXPECT_NE(std::string(pane->GetDiagram()->GetYAxis()->GetTitle()).find("Length " + ChannelName(c)),
              std::string::npos);
    for (int t = 0; t < kTimes; ++t)
      ASSERT_DOUBLE_EQ(pane->GetDiagram()->GetYSeries(0)->GetValue(t), Expected(c, t, 0, kSamples, true))
          << "channel " << c << " time " << t;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MeanOfLineViewTest, TheTableListsTimeAndMeansAndIsSavedWithItsZero) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  // The fields select samples 2..11 and time points 1..5, so the table has five rows. With an
  // unchanged table and open thresholds the first row reads 0.020, 35.5 and 75.5: the mean of 5 x
  // + 3 over those samples, and 40 more for the second channel.
  SetRange(3, 12, 2, 6);
  std::string expected = "Time  (s)\tIntensity " + ChannelName(0) + " \tIntensity " + ChannelName(1) + " \r\n";
  for (int t = 1; t < 6; ++t) {
    char row[96];
    std::snprintf(row, sizeof row, "%.3f\t%.1f\t%.1f\r\n", t * kInterval, Expected(0, t, 2, 12, false),
                  Expected(1, t, 2, 12, false));
    expected += row;
  }
  EXPECT_EQ(TableText(), expected) << "steps of 20 ms in seconds with 3 decimals";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mean_of_line_table";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "values.txt").string();
  { std::ofstream(path) << "an older and much longer file that the save replaces whole, every byte of it"; }
  yrel::platform::UiAnswer answer;
  answer.result = IDOK;
  answer.text = path;
  // The scripted answer stands in for the file dialog that the save command opens, so the test
  // does not wait for a user.
  yrel::platform::SetUiScript({answer});
  Command(kCmdLineSaveTable);
  // The file holds the text and its terminating zero byte. An exact comparison also shows that
  // nothing remains of the longer file that was there before.
  EXPECT_EQ(Slurp(path), expected + std::string(1, '\0'));
  // The subfolder is never created, so the file cannot be opened for writing.
  const std::string blocked = (folder / "missing" / "values.txt").string();
  // Takes the messages collected so far, so the next call returns just the one from the failed
  // save.
  Shown();
  EXPECT_FALSE(view_->GetTablePane()->SaveTableTo(blocked.c_str()));
  EXPECT_EQ(Shown(),
            std::vector<std::string>{blocked + "\nCan not open file.\nThe system cannot find the file specified.\r\n"})
      << "reported as the file mapping reports a file it cannot make";
  EXPECT_EQ(Slurp(path), expected + std::string(1, '\0')) << "a failed save keeps the old file";
  std::filesystem::remove_all(folder);
  Command(kCmdLineCopyTable);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  // The clipboard owns the handle, so it is locked, copied and unlocked but not freed. Reading it
  // as a C string stops at the zero, hence no extra byte in the comparison.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(data))), expected);
  GlobalUnlock(data);
  ::CloseClipboard();
}

TEST_F(MeanOfLineViewTest, AChannelTheStatisticsCannotReadIsLeftOutWithoutABox) {
  ASSERT_NO_FATAL_FAILURE(Open(3));
  CMeanOfLineDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // The float channel does hold samples; it gets neither a curve nor a table column, and the two
  // 8-bit channels are measured as usual.
  EXPECT_EQ(pane->GetDiagram()->GetYSeriesCount(), 2) << "no curve of zeros for the float channel";
  EXPECT_EQ(TableText().find(ChannelName(2)), std::string::npos);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MeanOfLineViewTest, SymbolsAndColoursFollowTheSwitchedOnChannels) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CMeanOfLineDiagramView* pane = view_->GetDiagramPane(0);
  const COLORREF red = view_->GetChannelColor(0), green = view_->GetChannelColor(1);
  EXPECT_EQ(pane->GetSeriesColor(1), ScaleColor(0.5, green));
  EXPECT_EQ(pane->GetSeriesSymbol(1), CDiagramSeries::kNoSymbol);
  view_->Bar()->m_diagram.PressButton(kCmdLineMono, TRUE);
  Command(kCmdLineMono);
  EXPECT_EQ(pane->GetSeriesSymbol(0), 1);
  EXPECT_EQ(pane->GetSeriesSymbol(1), 2);
  EXPECT_EQ(pane->GetSeriesColor(0), 0u) << "black with symbols";
  // Releasing the button alone sends nothing; the new state is taken up with the colour command
  // further down.
  view_->Bar()->m_diagram.PressButton(kCmdLineMono, FALSE);
  // Channel 0 off: the curve and the legend go, the result stays.
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&table));
  // The colour 0 switches the channel off. Its measurement stays in the job's result, so the
  // command rebuilds the diagram without another run.
  table->SetChannelColor(0, 0);
  table->DropUse();
  const int runs = view_->GetJob()->GetRunCount();
  Command(kChannelColorSelectId);
  EXPECT_EQ(view_->GetJob()->GetRunCount(), runs);
  // Series are numbered by the shown channels: with channel 0 off, series 0 carries channel 1, as
  // the next comparison expects.
  ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 1);
  EXPECT_DOUBLE_EQ(pane->GetDiagram()->GetYSeries(0)->GetValue(3), Expected(1, 3, 0, kSamples, false));
  RECT legend{};
  // No device context is passed, so the call serves to get the legend's rectangle, which is empty
  // for a single curve.
  ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 300, 200}, &legend, nullptr, -1.0));
  EXPECT_TRUE(::IsRectEmpty(&legend)) << "one channel draws no legend";
  (void)red;
}

TEST_F(MeanOfLineViewTest, TheDiagramPaneDrawsEachCurveAtItsValue) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  // Channel 1 alone, its samples over 30..33 of every line (mean of 5 x + 3 t + 40 over four samples).
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&table));
  table->SetChannelColor(0, 0);
  table->DropUse();
  Command(kChannelColorSelectId);
  SetRange(31, 34, 1, kTimes);
  CMeanOfLineDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  DibCanvas canvas(640, 400, 24);
  canvas.Fill(RGB(1, 2, 3));
  ASSERT_TRUE(pane->DrawInto(canvas.Dc(), RECT{0, 0, 640, 400}));
  const RECT plot = pane->GetDiagram()->GetPlotRect();
  ASSERT_LE(plot.right, 640) << "the plot inside the picture";
  const COLORREF curve = ScaleColor(0.5, view_->GetChannelColor(1));
  const double full = pane->GetDiagram()->GetYAxis()->GetVisibleMaximum();
  int checked = 0;
  // The time points are 5, 14, 23, 32 and 41. The four samples wrap past 255 one after another
  // between time points 17 and 21, so none of these falls where only part of them has wrapped: the
  // mean is 239.5 at 14 and 10.5 at 23.
  for (int t = 5; t < kTimes; t += 9) {
    // The first time point lies on the plot's left edge and the last on its right, hence the
    // division by 49. Adding 0.5 rounds to the nearest pixel.
    const int x = plot.left + static_cast<int>((plot.right - plot.left) * double(t) / (kTimes - 1) + 0.5);
    const double value = Expected(1, t, 30, 34, false);
    // Values grow upwards from zero at the plot's bottom to the axis's visible maximum at its top,
    // while pixel rows grow downwards.
    const int y = plot.bottom - static_cast<int>((plot.bottom - plot.top) * value / full + 0.5);
    EXPECT_GT(canvas.Count(x - 2, y - 3, x + 3, y + 4, curve), 0) << "time point " << t << " at " << x << "," << y;
    // The check stops eight rows above the expected height, which leaves room for the line's
    // thickness and its slope within the five columns.
    EXPECT_EQ(canvas.Count(x - 2, plot.top, x + 3, y - 8, curve), 0) << "nothing of the curve above it";
    ++checked;
  }
  EXPECT_EQ(checked, 5);
  EXPECT_EQ(canvas.Count(0, 0, 640, 400, RGB(1, 2, 3)), 0) << "every pixel drawn";
}

TEST_F(MeanOfLineViewTest, ClosingTheWindowWhileTheJobRunsPostsToNoWindow) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  // The command after this is sent without waiting, so the window can be closed while the
  // calculation is still under way.
  view_->Bar()->m_diagram.PressButton(kCmdLineLength, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLineLength, 0);
  document_.SetAutoDelete(FALSE);
  if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  // The view goes with its window, so the pointer is cleared before messages are pumped.
  view_ = nullptr;
  // For about a tenth of a second, messages that the job still posts are taken out and dispatched.
  // The test passes if nothing reaches the destroyed view and the process survives.
  for (int i = 0; i < 50; ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  SUCCEED();
}

TEST_F(MeanOfLineViewTest, TheStatusLineShowsTheRunningJobAndReadyAgainAtItsEndInTheSameMode) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CFrameWnd* frame = document_.ViewManager().GetFrameWindow();
  const StatusLineReading idle = ReadStatusLine(frame);
  ASSERT_TRUE(idle.found);
  EXPECT_EQ(idle.text.rfind("Ready", 0), 0u) << idle.text;
  EXPECT_FALSE(idle.stopShown);

  // The job waits for the samples while this thread holds them.
  ASSERT_NE(store_->LockData(nullptr), nullptr);
  CMeanOfLineDialogBar* bar = view_->Bar();
  // The fields are set by hand because SetRange would wait for a job that cannot end while this
  // thread holds the samples.
  bar->m_lineStart = 5, bar->m_lineEnd = 30, bar->m_timeStart = 2, bar->m_timeEnd = 40;
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLineRangeChanged, 0);
  CMeanOfLineJob* job = nullptr;
  CSafeString text;
  // The messages are pumped while waiting, for at most 5000 rounds of about a millisecond. The
  // loop ends when the job runs and has a progress text, so the status line read below has
  // something to show.
  for (int i = 0; i < 5000 && !(job && job->IsRunning() && job->GetProgressText(text) && !text.IsEmpty()); ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    job = view_->GetJob();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(job && job->IsRunning());
  EXPECT_EQ(document_.GetCurrentScanJob(), static_cast<IBackgroundJob*>(job)) << "the document holds the job";
  EXPECT_FALSE(document_.IsLiveScanRunning()) << "a calculation is no scan";
  const StatusLineReading busy = ReadStatusLine(frame);
  EXPECT_EQ(busy.text, "Calculating");
  EXPECT_DOUBLE_EQ(busy.fraction, 0.0) << "no channel done yet";
  EXPECT_TRUE(busy.stopShown);
  // From here the job can get at the samples and finish; waiting for it before this point would
  // never succeed.
  store_->UnlockData();

  Settle();
  const StatusLineReading done = ReadStatusLine(frame);
  EXPECT_EQ(done.text, idle.text);
  EXPECT_FALSE(done.stopShown);
  EXPECT_EQ(document_.GetCurrentScanJob(), nullptr) << "the finished job left the document";
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  EXPECT_EQ(document_.ViewManager().GetMode(), kViewModeMeanOfLine) << "the mode stays";
  EXPECT_EQ(handle ? handle->GetView() : nullptr, view_) << "the same view";
  CDiagramSeries* series = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(1);
  // Fields 2..40 give 39 values, which shows that the run held up by the lock still delivered its
  // full result.
  ASSERT_EQ(series->GetCount(), 39);
  for (int t = 1; t < 40; ++t) ASSERT_DOUBLE_EQ(series->GetValue(t - 1), Expected(1, t, 4, 30, false)) << t;
}

TEST_F(MeanOfLineViewTest, ARedrawOfTheDisplayStopsTheRunningCalculationAndKeepsTheLastResult) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CDiagramSeries* before = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(1);
  ASSERT_EQ(before->GetCount(), kTimes) << "the whole line scan was measured on entry";
  CMeanOfLineJob* job = view_->GetJob();
  const int runs = job->GetRunCount();

  // The new run waits for the samples while this thread holds them; the redraw
  // asks it to stop, and it ends once it has them.
  ASSERT_NE(store_->LockData(nullptr), nullptr);
  CMeanOfLineDialogBar* bar = view_->Bar();
  bar->m_lineStart = 5, bar->m_lineEnd = 30, bar->m_timeStart = 2, bar->m_timeEnd = 40;
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLineRangeChanged, 0);
  // A higher run count shows that the new run has begun. Waiting just for a running job would not
  // tell it from the one that measured on entry.
  for (int i = 0; i < 5000 && job->GetRunCount() == runs; ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(job->GetRunCount(), runs + 1);
  ASSERT_TRUE(job->IsRunning());
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  ASSERT_NE(handle, nullptr);
  // The redraw comes while the samples are still held. After the unlock the run could finish first
  // and replace the result this test expects to be kept.
  handle->RefreshDisplay();
  store_->UnlockData();
  Settle();
  EXPECT_FALSE(job->IsRunning());
  EXPECT_EQ(job->GetRunCount(), runs + 1) << "the redraw starts none";
  // The series is fetched again because the diagram may have been rebuilt. The full 50 values, not
  // the 39 of the stopped range, identify the earlier result.
  CDiagramSeries* after = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(1);
  ASSERT_EQ(after->GetCount(), kTimes) << "the stopped run left the last result";
  for (int t = 0; t < kTimes; ++t) ASSERT_DOUBLE_EQ(after->GetValue(t), Expected(1, t, 0, kSamples, false)) << t;
}

TEST_F(MeanOfLineViewTest, TheTimeAspectBarStretchesTheTimeImage) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  CMeanOfLineViewXT* image = view_->GetImagePane();
  view_->Bar()->m_image.PressButton(kCmdLineShowImage, TRUE);
  Command(kCmdLineShowImage);
  ASSERT_TRUE(::IsWindowVisible(image->m_hWnd));
  ExpectTheTimeAspectStretchesTheImage(*view_, *image, *store_, kTimes, 3.0);
}

TEST_F(MeanOfLineViewTest, NineChannelsWithSymbolsStartTheSymbolsAgain) {
  ASSERT_NO_FATAL_FAILURE(Open(9));
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&table));
  // The colours run from (20, 200, 100) to (180, 40, 100). None of them is 0, so all nine channels
  // count as switched on.
  for (int c = 0; c < 9; ++c) table->SetChannelColor(c, RGB(20 + 20 * c, 200 - 20 * c, 100));
  table->DropUse();
  view_->Bar()->m_diagram.PressButton(kCmdLineMono, TRUE);
  Command(kChannelColorSelectId);
  CMeanOfLineDiagramView* pane = view_->GetDiagramPane(0);
  // Symbol 4 is left out, which leaves eight symbols, so the ninth channel begins again with 1.
  const int expected[9] = {1, 2, 3, 5, 6, 7, 8, 9, 1};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(pane->GetSeriesSymbol(c), expected[c]) << c;
  ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 9);
  RECT legend{};
  ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 300, 200}, &legend, nullptr, -1.0));
  EXPECT_GT(legend.right, 0) << "a legend for several channels";
}

TEST_F(MeanOfLineViewTest, MillisecondStepsGiveATimeColumnInMilliseconds) {
  ASSERT_NO_FATAL_FAILURE(Open(1, 0.001));
  SetRange(1, kSamples, 1, 3);
  const std::string text = TableText();
  EXPECT_EQ(text.substr(0, text.find('\t')), "Time  (ms)") << text;
  char second[32];
  // At steps of 1 ms the second row reads 1.0 in the first column. The leading line end in the
  // pattern ties the match to the start of a row.
  std::snprintf(second, sizeof second, "\r\n1.0\t%.1f\r\n", Expected(0, 1, 0, kSamples, false));
  EXPECT_NE(text.find(second), std::string::npos) << text;
}

TEST_F(MeanOfLineViewTest, PrintItemsAndTheClipboardPictureHoldTheShownPanes) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  view_->Bar()->m_diagram.PressButton(kCmdLinePerChannel, TRUE);
  Command(kCmdLinePerChannel);
  view_->Bar()->m_image.PressButton(kCmdLineShowImage, TRUE);
  Command(kCmdLineShowImage);
  // Drops the scales and flags that the layout call also returns, since the checks here concern
  // rectangles and the success of the call.
  auto layout = [&](int item, const RECT& page, RECT* rect) {
    double sx = 0, sy = 0;
    int keep = 0, scaled = 0;
    return view_->CalcPrintLayout(item, &page, rect, &sx, &sy, &keep, &scaled);
  };
  const RECT wide{0, 0, 2000, 1000};
  RECT image{}, first{}, second{};
  ASSERT_TRUE(layout(1, wide, &first));
  ASSERT_TRUE(layout(2, wide, &second));
  EXPECT_FALSE(layout(3, wide, &second)) << "the image and two diagrams";
  // The limit is 70 % of the page's width of 2000. Items 1 and 2 are the diagrams, one above the
  // other, and item 0 is the image.
  EXPECT_LT(first.right, 1400) << "the diagrams in the left 70 %";
  EXPECT_LT(first.top, second.top);
  layout(0, wide, &image);
  RECT size{};
  ASSERT_TRUE(view_->GetContentSize(&size));
  EXPECT_GT(size.right, 0);
  // The clipboard's picture replayed: each diagram pane's curve in its channel's colour.
  ASSERT_TRUE(view_->CopyToClipboard());
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_NE(picture.hMF, nullptr);
  EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
  // The picture's extents are ten times the view's pixels, so the division brings it back to a
  // size at which the panes' own rectangles can be used to look for the curves.
  const int w = picture.xExt / 10, h = picture.yExt / 10;
  ASSERT_GT(w, 0);
  DibCanvas played(w, h, 24);
  ASSERT_TRUE(PlayMetafilePicture(played, picture));
  for (int c = 0; c < 2; ++c) {
    const RECT at = CMultiPaneRecordingView::PaneRectIn(view_->GetDiagramPane(c), view_->m_hWnd);
    EXPECT_GT(played.Count(at.left, at.top, at.right, at.bottom, ScaleColor(0.5, view_->GetChannelColor(c))), 20)
        << "pane " << c;
    // With two channels, 1 - c is the other one. Its colour must be absent, which catches panes
    // that were swapped or drawn over each other.
    EXPECT_EQ(played.Count(at.left, at.top, at.right, at.bottom, ScaleColor(0.5, view_->GetChannelColor(1 - c))), 0)
        << "and not the other channel's curve";
  }
  // And the line's time image filling its pane's share.
  const RECT at = CMultiPaneRecordingView::PaneRectIn(view_->GetImagePane(), view_->m_hWnd);
  ExpectPaneImageFillsItsShare(*view_->GetImagePane(), played, POINT{at.left, at.top});
}

// With only the diagram shown, the copied picture is the diagram pane
// drawn at the scale of ten the picture's tenfold extents are made for.
TEST_F(MeanOfLineViewTest, TheCopiedDiagramIsDrawnAtScaleTen) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  ASSERT_FALSE(::IsWindowVisible(view_->GetImagePane()->m_hWnd));
  CMeanOfLineDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(::IsWindowVisible(pane->m_hWnd));
  ASSERT_TRUE(view_->CopyToClipboard());
  ExpectPictureIsThePaneAtScale(*pane, ClipboardMetafilePicture(), 10.0);
}

// Pasted on the print sheet: the image and each channel's diagram, the
// table shown beside them no picture.
TEST_F(MeanOfLineViewTest, TheOwnFormatHoldsThePrintItemsAndNoTable) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  view_->Bar()->m_diagram.PressButton(kCmdLinePerChannel, TRUE);
  Command(kCmdLinePerChannel);
  view_->Bar()->m_image.PressButton(kCmdLineShowImage, TRUE);
  Command(kCmdLineShowImage);
  view_->Bar()->m_table.PressButton(kCmdLineShowTable, TRUE);
  Command(kCmdLineShowTable);
  ASSERT_TRUE(::IsWindowVisible(view_->GetTablePane()->m_hWnd));
  // The three pictures are the image and the two channels' diagrams; the visible table adds none.
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 3);
}

TEST(MeanOfLineHelpers, MinMaxAndTimeDecimals) {
  double min = 5, max = 5;
  const double values[] = {3, 9, -1, 4};
  // UpdateMinMax widens the limits it is given, here from 5 and 5, while ComputeMinMax below
  // ignores the old values and starts from its own.
  CMeanOfLineDiagramView::UpdateMinMax(&min, &max, values, 4);
  EXPECT_EQ(min, -1);
  EXPECT_EQ(max, 9);
  CMeanOfLineTableView::ComputeMinMax(&min, &max, values, 0);
  // With no values the starting limits remain. The maximum starts at 1e-20 rather than 0, so a
  // series of zeros does not raise it either.
  EXPECT_EQ(min, 1e20);
  EXPECT_EQ(max, 1e-20);
  const double zeros[] = {0, 0};
  CMeanOfLineTableView::ComputeMinMax(&min, &max, zeros, 2);
  EXPECT_EQ(max, 1e-20) << "zeros leave the maximum";
  const double nan[] = {2, std::numeric_limits<double>::quiet_NaN()};
  CMeanOfLineTableView::ComputeMinMax(&min, &max, nan, 2);
  // Only a NaN is unequal to itself, so this holds exactly when the NaN was taken over as the
  // minimum.
  EXPECT_NE(min, min) << "a value that does not compare becomes the minimum";
  struct Case {
    double step;
    int decimals;
  } cases[] = {{0.000001, 4}, {0.00005, 3}, {0.0005, 2}, {0.001, 1}, {0.005, 1}, {0.02, 3},
               {0.5, 2}, {2, 1}, {20, 0}};
  // The decimals do not fall steadily with the step, because the unit changes: 0.001 s is listed
  // in milliseconds with one decimal, while 0.02 s is listed in seconds with three.
  for (const Case& c : cases) EXPECT_EQ(CMeanOfLineTableView::TimeDecimals(c.step), c.decimals) << c.step;
}

// The diagram pane's copied picture is the pane at its preferred size at
// least, ten times larger at scale 10, one picture only.
TEST_F(MeanOfLineViewTest, TheDiagramsPictureIsTenTimesThePaneAtItsPreferredSizeAtLeast) {
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CMeanOfLineDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_NE(pane, nullptr);
  RECT preferred{};
  ASSERT_TRUE(pane->GetPreferredSize(&preferred));
  ExpectDiagramPicture(*pane, preferred, 10);
}

// A long series makes a time image far higher than its line is wide: the
// preferred size zooms it down, by whole steps, to at most twice as high as
// it was wide; a short one keeps its zoom.
class MeanOfLinePreferredSize : public MeanOfLineViewTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MeanOfLinePreferredSize, ATallTimeImageIsZoomedDownToTwiceItsWidth) {
  const auto [times, steps] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(1, kInterval, times));
  CMeanOfLineViewXT* image = view_->GetImagePane();
  image->SetZoomIndex(0);
  ASSERT_EQ(image->GetZoomIndex(), 0);
  SIZE before{};
  ASSERT_TRUE(image->GetImageExtent(&before));
  ASSERT_EQ(before.cx, kSamples);
  ASSERT_EQ(before.cy, times);
  SIZE content{};
  // The extent is taken before GetContentSize, because that call changes the pane's zoom and the
  // limit at the end is relative to the original width.
  ASSERT_TRUE(image->GetContentExtent(&content));
  RECT size{};
  ASSERT_TRUE(view_->GetContentSize(&size));
  EXPECT_EQ(image->GetZoomIndex(), steps);
  SIZE after{};
  ASSERT_TRUE(image->GetImageExtent(&after));
  // Each zoom step halves the size: 300 time points at -2 give 16 by 75 pixels, and 1000 at -3
  // give 8 by 125.
  EXPECT_EQ(after.cx, static_cast<int>(std::ldexp(kSamples, steps)));
  EXPECT_EQ(after.cy, static_cast<int>(std::ldexp(times, steps)));
  ASSERT_TRUE(image->GetContentExtent(&after));
  // The second operand covers the short series, which keeps its zoom and may therefore keep its
  // original height.
  EXPECT_LE(after.cy, std::max(2 * content.cx, content.cy)) << "at most twice as high as it was wide";
}

// The pane's extent is the line's 64 samples and its strip beside them:
// twice that over 300 time points lies between 1/4 and 1/2, two steps down;
// over 1000 between 1/8 and 1/4, three; 50 time points are not too high.
INSTANTIATE_TEST_SUITE_P(TimePoints, MeanOfLinePreferredSize,
                         ::testing::Values(std::make_pair(300, -2), std::make_pair(1000, -3),
                                           std::make_pair(kTimes, 0)));

}  // namespace mean_of_line_view_test
