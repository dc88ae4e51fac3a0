// The spectral detector's grid arithmetic of the track rules as tables: a
// detector of 32 output channels of 10 nm, centre limits 400 to 700 nm.
#include <gtest/gtest.h>

#include "automation/data/SpectralGrid.h"

namespace kqv::spectral {
namespace {

// Runs table-driven cases through FitLambda, Shift and ResolveOverlap, with each row's name in the
// failure text. All three work on wavelength ranges in nanometres: the first fits a scan range and
// its step count to the detector, the second carries a range along when the detector window moves,
// and the third settles a range against its neighbours. The window reaches half the detector, 16
// channels of 10 nm, past each centre limit, so here it runs from 240 to 860.
TEST(SpectralGrid, TheLambdaRangeFitsTheGridAndTheWindow) {
  const struct {
    const char* name;
    Range given;
    LONG steps;
    double bandwidth;
    Range fitted;
    LONG fittedSteps;
  } cases[] = {
      {"on the grid", {500, 600}, 10, 10, {500, 600}, 10},
      {"off the grid: to the grid from the lower limit", {503, 603}, 10, 10, {500, 600}, 10},
      {"below the window: from its lowest grid point", {100, 200}, 10, 10, {240, 340}, 10},
      {"reaching in from below keeps its start", {305, 405}, 5, 10, {305, 405}, 5},
      {"too many steps for the window", {500, 1500}, 100, 10, {500, 860}, 36},
      {"no steps counts as one", {500, 600}, 0, 10, {500, 600}, 1},
      {"no bandwidth: no grid", {503, 603}, 10, 0, {503, 603}, 10},
  };
  for (const auto& c : cases) {
    Range range = c.given;
    LONG steps = c.steps;
    // Range and step count are both changed in place. For 500 to 1500 in 100 steps the end is cut
    // to 860, which leaves 360 nm and so 36 steps.
    FitLambda(range, steps, 400, 700, 32, c.bandwidth);
    EXPECT_DOUBLE_EQ(range.start, c.fitted.start) << c.name;
    EXPECT_DOUBLE_EQ(range.end, c.fitted.end) << c.name;
    EXPECT_EQ(steps, c.fittedSteps) << c.name;
  }
}

TEST(SpectralGrid, ARangeKeepsItsPlaceOnTheDetectorWhenTheWindowMoves) {
  const struct {
    const char* name;
    Range given;
    double from, to;
    Range moved;
  } cases[] = {
      {"inside the window", {500, 560}, 550, 600, {550, 610}},
      {"wider than the window: its edges", {300, 900}, 550, 600, {440, 760}},
      {"no move", {500, 560}, 550, 550, {500, 560}},
  };
  for (const auto& c : cases) {
    // A window centred on 550 covers 390 to 710, and on 600 it covers 440 to 760. The range 500 to
    // 560 moves by the same 50 nm, while 300 to 900 ends up on the new edges.
    const Range moved = Shift(c.given, c.from, c.to, 32, 10);
    EXPECT_DOUBLE_EQ(moved.start, c.moved.start) << c.name;
    EXPECT_DOUBLE_EQ(moved.end, c.moved.end) << c.name;
  }
}

TEST(SpectralGrid, AnOverlapIsCutBackAndARangeInsideAnotherGoesToTheTop) {
  const struct {
    const char* name;
    Range given;
    std::vector<Range> others;
    BOOL changed;
    Range resolved;
  } cases[] = {
      {"equal ranges", {500, 550}, {{500, 550}}, TRUE, {710, 710}},
      {"inside another", {510, 520}, {{500, 550}}, TRUE, {710, 710}},
      {"over the other's end", {530, 600}, {{500, 550}}, TRUE, {550, 600}},
      {"over the other's start", {450, 520}, {{500, 550}}, TRUE, {450, 500}},
      {"apart", {560, 600}, {{500, 550}}, FALSE, {560, 600}},
      {"between two", {540, 620}, {{500, 550}, {600, 650}}, TRUE, {550, 600}},
  };
  for (const auto& c : cases) {
    Range range = c.given;
    // The result tells whether the range was changed. A range with nothing left of its own becomes
    // the empty range 710 to 710, at the top position passed in.
    EXPECT_EQ(ResolveOverlap(range, c.others, 710), c.changed) << c.name;
    EXPECT_DOUBLE_EQ(range.start, c.resolved.start) << c.name;
    EXPECT_DOUBLE_EQ(range.end, c.resolved.end) << c.name;
  }
}

}  // namespace
}  // namespace kqv::spectral
