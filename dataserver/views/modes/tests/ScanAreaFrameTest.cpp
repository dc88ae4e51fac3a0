// The crop frame: its coordinate systems, handle hits, drags and what the
// scan-area target is told.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dataserver/views/modes/ScanAreaFrame.h"
#include "dataserver/views/modes/ScanAreaTarget.h"

namespace {

// The field order matters: SetScanArea below fills this by position.
struct AreaCall {
  double rotation, cx, cy, width, height;
  BOOL start, final;
};

// Keeps every report in order, with whole areas apart from the width-only and height-only ones, so
// a test can tell by which way a change was sent. The leading int of each call is dropped.
class RecordingTarget : public IScanAreaTarget {
 public:
  void SetScanArea(int, double r, double cx, double cy, double w, double h, BOOL s, BOOL f) override {
    areas.push_back({r, cx, cy, w, h, s, f});
  }
  void SetScanWidth(int, double w) override { widths.push_back(w); }
  void SetScanHeight(int, double h) override { heights.push_back(h); }
  void BeginScanArea(int) override { ++begun; }
  std::vector<AreaCall> areas;
  std::vector<double> widths, heights;
  int begun = 0;
};

// 200 x 100 samples of 1 um, origin (5 um, -3 um).
constexpr double kVoxel = 1e-6;
// The image spans 200 x 100 um, so its centre is at (100, 50) um in image metres, and that point
// lies at the origin given here on the stage.
FrameImage Image(double scanRotation) { return {200, 100, kVoxel, kVoxel, 5e-6, -3e-6, scanRotation}; }

class ScanAreaFrameTest : public ::testing::Test {
 protected:
  // The target is set before the crop goes on, because switching it on already sends a report.
  // After Start, areas[0] is therefore that first report and whatever a test causes follows from
  // index 1.
  void Start(double scanRotation) {
    frame_.SetImage(Image(scanRotation));
    frame_.SetTarget(&target_);
    frame_.SetCropOn(TRUE);
  }
  // A handle point in image metres, from frame-system coordinates.
  FramePoint At(double fx, double fy) const { return frame_.FromFrame({fx, fy}, frame_.Rotation(), 0, 0); }
  // The result is in the frame system, which turns with the frame. Centres from before and after a
  // turn can be compared only once both are converted back to image metres.
  FramePoint Centre() const {
    FramePoint low, high;
    frame_.FrameCorners(&low, &high);
    return {(low.x + high.x) / 2, (low.y + high.y) / 2};
  }
  CScanAreaFrame frame_;
  RecordingTarget target_;
};

// A millionth of a voxel, in metres.
constexpr double kEps = 1e-12;

// The image centre goes to origin less offset, turned by the angle. For angle 45 and offset (1, 2)
// um that is (4, -5) um, which turns to about (6.36, -0.71) um. With scan and angle both 90 the
// turns cancel, and a sample step runs along x again.
TEST_F(ScanAreaFrameTest, FrameCoordinatesTurnWithTheScanAndTheFrame) {
  const struct {
    double scan, angle, ox, oy;
  } cases[] = {{0, 0, 0, 0}, {30, 0, 0, 0}, {0, 45, 1e-6, 2e-6}, {-70, 120, -4e-6, 0}, {90, 90, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scan " << c.scan << " angle " << c.angle);
    frame_.SetImage(Image(c.scan));
    // The image centre is the recording's origin on the stage.
    const FramePoint centre = frame_.ToFrame({100e-6, 50e-6}, c.angle, c.ox, c.oy);
    const double a = c.angle * 3.14159265358979323846 / 180, u = 5e-6 - c.ox, v = -3e-6 - c.oy;
    EXPECT_NEAR(centre.x, std::cos(a) * u - std::sin(a) * v, kEps);
    EXPECT_NEAR(centre.y, std::sin(a) * u + std::cos(a) * v, kEps);
    // A sample step turns by the frame's angle less the scan's.
    const FramePoint step = frame_.ToFrame({101e-6, 50e-6}, c.angle, c.ox, c.oy);
    const double net = (c.angle - c.scan) * 3.14159265358979323846 / 180;
    EXPECT_NEAR(step.x - centre.x, std::cos(net) * kVoxel, kEps);
    EXPECT_NEAR(step.y - centre.y, std::sin(net) * kVoxel, kEps);
    // A point off both centre lines, so that a wrong sign in either direction of the conversion
    // shows up.
    const FramePoint p{37e-6, 81e-6};
    const FramePoint back = frame_.FromFrame(frame_.ToFrame(p, c.angle, c.ox, c.oy), c.angle, c.ox, c.oy);
    EXPECT_NEAR(back.x, p.x, kEps);
    EXPECT_NEAR(back.y, p.y, kEps);
  }
}

TEST_F(ScanAreaFrameTest, CropOnShowsTheCentralHalfTurnedLikeTheScanAndOffSendsTheWholeImage) {
  for (double scan : {0.0, 30.0, -90.0}) {
    SCOPED_TRACE(scan);
    // A new frame has no target and no crop, so each scan angle starts from nothing; the new
    // target sets the counts back to zero.
    frame_ = CScanAreaFrame();
    target_ = RecordingTarget();
    Start(scan);
    // Half of 200 x 100 um about (100, 50) um runs from (50, 25) to (150, 75) um.
    EXPECT_NEAR(frame_.Corner1().x, 50e-6, kEps);
    EXPECT_NEAR(frame_.Corner2().y, 75e-6, kEps);
    ASSERT_EQ(target_.areas.size(), 1u);
    const AreaCall on = target_.areas[0];
    EXPECT_EQ(on.rotation, scan);
    EXPECT_NEAR(on.width, 100e-6, kEps);
    EXPECT_NEAR(on.height, 50e-6, kEps);
    EXPECT_NEAR(on.cx, 5e-6, kEps);
    EXPECT_NEAR(on.cy, -3e-6, kEps);
    EXPECT_TRUE(on.start);
    EXPECT_FALSE(on.final);
    EXPECT_EQ(target_.begun, 1);

    // Off: the whole image about the same centre; on again: the frame as it was.
    frame_.SetCropOn(FALSE);
    ASSERT_EQ(target_.areas.size(), 2u);
    EXPECT_NEAR(target_.areas[1].width, 200e-6, kEps);
    EXPECT_NEAR(target_.areas[1].height, 100e-6, kEps);
    EXPECT_NEAR(target_.areas[1].cx, 5e-6, kEps);
    EXPECT_FALSE(target_.areas[1].start);
    // The image centre would be a hit on the frame if the crop were on.
    EXPECT_EQ(frame_.HitTest({100e-6, 50e-6}, 1e-6, TRUE), kFrameNone);
    frame_.SetCropOn(TRUE);
    EXPECT_NEAR(target_.areas[2].width, 100e-6, kEps);
  }
}

// The rotation given is absolute: with the scan at 20 degrees the frame still reports 65, not 85
// or 45. A width of 1e-11 m, far below a voxel, is refused. ResetFrame ends the crop, after which
// both calls return FALSE.
TEST_F(ScanAreaFrameTest, FrameFromScanComesBackAsTheSameArea) {
  Start(20);
  EXPECT_FALSE(frame_.SetFrameFromScan(10, 0, 0, 1e-11, 5e-6));
  EXPECT_TRUE(frame_.SetFrameFromScan(65, 2e-6, -1e-6, 40e-6, 10e-6));
  frame_.ApplyFrame(FALSE, TRUE);
  const AreaCall c = target_.areas.back();
  EXPECT_EQ(c.rotation, 65);
  EXPECT_NEAR(c.cx, 2e-6, kEps);
  EXPECT_NEAR(c.cy, -1e-6, kEps);
  EXPECT_NEAR(c.width, 40e-6, kEps);
  EXPECT_NEAR(c.height, 10e-6, kEps);
  EXPECT_TRUE(frame_.ResetFrame());
  EXPECT_FALSE(frame_.SetFrameFromScan(65, 0, 0, 40e-6, 10e-6)) << "crop is off";
  EXPECT_FALSE(frame_.ResetFrame());
}

// The offsets are from the centre of a 100 x 50 um frame, so its sides lie at x = -50 and 50 and
// at y = -25 and 25, with y growing downwards. Arms count only outside the frame: 60 um to the
// right is the arm, 30 um is a move. Edges are caught near their middle, within twice the
// tolerance, here 4 um: 3.5 um hits and 4.5 um misses. With edges off, the same point inside the
// frame is a move.
TEST_F(ScanAreaFrameTest, HandlesAreFoundInTheirOrder) {
  const double t = 2e-6;
  for (double scan : {0.0, 35.0}) {
    frame_ = CScanAreaFrame();
    Start(scan);
    // Frame system: the frame is 100 x 50 um about the centre.
    const FramePoint c = Centre();
    const struct {
      const char* name;
      double fx, fy;
      BOOL edges;
      int handle;
    } cases[] = {
        {"centre", 0.5e-6, -0.5e-6, FALSE, kFrameCentre},
        {"inside", 20e-6, 10e-6, FALSE, kFrameCentre},
        {"outside", 70e-6, 40e-6, FALSE, kFrameNone},
        {"corner a", -50e-6, -25e-6, FALSE, kFrameCornerA},
        {"corner b", -49e-6 + 100e-6, -26e-6, FALSE, kFrameCornerB},
        {"corner c", 50e-6, 25e-6, FALSE, kFrameCornerC},
        {"corner d", -50e-6, 24e-6, TRUE, kFrameCornerD},
        {"top arm", 0.5e-6, -45e-6, FALSE, kFrameArmTop},
        {"bottom arm", -1e-6, 40e-6, FALSE, kFrameArmBottom},
        {"left arm", -90e-6, 1e-6, FALSE, kFrameArmLeft},
        {"right arm", 60e-6, 0, FALSE, kFrameArmRight},
        {"right arm inside is a move", 30e-6, 0.5e-6, FALSE, kFrameCentre},
        {"left edge", -49e-6, 3.5e-6, TRUE, kFrameEdgeLeft},
        {"beyond twice the tolerance", -51e-6, 4.5e-6, TRUE, kFrameNone},
        {"left edge without edge sizing", -49e-6, 3.5e-6, FALSE, kFrameCentre},
        {"right edge", 50e-6, -3e-6, TRUE, kFrameEdgeRight},
        {"top edge", 3e-6, -25e-6, TRUE, kFrameEdgeTop},
        {"bottom edge", -3.5e-6, 25.5e-6, TRUE, kFrameEdgeBottom},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(testing::Message() << "scan " << scan << ": " << k.name);
      // Built through the frame's own rotation, so one table serves both scan angles.
      const FramePoint p = At(c.x + k.fx, c.y + k.fy);
      EXPECT_EQ(frame_.HitTest(p, t, k.edges), k.handle);
    }
  }
}

TEST_F(ScanAreaFrameTest, DragsResizeMoveAndTurnTheFrameAndTellTheTarget) {
  const double t = 2e-6;
  const struct {
    const char* name;
    BOOL edges;
    double pressX, pressY, toX, toY;  // frame system, about the centre
    double width, height;             // after the drag
    double turn;                      // added to the rotation
    int widths, heights;              // calls of SetScanWidth / SetScanHeight
  } cases[] = {
      {"corner c keeps 2:1 following the height", FALSE, 50e-6, 25e-6, 52e-6, 40e-6, 160e-6, 80e-6, 0, 0, 0},
      {"corner a keeps 2:1 following the width", FALSE, -50e-6, -25e-6, -80e-6, -26e-6, 160e-6, 80e-6, 0, 0, 0},
      {"corner onto the centre stops at two voxels", FALSE, 50e-6, 25e-6, 0, 0, 4e-6, 2e-6, 0, 0, 0},
      {"left edge", TRUE, -50e-6, 0, -30e-6, 7e-6, 60e-6, 50e-6, 0, 1, 0},
      {"bottom edge onto the centre", TRUE, 0, 25e-6, 3e-6, 0, 100e-6, 2e-6, 0, 0, 1},
      {"top arm to the right", FALSE, 0, -40e-6, 30e-6, 0, 100e-6, 50e-6, -90, 0, 0},
      {"right arm up", FALSE, 70e-6, 0, 0, -30e-6, 100e-6, 50e-6, 90, 0, 0},
      {"move", FALSE, 10e-6, 10e-6, 30e-6, 5e-6, 100e-6, 50e-6, 0, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (double scan : {0.0, 25.0}) {
      SCOPED_TRACE(scan);
      frame_ = CScanAreaFrame();
      target_ = RecordingTarget();
      Start(scan);
      const FramePoint c = Centre();
      const FramePoint imageCentre = At(c.x, c.y);
      // Converted before the drag, while the frame still has its starting rotation.
      const FramePoint to = At(c.x + k.toX, c.y + k.toY);
      ASSERT_TRUE(frame_.Press(At(c.x + k.pressX, c.y + k.pressY), t, k.edges));
      EXPECT_TRUE(frame_.Drag(to));
      EXPECT_NEAR(frame_.Width(), k.width, 1e-11);
      EXPECT_NEAR(frame_.Height(), k.height, 1e-11);
      EXPECT_NEAR(frame_.Rotation(), scan + k.turn, 1e-9);
      const FramePoint centreAfter = frame_.FromFrame(Centre(), frame_.Rotation(), 0, 0);
      const bool moved = std::string(k.name) == "move";
      // Only a move shifts the centre, by the way from the press point to the end point. Calling
      // At after the drag is sound here because a move leaves the rotation alone.
      EXPECT_NEAR(centreAfter.x, imageCentre.x + (moved ? to.x - At(c.x + 10e-6, c.y + 10e-6).x : 0), 1e-11);
      EXPECT_TRUE(frame_.Release());
      EXPECT_EQ(frame_.ActiveHandle(), kFrameNone);
      EXPECT_EQ(static_cast<int>(target_.widths.size()), k.widths);
      EXPECT_EQ(static_cast<int>(target_.heights.size()), k.heights);
      if (k.widths) EXPECT_NEAR(target_.widths[0], k.width, 1e-11);
      if (k.heights) EXPECT_NEAR(target_.heights[0], k.height, 1e-11);
      // Edge drags report just the one side that changed. Every other drag adds exactly one whole
      // area to the one from Start, marked final and not start.
      if (!k.widths && !k.heights) {
        ASSERT_EQ(target_.areas.size(), 2u);
        const AreaCall& done = target_.areas[1];
        EXPECT_TRUE(done.final);
        EXPECT_FALSE(done.start);
        EXPECT_NEAR(done.width, k.width, 1e-11);
        EXPECT_NEAR(done.height, k.height, 1e-11);
        EXPECT_NEAR(done.rotation, scan + k.turn, 1e-9);
      }
    }
  }
}

// The press is 1 um from the image corner, far from the frame that begins at (50, 25) um, so the
// later calls have no handle to work on and the report from Start remains the only one.
TEST_F(ScanAreaFrameTest, PressingAwayFromTheFrameStartsNoDrag) {
  Start(0);
  EXPECT_FALSE(frame_.Press({1e-6, 1e-6}, 2e-6, TRUE));
  EXPECT_FALSE(frame_.Drag({50e-6, 50e-6}));
  EXPECT_FALSE(frame_.Release());
  EXPECT_EQ(target_.areas.size(), 1u);
}

// The cursor follows the frame's turn relative to the scan, hence 15 + turn on a scan of 15. It
// goes in steps of 45 degrees and repeats after 180: a turn of 170 is nearest to 180 and gives the
// same cursors as 0.
TEST_F(ScanAreaFrameTest, EdgeCursorsFollowTheFrameTurn) {
  const struct {
    double turn;
    FrameCursor across, along;
  } cases[] = {{0, kFrameCursorWestEast, kFrameCursorNorthSouth},
               {45, kFrameCursorNortheastSouthwest, kFrameCursorNorthwestSoutheast},
               {90, kFrameCursorNorthSouth, kFrameCursorWestEast},
               {-45, kFrameCursorNorthwestSoutheast, kFrameCursorNortheastSouthwest},
               {170, kFrameCursorWestEast, kFrameCursorNorthSouth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.turn);
    frame_ = CScanAreaFrame();
    Start(15);
    ASSERT_TRUE(frame_.SetFrameFromScan(15 + c.turn, 0, 0, 10e-6, 10e-6));
    EXPECT_EQ(frame_.CursorFor(kFrameEdgeLeft), c.across);
    EXPECT_EQ(frame_.CursorFor(kFrameEdgeRight), c.across);
    EXPECT_EQ(frame_.CursorFor(kFrameEdgeTop), c.along);
    EXPECT_EQ(frame_.CursorFor(kFrameEdgeBottom), c.along);
  }
  // These are checked with the frame still turned by the last case's 170 degrees.
  EXPECT_EQ(frame_.CursorFor(kFrameCornerB), kFrameCursorCorner);
  EXPECT_EQ(frame_.CursorFor(kFrameCentre), kFrameCursorMove);
  EXPECT_EQ(frame_.CursorFor(kFrameArmLeft), kFrameCursorRotate);
  EXPECT_EQ(frame_.CursorFor(kFrameNone), kFrameCursorArrow);
}

}  // namespace
