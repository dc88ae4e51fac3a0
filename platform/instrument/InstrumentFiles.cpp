/*
 * Builds small calibration files as text in memory with CRLF line ends and writes each through
 * WriteFileAtomically. Folder creation errors are not looked at, so the result of the write alone
 * decides success.
 */
#include "platform/instrument/InstrumentFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/base/AtomicFile.h"
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {

bool WriteDefaultDigiPotTable(const std::string& posixPath) {
  std::string text;
  for (int row = 0; row < 4; ++row) {
    text += std::to_string(1 << row) + ",0\r\n";
    // The setting repeats after eight DACs and rises by 4 per row: row 1, DAC 9 gives 100 + 4 + 1
    // = 105.
    for (int dac = 0; dac < kDigiPotDacs; ++dac) text += std::to_string(100 + 4 * row + dac % 8) + "\r\n";
  }
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(posixPath).parent_path(), error);
  return yrel::platform::WriteFileAtomically(posixPath, text.data(), text.size());
}

bool WriteDefaultScannerCalibration(const std::string& binFolder) {
  std::error_code error;
  std::filesystem::create_directories(binFolder, error);
  const std::string log = "00\r\n00\r\n";
  if (!yrel::platform::WriteFileAtomically(binFolder + "/KF_LOG.bin", log.data(), log.size())) return false;
  for (const char* axis : {"X", "Y"}) {
    const double corner = axis[0] == 'X' ? 6000.0 : 2500.0;  // the slow axis is the heavier mirror
    std::string text = "41\r\n";
    // 41 points from 0 to 20000 in steps of 500, matching the count line above. At the corner the
    // ratio is 1, so X at i = 12 gives 0.707107 and -45 degrees.
    for (int i = 0; i <= 40; ++i) {
      const double f = 500.0 * i, ratio = f / corner;
      char line[96];
      std::snprintf(line, sizeof line, "%f\r\n%f\r\n%f\r\n", f, 1.0 / std::sqrt(1.0 + ratio * ratio),
                    -std::atan(ratio) * 57.29577951308232);
      text += line;
    }
    if (!yrel::platform::WriteFileAtomically(binFolder + "/FRGA" + axis + ".BIN", text.data(), text.size()))
      return false;
  }
  return true;
}

}  // namespace yrel::instrument
