// A zlib stream of the diagram library's pictures, fed in two pieces and
// decoded; what it produces is read out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "diagram/model/CompressedStreamReader.h"
#include "platform/com/HResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCompressedStreamReader reader;
  const size_t half = size / 2;
  std::vector<uint8_t> out(4096);
  if (FAILED(reader.AppendInput(data, half))) return 0;
  reader.Decode();
  if (FAILED(reader.AppendInput(data + half, size - half))) return 0;
  reader.FinishInput();
  reader.Decode();
  while (reader.GetAvailable() > 0) {
    const size_t n = reader.GetAvailable() < out.size() ? reader.GetAvailable() : out.size();
    if (FAILED(reader.Read(out.data(), n))) __builtin_trap();
  }
  return 0;
}
