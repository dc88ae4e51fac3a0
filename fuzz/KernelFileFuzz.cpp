// A ".krn" convolution kernel file read into a filter set; a kernel that
// reads is written and read again and must come back the same.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "dataserver/calc/FilterParameters.h"
#include "platform/base/ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = yrel::platform::ProgramFolder() + "/fuzz.krn";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CFilterParameters set;
  if (!set.ReadKernelFile(path, true)) return 0;
  const std::string again = yrel::platform::ProgramFolder() + "/fuzz-saved.krn";
  if (!set.WriteKernelFile(again, true)) return 0;
  CFilterParameters read;
  if (!read.ReadKernelFile(again, true)) __builtin_trap();
  for (int i = 0; i < CFilterParameters::kCells; ++i)
    if (read.m_user[i] != set.m_user[i]) __builtin_trap();
  if (read.m_sizeX != set.m_sizeX || read.m_factor != set.m_factor || read.m_divisor != set.m_divisor ||
      read.m_offset != set.m_offset || read.m_subtract != set.m_subtract || read.m_name != set.m_name ||
      read.m_comment != set.m_comment)
    __builtin_trap();
  return 0;
}
