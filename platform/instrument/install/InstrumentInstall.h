#pragma once
// Installs the simulated instrument into a program folder: its configuration
// database and program file, and the hardware server's database path in the
// registry pointing at them.
#include <string>

namespace yrel::instrument {

// False when a file or the registry value cannot be written.
bool InstallSimulatedInstrument(const std::string& programFolder);

}  // namespace yrel::instrument
