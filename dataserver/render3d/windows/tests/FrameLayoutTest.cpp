// The render window frame's layout: modes without rotation show only the
// zoom wheel and two mode buttons, other modes fill two strips with wheels,
// caps and buttons, exactly at the minimum size, growing the wheels by half
// of any extra size.
#include "dataserver/render3d/windows/FrameLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace yrel::testing {
namespace {

// RECT has no comparison operator of its own, so the four edges are compared one by one.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}
// Zero or negative extent on either axis counts as empty, wherever the rectangle lies. The tests
// use it for parts that must not appear, without fixing their position.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

using L = CFrameLayout;

TEST(FrameLayout, EachRectangleFollowsTheRulesForItsSize) {
  // The strips are 28 wide. Without rotation the zoom wheel takes the height less three times 28:
  // 300 - 84 = 216. At height 100 that would be 16, so the wheel stays at its least length of 70
  // and the buttons run on to 154, below the window's edge. With rotation, 100 extra pixels add 50
  // to each wheel, 70 to 120, and move what follows: the frame button goes from 126 to 176.
  const struct {
    const char* name;
    int width, height;
    bool noRotation;
    RECT view;
    // Pairs of index and expected rectangle. Only the listed parts are compared, so a row may
    // leave some out, as the grown one does.
    std::vector<std::pair<int, RECT>> wheels, buttons, caps;
  } cases[] = {
      {"no rotation", 400, 300, true, {28, 0, 400, 300},
       {{L::kZoomWheel, {0, 0, 28, 216}}},
       {{L::kZoomButton, {0, 244, 28, 272}}, {L::kShiftButton, {0, 272, 28, 300}}},
       {}},
      {"no rotation, low window", 400, 100, true, {28, 0, 400, 100},
       {{L::kZoomWheel, {0, 0, 28, 70}}},
       {{L::kZoomButton, {0, 98, 28, 126}}, {L::kShiftButton, {0, 126, 28, 154}}},
       {}},
      {"minimum size", 364, 336, false, {28, 0, 364, 308},
       {{L::kZoomWheel, {0, 0, 28, 70}}, {L::kHorizontalWheel, {0, 238, 28, 308}},
        {L::kVerticalWheel, {28, 308, 98, 336}}, {L::kPerpendicularWheel, {294, 308, 364, 336}}},
       {{L::kFrameButton, {126, 308, 154, 336}}, {L::kAnimationButton, {238, 308, 266, 336}},
        {L::kRotateButton, {0, 112, 28, 140}}, {L::kShiftButton, {0, 168, 28, 196}}},
       {{L::kZoomWheel, {0, 70, 28, 98}}, {L::kHorizontalWheel, {0, 210, 28, 238}},
        {L::kVerticalWheel, {98, 308, 126, 336}}, {L::kPerpendicularWheel, {266, 308, 294, 336}}}},
      {"grown by 100 x 100", 464, 436, false, {28, 0, 464, 408},
       {{L::kZoomWheel, {0, 0, 28, 120}}, {L::kHorizontalWheel, {0, 288, 28, 408}},
        {L::kVerticalWheel, {28, 408, 148, 436}}, {L::kPerpendicularWheel, {344, 408, 464, 436}}},
       {{L::kFrameButton, {176, 408, 204, 436}}, {L::kRotateButton, {0, 162, 28, 190}}},
       {{L::kZoomWheel, {0, 120, 28, 148}}, {L::kPerpendicularWheel, {316, 408, 344, 436}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFrameLayout layout;
    layout.Compute(c.width, c.height, c.noRotation);
    EXPECT_TRUE(Same(layout.view, c.view)) << Text(layout.view);
    for (const auto& [i, r] : c.wheels) EXPECT_TRUE(Same(layout.wheels[i], r)) << "wheel " << i << " " << Text(layout.wheels[i]);
    for (const auto& [i, r] : c.buttons)
      EXPECT_TRUE(Same(layout.buttons[i], r)) << "button " << i << " " << Text(layout.buttons[i]);
    for (const auto& [i, r] : c.caps) EXPECT_TRUE(Same(layout.caps[i], r)) << "cap " << i << " " << Text(layout.caps[i]);
    if (c.noRotation) {
      // The table lists just the parts that remain without rotation, so the absence of the others
      // is checked here.
      for (int i : {L::kHorizontalWheel, L::kVerticalWheel, L::kPerpendicularWheel}) EXPECT_TRUE(Empty(layout.wheels[i]));
      for (int i = 0; i < L::kButtonCount; ++i) {
        if (i != L::kZoomButton && i != L::kShiftButton) {
          EXPECT_TRUE(Empty(layout.buttons[i])) << i;
        }
      }
    }
  }
}

TEST(FrameLayout, AtTheMinimumSizeTheButtonsFillTheStripsBetweenTheCaps) {
  CFrameLayout layout;
  layout.Compute(364, 336, false);
  // Counts on five consecutive button indices starting at the frame button. Their left edges are
  // 126, 154, 182, 210 and 238, so the last ends at 266, where the cap of the perpendicular wheel
  // begins.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(layout.buttons[L::kFrameButton + i].left, 126 + 28 * i);
  EXPECT_EQ(layout.buttons[L::kAnimationButton].right, layout.caps[L::kPerpendicularWheel].left);
  EXPECT_TRUE(Empty(layout.fill[3]) && Empty(layout.fill[4])) << "nothing left beside the buttons";
  EXPECT_TRUE(Same(layout.fill[0], RECT{0, 308, 28, 336})) << "the corner";
  // In the left strip the caps leave 98 to 210 free, 112 pixels. Three buttons take 84 of them,
  // and the rest is split into two gaps of 14, above and below the buttons.
  EXPECT_TRUE(Same(layout.fill[1], RECT{0, 98, 28, 112}));
  EXPECT_TRUE(Same(layout.fill[2], RECT{0, 196, 28, 210}));
}

}  // namespace
}  // namespace yrel::testing
