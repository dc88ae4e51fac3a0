// Writes the installed FCS method database into a program folder (kept when
// one is there).
#include <cstdio>
#include <string>

#include "fcs/display/methoddb/InstalledMethodDatabase.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/METHODS/Methods.mdb";
  if (!WriteInstalledMethodDatabase(path.c_str())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
