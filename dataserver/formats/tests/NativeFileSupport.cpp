/*
 * Reads and writes whole files as raw bytes. Binary mode leaves line ends alone, writing replaces
 * earlier content, and an unopened file reads as empty.
 */
#include "NativeFileSupport.h"

#include <fstream>
#include <iterator>

namespace native_test {

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace native_test
