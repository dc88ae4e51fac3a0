// The message text files the 3D library's Initialize class loads.
#include <cstddef>
#include <cstdint>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CStringTable table;
  table.LoadStringTableBytes(reinterpret_cast<const char*>(data), size);
  ClearRecordedError();
  return 0;
}
