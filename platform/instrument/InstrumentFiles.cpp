#include "platform/instrument/InstrumentFiles.h"

#include <filesystem>

#include "platform/base/AtomicFile.h"
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {

bool WriteDefaultDigiPotTable(const std::string& posixPath) {
  std::string text;
  for (int row = 0; row < 4; ++row) {
    text += std::to_string(1 << row) + ",0\r\n";
    for (int dac = 0; dac < kDigiPotDacs; ++dac) text += std::to_string(100 + 4 * row + dac % 8) + "\r\n";
  }
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(posixPath).parent_path(), error);
  return yrel::platform::WriteFileAtomically(posixPath, text.data(), text.size());
}

}  // namespace yrel::instrument
