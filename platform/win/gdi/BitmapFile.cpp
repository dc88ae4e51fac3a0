/*
 * Both checkers funnel into CheckInfo, which tests the header, colour table and pixel rows in that
 * order and refuses at the first one that does not fit. The file form supplies an explicit pixel
 * offset, while the packed form passes 0 and has it derived from the table's end. `layout` is
 * written only on success. AlignedBitmapInfo does no bounds checks of its own, so it needs a
 * layout that one of the checkers filled in for the same bytes.
 */
#include "platform/win/gdi/BitmapFile.h"

#include <climits>
#include <cstring>

namespace yrel::platform::gdi {
namespace {

constexpr DWORD kRgb = 0, kBitFields = 3;

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// The info header at `at`, the colour table after it; `pixelsAt` is 0 for a
// packed DIB, whose pixels follow the table.
bool CheckInfo(const BYTE* bytes, size_t size, size_t at, size_t pixelsAt, DibLayout& layout, std::string* why) {
  // `at` is 0 or the size of the file header, so the sum cannot wrap, and past this test `size -
  // at` cannot underflow.
  if (size < at + sizeof(BITMAPINFOHEADER)) return Refuse(why, "shorter than its info header");
  BITMAPINFOHEADER h;
  std::memcpy(&h, bytes + at, sizeof h);
  if (h.biSize < sizeof h || h.biSize > size - at) return Refuse(why, "info header size outside the bytes");
  // A negative height is accepted and counts rows by its magnitude. LONG_MIN is refused because
  // its negation does not fit a LONG.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == LONG_MIN) return Refuse(why, "no width or height");
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return Refuse(why, "bit count not 1, 4, 8, 16, 24 or 32");
  }
  if (h.biCompression != kRgb && !(h.biCompression == kBitFields && h.biBitCount >= 16))
    return Refuse(why, "compressed pixels");
  size_t colors = 0;
  if (h.biBitCount <= 8) {
    const size_t full = size_t{1} << h.biBitCount;
    if (h.biClrUsed > full) return Refuse(why, "more colours than the bit count holds");
    colors = h.biClrUsed ? h.biClrUsed : full;
  } else if (h.biClrUsed > 256) {
    return Refuse(why, "colour table too large");
  } else {
    colors = h.biClrUsed;  // an optional table that readers pass over
  }
  // Separate masks follow only the plain 40-byte header; larger headers carry them inside. A
  // 16-bit image with masks and no colours takes 40 + 12 = 52 bytes.
  const size_t masks = h.biCompression == kBitFields && h.biSize == sizeof h ? 3 * sizeof(DWORD) : 0;
  const size_t table = h.biSize + masks + colors * sizeof(RGBQUAD);
  if (table > size - at) return Refuse(why, "colour table outside the bytes");
  if (pixelsAt == 0) {
    pixelsAt = at + table;
  } else if (pixelsAt < at + table) {
    return Refuse(why, "pixels begin inside the headers or colour table");
  }
  if (pixelsAt > size) return Refuse(why, "pixels begin outside the bytes");
  // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, giving (72 + 31) / 32
  // = 3 units, or 12 bytes.
  const size_t stride = ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  const size_t rows = h.biHeight < 0 ? static_cast<size_t>(-static_cast<long long>(h.biHeight))
                                     : static_cast<size_t>(h.biHeight);
  // Dividing the bytes present avoids a product of stride and rows that could overflow. `rows` is
  // not zero, since a zero height was refused above.
  if (stride > (size - pixelsAt) / rows) return Refuse(why, "fewer pixel bytes than its rows need");
  layout = DibLayout{at, h.biSize, h.biBitCount <= 8 ? colors : 0, table, pixelsAt, stride, rows};
  return true;
}

}  // namespace

bool CheckBitmapFile(const BYTE* bytes, size_t size, DibLayout& layout, std::string* why) {
  if (!bytes || size < sizeof(BITMAPFILEHEADER)) return Refuse(why, "shorter than a file header");
  if (bytes[0] != 'B' || bytes[1] != 'M') return Refuse(why, "not a bitmap file");
  BITMAPFILEHEADER file;
  std::memcpy(&file, bytes, sizeof file);
  if (file.bfOffBits < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
    return Refuse(why, "pixels begin inside the headers or colour table");
  return CheckInfo(bytes, size, sizeof(BITMAPFILEHEADER), file.bfOffBits, layout, why);
}

bool CheckPackedDib(const BYTE* bytes, size_t size, DibLayout& layout, std::string* why) {
  if (!bytes) return Refuse(why, "shorter than its info header");
  return CheckInfo(bytes, size, 0, 0, layout, why);
}

std::vector<uint32_t> AlignedBitmapInfo(const BYTE* bytes, const DibLayout& layout) {
  // One spare entry: BITMAPINFO declares one colour even when it has none.
  std::vector<uint32_t> info((layout.tableBytes + 3) / 4 + 1, 0);
  std::memcpy(info.data(), bytes + layout.infoAt, layout.tableBytes);
  return info;
}

}  // namespace yrel::platform::gdi
