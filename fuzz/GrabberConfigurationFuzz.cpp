// The frame-grabber camera configuration files (".ziz" with a parameter archive).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataserver/camera/CameraConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCameraConfiguration configuration;
  if (configuration.ReadBytes(data, size, "fuzz.ziz", TRUE)) {
    // What was read writes again and reads back the same.
    std::vector<BYTE> again = configuration.Serialize();
    CCameraConfiguration second;
    if (again.empty() || !second.ReadBytes(again.data(), again.size(), "again.ziz", TRUE) ||
        second.binning != configuration.binning || second.frameWidth != configuration.frameWidth ||
        second.name.Compare(configuration.name) != 0)
      __builtin_trap();
  }
  return 0;
}
