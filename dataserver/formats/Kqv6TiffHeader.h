#pragma once
// The header of an 8-bit TIFF of the earlier KQV 6 layout (grey, palette or
// RGB chunky or planar, each plane one strip) with its private information
// block, as found in a file's bytes. Every offset is checked against the
// bytes before it is used. Plain value, filled by Parse.
#include <cstdint>

struct Kqv6TiffInfo {
  enum Kind { eChunky = 1, ePlanar = 2, eGrey = 3 };
  int nKind = 0;
  uint32_t nWidth = 0;
  uint32_t nHeight = 0;
  uint32_t nDataOffset = 0;
  uint32_t nColorMapCount = 0;
  uint32_t nColorMapOffset = 0;
  int bAnimation = 0;
  int bTimeSeries = 0;
  int bPointScan = 0;
  int bLineScan = 0;
  double dVoxelX = 1e-6, dVoxelY = 1e-6, dVoxelZ = 1e-5;  // metres; Z may hold seconds (time series)

  // True for a file of this layout; false leaves the fields unspecified.
  bool Parse(const uint8_t* data, uint64_t size);
  int Channels() const { return nKind == eGrey ? 1 : 3; }
  uint64_t PixelBytes() const { return static_cast<uint64_t>(nWidth) * nHeight * Channels(); }
  // The colour map's 1536 bytes, when it has at least 768 entries.
  bool HasColorMap() const { return nColorMapCount >= 768 && nColorMapOffset != 0; }
};

// The 416-byte information block this layout writes.
constexpr int kKqv6InfoSize = 416;
void MakeKqv6InfoBlock(uint8_t* block, int flags, int width, int height, int imageIndex, float sizeX, float sizeY,
                       float sizeZ);
