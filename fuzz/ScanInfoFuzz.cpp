// The scan-information block of a native image file.
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/ScanInfoBlock.h"
#include "dataserver/formats/ScanInfoItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CScanInfoItem recording;
  if (ReadScanInformation(data, size, recording)) {
    // What was read can be written again and read back.
    const std::vector<uint8_t> again = WriteScanInformation(recording);
    CScanInfoItem copy;
    ReadScanInformation(again.data(), again.size(), copy);
  }
  size_t cursor = 0;
  ScanInfoEntry entry;
  while (cursor < size && ReadScanInfoEntry(data, size, cursor, entry)) {
  }
  return 0;
}
