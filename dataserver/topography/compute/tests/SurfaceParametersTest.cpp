// Surface and profile parameters of small maps against hand-computed
// values, the tables with their name variants, the formatters and the
// exponent painter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/SurfaceParameters.h"
#include "dataserver/topography/compute/TopographyParameters.h"
#include "dataserver/topography/compute/ValueWithExponent.h"
#include "dataserver/topography/testing/SyntheticZStack.h"
#include "platform/win/WinUser.h"

namespace {

// Checks the parameter functions from the numbers up to the drawn text. Most of the height and
// table tests share one map of five valid pixels, so a value worked out for the statistics turns
// up again, scaled to its unit, as text in the table. Further tests cover block sizes, refused
// input, profiles and maps of one row. The drawing tests paint into a memory bitmap and read the
// pixels back, which requires clearing it before each drawing whose ink is measured.
const std::string kMicro = "\xC2\xB5";

// Levels [[10, 20, 30], [20, 30, hole]]; 1 nm levels and 1 um pixels.
CImageDataStore* SmallMap() {
  // The hole leaves five valid levels with sum 110 and mean 22, and it spoils the right one of the
  // two cells, so the developed area rests on the left cell alone.
  const double levels[2][3] = {{10, 20, 30}, {20, 30, std::nan("")}};
  // The full range of 4095e-9 spread over 4095 levels makes one level 1e-9.
  return MakeHeightMap(3, 2, [&](int x, int y) { return levels[y][x]; }, 1e-6, 1e-6, 4095e-9);
}

// A null field becomes an empty string, because building a std::string from null is undefined.
// Tests therefore can't tell a missing field from an empty one.
std::string Cell(const CTextTable& t, int row, int field) {
  const char* text = t.GetAt(row, field);
  return text ? text : "";
}

TEST(SurfaceParameters, HeightStatisticsOfASmallMap) {
  CImageDataStore* map = SmallMap();
  HeightStatistics s;
  // Cut 21 lies at level 20, so the two pixels of level 20 fall on the void side and the two of
  // level 30 on the material side.
  ASSERT_TRUE(ComputeHeightStatistics(map, 0, 21, s));
  const double lh = 1e-9, area = 1e-12;
  EXPECT_NEAR(s.mean, 22 * lh, 1e-15);
  EXPECT_NEAR(s.St, 20 * lh, 1e-15);
  EXPECT_NEAR(s.Sp, 8 * lh, 1e-15);
  EXPECT_NEAR(s.Sv, 12 * lh, 1e-15);
  EXPECT_NEAR(s.Sa, 6.4 * lh, 1e-15);
  // The deviations, mean minus level, are 12, 2, 2, -8 and -8; their squares sum to 280, and 280 /
  // 5 = 56.
  EXPECT_NEAR(s.Sq, std::sqrt(56.0) * lh, 1e-15);
  // The cubes are 1728 + 8 + 8 - 512 - 512 = 720. Taking mean minus level makes a tail of low
  // levels count as positive.
  EXPECT_NEAR(s.Ssk, 720 / (5 * std::pow(56.0, 1.5)), 1e-9);  // peaks below the mean: positive here
  // The fourth powers sum to 28960, and 5 * 56 * 56 = 15680.
  EXPECT_NEAR(s.Sku, 28960.0 / 15680.0, 1e-9);
  EXPECT_NEAR(s.z, 20 * lh, 1e-15);
  // Level 10 lies 10 below the cut, and the two pixels at the cut add half their number, 1.
  EXPECT_NEAR(s.Vv, 11 * area * lh, 1e-30);
  EXPECT_NEAR(s.Vm, 19 * area * lh, 1e-30);
  EXPECT_NEAR(s.Au, 2 * area, 1e-20);
  EXPECT_NEAR(s.mr, 0.4, 1e-12);
  // The divisor is 5 * (20 - 10) + 19 - 11 = 58, the material above the lowest level.
  EXPECT_NEAR(s.mrz, 19.0 / 58.0, 1e-12);
  // Here it is 11 - 19 + 5 * (30 - 20) = 42, the void below the highest level.
  EXPECT_NEAR(s.vrz, 11.0 / 42.0, 1e-12);
  double ratio = 0, developed = 0;
  ASSERT_TRUE(ComputeDevelopedArea(map, 0, ratio, developed));
  // The cell 10, 20 / 20, 30 has four edges that each rise 10 nm over 1 um. The product of two
  // such lengths is 1e-12 + (1e-8)^2.
  EXPECT_NEAR(developed, 1e-12 + 1e-16, 1e-24);
  EXPECT_NEAR(ratio, 1e-4, 1e-9);
  map->Release();
}

TEST(SurfaceParameters, CutLevelsZeroAndOneBothCutAtLevelZero) {
  CImageDataStore* map = SmallMap();
  // Level 0 lies below the lowest level, 10, so the whole surface counts as material and both
  // ratios are exactly 1.
  for (int cut : {0, 1}) {
    HeightStatistics s;
    ASSERT_TRUE(ComputeHeightStatistics(map, 0, cut, s));
    EXPECT_EQ(s.z, 0) << cut;
    EXPECT_EQ(s.mr, 1) << cut;
    EXPECT_EQ(s.mrz, 1) << cut;
  }
  map->Release();
}

TEST(SurfaceParameters, BlockHeightsFollowTheFifthsOfTheMap) {
  struct Case {
    int size;
    double sz;  // in levels
  } cases[] = {{7, 0}, {10, 11}};  // 7 x 7: 49 blocks of one pixel; 10 x 10: blocks of 2 x 2
  for (const Case& c : cases) {
    // On a plane each full block has the same range, so the mean Sz and the largest value Smax
    // agree. A 2 x 2 block spans 1 + 10 = 11 levels.
    CImageDataStore* map = MakeHeightMap(c.size, c.size, [](int x, int y) { return 100.0 + x + 10 * y; }, 1e-6, 1e-6,
                                         4095e-9);
    HeightStatistics s;
    ASSERT_TRUE(ComputeHeightStatistics(map, 0, 0, s));
    EXPECT_NEAR(s.Sz, c.sz * 1e-9, 1e-15) << c.size;
    EXPECT_NEAR(s.Smax, c.sz * 1e-9, 1e-15) << c.size;
    map->Release();
  }
}

TEST(SurfaceParameters, BadMapsAreRefused) {
  CImageDataStore* empty = new CImageDataStore;
  HeightStatistics s;
  EXPECT_FALSE(ComputeHeightStatistics(empty, 0, 0, s));
  EXPECT_FALSE(ComputeHeightStatistics(nullptr, 0, 0, s));
  double ratio, area;
  EXPECT_FALSE(ComputeDevelopedArea(empty, 0, ratio, area));
  // A height range of 0 gives the levels no height, so the map is refused although its pixels are
  // valid.
  CImageDataStore* unscaled = MakeHeightMap(4, 4, FlatSurface(10), 1e-6, 1e-6, 0.0);
  EXPECT_FALSE(ComputeHeightStatistics(unscaled, 0, 0, s));
  EXPECT_FALSE(ComputeDevelopedArea(unscaled, 0, ratio, area));
  CTextTable table;
  EXPECT_FALSE(BuildArealParameterTable(table, unscaled, 0, TRUE, TRUE, FALSE, FALSE, 0, nullptr));
  // a map of holes only has no parameters, not parameters of 0
  CImageDataStore* holes = MakeHeightMap(4, 4, [](int, int) { return NAN; });
  EXPECT_FALSE(ComputeHeightStatistics(holes, 0, 5, s));
  // A refused map must leave 0 here, not a NaN from dividing by a pixel count of 0.
  EXPECT_EQ(s.Sq, 0);
  EXPECT_FALSE(BuildArealParameterTable(table, holes, 0, TRUE, TRUE, FALSE, FALSE, 0, nullptr));
  holes->Release();
  empty->Release();
  unscaled->Release();
}

TEST(SurfaceParameters, ProfileStatisticsCountOnlyValuesInsideTheLimit) {
  std::vector<double> values;
  // Ones and threes alternate, and only the last value, 103, stands out: it sets Rt = 103 - 1,
  // while Rmax stays at 3 - 1.
  for (int i = 0; i < 20; ++i) values.push_back(i == 19 ? 103 : i % 2 ? 3 : 1);
  ProfileStatistics s;
  ComputeProfileStatistics(values.data(), 20, 200, s);
  EXPECT_NEAR(s.Rt, 102, 1e-12);
  EXPECT_NEAR(s.Rmax, 2, 1e-12);  // the last value belongs to no section
  EXPECT_NEAR(s.Rz, 1.8, 1e-12);

  // The deviations from the mean 3 are 2, 1, 1, 0 and 2: their sum 6 / 5 gives Ra, their squares
  // 10 / 5 give Rq squared.
  const double five[] = {1, 2, 4, 3, 5};
  ComputeProfileStatistics(five, 5, 10, s);
  EXPECT_NEAR(s.mean, 3, 1e-12);
  EXPECT_NEAR(s.Ra, 1.2, 1e-12);
  EXPECT_NEAR(s.Rq, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(s.Rp, 2, 1e-12);
  EXPECT_NEAR(s.Rv, 2, 1e-12);
  EXPECT_EQ(s.Rz, 0);  // sections of one value

  // Both ends are exclusive: with limit 10 only the 5 counts, which the range of 0 proves, since
  // the mean of the three values would be 5 too.
  const double edges[] = {0, 5, 10};
  ComputeProfileStatistics(edges, 3, 10, s);
  EXPECT_EQ(s.mean, 5);
  EXPECT_EQ(s.Rt, 0);
  // With limit 5 no value is left, and the mean must come out as 0 instead of 0 / 0.
  ComputeProfileStatistics(edges, 3, 5, s);
  EXPECT_EQ(s.mean, 0);
}

TEST(SurfaceParameters, FormattersChooseUnitAndDecimals) {
  // Inputs are in metres, square metres or cubic metres. For example, 19e-21 cubic metres are
  // 0.0190 in cubic micrometres, and 0.5 m stays in mm as 500. The blanks around the number belong
  // to the expected text.
  struct Case {
    BOOL (*format)(CSafeString&, CSafeString&, double);
    double value;
    const char* text;
    std::string unit;
  } cases[] = {
      {FormatLength, 2.5e-3, " 2.50 ", "mm"},        {FormatLength, 5e-6, " 5 ", kMicro + "m"},
      {FormatLength, 5e-10, " 0.0005 ", kMicro + "m"}, {FormatLength, 0.5, " 500 ", "mm"},
      {FormatVolume, 2e-6, " 2000 ", "mm^3"},        {FormatVolume, 19e-21, " 0.0190 ", kMicro + "m^3"},
      {FormatVolume, 5e-11, " 0.05000 ", "mm^3"},    {FormatArea, 1e-8, " 10000 ", kMicro + "m^2"},
      {FormatArea, 2e-12, " 2.000 ", kMicro + "m^2"}, {FormatArea, 3e-3, " 3000 ", "mm^2"},
  };
  for (const Case& c : cases) {
    CSafeString text, unit;
    ASSERT_TRUE(c.format(text, unit, c.value));
    EXPECT_STREQ(text, c.text) << c.value;
    EXPECT_EQ(std::string(unit), c.unit) << c.value;
  }
}

TEST(SurfaceParameters, TheArealTableShowsTheValuesWithTheirNameVariant) {
  CImageDataStore* map = SmallMap();
  TopographyParameters roughness;
  // The name prefix follows the filter: R for an FFT high pass, W for the FFT without it, P when
  // there are no parameters.
  roughness.filter = kTopographyFilterFft, roughness.fftHighpass = 1;
  TopographyParameters waviness = roughness;
  waviness.fftHighpass = 0;
  struct Case {
    const TopographyParameters* parameters;
    const char* sc;
    const char* smr;
  } cases[] = {{nullptr, "PSc", "PSmr(z)"}, {&roughness, "RSc", "RSmr(z)"}, {&waviness, "WSc", "WSmr(z)"}};
  for (const Case& c : cases) {
    CTextTable table;
    ASSERT_TRUE(BuildArealParameterTable(table, map, 21, TRUE, TRUE, FALSE, FALSE, 0, c.parameters));
    ASSERT_EQ(table.GetLineCount(), 23);
    EXPECT_EQ(Cell(table, 0, 1), c.sc);
    // The mean of 22 nm, shown in micrometres.
    EXPECT_EQ(Cell(table, 0, 2), " 0.022 ");
    EXPECT_EQ(Cell(table, 0, 3), kMicro + "m");
    EXPECT_EQ(Cell(table, 3, 2), " 0.344 ");
    EXPECT_EQ(Cell(table, 3, 3), "");
    EXPECT_EQ(Cell(table, 5, 1), "");  // a separator
    EXPECT_EQ(Cell(table, 14, 1), "Z");
    EXPECT_EQ(Cell(table, 15, 1), "Vm(z)");
    EXPECT_EQ(Cell(table, 15, 2), " 0.0190 ");
    EXPECT_EQ(Cell(table, 15, 3), kMicro + "m^3");
    EXPECT_EQ(Cell(table, 17, 1), c.smr);
    // This row shows mrz, 19 / 58 in percent, and not the pixel share mr, which would be 40.
    EXPECT_EQ(Cell(table, 17, 2), " 32.759 ");
    EXPECT_EQ(Cell(table, 19, 2), " 2.000 ");
    // The area ratio of 1e-4, in percent.
    EXPECT_EQ(Cell(table, 21, 2), " 0.010 ");
    // Fields 1 to 3 hold name, value and unit; the outer two stay empty.
    EXPECT_EQ(Cell(table, 0, 0), "");
    EXPECT_EQ(Cell(table, 0, 4), "");
  }
  map->Release();
}

TEST(SurfaceParameters, SettingsAndValidRowsFollowTheParameters) {
  CImageDataStore* map = SmallMap();
  TopographyParameters p;
  p.modeLast = 1, p.thresholdLow = 0.2, p.thresholdHigh = 0.8, p.intensityScale = 255;
  // The curvature is an inverse radius in metres: 2.0 gives R = 0.5 m, expected below as 500.000
  // mm.
  p.filter = kTopographyFilterGauss, p.gaussSizeIndex = 9, p.fitType = 3, p.curvature = 2.0;
  CTextTable table;
  ASSERT_TRUE(BuildArealParameterTable(table, map, 0, FALSE, TRUE, TRUE, TRUE, 0.875, &p));
  // Nine volume rows come first; mode, threshold, filter and fit are at rows 10 to 13, and the
  // valid share ends the table.
  ASSERT_EQ(table.GetLineCount(), 9 + 5 + 1);
  EXPECT_EQ(Cell(table, 0, 1), "Z");
  EXPECT_EQ(Cell(table, 10, 2), "Last");
  // The limits 0.2 and 0.8 of 255 are 51 and 204; the text is expected to show each one higher.
  EXPECT_EQ(Cell(table, 11, 2), " 52-205 ");
  EXPECT_EQ(Cell(table, 12, 2), "Gauss 1");
  EXPECT_EQ(Cell(table, 13, 2), "Sphere R = 500.000 ");
  EXPECT_EQ(Cell(table, 13, 3), "mm");
  EXPECT_EQ(Cell(table, 14, 1), "Valid ");
  EXPECT_EQ(Cell(table, 14, 2), "87.5");
  p.filter = kTopographyFilterMedian, p.fitType = 2, p.curvature = 0, p.modeLast = 0;
  // The table is reused, and the count of 6 shows that a build replaces the old rows instead of
  // appending to them. A curvature of 0 has no finite radius, so only the shape's name is
  // expected.
  ASSERT_TRUE(BuildArealParameterTable(table, map, 0, FALSE, FALSE, TRUE, FALSE, 0, &p));
  ASSERT_EQ(table.GetLineCount(), 6);
  EXPECT_EQ(Cell(table, 2, 2), "Maximum");
  EXPECT_EQ(Cell(table, 4, 2), "Median");
  EXPECT_EQ(Cell(table, 5, 2), "Cylinder");
  // without the settings the valid share follows one blank row
  ASSERT_TRUE(BuildArealParameterTable(table, map, 0, FALSE, TRUE, FALSE, TRUE, 0.5, &p));
  ASSERT_EQ(table.GetLineCount(), 9 + 2);
  for (int field = 0; field < 5; ++field) EXPECT_EQ(Cell(table, 9, field), "") << field;
  EXPECT_EQ(Cell(table, 10, 1), "Valid ");
  EXPECT_EQ(Cell(table, 10, 2), "50.0");
  EXPECT_EQ(Cell(table, 10, 3), "%");
  // without parameters there are neither settings nor the valid share
  ASSERT_TRUE(BuildArealParameterTable(table, map, 0, FALSE, TRUE, TRUE, TRUE, 0.5, nullptr));
  EXPECT_EQ(table.GetLineCount(), 9);
  map->Release();
}

TEST(SurfaceParameters, AFlatMapAndASingleLineStillBuildTheirTables) {
  // With 25 equal levels the deviations are 0, and the skewness becomes 0 / 0.
  CImageDataStore* flat = MakeHeightMap(5, 5, FlatSurface(100));
  CTextTable table;
  ASSERT_TRUE(BuildArealParameterTable(table, flat, 0, TRUE, TRUE, FALSE, FALSE, 0, nullptr));
  EXPECT_EQ(Cell(table, 2, 2), " 0.000 ");
  EXPECT_FALSE(Cell(table, 3, 2).empty());  // Ssk is not finite; its text is the formatter's
  // One row has no width, so volumes carry a square unit and areas a plain length. Only the end of
  // the unit is compared, which leaves its prefix open.
  CImageDataStore* line = MakeHeightMap(8, 1, [](int x, int) { return 100.0 + 10 * x; });
  ASSERT_TRUE(BuildArealParameterTable(table, line, 0, TRUE, TRUE, FALSE, FALSE, 0, nullptr));
  const std::string volumeUnit = Cell(table, 15, 3), auUnit = Cell(table, 19, 3), sdaUnit = Cell(table, 22, 3);
  EXPECT_EQ(volumeUnit.substr(volumeUnit.size() - 2), "^2");
  EXPECT_EQ(auUnit.back(), 'm');
  EXPECT_EQ(sdaUnit.back(), 'm');
  EXPECT_EQ(Cell(table, 22, 1), "PSda");
  flat->Release();
  line->Release();
}

TEST(SurfaceParameters, TheProfileTableHasTwelveRows) {
  const double values[] = {1e-6, 2e-6, 4e-6, 3e-6, 5e-6};
  TopographyParameters p;
  p.filter = kTopographyFilterFft, p.fftHighpass = 1;
  CTextTable table;
  // The limit of 1.0 is far above these values of a few micrometres, so all five count: mean 3 and
  // mean deviation 1.2.
  ASSERT_TRUE(BuildProfileParameterTable(table, values, 5, &p, 1.0));
  ASSERT_EQ(table.GetLineCount(), 12);
  EXPECT_EQ(Cell(table, 0, 1), "Rc");
  EXPECT_EQ(Cell(table, 0, 2), " 3.000 ");
  EXPECT_EQ(Cell(table, 1, 2), " 1.200 ");
  EXPECT_EQ(Cell(table, 11, 1), "Rmax");
  EXPECT_EQ(Cell(table, 9, 1), "");
  ASSERT_TRUE(BuildProfileParameterTable(table, values, 5, nullptr, 1.0));
  EXPECT_EQ(Cell(table, 3, 1), "Psk");
}

// The columns of a bitmap that hold a pixel of the colour.
struct Canvas {
  // The members are initialised in the order of their declaration, and each later one uses handles
  // made before it, so they must not be reordered.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen, not from dc: a new memory context holds a monochrome bitmap, and a
  // bitmap compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 80);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~Canvas() {
    // The bitmap must be out of the context before it is deleted, as GDI does not delete a
    // selected one.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  // Ink counts whatever is not black, so remains of an earlier drawing would widen its box.
  void Clear() {
    RECT all{0, 0, 300, 80};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &all, black);
    DeleteObject(black);
  }
  // The bounding box of the non-black pixels.
  RECT Ink() {
    // The box starts inverted and stays so if nothing was drawn, which the comparison of right
    // with left detects. Unlike a GDI rectangle, its right and bottom are the last inked pixels
    // themselves.
    RECT box{300, 80, -1, -1};
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 300; ++x)
        if (GetPixel(dc, x, y) != RGB(0, 0, 0))
          box.left = std::min<LONG>(box.left, x), box.right = std::max<LONG>(box.right, x),
          box.top = std::min<LONG>(box.top, y), box.bottom = std::max<LONG>(box.bottom, y);
    return box;
  }
};

TEST(ValueWithExponent, TheExponentIsSmallerAndRaisedAndTheExtentIsMeasured) {
  Canvas canvas;
  RECT measured{10, 10, 290, 70}, base{10, 10, 290, 70};
  ASSERT_TRUE(DrawValueWithExponent(canvas.dc, &measured, "mm^3", FALSE, TRUE, RGB(255, 255, 255), RGB(0, 0, 0), 2));
  ASSERT_TRUE(DrawValueWithExponent(canvas.dc, &base, "mm", FALSE, TRUE, RGB(255, 255, 255), RGB(0, 0, 0), 2));
  // Measuring writes the text extent back into the rectangle: the exponent adds width but no
  // height, and the left edge stays.
  EXPECT_GT(measured.right, base.right);
  EXPECT_EQ(measured.bottom, base.bottom);
  EXPECT_EQ(measured.left, 10);

  canvas.Clear();
  RECT left{10, 10, 290, 70};
  ASSERT_TRUE(DrawValueWithExponent(canvas.dc, &left, "mm^3", FALSE, FALSE, RGB(255, 255, 255), RGB(0, 0, 0), 2));
  const RECT ink = canvas.Ink();
  ASSERT_GE(ink.right, ink.left);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, measured.right);
  // the exponent's ink lies right of the base and ends above the base's bottom
  canvas.Clear();
  RECT only{10, 10, 290, 70};
  ASSERT_TRUE(DrawValueWithExponent(canvas.dc, &only, "mm", FALSE, FALSE, RGB(255, 255, 255), RGB(0, 0, 0), 2));
  const RECT baseInk = canvas.Ink();
  EXPECT_GT(ink.right, baseInk.right);

  canvas.Clear();
  RECT right{10, 10, 290, 70};
  ASSERT_TRUE(DrawValueWithExponent(canvas.dc, &right, "mm^3", TRUE, FALSE, RGB(255, 255, 255), RGB(0, 0, 0), 2));
  const RECT rightInk = canvas.Ink();
  EXPECT_LE(rightInk.right, 290);
  // 150 is the middle of the rectangle from 10 to 290, so short text that starts beyond it must be
  // aligned to the right.
  EXPECT_GT(rightInk.left, 150);
}

TEST(ValueWithExponent, AnOpaqueBackgroundFillsTheRestOfTheRectangle) {
  Canvas canvas;
  // The pixel tested outside the rectangle is expected to be black, which only clearing
  // guarantees.
  canvas.Clear();
  RECT box{20, 20, 200, 60};
  ASSERT_TRUE(DrawValueWithExponent(canvas.dc, &box, "um^2", FALSE, FALSE, RGB(0, 0, 0), RGB(0, 0, 255), -1));
  // The right and bottom edges, 200 and 60, are exclusive, so this probes close to the far corner,
  // away from the text.
  EXPECT_EQ(GetPixel(canvas.dc, 198, 58), RGB(0, 0, 255));  // beside the text
  EXPECT_EQ(GetPixel(canvas.dc, 10, 10), RGB(0, 0, 0));     // outside the rectangle
  // no text: the whole rectangle takes the back colour
  canvas.Clear();
  RECT failed{20, 20, 60, 40};
  // Null text reports failure, yet the background is still painted, so no earlier content remains
  // in the rectangle.
  EXPECT_FALSE(DrawValueWithExponent(canvas.dc, &failed, nullptr, FALSE, FALSE, RGB(0, 0, 0), RGB(255, 0, 0), 2));
  EXPECT_EQ(GetPixel(canvas.dc, 30, 30), RGB(255, 0, 0));
}

}  // namespace
