// The engine on the hardware server itself, booted on the simulated instrument.
#include <gtest/gtest.h>

#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/engine/ScanEngine.h"
#include "scan/engine/ScanWorker.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/support/RegistryPath.h"

namespace {

TEST(ScanEngineServer, InitializeWithTheBootedHardwareServer) {
  KetraSession session;
  ASSERT_NO_FATAL_FAILURE(session.Boot());
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  settings.WriteLong(nullptr, "Trace", 0);
  {
    CScanEngine engine;
    ASSERT_EQ(engine.Initialize(session.Document()), S_OK);
    ASSERT_NE(engine.GetEventThread(), nullptr);
    EXPECT_TRUE(engine.GetEventThread()->PollEvents()) << "the unit's event queue answers";
    CSafeString dsp;
    engine.GetHardwareModel()->GetDspName(dsp);
    EXPECT_STREQ(dsp, "Dsp1");
    EXPECT_EQ(engine.SendTriggerOut(0), S_OK);
    LONG count = -1;
    ASSERT_EQ(engine.GetNumberEvents(&count), S_OK);
    EXPECT_GE(count, 0);
    engine.Teardown();
    EXPECT_EQ(engine.GetHardwareAccess(), nullptr);
  }
  yrel::platform::TakeUiCalls();
}

// Waits (yielding) until the condition holds or the unit has produced
// `lines` more lines without it.
template <class Condition>
bool Within(uint64_t lines, Condition condition) {
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t limit = board.LinesProduced() + lines;
  for (;;) {
    if (condition()) return true;
    if (board.LinesProduced() > limit && !condition()) return false;
    Sleep(1);
  }
}

class ScanEngineScan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    CRegistryPath settings;
    settings.SetBasePath(CHardwareAccess::kSettingsPath);
    settings.WriteLong(nullptr, "Trace", 0);
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
    ASSERT_EQ(engine.Initialize(session.Document()), S_OK);
    CScanParameterSet& set = engine.GetSetup()->RunningSet();
    set.SetScanDimensionX(128);
    set.SetScanDimensionY(16);
    set.SetScanZoomX(1.0);
    set.SetScanScanMode(eScanModeFrame);
  }
  void TearDown() override {
    engine.Teardown();
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    yrel::platform::TakeUiCalls();
  }
  KetraSession session;
  CScanEngine engine;
};

TEST_F(ScanEngineScan, AContinuousScanRunsUntilStopAndRefusesASecondStart) {
  EXPECT_EQ(engine.GetProgress(), 0.0);
  EXPECT_EQ(engine.GetProgressRemainingTime(), -1.0);
  EXPECT_EQ(engine.GetProgressTotalTime(), -1.0);
  EXPECT_EQ(engine.GetProgressBytesGrabbed(), 0);
  EXPECT_EQ(engine.Stop(), S_OK) << "nothing to stop";
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK) << "no destination bound: the group is empty and the scan runs";
  EXPECT_TRUE(engine.IsScanning());
  EXPECT_TRUE(engine.IsGrabbing());
  EXPECT_EQ(engine.StartSingleGrab(), E_ACCESSDENIED);
  const uint64_t before = board.LinesProduced();
  ASSERT_TRUE(Within(100000, [&] { return board.LinesProduced() >= before + 3 * 16; }))
      << "the unit scans frame after frame";
  EXPECT_TRUE(engine.IsScanning()) << "the second start left the running scan alone";
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); })) << "the worker ends after the stop";
  EXPECT_FALSE(board.Scanning()) << "the unit was stopped";
  EXPECT_FALSE(engine.IsGrabbing());
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK) << "a new start after the end";
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
}

TEST_F(ScanEngineScan, TeardownDuringAScanStopsTheUnit) {
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  ASSERT_TRUE(Within(100000, [&] { return board.Scanning(); }));
  engine.Teardown();
  EXPECT_FALSE(engine.IsScanning());
  EXPECT_FALSE(board.Scanning());
  EXPECT_EQ(engine.GetHardwareAccess(), nullptr);
}

// Every byte the worker hands on, in order.
class CollectingJob : public CAcquisitionJob {
 public:
  int Start(BOOL) override { return 1; }
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double*, int) override {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    received.insert(received.end(), p, p + bytes);
    return 1;
  }
  int IsFinished() override { return received.size() >= wanted ? 1 : 0; }
  size_t wanted = 0;
  std::vector<unsigned char> received;
};

TEST_F(ScanEngineScan, ASingleFrameOfTheSpecimenReachesTheJobWhole) {
  CScanWorker worker;
  CollectingJob job;
  job.wanted = 128 * 16;  // one channel, 8 bits
  CEngineRun run;
  run.target = &job;
  run.setup = engine.GetSetup();
  run.parameters = &engine.GetSetup()->RunningSet();
  run.model = engine.GetHardwareModel();
  run.access = engine.GetHardwareAccess();
  run.lock = engine.GetLock();
  {
    yrel::platform::SectionLock hold(*engine.GetLock());
    ASSERT_TRUE(worker.Start(run));
  }
  ASSERT_TRUE(Within(100000, [&] { return !worker.IsRunning(); }));
  EXPECT_EQ(worker.CScanThread::Stop(0), DWORD(TRUE));
  EXPECT_TRUE(worker.IsDataComplete());
  ASSERT_GE(job.received.size(), job.wanted);
  EXPECT_EQ(job.received.size() % 128, 0u) << "whole lines";
  size_t lit = 0;
  for (size_t i = 0; i < job.wanted; ++i) lit += job.received[i] > 0;
  EXPECT_GT(lit, job.wanted / 2) << "the specimen's photons, not an empty buffer";
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
}

}  // namespace
