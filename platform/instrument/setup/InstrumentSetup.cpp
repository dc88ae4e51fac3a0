// Writes the simulated instrument's configuration database and program file
// into a program folder and points the hardware server's database path at it.
#include <cstdio>
#include <string>

#include "platform/instrument/install/InstrumentInstall.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  if (!yrel::instrument::InstallSimulatedInstrument(argv[1])) {
    std::fprintf(stderr, "cannot install the simulated instrument into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
