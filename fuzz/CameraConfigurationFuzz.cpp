// The camera configuration files (".ziz").
#include <cstddef>
#include <cstdint>

#include "dataserver/camera/DezirevSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DezirevSettings settings;
  if (settings.ParseConfiguration(reinterpret_cast<const char*>(data), size, "fuzz.ziz", TRUE) &&
      (settings.sizeX < 1 || settings.sizeX > 1317 || settings.binning < 1 || settings.binning > 16))
    __builtin_trap();  // a value read past its limits
  return 0;
}
