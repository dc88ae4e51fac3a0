// The scan-information block of a native image file.
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/ScanInfoBlock.h"
#include "dataserver/formats/ScanInfoItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CScanInfoItem recording;
  if (ReadScanInformation(data, size, recording)) {
    // What was read writes back and reads the same.
    const std::vector<uint8_t> again = WriteScanInformation(recording);
    CScanInfoItem copy;
    if (!ReadScanInformation(again.data(), again.size(), copy) || !(copy == recording)) __builtin_trap();
  }
  size_t cursor = 0;
  ScanInfoEntry entry;
  while (cursor < size && ReadScanInfoEntry(data, size, cursor, entry)) {
  }
  return 0;
}
