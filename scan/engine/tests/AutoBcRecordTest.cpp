// The histogram range and the per-pass steps of the automatic brightness
// and contrast: saturated, dark, blank and well-filled channels, the
// amplifier step, and gains that never leave the detector's limits.
#include "scan/engine/AutoBcRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bin i of n lies at i / (n - 1), so in five bins a spread over bins 1 to 3 gives 0.25 to 0.75. A
// lone end bin still spans one step: bin 0 widens up to 0.25, the top bin down to 0.75.
TEST(AutoBcRecordTest, TheHistogramRangeCoversTheOccupiedBins) {
  const struct {
    const char* name;
    std::vector<DWORD> bins;
    double low, high;
  } cases[] = {
      {"nothing occupied", {0, 0, 0, 0, 0}, -0.25, 0.0},
      {"only bin 0", {9, 0, 0, 0, 0}, 0.0, 0.25},
      {"only the top bin", {0, 0, 0, 0, 9}, 0.75, 1.0},
      {"a spread", {0, 3, 5, 2, 0}, 0.25, 0.75},
  };
  for (const auto& c : cases) {
    DWORD samples = 0;
    for (DWORD b : c.bins) samples += b;
    // 9 lies outside every expected result, so an output left unwritten fails the comparison.
    double low = 9, high = 9;
    // The empty histogram passes 1 as its sample count because a count of 0 is refused, as the
    // last check shows.
    ASSERT_TRUE(HistogramRange(c.bins.data(), int(c.bins.size()), samples ? samples : 1, &low, &high)) << c.name;
    EXPECT_DOUBLE_EQ(low, c.low) << c.name;
    EXPECT_DOUBLE_EQ(high, c.high) << c.name;
  }
  // Sparse noise: 1000 samples over 4 bins allow one count per bin (0.4 % / 4).
  const DWORD noisy[] = {0, 998, 1, 1};
  double low = 0, high = 0;
  ASSERT_TRUE(HistogramRange(noisy, 4, 1000, &low, &high));
  EXPECT_DOUBLE_EQ(high, 1.0 / 3) << "single counts above the main bin are noise";
  // A single bin is refused, since n - 1 would be zero.
  EXPECT_FALSE(HistogramRange(noisy, 1, 1000, &low, &high));
  EXPECT_FALSE(HistogramRange(noisy, 4, 0, &low, &high));
}

// A channel in the gain state with limits close enough for the cases to run into both ends;
// backedOff and correction keep their defaults unless a test sets them.
CAutoBcRecord Channel(double gain) {
  CAutoBcRecord r;
  r.state = kAutoBcGain;
  r.gain = gain;
  r.gainMin = 100;
  r.gainMax = 900;
  r.amplifierGainMin = 0.5;
  r.amplifierGainMax = 4;
  r.amplifierOffsetMin = -1;
  r.amplifierOffsetMax = 1;
  return r;
}

TEST(AutoBcRecordTest, AGainStepFollowsWhereTheHistogramEnds) {
  // o is the top of the range and t the target for the histogram's high end. Too dark scales by t
  // / high: 200 * 0.8 / 0.4 = 400. After backing off the aim is the midpoint 0.9: 400 * 0.9 / 0.5
  // = 720. The limits then apply: 120 * 0.65 = 78 is raised to 100, and 800 * 0.8 / 0.2 = 3200 is
  // cut to 900.
  const double o = 1.0, t = 0.8 * o;
  const struct {
    const char* name;
    double gain, low, high;
    bool backedOff;
    double gainAfter;
    int state;
  } cases[] = {
      {"saturated: backed off", 400, 0.2, 1.0, false, 400 * 0.65, kAutoBcGain},
      {"below target after backing off: finished", 400, 0.1, 0.5, true, 400 * ((o + t) / 2) / 0.5, kAutoBcFinished},
      {"too dark", 200, 0.0, 0.4, false, 200 * t / 0.4, kAutoBcGain},
      {"no signal: tenfold", 50, 0.0, 0.005, false, 500, kAutoBcGain},
      {"no signal: tenfold, at most the maximum", 200, 0.0, 0.005, false, 900, kAutoBcGain},
      {"saturated at the minimum stays at it", 120, 0.5, 1.0, false, 100, kAutoBcGain},
      {"too dark at the maximum stays at it", 800, 0.0, 0.2, false, 900, kAutoBcGain},
      {"on target: gain and offset next", 300, 0.3, 0.9, false, 300, kAutoBcLastStep},
  };
  for (const auto& c : cases) {
    CAutoBcRecord r = Channel(c.gain);
    r.backedOff = c.backedOff;
    StepAutoBcRecord(r, c.low, c.high, true, false);
    EXPECT_DOUBLE_EQ(r.gain, c.gainAfter) << c.name;
    EXPECT_EQ(r.state, c.state) << c.name;
    EXPECT_GE(r.gain, r.gainMin) << c.name;
    EXPECT_LE(r.gain, r.gainMax) << c.name;
  }
}

TEST(AutoBcRecordTest, TheLastStepSetsAmplifierGainAndOffsetThenFinishes) {
  for (bool adjust : {true, false}) {
    CAutoBcRecord r = Channel(300);
    r.correction = 1.5;
    StepAutoBcRecord(r, 0.3, 0.9, adjust, false);  // on target
    ASSERT_EQ(r.state, kAutoBcLastStep);
    EXPECT_DOUBLE_EQ(r.amplifierOffset, -0.6) << "offset lowered by twice the low end";
    StepAutoBcRecord(r, 0.3, 0.9, adjust, false);
    EXPECT_EQ(r.state, kAutoBcFinished);
    EXPECT_DOUBLE_EQ(r.gain, 450) << "the afterwards correction";
    EXPECT_DOUBLE_EQ(r.amplifierGain, adjust ? (0.8 / 0.9) / (1 + 0.6 / 2) : 1.0) << adjust;
    const double before = r.gain;
    // This histogram is dark enough to raise the gain of an unfinished channel, so an unchanged
    // gain shows that the state decides.
    StepAutoBcRecord(r, 0.0, 0.1, adjust, false);
    EXPECT_EQ(r.gain, before) << "a finished channel is left alone";
  }
  CAutoBcRecord r = Channel(850);
  r.correction = 5.0;
  // Starting in the last step skips the on-target pass. The corrected gain would be 850 * 5 =
  // 4250, far above the limit of 900, and twice a low end of 0 would not move the offset at all.
  r.state = kAutoBcLastStep;
  StepAutoBcRecord(r, 0.0, 0.9, true, false);
  EXPECT_DOUBLE_EQ(r.gain, 900) << "the correction stays within the detector's maximum";
  EXPECT_DOUBLE_EQ(r.amplifierOffset, -0.05) << "a histogram down to 0 lowers the offset a little";
}

}  // namespace
