// The simulated instrument's files of the light devices.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/AtomicFile.h"
#include "platform/instrument/InstrumentFiles.h"

namespace yrel::instrument {

bool WriteDefaultLightFiles(const std::string& programFolder) {
  const std::string bin = programFolder + "/bin/";
  std::error_code error;
  std::filesystem::create_directories(bin, error);
  // Collimator position and pinhole Z (mm) at three reference lines per objective.
  std::string collim;
  const struct {
    const char* id;
    double shift;  // mm of the collimator per 100 nm
  } objectives[] = {{"440320", 0.2}, {"440640", 0.3}, {"440762", 0.5}, {"440782", 0.6}};
  for (const auto& o : objectives) {
    char section[256];
    std::snprintf(section, sizeof section, "[%s]\n450 %.3f %.3f\n550 0.000 0.000\n650 %.3f %.3f\n\n", o.id, -o.shift,
                  0.01, o.shift, -0.01);
    collim += section;
  }
  bool ok = yrel::platform::WriteFileAtomically(bin + "collim.bin", collim);
  // The pinholes centred for each position of the one beam splitter turret,
  // which is the main and both secondary splitters (its key 111 x the position).
  for (int pinhole = 1; pinhole <= 4; ++pinhole) {
    std::string lines;
    for (int position = 1; position <= 4; ++position) {
      char line[64];
      std::snprintf(line, sizeof line, "%d %d %d %d\n", 111 * position, 2040 + position, 2050 - position, 2048);
      lines += line;
    }
    ok = yrel::platform::WriteFileAtomically(bin + "PH" + std::to_string(pinhole) + ".pos", lines) && ok;
  }
  // A slightly bent response of the 488 nm line: volts against percent.
  const std::string curve =
      "Calibration Data from: 01.01.2026 00:00:00 \nlinear\n5\n0.000000, 0.000000\n2.000000, 12.000000\n"
      "5.000000, 45.000000\n8.000000, 82.000000\n10.000000, 100.000000\n\n";
  return yrel::platform::WriteFileAtomically(bin + "Line488.cal", curve) && ok;
}

}  // namespace yrel::instrument
