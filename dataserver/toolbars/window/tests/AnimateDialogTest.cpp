// The animation player as a table: ranges that wrap, the odometer over Z and
// time, back and forth, the increment, stopping, and the range updates.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/toolbars/window/AnimateDialog.h"

namespace {

// Deriving from the dialog makes the player itself serve as its three attachments. Play needs them
// set: the stop test shows that clearing the first one ends it.
struct Player : CAnimateDialog {
  Player() {
    m_attachment1 = m_attachment2 = m_attachment3 = this;
    m_increment = 1;
  }
  // Positions are noted after each tick, so the starting position is not in the result. Every tick
  // must report that the play goes on.
  std::vector<std::vector<int>> Run(int ticks) {
    std::vector<std::vector<int>> seen;
    for (int i = 0; i < ticks; ++i) {
      EXPECT_TRUE(Step());
      seen.push_back({m_dims[0].current, m_dims[1].current});
    }
    return seen;
  }
};

TEST(AnimateDialogTest, TicksFollowTheOdometer) {
  using Positions = std::vector<std::vector<int>>;
  // The length of want sets the number of ticks. Ranges may wrap: from 4 to 2 of 5 runs 4, 5, 1,
  // 2, 4 and never shows 3.
  const struct {
    const char* name;
    int player, zStart, zEnd, zCount, zFrom, timeCount, increment;
    Positions want;
  } cases[] = {
      {"plain range", CAnimateDialog::kForward, 3, 5, 5, 3, 1, 1, {{4, 1}, {5, 1}, {3, 1}, {4, 1}}},
      {"wrapping forward", CAnimateDialog::kForward, 4, 2, 5, 4, 1, 1, {{5, 1}, {1, 1}, {2, 1}, {4, 1}}},
      {"wrapping backward", CAnimateDialog::kBackward, 4, 2, 5, 4, 1, 1, {{2, 1}, {1, 1}, {5, 1}, {4, 1}}},
      {"Z then time",
       CAnimateDialog::kForward,
       1,
       3,
       3,
       1,
       2,
       1,
       {{2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 1}}},
      {"back and forth", CAnimateDialog::kBackAndForth, 1, 3, 3, 1, 1, 1, {{2, 1}, {3, 1}, {2, 1}, {1, 1}, {2, 1}}},
      {"increment 2", CAnimateDialog::kForward, 1, 6, 6, 1, 1, 2, {{3, 1}, {5, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    Player p;
    p.SetDimensions(c.zCount, c.timeCount, 1);
    // The range has to be set after SetDimensions, which puts start and end back to 1 and the
    // count.
    p.m_dims[0].start = c.zStart, p.m_dims[0].end = c.zEnd, p.m_dims[0].current = c.zFrom;
    // Takes the third dimension out of play, leaving Z as the fast wheel and time as the slow one.
    p.m_dims[2].use = 0;
    p.m_increment = c.increment;
    p.Press(c.player);
    EXPECT_EQ(p.Run(static_cast<int>(c.want.size())), c.want) << c.name;
  }
}

TEST(AnimateDialogTest, StopAndAttachmentsEndThePlay) {
  Player p;
  p.SetDimensions(4, 1, 1);
  p.Press(CAnimateDialog::kForward);
  EXPECT_TRUE(p.IsAnimating());
  p.Press(CAnimateDialog::kStop);
  EXPECT_FALSE(p.IsAnimating());
  EXPECT_FALSE(p.Step());
  p.Press(CAnimateDialog::kForward);
  EXPECT_TRUE(p.Step());
  EXPECT_EQ(p.m_dims[0].current, 2) << "resumes from the current position";
  p.m_attachment1 = nullptr;
  EXPECT_FALSE(p.IsAnimating());
  EXPECT_FALSE(p.Step()) << "attachment 2 without attachment 1";
  p.m_attachment1 = &p;
  p.m_speedIndex = 1;
  EXPECT_EQ(p.GetSlicesPerSecond(), p.m_slicesPerSecond[1]);
}

TEST(AnimateDialogTest, DimensionsButtonsAndTheIncrementRange) {
  Player p;
  p.SetDimensions(5, 1, 1);
  // Positions are passed from 0 while the dimensions count from 1, so 3 becomes the current value
  // 4.
  p.SetPositions(3, 0, 0);
  p.SetDimensions(10, 1, 1);
  EXPECT_EQ(p.m_dims[0].start, 1);
  EXPECT_EQ(p.m_dims[0].end, 10);
  EXPECT_EQ(p.m_dims[0].current, 4) << "kept";
  p.SetDimensions(3, 1, 1);
  EXPECT_EQ(p.m_dims[0].current, 3) << "lowered to the count";
  p.Press(CAnimateDialog::kToStart);
  // Starting at -1 proves that the 0 expected below was really written.
  int z = -1, t = -1, c = -1;
  p.GetPositions(&z, &t, &c);
  EXPECT_EQ(z, 0);
  // An increment larger than the range of 3 shows that single steps are held at both ends instead
  // of wrapping.
  p.m_increment = 5;
  p.Press(CAnimateDialog::kStepForward);
  EXPECT_EQ(p.m_dims[0].current, 3) << "one step forward stops at the end";
  p.Press(CAnimateDialog::kStepBackward);
  EXPECT_EQ(p.m_dims[0].current, 1);
  Player single;
  single.SetDimensions(1, 1, 1);
  EXPECT_EQ(single.GetIncrementMaximum(), 1) << "a single image still has a range";
  single.SetIncrement(7);
  EXPECT_EQ(single.m_increment, 1);
  Player stack;
  stack.SetDimensions(4, 3, 2);
  // The maximum is the number of images less one, 4 x 3 x 2 - 1 = 23, but at least 1. That is why
  // the single image above, with 1 - 1 = 0, still gets 1 and an increment of 7 is lowered to it.
  EXPECT_EQ(stack.GetIncrementMaximum(), 23);
}

}  // namespace
