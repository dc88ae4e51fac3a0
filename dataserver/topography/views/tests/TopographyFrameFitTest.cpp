// Back to the 2D display the image window's frame follows the view's
// preferred size when it is too small or far too large; a maximised frame
// keeps its size.
#include "dataserver/topography/views/tests/TopographyViewTest.h"

namespace TopographyFrameFitTests {
namespace {

class TopographyFrameFitTest : public TopographyViewTest {
 protected:
  void Show(bool threeD) {
    CTopographyDialogBar* bar = view_->Bar();
    if (threeD) {
      bar->m_display.PressButton(kCmdTopo3d, TRUE);
      bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
    } else {
      bar->m_display.PressButton(kCmdTopo2d, TRUE);
    }
    bar->UpdateControls();
    Command(threeD ? kCmdTopo3d : kCmdTopo2d);
  }
  HWND Frame() { return ::GetParent(view_->m_hWnd); }
  SIZE FrameSize() {
    RECT r{};
    ::GetWindowRect(Frame(), &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  SIZE AreaSize() {
    RECT r{};
    view_->GetImageArea(&r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
};

TEST_F(TopographyFrameFitTest, ATooLargeOrTooSmallFrameIsFittedAndOneWithinTheMarginKeptWhenTheDisplayTurns2d) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NE(view_->GetParentFrame(), nullptr);
  ASSERT_EQ(view_->GetParentFrame()->m_hWnd, Frame());
  // The preferred size of the 2D display.
  Show(false);
  RECT preferred{};
  ASSERT_TRUE(view_->CalcFrameRect(&preferred, CRecordingView::kAutomaticZoom, CRecordingView::kAutomaticZoom));
  const int wanted = preferred.right, wantedHeight = preferred.bottom;
  struct Case {
    double scale;  // of the preferred size for the frame before the change
    bool fitted;
  } cases[] = {{2.0, true}, {0.6, true}, {1.2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Show(true);
    // The frame around an image area of scale x the preferred size.
    const SIZE frame = FrameSize(), area = AreaSize();
    const int extraX = frame.cx - area.cx, extraY = frame.cy - area.cy;
    ::MoveWindow(Frame(), 0, 0, static_cast<int>(wanted * c.scale) + extraX,
                 static_cast<int>(wantedHeight * c.scale) + extraY, TRUE);
    Pump();
    const SIZE before = FrameSize();
    Show(false);
    const SIZE after = FrameSize(), shown = AreaSize();
    if (c.fitted) {
      EXPECT_TRUE(after.cx != before.cx || after.cy != before.cy);
      EXPECT_GE(shown.cx, wanted - 2);
      EXPECT_LE(shown.cx, 1.4 * wanted);
      EXPECT_LE(shown.cy, 1.4 * wantedHeight);
    } else {
      EXPECT_EQ(after.cx, before.cx);
      EXPECT_EQ(after.cy, before.cy);
    }
  }
}

TEST_F(TopographyFrameFitTest, AMaximisedFrameKeepsItsSize) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Show(true);
  ::ShowWindow(Frame(), SW_MAXIMIZE);
  Pump();
  const SIZE before = FrameSize();
  Show(false);
  const SIZE after = FrameSize();
  EXPECT_EQ(after.cx, before.cx);
  EXPECT_EQ(after.cy, before.cy);
}

}  // namespace
}  // namespace TopographyFrameFitTests
