/*
 * Maps a 16-bit TIFF and locates its samples by byte offset from the start of the mapping.
 */
#include "dataserver/formats/Tiff16File.h"

#include "dataserver/formats/ByteOrder.h"

bool Tiff16File::Map(const char* fileName, BOOL silent) {
  data = static_cast<const uint8_t*>(mapping.Open(fileName, TRUE, FALSE, FALSE, FALSE, 0, 0, silent));
  size = data ? mapping.GetLength() : 0;
  return data != nullptr;
}

uint64_t Tiff16File::RowOf(uint32_t r, int sample) const {
  uint64_t start = 0;
  info.RowStart(data, size, r, info.StoredPlanes() == 3 ? sample : 0, start);
  return start;
}

uint16_t Tiff16File::Sample(uint64_t rowStart, uint32_t x, int sample) const {
  // Chunky pixels take 6 bytes, so sample 2 of pixel 10 lies at 64; otherwise pixel 10 lies at 20.
  const uint64_t at = rowStart + (info.bChunky ? 6ull * x + 2ull * sample : 2ull * x);
  return GetLe<uint16_t>(data + at);
}
