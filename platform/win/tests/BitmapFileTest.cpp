// The bitmap-file checker: whole bitmaps pass with their layout; every
// damaged header is refused with its reason before anything is read past the
// bytes or allocated from the header's numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Resources.h"
#include "platform/win/gdi/BitmapFile.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using yrel::platform::gdi::CheckBitmapFile;
using yrel::platform::gdi::CheckPackedDib;
using yrel::platform::gdi::DibLayout;
using Bytes = std::vector<BYTE>;

// A bottom-up bitmap file of the given size and depth with a full colour table.
Bytes BitmapFile(LONG width, LONG height, WORD bits) {
  // Depths up to 8 bits get a full table, 2 to the power of the depth, so 8 bits give 256 entries
  // of 4 bytes; deeper pixels hold their colour directly and get none.
  const size_t colors = bits <= 8 ? size_t{1} << bits : 0;
  // Rows are padded to whole 4-byte units: 7 pixels at 1 bit give (7 + 31) / 32 = 1 unit, 4 bytes;
  // 5 pixels at 24 bits give 151 / 32 = 4 units, 16 bytes.
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t pixelsAt = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 4 * colors;
  // The height must be positive here, since a negative one would turn into a huge size_t. A
  // top-down bitmap is made by patching the header afterwards.
  Bytes b(pixelsAt + stride * height, 0x5A);
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(b.size()), 0, 0, static_cast<DWORD>(pixelsAt)};
  // The trailing zeros include the count of colours used, which for depths up to 8 bits means the
  // full table laid out above.
  BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(b.data(), &file, sizeof file);
  std::memcpy(b.data() + sizeof file, &info, sizeof info);
  return b;
}

// Copies bytes because header fields need not be aligned within the buffer. T decides how many
// bytes are overwritten, so callers name the field's exact type, and nothing checks that the place
// lies inside the buffer.
template <class T>
void Put(Bytes& b, size_t at, T value) { std::memcpy(b.data() + at, &value, sizeof value); }

// Byte offsets from the start of the file. The info header follows the 14-byte file header, so its
// fields are counted from kInfo.
constexpr size_t kOffBits = 10, kInfo = 14, kWidth = kInfo + 4, kHeight = kInfo + 8, kBitCount = kInfo + 14,
                 kCompression = kInfo + 16, kClrUsed = kInfo + 32;

TEST(BitmapFile, WholeBitmapsPassWithTheirLayout) {
  struct Case { LONG w, h; WORD bits; size_t colors, stride; } cases[] = {
      {7, 3, 1, 2, 4}, {7, 3, 4, 16, 4}, {5, 2, 8, 256, 8}, {5, 2, 16, 0, 12}, {5, 2, 24, 0, 16}, {5, -2, 32, 0, 20}};
  for (const Case& c : cases) {
    // The case of height -2 is built with 2 rows and only then marked top-down in the header.
    Bytes b = BitmapFile(c.w, c.h < 0 ? -c.h : c.h, c.bits);
    if (c.h < 0) Put<LONG>(b, kHeight, c.h);
    DibLayout layout;
    std::string why;
    ASSERT_TRUE(CheckBitmapFile(b.data(), b.size(), layout, &why)) << c.bits << ": " << why;
    EXPECT_EQ(layout.colorCount, c.colors) << c.bits;
    EXPECT_EQ(layout.stride, c.stride) << c.bits;
    // The cases 7 pixels wide have 3 rows and the others 2; height -2 must also be reported as 2
    // rows.
    EXPECT_EQ(layout.rows, 2u + (c.w == 7)) << c.bits;
    // The pixels end the file, so their start can be worked out backwards from its size, without
    // repeating the header arithmetic.
    EXPECT_EQ(layout.pixelsAt, b.size() - c.stride * layout.rows) << c.bits;
    // The same bitmap without its file header, as resources keep it.
    DibLayout packed;
    ASSERT_TRUE(CheckPackedDib(b.data() + kInfo, b.size() - kInfo, packed, &why)) << why;
    // Offsets count from the pointer passed in, so dropping the 14-byte file header moves the
    // pixels' start back by 14.
    EXPECT_EQ(packed.pixelsAt, layout.pixelsAt - kInfo);
  }
}

TEST(BitmapFile, DamagedHeadersAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* reason;
  } cases[] = {
      {"pixel offset inside the file header", [](Bytes& b) { Put<DWORD>(b, kOffBits, 10); }, "inside the headers"},
      {"pixel offset of zero", [](Bytes& b) { Put<DWORD>(b, kOffBits, 0); }, "inside the headers"},
      // An 8-bit header whose pixels start after two colours: a reader would
      // take all 256 and read past what the offset leaves.
      {"colour table cut by the pixel offset", [](Bytes& b) { Put<DWORD>(b, kOffBits, kInfo + 40 + 8); }, "colour table"},
      {"pixel offset past the end", [](Bytes& b) { Put<DWORD>(b, kOffBits, 0x7FFFFFFF); }, "outside the bytes"},
      {"bit count zero", [](Bytes& b) { Put<WORD>(b, kBitCount, 0); }, "bit count"},
      {"bit count seven", [](Bytes& b) { Put<WORD>(b, kBitCount, 7); }, "bit count"},
      {"more colours than eight bits hold", [](Bytes& b) { Put<DWORD>(b, kClrUsed, 257); }, "more colours"},
      {"a height of four billion rows", [](Bytes& b) { Put<LONG>(b, kHeight, 0x7FFFFFFF); }, "pixel bytes"},
      {"the most negative height", [](Bytes& b) { Put<LONG>(b, kHeight, LONG_MIN); }, "no width"},
      {"no width", [](Bytes& b) { Put<LONG>(b, kWidth, 0); }, "no width"},
      {"a huge width", [](Bytes& b) { Put<LONG>(b, kWidth, 0x7FFFFFFF); }, "pixel bytes"},
      {"run-length pixels", [](Bytes& b) { Put<DWORD>(b, kCompression, 1); }, "compressed"},
      {"info header larger than the file", [](Bytes& b) { Put<DWORD>(b, kInfo, 0x10000); }, "info header"},
      {"info header too small", [](Bytes& b) { Put<DWORD>(b, kInfo, 12); }, "info header"},
      {"not a bitmap", [](Bytes& b) { b[0] = 'X'; }, "not a bitmap"},
  };
  for (const Case& c : cases) {
    // A fresh 5 by 2, 8-bit bitmap for each case keeps the damage to one field. Its pixels
    // properly start at 14 + 40 + 1024 = 1078.
    Bytes b = BitmapFile(5, 2, 8);
    c.spoil(b);
    DibLayout layout;
    std::string why;
    EXPECT_FALSE(CheckBitmapFile(b.data(), b.size(), layout, &why)) << c.name;
    // Refusal alone could come from a different check, so the reason must contain the text
    // expected for this field.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
  Bytes whole = BitmapFile(5, 2, 8);
  // Tries each shorter length, from empty up to one byte less than the whole; the whole file
  // itself is left out because it must pass.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    DibLayout layout;
    EXPECT_FALSE(CheckBitmapFile(whole.data(), cut, layout)) << cut;
  }
}

TEST(BitmapFile, ADamagedBitmapIsNeitherAddedNorLoaded) {
  Bytes good = BitmapFile(5, 2, 8);
  EXPECT_TRUE(yrel::platform::AddBitmapResource(nullptr, "WHOLE", good));
  HBITMAP loaded = LoadBitmapA(nullptr, "WHOLE");
  EXPECT_NE(loaded, nullptr);
  DeleteObject(loaded);
  Bytes cut = good;
  // Pixels now start at 14 + 40 + 8 = 62, leaving room for two of the 256 colours.
  Put<DWORD>(cut, kOffBits, kInfo + 40 + 8);
  EXPECT_FALSE(yrel::platform::AddBitmapResource(nullptr, "CUT", cut));
  // The refused resource must not have been registered under its name either.
  EXPECT_EQ(LoadBitmapA(nullptr, "CUT"), nullptr);
}

}  // namespace
