// The simulated specimen in depth and under the stage: what a scan of the
// simulated unit sees depends on where the focus drive and the stage stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/Specimen.h"
#include "platform/instrument/SpecimenDetection.h"

namespace yrel::instrument {
namespace {

constexpr int kBeads = Specimen::kBeadsPerSide * Specimen::kBeadsPerSide;

TEST(SpecimenTest, EveryQuadrantHasABeadInThePlaneZeroAndEveryHeightIsTaken) {
  int inFocus[2][2] = {};
  int heights[4] = {};
  for (int i = 0; i < kBeads; ++i) {
    const double z = SpecimenGeometry::BeadZ(i);
    if (z == 0.0) ++inFocus[Specimen::BeadY(i) > 0.5][Specimen::BeadX(i) > 0.5];
    for (int h = 0; h < 4; ++h) heights[h] += z == SpecimenGeometry::kBeadHeights[h];
  }
  for (auto& row : inFocus)
    for (int n : row) EXPECT_EQ(n, 1);
  for (int n : heights) EXPECT_EQ(n, kBeads / 4);
  EXPECT_EQ(SpecimenGeometry::BeadZ(5), 0.0) << "the bead the frame tests look at";
}

TEST(SpecimenTest, ABeadIsBrightestInItsOwnPlaneAndFadesWithTheAxialSpread) {
  for (int i = 0; i < kBeads; ++i) {
    SCOPED_TRACE("bead " + std::to_string(i));
    const double x = Specimen::BeadX(i), y = Specimen::BeadY(i), z = SpecimenGeometry::BeadZ(i);
    const double peak = Specimen::MeanPhotons(x, y, z, 0) - Specimen::kBackground;
    EXPECT_NEAR(peak, Specimen::BeadPeak(0), 1e-9);
    // One standard deviation off the plane: exp(-1/2) of the peak.
    const double sigma = SpecimenGeometry::kAxialSigma;
    EXPECT_NEAR(Specimen::MeanPhotons(x, y, z + sigma, 0) - Specimen::kBackground, peak * std::exp(-0.5), 1e-9);
    EXPECT_NEAR(Specimen::MeanPhotons(x, y, z - sigma, 0) - Specimen::kBackground, peak * std::exp(-0.5), 1e-9);
  }
}

class SpecimenPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override { CanGateway::Instance().Reset(); }
  void TearDown() override { CanGateway::Instance().Reset(); }
};

TEST_F(SpecimenPlacementTest, TheFocusDriveSetsTheFocalPlaneAndTheStageTheField) {
  struct Case {
    long focusSteps, stageX, stageY;
    double z, shiftX, shiftY;
  };
  // Focus: 0.05 micrometres per step; stage: 0.1 micrometres per step over a 230 um field.
  for (const Case& c : {Case{0, 0, 0, 0.0, 0.0, 0.0}, Case{30, 0, 0, 1.5, 0.0, 0.0}, Case{-60, 0, 0, -3.0, 0.0, 0.0},
                        Case{0, 575, -1150, 0.0, 0.25, -0.5}}) {
    SCOPED_TRACE(std::to_string(c.focusSteps) + " focus steps, stage " + std::to_string(c.stageX) + ", " +
                 std::to_string(c.stageY));
    CanGateway& gateway = CanGateway::Instance();
    ASSERT_NE(gateway.Focus('A'), nullptr);
    ASSERT_NE(gateway.Stage('O'), nullptr);
    gateway.Focus('A')->SetPosition(c.focusSteps);
    gateway.Stage('O')->MoveByHand(0, c.stageX);
    gateway.Stage('O')->MoveByHand(1, c.stageY);
    const SpecimenGeometry::Placement at = SpecimenGeometry::FromDevices();
    EXPECT_NEAR(at.focusZ, c.z, 1e-9);
    EXPECT_NEAR(at.shiftX, c.shiftX, 1e-9);
    EXPECT_NEAR(at.shiftY, c.shiftY, 1e-9);
  }
}

// A line through the field's middle row holds the ring (in the plane z = 0)
// where it crosses the row; the unit's line follows the focus drive.
TEST_F(SpecimenPlacementTest, TheUnitsLinesFollowTheFocusDrive) {
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.Reset();
  constexpr uint32_t kPixels = 200;
  const int ringX = int((0.5 + Specimen::kRingRadius) * kPixels);
  auto ringMean = [&] {
    double sum = 0;
    for (uint64_t line = 0; line < 64; ++line) {
      const std::vector<BYTE> row = board.ReferenceLine(line, 0, 0, kPixels);
      for (int dx = -1; dx <= 1; ++dx) sum += row[size_t(ringX + dx)];
    }
    return sum / (64 * 3);
  };
  const double inFocus = ringMean();
  CanGateway::Instance().Focus('A')->SetPosition(long(2 * SpecimenGeometry::kAxialSigma / 0.05));
  const double twoSigmasOff = ringMean();
  EXPECT_GT(inFocus, 8.0 * Specimen::kBackground);
  // exp(-2) of the ring's signal above the background, give or take the noise.
  const double expected = Specimen::kBackground + (inFocus - Specimen::kBackground) * std::exp(-2.0);
  EXPECT_NEAR(twoSigmasOff, expected, 0.15 * inFocus);
  EXPECT_LT(twoSigmasOff, 0.3 * inFocus);
}

// A line's samples are the specimen where the line lies, whatever lines,
// channels and focal planes the unit filled before it.
TEST_F(SpecimenPlacementTest, AUnitsLineDoesNotDependOnTheLinesFilledBeforeIt) {
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.Reset();
  constexpr uint32_t kPixels = 200;
  constexpr uint64_t kLine = 250;  // through the middle: the ring and beads
  const std::vector<BYTE> alone = board.ReferenceLine(kLine, 0, 1, kPixels);
  ASSERT_GT(*std::max_element(alone.begin(), alone.end()), 4 * Specimen::kBackground);
  CanGateway& gateway = CanGateway::Instance();
  struct Case {
    const char* before;
    uint64_t line;
    int channel;
    long focusSteps;  // while the line before is filled
    uint32_t pixels;
  };
  for (const Case& c : {Case{"the same line", kLine, 1, 0, kPixels}, Case{"another channel", kLine, 0, 0, kPixels},
                        Case{"another line", kLine + 37, 1, 0, kPixels},
                        Case{"another plane", kLine, 1, 60, kPixels}, Case{"a shorter line", kLine, 1, 0, kPixels / 2}}) {
    SCOPED_TRACE(c.before);
    gateway.Focus('A')->SetPosition(c.focusSteps);
    board.ReferenceLine(c.line, 0, c.channel, c.pixels);
    gateway.Focus('A')->SetPosition(0);
    EXPECT_EQ(board.ReferenceLine(kLine, 0, 1, kPixels), alone);
  }
}

// The unit's lines follow each detector's high voltage: more voltage, more
// counts as the gain law says; none gives dark lines, on that detector only.
TEST_F(SpecimenPlacementTest, TheUnitsLinesFollowTheDetectorsHighVoltage) {
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.Reset();
  constexpr uint32_t kPixels = 256;
  auto mean = [&](int channel) {
    double sum = 0;
    for (uint64_t line = 0; line < 64; ++line)
      for (BYTE b : board.ReferenceLine(line, 0, channel, kPixels)) sum += b;
    return sum / (64.0 * kPixels);
  };
  const double green = mean(0), red = mean(1);
  ASSERT_GT(green, 0.5 * Specimen::kBackground);
  CanGateway& gateway = CanGateway::Instance();
  const int supply = SpecimenDetection::SupplyRegister(0);
  ASSERT_GT(supply, 0);
  const long raised = SpecimenDetection::DacRegister(230.0);
  gateway.SetRegister('A', "CV", supply, raised);
  const double gain = SpecimenDetection::DetectorGain(0, SpecimenDetection::SupplyVolts(raised));
  EXPECT_GT(gain, 2.0);
  EXPECT_NEAR(mean(0), gain * green, 0.05 * gain * green);
  gateway.SetRegister('A', "CV", supply, 0);
  EXPECT_EQ(mean(0), 0.0) << "no voltage, no signal";
  EXPECT_EQ(mean(1), red) << "the other detector sees as before";
}

// The unit's lines pass each input's pinhole: aligned at its drives'
// power-on values all the specimen's light gets through, an offset lets
// through the share PinholePass gives; another input's pinhole changes nothing.
TEST_F(SpecimenPlacementTest, TheUnitsLinesFollowTheirInputsPinhole) {
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.Reset();
  constexpr uint32_t kPixels = 200;
  const int ringX = int((0.5 + Specimen::kRingRadius) * kPixels);
  auto ringMean = [&](int channel) {
    double sum = 0;
    for (uint64_t line = 0; line < 64; ++line) {
      const std::vector<BYTE> row = board.ReferenceLine(line, 0, channel, kPixels);
      for (int dx = -1; dx <= 1; ++dx) sum += row[size_t(ringX + dx)];
    }
    return sum / (64 * 3);
  };
  auto drive = [](const std::string& name) {
    for (const ServoEntry& servo : PinholeServos())
      if (name == servo.name) return servo;
    ADD_FAILURE() << "no servo " << name;
    return ServoEntry{};
  };
  const ServoEntry x1 = drive("PH1 X"), y1 = drive("PH1 Y"), x2 = drive("PH2 X");
  CanGateway& gateway = CanGateway::Instance();
  const double aligned = ringMean(0), other = ringMean(1);
  ASSERT_GT(aligned, 8.0 * Specimen::kBackground);
  struct Case {
    long dx, dy;
  };
  for (const Case& c : {Case{0, 0}, Case{100, 0}, Case{0, -150}, Case{-120, 90}, Case{400, 0}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    gateway.MoveServoByHand(x1.node, x1.subAddress, x1.defaultValue + c.dx);
    gateway.MoveServoByHand(y1.node, y1.subAddress, y1.defaultValue + c.dy);
    const double pass = SpecimenGeometry::PinholePass(double(c.dx), double(c.dy));
    const double expected = Specimen::kBackground + (aligned - Specimen::kBackground) * pass;
    EXPECT_NEAR(ringMean(0), expected, 0.1 * aligned);
    EXPECT_EQ(ringMean(1), other) << "the other input's pinhole stays";
  }
  EXPECT_LT(ringMean(0), 2.0 * Specimen::kBackground) << "a pinhole far off passes the dark counts only";
  gateway.MoveServoByHand(x1.node, x1.subAddress, x1.defaultValue);
  gateway.MoveServoByHand(y1.node, y1.subAddress, y1.defaultValue);
  gateway.MoveServoByHand(x2.node, x2.subAddress, x2.defaultValue + 200);
  EXPECT_EQ(ringMean(0), aligned);
  EXPECT_LT(ringMean(1), other);
}

}  // namespace
}  // namespace yrel::instrument
