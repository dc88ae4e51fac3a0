// The spectral detector's intensity scan on the hardware double: the
// grating turns to the wavelength and back, each channel's mean sample
// becomes a fraction of the range, and the user's spectral settings, time
// series flag and holds come back whatever the outcome.
#include "scan/engine/PmtArrayIntensityWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "scan/engine/tests/SettledStart.h"
#include "scan/engine/tests/CalibrationFixture.h"
#include "scan/jobs/ImageAcquisitionJob.h"

namespace {

constexpr int kPixels = 16, kLines = 4;

class PmtArrayIntensityWorkerTest : public CalibrationFixture {
 protected:
  PmtArrayIntensityWorkerTest() {
    // The image job fills one channel: an array of one channel shows the arithmetic.
    server.FindDevice("pPhotoDetectors", "PmtZOV1")->Answer("lOutputChannels", "1");
    server.FindDevice("pServos", "GS1")
        ->Answer("dPosition", "550")
        .Answer("dMinPosition", "300")
        .Answer("dMaxPosition", "1000");
    server.FindDevice("pDsps", "Dsp1")->Answer("IsZovInterfaceBoard", "1");
  }
  void SetUp() override {
    CalibrationFixture::SetUp();
    for (int d = 0; d < model.GetNumberDetectors(); ++d)
      if (model.GetDetectorIdentifier(d) == 601) spectral = d;
    ASSERT_GE(spectral, 0);
    CScanParameterSet& set = setup.EditSet();
    set.SetScanDimensionX(kPixels);
    set.SetScanDimensionY(kLines);
    set.SetScanBitsPerSample(8);
    set.SetScanTimeSeries(1);
    set.SetTrackZovCenterWavelength(0, 500e-9);
    set.SetDetectorAcquire(0, 0, 0);
    set.SetDetectorAcquire(0, spectral, 1);
    set.SetDetectorZovSpectralScanChannels(0, spectral, 1);
    ASSERT_TRUE(set.SetZovWavelengthCount(0, spectral, 2, false));
    set.SetZovWavelengthStart(0, spectral, 0, 480e-9);
    set.SetZovWavelengthEnd(0, spectral, 0, 520e-9);
    set.SetZovWavelengthStart(0, spectral, 1, 600e-9);
    set.SetZovWavelengthEnd(0, spectral, 1, 650e-9);
    ApplyUserSet();
    worker.SetCenterWavelength(488e-9);
  }
  // Every sample of the scan holds value, or alternates between value and
  // other. The unit sends each pixel oversampled and the channels in pairs:
  // each line's second half is the empty slot beside the one channel; the
  // spectral interface sends 12-bit samples as full 16-bit words.
  void Scans(int bits, int value, int other) {
    server.onStartScan = [=, this](long) {
      holdWhileScanning = setup.LockFlags().Get(EScanLock::kHoldAll);
      const int bytes = bits == 8 ? 1 : 2;
      const int over = setup.GetSoftwareOversampling(&setup.RunningSet());
      const size_t line = size_t(2 * kPixels * over);
      std::vector<unsigned char> frame(line * kLines * bytes, 0);
      for (int i = 0; i < kPixels * kLines; ++i) {
        const uint16_t v = uint16_t((i % 2 ? other : value) << (bits == 12 ? 4 : 0));
        for (int k = 0; k < over; ++k) {
          const size_t at = size_t(i / kPixels) * line + size_t(i % kPixels) * over + k;
          if (bytes == 1) frame[at] = uint8_t(v);
          else std::memcpy(&frame[2 * at], &v, 2);
        }
      }
      return std::vector<std::vector<unsigned char>>{frame};
    };
  }
  std::vector<std::string> ServoMoves() {
    std::vector<std::string> moves;
    for (const std::string& call : DeviceCalls())
      if (call.rfind("GS1.put_dPosition", 0) == 0) moves.push_back(call);
    return moves;
  }
  // The user's spectral settings and flags as they were.
  void ExpectUsersSetBack() {
    const CScanParameterSet& set = setup.EditSet();
    EXPECT_EQ(set.GetZovWavelengthCount(0, spectral), 2);
    EXPECT_EQ(set.GetZovWavelengthStart(0, spectral, 1), 600e-9);
    EXPECT_EQ(set.GetScanTimeSeries(), 1);
  }
  CPmtArrayIntensityWorker worker;
  CImageAcquisitionJob job;
  int spectral = -1;
  std::atomic<int> holdWhileScanning{-1};  // the hold flag the scan found
};

TEST_F(PmtArrayIntensityWorkerTest, EachChannelsMeanSampleIsAFractionOfTheRange) {
  const struct {
    int bits, value, other;
    double expected;
  } cases[] = {{8, 0, 0, 0.0}, {8, 255, 255, 255.0 / 256}, {8, 100, 300 - 100, 150.0 / 256},
               {12, 4095, 4095, 4095.0 / 4096}, {12, 1000, 3000, 2000.0 / 4096}};
  std::vector<std::string> moves;  // of the grating, over all runs
  for (const auto& c : cases) {
    setup.EditSet().SetScanBitsPerSample(c.bits);
    ApplyUserSet();
    Scans(c.bits, c.value, c.other);
    CEngineRun run = Calibration();
    run.target = &job;
    const bool ok = SettledStart(clock_, [&] { return worker.Start(run); });
    ASSERT_TRUE(ok) << c.bits;
    ExpectUsersSetBack();
    ASSERT_EQ(WaitForEnd(worker), DWORD(TRUE)) << c.bits << " " << c.value;
    EXPECT_EQ(holdWhileScanning.exchange(-1), 1) << "everything held while the scan ran";
    EXPECT_DOUBLE_EQ(worker.GetIntensity(0), c.expected) << c.bits << " " << c.value;
    EXPECT_EQ(worker.GetIntensity(-1), 0.0);
    EXPECT_EQ(worker.GetIntensity(1), 0.0) << "beyond the detector's channels";
    EXPECT_EQ(worker.GetHistogram()->GetChannelDataType(0), c.bits == 8 ? 1 : 2);
    // Turned to the wavelength in nanometres and back to where the run found it.
    for (const std::string& move : ServoMoves()) moves.push_back(move);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[moves.size() - 2], "GS1.put_dPosition(488)");
    EXPECT_EQ(moves.back(), moves.size() > 2 ? moves[moves.size() - 3] : "GS1.put_dPosition(550)");
    EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
    EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0);
    EXPECT_EQ(setup.RunningSet().GetScanTimeSeries(), 1) << "the user's set is on the hardware again";
  }
}

TEST_F(PmtArrayIntensityWorkerTest, StartChangesNothingWithoutSpectralDetector) {
  CEngineRun run = Calibration();
  run.target = &job;
  setup.RunningSet().SetDetectorAcquire(0, spectral, 0);
  DeviceCalls();
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(run); }));
  EXPECT_EQ(DeviceCalls(), (std::vector<std::string>{"Dsp1.IsGrabbing()", "Dsp1.IsBleaching()"}));
  ExpectUsersSetBack();
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
}

TEST_F(PmtArrayIntensityWorkerTest, TenBitSamplesFailTheStartAndTheUsersSetAndHoldsReturn) {
  CEngineRun run = Calibration();
  run.target = &job;
  setup.LockAll(1);
  setup.EditSet().SetScanBitsPerSample(10);
  setup.RunningSet().SetScanBitsPerSample(10);
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(run); }));
  ExpectUsersSetBack();
  EXPECT_EQ(setup.EditSet().GetScanBitsPerSample(), 10);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kLockAll), 1);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_FALSE(worker.IsRunning());
}

}  // namespace

namespace {

// An array of two channels: the unit sends them as a pair, each pixel of
// the first in a line's first half, of the second in its second half.
class PmtArrayTwoChannelsTest : public PmtArrayIntensityWorkerTest {
 protected:
  PmtArrayTwoChannelsTest() { server.FindDevice("pPhotoDetectors", "PmtZOV1")->Answer("lOutputChannels", "2"); }
  void ScansPair(int first, int second) {
    server.onStartScan = [=, this](long) {
      const int over = setup.GetSoftwareOversampling(&setup.RunningSet());
      const size_t half = size_t(kPixels * over);
      std::vector<unsigned char> frame(2 * half * kLines, 0);
      for (int y = 0; y < kLines; ++y)
        for (size_t i = 0; i < half; ++i) {
          frame[size_t(y) * 2 * half + i] = uint8_t(first);
          frame[size_t(y) * 2 * half + half + i] = uint8_t(second);
        }
      return std::vector<std::vector<unsigned char>>{frame};
    };
  }
};

TEST_F(PmtArrayTwoChannelsTest, EachChannelOfTheArrayGetsItsOwnResult) {
  setup.EditSet().SetScanBitsPerSample(8);
  ApplyUserSet();
  ScansPair(64, 192);
  CEngineRun run = Calibration();
  run.target = &job;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(run); }));
  ASSERT_EQ(WaitForEnd(worker), DWORD(TRUE));
  ASSERT_EQ(worker.GetHistogram()->GetChannelCount(), 2);
  EXPECT_DOUBLE_EQ(worker.GetIntensity(0), 64.0 / 256);
  EXPECT_DOUBLE_EQ(worker.GetIntensity(1), 192.0 / 256);
  EXPECT_EQ(worker.GetIntensity(2), 0.0) << "beyond the array's channels";
  ExpectUsersSetBack();
}

}  // namespace
