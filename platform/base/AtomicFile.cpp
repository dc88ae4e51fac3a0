#include "platform/base/AtomicFile.h"

#include <cstdio>

namespace yrel::platform {

bool WriteFileAtomically(const std::string& posixPath, const void* data, size_t size) {
  const std::string temporary = posixPath + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), posixPath.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace yrel::platform
