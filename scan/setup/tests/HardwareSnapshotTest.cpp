// The snapshot of what the set-up last sent: unknown after resets, grown on writes.
#include <gtest/gtest.h>

#include "scan/setup/HardwareSnapshot.h"

namespace {

// Writes a value of several kinds first, so that the marks read afterwards come from the reset and
// not from a fresh object.
TEST(HardwareSnapshot, AfterAResetEveryValueIsUnknown) {
  CHardwareSnapshot snapshot;
  snapshot.SetDetectorVoltage(3, 650.0);
  snapshot.SetAmplifier(2, 1, {1.5, 0, 0.1, 0, 1});
  snapshot.SetCollimatorPosition(0, 40);
  snapshot.SetCameraExposure(0.1);
  snapshot.SetIntegratorGainCorrection(2, 1.25);
  snapshot.ResetAll();
  // The mark for unknown differs by record: -10000 for single values, -1e7 in amplifier records
  // and -10005 for an attenuator's on state. Code that tests for unknown has to use the mark of
  // its own record.
  EXPECT_EQ(snapshot.GetDetectorVoltage(3), -10000.0);
  EXPECT_EQ(snapshot.GetAmplifier(2, 1).gain, -1e7);
  EXPECT_EQ(snapshot.GetAttenuator(0, 0).on, -10005);
  EXPECT_EQ(snapshot.GetCollimatorPosition(0), -10000);
  EXPECT_EQ(snapshot.GetCameraExposure(), -10000.0);
  EXPECT_EQ(snapshot.GetGratingWavelength(), -10000.0);
  EXPECT_EQ(snapshot.GetIntegratorGainCorrection(2), 1.25) << "not a sent value: kept";
  // Integrator 5 was never written; a correction without a value reads as 1.0, not as a negative
  // mark.
  EXPECT_EQ(snapshot.GetIntegratorGainCorrection(5), 1.0);
}

TEST(HardwareSnapshot, WritingATrackRecordGrowsTheArraysWithUnknownRecords) {
  CHardwareSnapshot snapshot;
  CSnapshotAmplifier amplifier;
  amplifier.offset = 0.25;
  ASSERT_TRUE(snapshot.SetAmplifier(4, 2, amplifier));
  // Indices are zero-based, so writing track 4, amplifier 2 needs 4 + 1 tracks and 2 + 1
  // amplifiers on that track.
  EXPECT_EQ(snapshot.TrackCount(), 5);
  EXPECT_EQ(snapshot.AmplifierCount(4), 3);
  EXPECT_EQ(snapshot.GetAmplifier(4, 2).offset, 0.25);
  EXPECT_EQ(snapshot.GetAmplifier(4, 0).offset, -1e7);
  // Track 1 was passed over by the write, yet reading its amplifier gives the unknown mark.
  EXPECT_EQ(snapshot.GetAmplifier(1, 0).gainCorrection, -1e7);
  // Negative indices are refused through the return value, for the track, the record within a
  // track and the detector alike.
  EXPECT_FALSE(snapshot.SetAmplifier(-1, 0, amplifier));
  EXPECT_FALSE(snapshot.SetAttenuator(0, -1, {}));
  EXPECT_FALSE(snapshot.SetDetectorVoltage(-1, 1.0));
  EXPECT_EQ(snapshot.TrackCount(), 5) << "a refused write grows nothing";
}

// The tube lens belongs to both paths and is forgotten by either reset, whereas each lamp is
// forgotten by the reset of its own path.
TEST(HardwareSnapshot, EachPathResetLeavesTheOtherPathsLamp) {
  CHardwareSnapshot snapshot;
  snapshot.SetTransmittedLampIntensity(40.0);
  snapshot.SetTransmittedLampOn(1);
  snapshot.SetReflectedLampIntensity(60.0);
  snapshot.SetReflectedLampOn(1);
  snapshot.SetTubeLens("1x");
  snapshot.SetBeamSplitterFilter(1, "HFT 488");
  snapshot.ResetReflectionPath();
  EXPECT_EQ(snapshot.GetTransmittedLampIntensity(), 40.0);
  EXPECT_EQ(snapshot.GetReflectedLampIntensity(), -10000.0);
  EXPECT_EQ(snapshot.GetTubeLens(), "");
  EXPECT_EQ(snapshot.GetBeamSplitterFilter(1), "") << "beam splitters go with the reflected path";
  // The first reset cleared these two, so they are set again: the lamp to show that it survives
  // the second reset, the lens to show that it does not.
  snapshot.SetReflectedLampOn(1);
  snapshot.SetTubeLens("1x");
  snapshot.ResetTransmissionPath();
  EXPECT_EQ(snapshot.GetTransmittedLampOn(), -10000);
  EXPECT_EQ(snapshot.GetReflectedLampOn(), 1);
  EXPECT_EQ(snapshot.GetTubeLens(), "");
}

// A whole reset treats every setting as unknown, the condenser revolver's
// filter among them; a path reset leaves that filter.
TEST(HardwareSnapshot, OnlyTheWholeResetForgetsTheCondenserRevolversFilter) {
  const struct {
    const char* reset;
    // The reset is held as a member pointer, so one loop body can run the three resets, each on a
    // new snapshot.
    void (CHardwareSnapshot::*call)();
    const char* left;
  } resets[] = {{"all", &CHardwareSnapshot::ResetAll, ""},
                {"transmission", &CHardwareSnapshot::ResetTransmissionPath, "Ph2"},
                {"reflection", &CHardwareSnapshot::ResetReflectionPath, "Ph2"}};
  for (const auto& r : resets) {
    CHardwareSnapshot snapshot;
    snapshot.SetCondensorRevolverFilter("Ph2");
    (snapshot.*r.call)();
    EXPECT_EQ(snapshot.GetCondensorRevolverFilter(), r.left) << r.reset;
  }
}

}  // namespace
