// The acquisition thread against a scripted unit: a unit whose transfer has
// failed delivers no photon any more, so the acquisition stops it and ends,
// and a start after that makes a new acquisition rather than join the one
// that ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/testing/ScriptedFcsUnit.h"
#include "platform/base/Clock.h"
#include "platform/com/Apartment.h"

namespace yrel::hardware {
namespace {

using testing::ScriptedFcsUnit;

class FcsAcquisitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CComObject<CFcsController>::CreateInstance(&controller), S_OK);
    controller->AddRef();
    unit = ScriptedFcsUnit::Make();
    controller->Devices().SetUnitSource([u = unit](IYrelDsp** out) {
      return u->QueryInterface(IID_IYrelDsp, reinterpret_cast<void**>(out));
    });
    // The detectors are on already: no wait for them to come up.
    measurement().SetDetectorsOn(true);
  }
  void TearDown() override {
    unit->SetTransferFailure(false);
    controller->Shutdown();
    controller->Release();
    unit.Release();
    CoUninitialize();
  }
  CFcsMeasurement& measurement() { return controller->Measurement(); }
  size_t CallsOf(const std::string& name) {
    const std::vector<std::string> calls = unit->Calls();
    return size_t(std::count(calls.begin(), calls.end(), name));
  }
  static bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < end) Sleep(5);
    return condition();
  }

  CComObject<CFcsController>* controller = nullptr;
  CComPtr<ScriptedFcsUnit> unit;
};

TEST_F(FcsAcquisitionTest, AFailedTransferEndsTheAcquisitionAndTheNextStartMakesANewOne) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(measurement().StartAcquisition(true));
    ASSERT_TRUE(WaitFor([&] { return CallsOf("FCSStartMeasure") == size_t(round + 1); })) << "the unit started";
    EXPECT_FALSE(measurement().AcquisitionEnded());
    unit->SetTransferFailure(true);
    ASSERT_TRUE(WaitFor([&] { return !measurement().AcquisitionRunning(); }))
        << "the acquisition still waits on a unit whose transfer failed";
    EXPECT_TRUE(measurement().AcquisitionEnded());
    EXPECT_EQ(CallsOf("FCSStopMeasure"), size_t(round + 1)) << "the unit was stopped";
    unit->SetTransferFailure(false);
  }
}

}  // namespace
}  // namespace yrel::hardware
