// The automatic brightness and contrast on the hardware double, whose
// scans grow brighter with the photomultiplier's voltage: a dim channel
// converges and its settings reach the requested set, a saturating one
// never leaves the detector's voltage range, and a stopped run writes
// nothing and gives the user's parameters back.
#include "scan/engine/AutoBrightnessContrastWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/engine/tests/SettledStart.h"
#include "scan/engine/tests/CalibrationFixture.h"
#include "scan/jobs/ImageAcquisitionJob.h"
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
    const double volts = setup.RunningSet().GetDetectorVoltage(pmtTrack, 0);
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
  int pmtTrack = 0;       // the track whose voltage makes the frames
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
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Adjustment()); }));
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
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Adjustment()); }));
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
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Adjustment()); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(FALSE));
  EXPECT_EQ(voltages.size(), 1u);
  EXPECT_EQ(setup.EditSet().GetDetectorVoltage(0, 0), 555);
  EXPECT_EQ(setup.RunningSet().GetDetectorVoltage(0, 0), 555) << "the user's voltage is on the hardware again";
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
}

TEST_F(AutoBrightnessContrastWorkerTest, OtherSampleWidthsAndABusyUnitRefuseTheStart) {
  dsp->Answer("IsGrabbing", "1");
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(Adjustment()); }));
  dsp->Answer("IsGrabbing", "0");
  setup.RunningSet().SetScanBitsPerSample(10);
  setup.EditSet().SetScanBitsPerSample(10);
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(Adjustment()); }));
  EXPECT_EQ(setup.EditSet().GetScanTimeSeries(), 1);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_FALSE(worker.IsRunning());
}

TEST_F(AutoBrightnessContrastWorkerTest, TheAdjustedTracksChannelKeepsItsPlaceInTheUsersImage) {
  // Tracks 0 and 1 each acquire detector 0; only track 1 is adjusted.
  CScanParameterSet& set = setup.EditSet();
  set.SetTrackAcquire(0, 1);
  set.SetDetectorAcquire(0, 0, 1);
  set.SetTrackAcquire(1, 1);
  set.SetDetectorAcquire(1, 0, 1);
  set.SetDetectorVoltage(1, 0, 555);
  pmtTrack = 1;
  ApplyUserSet();
  brightness = 0.2 * 4095 / 100;
  std::vector<unsigned char> last;
  server.onStartScan = [this, &last](long) {
    last = Frame();
    return std::vector<std::vector<unsigned char>>{last};
  };
  CMemoryScanDestination image;
  ASSERT_TRUE(image.Allocate(2, 2, 1, 1, kLines, kPixels));
  CImageAcquisitionJob userJob;
  ASSERT_TRUE(userJob.SetDestinationImage(&image));
  ASSERT_TRUE(userJob.SetSetup(&setup));
  ASSERT_TRUE(userGroup.AddJob(&userJob));
  CAutoBrightnessContrastWorker second(1, -1);
  ASSERT_TRUE(SettledStart(clock_, [&] { return second.Start(Adjustment()); }));
  ASSERT_EQ(WaitForEnd(second), DWORD(TRUE));
  const CChannelMap& map = *userJob.GetChannelMap();
  ASSERT_EQ(map.GetRowCount(), 2) << "the user's two channels";
  EXPECT_EQ(map.GetTrack(0), 0);
  EXPECT_EQ(map.GetEnabled(0), 0) << "track 0 is not scanned";
  EXPECT_EQ(map.GetTrack(1), 1);
  EXPECT_EQ(map.GetEnabled(1), 1);
  ASSERT_GE(last.size(), size_t(kPixels) * 2);
  std::vector<uint16_t> first(kPixels);
  std::memcpy(first.data(), last.data(), first.size() * 2);
  DestinationHandle handle = 0;
  const auto* adjusted = static_cast<const uint16_t*>(image.LockLine(&handle, 1, 0, 0, 0, FALSE));
  const auto* untouched = static_cast<const uint16_t*>(image.LockLine(&handle, 0, 0, 0, 0, FALSE));
  ASSERT_NE(adjusted, nullptr);
  ASSERT_NE(untouched, nullptr);
  EXPECT_EQ(std::vector<uint16_t>(adjusted, adjusted + kPixels), first) << "track 1's last pass in channel 1";
  EXPECT_EQ(std::vector<uint16_t>(untouched, untouched + kPixels), std::vector<uint16_t>(kPixels, 0))
      << "channel 0 keeps the user's track 0";
}

// Camera tracks of the hardware double's camera "Kaltrix" (exposure 0.1 ms
// to 2 s; mono modes 1300 x 1030 binning 1, 650 x 515 binning 2 with half
// the intensity factor, 2600 x 2060 scanned): every camera frame is as
// bright as its exposure makes it.
class AutoBcCameraTest : public AutoBrightnessContrastWorkerTest {
 protected:
  static constexpr int kCameraWidth = 64, kCameraHeight = 8;
  void SetUp() override {
    AutoBrightnessContrastWorkerTest::SetUp();
    camera = server.FindDevice("pCameras", "Kaltrix");
    ASSERT_NE(camera, nullptr);
    camera->Answer("Frames", "0").Answer("FramesPerGrab", "1").Answer("Time", "1");
    camera->grabData = [this] { return CameraFrame(); };
    CScanParameterSet& set = setup.EditSet();
    set.SetCameraFrameWidth(kCameraWidth);
    set.SetCameraFrameHeight(kCameraHeight);
    // Binning 2 is the user's mode: the run needs no other one.
    set.SetCameraBinning(2);
    set.SetCameraSuperSampling(0);
    cameraDetector = model.DetectorIndexFromIdentifier(eDetectorCameraMonochrome1);
    ASSERT_GE(cameraDetector, 0);
  }
  // Track `track` acquires with the grey camera channel alone.
  void CameraTrack(int track) {
    CScanParameterSet& set = setup.EditSet();
    set.SetTrackAcquire(track, 1);
    for (int d = 0; d < set.GetDetectorCount(track); ++d) set.SetDetectorAcquire(track, d, 0);
    ASSERT_TRUE(set.SetDetectorAcquire(track, cameraDetector, 1));
  }
  double Exposure() const {
    auto it = camera->answers.find("ExposureTime");
    return it == camera->answers.end() ? -1.0 : std::stod(it->second);
  }
  // Camera words (the image keeps bits 2..13): brightness x exposure, from
  // 30 to 100 % across the line, in the frame size the hardware holds.
  std::vector<unsigned char> CameraFrame() {
    const double seconds = Exposure();
    exposures.push_back(seconds);
    states.push_back(server.systemState);
    const CScanParameterSet& set = setup.RunningSet();
    const int width = set.GetCameraFrameWidth(), height = set.GetCameraFrameHeight();
    frames.push_back({width, height});
    std::vector<uint16_t> words(size_t(width) * size_t(height));
    for (size_t i = 0; i < words.size(); ++i) {
      const double share = 0.3 + 0.7 * double(i % size_t(width)) / double(width - 1);
      words[i] = uint16_t(std::min(4095.0, cameraBrightness * seconds * share)) << 2;
    }
    std::vector<unsigned char> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
  }
  // The exposure after a pass that saw `seconds`: the 12-bit image's top
  // bin as a share of the range.
  double Stretched(double seconds) const {
    const double top = std::floor(std::min(4095.0, cameraBrightness * seconds));
    return seconds / (top / 4095.0);
  }
  yrel::hardware::testing::FakeDevice* camera = nullptr;
  int cameraDetector = -1;
  double cameraBrightness = 0;  // 12-bit units per second of exposure
  std::vector<double> exposures;
  std::vector<LONG> states;
  std::vector<std::pair<int, int>> frames;
};

TEST_F(AutoBcCameraTest, TheExposureOfACameraTrackSteps25FoldUntilBrightThenStretches) {
  const struct {
    const char* what;
    double brightness;
    std::vector<double> passes;  // the exposure of each pass
    double result;
  } cases[] = {
      // Darker than 2 % at 0.1 ms: 25 times longer per pass; then 0.38 of
      // the range at 1.5625 s would ask for 4.1 s, more than the camera's 2 s.
      {"a dim frame", 400.0, {0.0001, 0.0025, 0.0625, 1.5625}, 2.0},
      // Never bright enough: 39 s would pass the maximum.
      {"a dark frame", 1.0, {0.0001, 0.0025, 0.0625, 1.5625}, 2.0},
      // Half the range at the first pass: the exposure is divided by it.
      {"a bright frame", 2e7, {0.0001}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exposures.clear();
    cameraBrightness = c.brightness;
    CameraTrack(0);
    ApplyUserSet();
    CAutoBrightnessContrastWorker run(-1, -1);
    ASSERT_TRUE(SettledStart(clock_, [&] { return run.Start(Adjustment()); }));
    ASSERT_EQ(WaitForEnd(run), DWORD(TRUE));
    ASSERT_EQ(exposures.size(), c.passes.size());
    for (size_t k = 0; k < c.passes.size(); ++k) EXPECT_NEAR(exposures[k], c.passes[k], 1e-9) << "pass " << k;
    const double result = c.result > 0 ? c.result : Stretched(c.passes.back());
    EXPECT_NEAR(setup.EditSet().GetTrackCameraIntegrationTime(0), result, 1e-6) << "the requested set";
    EXPECT_NEAR(Exposure(), result, 1e-5) << "the camera";
    EXPECT_EQ(setup.EditSet().GetCameraBinning(), 2) << "the user's mode stays";
    for (auto frame : frames) EXPECT_EQ(frame, std::make_pair(int(kCameraWidth), int(kCameraHeight)));
    frames.clear();
  }
}

TEST_F(AutoBcCameraTest, AnotherCameraModeScalesTheFrameAndTheExposureFoundBack) {
  // Binning 1 (intensity factor 1) is the user's; binning 2 (0.5) gathers
  // more light, so the run scans in it with half the frame each way.
  CScanParameterSet& set = setup.EditSet();
  set.SetCameraBinning(1);
  set.SetCameraSuperSampling(1);
  set.SetCameraOffsetX(8);
  set.SetCameraOffsetY(2);
  CameraTrack(0);
  ApplyUserSet();
  cameraBrightness = 2e7;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Adjustment()); }));
  EXPECT_EQ(setup.EditSet().GetCameraBinning(), 1) << "the user's set is back at once";
  EXPECT_EQ(setup.EditSet().GetCameraFrameWidth(), kCameraWidth);
  ASSERT_EQ(WaitForEnd(worker), DWORD(TRUE));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], std::make_pair(kCameraWidth / 2, kCameraHeight / 2));
  EXPECT_NEAR(Exposure(), 2.0 * Stretched(0.0001), 1e-5) << "twice the exposure in the mode of half the intensity";
  EXPECT_NEAR(setup.EditSet().GetTrackCameraIntegrationTime(0), 2.0 * Stretched(0.0001), 1e-6);
  EXPECT_EQ(setup.EditSet().GetCameraBinning(), 1);
  EXPECT_EQ(setup.RunningSet().GetCameraFrameWidth(), kCameraWidth) << "the user's frame is applied again";
  EXPECT_EQ(setup.RunningSet().GetCameraOffsetX(), 8);
}

TEST_F(AutoBcCameraTest, MixedTracksSwitchTheSystemModePerTrackAndAdjustBoth) {
  // Track 0 the camera, track 1 the photomultiplier of channel 0.
  CameraTrack(0);
  CScanParameterSet& set = setup.EditSet();
  set.SetTrackAcquire(1, 1);
  set.SetDetectorAcquire(1, 0, 1);
  set.SetDetectorVoltage(1, 0, 555);
  pmtTrack = 1;
  set.SetCameraFrameWidth(kPixels);
  set.SetCameraFrameHeight(kLines);
  ApplyUserSet();
  cameraBrightness = 2e7;
  brightness = 0.2 * 4095 / 100;
  std::vector<LONG> scanningStates;
  server.onStartScan = [this, &scanningStates](long) {
    scanningStates.push_back(server.systemState);
    return std::vector<std::vector<unsigned char>>{Frame()};
  };
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Adjustment()); }));
  ASSERT_EQ(WaitForEnd(worker), DWORD(TRUE));
  ASSERT_FALSE(states.empty());
  ASSERT_FALSE(scanningStates.empty());
  for (LONG state : states) EXPECT_EQ(state, 4) << "the camera track grabs in camera mode";
  for (LONG state : scanningStates) EXPECT_EQ(state, 1) << "the other track scans in laser-scanning mode";
  EXPECT_NEAR(setup.EditSet().GetTrackCameraIntegrationTime(0), Stretched(0.0001), 1e-6);
  EXPECT_DOUBLE_EQ(setup.EditSet().GetDetectorVoltage(1, 0), 100 * 0.8 / 0.2) << "the photomultiplier too";
}

}  // namespace
