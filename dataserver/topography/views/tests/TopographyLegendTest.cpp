// The height colour legend: its steps and labels for a range, and the rows
// drawn into a bitmap, highest on top, boxes in the palette's colours.
#include "dataserver/topography/views/TopographyLegend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace TopographyLegendTests {
namespace {

// Follows the legend from numbers to pixels. ChooseLegendStep turns a range in micrometres into a
// LegendSteps, and LegendLabel multiplies a row index by its step to make the text. The drawing
// tests start from a LegendSource built by Source, which LegendRange turns into micrometres.
// MeasureLegend then gives the size, and DrawLegend paints into a rectangle of that size, so a
// caller measures before it draws.
TEST(TopographyLegendTest, StepsCountsDecimalsAndWidthsFollowTheRange) {
  struct Case {
    double range, step;
    int count, decimals, width;
  } cases[] = {{1.0, 0.1, 11, 1, 3}, {7, 1, 8, 0, 1}, {12, 2, 7, 0, 2}, {0.05, 0.005, 11, 3, 5}, {250, 50, 6, 0, 3},
               {1.5, 0.2, 8, 1, 3}};
  // The count is the whole steps that fit plus one for the zero row: 1.5 / 0.2 gives 7 whole steps
  // and so 8 rows, the top one at 1.4. The width is that of the longest label, 5 for "0.005".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    LegendSteps steps;
    ASSERT_TRUE(ChooseLegendStep(c.range, &steps));
    EXPECT_NEAR(steps.step, c.step, 1e-12);
    EXPECT_EQ(steps.count, c.count);
    EXPECT_EQ(steps.decimals, c.decimals);
    EXPECT_EQ(steps.width, c.width);
  }
  LegendSteps steps;
  EXPECT_FALSE(ChooseLegendStep(5e-11, &steps));
  EXPECT_FALSE(ChooseLegendStep(1, nullptr));
}

TEST(TopographyLegendTest, LabelsArePaddedToTheFieldWidthAndEndInMicrometres) {
  LegendSteps steps;
  ASSERT_TRUE(ChooseLegendStep(1.0, &steps));
  EXPECT_EQ(LegendLabel(steps, 5), "0.5 \xC2\xB5m");
  EXPECT_EQ(LegendLabel(steps, 10), "1.0 \xC2\xB5m");
  ASSERT_TRUE(ChooseLegendStep(12, &steps));
  // Index 3 times step 2 is 6, padded to the two characters that "12" needs.
  EXPECT_EQ(LegendLabel(steps, 3), " 6 \xC2\xB5m");
}

// One level is 1 µm: h = 255 / 4095 µm.
LegendSource Source(int lower, int upper, const std::vector<COLORREF>& palette, COLORREF background) {
  LegendSource source;
  source.metresPerLevel = 255.0 / 4095 * 1e-6;
  source.lower = lower, source.upper = upper;
  // This points into the caller's vector, which must stay alive and keep its size while the source
  // is in use.
  source.palette = palette.data();
  source.background = background;
  return source;
}

TEST(TopographyLegendTest, AnEmptyThresholdRangeCountsAsOneLevel) {
  std::vector<COLORREF> palette(256, 0);
  EXPECT_NEAR(LegendRange(Source(40, 40, palette, 0xFFFFFF)), 1.0, 1e-9);
  EXPECT_NEAR(LegendRange(Source(10, 17, palette, 0xFFFFFF)), 7.0, 1e-9);
  LegendSource none = Source(0, 7, palette, 0xFFFFFF);
  // Seven such levels come to about 1e-13 µm, below the 5e-11 that ChooseLegendStep already
  // refuses, so there is nothing to measure.
  none.metresPerLevel = 1e-21;
  RECT rect{};
  EXPECT_FALSE(MeasureLegend(none, -1, &rect));
}

TEST(TopographyLegendTest, RowsRunFromTheHighestDownWithTheirPaletteColoursAndFrames) {
  std::vector<COLORREF> palette(256);
  // No two entries are equal, so a pixel's colour tells which palette index was drawn. Blue stays
  // at 17, which neither the backgrounds nor the frames use.
  for (int i = 0; i < 256; ++i) palette[i] = RGB(i, 255 - i, 17);
  struct Case {
    COLORREF background, frame;
  } cases[] = {{RGB(255, 255, 255), RGB(0, 0, 0)}, {RGB(0, 0, 40), RGB(0xCF, 0xCF, 0xCF)}};
  for (const Case& c : cases) {
    const LegendSource source = Source(0, 7, palette, c.background);  // 7 µm: rows 0 .. 7
    RECT size{};
    ASSERT_TRUE(MeasureLegend(source, -1, &size));
    const int rows = 8, row = size.bottom / rows;
    ASSERT_EQ(size.bottom, row * rows);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.right + 20, size.bottom + 20, 1, 32, BI_RGB,
                                      0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT at{10, 10, 10 + size.right, 10 + size.bottom};
    ASSERT_TRUE(DrawLegend(dc, at, source, -1));
    // Box middles (margin 5, box 25 wide): row r shows level 7 - r.
    const int expected[rows] = {255, 1 + 6 * 255 / 7, 1 + 5 * 255 / 7, 1 + 4 * 255 / 7,
                                1 + 3 * 255 / 7, 1 + 2 * 255 / 7, 1 + 255 / 7, 1};
    // Row 1 shows level 6: 6 * 255 / 7 is 218 in whole numbers, plus 1 gives index 219. The top
    // row would come to 256 by that rule and is held at 255, the last entry.
    for (int r = 0; r < rows; ++r)
      EXPECT_EQ(GetPixel(dc, 10 + 5 + 12, 10 + r * row + row / 2), palette[expected[r]]) << r;
    EXPECT_EQ(GetPixel(dc, 10 + 5, 10 + row / 2), c.frame) << "the frame's left edge";
    EXPECT_EQ(GetPixel(dc, 10 + 2, 10 + row / 2), c.background);
    // Text in the frame's colour right of the boxes, none left of them.
    int ink = 0;
    for (int y = 10; y < 10 + size.bottom; ++y)
      for (int x = 10 + 5 + 25 + 5; x < 10 + size.right; ++x) ink += GetPixel(dc, x, y) == c.frame;
    EXPECT_GT(ink, rows * 10);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

}  // namespace
}  // namespace TopographyLegendTests
