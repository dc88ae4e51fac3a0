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

// The light devices' files in the program folder's "bin": the collimators'
// base data "collim.bin" for the default objectives, a position file per
// pinhole ("PH1.pos" to "PH4.pos") and the measured curve "Line488.cal" of
// the 488 nm line. False when one cannot be written.
bool WriteDefaultLightFiles(const std::string& programFolder);

}  // namespace yrel::instrument
