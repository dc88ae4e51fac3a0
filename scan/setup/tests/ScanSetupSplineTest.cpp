// The spline path on the hardware double: the packed points of a straight
// and a bent path, the statuses of paths the scanners cannot follow, and
// what the apply steps send when the positions or the pixel time change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scan/setup/tests/ApplyFixture.h"

namespace {

constexpr double kField = 500e-6;  // metres the objective's full scan angle spans

// Two ways into the spline code: Path computes straight into the member path without touching the
// edit set, while UseSpline only edits the set and leaves the sending to an apply step.
class ScanSetupSplineTest : public ApplyFixture {
 protected:
  void SetUp() override {
    ApplyFixture::SetUp();
    server.FindDevice("pObjectiveRevolvers", "OBJREV")->children["Obj40"].Answer("bArcToLength#1", "250");  // microns for half the angle
  }
  // Returns the status; the points, DAC values and distances land in the member path, which the
  // next call reuses, so read them before calling again.
  int Path(const std::vector<CScannerPosition>& positions, double pixelTime = 10e-6, long pixels = 512) {
    return setup.ComputeSplinePath(&path, pixels, pixelTime, positions, "Obj40");
  }
  // X sits in the upper 16 bits and Y in the lower: 0x07FF0800 gives X 2047 and Y 2048. The cast
  // to unsigned comes before the shift because LONG is signed, and an X with its top bit set would
  // otherwise come out negative.
  static long X(LONG packed) { return long(uint32_t(packed) >> 16); }
  static long Y(LONG packed) { return long(uint32_t(packed) & 0xFFFF); }
  // Nothing reaches the hardware double here. A failed ASSERT leaves this helper only, and the
  // calling test runs on.
  void UseSpline(const std::vector<CScannerPosition>& positions, double pixelTime) {
    CScanParameterSet& set = setup.EditSet();
    set.SetScanScanMode(eScanModeSpline);
    set.SetScanPixelPeriod(pixelTime);
    std::vector<double> x, y;
    for (const CScannerPosition& p : positions) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    ASSERT_TRUE(set.SetScannerPositions(x.data(), y.data(), int(x.size())));
  }
  CSplinePath path;
};

TEST_F(ScanSetupSplineTest, TwoPositionsOnALineGiveAStraightCentredPathWithSymmetricEnds) {
  ASSERT_EQ(Path({{-50e-6, 20e-6}, {50e-6, 20e-6}}), kSplinePathUsable);
  // S counts the samples of one way, D those at either end that belong to the turn-around. The
  // list holds both ways, hence 2 * S points.
  const long S = path.samples, D = path.turnAround;
  ASSERT_EQ(long(path.points.size()), 2 * S);
  ASSERT_GT(D, 0);
  for (long i = 0; i < S; ++i) {
    // Index i pairs with 2 * S - 1 - i: the last point there (S - 1) equals the first one back
    // (S), and the last of the list equals the first, so the cycle closes without a jump.
    EXPECT_EQ(path.points[size_t(i)], path.points[size_t(2 * S - 1 - i)]) << "the way back mirrors the way there";
    // Both positions share y = 20 um, which the offset carries, so the packed Y rests at the
    // middle of 0 to 4095.
    EXPECT_EQ(Y(path.points[size_t(i)]), 2047) << i;
    if (i > 0) EXPECT_GE(X(path.points[size_t(i)]), X(path.points[size_t(i - 1)])) << "never back " << i;
  }
  for (long k = 0; k < D; ++k)
    EXPECT_NEAR(X(path.points[size_t(k)]) - 2047.5, 2047.5 - X(path.points[size_t(S - 1 - k)]), 1.0) << k;
  // Centred: the offset DAC Y carries the 20 um, X none.
  const int middle = (model.GetOffsetDacMinimum(0) + model.GetOffsetDacMaximum(0) + 1) / 2;
  // Allows one DAC step for rounding, since the x positions of -50 and 50 um centre on zero.
  EXPECT_NEAR(path.offsetDacX, middle, 1);
  EXPECT_GT(path.offsetDacY, (model.GetOffsetDacMinimum(1) + model.GetOffsetDacMaximum(1)) / 2);
  // The 100 um divide into one gap fewer than there are samples in the line. Without oversampling
  // that would be 100 / 511, about 0.196 um.
  EXPECT_NEAR(path.meanDistance, 100e-6 / double(512 * path.oversampling - 1), 1e-9);
  // Both zoom DACs stand at the same share of their own range, so Y follows from X by the ratio of
  // the maxima.
  EXPECT_EQ(path.zoomDacY, path.zoomDacX * model.GetZoomDacMaximum(1) / model.GetZoomDacMaximum(0));
}

TEST_F(ScanSetupSplineTest, PathsTheScannersCannotFollowAreToldByTheirStatus) {
  const double w = kField;
  // Sixteen sharp turns of a few microns, each a few samples long.
  std::vector<CScannerPosition> zigzag;
  // x swings between -1 and +1 um (0.002 of 500 um) while y creeps up 0.05 um a turn, so nearly
  // all the motion is reversal.
  for (int i = 0; i < 16; ++i) zigzag.push_back({(i % 2 ? 0.002 : -0.002) * w, i * 0.0001 * w});
  // The usable rows reuse the geometry of a refused row with a longer pixel time, which shows that
  // speed and acceleration were the cause. 450 um in 512 pixels takes 512 us at 1 us a pixel, but
  // 25.6 ms at 50 us.
  const struct {
    const char* name;
    std::vector<CScannerPosition> positions;
    double pixelTime;
    long pixels;
    int status;
  } cases[] = {
      {"one position", {{0, 0}}, 10e-6, 512, kSplinePathImpossible},
      {"no line samples", {{0, 0}, {1e-6, 0}}, 10e-6, 0, kSplinePathImpossible},
      {"wider than the field", {{-0.7 * w, 0}, {0.7 * w, 0}}, 10e-6, 512, kSplinePathOutsideRange},
      {"the field in a microsecond a pixel", {{-0.45 * w, 0}, {0.45 * w, 0}}, 1e-6, 512, kSplinePathTooFast},
      {"the field slowly", {{-0.45 * w, 0}, {0.45 * w, 0}}, 50e-6, 512, kSplinePathUsable},
      {"sharp turns", zigzag, 1e-6, 512, kSplinePathTooMuchAcceleration},
      {"the same turns slowly", zigzag, 20e-6, 512, kSplinePathUsable},
  };
  for (const auto& c : cases) EXPECT_EQ(Path(c.positions, c.pixelTime, c.pixels), c.status) << c.name;
}

TEST_F(ScanSetupSplineTest, TheApplyStepsSendThePathAndResendOnlyWhatChanged) {
  UseSpline({{-50e-6, 0}, {0, 30e-6}, {50e-6, 0}}, 10e-6);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(setup.GetSplinePathStatus(), kSplinePathUsable);
  // Sent hands out what was sent since it was last asked, so each later check sees its own step
  // alone.
  const std::vector<std::string> first = Sent();
  EXPECT_TRUE(InOrder(first, {"DspSetScanField", "DspEnableLineGeneration", "DspSendScannerPositions"})) << Joined(first);
  EXPECT_EQ(Count(first, "DspSendScannerPositions"), 1);
  ASSERT_FALSE(setup.StoredScannerPositions().empty());
  const std::vector<LONG> sent = setup.StoredScannerPositions();
  // Holds because the way back mirrors the way there.
  EXPECT_EQ(sent.front(), sent.back());

  // Only the positions: the list again, not the frequency.
  UseSpline({{-50e-6, 0}, {0, 40e-6}, {50e-6, 0}}, 10e-6);
  ASSERT_TRUE(setup.ApplySplinePixelTime());
  std::vector<std::string> ops = Sent();
  EXPECT_EQ(Count(ops, "DspSendScannerPositions"), 1) << Joined(ops);
  EXPECT_EQ(Count(ops, "DspSetScanFrequency"), 0) << Joined(ops);
  // The DACs go out with a new path even when its ends stay put, as here, where just the middle
  // point moves. An apply without any change sends no DAC either, as the next step shows.
  EXPECT_EQ(Count(ops, "ControlDac"), 4) << "the DACs always";
  EXPECT_NE(setup.StoredScannerPositions(), sent);
  EXPECT_EQ(setup.RunningSet().GetScannerPosition(1).y, 40e-6) << "the current set follows";
  ASSERT_TRUE(setup.ApplySplinePixelTime());
  EXPECT_TRUE(Sent().empty()) << "nothing changed";

  // Only the pixel time: the path and the frequency.
  setup.EditSet().SetScanPixelPeriod(20e-6);
  ASSERT_TRUE(setup.ApplySplinePixelTime());
  ops = Sent();
  EXPECT_EQ(Count(ops, "DspSetScanFrequency"), 1) << Joined(ops);

  // A path out of range is not sent; the last one stays.
  const std::vector<LONG> kept = setup.StoredScannerPositions();
  UseSpline({{-0.7 * kField, 0}, {0.7 * kField, 0}}, 20e-6);
  // The apply succeeds although the path was refused; the refusal shows in the status alone. A
  // path that cannot be made at all fails the apply instead, as the next test checks.
  ASSERT_TRUE(setup.ApplySplinePixelTime());
  EXPECT_EQ(setup.GetSplinePathStatus(), kSplinePathOutsideRange);
  EXPECT_EQ(Count(Sent(), "DspSendScannerPositions"), 0);
  EXPECT_EQ(setup.StoredScannerPositions(), kept);

  // Back to frames: line generation on again.
  setup.EditSet().SetScanScanMode(eScanModeFrame);
  // Leaving spline mode goes through the general step, which also drops the stored positions and
  // sets the status back to 0.
  ASSERT_TRUE(setup.ApplyScanParameters());
  ops = Sent();
  EXPECT_EQ(Count(ops, "DspEnableLineGeneration"), 1) << Joined(ops);
  EXPECT_TRUE(setup.StoredScannerPositions().empty());
  EXPECT_EQ(setup.GetSplinePathStatus(), 0) << "no spline mode";
}

TEST_F(ScanSetupSplineTest, APathThatCannotBeMadeFailsTheApplyAndForgetsTheHardware) {
  // A full apply first, so that the running set really holds the scan dimensions whose loss is
  // checked below.
  ASSERT_TRUE(setup.ApplyAll());
  setup.EditSet().SetScanScanMode(eScanModeSpline);  // no positions given
  EXPECT_FALSE(setup.ApplyScanParameters());
  EXPECT_EQ(setup.GetSplinePathStatus(), kSplinePathImpossible);
  EXPECT_NE(setup.RunningSet().GetScanDimensionX(), 512) << "forgotten: the next apply sends everything";
  EXPECT_EQ(Count(Sent(), "DspSendScannerPositions"), 0);
}

}  // namespace
