// The search filter files (".dfl") of an image database.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dataserver/databases/imagedb/FilterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSafeString name;
  ParseFilterText(std::string(reinterpret_cast<const char*>(data), size), name);
  return 0;
}
