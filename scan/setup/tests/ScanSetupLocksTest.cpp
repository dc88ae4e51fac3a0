// Lock and hold flags of the scan set-up: changes under a lock wait for its
// release, each setter answers the state before.
#include "scan/setup/tests/ApplyFixture.h"

namespace {

// Each test starts from a full apply with the trace emptied, so that whatever shows up later was
// caused by a lock, its release or an edit.
class ScanSetupLocksTest : public ApplyFixture {
 protected:
  void SetUp() override {
    ApplyFixture::SetUp();
    ASSERT_TRUE(setup.ApplyAll());
    Sent();
  }
  // Trace lines that begin with prefix.
  std::vector<std::string> Lines(const std::string& prefix) {
    // Trace() hands over everything since the last look, so lines with another prefix are gone
    // after this call as well.
    std::vector<std::string> found;
    for (const std::string& line : Trace())
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
};

TEST_F(ScanSetupLocksTest, ZoomChangesUnderTheZoomLockReachTheHardwareOnceWithTheLastValueAtRelease) {
  // The setter's answer is the earlier state, 0 for unlocked, and not a success code.
  EXPECT_EQ(setup.LockZoom(1), 0);
  for (double zoom : {1.5, 2.5, 3.0}) {
    setup.EditSet().SetScanZoomX(zoom);
    setup.EditSet().SetScanZoomY(zoom);
    ASSERT_TRUE(setup.ApplyScanParameters()) << "a locked group answers success";
    // Because the current set stays at 1.0, the difference to the edit set survives until the
    // release, which then has something to apply.
    EXPECT_EQ(setup.RunningSet().GetScanZoomX(), 1.0) << "the current set keeps the old zoom";
  }
  EXPECT_TRUE(Lines("ControlDac DAC350").empty());
  EXPECT_TRUE(Lines("DspSetScanFrequency").empty());
  EXPECT_EQ(setup.LockZoom(0), 1);
  // Taken once and used for both the operation counts and the exact DAC line, since a second look
  // would find it empty.
  const std::vector<std::string> trace = Trace();
  const std::vector<std::string> ops = Operations(trace);
  EXPECT_EQ(Count(ops, "DSPSetScanAngle"), 1) << Joined(ops);
  EXPECT_EQ(Count(ops, "DspSetScanFrequency"), 1);
  // The DAC value falls as the zoom rises: 4095 / 3.0 gives 1365.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "ControlDac DAC350 -> " + std::to_string(long(4095 / 3.0))),
            trace.end())
      << "the zoom DAC gets the last zoom";
  EXPECT_EQ(setup.RunningSet().GetScanZoomX(), 3.0);
  EXPECT_EQ(setup.LockZoom(0), 0) << "releasing a released lock";
  EXPECT_TRUE(Sent().empty()) << "applies nothing";
}

TEST_F(ScanSetupLocksTest, ANewPixelTimeUnderTheZoomLockKeepsTheZoomTheScannerRunsAt) {
  EXPECT_EQ(setup.LockZoom(1), 0);
  setup.EditSet().SetScanZoomX(4);
  setup.EditSet().SetScanZoomY(4);
  // The pixel time is not covered by the zoom lock, so the scanner frequency is calculated again.
  // It must use the current zoom of 1.0, not the 4 waiting in the edit set.
  setup.EditSet().SetScanPixelPeriod(2e-6);
  ASSERT_TRUE(setup.ApplyScanParameters());
  std::vector<std::string> frequency = Lines("DspCalculateScannerFrequency ->");
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(frequency.empty());
  for (const std::string& line : frequency) EXPECT_NE(line.find("Zoom 1.0"), std::string::npos) << line;
  EXPECT_EQ(setup.LockZoom(0), 1);
  frequency = Lines("DspCalculateScannerFrequency ->");
  ASSERT_FALSE(frequency.empty());
  for (const std::string& line : frequency) EXPECT_NE(line.find("Zoom 4.0"), std::string::npos) << line;
}

TEST_F(ScanSetupLocksTest, LockAllHoldsEverythingAndItsReleaseLeavesOutWhatIsStillLocked) {
  EXPECT_EQ(setup.LockDetectors(1), 0);
  // The answer is 0 although the detectors are locked: LockAll has a flag of its own and does not
  // look at the others.
  EXPECT_EQ(setup.LockAll(1), 0);
  EXPECT_EQ(setup.LockAll(1), 1);
  setup.EditSet().SetScanZoomX(2);
  setup.EditSet().SetScanZoomY(2);
  setup.EditSet().SetDetectorVoltage(0, 0, 650);
  setup.EditSet().SetDetectorPinholeDiameter(0, 0, 300e-6);
  EXPECT_TRUE(setup.ApplyAll());
  EXPECT_TRUE(Sent().empty()) << "nothing while everything is locked";
  // The release applies the zoom, but the detector lock set before it still stands, so voltage and
  // pinhole keep waiting.
  EXPECT_EQ(setup.LockAll(0), 1);
  std::vector<std::string> ops = Sent();
  EXPECT_EQ(Count(ops, "DSPSetScanAngle"), 1) << Joined(ops);
  EXPECT_EQ(Count(ops, "ControlDetectorVoltage"), 0) << "detectors are still locked";
  EXPECT_EQ(Count(ops, "ControlPinholeDiameter"), 0);
  EXPECT_EQ(setup.RunningSet().GetDetectorVoltage(0, 0), 100.0);
  // The two detector values left over go out now, once each, and the current voltage moves from
  // 100 to 650.
  EXPECT_EQ(setup.LockDetectors(0), 1);
  ops = Sent();
  EXPECT_EQ(Count(ops, "ControlDetectorVoltage"), 1) << Joined(ops);
  EXPECT_EQ(Count(ops, "ControlPinholeDiameter"), 1);
  EXPECT_EQ(setup.RunningSet().GetDetectorVoltage(0, 0), 650.0);
}

TEST_F(ScanSetupLocksTest, HoldingTheScanSizeKeepsTheFieldAndEveryReleaseAppliesTheSizeGroups) {
  EXPECT_EQ(setup.HoldScanSize(1), 0);
  setup.EditSet().SetScanDimensionX(256);
  // The offset is changed along with the size to show that the hold covers the size alone.
  setup.EditSet().SetScanOffsetX(5e-6);
  ASSERT_TRUE(setup.ApplyScanParameters());
  std::vector<std::string> ops = Sent();
  EXPECT_EQ(Count(ops, "DspSetScanField"), 0) << "the size waits for the run to end";
  EXPECT_EQ(Count(ops, "DSPSetScanAngle"), 1) << "the offset does not";
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 512);
  EXPECT_EQ(setup.HoldScanSize(0), 1);
  ops = Sent();
  EXPECT_EQ(Count(ops, "DspSetScanField"), 1) << Joined(ops);
  EXPECT_EQ(Count(ops, "DspSetProcessingMode"), 1) << "256 samples oversample twice";
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 256);
  // Releasing the scan-size lock applies even when it was not set.
  setup.EditSet().SetScanDimensionY(128);
  // The answer 0 says that the lock was not set, yet the changed height is sent. This differs from
  // the zoom lock, whose needless release applies nothing.
  EXPECT_EQ(setup.LockScanSize(0), 0);
  EXPECT_EQ(Count(Sent(), "DspSetScanField"), 1);
}

TEST_F(ScanSetupLocksTest, TheAttenuatorLockAppliesOnceWhenSetAndKeepsLaterChangesForItsRelease) {
  // Edited but not applied, so the line counted below can only come from setting the lock.
  setup.EditSet().SetAttenuatorTransmission(0, 1, 0.5);
  EXPECT_EQ(setup.LockAttenuators(1), 0);
  EXPECT_EQ(Lines("ControlAttenuator 488 nm Track0").size(), 1u) << "setting the lock applies once more";
  setup.EditSet().SetAttenuatorTransmission(0, 1, 0.25);
  EXPECT_TRUE(setup.ApplyAttenuators());
  EXPECT_TRUE(Lines("ControlAttenuator").empty());
  // The release sends the value kept back, 0.25, which the trace shows in percent as 25.0.
  EXPECT_EQ(setup.LockAttenuators(0), 1);
  const std::vector<std::string> sent = Lines("ControlAttenuator 488 nm Track0");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("-> 25.0"), std::string::npos) << sent[0];
}

TEST_F(ScanSetupLocksTest, EverySetterAnswersThePreviousStateOfItsOwnFlag) {
  using Setter = int32_t (CScanSetup::*)(int32_t);
  // The position in this list is cast to EScanLock below, so the order must match the enumeration.
  // The size check catches a missing setter, but not two that are swapped.
  const Setter setters[] = {
      &CScanSetup::HoldScanSize,  &CScanSetup::LockScanSize,          &CScanSetup::LockOffset,
      &CScanSetup::LockZoom,      &CScanSetup::LockRotation,          &CScanSetup::LockBiDirectional,
      &CScanSetup::LockAverage,   &CScanSetup::LockObjective,         &CScanSetup::LockFrequency,
      &CScanSetup::LockDetectors, &CScanSetup::LockAttenuators,       &CScanSetup::LockBeamSplitters,
      &CScanSetup::LockCollimators, &CScanSetup::LockTracks,          &CScanSetup::LockRatios,
      &CScanSetup::LockTimeSeries, &CScanSetup::LockBleach,           &CScanSetup::LockTransmissionBeampath,
      &CScanSetup::LockReflectionBeampath, &CScanSetup::HoldAll,      &CScanSetup::LockAll,
  };
  ASSERT_EQ(std::size(setters), size_t(EScanLock::kCount));
  for (size_t i = 0; i < std::size(setters); ++i) {
    // 7 stands for any value other than 0 and 1, to show that the flag is stored as given and not
    // reduced to 1.
    EXPECT_EQ((setup.*setters[i])(7), 0) << i;
    EXPECT_EQ(setup.LockFlags().Get(EScanLock(i)), 7) << i << ": the state is kept as given";
    EXPECT_TRUE(setup.LockFlags().IsLocked(EScanLock(i))) << i << ": any non-zero value sets";
    // Also holds for HoldAll and LockAll: they set their own flag and leave the single ones at 0.
    for (size_t j = 0; j < std::size(setters); ++j)
      if (j != i) {
        EXPECT_EQ(setup.LockFlags().Get(EScanLock(j)), 0) << i << " touched " << j;
      }
    EXPECT_EQ((setup.*setters[i])(1), 7) << i << ": the caller gets back what it may restore";
    // Each flag is back at 0 before the next setter's turn; otherwise the check of the other flags
    // would fail there.
    EXPECT_EQ((setup.*setters[i])(0), 1) << i;
    EXPECT_EQ((setup.*setters[i])(0), 0) << i;
  }
}

}  // namespace
