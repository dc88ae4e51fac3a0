#pragma once
// The laser kinds and the command class of each, in one table.
#include <memory>

#include "hardware/light/CmdLaser.h"

namespace yrel::hardware {

// The command object of a laser kind (its "Kind" string number), made with
// the laser's simulated flag; null for a kind that is not a laser.
std::unique_ptr<CCmdLaser> MakeLaserCommand(long kind, bool simulated);
bool IsLaserKind(long kind);

}  // namespace yrel::hardware
