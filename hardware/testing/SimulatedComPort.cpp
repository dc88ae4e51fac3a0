/*
 * Describes one serial line as a device record and takes a new port through AttachSystem,
 * ReadFieldsData and Init, in that order. The record is local to the call; the port passes to the
 * caller.
 */
#include "hardware/testing/SimulatedComPort.h"

#include "hardware/testing/MapRecord.h"
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::hardware::testing {

std::unique_ptr<CiComport> OpenSimulatedComPort(int line, long baudRate, const std::string& summary) {
  const MapRecord record{{"ID Available", "COM" + std::to_string(line)},
                         {"Status", std::string()},
                         {"Summary", summary},
                         {"Address", std::to_string(line)},
                         {"Software File", std::string(yrel::instrument::kSerialLibraryFile)},
                         {"Baud Rate", baudRate},
                         {"Parity", std::string("N")},
                         {"Byte Size", 8L},
                         {"Stop Bits", 1L},
                         {"Flow Control", std::string("none")},
                         {"TimeOut ms", 0L}};
  auto port = std::make_unique<CiComport>();
  port->AttachSystem(false);
  port->ReadFieldsData(record);
  port->Init();
  return port;
}

}  // namespace yrel::hardware::testing
