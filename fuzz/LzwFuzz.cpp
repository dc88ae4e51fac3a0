// LZW codes, decoded into a bounded output, and packed blocks expanded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataserver/formats/LzwCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the output's room, so full outputs are reached too.
  const size_t capacity = static_cast<size_t>(data[0]) * 64;
  std::vector<uint8_t> out(capacity);
  size_t produced = 0;
  LzwDecode(data + 1, size - 1, out.data(), capacity, &produced);
  if (produced > capacity) __builtin_trap();
  std::vector<uint8_t> expanded;
  LzwExpand(data, size, expanded);
  return 0;
}
