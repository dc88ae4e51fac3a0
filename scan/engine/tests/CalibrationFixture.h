#pragma once
// A calibration worker on the hardware double that answers every apply
// step: the user's frame set applied, the unit idle, the run's parts and a
// wait for the worker's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/scan/RastrionEventTypes.h"
#include "platform/com/Bstr.h"

#include "platform/base/Clock.h"
#include "scan/engine/ErrorMessageList.h"
#include "scan/engine/EventNotifier.h"
#include "scan/engine/ScanWorker.h"
#include "scan/setup/tests/ApplyFixture.h"

class CalibrationEvents : public CEventNotifier {
 public:
  void Notify(int event, int, double) override { events.push_back(event); }
  std::vector<int> events;
};

class CalibrationFixture : public ApplyFixture {
 protected:
  void SetUp() override {
    ApplyFixture::SetUp();
    dsp = server.FindDevice("pDsps", "Dsp1");
    ASSERT_NE(dsp, nullptr);
    dsp->Answer("IsGrabbing", "0").Answer("IsBleaching", "0");
  }
  // Applies the user's set, so the current set holds it.
  void ApplyUserSet() {
    ASSERT_TRUE(setup.ApplyAll());
    DeviceCalls();
    Trace();
  }
  CEngineRun Calibration() {
    CEngineRun run;
    run.setup = &setup;
    run.parameters = &setup.RunningSet();
    run.model = &model;
    run.access = access.get();
    run.shutters = &shutters;
    run.errors = &errors;
    run.lock = &lock;
    return run;
  }
  // The worker's exit code once its thread has ended on its own.
  DWORD WaitForEnd(CScanWorker& worker) {
    while (worker.IsRunning()) Sleep(0);
    return worker.CScanThread::Stop(0);
  }
  // The texts of the error records (warnings left out), oldest first.
  std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    LONG type = 0;
    BSTR text = nullptr;
    while (errors.PopMessage(&type, &text, nullptr) == S_OK) {
      if (type == eErrorTypeError) texts.push_back(yrel::com::BstrToUtf8(text));
      SysFreeString(text);
    }
    return texts;
  }
  CErrorMessageList errors;
  yrel::hardware::testing::FakeDevice* dsp = nullptr;
};
