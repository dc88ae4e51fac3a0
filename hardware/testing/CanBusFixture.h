#pragma once
// The simulated CAN bus for device tests: the gateway and the serial lines
// at power-on, the gateway's serial port and every node of the instrument's
// device table in the interface registry, connected and with the line log
// cleared; errors recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardware/testing/ErrorRecorder.h"
#include "platform/instrument/CanGateway.h"

namespace yrel::hardware::testing {

class CanBusFixture : public ::testing::Test {
 protected:
  CanBusFixture();
  ~CanBusFixture() override;
  yrel::instrument::CanGateway& gateway() { return yrel::instrument::CanGateway::Instance(); }
  // The texts sent since the last call (or the set-up), without their
  // carriage returns; the log is cleared.
  std::vector<std::string> TakeSent();
  ErrorRecorder errors;
};

}  // namespace yrel::hardware::testing
