/*
 * Checks the colour tables at chosen indices and then the bitmap that paints such a table from
 * left to right inside a one-pixel black frame. The bitmap's pixels are read directly from its
 * memory and compared with the table it was made from. Unknown palette ids and an empty rectangle
 * must give null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/toolbars/volume/PaletteRamps.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

// A table holds three bytes for each entry, red first, so entry i starts at 3 * i.
Rgb Entry(const PaletteTable& table, int i) { return Rgb{table[3 * i], table[3 * i + 1], table[3 * i + 2]}; }

TEST(PaletteTables, EntriesFollowTheirRamps) {
  struct Case {
    PaletteTable (*make)();
    int index;
    Rgb expected;
  };
  // The indices sit at the ends of ramps and between them. Rainbow red climbs from 175 at 0 to 255
  // at 32, so 16 lies halfway at 215. Six-step red reaches 255 at 42, and 43 already begins the
  // next ramp at 130, 130, 0.
  const Case cases[] = {
      {MakeMonoPalette, 0, {0, 0, 0}},         {MakeMonoPalette, 200, {200, 200, 200}},
      {MakeMonoPalette, 255, {255, 255, 255}}, {MakeRainbowPalette, 0, {175, 0, 0}},
      {MakeRainbowPalette, 32, {255, 0, 0}},   {MakeRainbowPalette, 96, {0, 230, 0}},
      {MakeRainbowPalette, 16, {215, 0, 0}},   {MakeRainbowPalette, 224, {0, 0, 255}},
      {MakeRainbowPalette, 255, {0, 0, 177}},  {MakeSixStepPalette, 0, {129, 0, 0}},
      {MakeSixStepPalette, 42, {255, 0, 0}},   {MakeSixStepPalette, 43, {130, 130, 0}},
      {MakeSixStepPalette, 255, {254, 0, 254}}, {MakeSixStepPalette, 128, {0, 129, 129}},
  };
  for (const Case& c : cases) {
    const PaletteTable table = c.make();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Entry(table, c.index), c.expected) << c.index;
  }
  EXPECT_EQ(MakePalette(1234), nullptr);
}

TEST(PaletteBitmap, ShowsTheRampInsideABlackFrame) {
  const RECT rect{5, 5, 55, 15};  // 50 x 10, moved to the origin
  HBITMAP bitmap = CreatePaletteBitmap(rect, kCmdPaletteRainbow);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
  ASSERT_EQ(section.dsBm.bmWidth, 50);
  ASSERT_EQ(section.dsBm.bmHeight, 10);
  ASSERT_EQ(section.dsBm.bmBitsPixel, 32);
  const auto* pixels = static_cast<const BYTE*>(section.dsBm.bmBits);
  auto at = [&](int x, int row) {
    // Pixels are four bytes, stored blue, green, red, so the order is turned round here; 32-bit
    // rows need no padding, which makes a row 50 * 4 bytes.
    const BYTE* p = pixels + 4 * (row * 50 + x);
    return Rgb{p[2], p[1], p[0]};
  };
  const PaletteTable table = MakeRainbowPalette();
  for (int row : {1, 5, 8}) {
    // Column x shows entry x * 255 / 50, rounded: 10 gives exactly 51, and 25 gives 127.5, which
    // becomes 128.
    EXPECT_EQ(at(10, row), Entry(table, 51)) << row;
    EXPECT_EQ(at(25, row), Entry(table, 128)) << "the multiply-divide rounds";
  }
  for (int x = 0; x < 50; ++x) {
    EXPECT_EQ(at(x, 0), (Rgb{0, 0, 0})) << x;
    EXPECT_EQ(at(x, 9), (Rgb{0, 0, 0})) << x;
  }
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(at(0, row), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(49, row), (Rgb{0, 0, 0}));
  }
  // The caller owns the bitmap, and the pixel pointer is valid only until it is deleted.
  DeleteObject(bitmap);
  EXPECT_EQ(CreatePaletteBitmap(RECT{0, 0, 0, 10}, kCmdPaletteMono), nullptr);
  EXPECT_EQ(CreatePaletteBitmap(rect, 99), nullptr);
}

}  // namespace
