#pragma once
// The one table of the simulated instrument's devices on the CAN bus: the
// serial port of the gateway, its nodes and the devices behind each node.
// The gateway builds its models from it and the default database writes its
// rows from it, so the two cannot disagree.
#include <cstdint>
#include <string>
#include <vector>

namespace yrel::instrument {

// The serial port the CAN gateway hangs on, its record name and library.
constexpr int kGatewayPort = 1;
constexpr const char* kGatewayPortName = "COM1";
constexpr const char* kSerialLibraryFile = "V24.DLL";
constexpr long kGatewayBaudRate = 57600;
constexpr int kDigiPotDacs = 36;
// The detectors' high-voltage supplies: output volts per volt of their DAC.
constexpr double kSupplyVoltsPerDacVolt = 125.0;
// The serial port of the FCS unit's piezo stage "StageP".
constexpr int kPiezoStagePort = 9;
constexpr const char* kPiezoStagePortName = "COM9";

struct CanNodeEntry {
  const char* name;     // record of "Ketra Interfaces"
  char letter;          // node address
  const char* version;  // the whole answer line of "Tv"
  const char* summary;
};

enum class CanDeviceKind { Dac, Adc, SpectralRegister, Dio, Status, VideoSwitch, Relay };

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
  // Relays: the relay value of the off position, the settling time after
  // switching on (milliseconds) and the position set at the start ("on",
  // "off" or empty).
  long open = 0, delayMs = 0;
  const char* initial = "";
};

// A switch that drives a servo of Servos() between two values.
struct ServoSwitchEntry {
  const char* name;
  const char* servo;
  long open, close;  // servo values of the on and off positions
  const char* initial;
  const char* summary;
};
const std::vector<ServoSwitchEntry>& ServoSwitches();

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

const std::vector<FocusDriveEntry>& FocusDrives();

// An XY stage controller on a CAN node ("Ketra Stage").
struct StageEntry {
  const char* name;  // "ID Available"
  char node;
  const char* summary;
  double stepSize;  // micrometres per step, both axes
};

const std::vector<StageEntry>& Stages();

// A temperature sensor on a CAN node: "Ct<sub>" (sub-address 8) or
// "Ct<sub>,0" answers its raw value (0-255).
struct TemperatureNodeEntry {
  const char* name;  // "ID Available"
  char node;
  int subAddress;
  long raw;
  const char* summary;
  bool polled = true;  // "Control Manual": read by the update thread; else at every request
};

const std::vector<TemperatureNodeEntry>& TemperatureNodes();

// A numbered parameter in a firmware block of a node, reached through the
// node's register protocol ("AX6" module, "AX0" block, "AX1" number, "Ax"
// value). The firmware keeps its value within its own limits, which may be
// narrower than the database's.
struct FirmwareParameterEntry {
  const char* name;  // "ID Available"
  const char* kind;  // "Firmware Parameter Stativ" or "... Kaltor"
  char node;
  int module;  // sub-bus module ("Control Subaddress"); -1: any (not a database row)
  long block, number;
  long base, digits;  // number base 10 or 16; hexadecimal digits
  long minimum, maximum, defaultValue;  // database limits and default
  long firmwareMinimum, firmwareMaximum;  // of the raw register (hexadecimal: the word)
  bool doubleHex;  // the value travels as high and low hexadecimal halves
  const char* summary;
};

// A servo drive behind a node: it moves towards its target at a set speed
// on the platform clock. "Cs<sub>,0" answers 1 (present), ",1" the value
// reached, ",2" the number of positions; "CS<sub>,<v>" sets the target.
// Stand servos ("ServoF") tell busy and changed through "Sb2" and "Sb4"
// (bit sub - 1); the others through "Cc<sub / 8>,1" and ",2" (bit sub % 8).
struct ServoEntry {
  const char* name;  // "ID Available"
  const char* type;  // "ID Potential": "ServoF", "ServoKQV", "ServoTolmarin"
  char node;
  int subAddress;
  long minimum, maximum, defaultValue;  // values
  double a0, a1;                        // position = value * a1 + a0
  double lower, upper;                  // position limits
  long backlash;                        // "Loose", values
  long maxTimeMs;                       // "Max Positioning Time"
  bool manual;                          // can be moved by hand
  double speed;                         // values per second
  const char* summary;
};

// A filter wheel or turret on a node: "Cr<sub>,0" answers 1, ",1" the
// position (0 while it turns, 200 ms a move), ",2"/",3" the position count;
// "CR<sub>,<p>" turns it; "Sb1" shows the move bits (bit sub - 1).
struct RevolverEntry {
  const char* name;  // "ID Available" of the set
  char node;
  int subAddress;
  long positions, start;
  bool manual;  // can be turned by hand (polled)
  const char* summary;
};

// A filter of a set ("Ketra Filters").
struct FilterEntry {
  const char* set;
  const char* name;  // "ID Potential"
  long position, outputPosition;
  long center, lower, upper;  // nanometres
  double transmission;
  const char* type;  // "Spectral Type"
  const char* code;  // "Kvist Code No"
};

// A shutter or slider on a node: "Cm<sub>,0" answers its kind of motion,
// ",1" its position; "CM<sub>,<p>" moves it at once. A lamp shutter ("FL
// Mode") answers "Ct<sub>" with 1 open, 0 closed and takes "CT<sub>,<v>".
// A main shutter ("Switch") stands on a switch, a filter-wheel shutter on
// a wheel: node and sub-address are not used then.
struct ShutterEntry {
  const char* name;
  const char* kind;     // "Shutter", "Slider", "FL Mode", "Switch", "Filterwheel"
  const char* control;  // node record, switch or wheel name
  char node;
  int subAddress;
  long positions, open, motion, start;
  bool manual;
  const char* summary;
};

// An arc lamp's supply on a node of its own: "Cv1" answers the intensity
// value and "CV1,<v>" sets it, "Ct20" the active level and "CT20,<l>" sets
// it, "Ch20" the burning hours.
struct LampEntry {
  const char* name;  // "ID Available"
  const char* kind;  // "Brivolt2"
  char node;
  long hours;
  bool manual;  // polled by the update thread
  const char* summary;
};

const std::vector<LampEntry>& Lamps();
const std::vector<CanNodeEntry>& CanNodes();
const std::vector<ShutterEntry>& Shutters();
const std::vector<RevolverEntry>& Revolvers();
// The objective revolvers on the nodes, in the same protocol.
const std::vector<RevolverEntry>& ObjectiveRevolvers();
const std::vector<FilterEntry>& Filters();
const std::vector<ServoEntry>& Servos();
const std::vector<FirmwareParameterEntry>& FirmwareParameters();
const std::vector<DetectorEntry>& Detectors();
const std::vector<CanDeviceEntry>& CanDevices();
// The lasers' converters, relays and warning light (part of CanDevices()).
std::vector<CanDeviceEntry> LaserCanDevices();
// The mains relay of the red helium-neon laser that only the database with
// the line choices names (InstrumentDatabase.h); the gateway always models it.
std::vector<CanDeviceEntry> LineChoiceCanDevices();
// The servos of the pinholes' sizes and positions (part of Servos()).
std::vector<ServoEntry> PinholeServos();
// The servos of the FCS unit's two pinholes and its collimator.
std::vector<ServoEntry> FcsServos();
// The spectral detector of the instrument with a spectral scan unit: 32
// outputs behind a grating, output i seeing a band of kSpectralBandNm
// centred (i - 16) bands from the grating's centre wavelength; its supply
// on a DAC of its own. The gateway always models the supply's DAC and the
// grating's servo; only the spectral layout's database names them.
constexpr int kSpectralOutputs = 32;
constexpr double kSpectralBandNm = 10.7;
// The scan unit and the board code of the electronics unit carrying it.
constexpr const char* kSpectralScanUnit = "KQV7 ZOV";
constexpr uint32_t kSpectralBoardCode = 6;
const DetectorEntry& SpectralDetector();
const std::vector<CanDeviceEntry>& SpectralCanDevices();
// The grating servo: its position is the centre wavelength (nm).
const ServoEntry& GratingServo();
// A non-descanned detector's chain on a CAN node of its own: the detector,
// its high-voltage supply on the node's first DAC, the amplifier on the
// second (its gain and offset reference), the integrator and its digital
// register. The configuration tool switches each chain whole, so its names
// are the tool's. The gateway always models the nodes and their devices; the
// default database holds the chains switched off, but for NDD1's, whose
// detector is the transmitted-light detector with its own chain.
struct NddChainEntry {
  DetectorEntry detector;  // with its supply and the supply's DAC
  const char* referenceDac;
  const char* amplifier;
  const char* integrator;
  const char* port;  // the integrator's digital register
  char node;
};
constexpr int kNddSupplySubAddress = 11;
constexpr int kNddReferenceSubAddress = 21;
constexpr int kNddPortSubAddress = 30;
const std::vector<NddChainEntry>& NddChains();
// The chains' nodes that nothing else uses; NDD2 shares the arc lamp
// supply's node "CANL", whose commands it does not overlap.
const std::vector<CanNodeEntry>& NddCanNodes();
// The chains' converters and registers.
const std::vector<CanDeviceEntry>& NddCanDevices();
// The node record's name of a letter (also the chains' nodes), or null.
const CanNodeEntry* CanNodeOf(char letter);

}  // namespace yrel::instrument
