// The colour maps of two-axis scans: colour scales, the picture's indices
// and padding, the layout of square, cells and legend, the legend labels,
// the data text, and the composed map's pixels on a DIB section.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/ui/ScanMapRendering.h"

namespace {

using namespace scan_map;

TEST(ScanMapColours, ScalesRunThroughTheirAnchors) {
  struct Case {
    int index;
    bool redGreen;
    COLORREF colour;
  };
  auto mix = [](int i, const int a[4][3]) {
    const double e = 3 * std::sqrt(i / 256.0);
    const int g = static_cast<int>(e);
    int c[3];
    for (int k = 0; k < 3; ++k) c[k] = static_cast<int>((g + 1 - e) * a[g][k] + (e - g) * a[g + 1][k]);
    return RGB(c[0], c[1], c[2]);
  };
  const int redGreen[4][3] = {{0, 64, 255}, {0, 255, 0}, {250, 240, 0}, {255, 0, 0}};
  const int redBlue[4][3] = {{0, 255, 64}, {0, 0, 255}, {250, 0, 240}, {255, 0, 0}};
  const Case cases[] = {
      {0, true, RGB(255, 255, 255)}, {0, false, RGB(255, 255, 255)},
      {1, true, mix(1, redGreen)},   {28, true, mix(28, redGreen)},   // e = 0.99: near anchor 1
      {64, true, mix(64, redGreen)}, {255, true, mix(255, redGreen)},
      {64, false, mix(64, redBlue)}, {255, false, mix(255, redBlue)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourOfIndex(c.index, c.redGreen), c.colour) << c.index;
  EXPECT_EQ(ColourOfIndex(64, true), RGB(125, 247, 0)) << "s = 0.5, e = 1.5: halfway from anchor 1 to 2";
}

TEST(ScanMapPicture, IndicesFollowTheMaximumAndNegativeCountsAreWhite) {
  // 5 x 3 points: 8 columns, the last three padding.
  std::vector<double> values(15, 0.0);
  values[0] = 250000;   // half the maximum
  values[1] = 900000;   // above it: the top colour
  values[2] = -40000;   // negative: white like no counts
  values[14] = 500000;  // top right
  const Picture p = BuildPicture(values, 5, 3, 500000);
  EXPECT_EQ(p.width, 5);
  EXPECT_EQ(p.height, 3);
  EXPECT_EQ(p.stride, 8);
  ASSERT_EQ(p.indices.size(), 24u);
  EXPECT_EQ(p.indices[0], 127);
  EXPECT_EQ(p.indices[1], 255);
  EXPECT_EQ(p.indices[2], 0);
  EXPECT_EQ(p.indices[3], 0);
  EXPECT_EQ(p.indices[2 * 8 + 4], 255) << "row 0 is the bottom: value 14 is row 2, column 4";
  for (int row = 0; row < 3; ++row)
    for (int pad = 5; pad < 8; ++pad) EXPECT_EQ(p.indices[row * 8 + pad], 0);
  // A higher maximum moves every cell down the scale.
  EXPECT_EQ(BuildPicture(values, 5, 3, 1000000).indices[0], 63);
  EXPECT_EQ(BuildPicture(values, 5, 3, 250000).indices[0], 255);
}

TEST(ScanMapLayout, CellsAreWholeAndTheImageCoversTheDataColumns) {
  Picture p = BuildPicture(std::vector<double>(15, 1.0), 5, 3, 10);
  const RECT picture{0, 0, 500, 400};
  const MapLayout l = LayoutMap(picture, p);
  // 390 x 290 shrunk to a centred 290 square.
  EXPECT_EQ(l.square.left, 105);
  EXPECT_EQ(l.square.right, 395);
  EXPECT_EQ(l.square.top, 55);
  EXPECT_EQ(l.square.bottom, 345);
  EXPECT_EQ(l.legend.left, 395);
  EXPECT_EQ(l.legend.right, 455);
  EXPECT_EQ(l.legend.bottom, 400);
  // Cells of the height's size (96) would pass the left border: the width decides.
  EXPECT_EQ(l.cell, 290 / 8);
  EXPECT_EQ(l.image.left, 105);
  EXPECT_EQ(l.image.top, 345 - 36 * 3);
  // A tall scan: the height decides and the image starts left of the square's right edge.
  Picture tall = BuildPicture(std::vector<double>(20, 1.0), 2, 10, 10);
  const MapLayout t = LayoutMap(picture, tall);
  EXPECT_EQ(t.cell, 29);
  EXPECT_EQ(t.image.left, 395 - 29 * 4);
  EXPECT_EQ(t.image.top, 55);
  EXPECT_EQ(t.image.right, t.image.left + std::lround(2.0 / 4 * (395 - t.image.left)));
  // The data columns only: 5 of 8.
  const double full = 395 - l.image.left;
  EXPECT_EQ(l.image.right, l.image.left + std::lround(5.0 / 8 * full));
}

TEST(ScanMapTexts, LegendAndDataText) {
  EXPECT_EQ(LegendLabels(500000), (std::vector<std::string>{"500", "450", "400", "350", "300", "250", "200", "150",
                                                             "100", "50", "0"}));
  const std::vector<double> values = {1000, 2000, 3000, 4000, 5000, 6000};  // 3 x 2
  EXPECT_EQ(DataText(3, values, 3, 2),
            "3D ZScan Data for  x - y  : \n\n4.0000\t5.0000\t6.0000\t\n1.0000\t2.0000\t3.0000\t\n");
  EXPECT_EQ(DataText(5, values, 3, 2).substr(0, 26), "3D ZScan Data for  y - z  ");
}

TEST(ScanMapCompose, TheMapShowsItsCellsLegendAndMarker) {
  std::vector<double> values(15, 0.0);
  values[0] = 500000;  // bottom-left: the top colour
  const Picture p = BuildPicture(values, 5, 3, 500000);
  CDiagramAxis x, y;
  x.SetTitleText("x");
  x.SetRange(0, 1e-5);
  y.SetTitleText("y");
  y.SetRange(0, 1e-5);
  DibCanvas canvas(500, 400);
  RECT image{};
  const POINT marker{250, 200};
  ASSERT_TRUE(ComposeMap(canvas.Dc(), RECT{0, 0, 500, 400}, p, true, x, y, 500000, &marker, 5, 3, &image, TRUE));
  const COLORREF top = ColourOfIndex(255, true);
  // The bottom-left cell in the top colour, the others white.
  const int cellW = (image.right - image.left) / 5, cellH = (image.bottom - image.top) / 3;
  EXPECT_EQ(canvas.At(image.left + cellW / 2, image.bottom - cellH / 2), top);
  EXPECT_EQ(canvas.At(image.left + cellW + cellW / 2, image.bottom - cellH / 2), RGB(255, 255, 255));
  // The legend's boxes (indices 250, 225, ... 25 and white), the marker's cross in black.
  EXPECT_GT(canvas.Count(395, 0, 500, 400, ColourOfIndex(250, true)), 0);
  EXPECT_GT(canvas.Count(395, 0, 500, 400, ColourOfIndex(25, true)), 0);
  EXPECT_EQ(canvas.At(marker.x - 8, marker.y), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(marker.x, marker.y + 8), RGB(0, 0, 0));
  // The axes' lines along the image rectangle.
  EXPECT_EQ(canvas.At(image.left, (image.top + image.bottom) / 2), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At((image.left + image.right) / 2, image.bottom), RGB(0, 0, 0));
}

}  // namespace
