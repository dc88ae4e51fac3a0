// The split view: a cell per channel and one for the mix, laid out in the
// grid of least cost with separators; each cell paints its channel, points
// map to cells and channels, the slice position is limited, and a running
// scan redraws its new lines in every cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/views/modes/RecordingViewSplit.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/InputState.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// The tests open a real window on a recording whose samples follow a known formula, capture its
// client area and compare single pixels with colours worked out from channel, time, plane, line
// and sample. Open fills the document, creates the window, sets view_ and fixes zoom and layout.
// The cell rectangles asked from the view afterwards tell the helpers where to look. Anything the
// view needs from the start, such as user options, is set before Open. The scan tests begin with
// unfilled storage and let a scripted job deliver the lines step by step.
constexpr int kLines = 10, kSamples = 12;

// The low byte of the recording document fixture's sample value.
DWORD GreyOf(int c, int t, int z, int y, int x) {
  // The low byte goes into all three colour bytes, so their order does not matter. Channel 1 at
  // the origin gives 10000 & 0xFF = 16, hence 0x101010, and channel 2 gives 32, so the same
  // position differs between the channels used here.
  return static_cast<DWORD>((x + 10 * y + 100 * z + 1000 * t + 10000 * c) & 0xFF) * 0x010101u;
}

// The session and the options are declared before the document and are therefore destroyed after
// it, because the document and its view manager are given their addresses. The view belongs to the
// window, and view_ only points to it.
class SplitViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // A fixed screen keeps window sizes independent of the machine that runs the tests.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
  }
  void TearDown() override {
    // The document is a member of the fixture, so it must not delete itself when its last window
    // closes. This has to be set before the frame is destroyed.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    // Create left the test a reference of its own, which is given back only after the window is
    // gone. Tests without a scan leave job_ null.
    if (job_) job_->Release();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // With filled false the storage has its full size but gets no samples from the fixture, so a
  // scan test sees only what its job writes.
  void Open(int channels, int times, int planes, bool filled = true) {
    if (filled) {
      Fill(document_, channels, times, planes, kLines, kSamples);
    } else {
      CImageDataStore* store = nullptr;
      ASSERT_EQ(document_.GetMainStore(&store), 1);
      std::vector<int> types(static_cast<size_t>(channels), kImageType16Bit);
      ASSERT_TRUE(store->Allocate(channels, times, planes, kLines, kSamples, types.data(), 0, nullptr));
    }
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeSplitXY, TRUE, TRUE));
    // The manager's current view is a wrapper, and the split view itself has to be fetched from
    // it.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRecordingViewSplit*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 300, 240, TRUE);
    view_->SetZoomIndex(1);  // each sample 2 x 2
    // The layout is calculated last, since it depends on the window size and zoom set just before.
    ASSERT_TRUE(view_->CalcImageLayout());
  }
  // Whether cell `cell` shows line y of channel c at (plane, time).
  bool CellLineShows(const WindowPicture& picture, const RECT& cell, int c, int t, int z, int y) const {
    for (int x = 0; x < kSamples; ++x)
      for (int k = 0; k < 4; ++k)
        if (picture.At(cell.left + 2 * x + k % 2, cell.top + 2 * y + k / 2) != GreyOf(c, t, z, y, x)) return false;
    return true;
  }
  bool CellLineIs(const WindowPicture& picture, const RECT& cell, int y, DWORD colour) const {
    for (int x = 0; x < 2 * kSamples; ++x)
      for (int row = 0; row < 2; ++row)
        if (picture.At(cell.left + x, cell.top + 2 * y + row) != colour) return false;
    return true;
  }

  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingViewOptions options_;
  CRecordingDocument document_;
  CRecordingViewSplit* view_ = nullptr;
  ScriptedScanJob* job_ = nullptr;
};

}  // namespace

TEST(SplitGrid, TheGridOfLeastCostWinsAndTiesGoToMoreColumns) {
  // Five cells of 10 x 10 measure 30 x 20 in three columns and 20 x 30 in two, a tie that goes to
  // three columns. Two cells of 10 x 40 stand side by side as 20 x 40 rather than 10 x 80 stacked.
  // Three cells of 25 x 21 take a 2 x 2 grid and leave one position free.
  struct Case {
    int n, w, h, columns, rows;
  } cases[] = {{1, 10, 10, 1, 1}, {4, 10, 10, 2, 2}, {5, 10, 10, 3, 2}, {3, 25, 21, 2, 2}, {2, 10, 40, 2, 1}};
  for (const Case& c : cases) {
    int columns = 0, rows = 0;
    CRecordingViewMultipleImage::ChooseGrid(c.n, c.w, c.h, &columns, &rows);
    EXPECT_EQ(columns, c.columns) << c.n << " cells of " << c.w << " x " << c.h;
    EXPECT_EQ(rows, c.rows) << c.n << " cells of " << c.w << " x " << c.h;
  }
}

TEST_F(SplitViewTest, ThreeChannelsGiveFourCellsOnePixelApartEachInItsChannel) {
  Open(3, 1, 1);
  ASSERT_EQ(view_->GetImageCellCount(), 4);
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(view_->GetColumns(), 2);
  EXPECT_EQ(view_->GetRows(), 2);
  // The right edge of a RECT is exclusive, so the pixel column at cells[0].right is already the
  // separator and the next cell starts one further.
  EXPECT_EQ(cells[1].left, cells[0].right + 1) << "a separator between neighbours";
  EXPECT_EQ(cells[2].top, cells[0].bottom + 1);
  EXPECT_EQ(cells[0].right - cells[0].left, 2 * kSamples);
  view_->Invalidate();
  // UpdateWindow paints at once instead of waiting for the message loop, so the capture finds the
  // finished picture.
  view_->UpdateWindow();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int channel = i < 3 ? i : 0;  // the grey double shows the mix as channel 0
    for (int y = 0; y < kLines; ++y) EXPECT_TRUE(CellLineShows(picture, cells[i], channel, 0, 0, y)) << y;
  }
  for (int y = cells[0].top; y < cells[0].bottom; ++y)
    EXPECT_EQ(picture.At(cells[0].right, y), 0xFFFFFFu) << "the separator line at row " << y;
}

TEST_F(SplitViewTest, TheSeparatorsTakeTheBackgroundColourOfTheUserOptions) {
  // Green is the middle byte both in a COLORREF and in the captured pixels, so the same value
  // 0x008000 can be expected below.
  options_.m_background = RGB(0, 128, 0);
  // The options are handed over before Open, so the view has them when it is created.
  document_.ViewManager().SetViewOptions(&options_);
  Open(3, 1, 1);
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), 4u);
  view_->Invalidate();
  view_->UpdateWindow();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  for (int y = cells[0].top; y < cells[0].bottom; ++y)
    EXPECT_EQ(picture.At(cells[0].right, y), 0x008000u) << "the separator line at row " << y;
  for (int x = cells[0].left; x < cells[0].right; ++x)
    EXPECT_EQ(picture.At(x, cells[0].bottom), 0x008000u) << "the separator line at column " << x;
  EXPECT_TRUE(CellLineShows(picture, cells[1], 1, 0, 0, 0)) << "the cells keep their pictures";
}

// Two cells of 200 and the separator make 401, which is within the limit. Two of 1500 make 3001,
// which is too much, so each cell shrinks to 750 and the extent is 2 * 750 + 1 = 1501. The
// separator is not scaled.
TEST_F(SplitViewTest, TheMetafilePictureIsTheGridAtTheFirstZoomOfAtMost2100By2100Pixels) {
  struct Case {
    const char* name;
    int side;      // samples and lines of each cell's image
    LONG extent;   // of the 2 x 2 grid with its separator
  } cases[] = {{"small: unzoomed", 200, 401}, {"3001 x 3001 at zoom 0: the cells halved, the separator kept", 1500, 1501}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round needs a window on newly filled data, so the one of the round before is closed
    // first. In the first round there is none.
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) {
      document_.SetAutoDelete(FALSE);
      frame->DestroyWindow();
    }
    Fill(document_, 3, 1, 1, c.side, c.side);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeSplitXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRecordingViewSplit*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    // The window gets a zoom that neither expected extent uses, which shows that the extent is
    // worked out apart from it and that the window's zoom is left unchanged.
    view_->SetZoomIndex(1);
    RECT extent{};
    double scale = 0;
    DWORD flags = 0;
    ASSERT_TRUE(view_->CalcMetafileExtent(0, &extent, &scale, &flags));
    EXPECT_EQ(extent.right, c.extent);
    EXPECT_EQ(extent.bottom, c.extent);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(view_->GetZoomIndex(), 1) << "the window keeps its zoom";
  }
}

TEST_F(SplitViewTest, AnUnfilledGridPositionIsEmptyAndPointsMapToCellsAndChannels) {
  // Two channels and the mix make three cells in a 2 x 2 grid, so the fourth position stays empty.
  Open(2, 1, 1);
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), 3u);
  ASSERT_EQ(view_->GetEmptyCells().size(), 1u);
  const RECT gap = view_->GetEmptyCells()[0];
  EXPECT_EQ(gap.left, cells[2].right) << "the gap starts at the separator";
  EXPECT_EQ(gap.top, cells[2].top - 1);
  struct Case {
    int cell, channel;
  } cases[] = {{0, 0}, {1, 1}, {2, -1}};
  for (const Case& c : cases) {
    const POINT pt{cells[c.cell].left + 2 * 5 + 1, cells[c.cell].top + 2 * 3};
    // The channel starts at -2 because -1 is a real answer, the one for the mixed cell.
    int x = -1, y = -1, z = -1, t = -1, channel = -2;
    ASSERT_TRUE(view_->HitTest(&pt, &x, &y, &z, &t, &channel)) << c.cell;
    EXPECT_EQ(channel, c.channel);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(z, 0);
  }
  int x, y, z, t, channel;
  const POINT outside{gap.left + 3, gap.top + 3};
  EXPECT_FALSE(view_->HitTest(&outside, &x, &y, &z, &t, &channel));
  POINT mapped{};
  // The point is level with the cell, 4 pixels below its top, yet y comes back as 0 too: the
  // result is the corner, not the closest point on the left edge.
  EXPECT_EQ(view_->MapPointToImageCell(&mapped, POINT{cells[0].left - 50, cells[0].top + 4}), 0);
  EXPECT_EQ(mapped.x, 0) << "left of all cells: the nearest corner";
  EXPECT_EQ(mapped.y, 0);
}

TEST_F(SplitViewTest, TheSliceBarMovesThePositionsWithinTheCounts) {
  Open(2, 3, 4);
  EXPECT_FALSE(view_->OnSliceBarMoved(0, 0)) << "unchanged: nothing is drawn";
  // With four planes the last position is 3, so the 9 is cut to 3, while time 1 is in range and
  // stays.
  EXPECT_TRUE(view_->OnSliceBarMoved(9, 1));
  EXPECT_EQ(view_->GetPlanePosition(), 3);
  EXPECT_EQ(view_->GetTimePosition(), 1);
  // Nothing invalidates the window here, so the picture is right only if the move itself has drawn
  // the new position.
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  const std::vector<RECT> cells = view_->GetCellRects();
  EXPECT_TRUE(CellLineShows(picture, cells[1], 1, 1, 3, 4)) << "channel 1 of plane 3, time 1";
}

TEST_F(SplitViewTest, ATimeSeriesShowsTheEventsOfTheShownTimePointBesideEveryCell) {
  Open(2, 3, 1);
  CRecordingTimeLine* line = document_.PeekMainStore()->GetTimeLine();
  document_.PeekMainStore()->SetTimeInterval(1.0);
  line->AddEvent(1.0, kEventMarker, "stimulus");
  // At one second per time point, the event at 1.5 s falls between points 1 and 2 and is shown
  // with point 1, below the marker at 1.0 s.
  line->AddEvent(1.5, kEventBleachStart, "bleach");
  line->AddEvent(2.0, kEventTimerChange, "faster");
  const std::vector<RECT> cells = view_->GetCellRects(), strips = view_->GetStripRects();
  ASSERT_EQ(strips.size(), cells.size());
  // Per time point the squares of its events, one under the other.
  const std::vector<DWORD> squares[3] = {{0xFFFFFF}, {0xFF0000, 0x008000, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}};
  // The view opens at time 0, and a move to the same position returns false, so time 0 comes last.
  // Going there from time 2 also shows that the blue square is cleared away.
  for (int t : {1, 2, 0}) {
    ASSERT_TRUE(view_->OnSliceBarMoved(0, t));
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(strips[i].right, cells[i].left) << "the strip stands left of cell " << i;
      EXPECT_EQ(strips[i].right - strips[i].left, CRecordingViewMultipleImage::kStripWidth);
      // The squares follow each other every 8 pixels and are sampled 3 pixels in. The white entry
      // at the end of each list checks that no further square follows.
      for (size_t k = 0; k < squares[t].size(); ++k)
        EXPECT_EQ(picture.At(strips[i].left + 3, strips[i].top + 8 * static_cast<int>(k) + 3), squares[t][k])
            << "time " << t << ", cell " << i << ", square " << k;
    }
  }
}

TEST_F(SplitViewTest, ASingleTimePointHasNoStrips) {
  Open(2, 1, 1);
  EXPECT_FALSE(view_->HasStrips());
  EXPECT_TRUE(view_->GetStripRects().empty());
}

struct ScanDrawn {
  int first, last, plane, time;  // a later entry draws over an earlier one
};
struct ScanStep {
  int lines;
  std::vector<ScanDrawn> drawn;
};
struct ScanCase {
  const char* name;
  LONG kind;
  int imageKind, times, planes;
  std::vector<ScanStep> steps;
};
const ScanCase kScanCases[] = {
    {"FramesKind1", 1, kImageKindFrame, 1, 1, {{4, {{0, 3, 0, 0}}}, {3, {{3, 6, 0, 0}}}}},
    {"FramesKind2", 2, kImageKindFrame, 1, 1, {{4, {{0, 3, 0, 0}}}, {3, {{3, 6, 0, 0}}}}},
    // Plane after plane, then into the next time point.
    {"StackInTimeKind2", 2, kImageKindStackTimeSeries, 2, 2,
     {{4, {{0, 3, 0, 0}}}, {10, {{3, 9, 0, 0}, {0, 3, 1, 0}}}, {10, {{3, 9, 1, 0}, {0, 3, 0, 1}}}}},
};

class SplitScanTest : public SplitViewTest, public testing::WithParamInterface<ScanCase> {};

TEST_P(SplitScanTest, AScanRedrawsItsNewLinesInEveryCell) {
  const ScanCase& c = GetParam();
  Open(2, c.times, c.planes, false);
  document_.PeekMainStore()->SetImageKind(c.imageKind);
  // The job writes the same formula that GreyOf expects, and the largest value used here, 11201,
  // fits into a WORD.
  job_ = ScriptedScanJob::Create(document_.PeekMainStore(), c.kind, FALSE, [](int ch, int t, int z, int y, int x) {
    return static_cast<WORD>(x + 10 * y + 100 * z + 1000 * t + 10000 * ch);
  });
  ASSERT_NE(job_, nullptr);
  ASSERT_EQ(document_.AddScanJob(job_), 1);
  const std::vector<RECT> cells = view_->GetCellRects();
  for (const ScanStep& step : c.steps) {
    ASSERT_TRUE(job_->Advance(step.lines));
    // The window is painted over after the scan has advanced and before the tick, so whatever the
    // tick does not redraw keeps this colour. It is 0xFF00FF, which no grey sample can equal.
    FillClientWithSentinel(view_->m_hWnd);
    view_->OnTick();
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    for (size_t i = 0; i < cells.size(); ++i)
      for (int y = 0; y < kLines; ++y) {
        SCOPED_TRACE(testing::Message() << "step of " << step.lines << ", cell " << i << ", line " << y);
        const ScanDrawn* shown = nullptr;
        // The loop runs on after a match, so the last entry that covers the line wins. If none
        // does, shown stays null and the line must be untouched.
        for (const ScanDrawn& d : step.drawn)
          if (y >= d.first && y <= d.last) shown = &d;
        if (shown)
          EXPECT_TRUE(CellLineShows(picture, cells[i], i < 2 ? static_cast<int>(i) : 0, shown->time, shown->plane, y));
        else
          EXPECT_TRUE(CellLineIs(picture, cells[i], y, 0xFF00FF));
      }
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Scans, SplitScanTest, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// The status line tells the voxel under the mouse: a channel cell its
// channel's value, the mixed cell every shown channel's.
TEST_F(SplitViewTest, TheStatusTextTellsTheCellsChannelOrAllInTheMixedCell) {
  Open(2, 1, 1);
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), 3u);
  int first = -1, second = -1;
  ASSERT_TRUE(document_.PeekMainStore()->GetPixelValue(first, 0, 0, 0, 3, 5));
  ASSERT_TRUE(document_.PeekMainStore()->GetPixelValue(second, 1, 0, 0, 3, 5));
  // If both channels had the same value here, a cell that reports the wrong one could go
  // unnoticed.
  ASSERT_NE(first, second);
  struct Case {
    int cell;
    std::string text;
  } cases[] = {{0, ", Intensity (6,4) Ch1: " + std::to_string(first)},
               {1, ", Intensity (6,4) Ch2: " + std::to_string(second)},
               {2, ", Intensity (6,4) Ch1: " + std::to_string(first) + " Ch2: " + std::to_string(second)}};
  for (const Case& c : cases) {
    const POINT over{cells[c.cell].left + 2 * 5 + 1, cells[c.cell].top + 2 * 3};  // sample 5, line 3
    const std::string line = StatusLineWithMouseAt(view_, over);
    // Only the end of the line is compared, and something must stand before it. For the first cell
    // this also shows that no value of channel 2 follows.
    EXPECT_TRUE(line.size() > c.text.size() && line.compare(line.size() - c.text.size(), c.text.size(), c.text) == 0)
        << line;
  }
}

// The mouse as a user moves it over the cells: in mouse zoom the zoom cursor
// over the image, the arrow beside it and with every other tool.
TEST_F(SplitViewTest, InMouseZoomTheCursorOverTheCellsIsTheZoomCursor) {
  Open(2, 1, 1);
  // The last rectangle is the mixed cell, so the cursor is checked over a cell that has no single
  // channel.
  ExpectTheZoomCursorOnlyOverTheImageInMouseZoom(view_, view_->GetCellRects().back());
}
