// The automatic brightness and contrast on the hardware double, whose
// scans grow brighter with the photomultiplier's voltage: a dim channel
// converges and its settings reach the requested set, a saturating one
// never leaves the detector's voltage range, and a stopped run writes
// nothing and gives the user's parameters back.
#include "scan/engine/AutoBrightnessContrastWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>

#include "scan/engine/tests/CalibrationFixture.h"
#include "scan/jobs/JobGroup.h"
#include "scan/setup/ScanCalibrationSettings.h"

namespace {

constexpr int kPixels = 64, kLines = 8;

class AutoBrightnessContrastWorkerTest : public CalibrationFixture {
 protected:
  AutoBrightnessContrastWorkerTest() {
    // Gain and voltage are one unit on the double's photomultiplier.
    auto same = [](const std::string& arguments) { return arguments; };
    yrel::hardware::testing::FakeDevice* pmt = server.FindDevice("pPhotoDetectors", "Pmt1");
    pmt->computed["dTranslateVolatageToGain"] = same;
    pmt->computed["dTranslateGainToVolatage"] = same;
  }
  void SetUp() override {
    CalibrationFixture::SetUp();
    CScanCalibrationSettings::WriteAutoBcAdjustmentLevel(0, 1.0);
    CScanCalibrationSettings::WriteAutoBcAfterwardsGainCorrection(0, 1.0);
    CScanCalibrationSettings::WriteAutoBcAdjustAmplifierGain(true);
    CScanParameterSet& set = setup.EditSet();
    set.SetScanDimensionX(kPixels);
    set.SetScanDimensionY(kLines);
    set.SetScanBitsPerSample(12);
    set.SetScanTimeSeries(1);
    set.SetDetectorVoltage(0, 0, 555);
    ApplyUserSet();
    server.onStartScan = [this](long) { return std::vector<std::vector<unsigned char>>{Frame()}; };
  }
  // The sample spans 30 to 100 % of the brightness the voltage gives.
  std::vector<unsigned char> Frame() {
    const double volts = setup.RunningSet().GetDetectorVoltage(0, 0);
    voltages.push_back(volts);
    const int lines = setup.RunningSet().GetScanDimensionY();
    std::vector<uint16_t> samples(size_t(kPixels) * size_t(lines));
    for (size_t i = 0; i < samples.size(); ++i) {
      const double share = 0.3 + 0.7 * double(i % kPixels) / (kPixels - 1);
      samples[i] = uint16_t(std::min(4095.0, brightness * volts * share));
    }
    std::vector<unsigned char> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
  }
  CEngineRun Adjustment() {
    CEngineRun run = Calibration();
    run.target = &userGroup;
    return run;
  }
  CAutoBrightnessContrastWorker worker{-1, -1};
  CJobGroup userGroup;
  double brightness = 0;  // sample units per volt
  std::vector<double> voltages;  // of each scan
};

TEST_F(AutoBrightnessContrastWorkerTest, ADimChannelConvergesAndItsSettingsReachTheRequestedSet) {
  brightness = 0.2 * 4095 / 100;  // 100 V fill a fifth of the range
  // The first scan waits until the user's set has been looked at.
  std::promise<void> looked;
  std::shared_future<void> lookedAt = looked.get_future().share();
  server.onStartScan = [this, lookedAt](long) {
    lookedAt.wait();
    return std::vector<std::vector<unsigned char>>{Frame()};
  };
  ASSERT_TRUE(worker.Start(Adjustment()));
  EXPECT_EQ(setup.EditSet().GetScanTimeSeries(), 1) << "the user's set is back at once";
  EXPECT_EQ(setup.EditSet().GetDetectorVoltage(0, 0), 555);
  looked.set_value();
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  ASSERT_GE(voltages.size(), 2u);
  EXPECT_EQ(voltages[0], 100) << "the first pass at the translation of 100 V";
  // 100 V reach 20 %: the gain grows by 0.8 / 0.2, which lands on target.
  EXPECT_DOUBLE_EQ(voltages[1], 100 * 0.8 / 0.2);
  const CScanParameterSet& requested = setup.EditSet();
  EXPECT_DOUBLE_EQ(requested.GetDetectorVoltage(0, 0), voltages[1]) << "the voltage that reached the target";
  EXPECT_GE(requested.GetDetectorAmplifierGain(0, 0), 0.5);
  EXPECT_LE(requested.GetDetectorAmplifierGain(0, 0), 4.0);
  EXPECT_LT(requested.GetDetectorAmplifierOffset(0, 0), 0.0) << "the dark end lowered the offset";
  EXPECT_EQ(requested.GetScanTimeSeries(), 1);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_EQ(setup.RunningSet().GetDetectorVoltage(0, 0), voltages[1]) << "releasing the hold applied the result";
  EXPECT_EQ(setup.RunningSet().GetScanTimeSeries(), 1);
}

TEST_F(AutoBrightnessContrastWorkerTest, ASaturatingChannelNeverLeavesTheVoltageRange) {
  brightness = 100;  // saturated at every voltage
  ASSERT_TRUE(worker.Start(Adjustment()));
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE)) << "twelve passes count as done";
  EXPECT_EQ(voltages.size(), size_t(CAutoBrightnessContrastWorker::kMostPasses));
  for (double v : voltages) {
    EXPECT_GE(v, model.GetDetectorVoltageMin(0));
    EXPECT_LE(v, model.GetDetectorVoltageMax(0));
  }
  EXPECT_EQ(setup.EditSet().GetDetectorVoltage(0, 0), model.GetDetectorVoltageMin(0));
}

TEST_F(AutoBrightnessContrastWorkerTest, AStoppedRunWritesNothing) {
  brightness = 100;
  server.onStartScan = [this](long) {
    worker.RequestStop();
    return std::vector<std::vector<unsigned char>>{Frame()};
  };
  ASSERT_TRUE(worker.Start(Adjustment()));
  EXPECT_EQ(WaitForEnd(worker), DWORD(FALSE));
  EXPECT_EQ(voltages.size(), 1u);
  EXPECT_EQ(setup.EditSet().GetDetectorVoltage(0, 0), 555);
  EXPECT_EQ(setup.RunningSet().GetDetectorVoltage(0, 0), 555) << "the user's voltage is on the hardware again";
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
}

TEST_F(AutoBrightnessContrastWorkerTest, OtherSampleWidthsAndABusyUnitRefuseTheStart) {
  dsp->Answer("IsGrabbing", "1");
  EXPECT_FALSE(worker.Start(Adjustment()));
  dsp->Answer("IsGrabbing", "0");
  setup.RunningSet().SetScanBitsPerSample(10);
  setup.EditSet().SetScanBitsPerSample(10);
  EXPECT_FALSE(worker.Start(Adjustment()));
  EXPECT_EQ(setup.EditSet().GetScanTimeSeries(), 1);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_FALSE(worker.IsRunning());
}

}  // namespace
