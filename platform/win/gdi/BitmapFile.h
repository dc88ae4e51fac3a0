#pragma once
// Where the parts of a device-independent bitmap lie in a block of bytes,
// checked against the bytes present before anything is copied or allocated:
// .bmp file images (file header, info header, colours, pixels at bfOffBits)
// and packed DIBs (info header, colours, pixels), as resources keep them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi/GdiTypes.h"

namespace yrel::platform::gdi {

struct DibLayout {
  size_t infoAt = 0;      // offset of the info header
  size_t headerSize = 0;  // biSize
  size_t colorCount = 0;  // colour entries a reader takes (the full table when biClrUsed is 0)
  size_t tableBytes = 0;  // info header, masks and colour table, as BITMAPINFO readers take them
  size_t pixelsAt = 0;    // offset of the first pixel row
  size_t stride = 0;      // bytes per pixel row
  size_t rows = 0;
};

// False, with the reason, for a file image that is not a whole bitmap of a
// kind the system draws (1, 4, 8, 16, 24 or 32 bits, uncompressed or bit fields).
bool CheckBitmapFile(const BYTE* bytes, size_t size, DibLayout& layout, std::string* why = nullptr);
bool CheckPackedDib(const BYTE* bytes, size_t size, DibLayout& layout, std::string* why = nullptr);

// An aligned copy of the info header, masks and colour table of a checked
// bitmap, for the calls that take a BITMAPINFO.
std::vector<uint32_t> AlignedBitmapInfo(const BYTE* bytes, const DibLayout& layout);

}  // namespace yrel::platform::gdi
