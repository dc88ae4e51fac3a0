#pragma once
// The light devices booted from the default database on the simulated
// instrument: the CAN bus, the electronics unit, the RF driver on its
// serial port, then the converters, switches, lasers, blanking devices,
// attenuator channels, RF drivers and the laser lines in the boot's order,
// every collection reachable through the system object. Timed code runs on
// the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hardware/core/BootCollection.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/light/LaserLines.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/StandInRevolver.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/RfDriver.h"
#include "platform/instrument/SimulatedBoard.h"

namespace yrel::hardware::testing {

class LightBootFixture : public CanBusFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class F>
  auto Call(F f) {
    return RunWithClock(clock_, std::move(f)).first;
  }
  // The electronics unit's commands of one kind since the last ClearLog,
  // each as its parameters.
  std::vector<std::vector<long>> Sent(int id);
  void ClearLog();
  CLaserLines& Lines();
  // The system hands out a reference of its own: the pointer takes it over.
  CComPtr<IDispatch> CollectionDispatch(const std::string& table) {
    CComPtr<IDispatch> dispatch;
    dispatch.Attach(system_->GetCollectionDispatch(table));
    return dispatch;
  }

  // Changes rows of the database before the boot (bound values only).
  void Execute(const std::string& sql, const std::vector<std::string>& values = {});
  // Boots the collections; SetUp calls it unless deferred.
  void Boot();
  bool deferBoot_ = false;
  bool keepCurves_ = false;
  // The revolver's objectives, as the default database holds them; the
  // third (40x/1.3 oil) is in the beam.
  std::vector<StandInRevolver::Objective> objectives_{{10, 0.3, 1.0, "440320"},
                                                      {20, 0.5, 1.0, "440640"},
                                                      {40, 1.3, 1.518, "440762"},
                                                      {63, 1.4, 1.518, "440782", 0}};

  platform::ManualClock clock_;
  std::string path_;
  std::shared_ptr<instrument::RfDriver> rf_;
  CComObject<CHardwareSystem>* system_ = nullptr;
};

}  // namespace yrel::hardware::testing
