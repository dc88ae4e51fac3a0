/*
 * Turns the first directory of a little-endian TIFF into the fields of Tiff16Info and a row number
 * into a checked byte offset. Parse must succeed first, since the other two methods divide by the
 * rows per strip it sets. RowStart locates one row, and AllRowsInside applies it to the last row
 * of each strip. The bytes are not kept, so each call needs the same data and size again.
 */
#include "dataserver/formats/Tiff16Header.h"

#include <algorithm>

#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/TiffDirectoryReader.h"

bool Tiff16Info::Parse(const uint8_t* data, uint64_t size) {
  *this = Tiff16Info();
  uint32_t ifd = 0;
  uint16_t entries = 0;
  if (!FindFirstTiffDirectory(data, size, &ifd, &entries)) return false;
  int samples = 1, planar = 0, bits = 8;
  for (uint16_t i = 0; i < entries; ++i) {
    // The entries follow the 2-byte count at 12 bytes each: entry 3 of a directory at 100 starts
    // at 138.
    const uint64_t at = ifd + 2ull + 12ull * i;
    const uint8_t* e = data + at;
    const uint16_t tag = GetLe<uint16_t>(e), type = GetLe<uint16_t>(e + 2);
    const uint32_t count = GetLe<uint32_t>(e + 4);
    switch (tag) {
      case 256: nWidth = TiffEntryValue(e); break;
      case 257: nHeight = TiffEntryValue(e); break;
      case 258:
        if (count == 1) {
          if (TiffEntryValue(e) != 16) return false;
        } else {
          // Any other count names a table whose first three values count.
          const uint32_t table = GetLe<uint32_t>(e + 8);
          if (!TiffRangeInside(size, table, 6)) return false;
          for (int k = 0; k < 3; ++k)
            if (GetLe<uint16_t>(data + table + 2 * k) != 16) return false;
        }
        bits = 16;
        break;
      case 259:
        if (TiffEntryValue(e) != 1) return false;
        break;
      case 262: photometric = GetLe<uint16_t>(e + 8); break;
      case 277: samples = GetLe<uint16_t>(e + 8); break;
      case 284: planar = GetLe<uint16_t>(e + 8); break;
      case 273:
        // RowStart steps through the table 4 bytes at a time, so only LONG offsets are accepted.
        if (type != 4 || count == 0) return false;
        // A single offset sits in the entry itself. Pointing the table at that field lets RowStart
        // read both cases alike.
        nStripTable = count == 1 ? static_cast<uint32_t>(at + 8) : GetLe<uint32_t>(e + 8);
        break;
      case 278: nRowsPerStrip = TiffEntryValue(e); break;
      case 320: nColorMap = TiffEntryValue(e); break;
      default: break;
    }
  }
  // `bits` stays 8 unless entry 258 was accepted, so a file without that entry is refused.
  if (nRowsPerStrip == 0 || nStripTable == 0 || nWidth == 0 || nHeight == 0 || bits != 16) return false;
  if (samples == 1 && (photometric == 1 || photometric == 2 || photometric == 3)) {
    bRgb = bChunky = 0;
  } else if (samples == 3 && (photometric == 1 || photometric == 2) && (planar == 1 || planar == 2)) {
    bRgb = 1;
    bChunky = planar == 1;
  } else {
    return false;
  }
  return true;
}

bool Tiff16Info::RowStart(const uint8_t* data, uint64_t size, uint32_t row, int plane, uint64_t& start) const {
  // With 10 rows and 4 per strip a plane has 3 strips; row 5 of plane 1 is then in strip 3 + 1 =
  // 4, one row down.
  const uint64_t strip = StripsPerPlane() * plane + row / nRowsPerStrip;
  const uint64_t entry = nStripTable + 4 * strip;
  if (!TiffRangeInside(size, entry, 4)) return false;
  start = GetLe<uint32_t>(data + entry) + static_cast<uint64_t>(row % nRowsPerStrip) * RowBytes();
  return TiffRangeInside(size, start, RowBytes());
}

bool Tiff16Info::AllRowsInside(const uint8_t* data, uint64_t size) const {
  // Rows of a strip follow one another, so its last row decides; the strip
  // table must lie inside the data, which bounds the loop by the data size.
  uint64_t start = 0;
  for (int plane = 0; plane < StoredPlanes(); ++plane)
    for (uint64_t first = 0; first < nHeight; first += nRowsPerStrip) {
      // For 10 rows and 4 per strip this checks rows 3, 7 and 9.
      const uint64_t last = std::min<uint64_t>(first + nRowsPerStrip, nHeight) - 1;
      if (!RowStart(data, size, static_cast<uint32_t>(last), plane, start)) return false;
    }
  return true;
}
