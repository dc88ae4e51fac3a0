#pragma once
// Installs the simulated instrument into a program folder: its configuration
// database and program file, and the hardware server's database path in the
// registry pointing at them.
#include <string>

namespace yrel::instrument {

// The configuration database written (each the one layout that the hardware
// server boots from and the configuration tool edits): the default, the same
// on a stand with a light manager, the default with a spectral scan unit
// (the spectral detector in the first detector's place), or the default
// whose laser lines offer choices (a switchable 543/633 nm channel at 633 nm
// and a tunable 561 nm line of 540-600 nm).
enum class DatabaseLayout { kHardwareDefault, kLightManagerStand, kSpectralDetector, kLineChoices };

// The lasers' exit time in the registry, in the form a laser writes it at
// exit ("%d.%m.%Y %H %M", local time), as of now unless an exit is recorded
// already: a laser found running at boot (the argon laser is) counts its
// hours from it and reports it when missing. Part of the installation;
// false when the registry cannot be written.
bool WriteFirstLaserExitTime();

// False when a file or the registry value cannot be written.
bool InstallSimulatedInstrument(const std::string& programFolder,
                                DatabaseLayout layout = DatabaseLayout::kHardwareDefault);

// Makes the folder a program folder of the simulated instrument as an
// installation would: the stand's slider pair is given as simulated objects
// (the stand has no hand to move them, and the hardware server moves a pair
// only when simulated), and the program's next start without a mode switch
// boots the instrument on line unless a boot mode was chosen already. False
// when the database or the registry cannot be written.
bool PrepareProgramFolder(const std::string& programFolder);

}  // namespace yrel::instrument
