#pragma once
// The header of an uncompressed little-endian 16-bit TIFF (grey, palette
// index or RGB, planar or chunky) as found in a file's bytes, and where
// each of its rows lies. Every offset is checked against the bytes before
// it is used. Plain value, filled by Parse.
#include <cstdint>

struct Tiff16Info {
  int bRgb = 0;
  int bChunky = 0;
  uint32_t nWidth = 0;
  uint32_t nHeight = 0;
  uint32_t nColorMap = 0;    // the ColorMap entry's value; 0 without
  uint32_t nStripTable = 0;  // offset of the strip-offset table (of the entry's own value for one strip)
  uint32_t nRowsPerStrip = 0xFFFFFFFFu;
  int photometric = 1;

  // True for a file of this format; false leaves the fields unspecified.
  bool Parse(const uint8_t* data, uint64_t size);
  int Samples() const { return bRgb ? 3 : 1; }
  // Bytes of one stored row: width x (3 when chunky) x 2.
  uint64_t RowBytes() const { return static_cast<uint64_t>(nWidth) * (bChunky ? 3 : 1) * 2; }
  // Sample planes stored one after another: 3 for planar RGB, else 1.
  int StoredPlanes() const { return bRgb && !bChunky ? 3 : 1; }
  // Strips of one sample plane; each plane starts a strip of its own.
  uint64_t StripsPerPlane() const { return (static_cast<uint64_t>(nHeight) + nRowsPerStrip - 1) / nRowsPerStrip; }
  // Offset of row `row` of sample plane `plane`; false when its strip
  // entry or its bytes lie outside the data.
  bool RowStart(const uint8_t* data, uint64_t size, uint32_t row, int plane, uint64_t& start) const;
  // Every stored row lies inside the data.
  bool AllRowsInside(const uint8_t* data, uint64_t size) const;
};
