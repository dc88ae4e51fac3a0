#pragma once
// Helpers of the fuzz targets: inputs that a reader takes as a file are
// written to one file per process in the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace fuzz {

inline std::string InputFile(const char* extension) {
  static const std::string path =
      std::string(P_tmpdir) + "/yrel_fuzz_" + std::to_string(getpid()) + extension;
  return path;
}

inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
