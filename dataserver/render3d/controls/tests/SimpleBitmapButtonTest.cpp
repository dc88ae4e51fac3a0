// The bitmap button: push buttons report on the press, toggle buttons when
// they become checked or a press that began checked is released inside;
// the picture is centred and clipped over the button face with its key
// colour transparent, inside a raised or sunken edge.
#include "dataserver/render3d/controls/SimpleBitmapButton.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/render3d/controls/tests/ControlTestSupport.h"

namespace yrel::testing {
namespace {

class SimpleBitmapButtonTest : public ControlTest {
 protected:
  // The button sits at (20, 30)-(60, 60) of the parent; (40, 45) is inside,
  // (150, 150) outside.
  void Make(BOOL toggle) {
    // Control id 7 and picture resource 700 are what the checks of ids and colours further down
    // rely on.
    ASSERT_EQ(button.Create(parent, RECT{20, 30, 60, 60}, 7, kPicture, toggle, "Help"), S_OK);
    // A new button stays hidden until it is placed with TRUE, and mouse input only reaches a
    // visible window.
    ASSERT_EQ(button.PlaceControl(20, 30, 60, 60, TRUE), S_OK);
    PumpMessages();
  }
  // Screen coordinates, as Mouse expects: the parent's origin (100, 100) is added to the client
  // points above, so (40, 45) becomes (140, 145). kOutside is off the button but still over the
  // parent.
  static constexpr POINT kInside{140, 145}, kOutside{250, 250};
  CSimpleBitmapButton button;
};

TEST_F(SimpleBitmapButtonTest, CreateChecksItsArgumentsAndMakesAHiddenChildOfItsClass) {
  CSimpleBitmapButton orphan;
  EXPECT_EQ(orphan.Create(nullptr, RECT{0, 0, 10, 10}, 1, kPicture, FALSE, "x"), E_INVALIDARG);
  // The refused Create left no window behind, so there is nothing to place.
  EXPECT_EQ(orphan.PlaceControl(0, 0, 5, 5, TRUE), E_UNEXPECTED);
  ASSERT_EQ(button.Create(parent, RECT{20, 30, 60, 60}, 7, kPicture, FALSE, "Help"), S_OK);
  // One object makes one window: a second Create is refused and leaves the first window in place,
  // which the checks below go on using.
  EXPECT_EQ(button.Create(parent, RECT{20, 30, 60, 60}, 7, kPicture, FALSE, "Help"), E_UNEXPECTED);
  char name[64] = {};
  GetClassNameA(button.GetWindow(), name, sizeof name);
  EXPECT_STREQ(name, "Yrel3DSimpleBitmapButton");
  EXPECT_EQ(GetParent(button.GetWindow()), parent);
  EXPECT_EQ(GetDlgCtrlID(button.GetWindow()), 7);
  EXPECT_FALSE(IsWindowVisible(button.GetWindow())) << "hidden until placed";
  EXPECT_STREQ(button.GetTooltip().GetText(), "Help");
  ASSERT_EQ(button.PlaceControl(5, 6, 33, 34, TRUE), S_OK);
  EXPECT_TRUE(IsWindowVisible(button.GetWindow()));
  RECT placed{};
  GetWindowRect(button.GetWindow(), &placed);
  // The borderless parent has its client origin at screen (100, 100), so client x 5 is screen 105.
  // The four arguments are edges, not a size: 33 - 5 gives the width of 28.
  EXPECT_EQ(placed.left, 105);
  EXPECT_EQ(placed.top, 106);
  EXPECT_EQ(placed.right - placed.left, 28);
  // The last argument alone decides visibility; with FALSE the same rectangle hides the button
  // again.
  ASSERT_EQ(button.PlaceControl(5, 6, 33, 34, FALSE), S_OK);
  EXPECT_FALSE(IsWindowVisible(button.GetWindow()));
}

TEST_F(SimpleBitmapButtonTest, PressReleaseAndLeaveFollowPushAndToggleRules) {
  // Each step is a mouse action; after it the check state and the number of
  // notifications so far.
  enum Action { kDown, kUp, kUpOutside, kLeave };
  // `notes` is a running total since the start of the case, not the number sent by this step.
  struct Step {
    Action action;
    bool checked;
    size_t notes;
  };
  const struct {
    const char* name;
    BOOL toggle;
    bool startChecked;
    std::vector<Step> steps;
  } cases[] = {
      {"push reports on the press", FALSE, false, {{kDown, false, 1}, {kUp, false, 1}}},
      {"push pressed and left", FALSE, false, {{kDown, false, 1}, {kLeave, false, 1}, {kUpOutside, false, 1}}},
      {"toggle checks and reports at once", TRUE, false, {{kDown, true, 1}, {kUp, true, 1}}},
      {"toggle unchecks on the release", TRUE, true, {{kDown, true, 0}, {kUp, false, 1}}},
      {"checked toggle pressed and left", TRUE, true, {{kDown, true, 0}, {kLeave, true, 0}, {kUpOutside, true, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh button at the same spot. Its window is destroyed at the end of the
    // pass, so that the next button and not a leftover one receives the clicks at kInside.
    CSimpleBitmapButton each;
    ASSERT_EQ(each.Create(parent, RECT{20, 30, 60, 60}, 7, kPicture, c.toggle, "Help"), S_OK);
    ASSERT_EQ(each.PlaceControl(20, 30, 60, 60, TRUE), S_OK);
    // The start state is set before the log is cleared, so anything posted during the set-up is
    // not counted as a notification of the steps.
    ASSERT_EQ(each.SetChecked(c.startChecked), S_OK);
    PumpMessages();
    CommandLog().clear();
    for (const Step& step : c.steps) {
      if (step.action == kDown) Mouse(WM_LBUTTONDOWN, kInside, MK_LBUTTON);
      // The move keeps MK_LBUTTON set: the cursor is dragged off the button with the press still
      // going on, and the release comes as a later step.
      if (step.action == kLeave) Mouse(WM_MOUSEMOVE, kOutside, MK_LBUTTON);
      if (step.action == kUp) Mouse(WM_LBUTTONUP, kInside);
      if (step.action == kUpOutside) Mouse(WM_LBUTTONUP, kOutside);
      // IsChecked returns a BOOL, in which any nonzero value means true; the comparison turns it
      // into a bool before it is matched.
      EXPECT_EQ(each.IsChecked() != FALSE, step.checked);
      ASSERT_EQ(CommandLog().size(), step.notes);
    }
    // Every notification looks the same whichever rule caused it: control id 7, code 0 and the
    // button's window handle in lParam.
    for (const Command& command : CommandLog())
      EXPECT_EQ(command, (Command{7, 0, reinterpret_cast<LPARAM>(each.GetWindow())}));
    // Every case ends with a release, inside or outside; either way the press must be over and the
    // mouse capture given back.
    EXPECT_FALSE(each.IsPressed());
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(each.GetWindow());
  }
}

// The expected points follow from a 12 x 10 picture, red in columns 0-5 and blue in 6-11, with a
// key-coloured hole whose corners are (4, 3) and (7, 6). In the 20 x 14 target the margins are (20
// - 12) / 2 = 4 and (14 - 10) / 2 = 2, so it starts at (6, 3) and its hole at (10, 6). In the 8 x
// 6 target it starts at the target's own corner (2, 1), with no negative margin.
TEST_F(SimpleBitmapButtonTest, ThePictureIsCentredClippedAndItsKeyColourShowsTheFace) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  // If the system's face colour equalled the key colour, a hole showing the face could not be told
  // from a key colour copied as it is.
  ASSERT_NE(face, CSimpleBitmapButton::kKeyColour);
  // Target rectangles at (2, 1) of a 30 x 20 picture, and the expected
  // colours at points of the picture.
  const struct {
    const char* name;
    RECT target;
    std::vector<std::pair<POINT, COLORREF>> expected;
  } cases[] = {
      {"exact size", RECT{2, 1, 14, 11},
       {{{2, 1}, red}, {{7, 1}, red}, {{8, 1}, blue}, {{13, 10}, blue}, {{6, 4}, face}, {{9, 7}, face},
        {{10, 7}, blue}, {{14, 1}, RGB(1, 2, 3)}, {{2, 11}, RGB(1, 2, 3)}}},
      {"larger: centred on the face", RECT{2, 1, 22, 15},
       {{{2, 1}, face}, {{5, 2}, face}, {{6, 3}, red}, {{17, 12}, blue}, {{18, 12}, face}, {{10, 6}, face},
        {{21, 14}, face}, {{22, 14}, RGB(1, 2, 3)}}},
      {"smaller: clipped right and bottom, not scaled", RECT{2, 1, 10, 7},
       {{{2, 1}, red}, {{7, 1}, red}, {{8, 1}, blue}, {{9, 2}, blue}, {{9, 6}, face}, {{6, 4}, face}, {{9, 4}, face},
        {{10, 1}, RGB(1, 2, 3)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture starts filled with RGB(1, 2, 3), so a point that still has this colour proves
    // that nothing was drawn outside the target.
    Picture picture(30, 20);
    ASSERT_EQ(CSimpleBitmapButton::DrawTransparentBitmap(picture.Dc(), c.target, kPicture), S_OK);
    for (const auto& [at, colour] : c.expected)
      EXPECT_EQ(picture.At(at.x, at.y), colour) << "at " << at.x << ", " << at.y;
  }
  Picture untouched(10, 10);
  EXPECT_EQ(CSimpleBitmapButton::DrawTransparentBitmap(untouched.Dc(), RECT{3, 3, 3, 8}, kPicture), S_OK);
  EXPECT_EQ(untouched.At(3, 3), RGB(1, 2, 3)) << "an empty rectangle draws nothing";
  // Resource 999 does not exist in the test module, so loading it fails even though the target
  // rectangle is valid.
  EXPECT_EQ(CSimpleBitmapButton::DrawTransparentBitmap(untouched.Dc(), RECT{0, 0, 5, 5}, 999), kErrOsError)
      << "a missing bitmap is an error";
}

TEST_F(SimpleBitmapButtonTest, CheckedAndPressedButtonsAreDrawnSunken) {
  Make(TRUE);
  // Lets DrawEdge itself paint the reference, so the test holds under any system colours. Two
  // pixels at the top left and two at the bottom right are taken because the edge is two pixels
  // thick and raised and sunken differ in which side is light.
  auto edgeOf = [](UINT edge) {
    Picture reference(40, 30);
    RECT r{0, 0, 40, 30};
    DrawEdge(reference.Dc(), &r, edge, BF_RECT | BF_ADJUST);
    return std::vector<COLORREF>{reference.At(0, 0), reference.At(1, 1), reference.At(39, 29), reference.At(38, 28)};
  };
  // Paints the button in its present state and returns the same four edge pixels as edgeOf. The
  // picture must start at 2 + (36 - 12) / 2 = 14 and 2 + (26 - 10) / 2 = 10; (19, 14) lies in its
  // hole.
  auto edgeDrawn = [this] {
    Picture picture(40, 30);
    EXPECT_EQ(button.Paint(picture.Dc()), S_OK);
    // The inside shows the picture centred in the 36 x 26 face at (2, 2).
    EXPECT_EQ(picture.At(14, 10), RGB(255, 0, 0));
    EXPECT_EQ(picture.At(25, 10), RGB(0, 0, 255));
    EXPECT_EQ(picture.At(19, 14), GetSysColor(COLOR_BTNFACE));
    return std::vector<COLORREF>{picture.At(0, 0), picture.At(1, 1), picture.At(39, 29), picture.At(38, 28)};
  };
  // The comparisons below mean something only if the two edges differ in the sampled pixels.
  ASSERT_NE(edgeOf(EDGE_RAISED), edgeOf(EDGE_SUNKEN));
  EXPECT_EQ(edgeDrawn(), edgeOf(EDGE_RAISED));
  ASSERT_EQ(button.SetChecked(TRUE), S_OK);
  EXPECT_EQ(edgeDrawn(), edgeOf(EDGE_SUNKEN));
  ASSERT_EQ(button.SetChecked(FALSE), S_OK);
  Mouse(WM_LBUTTONDOWN, kInside, MK_LBUTTON);
  EXPECT_EQ(edgeDrawn(), edgeOf(EDGE_SUNKEN)) << "pressed";
  // Ends the press, so that no held button is carried into the next test.
  Mouse(WM_LBUTTONUP, kInside);
}

}  // namespace
}  // namespace yrel::testing
