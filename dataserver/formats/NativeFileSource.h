#pragma once
// A native image file opened for reading: every read names its absolute
// offset and length and fails, without reading, unless the whole range lies
// inside the file. Owned by one reading operation.
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CNativeFileSource {
 public:
  CNativeFileSource() = default;
  ~CNativeFileSource();
  CNativeFileSource(const CNativeFileSource&) = delete;
  CNativeFileSource& operator=(const CNativeFileSource&) = delete;

  bool Open(const char* fileName);
  uint64_t Size() const { return m_size; }
  bool Contains(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }
  bool Read(uint64_t offset, void* target, size_t length);
  // The range [offset, offset + length) as a new vector; false when it is
  // not inside the file.
  bool ReadBlock(uint64_t offset, size_t length, std::vector<uint8_t>& out);

 private:
  HANDLE m_file = nullptr;
  uint64_t m_size = 0;
};
