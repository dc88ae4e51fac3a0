// The acquisition thread against a scripted unit: a unit whose transfer has
// failed delivers no photon any more, so the acquisition stops it and ends,
// and a start after that makes a new acquisition rather than join the one
// that ended; a scan point's window counts only the photons the unit handed
// over after the point was armed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/fcs/FcsSequences.h"
#include "hardware/testing/ScriptedFcsUnit.h"
#include "platform/base/Clock.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/EventObject.h"
#include "platform/base/WaitableObject.h"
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

// Words of 10 ticks each; word i carries a channel-1 photon when i is even
// and a channel-2 photon when i % 4 == 0.
std::vector<uint16_t> PointWords(size_t count, size_t first) {
  std::vector<uint16_t> words(count);
  for (size_t k = 0; k < count; ++k) {
    const size_t i = first + k;
    words[k] = uint16_t(7 | ((i % 2 == 0 ? 0x01 : 0) | (i % 4 == 0 ? 0x02 : 0)) << 8);
  }
  return words;
}

TEST_F(FcsAcquisitionTest, AScanPointCountsOnlyThePhotonsTakenAfterItWasArmed) {
  ASSERT_TRUE(measurement().StartAcquisition(true));
  ASSERT_TRUE(WaitFor([&] { return CallsOf("FCSStartMeasure") == 1u; })) << "the unit started";
  CFcsSequences& sequences = controller->Sequences();
  // Photons of the point before, on both channels in every word, 0.05 s in
  // each buffer: one the acquisition holds already, one still queued when
  // the point is armed.
  const std::vector<uint16_t> before(100000, uint16_t(7 | 0x03 << 8));
  EnterCriticalSection(&controller->MainLock());
  unit->Queue(before);
  const bool taken = WaitFor([&] { return unit->Queued() == 0; });
  unit->Queue(before);
  sequences.ArmWindowForTesting(true, 2, true);
  LeaveCriticalSection(&controller->MainLock());
  ASSERT_TRUE(taken) << "the acquisition took the first buffer";
  // The photons of the point, one 0.01 s buffer at a time.
  HANDLE done = sequences.PointDoneEvent(true);
  size_t first = 0;
  for (int n = 0; n < 40 && WaitForSingleObject(done, 0) != WAIT_OBJECT_0; ++n, first += 20000) {
    unit->Queue(PointWords(20000, first));
    WaitFor([&] { return unit->Queued() == 0 || WaitForSingleObject(done, 0) == WAIT_OBJECT_0; });
  }
  ASSERT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0) << "the point's window closed";
  std::vector<double> data(4, 0.0);
  ASSERT_EQ(sequences.XYZScanData(0, 4, data.data()), 1);
  EXPECT_DOUBLE_EQ(data[0], 2e7 / 20) << "every second word, not every word of the point before";
  ASSERT_EQ(sequences.XYZScanData(1, 4, data.data()), 1);
  EXPECT_DOUBLE_EQ(data[0], 2e7 / 40) << "every fourth word";
}

}  // namespace
}  // namespace yrel::hardware
