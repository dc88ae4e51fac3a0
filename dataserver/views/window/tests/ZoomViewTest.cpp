// The zoom bar's commands and the mouse-zoom tool of the image views: the
// frame follows the zoom, a click zooms at the clicked point, and with
// "Zoom all displays" the magnification changes around it.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"

namespace {

// Each test starts with an XY view of an image 160 samples wide and 120 lines high at zoom index
// 0, its frame fitted to the image and a zoom bar bound to it. The tests send window messages to
// the view and then compare the view, the bar and the display parameters, which have to agree.
class ZoomViewTest : public ImageWindowViewTest {
 protected:
  void SetUp() override {
    ImageWindowViewTest::SetUp();
    Fill(document_, 1, 1, 1, kLines, kSamples);
    view_ = OpenWindow<CRecordingViewXY>(kViewModeXY);
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(bar_.CreateToolButtons());
    ASSERT_TRUE(bar_.Create(document_.ViewManager().GetFrameWindow(), WS_CHILD, 0));
    // The bar and the view are set separately because each has a fit state of its own; the bar's
    // alone is enough to make mouse-zoom clicks do nothing.
    bar_.SetFitToWindow(FALSE);
    bar_.EnableZoomAll(TRUE);
    view_->BindControlBar(kBarZoom, &bar_);
    view_->SetFitToWindow(FALSE);
    ASSERT_TRUE(view_->FitFrameToImage(FALSE, CRecordingView::kAutomaticZoom, 0));
  }
  // SendMessage returns after the view has handled the command, so the result can be checked on
  // the next line.
  void Command(UINT id) { ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0); }
  void Click(UINT message, POINT at) { ::SendMessage(view_->m_hWnd, message, 0, MAKELPARAM(at.x, at.y)); }
  SIZE Client() const {
    RECT client{};
    ::GetClientRect(view_->m_hWnd, &client);
    return SIZE{client.right, client.bottom};
  }
  // The client point over image sample (x, y).
  POINT OverSample(int x, int y) const {
    // The rectangle and zoom are read at call time, so a point holds only until the next zoom or
    // scroll. At index 1 sample 120 lies 240 pixels right of the image's left edge.
    RECT image{};
    view_->CalcImageRect(&image);
    const double zoom = view_->GetDisplayZoom();
    return POINT{image.left + static_cast<LONG>(x * zoom), image.top + static_cast<LONG>(y * zoom)};
  }
  // The buttons are set before the command is sent because the mode follows the button's state:
  // pressed gives mode 2, released gives mode 0.
  void TurnMouseZoomOn(BOOL zoomAll) {
    bar_.m_toolbar.PressButton(kCmdZoomMouse, TRUE);
    bar_.m_toolbar.PressButton(kCmdZoomAll, zoomAll);
    Command(CRecordingViewWithZoom::kMouseZoom);
  }
  const CDisplayParameters& Display() { return document_.ViewManager().GetImageDisplay()->Parameters(); }

  static constexpr int kLines = 120, kSamples = 160;
  CZoomDialogBar bar_;
  CRecordingViewXY* view_ = nullptr;
};

}  // namespace

TEST_F(ZoomViewTest, TheZoomCommandsSizeTheFrameAroundTheImage) {
  // The steps build on one another: in, in, out and one-to-one give the indexes 1, 2, 1 and 0, so
  // the order of the rows matters.
  struct Case {
    UINT command;
    int index;
  } cases[] = {{CRecordingViewWithZoom::kZoomIn, 1},      {CRecordingViewWithZoom::kZoomIn, 2},
               {CRecordingViewWithZoom::kZoomOut, 1},     {CRecordingViewWithZoom::kZoomOneToOne, 0},
               {CRecordingViewWithZoom::kZoomIn, 1},      {CRecordingViewWithZoom::kZoomOneToOne, 0}};
  for (const Case& c : cases) {
    Command(c.command);
    EXPECT_EQ(view_->GetZoomIndex(), c.index) << c.command;
    EXPECT_EQ(bar_.GetZoomIndex(), c.index) << "the bar follows";
    EXPECT_EQ(Display().m_zoomTerms[0], c.index) << "the display follows";
    const SIZE client = Client();
    // The width is the sample count times two to the index: 160 samples at index 2 make 640
    // pixels.
    EXPECT_EQ(client.cx, static_cast<LONG>(std::ldexp(kSamples, c.index))) << c.command;
    // The docked bars beside the image ask for their height.
    EXPECT_EQ(client.cy, std::max<LONG>(static_cast<LONG>(std::ldexp(kLines, c.index)), view_->GetMinimumImageHeight()))
        << c.command;
  }
}

// Fitted, the zoom is what the window shows: the image's width on the
// screen over its width in samples (the status line writes it with decimals).
TEST_F(ZoomViewTest, TheReportedZoomIsTheFittedScaleWhileFittedAndTwoToTheIndexOtherwise) {
  double zoom = 0;
  view_->SetZoomIndex(-4);
  ASSERT_TRUE(view_->GetDisplayZoom(&zoom));
  EXPECT_DOUBLE_EQ(zoom, 0.0625);
  view_->SetFitToWindow(TRUE);
  // One window is near the image's 4 : 3 shape and the other is tall and narrow, so the fit is
  // checked under different limits.
  for (const SIZE window : {SIZE{300, 220}, SIZE{150, 400}}) {
    ::MoveWindow(view_->m_hWnd, 0, 0, window.cx, window.cy, TRUE);
    RECT image{};
    ASSERT_TRUE(view_->CalcImageRect(&image));
    ASSERT_TRUE(view_->GetDisplayZoom(&zoom)) << window.cx << " x " << window.cy;
    EXPECT_DOUBLE_EQ(zoom, static_cast<double>(image.right - image.left) / kSamples) << window.cx << " x " << window.cy;
  }
}

TEST_F(ZoomViewTest, AMouseZoomClickZoomsAtTheClickedPointAndNothingWhileFitted) {
  TurnMouseZoomOn(FALSE);
  ASSERT_EQ(view_->GetMouseMode(), 2);
  Click(WM_LBUTTONDOWN, OverSample(120, 90));
  EXPECT_EQ(view_->GetZoomIndex(), 1);
  EXPECT_EQ(bar_.GetZoomIndex(), 1);
  // The clicked sample moved to the middle of the window, as far as it scrolls.
  const SIZE client = Client();
  // At index 1 sample 120 lies 240 pixels into a 320-pixel image. In a client 160 pixels wide the
  // largest scroll, 160, brings it to 80, exactly the middle; a sample further right could not get
  // there. One pixel is allowed for rounding.
  const POINT centre = OverSample(120, 90);
  EXPECT_LE(std::abs(centre.x - client.cx / 2), 1);
  RECT area{};
  view_->GetImageArea(&area);
  // The 240-pixel height can scroll only when the image area is lower than that; otherwise the
  // sample cannot reach the middle.
  if (2 * kLines > area.bottom) EXPECT_LE(std::abs(centre.y - client.cy / 2), 1);
  Click(WM_RBUTTONDOWN, OverSample(10, 10));
  EXPECT_EQ(view_->GetZoomIndex(), 0) << "the right button zooms out";
  bar_.SetFitToWindow(TRUE);
  Click(WM_LBUTTONDOWN, OverSample(10, 10));
  EXPECT_EQ(view_->GetZoomIndex(), 0) << "the fit button is down";
  bar_.SetFitToWindow(FALSE);
  bar_.m_toolbar.PressButton(kCmdZoomMouse, FALSE);
  Command(CRecordingViewWithZoom::kMouseZoom);
  EXPECT_EQ(view_->GetMouseMode(), 0);
  Click(WM_LBUTTONDOWN, OverSample(10, 10));
  EXPECT_EQ(view_->GetZoomIndex(), 0) << "mouse zoom is off";
}

TEST_F(ZoomViewTest, ZoomAllDisplaysMagnifiesAroundTheClickedPointWithinTheCell) {
  TurnMouseZoomOn(TRUE);
  struct Case {
    UINT button;
    POINT sample;
    int level;
    POINT centre;
  } cases[] = {
      // From level 0 the centre is the clicked point, kept a quarter cell inside.
      {WM_LBUTTONDOWN, {100, 60}, 1, {100, 60}},
      // From level 1 the detail's centre moves by half the offset from the cell's middle.
      {WM_RBUTTONDOWN, {40, 60}, 0, {80, 60}},
      // Level 0 stays 0 when zooming out; the centre is the point.
      {WM_RBUTTONDOWN, {3, 4}, 0, {3, 4}},
      {WM_LBUTTONDOWN, {2, 1}, 1, {40, 30}},
  };
  // Each case after the first starts from the level and centre the one before it left. The second
  // click, at level 1 with centre 100, lies 40 samples left of the cell's middle, so the centre
  // moves half of that, to 80. The last, (2, 1), is pushed in to a quarter of the cell, (40, 30).
  for (const Case& c : cases) {
    Click(c.button, OverSample(c.sample.x, c.sample.y));
    EXPECT_EQ(view_->GetMagnification(), c.level) << c.sample.x;
    EXPECT_EQ(Display().m_zoomTerms[1], c.level);
    EXPECT_EQ(view_->GetMagnifierCentre().x, c.centre.x) << c.sample.x;
    EXPECT_EQ(view_->GetMagnifierCentre().y, c.centre.y) << c.sample.x;
    EXPECT_EQ(Display().m_panX, c.centre.x);
  }
  EXPECT_EQ(view_->GetZoomIndex(), 0) << "the zoom index stays";
  for (int i = 0; i < 10; ++i) Click(WM_LBUTTONDOWN, OverSample(80, 60));
  EXPECT_EQ(view_->GetMagnification(), 8) << "at most 8";
}

TEST_F(ZoomViewTest, TheMagnifierBarsMoveTheCentreWhileAMagnificationIsSet) {
  TurnMouseZoomOn(TRUE);
  EXPECT_EQ(view_->GetScrollBarControl(CKqvScrollView::kHorizontalMagnifierId), nullptr);
  Click(WM_LBUTTONDOWN, OverSample(100, 60));
  ASSERT_EQ(view_->GetMagnification(), 1);
  // Fetched after the click, because the bars exist only while a magnification is set.
  CScrollBar* bar = view_->GetScrollBarControl(CKqvScrollView::kHorizontalMagnifierId);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(view_->GetScrollBarControl(CKqvScrollView::kVerticalMagnifierId), nullptr);
  EXPECT_EQ(::GetDlgCtrlID(bar->m_hWnd), 4393);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  bar->GetScrollInfo(&info, SIF_ALL);
  EXPECT_EQ(info.nMax, kSamples - 1);
  EXPECT_EQ(info.nPage, static_cast<UINT>(kSamples / 2)) << "the detail shows half the image";
  // The bar's position is the left edge of the detail, not its centre: 100 less a quarter of 160
  // samples is 60.
  EXPECT_EQ(info.nPos, 100 - kSamples / 4);
  // The steps add up. From 100 one line leads to 102; the tracked position 10 puts the centre at
  // 10 + 40 = 50; the bottom stops at position 159 - 80 = 79, which is centre 119.
  struct Step {
    int code, position, centre;
  } steps[] = {{SB_LINEDOWN, 0, 102},                              // a line is 2^1 pixels
               {SB_THUMBPOSITION, 5, 102},                         // a released thumb does not move
               {SB_THUMBTRACK, 10, 10 + kSamples / 4},
               {SB_BOTTOM, 0, kSamples - 1 - kSamples / 2 + kSamples / 4}};  // at most maximum - page
  for (const Step& s : steps) {
    ::SendMessage(view_->m_hWnd, WM_HSCROLL, MAKEWPARAM(s.code, s.position), reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_EQ(view_->GetMagnifierCentre().x, s.centre) << s.code;
    EXPECT_EQ(Display().m_panX, s.centre) << "the display follows";
  }
  RECT image{};
  ASSERT_TRUE(view_->CalcImageRect(&image));
  RECT area{};
  view_->GetImageArea(&area);
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  EXPECT_LT(area.right, client.right) << "the bars take room from the image area";
  EXPECT_LT(area.bottom, client.bottom);
  Click(WM_RBUTTONDOWN, OverSample(80, 60));
  EXPECT_EQ(view_->GetMagnification(), 0);
  EXPECT_EQ(view_->GetScrollBarControl(CKqvScrollView::kHorizontalMagnifierId), nullptr) << "no magnification, no bars";
  EXPECT_EQ(view_->GetScrollBarControl(CKqvScrollView::kVerticalMagnifierId), nullptr);
}
