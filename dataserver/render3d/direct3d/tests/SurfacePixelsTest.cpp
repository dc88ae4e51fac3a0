// Surface rows into DIB pixels, format by format, against pixels worked out
// by hand; an unknown format fails.
#include "dataserver/render3d/direct3d/SurfacePixels.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"

namespace {

// The expected pixels show that short channels are widened by shifting, without filling the low
// bits: white in R5G6B5 becomes 0x00F8FCF8, not 0x00FFFFFF. In X4R4G4B4 the bytes 5A 03 form the
// word 0x035A, whose digits 3, 5 and A become 0x003050A0.
TEST(SurfacePixels, EachFormatGivesBlueGreenRedPerPixel) {
  PALETTEENTRY palette[256] = {};
  palette[7] = PALETTEENTRY{0x11, 0x22, 0x33, 0};
  // The flags byte 0xEE must not reach the pixel, which is expected as 0x00FF8001.
  palette[200] = PALETTEENTRY{0xFF, 0x80, 0x01, 0xEE};
  struct Case {
    const char* what;
    D3DFORMAT format;
    std::vector<BYTE> row;
    std::vector<DWORD> pixels;
  } cases[] = {
      {"R8G8B8", D3DFMT_R8G8B8, {0x01, 0x02, 0x03, 0xFF, 0xFE, 0xFD}, {0x00030201, 0x00FDFEFF}},
      {"A8R8G8B8 keeps its fourth byte", D3DFMT_A8R8G8B8, {0x10, 0x20, 0x30, 0x80}, {0x80302010}},
      {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0x00}, {0x00302010}},
      // 0xF800 red, 0x07E0 green, 0x001F blue.
      {"R5G6B5",
       D3DFMT_R5G6B5,
       {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF},
       {0x00F80000, 0x0000FC00, 0x000000F8, 0x00F8FCF8}},
      // 0x7C00 red, 0x03E0 green, 0x001F blue.
      {"X1R5G5B5", D3DFMT_X1R5G5B5, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}, {0x00F80000, 0x0000F800, 0x000000F8}},
      {"A1R5G5B5 ignores alpha", D3DFMT_A1R5G5B5, {0x00, 0xFC}, {0x00F80000}},
      // 0x0F00 red, 0x00F0 green, 0x000F blue.
      {"A4R4G4B4", D3DFMT_A4R4G4B4, {0x00, 0xFF, 0xF0, 0x00, 0x0F, 0x00}, {0x00F00000, 0x0000F000, 0x000000F0}},
      {"X4R4G4B4", D3DFMT_X4R4G4B4, {0x5A, 0x03}, {0x003050A0}},
      {"P8", D3DFMT_P8, {7, 200, 0}, {0x00112233, 0x00FF8001, 0}},
  };
  for (const Case& c : cases) {
    // The filler matches no expected pixel, so one that was never written shows up as a
    // difference.
    std::vector<DWORD> out(c.pixels.size(), 0xDEADBEEF);
    ASSERT_EQ(ConvertSurfaceRow(c.format, c.row.data(), int(out.size()), palette, out.data()), S_OK) << c.what;
    EXPECT_EQ(out, c.pixels) << c.what;
    // Ties the byte size to the row: two R8G8B8 pixels of 3 bytes have to account for all 6 bytes.
    EXPECT_EQ(SurfacePixelBytes(c.format) * int(c.pixels.size()), int(c.row.size())) << c.what;
  }
}

TEST(SurfacePixels, AnUnknownFormatOrAPaletteFormatWithoutEntriesFails) {
  const BYTE row[8] = {};
  DWORD out[2] = {};
  for (D3DFORMAT format : {D3DFORMAT(D3DFMT_UNKNOWN), D3DFORMAT(50), D3DFORMAT(D3DFMT_D16)}) {
    // Cleared in each round, so the error read back below was recorded by this format and not by
    // the one before.
    ClearRecordedError();
    EXPECT_EQ(ConvertSurfaceRow(format, row, 2, nullptr, out), kErrBackBufferFormat) << format;
    EXPECT_EQ(GetRecordedError(), kErrBackBufferFormat);
    // Zero is the answer for a format without a known pixel size.
    EXPECT_EQ(SurfacePixelBytes(format), 0);
  }
  // P8 itself is known, so the missing palette gives an argument error and not the format error
  // above.
  EXPECT_EQ(ConvertSurfaceRow(D3DFMT_P8, row, 2, nullptr, out), E_INVALIDARG);
}

}  // namespace
