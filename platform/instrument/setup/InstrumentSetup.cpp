// Writes the simulated instrument's configuration database and program file
// into a program folder and points the hardware server's database path at it.
#include <cstdio>
#include <string>

#include "platform/instrument/install/InstrumentInstall.h"

int main(int argc, char** argv) {
  // --release3 writes the configuration tool's release-3 database.
  const bool release3 = argc == 3 && std::string(argv[1]) == "--release3";
  if (argc != 2 && !release3) {
    std::fprintf(stderr, "usage: %s [--release3] <program folder>\n", argv[0]);
    return 2;
  }
  const char* folder = argv[argc - 1];
  using yrel::instrument::DatabaseLayout;
  if (!yrel::instrument::InstallSimulatedInstrument(folder,
                                                    release3 ? DatabaseLayout::kRelease3 : DatabaseLayout::kHardwareDefault)) {
    std::fprintf(stderr, "cannot install the simulated instrument into %s\n", folder);
    return 1;
  }
  return 0;
}
