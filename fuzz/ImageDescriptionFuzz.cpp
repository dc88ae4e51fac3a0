// The description record an image database stores with each recording.
#include <cstddef>
#include <cstdint>

#include "dataserver/databases/imagedb/FastViewInformation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFastViewInformation record;
  // What was read can be written again and read back.
  if (record.ParseBlob(data, size, "C:\\db\\images.mdb") && record.Serialize()) {
    CFastViewInformation copy;
    copy.ParseBlob(record.Blob().data(), record.Blob().size(), "C:\\db\\images.mdb");
  }
  return 0;
}
