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
constexpr int kDigiPotDacs = 36;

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

// A point detector and the high-voltage supply on its DAC.
struct DetectorEntry {
  const char* name;     // "ID Available" of the detector
  const char* kind;     // "PMT Side On", "Diode"
  const char* type;     // "Detector Type"
  const char* supply;   // its supply's name
  const char* dac;      // the supply's DAC
  const char* summary;
  long inputChannel;
  double minVoltage, maxVoltage;  // volts
  double alpha, calibrationGain;  // gain = (volts / calibration gain) ^ alpha
  double bandwidth;               // nanometres
};

// A focus drive on a CAN node (its commands carry no sub-address).
struct FocusDriveEntry {
  const char* name;  // "ID Available"
  const char* kind;  // "Focus", "Focus ZM" ...
  char node;
  const char* summary;
  double stepSize;  // micrometres per step; the sign is the direction
  double speed, minSpeed;  // micrometres per second
};

const std::vector<CanNodeEntry>& CanNodes();
const std::vector<FocusDriveEntry>& FocusDrives();
const std::vector<DetectorEntry>& Detectors();
const std::vector<CanDeviceEntry>& CanDevices();
// The node record's name of a letter, or null.
const CanNodeEntry* CanNodeOf(char letter);

}  // namespace yrel::instrument
