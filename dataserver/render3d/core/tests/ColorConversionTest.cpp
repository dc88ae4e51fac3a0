/*
 * Checks the colour helpers on values worked out by hand: channels read as fractions, colours with
 * a top byte replaced by the desktop colour, and packing, scaling and blending. The last group
 * pins down that results are truncated, not rounded, and limited to 0 to 255 per channel.
 */
#include "dataserver/render3d/core/ColorConversion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/win/gdi/WinGdi.h"

namespace {

// Red is the lowest byte of a COLORREF, so 0x00336699 has red 0x99 and blue 0x33.
TEST(ColorConversion, FractionsReadTheirByteOfTheColorref) {
  struct Case {
    COLORREF color;
    double red, green, blue;
  } cases[] = {{0x000000FF, 1, 0, 0}, {0x0000FF00, 0, 1, 0}, {0x00FF0000, 0, 0, 1}, {0x00336699, 0x99 / 255.0, 0x66 / 255.0, 0x33 / 255.0}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ColorRedFraction(c.color), c.red) << std::hex << c.color;
    EXPECT_DOUBLE_EQ(ColorGreenFraction(c.color), c.green) << std::hex << c.color;
    EXPECT_DOUBLE_EQ(ColorBlueFraction(c.color), c.blue) << std::hex << c.color;
  }
}

TEST(ColorConversion, AColourWithATopByteIsTheDesktopBackground) {
  // Read at run time, because the colour depends on the settings of the machine.
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  for (COLORREF system : {0x80000005u, 0x01000000u, 0xFF123456u}) {
    EXPECT_EQ(ResolveColor(system), desktop);
    EXPECT_DOUBLE_EQ(ColorRedFraction(system), (desktop & 0xFF) / 255.0);
    EXPECT_DOUBLE_EQ(ColorBlueFraction(system), ((desktop >> 16) & 0xFF) / 255.0);
    EXPECT_EQ(ColorSwapRedBlue(system), ColorSwapRedBlue(desktop));
    EXPECT_EQ(ScaleColor(system, 1.0), desktop);
    EXPECT_EQ(BlendColors(system, 1.0, 0, 0), desktop);
  }
  EXPECT_EQ(ResolveColor(0x00123456), 0x00123456u);
}

TEST(ColorConversion, SwapsPacksScalesAndBlendsWithinTheByteRange) {
  EXPECT_EQ(ColorSwapRedBlue(0x00112233), 0x00332211u);
  EXPECT_EQ(ColorSwapRedBlue(ColorSwapRedBlue(0x00ABCDEF)), 0x00ABCDEFu);
  struct ScaleCase {
    COLORREF color;
    double factor;
    // The same result with red and blue exchanged: 0x00402010 becomes 0x00102040.
    COLORREF scaled, forDib;
  } scales[] = {
      {0x00808080, 3.0, 0x00FFFFFF, 0x00FFFFFF},
      {0x00808080, -1.0, 0, 0},
      {0x00804020, 0.5, 0x00402010, 0x00102040},
      {0x000000FF, 0.999, 0x000000FE, 0x00FE0000},  // 254.7 truncated
      {0x00FFFFFF, std::nan(""), 0, 0},
  };
  for (const ScaleCase& c : scales) {
    EXPECT_EQ(ScaleColor(c.color, c.factor), c.scaled) << std::hex << c.color << " x " << c.factor;
    EXPECT_EQ(ScaleColorForDib(c.color, c.factor), c.forDib) << std::hex << c.color << " x " << c.factor;
  }
  // 1.2 is limited to 0xFF, -0.5 to 0, and 0.5 * 255 = 127.5 is truncated to 0x7F.
  EXPECT_EQ(PackRgbForDib(1.2, -0.5, 0.5), 0x00FF007Fu);
  EXPECT_EQ(PackRgb(1.2, -0.5, 0.5), 0x007F00FFu);
  EXPECT_EQ(PackRgb(1, 1, 1), 0x00FFFFFFu);
  EXPECT_EQ(PackRgbForDib(0, 0, 0), 0u);
  // 0.75 * 255 = 191.25, truncated to 0xBF.
  EXPECT_EQ(BlendColors(0x00FFFFFF, 0.75, 0x00000000, 0.25), 0x00BFBFBFu);
  EXPECT_EQ(BlendColors(0x00FFFFFF, 1.0, 0x00FFFFFF, 1.0), 0x00FFFFFFu) << "limited to 255";
  EXPECT_EQ(BlendColors(0x00102030, -1.0, 0x00000000, 1.0), 0u) << "and to 0";
  EXPECT_EQ(BlendColors(0x000000FF, 0.5, 0x00FF0000, 0.5), 0x007F007Fu);
}

}  // namespace
