#pragma once
// A serial port of the interface registry's kind, opened on one simulated
// serial line as the device tables describe it: "COM<line>", 8 data bits,
// no parity, one stop bit, no flow control. A port still open on the line
// closes it when it goes, so it goes first.
#include <memory>
#include <string>

#include "hardware/interfaces/SerialPort.h"

namespace yrel::hardware::testing {

std::unique_ptr<CiComport> OpenSimulatedComPort(int line, long baudRate, const std::string& summary);

}  // namespace yrel::hardware::testing
