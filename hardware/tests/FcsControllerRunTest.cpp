// A client's view of the FCS controller's runs on the simulated
// instrument: the light against the shutters, mirrors and the unit's FCS
// track, the temperature interlock, an overrun, a stop in the middle of a
// measurement phase, an unwritable raw data directory, refused starts, the
// live display, the pinhole adjustment and the XYZ scan with what they
// restore and a failed move, the stage and focus positions the data server
// reads with the drives' answers, results never taken, and the direction of
// a cross correlation on a sample that reaches detector 2 later.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "hardware/fcs/FcsWorkerThread.h"
#include "hardware/tests/FcsClientFixture.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/FcsSpecimen.h"

namespace yrel::fcsclient {
namespace {

using Light = std::vector<std::pair<int, int>>;

class FcsControllerRunTest : public FcsControllerClientTest {
 protected:
  void SetUp() override {
    FcsControllerClientTest::SetUp();
    TakeIlluminations();
  }
  // The ticks of a raw data file's words, or -1 without the file.
  static int64_t RawTicks(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < kFcsRawDataIdentificationBytes) return -1;
    int64_t ticks = 0;
    for (size_t i = kFcsRawDataIdentificationBytes; i + 1 < bytes.size(); i += 2) ticks += uint8_t(bytes[i]) + 3;
    return ticks;
  }
  bool Lit() { return Relay(1) == 1; }
  // Whether the focus came to rest in time, and where it stands.
  bool FocusIdle() {
    return WaitFor([&] {
      VARIANT_BOOL busy = VARIANT_TRUE;
      fcs->IsFocusBusy(&busy);
      return !busy;
    });
  }
  double FocusAt() {
    double z = -1;
    VARIANT_BOOL read = VARIANT_FALSE;
    fcs->GetCurrentFocusPosition(&z, &read);
    EXPECT_EQ(read, VARIANT_TRUE);
    return z;
  }
};

TEST_F(FcsControllerRunTest, TheLightFollowsItsRequestsAndBlocksAndNeitherCountGoesBelowNone) {
  DescribeBeamPath();
  VARIANT_BOOL ok = VARIANT_FALSE;
  // The camera position: its mirror, then the light of the camera mode on
  // both shutters and the unit's FCS track.
  ASSERT_EQ(fcs->SwitchCameraMirror(VARIANT_TRUE, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(Relay(3), 1);
  EXPECT_EQ(Relay(1), 1);
  EXPECT_EQ(Relay(2), 1);
  EXPECT_EQ(TakeIlluminations(), (Light{{5, 1}}));
  const struct Step {
    const char* what;
    bool disable;
    long shutters;  // both main shutters afterwards
    Light track;    // the unit's illumination commands
  } steps[] = {
      {"a block puts the light off", true, 0, {{5, 0}}},
      {"its release puts it on again", false, 1, {{5, 1}}},
      {"a release without a block changes nothing", false, 1, {}},
      {"so the next block still puts it off", true, 0, {{5, 0}}},
      {"and its release on", false, 1, {{5, 1}}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(fcs->DisableLighting(s.disable ? VARIANT_TRUE : VARIANT_FALSE, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_EQ(Relay(1), s.shutters);
    EXPECT_EQ(Relay(2), s.shutters);
    EXPECT_EQ(TakeIlluminations(), s.track);
  }
  // Back from the camera: light off, then the mirror. A second request
  // off leaves none below zero, so the next request on lights again.
  ASSERT_EQ(fcs->SwitchCameraMirror(VARIANT_FALSE, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(Relay(3), 0);
  EXPECT_EQ(Relay(1), 0);
  EXPECT_EQ(TakeIlluminations(), (Light{{5, 0}}));
  fcs->SwitchCameraMirror(VARIANT_FALSE, &ok);
  fcs->SwitchCameraMirror(VARIANT_TRUE, &ok);
  EXPECT_EQ(Relay(1), 1);
  EXPECT_EQ(TakeIlluminations(), (Light{{5, 1}}));
  fcs->SwitchCameraMirror(VARIANT_FALSE, &ok);
  EXPECT_EQ(Relay(1), 0);
  EXPECT_EQ(log.Take(), std::vector<std::string>());
}

// Over temperature and a sensor that does not answer stop the live
// display's acquisition with the over-temperature state and the light off;
// the light stays off when the sensor is well again.
TEST_F(FcsControllerRunTest, OverTemperatureAndAFailingSensorStopTheAcquisitionWithTheLightOff) {
  const struct Case {
    const char* what;
    std::function<void()> fault, mend;
  } cases[] = {
      {"over temperature", [] { CanGateway::Instance().SetTemperatureRaw('A', 6, 255); },
       [] { CanGateway::Instance().SetTemperatureRaw('A', 6, 71); }},
      // The sensor's node answers nothing until mended (its other devices
      // would take a few faults before the sensor's next reading).
      {"a failing sensor",
       [] { CanGateway::Instance().InjectFault('A', yrel::instrument::CanFault::NoAnswer); },
       [] { CanGateway::Instance().ClearFaults(); }},
  };
  DescribeBeamPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->EnableCountRateDetection(0, VARIANT_TRUE, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    ASSERT_TRUE(WaitFor([&] { return Lit() && State() == eFcsStateRunning; })) << State();
    c.fault();
    ASSERT_TRUE(WaitFor([&] { return State() == eFcsStateOverTemperature; })) << State();
    EXPECT_TRUE(WaitFor([&] { return !Lit() && !SimulatedBoard::Instance().FcsStreaming(); }));
    EXPECT_TRUE(WaitForIllumination({5, 0}));
    Sleep(1500);  // a second reading while stopped must not stop the next start
    c.mend();
    Sleep(2500);  // the monitor reads every second
    EXPECT_FALSE(Lit()) << "the stopped acquisition holds no light";
    EXPECT_EQ(State(), eFcsStateOverTemperature) << "kept until the next start";
    fcs->EnableCountRateDetection(0, VARIANT_FALSE, &ok);
  }
}

TEST_F(FcsControllerRunTest, AnOverrunStopsTheAcquisitionWithTheOverloadStateAndTheLightOff) {
  PrepareHere(10.0, 1);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(WaitFor([&] { return State() == eFcsStateMeasuring; })) << State();
  EXPECT_TRUE(Lit());
  SimulatedBoard::Instance().InjectFault(yrel::instrument::BoardFault::FcsOverrun);
  ASSERT_TRUE(WaitFor([&] { return State() == eFcsStateOverload; })) << State();
  EXPECT_TRUE(WaitFor([&] { return !Lit() && !SimulatedBoard::Instance().FcsStreaming(); }));
  EXPECT_TRUE(WaitForIllumination({5, 0}));
  fcs->StopMeasure();
  EXPECT_FALSE(Running());
  EXPECT_EQ(State(), eFcsStateOverload) << "kept until the next start";
  // The next start measures again.
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(WaitFor([&] { return State() == eFcsStateMeasuring; })) << State();
  fcs->StopMeasure();
}

TEST_F(FcsControllerRunTest, AStopInTheMiddleOfAPhaseEndsTheRunAsStoppedNotFailed) {
  Unpaced();
  PrepareHere(60.0, 1);
  const fs::path raw = fs::path(yrel::testing::TestHome()) / "RawStop";
  fs::remove_all(raw);
  fs::create_directories(raw);
  fcs->SetRawDataSaveParams(1, CComBSTR(u"Here"), CComBSTR(raw.string().c_str()));
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(WaitFor([&] { return State() == eFcsStateMeasuring; })) << State();
  // A second of polling as the display server does; the run goes on.
  for (int i = 0; i < 7; ++i) {
    VARIANT_BOOL taken = VARIANT_FALSE;
    fcs->ActualizeBuffers(&taken);
    Pump();
    Sleep(150);
  }
  ASSERT_TRUE(Running());
  double left = 0;
  fcs->GetTimeLeft(&left);
  EXPECT_GT(left, 10.0);
  EXPECT_LE(left, 60.0);
  const uint64_t stopAt = yrel::platform::NowMs();
  ASSERT_EQ(fcs->StopMeasure(), S_OK);
  EXPECT_FALSE(Running());
  EXPECT_LT(yrel::platform::NowMs() - stopAt, 10000u);
  EXPECT_TRUE(WaitFor([&] { return State() == eFcsStateReady && !Lit(); }));
  EXPECT_EQ(log.Take(), std::vector<std::string>()) << "a stop is no failure";
  fcs->GetTimeLeft(&left);
  EXPECT_EQ(left, 0);
  // The interrupted repeat's file stays as far as it was written.
  const int64_t ticks = RawTicks(raw / "Here.001");
  EXPECT_GT(ticks, 0);
  EXPECT_LT(ticks, int64_t(60.0 * 2e7));
}

// A client's stop and the display server's own stop at a run's end can
// come at once from two threads; the run ends once and nothing is freed
// under the other.
TEST_F(FcsControllerRunTest, TwoStopsAtOnceFromTwoThreadsEndTheRunOnce) {
  Unpaced();
  PrepareHere(60.0, 1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(WaitFor([&] { return State() == eFcsStateMeasuring; })) << State();
    std::atomic<int> ready{0};
    HRESULT answers[2] = {E_FAIL, E_FAIL};
    auto stop = [&](int which) {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      answers[which] = fcs->StopMeasure();
    };
    std::thread other(stop, 1);
    stop(0);
    other.join();
    EXPECT_EQ(answers[0], S_OK);
    EXPECT_EQ(answers[1], S_OK);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(WaitFor([&] { return State() == eFcsStateReady && !Lit(); }));
  }
  EXPECT_EQ(log.Take(), std::vector<std::string>()) << "a stop is no failure";
}

TEST_F(FcsControllerRunTest, AnUnwritableRawDirectoryIsReportedAndTheFilesSoFarStay) {
  Unpaced();
  const int repeats = 3;
  PrepareHere(1.0, repeats);
  const fs::path raw = fs::path(yrel::testing::TestHome()) / "RawKept";
  fs::remove_all(raw);
  fs::create_directories(raw);
  // A directory below a plain file can be made by no one.
  const fs::path blocker = fs::path(yrel::testing::TestHome()) / "NoDirectory";
  fs::remove_all(blocker);
  std::ofstream(blocker) << "a file";
  const fs::path blocked = blocker / "Raw";
  fcs->SetRawDataSaveParams(repeats, CComBSTR(u"Here"), CComBSTR(raw.string().c_str()));
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(raw / "Here.001"); }));
  fcs->SetRawDataSaveParams(repeats, CComBSTR(u"Here"), CComBSTR(blocked.string().c_str()));
  Follow(std::chrono::seconds(60));
  const std::vector<std::string> messages = log.Take();
  ASSERT_FALSE(messages.empty());
  for (const std::string& m : messages) EXPECT_EQ(m, "Can not open the raw data file");
  EXPECT_GE(RawTicks(raw / "Here.001"), int64_t(2e7)) << "the first repeat's file is whole";
  for (int q = 0; q < repeats; ++q) EXPECT_GT(here->Usage(0, 0, 0, q), 50) << "repeat " << q << " still measured";
  EXPECT_FALSE(fs::exists(blocked));
}

// Results not taken within 2 s put the light off; once they are taken the
// next repeat measures in the light again.
TEST_F(FcsControllerRunTest, ResultsTakenLateDarkenTheSampleOnlyUntilTheyAreTaken) {
  Unpaced();
  PrepareHere(1.0, 2);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok);
  auto progress = [&] {
    double p = 0;
    LONG kinetic = 0, position = 0, repeat = 0;
    fcs->GetMeasureProgress(&kinetic, &position, &repeat, &p);
    return p;
  };
  ASSERT_TRUE(WaitFor([&] { return State() == eFcsStateMeasuring && Lit(); })) << State();
  ASSERT_TRUE(WaitFor([&] { return progress() >= 1.0; })) << "the first repeat ends";
  EXPECT_TRUE(WaitFor([&] { return !Lit(); }, std::chrono::seconds(5))) << "its results are not taken";
  ASSERT_TRUE(Running());
  VARIANT_BOOL taken = VARIANT_FALSE;
  fcs->ActualizeBuffers(&taken);
  EXPECT_TRUE(taken);
  EXPECT_TRUE(WaitFor([&] { return Lit(); }, std::chrono::seconds(5)));
  Follow(std::chrono::seconds(60));
  EXPECT_EQ(log.Take(), std::vector<std::string>());
  // The second repeat saw the molecules: G near 1 + 1/N at the short lags.
  ASSERT_GT(here->Usage(0, 0, 0, 1), 50);
  const std::vector<double> lags = here->Array("Time", 0, 0, 0, 1), g = here->Array("Value", 0, 0, 0, 1);
  double sum = 0;
  int n = 0;
  for (size_t i = 0; i < lags.size(); ++i)
    if (lags[i] >= 5e-6 && lags[i] <= 20e-6) sum += g[i], ++n;
  ASSERT_GT(n, 0);
  EXPECT_GT(sum / n, 1.2);
}

// A refused start still answers TRUE (a pinhole adjustment with S_FALSE):
// the client learns from the running states and the log that nothing runs.
TEST_F(FcsControllerRunTest, ARefusedStartAnswersTrueSaysWhyAndLeavesNothingRunning) {
  DescribeBeamPath();
  VARIANT_BOOL ok = VARIANT_FALSE;
  // No correlation to compute.
  Correlations({});
  ASSERT_EQ(fcs->StartMeasure(&ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Unable to initialize to FCS Math component"});
  EXPECT_FALSE(Running());
  // No axis to adjust along.
  Correlations({{1, 0}});
  ok = VARIANT_FALSE;
  EXPECT_EQ(fcs->StartPinholeAdjust(0, CComBSTR(u""), 70e-6, 2048, 1, 5, &ok), S_FALSE);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Invalid axis name for pinhole adjustment"});
  VARIANT_BOOL running = VARIANT_TRUE;
  fcs->IsPinholeAdjustRunning(&running);
  EXPECT_EQ(running, VARIANT_FALSE);
  // A pinhole adjustment runs.
  ASSERT_EQ(fcs->StartPinholeAdjust(0, CComBSTR(u"X"), 70e-6, 2048, 1, 5, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartXYZScan(3, 0, 2, 1, 0, 0, 10e-6, 0, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"Can not start xyz-Scan", "Pinhole adjust is running"}));
  running = VARIANT_TRUE;
  fcs->IsXYZScanRunning(3, &running);
  EXPECT_EQ(running, VARIANT_FALSE);
  // The refused scan has stopped the adjustment too; start it again.
  ASSERT_TRUE(WaitFor([&] {
    VARIANT_BOOL adjusting = VARIANT_TRUE;
    fcs->IsPinholeAdjustRunning(&adjusting);
    return !adjusting;
  }));
  ASSERT_EQ(fcs->StartPinholeAdjust(0, CComBSTR(u"X"), 70e-6, 2048, 1, 5, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Pinhole adjust is running"});
  EXPECT_FALSE(Running());
  fcs->StopMeasure();
  EXPECT_TRUE(WaitFor([&] {
    VARIANT_BOOL adjusting = VARIANT_TRUE;
    fcs->IsPinholeAdjustRunning(&adjusting);
    return !adjusting;
  }));
}

TEST_F(FcsControllerRunTest, TheLiveDisplayShowsTheSamplesCountRatesAndCorrelations) {
  FcsSample sample;  // N = 2, 100 us, 200 kHz over both detectors
  sample.seed = 21;
  SimulatedBoard::Instance().SetFcsSample(sample);
  Unpaced();
  DescribeBeamPath();
  fcs->SetCountRateAverageTime(1.0);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->EnableCountRateDetection(0, VARIANT_TRUE, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->EnableCountRateDetection(0, VARIANT_TRUE, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE) << "already on";
  fcs->EnableCountRateDetection(1, VARIANT_TRUE, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  fcs->EnableCorrelationDisplay(0, VARIANT_TRUE, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  fcs->EnableCountsPerMoleculeDisplay(0, VARIANT_TRUE, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  fcs->EnableCrossCorrelationDisplay(0, 1, VARIANT_TRUE, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  auto rate = [&](LONG channel) {
    double value = 0;
    fcs->GetAverageCountRate(channel, &value);
    return value;
  };
  // The detectors warm up for 3 s; then a second of display intervals.
  ASSERT_TRUE(WaitFor([&] { return rate(0) > 0; }));
  Sleep(1500);
  EXPECT_TRUE(Lit());
  double g = 0, cross = 0, perMolecule = 0;
  fcs->GetAverageCorrelation(0, &g);
  fcs->GetAverageCrossCorrelation(0, 1, &cross);
  fcs->GetAverageCountsPerMolecule(0, &perMolecule);
  const double each = sample.countRate / 2;
  EXPECT_NEAR(rate(0), each, 0.1 * each);
  EXPECT_NEAR(rate(1), each, 0.1 * each);
  EXPECT_NEAR(g, 1 + 1 / sample.meanNumber, 0.15);
  EXPECT_NEAR(cross, 1 + 1 / sample.meanNumber, 0.15);
  EXPECT_NEAR(perMolecule, each / sample.meanNumber, 0.3 * each / sample.meanNumber);
  // All displays off: the acquisition ends and the light goes off.
  fcs->EnableCountRateDetection(0, VARIANT_FALSE, &ok);
  fcs->EnableCountRateDetection(1, VARIANT_FALSE, &ok);
  fcs->EnableCorrelationDisplay(0, VARIANT_FALSE, &ok);
  fcs->EnableCountsPerMoleculeDisplay(0, VARIANT_FALSE, &ok);
  EXPECT_TRUE(SimulatedBoard::Instance().FcsStreaming()) << "the cross display still runs";
  fcs->EnableCrossCorrelationDisplay(0, 1, VARIANT_FALSE, &ok);
  EXPECT_TRUE(WaitFor([&] { return !SimulatedBoard::Instance().FcsStreaming() && !Lit(); }));
  EXPECT_EQ(log.Take(), std::vector<std::string>());
}

// One detector's pinhole stepped along an axis: one count rate of that
// detector per point, then the pinhole back where the beam path has it.
TEST_F(FcsControllerRunTest, APinholeAdjustmentCountsItsDetectorAtEachStepAndRestoresThePinhole) {
  FcsSample sample;
  sample.splitRatio = 0.8;
  sample.seed = 31;
  SimulatedBoard::Instance().SetFcsSample(sample);
  Unpaced();
  const struct Case {
    LONG channel;
    const char* axis;
    int servo;  // the drive of that pinhole axis on the FCS node
    double rate;
  } cases[] = {
      {0, "X", 21, sample.countRate * 0.8},
      {1, "z", 27, sample.countRate * 0.2},
  };
  DescribeBeamPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->StartPinholeAdjust(c.channel, CComBSTR(c.axis), 70e-6, 2000, 16, 3, &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    std::vector<long> visited;
    ASSERT_TRUE(WaitFor(
        [&] {
          const long value = CanGateway::Instance().ServoValue('O', c.servo);
          if (visited.empty() || visited.back() != value) visited.push_back(value);
          VARIANT_BOOL running = VARIANT_TRUE;
          fcs->IsPinholeAdjustRunning(&running);
          return !running;
        },
        std::chrono::seconds(60)));
    LONG points = 0;
    fcs->GetPinholeAdjustProgress(&points);
    EXPECT_EQ(points, 3);
    double data[8] = {};
    LONG valid = 0;
    fcs->GetPinholeAdjustData(8, data, &valid);
    ASSERT_EQ(valid, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(data[i], c.rate, 0.1 * c.rate) << "point " << i;
    for (long step : {2000L, 2016L, 2032L})
      EXPECT_NE(std::find(visited.begin(), visited.end(), step), visited.end()) << "step " << step;
    EXPECT_TRUE(WaitFor([&] { return CanGateway::Instance().ServoValue('O', c.servo) == 2048; }))
        << "restored to the beam path's position";
  }
  EXPECT_EQ(log.Take(), std::vector<std::string>());
}

// A scan over two lines of three points, both detectors: the chamber under
// the last point is twice as bright; stage and focus end where they began.
// The unpaced unit keeps its grab buffers full, so a point's window begins
// with some 10 ms of words from the place before: no plain point follows
// the bright one. Twenty molecules in the focus keep a 0.05 s reading
// within a few per cent of the sample's rate.
TEST_F(FcsControllerRunTest, AnXyzScanCountsEachPointAndPutsStageAndFocusBack) {
  FcsSample bright;
  bright.countRate = 400e3;
  bright.seed = 41;
  FcsSample plain;
  plain.seed = 42;
  bright.meanNumber = plain.meanNumber = 20;
  SimulatedBoard::Instance().SetFcsSample(plain);
  SimulatedBoard::Instance().SetFcsPlaces({{3000, -100, 50, bright}});  // the stage counts y downwards
  Unpaced();
  DescribeBeamPath();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->MoveStageToPosition(50e-6, 40e-6, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ASSERT_EQ(fcs->MoveFocusToPosition(2e-6, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ASSERT_TRUE(WaitFor([&] {
    VARIANT_BOOL busy = VARIANT_TRUE;
    fcs->IsStageOrFocusBusy(&busy);
    return !busy;
  }));
  ASSERT_EQ(fcs->StartXYZScan(3, 2, 3, 2, 100e-6, 0, 300e-6, 10e-6, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ASSERT_TRUE(WaitFor(
      [&] {
        VARIANT_BOOL running = VARIANT_TRUE;
        fcs->IsXYZScanRunning(3, &running);
        return !running;
      },
      std::chrono::seconds(60)));
  LONG points = 0;
  fcs->GetXYZScanProgress(3, &points);
  EXPECT_EQ(points, 6);
  for (LONG channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    double data[8] = {};
    LONG valid = 0;
    fcs->GetXYZScanData(channel, 3, 8, data, &valid);
    ASSERT_EQ(valid, 6);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(data[i], plain.countRate / 2, 0.12 * plain.countRate / 2) << "point " << i;
    EXPECT_NEAR(data[5], bright.countRate / 2, 0.3 * bright.countRate / 2) << "the bright chamber";
  }
  ASSERT_TRUE(WaitFor([&] {
    VARIANT_BOOL busy = VARIANT_TRUE;
    fcs->IsStageOrFocusBusy(&busy);
    return !busy;
  }));
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(fcs->GetCurrentStagePosition(&x, &y, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_NEAR(x, 50e-6, 1e-7);
  EXPECT_NEAR(y, 40e-6, 1e-7);
  ASSERT_EQ(fcs->GetCurrentFocusPosition(&z, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_NEAR(z, 2e-6, 1e-7);
  EXPECT_EQ(log.Take(), std::vector<std::string>());
}

// What the data server reads before a scan: stage and focus positions in
// metres, with the drives' answers.
TEST_F(FcsControllerRunTest, TheStageAndFocusPositionsAreTheDrivesInMetres) {
  const struct Case {
    double x, y, z;
  } cases[] = {{120e-6, 30e-6, 5e-6}, {0, 0, 0}, {-40e-6, 250e-6, -3e-6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.z);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->MoveStageToPosition(c.x, c.y, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    ASSERT_EQ(fcs->MoveFocusToPosition(c.z, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    ASSERT_TRUE(WaitFor([&] {
      VARIANT_BOOL busy = VARIANT_TRUE;
      fcs->IsStageOrFocusBusy(&busy);
      return !busy;
    }));
    double x = 1, y = 1, z = 1;
    ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->GetCurrentFocusPosition(&z, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->GetCurrentStagePosition(&x, &y, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_NEAR(x, c.x, 1e-7);
    EXPECT_NEAR(y, c.y, 1e-7);
    EXPECT_NEAR(z, c.z, 1e-7);
  }
  EXPECT_EQ(log.Take(), std::vector<std::string>());
}

// A filter wheel that does not arrive holds the start of the acquisition
// for 3 s; the report names it.
TEST_F(FcsControllerRunTest, AWheelThatDoesNotArriveIsNamedInTheBusyReport) {
  PrepareHere(1.0, 1);
  CanGateway::Instance().SetRevolverStuck('O', 1, true);
  // The other filter of the first detector's wheel: it has to turn.
  fcs->put_DetectorFilterName(0, CComBSTR(u"LP 650"));
  VARIANT_BOOL busy = VARIANT_FALSE, ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok);
  fcs->IsLightpathBusy(&busy);
  EXPECT_EQ(busy, VARIANT_TRUE);
  fcs->IsHardwareBusy(&busy);
  EXPECT_EQ(busy, VARIANT_TRUE);
  std::vector<std::string> messages;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const std::string& m : log.Take()) messages.push_back(m);
        return !messages.empty();
      },
      std::chrono::seconds(15)));
  EXPECT_EQ(messages.front(), "Hardware busy for more than 3 sec");
  EXPECT_NE(std::find(messages.begin(), messages.end(), "FCS_EF1 is busy"), messages.end())
      << ::testing::PrintToString(messages);
  fcs->StopMeasure();
  CanGateway::Instance().SetRevolverStuck('O', 1, false);
}

// The focus members answer what the focus drive answered: a drive whose
// line refuses the command gives FALSE and moves nothing, the same drive
// answering gives TRUE.
TEST_F(FcsControllerRunTest, TheFocusMembersAnswerWhatTheDriveAnswered) {
  const struct Case {
    const char* name;
    std::function<HRESULT(IFcsController*, VARIANT_BOOL*)> call;
    VARIANT_BOOL refused;  // the answer while the drive's line refuses
  } cases[] = {
      {"MoveFocusToPosition", [](IFcsController* f, VARIANT_BOOL* ok) { return f->MoveFocusToPosition(3e-6, ok); },
       VARIANT_FALSE},
      {"FocusToWorkPosition", [](IFcsController* f, VARIANT_BOOL* ok) { return f->FocusToWorkPosition(ok); },
       VARIANT_FALSE},
      {"FocusToLoadPosition", [](IFcsController* f, VARIANT_BOOL* ok) { return f->FocusToLoadPosition(ok); },
       VARIANT_FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(FocusIdle());
    const double before = FocusAt();
    CanGateway::Instance().InjectFault('A', yrel::instrument::CanFault::SendFailure);
    VARIANT_BOOL ok = c.refused ? VARIANT_FALSE : VARIANT_TRUE;
    EXPECT_EQ(c.call(fcs, &ok), S_OK);
    EXPECT_EQ(ok, c.refused) << "the drive refused";
    CanGateway::Instance().ClearFaults();
    ASSERT_TRUE(FocusIdle());
    EXPECT_NEAR(FocusAt(), before, 1e-9) << "the refused command moved nothing";
    ok = VARIANT_FALSE;
    EXPECT_EQ(c.call(fcs, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE) << "the drive answered";
  }
  ASSERT_TRUE(FocusIdle());
}

// A member whose result pointer is missing answers E_INVALIDARG and does
// nothing else: the focus stays where it is, the piezo stage stays in use,
// the light stays as it was.
TEST_F(FcsControllerRunTest, AMissingResultPointerLeavesTheHardwareAndTheSettingsAlone) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->FocusToWorkPosition(&ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ASSERT_TRUE(FocusIdle());
  const double work = FocusAt();
  ASSERT_EQ(fcs->FocusToLoadPosition(&ok), S_OK);
  ASSERT_TRUE(FocusIdle());
  const double load = FocusAt();
  ASSERT_GT(std::fabs(work - load), 1e-6) << "the load position lies apart from the work position";
  const struct Case {
    const char* name;
    std::function<HRESULT(IFcsController*)> call;
  } cases[] = {
      // The focus stands at the load position: the work move comes last.
      {"FocusToLoadPosition", [](IFcsController* f) { return f->FocusToLoadPosition(nullptr); }},
      {"FocusToWorkPosition", [](IFcsController* f) { return f->FocusToWorkPosition(nullptr); }},
      {"SetUsePiezo", [](IFcsController* f) { return f->SetUsePiezo(VARIANT_FALSE, nullptr); }},
      {"DisableLighting", [](IFcsController* f) { return f->DisableLighting(VARIANT_TRUE, nullptr); }},
      {"ActualizeBuffers", [](IFcsController* f) { return f->ActualizeBuffers(nullptr); }},
      {"GetCorrelationBufferSize", [](IFcsController* f) { return f->GetCorrelationBufferSize(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(fcs), E_INVALIDARG);
  }
  ASSERT_TRUE(FocusIdle());
  EXPECT_NEAR(FocusAt(), load, 1e-9) << "the focus did not move";
  VARIANT_BOOL piezo = VARIANT_FALSE, done = VARIANT_FALSE;
  ASSERT_EQ(fcs->GetUsePiezo(&piezo, &done), S_OK);
  EXPECT_EQ(piezo, VARIANT_TRUE) << "the piezo stage is still in use";
  SHORT stage = 7;
  fcs->IsStage(CComBSTR(u"StageP"), &stage);
  EXPECT_EQ(stage, 1);
}

// A stage that stops answering in the middle of a scan along Y and the
// focus ends the scan as incomplete; the points measured so far stay.
TEST_F(FcsControllerRunTest, AFailedStageMoveEndsAnXyzScanAsIncomplete) {
  Unpaced();
  DescribeBeamPath();
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartXYZScan(5, 2, 4, 4, 0, 0, 300e-6, 10e-6, &ok), S_OK);
  ASSERT_EQ(ok, VARIANT_TRUE);
  auto points = [&] {
    LONG n = 0;
    fcs->GetXYZScanProgress(5, &n);
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return points() >= 1; }));
  CanGateway::Instance().InjectFault('O', yrel::instrument::CanFault::SendFailure);
  const bool ended = WaitFor([&] {
    VARIANT_BOOL running = VARIANT_TRUE;
    fcs->IsXYZScanRunning(5, &running);
    return !running;
  });
  CanGateway::Instance().ClearFaults();
  ASSERT_TRUE(ended);
  const LONG measured = points();
  EXPECT_GE(measured, 1);
  EXPECT_LT(measured, 16) << "the scan ended before its last point";
  double data[16] = {};
  LONG valid = 0;
  fcs->GetXYZScanData(0, 5, 16, data, &valid);
  EXPECT_EQ(valid, measured) << "the points measured so far stay readable";
  EXPECT_GT(data[0], 0);
  EXPECT_FALSE(log.Take().empty());
}

// Results that nobody takes put the light off after 2 s and fail the run
// after 30 s; the clock is moved on rather than waited for.
TEST_F(FcsControllerRunTest, ResultsNeverTakenFailTheRunAfterThirtySeconds) {
  Unpaced();
  PrepareHere(1.0, 2);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(WaitFor([&] { return State() == eFcsStateMeasuring && Lit(); })) << State();
  ASSERT_TRUE(WaitFor([&] { return !Lit(); }, std::chrono::seconds(10))) << "the results were not taken";
  ASSERT_TRUE(Running());
  log.Take();
  {
    yrel::platform::ManualClock clock;
    uint64_t moved = 0;
    while (Running() && moved < 40000) {
      clock.Advance(250);
      moved += 250;
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (moved == 25000) EXPECT_TRUE(Running()) << "still waiting for the results";
    }
    EXPECT_FALSE(Running());
    EXPECT_GE(moved, 26000u);
    EXPECT_LE(moved, 33000u);
  }
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Measuring aborted"});
  EXPECT_FALSE(Lit());
}

// A correlation of channel A with channel B is <I_A(t) I_B(t + tau)>: on a
// sample that detector 2 sees 300 us after detector 1, as a flow from one
// focus to the other gives, the correlation of 1 with 2 rises to its top at
// that lag and that of 2 with 1 falls from its start, each as the sample's
// curve for its direction has it.
TEST_F(FcsControllerRunTest, ACrossCorrelationRunsFromChannelAToChannelB) {
  FcsSample sample;  // N = 2, 100 us, 200 kHz over both detectors
  sample.delay = 300e-6;
  sample.seed = 31;
  SimulatedBoard::Instance().SetFcsSample(sample);
  Unpaced();
  DescribeBeamPath();
  Correlations({{1, 2}, {2, 1}});
  const double measureTime = 4.0;
  fcs->put_MeasureTime(measureTime);
  fcs->put_MeasureRepeatCount(1);
  LONG size = 0;
  fcs->GetCorrelationBufferSize(&size);
  SharedSet correlation("fcs/direction", Dims(2, 1, 1, 1, int(size)), false);
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(fcs->SetCorrelationBuffer(2, 1, 1, 1, size, correlation.Name("Time"), correlation.Name("Value"),
                                      correlation.Name("Usage"), correlation.Name("CutSections"), &ok),
            S_OK);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fcs->StartMeasureOnePosition(-1, &ok), S_OK);
  ASSERT_TRUE(ok) << ::testing::PrintToString(log.Take());
  Follow(std::chrono::seconds(120));
  EXPECT_EQ(log.Take(), std::vector<std::string>());
  // The mean of each curve over lag windows around and well before the delay.
  struct Window {
    double from, to;
  } const windows[] = {{5e-6, 20e-6}, {200e-6, 400e-6}};
  for (int j = 0; j < 2; ++j) {
    const int a = j == 0 ? 1 : 2, b = j == 0 ? 2 : 1;
    SCOPED_TRACE(::testing::Message() << "correlation of " << a << " with " << b);
    ASSERT_GT(correlation.Usage(j, 0, 0, 0), 50);
    const std::vector<double> lags = correlation.Array("Time", j, 0, 0, 0);
    const std::vector<double> g = correlation.Array("Value", j, 0, 0, 0);
    for (const Window& w : windows) {
      double measured = 0, expected = 0;
      int n = 0;
      for (size_t i = 0; i < lags.size(); ++i)
        if (lags[i] >= w.from && lags[i] <= w.to) {
          measured += g[i] - 1;
          expected += yrel::instrument::FcsSpecimen::ExpectedCurve(sample, lags[i], a, b) - 1;
          ++n;
        }
      ASSERT_GT(n, 0);
      // The amplitude of a 4 s run holds to about 10 %; the two directions
      // differ by more than a factor of two in either window.
      EXPECT_NEAR(measured / n, expected / n, 0.15 * std::max(expected / n, 0.1)) << "lags " << w.from << " to " << w.to;
    }
  }
}

}  // namespace
}  // namespace yrel::fcsclient

namespace yrel::fcsclient {
namespace {

// A sequence whose worker object cannot be allocated says which one, answers
// as its failed start answers (TRUE for the sequences, FALSE for the
// initialisations) and leaves nothing running; the next start works.
TEST_F(FcsControllerRunTest, AWorkerThatCannotBeAllocatedIsReportedAndRefusesItsStart) {
  DescribeBeamPath();
  Correlations({{1, 0}});
  using Start = std::function<HRESULT(VARIANT_BOOL*)>;
  const Start pinhole = [&](VARIANT_BOOL* ok) {
    return fcs->StartPinholeAdjust(0, CComBSTR(u"X"), 70e-6, 2048, 1, 3, ok);
  };
  const struct Case {
    const char* what;
    int skip;  // worker allocations that still succeed
    Start start;
    HRESULT hr;
    VARIANT_BOOL ok;
    std::string report;
  } cases[] = {
      // Nothing has run: the temperature monitor is the first worker.
      // The starts of the sequences answer TRUE also when they failed.
      {"temperature monitor", 0, pinhole, S_FALSE, VARIANT_TRUE, "Low on memory 38"},
      {"pinhole adjustment", 1, pinhole, S_FALSE, VARIANT_TRUE, "Low on memory 9"},
      // The monitor runs from here on.
      {"XYZ scan", 0, [&](VARIANT_BOOL* ok) { return fcs->StartXYZScan(3, 0, 2, 1, 0, 0, 10e-6, 0, ok); }, S_OK,
       VARIANT_TRUE, "Low on memory 29"},
      {"measurement", 0, [&](VARIANT_BOOL* ok) { return fcs->StartMeasure(ok); }, S_OK, VARIANT_TRUE,
       "Low on memory 33"},
      {"focus initialisation", 0, [&](VARIANT_BOOL* ok) { return fcs->StartInitializeFocus(ok); }, S_OK,
       VARIANT_FALSE, "Low on memory 25"},
      {"stage initialisation", 0, [&](VARIANT_BOOL* ok) { return fcs->StartInitializeStage(ok); }, S_OK,
       VARIANT_FALSE, "Low onMemory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yrel::platform::FailAllocations(yrel::hardware::kWorkerAllocation, 1, c.skip);
    VARIANT_BOOL ok = c.ok ? VARIANT_FALSE : VARIANT_TRUE;
    EXPECT_EQ(c.start(&ok), c.hr);
    yrel::platform::FailAllocations(yrel::hardware::kWorkerAllocation, 0);
    EXPECT_EQ(ok, c.ok);
    const std::vector<std::string> reports = log.Take();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), c.report);
    EXPECT_FALSE(Running());
    VARIANT_BOOL running = VARIANT_TRUE;
    fcs->IsPinholeAdjustRunning(&running);
    EXPECT_EQ(running, VARIANT_FALSE);
    fcs->IsXYZScanRunning(3, &running);
    EXPECT_EQ(running, VARIANT_FALSE);
  }
  // The start works again; stopped at once, since its run's length depends on
  // the simulated stage's pace.
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(pinhole(&ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  fcs->StopMeasure();
  EXPECT_TRUE(WaitFor([&] {
    VARIANT_BOOL running = VARIANT_TRUE;
    fcs->IsPinholeAdjustRunning(&running);
    return !running;
  }));
  EXPECT_EQ(log.Take(), std::vector<std::string>());
}

}  // namespace
}  // namespace yrel::fcsclient
