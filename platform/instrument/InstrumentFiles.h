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

// The scanners' calibration in the folder `binFolder`: an empty calibration
// log ("KF_LOG.bin") and the frequency responses of the X and Y axes
// ("FRGAX.BIN", "FRGAY.BIN"), a galvanometer's falling amplitude and
// lagging phase up to 20 kHz. False when a file cannot be written.
bool WriteDefaultScannerCalibration(const std::string& binFolder);

// The light devices' files in the program folder's "bin": the collimators'
// base data "collim.bin" for the default objectives, a position file per
// pinhole ("PH1.pos" to "PH4.pos") and the measured curve "Line488.cal" of
// the 488 nm line. False when one cannot be written.
bool WriteDefaultLightFiles(const std::string& programFolder);

}  // namespace yrel::instrument
