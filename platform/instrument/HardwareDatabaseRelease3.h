#pragma once
// The simulated instrument's hardware configuration database in the
// release-3 layout: one-record tables "System Versions" and "Available
// Systems", device tables of the families "Available", "Potential" and
// "Calibration" made from one schema script, and the "Ketra" views the
// hardware server reads stored as queries over them.
#include <string>
#include <utility>
#include <vector>

namespace yrel::instrument {

// The tables and their rows, in the engine's SQL; "%PROGRAM%" stands for
// the electronics unit's program file.
const char* Release3Script();
// The stored "Ketra" queries: name and text.
const std::vector<std::pair<std::string, std::string>>& Release3Queries();

// Writes a new release-3 database at posixPath beside it and renames it
// over the target; false (and the old file kept) when it cannot be made.
bool WriteRelease3HardwareDatabase(const std::string& posixPath, const std::string& programFile);

}  // namespace yrel::instrument
