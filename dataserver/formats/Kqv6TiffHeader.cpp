/*
 * Reads the first directory of a TIFF into plain fields and builds the private block that travels
 * with such files. Parse makes one pass over the entries, gathering values in locals, then judges
 * them together, because no entry alone decides the layout. Only after the layout is accepted does
 * it follow the strip table and the block. MakeKqv6InfoBlock writes the same byte positions that
 * Parse reads, so the two must change together.
 */
#include "dataserver/formats/Kqv6TiffHeader.h"

#include <cstring>

#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/TiffDirectoryReader.h"

// Resets the object first, so a reused one keeps nothing from an earlier file. Entries with
// unlisted tags are skipped, and defaults stand in for absent ones.
bool Kqv6TiffInfo::Parse(const uint8_t* data, uint64_t size) {
  *this = Kqv6TiffInfo();
  uint32_t ifd = 0;
  uint16_t entries = 0;
  if (!FindFirstTiffDirectory(data, size, &ifd, &entries)) return false;
  uint32_t bits[3] = {1, 1, 1};
  uint32_t compression = 1, photometric = 1, samples = 1, planar = 0, rowsPerStrip = 0xFFFFFFFFu;
  uint32_t strip = 0, stripCount = 0, stripField = 0;
  bool haveStrip = false;
  uint32_t blockLength = 0, blockOffset = 0;
  bool haveBlock = false;
  for (uint16_t i = 0; i < entries; ++i) {
    const uint8_t* e = data + ifd + 2 + 12 * i;
    const uint16_t tag = GetLe<uint16_t>(e), type = GetLe<uint16_t>(e + 2);
    const uint32_t count = GetLe<uint32_t>(e + 4);
    switch (tag) {
      case 256: nWidth = TiffEntryValue(e); break;
      case 257: nHeight = TiffEntryValue(e); break;
      // One value stands for all three channels. Otherwise the entry points to a table of 16-bit
      // values, of which three (6 bytes) are read, so a count of 2 is refused.
      case 258:
        if (count == 1) {
          bits[0] = bits[1] = bits[2] = TiffEntryValue(e);
        } else {
          const uint32_t table = GetLe<uint32_t>(e + 8);
          if (count < 3 || !TiffRangeInside(size, table, 6)) return false;
          for (int k = 0; k < 3; ++k) bits[k] = GetLe<uint16_t>(data + table + 2 * k);
        }
        break;
      case 259: compression = GetLe<uint16_t>(e + 8); break;
      case 262: photometric = GetLe<uint16_t>(e + 8); break;
      case 277: samples = GetLe<uint16_t>(e + 8); break;
      case 284: planar = GetLe<uint16_t>(e + 8); break;
      case 273:
        // Only 32-bit strip offsets are taken; another type leaves haveStrip false and the file is
        // refused below. With a count of 1 the field is the data offset itself, otherwise it is
        // the position of a table.
        if (type == 4 && count > 0) {
          haveStrip = true;
          stripCount = count;
          stripField = GetLe<uint32_t>(e + 8);
          strip = stripField;
        }
        break;
      case 278: rowsPerStrip = TiffEntryValue(e); break;
      case 320:
        nColorMapCount = count;
        nColorMapOffset = TiffEntryValue(e);
        break;
      case 34412:
      case 39876:
        haveBlock = true;
        blockLength = count;
        blockOffset = type == 4 ? GetLe<uint32_t>(e + 8) : GetLe<uint16_t>(e + 8);
        break;
      default: break;
    }
  }
  // Accepts uncompressed 8-bit data only. Rows per strip must be absent or 0xFFFFFFFF, meaning
  // that a whole plane is one strip.
  if (nWidth == 0 || nHeight == 0 || bits[0] != 8 || bits[1] != 8 || bits[2] != 8 || compression != 1 || !haveStrip ||
      rowsPerStrip != 0xFFFFFFFFu)
    return false;
  if ((photometric == 1 || photometric == 3) && samples == 1) {
    nKind = eGrey;
  } else if (photometric == 2 && samples == 3 && planar == 1) {
    nKind = eChunky;
  } else if (photometric == 2 && samples == 3 && planar == 2) {
    nKind = ePlanar;
    // The first entry of the offset table; the planes follow one another.
    if (stripCount > 1) {
      if (!TiffRangeInside(size, stripField, 4)) return false;
      strip = GetLe<uint32_t>(data + stripField);
    }
  } else {
    return false;
  }
  nDataOffset = strip;
  if (haveBlock) {
    if (!TiffRangeInside(size, blockOffset, blockLength)) return false;
    const uint8_t* b = data + blockOffset;
    // The last float read covers bytes 40 to 43, hence more than 43 bytes. A shorter or
    // differently marked block is ignored and the default sizes stay.
    if (blockLength > 43 && GetLe<uint16_t>(b) == 0x494C) {
      const uint32_t flags = GetLe<uint32_t>(b + 4);
      bAnimation = (flags >> 4) & 1;
      bTimeSeries = (flags >> 5) & 1;
      bLineScan = (flags >> 8) & 1;
      bPointScan = (flags >> 9) & 1;
      // Stored micrometres become metres: 0.5 gives 5e-7. The third value gets the same factor.
      dVoxelX = GetLe<float>(b + 32) * 1e-6;
      dVoxelY = GetLe<float>(b + 36) * 1e-6;
      dVoxelZ = GetLe<float>(b + 40) * 1e-6;
    }
  }
  return true;
}

void MakeKqv6InfoBlock(uint8_t* block, int flags, int width, int height, int imageIndex, float sizeX, float sizeY,
                       float sizeZ) {
  // Clearing first matters for the flags too: they are written as 16 bits at 4, while Parse reads
  // 32 bits there and relies on bytes 6 and 7 being zero.
  std::memset(block, 0, kKqv6InfoSize);
  PutLe<uint16_t>(block, 0x494C);
  PutLe<uint16_t>(block + 2, 2);
  PutLe<uint16_t>(block + 4, static_cast<uint16_t>(flags));
  PutLe<uint16_t>(block + 8, static_cast<uint16_t>(width));
  PutLe<uint16_t>(block + 10, static_cast<uint16_t>(height));
  PutLe<int32_t>(block + 24, imageIndex);
  PutLe<float>(block + 32, sizeX);
  PutLe<float>(block + 36, sizeY);
  PutLe<float>(block + 40, sizeZ);
}
