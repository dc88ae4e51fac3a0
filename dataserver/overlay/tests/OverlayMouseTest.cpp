// The overlay's mouse protocol at zoom 0.5, 1 and 2: per creating mode the
// presses, drags, releases, clicks and right button give the element list,
// its knots, the current element, the request flags and the changed area;
// then selecting, dragging knots, moving and cancelling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/tests/OverlayTestSupport.h"

namespace {

using overlay_test::Element;
using overlay_test::Overlay;

// The tests are written in image pixels and run once per zoom, so one set of expected knots has to
// hold at 0.5, 1 and 2. The fixture converts the points, since the overlay's mouse methods take
// window pixels.
class OverlayMouse : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    zoom = GetParam();
    // Gives 50, 100 or 200 window pixels, which is 100 image pixels at each zoom. The view starts
    // at window point (10, 10), the offset that X and Y add.
    const LONG size = static_cast<LONG>(100 * zoom);
    // The image rectangle counts in window pixels: the 100 image pixels
    // seen are its extent over the zoom.
    ASSERT_TRUE(o->SetViewMapping(RECT{10, 10, 10 + size, 10 + size}, RECT{0, 0, size, size}, zoom, zoom));
  }
  // Window pixels of an image point.
  int X(double x) const { return 10 + static_cast<int>(x * zoom); }
  // The cast truncates, so at zoom 0.5 an odd coordinate falls on the pixel of the even one below
  // it: 31 gives 10 + 15 = 25, the same as 30. An expected value has to survive that loss.
  int Y(double y) const { return 10 + static_cast<int>(y * zoom); }
  // The four event helpers also check that the overlay answers 1. Where a test expects 0 or needs
  // an offset in window pixels, it calls the overlay directly.
  void Down(double x, double y) { EXPECT_EQ(o->OnButtonDown(X(x), Y(y)), 1); }
  void Up(double x, double y) { EXPECT_EQ(o->OnButtonUp(X(x), Y(y)), 1); }
  void Drag(double x, double y) { EXPECT_EQ(o->OnMouseDrag(X(x), Y(y)), 1); }
  void Move(double x, double y) { EXPECT_EQ(o->OnMouseMove(X(x), Y(y)), 1); }
  void Click(double x, double y) { Down(x, y), Up(x, y); }
  // Reading a request or change flag also resets it, so a second read without a new event gives 0.
  // The capture and enabled flags are read without a reset, because the overlay goes on using them
  // as its state.
  int Flag(int flag) { return o->ReadFlag(flag, flag != kOverlayFlagCaptureRequest && flag != kOverlayFlagEnabled); }
  // Clears what earlier steps raised, so that later checks see only the events that follow. The
  // capture request is left alone.
  void ResetFlags() {
    for (int f : {kOverlayFlagSelectRequest, kOverlayFlagTextRequest, kOverlayFlagChanged, kOverlayFlagListChanged})
      o->ReadFlag(f, TRUE);
    o->ClearChangedArea();
  }

  Overlay o;
  double zoom = 1;
};

// The mode doubles as the element type the finished element must report.
struct DragCase {
  int mode;
  std::vector<OverlayPoint> knots;  // after a press at (20, 30) and a drag and release at (60, 50)
};

TEST_P(OverlayMouse, EveryDragModeMakesItsElementFromThePressToTheRelease) {
  // The range kinds take the coordinate they do not measure from the release: the horizontal one
  // ends with both knots at y = 50, the vertical one with both at x = 60. The cross hair keeps no
  // trace of the press, and both its knots lie at (60, 50).
  const DragCase cases[] = {
      {kOverlayLine, {{20, 30}, {60, 50}}},
      {kOverlayOpenArrow, {{20, 30}, {60, 50}}},
      {kOverlayClosedArrow, {{20, 30}, {60, 50}}},
      {kOverlayRectangle, {{20, 50}, {60, 30}}},  // the mouse moves corner 2: from corner 4 at the press
      {kOverlayPalette, {{20, 50}, {60, 30}}},
      {kOverlayCircle, {{20, 30}, {60, 50}}},
      {kOverlayHorizontalRange, {{20, 50}, {60, 50}}},
      {kOverlayVerticalRange, {{60, 30}, {60, 50}}},
      {kOverlayCrossHair, {{60, 50}, {60, 50}}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.mode);
    o->RemoveAllElements();
    o->SetDrawingMode(c.mode, TRUE);
    // Comes after the removal and the mode change, so neither can supply the flags expected after
    // the release.
    ResetFlags();
    Down(20, 30);
    EXPECT_EQ(o->GetElementCount(), 1) << "the element is in the list from the press";
    EXPECT_EQ(Flag(kOverlayFlagCaptureRequest), 1);
    // The two getters differ during a drawing: nothing is selected yet, but the current index
    // already names the unfinished element. They agree only once the release completes it.
    EXPECT_EQ(o->GetSelectedElement(), -1);
    EXPECT_EQ(o->GetCurrentElementIndex(), 0) << "while drawing the last element counts as current";
    Drag(40, 40);
    Drag(60, 50);
    Up(60, 50);
    ASSERT_EQ(o->GetElementCount(), 1);
    const OverlayElementInfo e = Element(*o, 0);
    EXPECT_EQ(e.type, c.mode);
    EXPECT_TRUE(e.complete);
    ASSERT_EQ(e.knots.size(), c.knots.size());
    for (size_t k = 0; k < c.knots.size(); ++k) {
      EXPECT_DOUBLE_EQ(e.knots[k].x, c.knots[k].x) << "knot " << k;
      EXPECT_DOUBLE_EQ(e.knots[k].y, c.knots[k].y) << "knot " << k;
    }
    EXPECT_EQ(o->GetSelectedElement(), 0) << "the finished element becomes current";
    EXPECT_EQ(Flag(kOverlayFlagCaptureRequest), 0);
    EXPECT_EQ(Flag(kOverlayFlagSelectRequest), 1);
    EXPECT_EQ(Flag(kOverlayFlagChanged), 1);
    EXPECT_EQ(Flag(kOverlayFlagListChanged), 1);
    RECT area{};
    EXPECT_TRUE(o->GetBoundingRect(&area));
  }
}

// One image pixel is one micrometre here. The bar starts at x = 20 and snaps to 50, so its end
// lies at 70, beyond the pointer. The end also stays at the y of the press, although the pointer
// went to 31.
TEST_P(OverlayMouse, TheScaleBarSnapsWhileItIsDragged) {
  o->SetPixelSize(1e-6, 1e-6);
  o->SetDrawingMode(kOverlayScaleBar, TRUE);
  Down(20, 30);
  Drag(57, 31);
  Up(57, 31);
  const OverlayElementInfo e = Element(*o, 0);
  ASSERT_EQ(e.knots.size(), 2u);
  EXPECT_DOUBLE_EQ(e.knots[1].x, 70) << "37 micrometres snap to 50";
  EXPECT_DOUBLE_EQ(e.knots[1].y, 30);
}

// Between clicks the last knot follows the pointer, so each click is preceded by moves to its
// place, as a real mouse would send them.
TEST_P(OverlayMouse, AClosedPolylineTakesAKnotPerClickAndClosesOnItsFirstKnot) {
  o->SetDrawingMode(kOverlayClosedPolyLine, TRUE);
  Click(10, 10);
  EXPECT_EQ(Flag(kOverlayFlagCaptureRequest), 1) << "the element waits for further clicks";
  Move(40, 12);
  Move(40, 10);
  Click(40, 10);
  Move(40, 30);
  Move(40, 40);
  Click(40, 40);
  ASSERT_EQ(o->GetElementCount(), 1);
  EXPECT_FALSE(Element(*o, 0).complete);
  Move(10, 11);
  ResetFlags();
  // The press alone closes the shape: the capture request is gone before the button comes up. The
  // closing click adds no knot and the one following the pointer is dropped, which leaves the
  // three clicked ones.
  Down(10, 10);  // on the first knot
  EXPECT_EQ(Flag(kOverlayFlagCaptureRequest), 0);
  Up(10, 10);
  const OverlayElementInfo e = Element(*o, 0);
  EXPECT_TRUE(e.complete);
  ASSERT_EQ(e.knots.size(), 3u);
  EXPECT_DOUBLE_EQ(e.knots[1].x, 40);
  EXPECT_DOUBLE_EQ(e.knots[2].y, 40);
  EXPECT_EQ(o->GetSelectedElement(), 0);
  EXPECT_EQ(Flag(kOverlayFlagSelectRequest), 1);
  EXPECT_EQ(Flag(kOverlayFlagListChanged), 1);
  EXPECT_TRUE(o->HasRegion());
}

TEST_P(OverlayMouse, OpenShapesEndByTheRightButtonOrAClickOutsideTheImage) {
  o->SetDrawingMode(kOverlayOpenPolyLine, TRUE);
  Click(5, 5);
  Move(50, 5);
  Click(50, 5);
  Move(50, 50);
  Click(50, 50);
  Move(70, 80);
  EXPECT_EQ(o->OnRightButtonDown(X(70), Y(80)), 1);
  OverlayElementInfo e = Element(*o, 0);
  EXPECT_TRUE(e.complete);
  ASSERT_EQ(e.knots.size(), 3u) << "the knot that followed the mouse goes";
  EXPECT_DOUBLE_EQ(e.knots[2].y, 50);
  EXPECT_EQ(Flag(kOverlayFlagSelectRequest), 1);

  o->SetDrawingMode(kOverlayOpenBezier, TRUE);
  Click(5, 60);
  Move(30, 70);
  Click(30, 70);
  Move(40, 90);
  // The view ends at X(100), so this point lies 20 window pixels beyond its right edge at each
  // zoom. The press ends the curve without adding a knot there.
  EXPECT_EQ(o->OnButtonDown(X(100) + 20, Y(10)), 1) << "a press beside the image finishes";
  ASSERT_EQ(o->GetElementCount(), 2);
  e = Element(*o, 1);
  EXPECT_TRUE(e.complete);
  EXPECT_EQ(e.knots.size(), 2u);

  // Too few knots: the element goes.
  o->SetDrawingMode(kOverlayClosedPolyLine, TRUE);
  // Two clicked knots are not enough for a closed polyline, so finishing removes it and the count
  // stays at the two shapes made before.
  Click(60, 60);
  Click(70, 60);
  EXPECT_EQ(o->OnRightButtonDown(X(70), Y(60)), 1);
  EXPECT_EQ(o->GetElementCount(), 2);
}

// The third click sets the second axis and turns the first to match. With the second axis at (0,
// 10) from the centre, the first keeps its end at (60, 40).
TEST_P(OverlayMouse, AnEllipseIsPlacedByItsCentreAndTwoAxes) {
  o->SetDrawingMode(kOverlayEllipse, TRUE);
  Click(40, 40);
  Move(60, 40);
  Click(60, 40);
  Move(40, 50);
  Click(40, 50);
  const OverlayElementInfo e = Element(*o, 0);
  EXPECT_TRUE(e.complete);
  ASSERT_EQ(e.knots.size(), 3u);
  EXPECT_DOUBLE_EQ(e.knots[0].x, 40);
  EXPECT_DOUBLE_EQ(e.knots[1].x, 60) << "the first axis turned to stay perpendicular";
  EXPECT_DOUBLE_EQ(e.knots[1].y, 40);
  EXPECT_DOUBLE_EQ(e.knots[2].x, 40);
  EXPECT_DOUBLE_EQ(e.knots[2].y, 50);
  EXPECT_EQ(o->GetSelectedElement(), 0);
}

// The third click completes the angle by itself, with no finish request. The circle has one
// clicked knot and one following the pointer when the right button comes, so it is removed and
// only the angle remains.
TEST_P(OverlayMouse, AnAngleTakesThreeClicksAndTheRightButtonDropsAnUnfinishedOne) {
  o->SetDrawingMode(kOverlayAngle, TRUE);
  Click(10, 10);
  Move(30, 10);
  Click(30, 10);
  Move(30, 40);
  Click(30, 40);
  OverlayElementInfo e = Element(*o, 0);
  ASSERT_EQ(e.knots.size(), 3u);
  EXPECT_TRUE(e.complete);
  EXPECT_DOUBLE_EQ(e.knots[2].y, 40);
  o->SetDrawingMode(kOverlayThreePointCircle, TRUE);
  Click(50, 50);
  EXPECT_EQ(o->GetCurrentElementIndex(), 1) << "a three-point circle being drawn is the last element";
  Move(60, 60);
  EXPECT_EQ(o->OnRightButtonDown(X(60), Y(60)), 1);
  EXPECT_EQ(o->GetElementCount(), 1) << "two knots make no circle";
}

TEST_P(OverlayMouse, MultiDrawKeepsTheModeAndCancelDropsAnUnfinishedElement) {
  o->SetMultiDrawMode(TRUE);
  o->SetDrawingMode(kOverlayRectangle, TRUE);
  Down(10, 10);
  Drag(30, 30);
  Up(30, 30);
  EXPECT_EQ(Flag(kOverlayFlagSelectRequest), 0);
  EXPECT_EQ(o->GetDrawingMode(), kOverlayRectangle);
  o->SetDrawingMode(kOverlayOpenPolyLine, TRUE);
  Click(50, 50);
  Move(60, 60);
  ASSERT_EQ(o->GetElementCount(), 2);
  // Changing the mode cancels the drawing in progress. The line has only its clicked knot and the
  // pointer's, so it is removed, while the finished rectangle stays and is not selected.
  o->SetDrawingMode(kOverlaySelect, TRUE);
  EXPECT_EQ(o->GetElementCount(), 1) << "the cancelled two-knot line goes";
  EXPECT_EQ(o->GetSelectedElement(), -1);
}

// The offsets of 5 and 6 are subtracted after the conversion to window pixels, so the test demands
// the same reach on the screen at each zoom: 5 selects, 6 does not.
TEST_P(OverlayMouse, SelectModePicksTheNearestElementWithinTheTolerance) {
  const OverlayPoint a[] = {{10, 40}, {90, 40}}, b[] = {{10, 60}, {90, 60}};
  ASSERT_TRUE(o->AddElement(kOverlayLine, 2, a));
  ASSERT_TRUE(o->AddElement(kOverlayLine, 2, b));
  o->SetDrawingMode(kOverlaySelect, TRUE);
  // Six window pixels off the first line is not below the tolerance.
  ResetFlags();
  EXPECT_EQ(o->OnButtonDown(X(50), Y(40) - 6), 1);
  EXPECT_EQ(o->GetSelectedElement(), -1);
  EXPECT_EQ(Flag(kOverlayFlagCaptureRequest), 0);
  EXPECT_EQ(o->OnButtonUp(X(50), Y(40) - 6), 1);
  EXPECT_EQ(o->OnButtonDown(X(50), Y(40) - 5), 1);
  EXPECT_EQ(o->GetSelectedElement(), 0);
  EXPECT_EQ(Flag(kOverlayFlagCaptureRequest), 1);
  EXPECT_EQ(Flag(kOverlayFlagChanged), 1);
  o->OnButtonUp(X(50), Y(40) - 5);
  EXPECT_EQ(Flag(kOverlayFlagListChanged), 1);
  // A click elsewhere drops it and selects what lies there.
  Down(50, 60);
  EXPECT_EQ(o->GetSelectedElement(), 1);
  Up(50, 60);
  // Equally near: the earlier element wins.
  const OverlayPoint c[] = {{10, 60}, {90, 60}};
  ASSERT_TRUE(o->AddElement(kOverlayLine, 2, c));
  // Clears the selection first, so that the pick between the two coinciding lines is made afresh
  // and does not just keep the current one.
  o->SetCurrentElement(-1);
  Down(50, 60);
  EXPECT_EQ(o->GetSelectedElement(), 1);
}

TEST_P(OverlayMouse, DraggingAKnotReshapesAndDraggingElsewhereMoves) {
  const OverlayPoint knots[] = {{20, 20}, {60, 20}};
  ASSERT_TRUE(o->AddElement(kOverlayLine, 2, knots));
  o->SetDrawingMode(kOverlaySelect, TRUE);
  Click(40, 20);
  ASSERT_EQ(o->GetSelectedElement(), 0);
  ResetFlags();
  Down(60, 20);  // the second knot of the current element
  Drag(70, 30);
  Up(70, 30);
  OverlayElementInfo e = Element(*o, 0);
  EXPECT_DOUBLE_EQ(e.knots[0].x, 20) << "the other knot stays";
  EXPECT_DOUBLE_EQ(e.knots[1].x, 70);
  EXPECT_DOUBLE_EQ(e.knots[1].y, 30);
  EXPECT_EQ(Flag(kOverlayFlagChanged), 1);
  RECT area{};
  ASSERT_TRUE(o->GetBoundingRect(&area));
  // The changed area is in window pixels and must cover the knot's old place (60, 20) as well as
  // its new one (70, 30), or the old line would stay on the screen.
  EXPECT_LE(area.left, X(59));
  EXPECT_GE(area.right, X(71));
  EXPECT_LE(area.top, Y(19));
  EXPECT_GE(area.bottom, Y(31));
  // The line now runs from (20, 20) to (70, 30), and (45, 25) is its middle. The drag moves it by
  // (10, 10); at zoom 0.5 both ends of the drag lose the same half pixel, so the shift stays
  // exact.
  Down(45, 25);  // on the line, not on a knot
  Drag(55, 35);
  Up(55, 35);
  e = Element(*o, 0);
  EXPECT_DOUBLE_EQ(e.knots[0].x, 30);
  EXPECT_DOUBLE_EQ(e.knots[0].y, 30);
  o->SetElementEditable(0, FALSE);
  // The moved line runs from (30, 30) to (80, 40), so this press does hit it; only the editable
  // setting holds it in place.
  Down(55, 35);
  Drag(80, 80);
  Up(80, 80);
  EXPECT_DOUBLE_EQ(Element(*o, 0).knots[0].x, 30) << "an element that is not editable stays";
}

TEST_P(OverlayMouse, ADoubleClickOnATextAsksForItsText) {
  const OverlayPoint at{20, 20};
  ASSERT_TRUE(o->AddText(&at, 0, "nucleus"));
  overlay_test::Canvas canvas(300, 300);
  ASSERT_TRUE(o->Draw(canvas.dc()));  // the text's rectangle is known once drawn
  o->SetDrawingMode(kOverlaySelect, TRUE);
  EXPECT_EQ(o->OnLeftDoubleClick(X(60), Y(80)), 1);
  EXPECT_EQ(Flag(kOverlayFlagTextRequest), 0) << "no text there";
  EXPECT_EQ(o->OnLeftDoubleClick(X(20) + 2, Y(20) + 2), 1);
  EXPECT_EQ(Flag(kOverlayFlagTextRequest), 1);
  EXPECT_EQ(Flag(kOverlayFlagSelectRequest), 1);
  EXPECT_EQ(Flag(kOverlayFlagTextRequest), 0) << "one request per double click";
}

// A release still answers 1 while a press and a drag answer 0. CancelDrawing answers 0, as no
// drawing was begun.
TEST_P(OverlayMouse, AHiddenOverlayIgnoresTheMouse) {
  o->SetOverlayEnabled(FALSE);
  o->SetDrawingMode(kOverlayRectangle, FALSE);
  EXPECT_EQ(o->OnButtonDown(X(10), Y(10)), 0);
  EXPECT_EQ(o->OnMouseDrag(X(20), Y(20)), 0);
  EXPECT_EQ(o->OnButtonUp(X(20), Y(20)), 1);
  EXPECT_EQ(o->GetElementCount(), 0);
  EXPECT_EQ(o->CancelDrawing(), 0);
}

// The names become zoom5, zoom10 and zoom20. The factor of 10 avoids a decimal point, which test
// names may not contain.
INSTANTIATE_TEST_SUITE_P(Zooms, OverlayMouse, ::testing::Values(0.5, 1.0, 2.0),
                         [](const auto& info) { return "zoom" + std::to_string(static_cast<int>(info.param * 10)); });

class DeletingElements : public ReportingTest {};

// RemoveElement(-1) takes the current element without a question. With none current it asks before
// deleting all, and with an empty list it succeeds silently.
TEST_F(DeletingElements, TheDeleteCommandTakesTheCurrentElementOrAsksBeforeTakingAll) {
  Overlay o;
  EXPECT_TRUE(o->RemoveElement(-1)) << "nothing to ask about";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  const OverlayPoint a[] = {{0, 0}, {5, 5}};
  ASSERT_TRUE(o->AddElement(kOverlayRectangle, 2, a));
  ASSERT_TRUE(o->AddElement(kOverlayLine, 2, a));
  o->SetCurrentElement(1);
  ASSERT_TRUE(o->RemoveElement(-1));
  EXPECT_EQ(o->GetElementCount(), 1) << "the current element went";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  answer = IDNO;
  ASSERT_TRUE(o->RemoveElement(-1));
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Do you want to delete all drawing elements?"), std::string::npos);
  EXPECT_EQ(o->GetElementCount(), 1) << "no";
  // Yes deletes what was asked about; an element added while the question
  // was open stays, also one made where a removed one lay in memory.
  CVectorOverlay* overlay = o.o;
  // Runs inside RemoveElement while the question is open. It swaps the only element for a new one
  // at the same index, so deleting by index or by count after the answer would take the wrong
  // element.
  yrel::platform::SetUiResponder([overlay](const yrel::platform::UiCall&) {
    const OverlayPoint late[] = {{9, 9}, {12, 12}};
    overlay->RemoveElement(0);
    overlay->AddElement(kOverlayRectangle, 2, late);
    yrel::platform::UiAnswer yes;
    yes.result = IDYES;
    return yes;
  });
  ASSERT_TRUE(o->RemoveElement(-1));
  ASSERT_EQ(o->GetElementCount(), 1);
  // The first knot at 9 shows that the survivor is the late rectangle and not the line, which
  // began at 0.
  EXPECT_DOUBLE_EQ(Element(*o, 0).knots[0].x, 9);
  EXPECT_EQ(o->ReadFlag(kOverlayFlagListChanged, TRUE), 1);
}

}  // namespace
