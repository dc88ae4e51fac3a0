// The topography image pane's line tool driven by real mouse messages in
// the offscreen window: drawing a new profile line, moving the first one,
// the default line, and the line's width and colour in the drawn pixels.
#include "dataserver/topography/views/tests/TopographyViewTest.h"

#include <algorithm>
#include <cmath>

#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/document/RecordingViewManager.h"

namespace TopographyLineToolTests {
namespace {

// Works the line tool from both ends: the dialog bar's buttons choose mode, width and colour, and
// mouse messages sent to the pane's window draw or move the line. A test calls SetUpPane first if
// it needs pane_ or overlay_, sets the bar's state, and then sends the matching command so that
// the pane takes it over. Drag feeds a press, moves and a release at points that At converts from
// image pixels to client pixels. Results are read back through GetOverlayLine, where index 0 is
// the first line, or from the pixels that Draw renders.
class TopographyLineToolTest : public TopographyViewTest {
 protected:
  // A failed ASSERT leaves just this helper, not the test, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void SetUpPane() {
    ASSERT_NO_FATAL_FAILURE(OpenAndRun());
    pane_ = view_->GetIsoLinesPane();
    ASSERT_NE(pane_, nullptr);
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(kCmdTopo2d, TRUE);
    bar->m_display.SelectPopupItemById(kCmdTopo2d, kCmdTopo2dIntensity);
    bar->UpdateControls();
    Command(kCmdTopo2d);
    ASSERT_TRUE(view_->GetStack()->GetOverlay(1, &overlay_) && overlay_);
  }
  void TearDown() override {
    // Stays null in a test that does not call SetUpPane. The use is given up before the base class
    // takes the view down.
    if (overlay_) overlay_->DropUse();
    TopographyViewTest::TearDown();
  }
  void RemoveAllLines() {
    // Stops as well when an element can't be removed, so a refusal does not loop forever.
    while (overlay_->GetElementCount() > 0 && overlay_->RemoveElement(0)) {
    }
  }
  // The client point over shown image pixel (x, y) (its centre).
  POINT At(double x, double y) const {
    // Scales by client pixels per image pixel. With 100 client pixels showing 50 samples the scale
    // is 2, and x = 10 lands at left + 21. The source rectangle's origin is not subtracted, so x
    // and y count from the corner of the shown part.
    const RECT image = pane_->GetImageRect(), source = pane_->GetSourceRect();
    const double sx = (image.right - image.left) / static_cast<double>(source.right - source.left);
    const double sy = (image.bottom - image.top) / static_cast<double>(source.bottom - source.top);
    return POINT{static_cast<LONG>(image.left + (x + 0.5) * sx), static_cast<LONG>(image.top + (y + 0.5) * sy)};
  }
  int ShownRows() const { return pane_->GetSourceRect().bottom - pane_->GetSourceRect().top; }
  void Mouse(UINT message, WPARAM keys, POINT at) {
    ::SendMessage(pane_->m_hWnd, message, keys, MAKELPARAM(at.x, at.y));
  }
  void Drag(POINT from, POINT to) {
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
    // Whole-number steps that end exactly on the target: from 10 to 20 the moves go to 12, 15, 17
    // and 20.
    for (int step = 1; step <= 4; ++step)
      Mouse(WM_MOUSEMOVE, MK_LBUTTON,
            POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    // The key state of a button-up message describes what is still held, so it no longer has
    // MK_LBUTTON.
    Mouse(WM_LBUTTONUP, 0, to);
    Pump();
  }
  int LineCount() const {
    int n = 0;
    // Asks for index 0, 1, 2 and so on until the pane refuses one; that first refused index is the
    // count.
    for (TopographyProfileLine line{}; pane_->GetOverlayLine(n, &line);) ++n;
    return n;
  }
  std::unique_ptr<Surface> Draw() {
    RECT client{};
    ::GetClientRect(pane_->m_hWnd, &client);
    // As large as the client area, so the points from At can be used directly as pixel positions
    // in the picture.
    auto picture = std::make_unique<Surface>(client.right, client.bottom);
    CDC dc(picture->dc());
    pane_->OnDraw(&dc);
    return picture;
  }
  CTopographyIsoLinesView* pane_ = nullptr;
  CVectorOverlay* overlay_ = nullptr;
};

TEST_F(TopographyLineToolTest, TheFirstUpdateGivesALineAcrossTheMiddleAndSetLineMode) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CTopographyIsoLinesView* pane = view_->GetIsoLinesPane();
  ASSERT_NE(pane, nullptr);
  TopographyProfileLine line{};
  ASSERT_TRUE(pane->GetOverlayLine(0, &line));
  EXPECT_DOUBLE_EQ(line.startX, 0);
  EXPECT_DOUBLE_EQ(line.startY, kLines / 2);
  // The line runs to kSamples, the right edge of the image, not to the last sample's index.
  EXPECT_DOUBLE_EQ(line.endX, kSamples);
  EXPECT_DOUBLE_EQ(line.endY, kLines / 2);
  EXPECT_FALSE(pane->GetOverlayLine(1, &line));
  EXPECT_NE(pane->GetTiltBar(CTopographyIsoLinesView::kPitchBar), nullptr) << "the tilt bars are made";
}

TEST_F(TopographyLineToolTest, ChoosingTheProfileDiagramTakesTheLineTool) {
  ASSERT_NO_FATAL_FAILURE(SetUpPane());
  CTopographyDialogBar* bar = view_->Bar();
  // Clears the line mode and the mouse mode, so that what is checked below can come only from the
  // diagram command.
  bar->ReleaseLineModes();
  pane_->GetViewManager()->SetMouseMode(0);
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  Command(kCmdTopoDiagram);
  EXPECT_EQ(pane_->GetMouseMode(), CTopographyIsoLinesView::kLineToolMode);
  EXPECT_TRUE(bar->IsSetLineMode()) << "drawing, as no line mode was down";
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoZHistogram);
  Command(kCmdTopoDiagram);
  EXPECT_EQ(pane_->GetMouseMode(), 0) << "another diagram gives the tool up";
}

TEST_F(TopographyLineToolTest, SetLineDrawsANewLineInTheBarsWidthAndColourAndTellsTheView) {
  ASSERT_NO_FATAL_FAILURE(SetUpPane());
  CTopographyDialogBar* bar = view_->Bar();
  // A parallel line beside the first: a new line replaces both.
  ASSERT_TRUE(pane_->AddParallelLine(At(10, 5)));
  ASSERT_EQ(LineCount(), 2);
  struct Case {
    COLORREF colour;
    int width;
    POINT from, to;  // image pixels
  } cases[] = {{0x00FF00, 4, {6, 3}, {40, 3}}, {0xFF0000, 1, {5, 12}, {42, 12}}};
  ASSERT_GE(ShownRows(), 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    bar->SetProfileLineWidth(c.width);
    Command(kCmdTopoLineWidth);
    bar->m_profile.SelectPopupItemByValue(kCmdTopoColor, static_cast<int>(c.colour));
    ASSERT_EQ(bar->GetProfileColor(), c.colour);
    Command(kCmdTopoColor);
    bar->SelectSetLineMode();
    Command(kCmdTopoSetLine);
    EXPECT_EQ(pane_->GetMouseMode(), CTopographyIsoLinesView::kLineToolMode);
    Drag(At(c.from.x, c.from.y), At(c.to.x, c.to.y));
    EXPECT_NE(::GetCapture(), pane_->m_hWnd) << "released after the drag";
    ASSERT_EQ(LineCount(), 1);
    TopographyProfileLine line{};
    ASSERT_TRUE(pane_->GetOverlayLine(0, &line));
    // One image pixel of slack: At aims at the pixel's centre, half a pixel further on, and cuts
    // the result to whole client pixels.
    EXPECT_NEAR(line.startX, c.from.x, 1);
    EXPECT_NEAR(line.startY, c.from.y, 1);
    EXPECT_NEAR(line.endX, c.to.x, 1);
    EXPECT_NEAR(line.endY, c.to.y, 1);
    // The view heard of it: the profile pane has the new line.
    CTopographyProfileView* profile = view_->GetProfilePane();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->GetProfileLines().size(), 1u);
    EXPECT_NEAR(profile->GetProfileLines()[0].endX, line.endX, 1e-9);
    // Drawn in its colour (the bitmap's pixels are 0xRRGGBB) and width.
    const std::unique_ptr<Surface> picture = Draw();
    // COLORREF keeps red in the low byte, so red and blue change places: 0xFF0000, which is blue,
    // becomes 0x0000FF. Green stays as it is.
    const DWORD rgb = ((c.colour & 0xFF) << 16) | (c.colour & 0xFF00) | ((c.colour >> 16) & 0xFF);
    const POINT middle = At((c.from.x + c.to.x) / 2.0, c.from.y);
    int thickness = 0;
    // The line is level, so the matching pixels in one column are its thickness. The 25 rows
    // searched leave ample room around a width of 4.
    for (int y = middle.y - 12; y <= middle.y + 12; ++y) thickness += picture->Pixel(middle.x, y) == rgb;
    EXPECT_EQ(thickness, c.width);
    const POINT off = At((c.from.x + c.to.x) / 2.0, c.from.y + 6);
    EXPECT_NE(picture->Pixel(off.x, off.y), rgb) << "nothing off the line";
  }
}

TEST_F(TopographyLineToolTest, MoveLineDragsTheFirstLineOrItsEndAndDropsTheParallelLines) {
  ASSERT_NO_FATAL_FAILURE(SetUpPane());
  CTopographyDialogBar* bar = view_->Bar();
  RemoveAllLines();
  bar->m_profile.PressButton(kCmdTopoMoveLine, TRUE);
  Command(kCmdTopoMoveLine);
  ASSERT_FALSE(bar->IsSetLineMode());
  // Without a line a press makes the one across the middle (which this
  // press misses: it stays).
  Drag(At(20, 2), At(22, 4));
  TopographyProfileLine line{};
  ASSERT_EQ(LineCount(), 1);
  ASSERT_TRUE(pane_->GetOverlayLine(0, &line));
  EXPECT_DOUBLE_EQ(line.startY, kLines / 2);
  EXPECT_DOUBLE_EQ(line.endX, kSamples);
  // A drawn line, then moved as a whole by a press on its middle.
  RemoveAllLines();
  bar->SelectSetLineMode();
  Command(kCmdTopoSetLine);
  Drag(At(6, 5), At(40, 5));
  bar->m_profile.PressButton(kCmdTopoMoveLine, TRUE);
  Command(kCmdTopoMoveLine);
  ASSERT_FALSE(bar->IsSetLineMode());
  ASSERT_TRUE(pane_->GetOverlayLine(0, &line));
  // A copy, because the variable is filled again after the move and the shift is measured from
  // here.
  const TopographyProfileLine drawn = line;
  // Column 23 is midway between the ends at 6 and 40, well away from both, so the press takes the
  // whole line and not an end.
  Drag(At(23, 5), At(23, 9));
  ASSERT_TRUE(pane_->GetOverlayLine(0, &line));
  EXPECT_NEAR(line.startY, drawn.startY + 4, 1);
  EXPECT_NEAR(line.endY, drawn.endY + 4, 1);
  EXPECT_NEAR(line.endX - line.startX, drawn.endX - drawn.startX, 1e-9) << "moved, not stretched";
  // A parallel line goes when the first is moved again; grabbing the
  // start moves only the start.
  ASSERT_TRUE(pane_->AddParallelLine(At(10, 2)));
  ASSERT_EQ(LineCount(), 2);
  const TopographyProfileLine before = line;
  // The press falls on the start point itself. The end is then compared exactly, because it must
  // not shift even by rounding.
  Drag(At(before.startX, before.startY), At(before.startX + 8, before.startY - 4));
  ASSERT_EQ(LineCount(), 1);
  ASSERT_TRUE(pane_->GetOverlayLine(0, &line));
  EXPECT_NEAR(line.startX, before.startX + 8, 1.5);
  EXPECT_NEAR(line.startY, before.startY - 4, 1.5);
  EXPECT_DOUBLE_EQ(line.endX, before.endX);
  EXPECT_DOUBLE_EQ(line.endY, before.endY);
}

TEST_F(TopographyLineToolTest, CtrlDragsAndPressesOffTheImageLeaveTheLinesAlone) {
  ASSERT_NO_FATAL_FAILURE(SetUpPane());
  // With the drawing mode on, a plain drag on the image would replace the line, so an unchanged
  // line shows that the press was ignored.
  view_->Bar()->SelectSetLineMode();
  Command(kCmdTopoSetLine);
  TopographyProfileLine before{}, after{};
  ASSERT_TRUE(pane_->GetOverlayLine(0, &before));
  const RECT image = pane_->GetImageRect();
  RECT client{};
  ::GetClientRect(pane_->m_hWnd, &client);
  ASSERT_GT(client.bottom, image.bottom) << "room below the image";
  // Halfway between the image's lower edge and the window's, and centred across. The assertion
  // above makes sure that such a strip exists.
  const POINT outside{(image.left + image.right) / 2, (image.bottom + client.bottom) / 2};
  Drag(outside, POINT{outside.x + 20, outside.y});
  ASSERT_TRUE(pane_->GetOverlayLine(0, &after));
  EXPECT_EQ(LineCount(), 1);
  EXPECT_DOUBLE_EQ(after.startY, before.startY);
  // A drag with Ctrl held only adds the parallel line at its press.
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, At(10, 4));
  // Moves far from the press, so a drag wrongly taken as drawing would show in the first line's
  // end point.
  Mouse(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, At(30, 20));
  Mouse(WM_LBUTTONUP, MK_CONTROL, At(30, 20));
  EXPECT_EQ(LineCount(), 2);
  ASSERT_TRUE(pane_->GetOverlayLine(0, &after));
  EXPECT_DOUBLE_EQ(after.endX, before.endX);
}

}  // namespace
}  // namespace TopographyLineToolTests
