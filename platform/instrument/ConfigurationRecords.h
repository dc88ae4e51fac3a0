#pragma once
// The configuration tool's layout of the installed database: the one-record
// tables "System Versions" and "Available Systems", the device tables of the
// families "Available", "Potential" and "Calibration" with the catalogues the
// tool chooses from, and the records of the options the tool switches (the
// devices the simulated instrument lacks, the non-descanned detectors, the
// tunable lasers ...). The default database writes the instrument's own
// devices over them (StoredLayout.h).
namespace yrel::instrument {

// The tables and their records, in the engine's SQL; "%PROGRAM%" stands for
// the electronics unit's program file.
const char* ConfigurationScript();

}  // namespace yrel::instrument
