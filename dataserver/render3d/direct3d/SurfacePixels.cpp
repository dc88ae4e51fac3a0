/*
 * Converts one row at a time: SurfacePixelBytes gives the step through the source and doubles as
 * the test for a supported format, and each pixel is then packed with blue in the lowest byte.
 * Channels of fewer than eight bits move to the top of their byte with zeros below, so a full
 * 5-bit channel becomes 0xF8, not 0xFF.
 */
#include "dataserver/render3d/direct3d/SurfacePixels.h"

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"

namespace {

DWORD Dib(unsigned blue, unsigned green, unsigned red) {
  return (blue & 0xFFu) | ((green & 0xFFu) << 8) | ((red & 0xFFu) << 16);
}

}  // namespace

int SurfacePixelBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: return 2;
    case D3DFMT_P8: return 1;
    default: return 0;
  }
}

HRESULT ConvertSurfaceRow(D3DFORMAT format, const BYTE* row, int width, const PALETTEENTRY* palette, DWORD* out) {
  const int bytes = SurfacePixelBytes(format);
  if (bytes == 0) return RecordError(kErrBackBufferFormat);
  if (format == D3DFMT_P8 && !palette) return RecordError(E_INVALIDARG);
  for (int x = 0; x < width; ++x, row += bytes) {
    // The second byte is read only for two-byte formats; a palette row would otherwise be read
    // past its last pixel.
    const unsigned low = row[0], word = bytes == 2 ? unsigned(row[0]) | unsigned(row[1]) << 8 : 0;
    switch (format) {
      case D3DFMT_R8G8B8: out[x] = Dib(row[0], row[1], row[2]); break;
      case D3DFMT_A8R8G8B8:
      case D3DFMT_X8R8G8B8: std::memcpy(out + x, row, 4); break;
      // Green is bits 5 to 10: 0x07E0 >> 3 is 0xFC, and the mask drops the blue bits shifted in
      // below.
      case D3DFMT_R5G6B5: out[x] = Dib(low << 3, (word >> 3) & 0xFC, row[1] & 0xF8); break;
      case D3DFMT_X1R5G5B5:
      case D3DFMT_A1R5G5B5: out[x] = Dib(low << 3, (word >> 2) & 0xF8, (word >> 7) & 0xF8); break;
      case D3DFMT_A4R4G4B4:
      case D3DFMT_X4R4G4B4: out[x] = Dib(low << 4, low & 0xF0, (word >> 4) & 0xF0); break;
      case D3DFMT_P8: {
        const PALETTEENTRY& entry = palette[low];
        out[x] = Dib(entry.peBlue, entry.peGreen, entry.peRed);
        break;
      }
    }
  }
  return S_OK;
}
