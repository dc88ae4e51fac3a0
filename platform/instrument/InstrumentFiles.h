#pragma once
// The data files of the simulated instrument the build puts into the
// program folder beside its database.
#include <string>

namespace yrel::instrument {

// Relative to the program folder.
constexpr const char* kDigiPotTableFile = "bin\\DigiPotTable.bin";

// The DigiPot table of the spectral detector: rows at 1, 2, 4 and 8
// microseconds with the 36 DACs' settings. False when it cannot be written.
bool WriteDefaultDigiPotTable(const std::string& posixPath);

}  // namespace yrel::instrument
