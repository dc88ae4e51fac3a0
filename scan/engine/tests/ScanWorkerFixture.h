#pragma once
// The scan worker on the hardware server double: a one-track frame set on
// the set-up, a recording job, and helpers to queue buffers and wait for
// the worker's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interfaces/scan/RastrionEventTypes.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/Clock.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/engine/ScanWorker.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanSetup.h"


// Records what the worker hands it; finished after `finishAfter` buffers.
class RecordingJob : public CAcquisitionJob {
 public:
  int Start(BOOL continuous) override {
    started = true;
    startedContinuous = continuous;
    return 1;
  }
  int Stop() override {
    stopped = true;
    return 1;
  }
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double* times, int count) override {
    if (onBuffer) onBuffer();
    stamps.insert(stamps.end(), times, times + count);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    buffers.push_back(std::vector<unsigned char>(p, p + bytes));
    return 1;
  }
  int IsFinished() override { return finishAfter > 0 && int(buffers.size()) >= finishAfter; }
  // Every buffer is one frame; with planes set, frames make volumes, each a time point.
  int GetProgressY() override { return 0; }
  int GetProgressZ() override { return planes > 0 ? int(buffers.size()) % planes : 0; }
  int GetProgressTime() override { return planes > 0 ? int(buffers.size()) / planes : 0; }
  // With tracks set, frames go to the acquired tracks in turn.
  int GetProgressTrack() override { return tracks > 0 ? int(buffers.size()) % tracks : 0; }
  void AddTiming(double seconds) override { timings.push_back(seconds); }

  // Back to a fresh job for the next run.
  void Reset() {
    finishAfter = planes = tracks = 0;
    onBuffer = nullptr;
    timings.clear();
    started = stopped = false;
    startedContinuous = -1;
    buffers.clear();
    stamps.clear();
  }

  int finishAfter = 0;
  int planes = 0;
  int tracks = 0;
  std::function<void()> onBuffer;
  std::vector<double> timings;
  bool started = false, stopped = false;
  BOOL startedContinuous = -1;
  std::vector<std::vector<unsigned char>> buffers;
  std::vector<double> stamps;  // every buffer's time stamps, in order
};

class ScanWorkerTest : public AccessTest {
 protected:
  ScanWorkerTest() { InitializeCriticalSection(&lock); }
  ~ScanWorkerTest() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    AccessTest::SetUp();
    ASSERT_TRUE(shutters.Attach(&setup.RunningSet(), access.get(), &model, &lock));
    ASSERT_EQ(setup.Initialize(access.get(), &model, &lock, &shutters), S_OK);
    // The requested set holds the instrument's tracks; the hardware is taken to hold it.
    CScanParameterSet& set = setup.EditSet();
    set.SetScanDimensionX(4);
    set.SetScanDimensionY(2);
    set.SetScanZoomX(1.0);
    set.SetScanScanMode(eScanModeFrame);
    set.SetTrackAcquire(0, 1);
    set.SetDetectorAcquire(0, 0, 1);
    ASSERT_EQ(setup.RunningSet().CopyFrom(&set), 0);
    dsp = server.FindDevice("pDsps", "Dsp1");
    ASSERT_NE(dsp, nullptr);
    dsp->Answer("IsGrabbing", "0").Answer("IsBleaching", "0");
    // The end of a run's hold sends the requested tracks' laser lines.
    server.FindDevice("pLaserLines", "")->Answer("bSetPowerPercWithIncr", "1").Answer("bEnableAOM", "1");
    DeviceCalls();
  }
  CEngineRun Run(BOOL continuous) {
    // What the test set on the hardware is what the user asked for, so the
    // end of the run's hold has nothing left to send.
    EXPECT_EQ(setup.EditSet().CopyFrom(&setup.RunningSet()), 0);
    CEngineRun run;
    run.continuous = continuous;
    run.target = &job;
    run.setup = &setup;
    run.parameters = &setup.RunningSet();
    run.model = &model;
    run.access = access.get();
    run.lock = &lock;
    return run;
  }
  void Queue(int count) {
    for (int i = 0; i < count; ++i) server.grabBuffers.push_back(std::vector<unsigned char>(8, (unsigned char)(i + 1)));
  }
  // The worker's exit code once its thread has ended on its own.
  DWORD WaitForEnd(CScanWorker& worker) {
    while (worker.IsRunning()) Sleep(0);
    return worker.CScanThread::Stop(0);
  }
  int Count(const std::vector<std::string>& calls, const std::string& call) {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
  CRITICAL_SECTION lock;
  CLaserShutterControl shutters;
  CScanSetup setup;
  RecordingJob job;
  yrel::hardware::testing::FakeDevice* dsp = nullptr;
};
