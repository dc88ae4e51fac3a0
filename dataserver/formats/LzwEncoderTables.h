#pragma once
// Work tables of the LZW encoder, owned by a writer for one save and reused
// for every stream: a string table indexed by prefix code x 256 + next byte
// (0xFFFF = unused) and the list of entries the current stream has set, so
// that a stream is cleaned by resetting only those instead of all 2 MB.
// One thread uses an object at a time.
#include <cstdint>
#include <memory>

#include "platform/base/WinTypes.h"

class CLzwEncoderTables {
 public:
  static constexpr int kCodeCount = 4096;
  static constexpr uint16_t kUnused = 0xFFFF;

  // Allocates the tables when not yet there and marks every entry unused;
  // FALSE when memory runs out.
  BOOL Prepare();
  bool IsPrepared() const { return m_strings != nullptr; }

  uint16_t Lookup(uint32_t index) const { return m_strings[index]; }
  void Set(uint32_t index, uint16_t code) {
    m_strings[index] = code;
    m_used[m_usedCount++] = index;
  }
  // Marks every entry set since the last reset unused again.
  void ResetUsed();

 private:
  std::unique_ptr<uint16_t[]> m_strings;  // 256 x 4096 entries
  std::unique_ptr<uint32_t[]> m_used;     // at most one per code
  int m_usedCount = 0;
};
