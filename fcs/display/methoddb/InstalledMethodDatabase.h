#pragma once
// The FCS method database as the simulated instrument's installation leaves
// it: the demonstration methods, beam paths and carriers the display server
// carries, and beside them what the installation adds for this instrument:
// the beam path "514 Ch1/Ch2", whose dichroic splitter sends the light to
// both detectors (so both channels' pinholes can be adjusted), not adjusted
// yet; the method "Autocorrelation Ch1/Ch2" that measures on it; and the
// carrier "Chamber slide 8" (2 x 4 chambers, 9 mm apart), not oriented yet.
// Every method is stamped as modified at the installation.
#include "platform/base/WinTypes.h"

inline constexpr char kInstalledBeamPath[] = "514 Ch1/Ch2";
inline constexpr char kInstalledCarrier[] = "Chamber slide 8";
inline constexpr char kInstalledMethod[] = "Autocorrelation Ch1/Ch2";

// Writes the installed database to the path (its folders made) when no file
// is there; a file that is there is kept. Completed beside the target, which
// appears only when whole. FALSE after a report when it cannot be written.
BOOL WriteInstalledMethodDatabase(const char* path);
