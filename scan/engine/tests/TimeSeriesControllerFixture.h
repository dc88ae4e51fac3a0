#pragma once
// The time-series controller on the hardware server double and the manual
// clock: a one-track frame set with time stages, the set-up, the laser
// shutter control and an unattached hardware event thread whose
// notifications a recording parent keeps. Begin and OnTimePoint run on a
// helper thread while the test moves the clock.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "interfaces/scan/RastrionEventTypes.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/Clock.h"
#include "scan/engine/HardwareEventThread.h"
#include "scan/engine/TimeSeriesController.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanSetup.h"

// Keeps every notification that reaches it.
class RecordingNotifier : public CEventNotifier {
 public:
  struct Note {
    int event, property;
    double value;
  };
  void Notify(int eventNumber, int propertyNumber, double value) override {
    std::lock_guard<std::mutex> hold(mutex);
    notes.push_back({eventNumber, propertyNumber, value});
  }
  std::vector<Note> Take() {
    std::lock_guard<std::mutex> hold(mutex);
    std::vector<Note> out;
    out.swap(notes);
    return out;
  }
  std::mutex mutex;
  std::vector<Note> notes;
};

class TimeSeriesTest : public AccessTest {
 protected:
  TimeSeriesTest() { InitializeCriticalSection(&lock); }
  ~TimeSeriesTest() override {
    controller.reset();
    DeleteCriticalSection(&lock);
  }
  void SetUp() override {
    AccessTest::SetUp();
    ASSERT_TRUE(shutters.Attach(&setup.RunningSet(), access.get(), &model, &lock));
    ASSERT_EQ(setup.Initialize(access.get(), &model, &lock, &shutters), S_OK);
    events.Notifier().SetParent(&notes);
    dsp = server.FindDevice("pDsps", "Dsp1");
    ASSERT_NE(dsp, nullptr);
    dsp->Answer("IsGrabbing", "0").Answer("IsBleaching", "0");
    // The defaults of a requested set, not the unknown state the hardware starts in.
    ASSERT_EQ(Set().CopyFrom(&setup.EditSet()), 0);
    CScanParameterSet& s = Set();
    s.SetScanScanMode(eScanModeFrame);
    s.SetTrackAcquire(0, 1);
    s.SetDetectorAcquire(0, 0, 1);
    s.SetScanTimeSeries(1);
    s.SetTimeSeriesStartEvent(eTimeSeriesNone);
    ASSERT_TRUE(s.SetTimeStageCount(2, false));
    s.SetTimeStageUsed(0, 1);
    s.SetTimeStageEndEvent(0, eTimeSeriesNone);
    s.SetTimeStageTimeInterval(0, 0.0);
    s.SetTimeStageUsed(1, 0);
    controller = std::make_unique<CTimeSeriesController>();
    controller->SetLocalTimeSource([this] { return startDate + double(clock_.Now()) / 86400000.0; });
  }
  CScanParameterSet& Set() { return setup.RunningSet(); }
  // The engine paces the series (a stack on the focus) or the unit does (one-track frames).
  void SoftwareTimed() { Set().SetScanScanMode(eScanModeStackFocus); }
  // Attaches and prepares on the set as it stands; the edit set follows it.
  void Prepare() {
    ASSERT_EQ(setup.EditSet().CopyFrom(&Set()), 0);
    ASSERT_TRUE(controller->Attach(&Set(), &setup, &model, access.get(), &shutters, &events, nullptr, &lock));
    ASSERT_TRUE(controller->Prepare());
    DeviceCalls();
  }
  template <typename F>
  std::future<BOOL> OnHelper(F f) {
    return std::async(std::launch::async, f);
  }
  static bool Done(std::future<BOOL>& f) { return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }
  // Waits (real time) until the helper has answered, true, or enough
  // threads wait on the clock, false.
  bool Settle(std::future<BOOL>& f, size_t waiters) {
    for (int i = 0; i < 1000; ++i) {
      if (Done(f)) return true;
      if (clock_.WaitForTimedWaiters(waiters, std::chrono::milliseconds(10))) return Done(f);
    }
    return Done(f);
  }
  // Moves the clock in steps until the helper has answered or the time is up;
  // the milliseconds it took.
  uint64_t RunUntilDone(std::future<BOOL>& f, uint64_t stepMs, uint64_t limitMs, size_t waiters = 2) {
    uint64_t passed = 0;
    while (passed < limitMs && !Settle(f, waiters)) {
      clock_.Advance(stepMs);
      passed += stepMs;
    }
    return passed;
  }
  // Lets the controller's thread take one more pass.
  void Pass(uint64_t ms = CTimeSeriesController::kThreadPollMs, size_t waiters = 1) {
    ASSERT_TRUE(clock_.WaitForTimedWaiters(waiters, std::chrono::seconds(5)));
    clock_.Advance(ms);
    // The thread may end in this pass.
    while (controller->IsRunning() && !clock_.WaitForTimedWaiters(waiters, std::chrono::milliseconds(10))) {
    }
  }
  // The device calls since the last look without the status polls.
  std::vector<std::string> Commands() {
    std::vector<std::string> out;
    for (const std::string& call : DeviceCalls())
      if (call.find(".Is") == std::string::npos && call.find("GetDsp") == std::string::npos) out.push_back(call);
    return out;
  }
  int State() { return events.GetScanState(); }
  std::vector<std::string> SoftwareEvents() {
    std::vector<std::string> out;
    for (const std::string& call : DeviceCalls())
      if (call.rfind("Dsp1.SetSoftwareEvent(", 0) == 0) out.push_back(call.substr(5));
    return out;
  }
  void AddBleach(double focusOffset, int startIndex) {
    CScanParameterSet& s = Set();
    ASSERT_TRUE(s.SetBleachCount(1, false));
    const unsigned char bits[16] = {0xff, 0xff, 0xff, 0xff};
    ASSERT_TRUE(s.SetBleachRoiMask(0, bits, sizeof bits, 0, 0, 4, 4));
    s.SetBleachStartEvent(0, eTimeSeriesNumber);
    s.SetBleachStartNumber(0, startIndex);
    s.SetBleachPositionZ(0, focusOffset);
    s.SetBleachTriggerOut(0, 3);
    s.SetTimeStageBleachIndex(0, 0);
  }

  double startDate = 46000.25;  // 6 a.m. on a day in 2025
  CRITICAL_SECTION lock;
  CLaserShutterControl shutters;
  CScanSetup setup;
  CHardwareEventThread events;
  RecordingNotifier notes;
  std::unique_ptr<CTimeSeriesController> controller;
  yrel::hardware::testing::FakeDevice* dsp = nullptr;
};
