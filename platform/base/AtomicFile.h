#pragma once
// Whole-file replacement: the bytes go to a file beside the target, which is
// renamed over the target only when every byte was written, so a failure
// leaves the previous file as it was and nothing behind.
#include <cstddef>
#include <string>

namespace yrel::platform {

// posixPath is a file-system path (already through the path layer).
bool WriteFileAtomically(const std::string& posixPath, const void* data, size_t size);
inline bool WriteFileAtomically(const std::string& posixPath, const std::string& bytes) {
  return WriteFileAtomically(posixPath, bytes.data(), bytes.size());
}

}  // namespace yrel::platform
