// The time image views: x-t and t-x show the line against time, their split
// forms one image per channel and one of all channels (side by side or
// stacked); points map to sample and time; a scan redraws its new time
// points only.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/window/ViewBarRules.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/views/modes/RecordingViewTimeImages.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/win/InputState.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

constexpr int kLines = 4, kSamples = 6, kTimes = 8;

DWORD GreyOf(int c, int t, int z, int y, int x) {
  return static_cast<DWORD>((x + 10 * y + 100 * z + 1000 * t + 10000 * c) & 0xFF) * 0x010101u;
}

// Reports a fixed progress.
class ReportingJob final : public IBackgroundJob {
 public:
  ScanProgressReport report;
  LONG AddRef() override { return 1; }
  LONG Release() override { return 1; }
  DWORD Stop(DWORD) override { return 0; }
  BOOL RequestStop() override { return TRUE; }
  BOOL IsFinished() const override { return FALSE; }
  const char* GetName() override { return "Scanning"; }
  BOOL IsLiveDisplay() override { return TRUE; }
  BOOL IsRunning() override { return TRUE; }
  BOOL GetScanProgress(ScanProgressReport* out) override {
    *out = report;
    return TRUE;
  }
};

class TimeImagesViewTest : public ImageWindowViewTest {
 protected:
  void Open(int mode, int channels, int times = kTimes) {
    Fill(document_, channels, times, 1, kLines, kSamples);
    view_ = OpenWindow<CRecordingViewTimeImages>(mode);
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 300, 240, TRUE);
    view_->SetZoomIndex(1);  // each sample 2 x 2
    ASSERT_TRUE(view_->CalcImageLayout());
  }
  // Whether the cell shows channel c at time t, sample x (line 0) at 2 x 2.
  bool Shows(const WindowPicture& picture, const RECT& cell, int c, int t, int x) const {
    const bool vertical = view_->IsTimeVertical();
    const int column = vertical ? x : t, row = vertical ? t : x;
    for (int k = 0; k < 4; ++k)
      if (picture.At(cell.left + 2 * column + k % 2, cell.top + 2 * row + k / 2) != GreyOf(c, t, 0, 0, x))
        return false;
    return true;
  }
  bool TimeShows(const WindowPicture& picture, const RECT& cell, int c, int t) const {
    for (int x = 0; x < kSamples; ++x)
      if (!Shows(picture, cell, c, t, x)) return false;
    return true;
  }
  bool TimeIs(const WindowPicture& picture, const RECT& cell, int t, DWORD colour) const {
    const bool vertical = view_->IsTimeVertical();
    for (int x = 0; x < kSamples; ++x)
      for (int k = 0; k < 4; ++k) {
        const int column = vertical ? x : t, row = vertical ? t : x;
        if (picture.At(cell.left + 2 * column + k % 2, cell.top + 2 * row + k / 2) != colour) return false;
      }
    return true;
  }

  CRecordingViewTimeImages* view_ = nullptr;
};

struct ModeCase {
  int mode, channels, cells, columns, rows;
  bool vertical;
};
const ModeCase kModes[] = {
    {kViewModeXT, 2, 1, 1, 1, true},
    {kViewModeTX, 2, 1, 1, 1, false},
    {kViewModeSplitXT, 2, 3, 3, 1, true},
    {kViewModeSplitTX, 2, 3, 1, 3, false},
};

class TimeImagesModes : public TimeImagesViewTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(TimeImagesModes, EachCellShowsItsChannelAgainstTimeAndPointsMapToSampleAndTime) {
  const ModeCase& c = GetParam();
  Open(c.mode, c.channels);
  EXPECT_EQ(view_->IsTimeVertical() ? true : false, c.vertical);
  ASSERT_EQ(view_->GetImageCellCount(), c.cells);
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), static_cast<size_t>(c.cells));
  EXPECT_EQ(view_->GetColumns(), c.columns);
  EXPECT_EQ(view_->GetRows(), c.rows);
  const LONG width = c.vertical ? 2 * kSamples : 2 * kTimes, height = c.vertical ? 2 * kTimes : 2 * kSamples;
  EXPECT_EQ(cells[0].right - cells[0].left, width);
  EXPECT_EQ(cells[0].bottom - cells[0].top, height);
  // Every cell has its event-marker strip: left of it where time runs down, below it where time runs across.
  const std::vector<RECT> strips = view_->GetStripRects();
  ASSERT_EQ(strips.size(), cells.size());
  constexpr int kStrip = CRecordingViewMultipleImage::kStripWidth;
  if (c.vertical) EXPECT_EQ(strips[0].right, cells[0].left);
  else EXPECT_EQ(strips[0].top, cells[0].bottom);
  if (c.cells > 1) {
    if (c.vertical) EXPECT_EQ(cells[1].left, cells[0].right + 1 + kStrip) << "side by side: separator, strip";
    else EXPECT_EQ(cells[1].top, cells[0].bottom + kStrip + 1) << "stacked: strip, separator";
  }
  view_->Invalidate();
  view_->UpdateWindow();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  for (int i = 0; i < c.cells; ++i) {
    const bool all = i == c.cells - 1;
    const int channel = all ? 0 : i;  // the grey double shows all channels as channel 0
    for (int t = 0; t < kTimes; ++t) EXPECT_TRUE(TimeShows(picture, cells[i], channel, t)) << "cell " << i << " t " << t;
    const int sx = 4, st = 5;
    const POINT pt{cells[i].left + 2 * (c.vertical ? sx : st) + 1, cells[i].top + 2 * (c.vertical ? st : sx)};
    int x = -1, y = -1, z = -1, t = -1, ch = -2;
    ASSERT_TRUE(view_->HitTest(&pt, &x, &y, &z, &t, &ch)) << i;
    EXPECT_EQ(ch, all ? -1 : i);
    EXPECT_EQ(x, sx);
    EXPECT_EQ(t, st);
    EXPECT_EQ(y, 0) << "the line stays the display's";
    EXPECT_EQ(z, 0);
  }
  int x, y, z, t, ch;
  const POINT outside{cells.back().right + 40, cells.back().bottom + 40};
  EXPECT_FALSE(view_->HitTest(&outside, &x, &y, &z, &t, &ch));
}

// The status line names the sample and time point under the mouse and the
// cell's channel value, or every shown channel's in the all-channels cell.
TEST_P(TimeImagesModes, TheStatusLineTellsSampleTimePointAndValues) {
  const ModeCase& c = GetParam();
  Open(c.mode, c.channels);
  const std::vector<RECT> cells = view_->GetCellRects();
  const int sx = 4, st = 5;
  int values[2] = {-1, -1};
  for (int ch = 0; ch < 2; ++ch) ASSERT_TRUE(document_.PeekMainStore()->GetPixelValue(values[ch], ch, st, 0, 0, sx));
  for (int i = 0; i < c.cells; ++i) {
    const bool all = i == c.cells - 1;
    std::string expected = ", Intensity (5,6)";
    for (int ch = 0; ch < 2; ++ch)
      if (all || ch == i) expected += " Ch" + std::to_string(ch + 1) + ": " + std::to_string(values[ch]);
    const POINT pt{cells[i].left + 2 * (c.vertical ? sx : st) + 1, cells[i].top + 2 * (c.vertical ? st : sx)};
    const std::string line = StatusLineWithMouseAt(view_, pt);
    EXPECT_TRUE(line.size() > expected.size() &&
                line.compare(line.size() - expected.size(), expected.size(), expected) == 0)
        << "cell " << i << ": " << line;
  }
}

TEST_P(TimeImagesModes, AScanRedrawsOnlyItsNewTimePointsAndTheOneBefore) {
  {
    Open(GetParam().mode, GetParam().channels);
    view_->Invalidate();
    view_->UpdateWindow();  // the display's picture exists before the scan
    ReportingJob job;
    const std::vector<RECT> cells = view_->GetCellRects();
    struct Step {
      int time, first, end;  // time points redrawn: first .. end - 1
    } steps[] = {{3, 0, 2}, {3, -1, -1}, {6, 2, 5}, {kTimes, 5, kTimes}};
    for (const Step& step : steps) {
      SCOPED_TRACE(step.time);
      job.report.kind = 2;
      job.report.time = step.time;
      FillClientWithSentinel(view_->m_hWnd);
      view_->OnScanProgress(&job);
      const WindowPicture picture = CaptureClient(view_->m_hWnd);
      for (size_t i = 0; i < cells.size(); ++i)
        for (int t = 0; t < kTimes; ++t) {
          SCOPED_TRACE(testing::Message() << "cell " << i << ", time " << t);
          const int channel = i + 1 < cells.size() ? static_cast<int>(i) : 0;
          if (t >= step.first && t < step.end) EXPECT_TRUE(TimeShows(picture, cells[i], channel, t));
          else EXPECT_TRUE(TimeIs(picture, cells[i], t, 0xFF00FF));
        }
    }
    view_->OnScanProgress(nullptr);
  }
}

TEST_P(TimeImagesModes, AScanThatLeavesTheWindowIsFollowedUnlessTheUserScrolledAway) {
  constexpr int kLong = 60;  // 120 pixels along time at 2 x 2
  Open(GetParam().mode, GetParam().channels, kLong);
  const bool vertical = view_->IsTimeVertical();
  ::MoveWindow(view_->m_hWnd, 0, 0, vertical ? 300 : 60, vertical ? 60 : 240, TRUE);
  ASSERT_TRUE(view_->CalcImageLayout());
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  const LONG area = vertical ? client.bottom : client.right;
  auto along = [vertical](const CPoint& p) { return vertical ? p.y : p.x; };
  // Where the middle of time point t lies along the time axis of the first cell.
  auto timeAt = [&](int t) {
    view_->CalcImageLayout();
    const RECT cell = view_->GetCellRects().front();
    return (vertical ? cell.top : cell.left) + 2 * t + 1;
  };
  ReportingJob job;
  job.report.kind = 2;
  // The window opened at the recording's middle: the scan's first time
  // point is out of sight, so the view goes to the start.
  ASSERT_GT(along(view_->GetScrollPosition()), 0);
  job.report.time = 1;
  view_->OnScanProgress(&job);
  EXPECT_EQ(along(view_->GetScrollPosition()), 0);
  struct Step {
    const char* name;
    int time;
    bool userScrollsHome, follows;
  } steps[] = {{"still in sight", 3, false, false},
               {"out of sight: centred", 40, false, true},
               {"on in sight", 45, false, false},
               {"the user scrolled away", 58, true, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.userScrollsHome) view_->ScrollToPosition(POINT{0, 0});
    const LONG before = along(view_->GetScrollPosition());
    job.report.time = step.time;
    view_->OnScanProgress(&job);
    if (step.follows) {
      EXPECT_GT(along(view_->GetScrollPosition()), before);
      EXPECT_NEAR(timeAt(step.time), area / 2, 2) << "the newest time point in the middle";
    } else {
      EXPECT_EQ(along(view_->GetScrollPosition()), before);
    }
  }
  view_->OnScanProgress(nullptr);
}

// The tip describes an event where it was; once the view scrolls along with
// the scan the event has moved away from it.
TEST_P(TimeImagesModes, FollowingTheScanClosesTheEventTip) {
  constexpr int kLong = 60;
  Open(GetParam().mode, GetParam().channels, kLong);
  const bool vertical = view_->IsTimeVertical();
  ::MoveWindow(view_->m_hWnd, 0, 0, vertical ? 300 : 60, vertical ? 60 : 240, TRUE);
  CImageDataStore* store = document_.PeekMainStore();
  store->SetTimeInterval(1.0);
  store->GetTimeLine()->AddEvent(2.0, kEventMarker, "stimulus");
  ReportingJob job;
  job.report.kind = 2;
  job.report.time = 1;
  view_->OnScanProgress(&job);  // to the start, where the event lies
  view_->Invalidate();
  view_->UpdateWindow();
  ASSERT_TRUE(view_->CalcImageLayout());
  // On the event's time point in the first cell.
  const RECT cell = view_->GetCellRects().front();
  const POINT onEvent = vertical ? POINT{cell.left + 2, cell.top + 2 * 2 + 1} : POINT{cell.left + 2 * 2 + 1, cell.top + 2};
  ::SendMessage(view_->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(onEvent.x, onEvent.y));
  ASSERT_NE(view_->MarkerTip().GetTip(), nullptr);
  EXPECT_EQ(view_->MarkerTip().GetTip()->GetText(), "     2.000 s : stimulus");
  job.report.time = 3;
  view_->OnScanProgress(&job);
  EXPECT_NE(view_->MarkerTip().GetTip(), nullptr) << "the view did not move";
  job.report.time = 40;
  view_->OnScanProgress(&job);
  EXPECT_EQ(view_->MarkerTip().GetTip(), nullptr) << "the view followed the scan";
  view_->OnScanProgress(nullptr);
}

TEST_P(TimeImagesModes, TheMarkerStripsShowTheEventsAtTheirTimePoints) {
  const ModeCase& c = GetParam();
  Open(c.mode, c.channels);
  CImageDataStore* store = document_.PeekMainStore();
  store->SetTimeInterval(1.0);
  store->GetTimeLine()->AddEvent(2.0, kEventMarker, "stimulus");
  store->GetTimeLine()->AddEvent(5.0, kEventTimerChange, "faster");
  view_->Invalidate();
  view_->UpdateWindow();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  const std::vector<RECT> cells = view_->GetCellRects(), strips = view_->GetStripRects();
  ASSERT_EQ(strips.size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    // At 2 x 2 time point t is centred at 2 t + 1 along the cell.
    auto at = [&](int t, int across) {
      return c.vertical ? picture.At(strips[i].left + across, cells[i].top + 2 * t + 1)
                        : picture.At(cells[i].left + 2 * t + 1, strips[i].top + across);
    };
    for (int across : {0, 6}) {
      EXPECT_EQ(at(2, across), 0xFF0000u) << "cell " << i << ": the marker in red";
      EXPECT_EQ(at(5, across), 0x0000FFu) << "cell " << i << ": the timer change in blue";
      EXPECT_EQ(at(0, across), 0xFFFFFFu) << "cell " << i << ": no event";
      EXPECT_EQ(at(7, across), 0xFFFFFFu) << "cell " << i << ": no event";
    }
  }
}

// Coming from the profile, its line tool lets go of the mouse; mouse zoom and
// drawing keep it.
TEST_P(TimeImagesModes, EnteringTheViewEndsTheLineToolAndKeepsZoomAndDrawing) {
  const int mode = GetParam().mode;
  Open(mode, GetParam().channels);
  CRecordingViewManager& manager = document_.ViewManager();
  ASSERT_TRUE(manager.SwitchMode(kViewModeProfile, FALSE, TRUE));
  ASSERT_EQ(manager.GetMouseMode(), 4) << "the profile's line has the mouse";
  auto* profile = view_->GetBar<CProfileDialogBar>(kBarProfile);
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(profile->m_modes.GetDownFlag(kCmdLineSetMode));
  ASSERT_TRUE(manager.SwitchMode(mode, FALSE, TRUE));
  EXPECT_EQ(manager.GetMouseMode(), 0);
  EXPECT_FALSE(profile->m_modes.GetDownFlag(kCmdLineSetMode)) << "the profile bar let go of its line tool";

  view_->ResetControlBars(2);
  ASSERT_TRUE(manager.SwitchMode(kViewModeXY, FALSE, TRUE));
  ASSERT_TRUE(manager.SwitchMode(mode, FALSE, TRUE));
  EXPECT_EQ(manager.GetMouseMode(), 2);
  EXPECT_TRUE(view_->GetBar<CZoomDialogBar>(kBarZoom)->IsMouseZoom()) << "mouse zoom is applied again";
  view_->ResetControlBars(1);
  ASSERT_TRUE(manager.SwitchMode(kViewModeXY, FALSE, TRUE));
  ASSERT_TRUE(manager.SwitchMode(mode, FALSE, TRUE));
  EXPECT_EQ(manager.GetMouseMode(), 1) << "drawing keeps the mouse";
}

// The mouse as a user moves it over the image: in mouse zoom the zoom
// cursor, with every other tool the arrow.
TEST_P(TimeImagesModes, InMouseZoomTheCursorOverTheImageIsTheZoomCursor) {
  Open(GetParam().mode, GetParam().channels);
  const HCURSOR zoom = ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(1565));
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(zoom, nullptr);
  ASSERT_NE(zoom, arrow);
  const RECT cell = view_->GetCellRects().front();
  auto moveTo = [&](POINT client) { return CursorWithMouseAt(view_, client); };
  const POINT over{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  view_->ResetControlBars(2);
  EXPECT_EQ(moveTo(over), zoom);
  view_->ResetControlBars(0);
  EXPECT_EQ(moveTo(over), arrow);
}

// A frame series animates over its time points in the XY view; where time
// is an axis of the image the animation button and window are off.
TEST_P(TimeImagesModes, NothingAnimatesWhereTimeIsAnAxis) {
  Fill(document_, GetParam().channels, kTimes, 1, kLines, kSamples)->SetImageKind(kImageKindFrameTimeSeries);
  ASSERT_NE(OpenWindow<CRecordingViewXY>(kViewModeXY), nullptr);
  CRecordingViewManager& manager = document_.ViewManager();
  auto* part = dynamic_cast<CImageWindowManager*>(manager.GetWindowPart());
  ASSERT_NE(part, nullptr);
  CKqvToolbarControl& tools = part->GetBars()->Select()->m_tools;
  const int animate = ToolButtonId(ToolButton::kAnimate);
  constexpr int kAnimationWindow = 0;
  ASSERT_TRUE(tools.IsButtonEnabled(animate));
  ASSERT_TRUE(part->IsToolWindowEnabled(kAnimationWindow));
  ASSERT_TRUE(manager.SwitchMode(GetParam().mode, FALSE, TRUE));
  EXPECT_FALSE(tools.IsButtonEnabled(animate));
  EXPECT_FALSE(part->IsToolWindowEnabled(kAnimationWindow));
  ASSERT_TRUE(manager.SwitchMode(kViewModeXY, FALSE, TRUE));
  EXPECT_TRUE(tools.IsButtonEnabled(animate)) << "on again in the XY view";
}

INSTANTIATE_TEST_SUITE_P(Views, TimeImagesModes, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                           return std::to_string(info.param.mode);
                         });

}  // namespace

namespace {

// A long recording opens at a zoom that shows the line at a readable size
// (wider than 0.7 of the docked bars' length, one pixel a sample at most)
// and scrolls along time, rather than shrunk until all its time fits.
TEST_F(TimeImagesViewTest, ALongRecordingOpensWideEnoughToReadAndScrollsAlongTime) {
  const struct {
    const char* name;
    int mode, samples, times, zoom;
  } cases[] = {{"x-t, 64 samples", kViewModeXT, 64, 3000, 0},
               {"t-x, 64 samples", kViewModeTX, 64, 3000, 0},
               {"x-t, 512 samples: 256 pixels", kViewModeXT, 512, 6000, -1},
               {"t-x, 512 samples: 256 pixels", kViewModeTX, 512, 6000, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(document_, 1, c.times, 1, 1, c.samples);
    view_ = OpenWindow<CRecordingViewTimeImages>(c.mode);
    ASSERT_NE(view_, nullptr);
    const int bars = view_->CRecordingView::GetMinimumImageHeight();
    // Half the zoom's width would be too narrow; the zoom's is not (or it is one pixel a sample).
    ASSERT_GE(0.7 * bars, (c.samples >> -c.zoom) / 2) << "the bars are " << bars << " long";
    if (c.zoom < 0) ASSERT_LT(0.7 * bars, c.samples >> -c.zoom) << "the bars are " << bars << " long";
    EXPECT_EQ(view_->GetZoomIndex(), c.zoom);
    RECT client{};
    ::GetClientRect(view_->m_hWnd, &client);
    const LONG across = view_->IsTimeVertical() ? client.right : client.bottom;
    const LONG along = view_->IsTimeVertical() ? client.bottom : client.right;
    EXPECT_GE(across, c.samples >> -c.zoom) << "the whole line in sight";
    EXPECT_LT(along, c.times >> -c.zoom) << "time scrolls";
    // It opens at its middle: the middle time point in the middle of the window.
    ASSERT_TRUE(view_->CalcImageLayout());
    const RECT cell = view_->GetCellRects().front();
    const LONG middle = (view_->IsTimeVertical() ? cell.top : cell.left) + (c.times >> -c.zoom) / 2;
    EXPECT_NEAR(middle, along / 2, 2);
    document_.SetAutoDelete(FALSE);
    document_.ViewManager().GetFrameWindow()->DestroyWindow();
  }
}

}  // namespace
