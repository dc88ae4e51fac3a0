#pragma once
// Writing the 12-byte entries of a little-endian TIFF directory.
#include <cstddef>
#include <cstdint>

enum TiffFieldType : uint16_t { kTiffByte = 1, kTiffShort = 3, kTiffLong = 4 };

// Stores tag, type, count and the value as a 32-bit word at data + cursor
// and advances the cursor by 12; returns the position of the value field.
size_t WriteTiffTag(uint8_t* data, size_t& cursor, uint16_t type, uint16_t tag, uint32_t count, uint32_t value);
