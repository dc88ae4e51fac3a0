// The image window's main road through its own scroll bars, the aspect-ratio
// bars and the animation clock: a zoomed image scrolls with bars 4395/4396
// and shows the scrolled part, the x-z and x-t bars change the picture's
// height, the frame is sized by the fit index and the required height, and
// the animation tool window plays a stack through the XY and split views.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/views/modes/RecordingViewSplit.h"
#include "dataserver/views/window/AnimationClock.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"
#include "platform/base/ManualClock.h"
#include "platform/win/SystemMetrics.h"

namespace {

class ViewMainRoadTest : public ImageWindowViewTest {
 protected:
  static void Pump() {
    MSG message{};
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
  }
  CImageWindowBars& Bars() { return *document_.ViewManager().GetWindowPart()->GetBars(); }
  CImageWindowManager* Part() { return dynamic_cast<CImageWindowManager*>(document_.ViewManager().GetWindowPart()); }
  CDisplayParameters& Display() { return document_.ViewManager().GetImageDisplay()->Parameters(); }
  CRecordingView* Current() {
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    return handle ? handle->GetView() : nullptr;
  }
  static SCROLLINFO Info(CScrollBar* bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    if (bar) bar->GetScrollInfo(&info, SIF_ALL);
    return info;
  }
};

}  // namespace

TEST_F(ViewMainRoadTest, AZoomedImageScrollsWithTheViewsOwnBarsAndShowsTheScrolledPart) {
  Fill(document_, 1, 1, 1, 120, 160);
  ASSERT_NE(OpenXY(), nullptr);
  xy_->SetZoomIndex(1);  // 320 x 240 in a 200 x 160 window
  CScrollBar* horizontal = xy_->GetScrollBarControl(CKqvScrollView::kHorizontalViewId);
  CScrollBar* vertical = xy_->GetScrollBarControl(CKqvScrollView::kVerticalViewId);
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(Info(horizontal).nMax, 319);
  EXPECT_EQ(Info(vertical).nMax, 239);
  EXPECT_NE(xy_->GetCornerSquare(), nullptr);
  RECT area{};
  xy_->GetImageArea(&area);
  int barWidth = 0, barHeight = 0;
  xy_->GetScrollBarSizes(&barWidth, &barHeight);
  RECT client{};
  ::GetClientRect(xy_->m_hWnd, &client);
  EXPECT_EQ(area.right, client.right - barWidth);
  EXPECT_EQ(area.bottom, client.bottom - barHeight);

  struct Scroll {
    UINT message;
    CScrollBar* bar;
    int code, position;
    POINT offset;
  } scrolls[] = {{WM_HSCROLL, horizontal, SB_THUMBTRACK, 50, {50, 0}},
                 {WM_VSCROLL, vertical, SB_THUMBTRACK, 31, {50, 31}},
                 {WM_HSCROLL, horizontal, SB_LINEDOWN, 0, {52, 31}},  // a line is 2^1 pixels at zoom 1
                 {WM_VSCROLL, vertical, SB_BOTTOM, 0, {52, 240 - area.bottom - 1}}};
  for (const Scroll& s : scrolls) {
    ::SendMessage(xy_->m_hWnd, s.message, MAKEWPARAM(s.code, s.position), reinterpret_cast<LPARAM>(s.bar->m_hWnd));
    const CPoint offset = xy_->GetScrollPosition();
    EXPECT_EQ(offset.x, s.offset.x) << s.code;
    EXPECT_EQ(offset.y, s.offset.y) << s.code;
    const auto surface = DrawIntoSurface(xy_);
    // Client pixel (cx, cy) shows sample ((cx + offset x) / 2, (cy + offset y) / 2).
    for (const POINT client : {POINT{0, 0}, POINT{17, 9}, POINT{area.right - 1, area.bottom - 1}}) {
      const int x = (client.x + offset.x) / 2, y = (client.y + offset.y) / 2;
      EXPECT_EQ(surface->Grey(client.x, client.y), (x + 10 * y) & 0xFF)
          << "client " << client.x << "," << client.y << " after " << s.code;
    }
  }
  xy_->SetZoomIndex(-1);
  EXPECT_EQ(xy_->GetScrollBarControl(CKqvScrollView::kHorizontalViewId), nullptr) << "80 x 60 fits";
  EXPECT_EQ(xy_->GetCornerSquare(), nullptr);
  EXPECT_EQ(xy_->GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ViewMainRoadTest, TheAspectBarsSetTheStoresFactorTheDisplaysAspectAndThePicturesHeight) {
  // The real engine stretches the x-z section by the aspect.
  IDisplayRenderingEngine* grey = InstallDisplayEngine();
  struct Case {
    const char* name;
    int kind, times, planes, lines;
    int bar, factor;
    UINT command;
  } cases[] = {{"z-scan", 1, 1, 40, 1, kBarAspectXZ, 2, kAspectRatioEditId},
               {"line-scan time series", 5, 30, 1, 1, kBarAspectXT, 3, kAspectRatioSliderId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImageDataStore* store = Fill(document_, 1, c.times, c.planes, c.lines, 64, kImageType12Bit);
    store->SetImageKind(c.kind);
    store->SetVoxelSize(1e-6, 1e-6, 1e-6);
    store->SetAspectFactors(1, 1, 1.5, 1.5);
    CRecordingView* view = OpenWindow<CRecordingView>(c.kind == 1 ? kViewModeXY : kViewModeXT);
    ASSERT_NE(view, nullptr);
    auto* bar = dynamic_cast<CAspectRatioDialogBar*>(Bars().GetBar(c.bar));
    ASSERT_NE(bar, nullptr);
    view->ResetDisplay();
    EXPECT_DOUBLE_EQ(bar->m_ratio, 1.5) << "the bar shows the stored factor";
    EXPECT_DOUBLE_EQ(Display().m_zoom[c.factor], 1.5);
    view->SetFitToWindow(FALSE);
    view->SetZoomIndex(0);
    view->CalcImageLayout(TRUE, nullptr);
    const RECT before = view->GetImageRect();
    bar->SetRatio(3.0);
    ::SendMessage(view->m_hWnd, WM_COMMAND, c.command, 0);
    double f[4];
    store->GetAspectFactors(f[0], f[1], f[2], f[3]);
    EXPECT_DOUBLE_EQ(f[c.factor], 3.0);
    EXPECT_DOUBLE_EQ(Display().m_zoom[c.factor], 3.0);
    const RECT after = view->GetImageRect();
    // Planes or time points at 1.5 and then at 3 pixels each.
    const int axis = c.kind == 1 ? c.planes : c.times;
    EXPECT_NEAR(before.bottom - before.top, 1.5 * axis, 2);
    EXPECT_NEAR(after.bottom - after.top, 3.0 * axis, 3);
    document_.SetAutoDelete(FALSE);
    document_.ViewManager().GetFrameWindow()->DestroyWindow();
  }
  SetDisplayRenderingEngine(grey);
}

TEST_F(ViewMainRoadTest, TheZoomBarsIndicatorFollowsWhetherTheViewShowsASourceRectangle) {
  CRecordingView unplaced;
  EXPECT_FALSE(unplaced.HasSourceRect()) << "nothing laid out yet";
  Fill(document_, 1, 1, 1, 30, 40);
  ASSERT_NE(OpenXY(), nullptr);
  Bars().Zoom()->SetSourceRectShown(FALSE);
  xy_->UpdateDisplayModeButtons();
  EXPECT_TRUE(xy_->HasSourceRect());
  EXPECT_EQ(xy_->GetSourceRect().right, 40);
  EXPECT_EQ(xy_->GetSourceRect().bottom, 30);
  EXPECT_TRUE(Bars().Zoom()->IsSourceRectShown());
}

TEST_F(ViewMainRoadTest, AutomaticFrameSizingUsesTheFitIndexAndTheRequiredHeight) {
  struct Case {
    int lines, samples;
    int zoom;
    LONG cx, cy;
  } cases[] = {
      {512, 512, 0, 512, 512},   // fit index -1 on 1024 lines: sizing starts at 0
      {190, 100, 0, 100, 256},   // 190 x 1.7 reaches 256: the height is simply raised
      {150, 100, 1, 200, 300},   // 150 x 1.7 does not: zoomed until it does
      {200, 1024, -1, 512, 256}, // 1024 wide counts as 2000 and is zoomed out to fit 1280
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Fill(document_, 1, 1, 1, c.lines, c.samples);
    document_.ViewManager().ShowToolbars(FALSE);  // no docked bar asks for a height
    CRecordingViewXY* view = OpenWindow<CRecordingViewXY>(kViewModeXY);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetMinimumImageHeight(), 0);
    view->SetFitToWindow(FALSE);
    RECT wanted{};
    ASSERT_TRUE(view->CalcFrameRect(&wanted, CRecordingView::kAutomaticZoom, CRecordingView::kAutomaticZoom));
    EXPECT_EQ(view->GetZoomIndex(), c.zoom);
    EXPECT_EQ(Display().m_zoomTerms[0], c.zoom) << "the display follows";
    EXPECT_EQ(Bars().Zoom()->GetZoomIndex(), c.zoom) << "the bar follows";
    EXPECT_EQ(wanted.right - wanted.left, c.cx);
    EXPECT_EQ(wanted.bottom - wanted.top, c.cy);
    EXPECT_EQ(view->GetMagnification(), 0);
    document_.SetAutoDelete(FALSE);
    document_.ViewManager().GetFrameWindow()->DestroyWindow();
  }
}

TEST_F(ViewMainRoadTest, MonoCommandsTurnAThreeChannelPictureGreyAndBack) {
  IDisplayRenderingEngine* grey = InstallDisplayEngine();
  CImageDataStore* store = Fill(document_, 3, 1, 1, 20, 24, kImageType12Bit);
  CChannelColorTable* colours = nullptr;
  if (store->GetChannelColorTable(&colours) && colours) {
    colours->SetChannelColor(0, 0x0000FF);
    colours->SetChannelColor(1, 0x00FF00);
    colours->SetChannelColor(2, 0xFF0000);
    colours->DropUse();
  }
  ASSERT_NE(OpenXY(), nullptr);
  xy_->RefreshChannelColors();
  CRecordingViewOptions options;
  document_.ViewManager().SetViewOptions(&options);
  auto isGrey = [&] {
    const auto surface = DrawIntoSurface(xy_);
    RECT image{};
    xy_->CalcImageRect(&image);
    const DWORD p = surface->Pixel(image.left + 20, image.top + 15);
    return (p & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == ((p >> 16) & 0xFF);
  };
  ASSERT_FALSE(isGrey()) << "three channels in three colours";
  struct Case {
    BOOL allowed;
    UINT command;
    bool grey;
  } cases[] = {{TRUE, 2449, true}, {TRUE, 2448, false}, {FALSE, 2449, false}};
  for (const Case& c : cases) {
    options.m_monoAllowed = c.allowed;
    ::SendMessage(xy_->m_hWnd, WM_COMMAND, c.command, 0);
    document_.ViewManager().GetImageDisplay()->InvalidateAllBitmaps(document_.ViewManager().GetImageDisplay());
    EXPECT_EQ(isGrey(), c.grey) << c.command;
  }
  document_.ViewManager().SetViewOptions(nullptr);
  SetDisplayRenderingEngine(grey);
}

TEST_F(ViewMainRoadTest, TheAnimationWindowPlaysTheStackThroughTheXYAndSplitViews) {
  yrel::platform::ManualClock clock;
  Fill(document_, 2, 3, 4, 16, 16);
  ASSERT_NE(OpenXY(), nullptr);
  ASSERT_TRUE(Bars().ShowControlBar(kBarSlice, TRUE));
  CSliceDialogBar& slice = *Bars().Slice();
  ASSERT_TRUE(xy_->OnBarCommand(kCmdAnimationDialog));
  auto* animate = dynamic_cast<CAnimateDialog*>(Bars().GetToolWindow(kToolAnimation));
  ASSERT_NE(animate, nullptr);
  ASSERT_NE(animate->m_hWnd, nullptr);
  animate->SetAttachment2(animate);
  // The window opens playing (back and forth at its stored speed): stopped
  // and back at the start first, so that the clock starts at the press
  // below, at this speed, and its first frame is the first step.
  animate->Press(CAnimateDialog::kStop);
  animate->Press(CAnimateDialog::kToStart);
  Pump();
  ASSERT_FALSE(Part()->GetAnimationClock() && Part()->GetAnimationClock()->IsRunning());
  ASSERT_EQ(xy_->GetPlanePosition(), 0);
  animate->m_dims[2].use = FALSE;  // planes and time points only
  animate->m_slicesPerSecond[0] = 10;
  animate->Press(CAnimateDialog::kForward);
  Pump();  // the player's 3033 reaches the view, which starts the clock
  CAnimationClock* running = Part()->GetAnimationClock();
  ASSERT_NE(running, nullptr);
  ASSERT_TRUE(running->IsRunning());

  // Planes step fastest, then time points; 10 frames a second are 100 ms apart.
  struct Frame {
    int plane, time;
  } frames[] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}};
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  Pump();
  EXPECT_EQ(xy_->GetPlanePosition(), frames[0].plane) << "the first frame at once";
  for (size_t i = 1; i < std::size(frames); ++i) {
    clock.Advance(60);
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    Pump();
    EXPECT_EQ(xy_->GetPlanePosition(), frames[i - 1].plane) << "not before 100 ms";
    clock.Advance(40);
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    Pump();
    EXPECT_EQ(xy_->GetPlanePosition(), frames[i].plane) << i;
    EXPECT_EQ(xy_->GetTimePosition(), frames[i].time) << i;
    EXPECT_EQ(slice.GetFirstSliderPos(), frames[i].plane) << "the slice bar follows after 10068";
    EXPECT_EQ(slice.GetSecondSliderPos(), frames[i].time);
  }

  // The split view follows at 30 frames a second (33 ms apart).
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeSplitXY, FALSE, TRUE));
  auto* split = dynamic_cast<CRecordingViewSplit*>(Current());
  ASSERT_NE(split, nullptr);
  animate->m_slicesPerSecond[0] = 30;
  Pump();
  int plane = 0, time = 0, channel = 0;
  for (int i = 0; i < 3; ++i) {
    clock.Advance(100);  // the interval of the frame before
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    Pump();
  }
  const int before = split->GetPlanePosition() + 4 * split->GetTimePosition();
  clock.Advance(33);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  Pump();
  animate->GetPositions(&plane, &time, &channel);
  EXPECT_EQ(split->GetPlanePosition(), plane);
  EXPECT_EQ(split->GetTimePosition(), time);
  EXPECT_EQ((before + 1) % 12, plane + 4 * time) << "one frame after 33 ms";
  EXPECT_EQ(slice.GetFirstSliderPos(), plane);
  EXPECT_EQ(slice.GetSecondSliderPos(), time);

  // The gallery offers no animation: the window hides and the stack stops
  // where it was; the XY and split views keep their positions.
  const int splitPlane = split->GetPlanePosition(), splitTime = split->GetTimePosition();
  const int xyPlane = xy_->GetPlanePosition(), xyTime = xy_->GetTimePosition();
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeGallery, FALSE, TRUE));
  Pump();
  EXPECT_FALSE(animate->ShouldBeVisible());
  EXPECT_FALSE(running->IsRunning()) << "nothing plays through the gallery";
  EXPECT_EQ(split->GetPlanePosition(), splitPlane);
  EXPECT_EQ(split->GetTimePosition(), splitTime);
  EXPECT_EQ(xy_->GetPlanePosition(), xyPlane);
  EXPECT_EQ(xy_->GetTimePosition(), xyTime);

  // Back in the x-y images the window shows and plays again; stopping the
  // player stops the clock's thread.
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeXY, FALSE, TRUE));
  Pump();
  EXPECT_TRUE(animate->ShouldBeVisible());
  animate->Press(CAnimateDialog::kForward);
  Pump();
  ASSERT_NE(Part()->GetAnimationClock(), nullptr);
  EXPECT_TRUE(Part()->GetAnimationClock()->IsRunning());
  animate->Press(CAnimateDialog::kStop);
  Pump();
  EXPECT_FALSE(Part()->GetAnimationClock()->IsRunning());
}

TEST_F(ViewMainRoadTest, TheSplitViewTakesTheAnimationWindowsPositionsOn3033) {
  Fill(document_, 2, 3, 4, 16, 16);
  auto* split = OpenWindow<CRecordingViewSplit>(kViewModeSplitXY);
  ASSERT_NE(split, nullptr);
  ASSERT_TRUE(Bars().ShowControlBar(kBarSlice, TRUE));
  ASSERT_TRUE(split->OnBarCommand(kCmdAnimationDialog));
  auto* animate = dynamic_cast<CAnimateDialog*>(Bars().GetToolWindow(kToolAnimation));
  ASSERT_NE(animate, nullptr);
  animate->Press(CAnimateDialog::kStop);  // shown, the player would start at once
  Pump();
  ASSERT_FALSE(Part()->GetAnimationClock() && Part()->GetAnimationClock()->IsRunning());
  struct Case {
    int plane, time, shownPlane, shownTime;
  } cases[] = {{2, 1, 2, 1}, {3, 2, 3, 2}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    animate->SetPositions(c.plane, c.time, 0);
    ::SendMessage(split->m_hWnd, WM_COMMAND, CRecordingView::kAnimationMoved, 0);
    EXPECT_EQ(split->GetPlanePosition(), c.shownPlane);
    EXPECT_EQ(split->GetTimePosition(), c.shownTime);
    EXPECT_EQ(Bars().Slice()->GetFirstSliderPos(), c.shownPlane) << "the slice bar follows at once";
    EXPECT_EQ(Bars().Slice()->GetSecondSliderPos(), c.shownTime);
  }
}

// The session's and automation's requests reach the image window through
// the document's command link, which passes them to the view manager's
// tool-window link.
TEST_F(ViewMainRoadTest, TheToolWindowRequestsShowTheToolWindowsAndAnswerTheirConditions) {
  Fill(document_, 1, 1, 4, 16, 16);
  ASSERT_NE(OpenXY(), nullptr);
  ICommandLink& link = document_.m_xCommandLink;
  struct Show {
    LinkResult (ICommandLink::*show)(LinkWord);
    int tool;
  } const shows[] = {{&ICommandLink::Op7, kToolAnimation}, {&ICommandLink::Op8, kToolPalette},
                     {&ICommandLink::Op9, kToolContrast}};
  for (const Show& c : shows) {
    SCOPED_TRACE(c.tool);
    const LinkResult shown = (link.*c.show)(TRUE);
    const std::vector<std::string> texts = Shown();
    ASSERT_EQ(shown, 1) << (texts.empty() ? std::string() : texts.front());
    CImageToolDialog* tool = Bars().GetToolWindow(c.tool);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(::IsWindow(tool->m_hWnd)) << "made on the request";
    EXPECT_NE(tool->m_attachment1, nullptr) << "requested";
  }
  // Requested: animation, brightness and contrast twice (no query reports
  // the palette), topography rendering, 3D rendering.
  EXPECT_EQ(link.Op15(), 1);
  EXPECT_EQ(link.Op16(), 1);
  EXPECT_EQ(link.Op17(), 1) << "the third query answers for brightness and contrast too";
  EXPECT_EQ(link.Op18(), 0) << "no topography rendering window";
  EXPECT_EQ(link.Op19(), 0);
  ASSERT_EQ(link.Op9(FALSE), 1);
  EXPECT_EQ(link.Op16(), 0);
  EXPECT_EQ(link.Op17(), 0);
  ASSERT_EQ(link.Op8(FALSE), 1);
  EXPECT_EQ(Bars().GetToolWindow(kToolPalette)->m_attachment1, nullptr);
  ASSERT_EQ(link.Op7(FALSE), 1);
  EXPECT_EQ(link.Op15(), 0);
  struct Enabled {
    int tool;
    LinkResult (ICommandLink::*query)();
  } const enabled[] = {{kToolAnimation, &ICommandLink::Op10},
                       {kToolPalette, &ICommandLink::Op11},
                       {kToolContrast, &ICommandLink::Op12},
                       {kToolTopoRender, &ICommandLink::Op13},
                       {kToolRender3d, &ICommandLink::Op14}};
  for (const Enabled& c : enabled) {
    Bars().EnableToolWindow(c.tool, TRUE);
    EXPECT_EQ((link.*c.query)(), 1) << c.tool;
    Bars().EnableToolWindow(c.tool, FALSE);
    EXPECT_EQ((link.*c.query)(), 0) << c.tool;
  }
  // The view and its data.
  EXPECT_EQ(link.Op6(), 1) << "a current view";
  for (LinkResult (ICommandLink::*has)() : {&ICommandLink::Op20, &ICommandLink::Op21, &ICommandLink::Op22,
                                             &ICommandLink::Op23})
    EXPECT_EQ((link.*has)(), 1);
  EXPECT_EQ(link.Op50(), 1) << "image mode";
  EXPECT_EQ(link.Op51(), 1) << "XY mode";
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeXY22, TRUE, FALSE));
  EXPECT_EQ(link.Op50(), 0) << "a selection mode is no image mode";
  EXPECT_EQ(link.Op51(), 0);
  EXPECT_EQ(link.Op6(), 1);
  EXPECT_EQ(link.Op24(), 0) << "no delegate for the session's own commands";
}

TEST_F(ViewMainRoadTest, TheSliceBarMovesTheSplitAndXYViewsAndTheAnimationWindowFollows) {
  Fill(document_, 2, 3, 4, 16, 16);
  for (int mode : {kViewModeSplitXY, kViewModeXY}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(mode, TRUE, TRUE));
    CRecordingView* view = Current();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Bars().ShowControlBar(kBarSlice, TRUE));
    ASSERT_TRUE(view->OnBarCommand(kCmdAnimationDialog));
    auto* animate = dynamic_cast<CAnimateDialog*>(Bars().GetToolWindow(kToolAnimation));
    ASSERT_NE(animate, nullptr);
    animate->Press(CAnimateDialog::kStop);
    Pump();
    CSliceDialogBar& slice = *Bars().Slice();
    slice.SetFirstSliderPos(3);
    slice.SetSecondSliderPos(2);
    ::SendMessage(view->m_hWnd, WM_COMMAND, 2730, 0);
    auto* split = dynamic_cast<CRecordingViewSplit*>(view);
    auto* xy = dynamic_cast<CRecordingViewXY*>(view);
    ASSERT_TRUE(split || xy);
    EXPECT_EQ(split ? split->GetPlanePosition() : xy->GetPlanePosition(), 3);
    EXPECT_EQ(split ? split->GetTimePosition() : xy->GetTimePosition(), 2);
    int plane = 0, time = 0, channel = 0;
    animate->GetPositions(&plane, &time, &channel);
    EXPECT_EQ(plane, 3) << "the animation window follows the slice bar";
    EXPECT_EQ(time, 2);
    EXPECT_EQ(animate->m_dims[0].count, 4);
    EXPECT_EQ(animate->m_dims[1].count, 3);
    if (mode == kViewModeSplitXY) {
      document_.SetAutoDelete(FALSE);
      document_.ViewManager().GetFrameWindow()->DestroyWindow();
      Pump();
    }
  }
}
