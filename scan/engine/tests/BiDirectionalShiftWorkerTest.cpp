// The automatic bidirectional shift correction on the hardware double, whose
// scans shift the backward lines by the phase error left after the
// correction the unit was given: X and then Y converge and are stored, a
// blank sample runs through the trial phases and fails, failing hardware
// is reported, and the user's parameters and locks come back.
#include "scan/engine/BiDirectionalShiftWorker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "interfaces/hardware/IHardware.h"
#include "scan/engine/tests/SettledStart.h"
#include "scan/engine/tests/CalibrationFixture.h"
#include "scan/setup/ScanCalibrationSettings.h"

namespace {

// Closes a loop between the worker and a simulated unit: each scan start calls Frame(), which
// takes phaseX or phaseY, subtracts the correction the server last received and moves the odd
// lines by what is left, so a better correction gives a straighter next image. SetUp applies a
// known user set and clears the stored correction. A test then sets the phases, blank or the
// channels before it starts the worker, because Frame() reads these fields during the run. Results
// are judged by the events, the stored correction, the error texts and the recorded device calls.
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
constexpr int kPixels = 256;

// Three peaks of different width and height on a small ripple, so forward and backward lines match
// at one shift only. The formula holds for x outside the line too, which a shifted lookup needs: x
// = -6 gives about 570, still positive, and the highest peak stays near 2825, well inside 16 bits.
uint16_t Object(int x) {
  const double v = 600 + 1500 * std::exp(-std::pow((x - 60) / 7.0, 2)) + 2200 * std::exp(-std::pow((x - 131) / 3.0, 2)) +
                   900 * std::exp(-std::pow((x - 190) / 12.0, 2)) + 5.0 * (x % 7);
  return uint16_t(v);
}

class BiDirectionalShiftWorkerTest : public CalibrationFixture {
 protected:
  void SetUp() override {
    CalibrationFixture::SetUp();
    // The correction is stored outside the fixture, so it is reset here; otherwise a value written
    // by one test could be the starting point of the next.
    CScanCalibrationSettings::WriteBiDirectionalShiftCorrection(0.0, 0.0);
    CScanParameterSet& set = setup.EditSet();
    set.SetScanDimensionX(kPixels);
    set.SetScanDimensionY(64);
    set.SetScanPixelPeriod(2e-6);
    set.SetScanBiDirectional(0);
    ApplyUserSet();
    long samples = 0, dead = 0, oversampling = 1;
    ASSERT_TRUE(setup.ComputeLineSamples(&samples, &dead, &oversampling, kPixels, false));
    // Samples of a line with oversampling divided out. Frame() and the tests share this scale: a
    // phase of kHalfPi / period moves the backward lines by one pixel.
    period = double(samples / oversampling);
    server.onStartScan = [this](long) { return std::vector<std::vector<unsigned char>>{Frame()}; };
    worker.Notifier().SetParent(&events);
  }
  // One frame as the double's unit scans it now.
  std::vector<unsigned char> Frame() {
    bool turned = false;
    // Searches backwards for the latest scan angle sent: 90 means the image is turned and shows
    // the Y scanner's error, any other angle or none the X scanner's.
    const std::vector<std::string> calls = server.CallsNow();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->rfind("Dsp1.SetScanAngle(", 0) == 0) {
        turned = it->rfind("Dsp1.SetScanAngle(90", 0) == 0;
        break;
      }
    const double error = turned ? phaseY - server.shiftCorrectionY : phaseX - server.shiftCorrectionX;
    // Whole pixels only: with a phase worth 5 pixels and a correction worth 3, odd lines move by
    // 2; with a correction worth 4.7 the remaining 0.3 rounds to 0 and the image looks perfect.
    const int shift = int(std::lround(error * period / kHalfPi));
    // The size comes from the running set, so the frame follows whatever set is applied when the
    // scan starts.
    const int lines = setup.RunningSet().GetScanDimensionY(), pixels = setup.RunningSet().GetScanDimensionX();
    // Each line holds the channels one after the other; only objectChannel
    // sees the object, the others a flat field.
    std::vector<uint16_t> samples(size_t(lines) * size_t(channels) * size_t(pixels));
    for (int line = 0; line < lines; ++line)
      for (int c = 0; c < channels; ++c)
        for (int x = 0; x < pixels; ++x)
          samples[(size_t(line) * channels + c) * pixels + x] =
              blank || c != objectChannel ? 1500 : Object(line % 2 ? x - shift : x);
    std::vector<unsigned char> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
  }
  // The X corrections sent to the unit, in order. std::stod stops at the comma after the first
  // argument, so Y is left out.
  std::vector<double> SentX() {
    std::vector<double> sent;
    for (const std::string& call : DeviceCalls())
      if (call.rfind("Dsp1.SetBiDirectionalShiftCorrection(", 0) == 0)
        sent.push_back(std::stod(call.substr(std::strlen("Dsp1.SetBiDirectionalShiftCorrection("))));
    return sent;
  }
  CalibrationEvents events;
  CBiDirectionalShiftWorker worker{-1, -1};
  double period = 0;
  double phaseX = 0.0, phaseY = 0.0;
  bool blank = false;
  int channels = 1, objectChannel = 0;  // of the frame the unit sends
};

TEST_F(BiDirectionalShiftWorkerTest, BothScannersConvergeOnTheUnitsPhaseAndAreStored) {
  phaseX = 5 * kHalfPi / period;   // five pixels
  phaseY = -3 * kHalfPi / period;  // three pixels the other way
  setup.LockRotation(1);
  // What the set-up holds each time the unit starts a calibration scan.
  std::vector<int> holds, rows;
  // Replaces the handler from SetUp, so it has to return Frame() itself besides recording the
  // state.
  server.onStartScan = [&](long) {
    holds.push_back(setup.LockFlags().Get(EScanLock::kHoldAll));
    rows.push_back(setup.EditSet().GetScanDimensionY());
    return std::vector<std::vector<unsigned char>>{Frame()};
  };
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  EXPECT_EQ(setup.EditSet().GetScanDimensionY(), 64) << "the user's set is back at once";
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kRotation), 1);
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  // Without this check two empty vectors would compare equal below and prove nothing.
  ASSERT_FALSE(holds.empty());
  EXPECT_EQ(holds, std::vector<int>(holds.size(), 1)) << "the hardware keeps the calibration scan";
  EXPECT_EQ(rows, std::vector<int>(rows.size(), 64)) << "the user's set stays back while it runs";
  EXPECT_EQ(events.events, std::vector<int>{eEventAutoDdsOk});
  // Starting values far from the expected phases, so a read that fills in nothing is noticed.
  double x = 9, y = 9;
  CScanCalibrationSettings::ReadBiDirectionalShiftCorrection(&x, &y);
  const double pixel = kHalfPi / period;
  // One pixel of tolerance, since Frame() hides any remaining error below half a pixel.
  EXPECT_NEAR(x, phaseX, pixel);
  EXPECT_NEAR(y, phaseY, pixel);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0);
  EXPECT_EQ(setup.RunningSet().GetScanBiDirectional(), 0) << "the user's parameters are on the hardware again";
  EXPECT_EQ(setup.RunningSet().GetScanDimensionY(), 64);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(BiDirectionalShiftWorkerTest, ABlankSampleTriesFivePhasesAndPutsTheStoredOnesBack) {
  blank = true;
  CScanCalibrationSettings::WriteBiDirectionalShiftCorrection(0.01, -0.02);
  DeviceCalls();
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(FALSE));
  EXPECT_EQ(events.events, std::vector<int>{eEventAutoDdsFailedIntensity});
  // The stored X goes out first, then the five trials 0, ±0.0262 and ±0.0524, and at last the
  // stored X again.
  const std::vector<double> expected = {0.01, 0.0, kPi / 120, -kPi / 120, kPi / 60, -kPi / 60, 0.01};
  const std::vector<double> sent = SentX();
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_NEAR(sent[i], expected[i], 1e-6) << i;
  const std::vector<std::string> texts = Errors();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("contrast is too low"), std::string::npos) << texts[0];
  double x = 0, y = 0;
  CScanCalibrationSettings::ReadBiDirectionalShiftCorrection(&x, &y);
  EXPECT_NEAR(x, 0.01, 1e-6) << "nothing stored";
  EXPECT_NEAR(y, -0.02, 1e-6);
}

TEST_F(BiDirectionalShiftWorkerTest, AFailingUnitIsReportedAndTheRunFails) {
  // Set after SetUp, whose own apply must succeed. The event is the same as for a blank sample;
  // only the error text tells the two apart.
  dsp->failures["SetBiDirectionalShiftCorrection"] = E_FAIL;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(FALSE));
  EXPECT_EQ(events.events, std::vector<int>{eEventAutoDdsFailedIntensity});
  const std::vector<std::string> texts = Errors();
  ASSERT_EQ(texts.size(), 1u) << "told, not silent";
  EXPECT_NE(texts[0].find("did not answer"), std::string::npos) << texts[0];
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
}

TEST_F(BiDirectionalShiftWorkerTest, StartIsRefusedWhileTheUnitIsBusyOrThePixelPeriodIsZero) {
  dsp->Answer("IsGrabbing", "1");
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  // Idle again, so the second refusal can only come from the pixel period.
  dsp->Answer("IsGrabbing", "0");
  setup.RunningSet().SetScanPixelPeriod(0.0);
  // A user lock set beforehand shows that a refused start leaves the locks as they were.
  setup.LockRotation(1);
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  EXPECT_EQ(setup.EditSet().GetScanDimensionY(), 64);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kRotation), 1);
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_FALSE(worker.IsRunning());
}

// Two channels of the track: every channel of the calibration image counts,
// so the object seen only by the second still gives both phases.
TEST_F(BiDirectionalShiftWorkerTest, WithTwoChannelsTheOneThatSeesTheObjectGivesThePhases) {
  CScanParameterSet& set = setup.EditSet();
  int acquired = -1, other = -1;
  // Finds the first acquired detector and the first idle one whose identifier has the same
  // hundreds as detector 0's: 101 and 102 would match, 201 would not.
  for (int d = 0; d < set.GetDetectorCount(0); ++d) {
    if (set.GetDetectorAcquire(0, d)) acquired = acquired < 0 ? d : acquired;
    else if (other < 0 && model.GetDetectorIdentifier(d) / 100 == model.GetDetectorIdentifier(0) / 100) other = d;
  }
  ASSERT_GE(acquired, 0);
  ASSERT_GE(other, 0) << "a second detector of the same kind";
  ASSERT_TRUE(set.SetDetectorAcquire(0, other, 1));
  // The calibration is handed the running set, so the added detector has to be applied before the
  // start.
  ApplyUserSet();
  // Has to equal the number of acquired channels, as Frame() sizes its buffer by it: 64 lines of 2
  // x 256 samples here.
  channels = 2;
  objectChannel = 1;  // the flat field comes first
  phaseX = 4 * kHalfPi / period;
  phaseY = -2 * kHalfPi / period;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Calibration()); }));
  ASSERT_EQ(worker.GetImage()->GetChannelCount(), 2) << "a channel per acquired channel";
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  EXPECT_EQ(events.events, std::vector<int>{eEventAutoDdsOk});
  double x = 9, y = 9;
  CScanCalibrationSettings::ReadBiDirectionalShiftCorrection(&x, &y);
  EXPECT_NEAR(x, phaseX, kHalfPi / period);
  EXPECT_NEAR(y, phaseY, kHalfPi / period);
}

}  // namespace
