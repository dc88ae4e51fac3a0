#pragma once
// The commands of the serially controlled camera of the digital frame
// grabber: its binning modes (1, 2, 4, 8 with the residual factors the
// board bins further), its exposure counts and their commands, and the
// exposure times the dialog offers.
#include <string>
#include <vector>

namespace hamamatsu {

constexpr int kExposureCount = 28;
// Seconds; the index is clamped into the table.
double ExposureTime(int index);

struct BinningMode {
  int mode;                    // 1, 2, 4 or 8
  int residualX, residualY;    // the factors left to the board
};
BinningMode ModeOf(int binningX, int binningY);
// The command that sets the mode ("SMD N\r", "SMD S\rSPX 2\r", ...).
const char* ModeCommand(int mode);

// The commands that set an exposure of t seconds in a mode, in order.
std::vector<std::string> ExposureCommands(double seconds, int mode, bool structuredIllumination);

}  // namespace hamamatsu
