#pragma once
// Whole files by their system path (Windows-style paths through the path
// layer), for tests of file readers and writers. Header-only.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/PathLayer.h"

namespace yrel::testing {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const char* path) {
  std::string posix;
  yrel::platform::ToPosixPath(path, posix);
  std::ifstream in(posix, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const char* path, const std::string& bytes) {
  std::string posix;
  yrel::platform::TranslatePath(path, posix);
  std::ofstream(posix, std::ios::binary) << bytes;
}

}  // namespace yrel::testing
