// Setting up the edit and running sets from the scan hardware model of the
// hardware double, through the access layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanOptions.h"
#include "scan/setup/ScanSetup.h"

namespace {

class ScanSetupTest : public AccessTest {
 protected:
  // The lock has to exist before a test hands its address to Initialize, so it is made in the
  // constructor and not in SetUp.
  ScanSetupTest() { InitializeCriticalSection(&lock); }
  ~ScanSetupTest() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    AccessTest::SetUp();
    // Written before any test calls Initialize, which reads them. The Y angle of 2.0 lies past the
    // limit and the X angle of 0.1 within it, so one call shows both the clamped and the untouched
    // case.
    CRegistryPath settings;
    settings.SetBasePath(CScanOptions::kSettingsPath);
    settings.WriteDouble(nullptr, "CorrAngleX", 0.1, 6);
    settings.WriteDouble(nullptr, "CorrAngleY", 2.0, 6);
    settings.WriteLong(nullptr, "UseMaximumPossibleIntegrationTime", 0);
    // Stored as text, unlike the angles; the edit set must still come out with the number 0.4.
    settings.WriteString(nullptr, "IntegrationTimeRatio", "0.4");
  }
  // Photomultipliers of the model that have a name of two characters or more.
  std::vector<std::string> SwitchedDetectors() const {
    std::vector<std::string> names;
    // Runs in detector order, which is also the order the switch-on calls are expected in. Names
    // are not made unique: two detectors on one photomultiplier would give two entries.
    for (int d = 0; d < model.GetNumberDetectors(); ++d) {
      CSafeString pmt;
      if (model.GetDetectorPhotomultiplierName(d, pmt) && pmt.GetLength() > 1) names.push_back(std::string(pmt));
    }
    return names;
  }
  CRITICAL_SECTION lock;
  CScanSetup setup;
};

TEST_F(ScanSetupTest, TheEditSetIsSizedFromTheModelAndTheRunningSetIsUnset) {
  // Guards the size checks below: with no devices they would compare 0 with 0 and prove nothing.
  ASSERT_GT(model.GetNumberDetectors(), 1);
  ASSERT_GT(model.GetNumberAttenuators(), 0);
  ASSERT_GT(model.GetNumberBeamSplitters(), 0);
  ASSERT_EQ(setup.Initialize(access.get(), &model, &lock), S_OK);
  const CScanParameterSet& edit = setup.EditSet();
  ASSERT_EQ(edit.GetTrackCount(), 4);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(edit.GetDetectorCount(t), model.GetNumberDetectors());
    EXPECT_EQ(edit.GetAttenuatorCount(t), model.GetNumberAttenuators());
    EXPECT_EQ(edit.GetBeamSplitterCount(t), model.GetNumberBeamSplitters());
    // Looks at the last detector of each track, the one an array sized too short would miss.
    EXPECT_EQ(edit.GetDetectorVoltage(t, model.GetNumberDetectors() - 1), 100.0) << "new elements keep defaults";
  }
  EXPECT_EQ(edit.GetBleachCount(), 1);
  EXPECT_EQ(edit.GetBleachAttenuatorCount(0), model.GetNumberAttenuators());
  EXPECT_EQ(edit.GetBleachStartEvent(0), eTimeSeriesNumber);
  EXPECT_EQ(edit.GetBleachCycles(0), 1);
  ASSERT_EQ(edit.GetTimeStageCount(), 1);
  EXPECT_EQ(edit.GetTimeStageUsed(0), 1);
  EXPECT_EQ(edit.GetTimeStageBleachIndex(0), -1);
  ASSERT_EQ(edit.GetRatioCount(), 10);
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(edit.GetRatioType(r), eRatioDivide);
    EXPECT_EQ(edit.GetRatioUsed(r), 0);
  }
  EXPECT_EQ(edit.GetUseMaximumPossibleIntegrationTime(), 0) << "taken from the registry";
  EXPECT_DOUBLE_EQ(edit.GetDefaultIntegrationTimeRatio(), 0.4);
  // The unset running set differs from the edit set in its track count and in values such as the
  // ratio, -10000 against 0.4. A first comparison therefore finds nothing that looks already sent.
  const CScanParameterSet& running = setup.RunningSet();
  EXPECT_EQ(running.GetTrackCount(), 0);
  EXPECT_EQ(running.GetScanDimensionX(), 0);
  EXPECT_EQ(running.GetScanZoomX(), -10000.0);
  EXPECT_EQ(running.GetDefaultIntegrationTimeRatio(), -10000.0);
}

TEST_F(ScanSetupTest, DetectorsWithAPhotomultiplierAreSwitchedOnAndTheAnglesSent) {
  const std::vector<std::string> names = SwitchedDetectors();
  ASSERT_FALSE(names.empty());
  // Drops the calls made while the fixture was set up, so the exact comparison below covers
  // Initialize alone.
  DeviceCalls();
  ASSERT_EQ(setup.Initialize(access.get(), &model, &lock), S_OK);
  std::vector<std::string> expected;
  for (const std::string& name : names) expected.push_back(name + ".put_bOn(-1)");
  // X as stored; Y limited to a quarter turn.
  expected.push_back("Dsp1.SetBiDirectionalShiftCorrection(0.1,0.785398)");
  // Compares the full list, so order counts: photomultipliers first, angles last, and nothing
  // else.
  EXPECT_EQ(DeviceCalls(), expected);
}

TEST_F(ScanSetupTest, MissingPartsAndHardwareFailuresAreReported) {
  EXPECT_EQ(setup.Initialize(nullptr, &model, &lock), E_INVALIDARG);
  EXPECT_EQ(setup.Initialize(access.get(), nullptr, &lock), E_INVALIDARG);
  EXPECT_EQ(setup.Initialize(access.get(), &model, nullptr), E_INVALIDARG);
  // The tracks are made by Initialize, so a count of 0 shows that the refused calls stopped before
  // touching the set.
  EXPECT_EQ(setup.EditSet().GetTrackCount(), 0) << "nothing done before the check";
  // The angles are the last device call of Initialize, so everything before it has run when this
  // one fails. Its error code comes back unchanged, and the sized edit set is not undone.
  server.FindDevice("pDsps", "Dsp1")->failures["SetBiDirectionalShiftCorrection"] = E_FAIL;
  EXPECT_EQ(setup.Initialize(access.get(), &model, &lock), E_FAIL);
  EXPECT_EQ(setup.EditSet().GetTrackCount(), 4) << "steps done stay done";
}

TEST_F(ScanSetupTest, AModelWithoutDevicesGivesEmptyTrackArrays) {
  server.devices.clear();
  // One DSP stays, as Initialize still sends it the correction angles.
  server.AddDevice("pDsps", "Dsp1");
  // The model is identified again before the access layer is initialised with it; both still
  // describe the devices just removed.
  ASSERT_EQ(model.Identify(&ref), 1);
  ASSERT_EQ(model.GetNumberDetectors(), 0);
  ASSERT_TRUE(access->Initialize(&ref, &model));
  ASSERT_EQ(setup.Initialize(access.get(), &model, &lock), S_OK);
  const CScanParameterSet& edit = setup.EditSet();
  ASSERT_EQ(edit.GetTrackCount(), 4);
  EXPECT_EQ(edit.GetDetectorCount(3) + edit.GetAttenuatorCount(3) + edit.GetBeamSplitterCount(3), 0);
  EXPECT_EQ(edit.GetBleachAttenuatorCount(0), 0);
  EXPECT_EQ(edit.GetTimeStageUsed(0), 1);
  EXPECT_EQ(edit.GetRatioCount(), 10);
}

TEST_F(ScanSetupTest, AJobSavesAndRestoresTheEditSetWhole) {
  ASSERT_EQ(setup.Initialize(access.get(), &model, &lock), S_OK);
  CScanParameterSet& edit = setup.EditSet();
  edit.SetTrackAcquire(0, 1);
  edit.SetDetectorAcquire(0, 0, 1);
  edit.SetDetectorVoltage(0, 0, 650.0);
  edit.SetScanDimensionX(1024);
  CScanParameterSet saved;
  // Success is 0 here, unlike the calls around it that answer 1 or true, so a plain truth test
  // would read it backwards.
  ASSERT_EQ(saved.CopyFrom(&edit), 0);
  edit.SetScanDimensionX(64);
  edit.SetDetectorVoltage(0, 0, 200.0);
  // Not changed before the save, so the copy must bring back the default 0.1. Together with the
  // dimension and the voltage this covers a plain value and values nested in two different tracks.
  edit.SetAttenuatorTransmission(1, 0, 1.0);
  ASSERT_EQ(edit.CopyFrom(&saved), 0);
  EXPECT_EQ(edit.GetScanDimensionX(), 1024);
  EXPECT_EQ(edit.GetDetectorVoltage(0, 0), 650.0) << "detector values return too";
  EXPECT_EQ(edit.GetAttenuatorTransmission(1, 0), 0.1);
  EXPECT_EQ(edit.GetTrackCount(), 4);
}

}  // namespace
