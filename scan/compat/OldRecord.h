#pragma once
// COldRecord<N>: one fixed-layout compatibility record of N bytes, packed,
// integers 32-bit little-endian, reals IEEE 754 64-bit, names zero-ended
// 8-bit text in 50-byte fields. Read and written by byte offset; a name read
// stops at the field's end even without a terminator.
//
// Plain value; owned by its record list.
#include <cstdint>
#include <cstring>
#include <string>

inline constexpr int kOldNameField = 50;

template <int N>
struct COldRecord {
  static constexpr int kSize = N;
  uint8_t bytes[N] = {};

  int32_t Int(int offset) const {
    int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
  double Real(int offset) const {
    double value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
  std::string Name(int offset) const {
    const char* text = reinterpret_cast<const char*>(bytes + offset);
    size_t length = 0;
    while (length < size_t(kOldNameField) && text[length]) ++length;
    return std::string(text, length);
  }
  void SetInt(int offset, int32_t value) { std::memcpy(bytes + offset, &value, sizeof value); }
  void SetReal(int offset, double value) { std::memcpy(bytes + offset, &value, sizeof value); }
  // Cut to 49 characters and terminated.
  void SetName(int offset, const char* text) {
    char* field = reinterpret_cast<char*>(bytes + offset);
    std::memset(field, 0, kOldNameField);
    if (text) std::strncpy(field, text, kOldNameField - 1);
  }
};
