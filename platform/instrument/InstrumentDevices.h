#pragma once
// The one table of the simulated instrument's devices on the CAN bus: the
// serial port of the gateway, its nodes and the devices behind each node.
// The gateway builds its models from it and the default database writes its
// rows from it, so the two cannot disagree.
#include <string>
#include <vector>

namespace yrel::instrument {

// The serial port the CAN gateway hangs on, its record name and library.
constexpr int kGatewayPort = 1;
constexpr const char* kGatewayPortName = "COM1";
constexpr const char* kSerialLibraryFile = "V24.DLL";
constexpr long kGatewayBaudRate = 57600;

struct CanNodeEntry {
  const char* name;     // record of "Ketra Interfaces"
  char letter;          // node address
  const char* version;  // the whole answer line of "Tv"
  const char* summary;
};

enum class CanDeviceKind { Dac, Adc, SpectralRegister, Dio, Status, VideoSwitch };

struct CanDeviceEntry {
  const char* name;  // "ID Available"
  CanDeviceKind kind;
  char node;
  int subAddress;
  const char* summary;
  // Converters: bits, reference and start voltage (volts), ranges.
  int resolution = 0;
  double reference = 0, voltage = 0, minVoltage = 0, maxVoltage = 0;
  long minInput = 0, maxInput = 0;
  long start = 0;  // the register's power-on value
};

const std::vector<CanNodeEntry>& CanNodes();
const std::vector<CanDeviceEntry>& CanDevices();
// The node record's name of a letter, or null.
const CanNodeEntry* CanNodeOf(char letter);

}  // namespace yrel::instrument
