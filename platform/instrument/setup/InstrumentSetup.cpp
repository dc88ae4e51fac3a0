// Writes the simulated instrument's configuration database and program file
// into a program folder, points the hardware server's database path at it and
// makes the folder boot the instrument on line.
#include <cstdio>
#include <string>

#include "platform/instrument/install/InstrumentInstall.h"

int main(int argc, char** argv) {
  // --light-manager the default one on a stand with a light manager,
  // --spectral the default one with a spectral scan unit,
  // --line-choices the default one with a switchable and a tunable line.
  using yrel::instrument::DatabaseLayout;
  DatabaseLayout layout = DatabaseLayout::kHardwareDefault;
  const std::string option = argc == 3 ? argv[1] : "";
  if (option == "--light-manager") layout = DatabaseLayout::kLightManagerStand;
  if (option == "--spectral") layout = DatabaseLayout::kSpectralDetector;
  if (option == "--line-choices") layout = DatabaseLayout::kLineChoices;
  if (argc != 2 && !(argc == 3 && layout != DatabaseLayout::kHardwareDefault)) {
    std::fprintf(stderr, "usage: %s [--light-manager | --spectral | --line-choices] <program folder>\n",
                 argv[0]);
    return 2;
  }
  const char* folder = argv[argc - 1];
  if (!yrel::instrument::InstallSimulatedInstrument(folder, layout) ||
      !yrel::instrument::PrepareProgramFolder(folder)) {
    std::fprintf(stderr, "cannot install the simulated instrument into %s\n", folder);
    return 1;
  }
  return 0;
}
