#pragma once
// The default hardware configuration database: the simulated instrument (one
// electronics unit behind its SCSI link, a CAN gateway, detectors, lasers and
// scanners) in the configuration tool's layout, with the views the hardware
// server boots from. The build writes it, with the unit's program file, into
// the program folder; the configuration tool edits it.
#include <string>
#include <utility>
#include <vector>

#include "platform/instrument/DefaultTable.h"

namespace yrel::instrument {

// Relative to the program folder.
constexpr const char* kDefaultDatabase = "Database\\KetraHardware.mdb";
constexpr const char* kDefaultProgramFile = "bin\\YrelDsp.out";

// The stand of the default database, and one with the stand's light manager
// (reached on node "CANH").
constexpr const char* kDefaultStand = "Ulvi";
constexpr const char* kLightManagerStand = "UlviktonKasp";

// The SCSI link's record, named as the configuration tool names it.
constexpr const char* kElectronicsLink = "HCS1";

// The instrument's device tables as the hardware server reads them (the
// views' columns and rows); the options as for the database below.
std::vector<DefaultTable> DefaultTables(const std::string& programFile, const std::string& stand = kDefaultStand,
                                        bool spectral = false, bool lineChoices = false);
// The "Ketra" views of the default database, name and text.
std::vector<std::pair<std::string, std::string>> DefaultHardwareViews();

// Writes a new database at posixPath (replacing one that is there); the
// electronics unit's record names programFile, the system record the stand.
// False when it cannot be made.
// `spectral`: the scan unit carries the spectral detector (InstrumentDevices.h).
// `lineChoices`: the laser lines offer choices: the helium-neon channel
// switches between 543 nm and its present 633 nm (a red helium-neon laser
// of its own), and a tunable laser's line (561 nm, tunable 540-600 nm) has
// a fourth channel (LightDeviceRows.h).
bool WriteDefaultHardwareDatabase(const std::string& posixPath, const std::string& programFile,
                                  const std::string& stand = kDefaultStand, bool spectral = false,
                                  bool lineChoices = false);

// Writes the program image the simulated unit accepts; `spectral`: for the
// electronics unit of a spectral scan unit.
bool WriteDefaultProgramFile(const std::string& posixPath, bool spectral = false);

}  // namespace yrel::instrument
