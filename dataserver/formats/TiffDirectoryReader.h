#pragma once
// Reading the first directory of a little-endian TIFF file held in memory:
// the header and entry-count checks and an entry's single value, shared by
// the TIFF families that parse their own files.
#include <cstdint>

#include "dataserver/formats/ByteOrder.h"

// True when `length` bytes at `offset` lie inside `size`, without overflow.
inline bool TiffRangeInside(uint64_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}

// The value of a one-value entry (LONG, SHORT or BYTE), read from the entry.
inline uint32_t TiffEntryValue(const uint8_t* entry) {
  const uint16_t type = GetLe<uint16_t>(entry + 2);
  if (type == 4) return GetLe<uint32_t>(entry + 8);
  if (type == 3) return GetLe<uint16_t>(entry + 8);
  return entry[8];
}

// Finds the first directory: its offset and entry count, all entries and
// the next-directory link inside the data. False for anything else.
inline bool FindFirstTiffDirectory(const uint8_t* data, uint64_t size, uint32_t* ifd, uint16_t* entries) {
  if (!data || size < 8 || GetLe<uint16_t>(data) != 0x4949 || GetLe<uint16_t>(data + 2) != 42) return false;
  *ifd = GetLe<uint32_t>(data + 4);
  if (!TiffRangeInside(size, *ifd, 2)) return false;
  *entries = GetLe<uint16_t>(data + *ifd);
  return TiffRangeInside(size, *ifd + 2ull, *entries * 12ull + 4);
}
