// The carrier grid laid out in a frame of a window, named, mapped to stage
// coordinates, selected by clicks and bands and painted into a DIB section
// whose pixels are compared with the cells' states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/CarrierGrid.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr int kFrame = 1020;

// A window with a 480 x 320 frame at (10, 20) of its client area.
class CarrierGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = CreateWindowExA(0, "STATIC", "grid", WS_POPUP, 0, 0, 520, 380, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    frame = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 480, 320, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFrame)), nullptr, nullptr);
    ASSERT_TRUE(frame);
    grid.Attach(window, kFrame);
  }
  void TearDown() override { DestroyWindow(window); }

  HWND window = nullptr, frame = nullptr;
  CCarrierGrid grid;
};

TEST_F(CarrierGridTest, TheLayoutFollowsTheGapsWithinTheFrame) {
  const RECT& r = grid.DrawingRect();
  ASSERT_EQ(r.left, 10);
  ASSERT_EQ(r.top, 20);
  ASSERT_EQ(r.right, 490);
  ASSERT_EQ(r.bottom, 340);
  const struct {
    LONG rows, columns;
    double gap;  // metres, both ways
    int size, columnStep, rowStep;
    POINT first, second;  // centres of cell 0 and 1
  } cases[] = {
      {8, 12, 0.0045, 15, 1, 1, {151, 117}, {169, 117}},
      {1, 1, 0.01, 75, 1, 1, {250, 180}, {0, 0}},
      {2, 4, 0.011, 37, 1, 1, {184, 158}, {228, 158}},
      {1, 20, 0.001, 8, 2, 1, {164, 180}, {173, 180}},  // drawn as 2.25 mm, at least 8 pixels
      {1, 3, 0.060, 75, 1, 1, {106, 180}, {250, 180}},  // steps at most 90 % of the frame per cell
  };
  for (const auto& c : cases) {
    grid.Layout(c.rows, c.columns, c.gap, c.gap, -1, -1);
    ASSERT_EQ(grid.CellCount(), c.rows * c.columns);
    EXPECT_EQ(grid.CellSize(), c.size) << c.rows << "x" << c.columns;
    EXPECT_EQ(grid.ColumnLabelStep(), c.columnStep) << c.rows << "x" << c.columns;
    EXPECT_EQ(grid.RowLabelStep(), c.rowStep) << c.rows << "x" << c.columns;
    EXPECT_EQ(grid.CellCentre(0).x, c.first.x) << c.rows << "x" << c.columns;
    EXPECT_EQ(grid.CellCentre(0).y, c.first.y) << c.rows << "x" << c.columns;
    if (grid.CellCount() > 1) {
      EXPECT_EQ(grid.CellCentre(1).x, c.second.x) << c.rows << "x" << c.columns;
      EXPECT_EQ(grid.CellCentre(1).y, c.second.y) << c.rows << "x" << c.columns;
    }
  }
}

TEST_F(CarrierGridTest, ACarrierWithoutRowsOrColumnsLaysOutNoCells) {
  for (auto [rows, columns] : {std::pair<LONG, LONG>{0, 12}, {8, 0}, {-1, 4}, {0, 0}}) {
    grid.Layout(rows, columns, 0.0045, 0.0045, 0.01, 0.02);
    EXPECT_EQ(grid.CellCount(), 0) << rows << "x" << columns;
    EXPECT_EQ(grid.HitTest(240, 160), -1);
    EXPECT_EQ(grid.NearestPosition(10, 20), -1);
    EXPECT_EQ(grid.IndexName(0).str(), "");
    double x = 7, y = 7;
    grid.StagePosition(0, x, y);
    EXPECT_EQ(x, 0.0);
    HDC dc = CreateCompatibleDC(nullptr);
    grid.Paint(dc);  // nothing to draw but the background
    DeleteDC(dc);
  }
}

TEST_F(CarrierGridTest, PositionsAreNamedByRowLetterOrNumberAndColumn) {
  grid.Layout(8, 12, 0.0045, 0.0045, -1, -1);
  const struct {
    int index;
    const char* name;
  } names[] = {{0, "A - 1"}, {13, "B - 2"}, {95, "H - 12"}, {96, ""}, {-1, ""}};
  for (const auto& c : names) EXPECT_EQ(grid.IndexName(c.index).str(), c.name) << c.index;
  EXPECT_EQ(grid.PositionName(9, 1).str(), "") << "beyond the rows";
  grid.Layout(16, 2, 0.0045, 0.0045, -1, -1);
  EXPECT_EQ(grid.PositionName(16, 2).str(), "P - 2");
  grid.Layout(17, 2, 0.0045, 0.0045, -1, -1);
  EXPECT_EQ(grid.PositionName(1, 1).str(), "1 - 1");
  EXPECT_EQ(grid.PositionName(17, 2).str(), "17 - 2");
  const POINT centre = grid.CellCentre(3);
  EXPECT_EQ(grid.NameAt(centre.x, centre.y).str(), "2 - 2");
}

TEST_F(CarrierGridTest, StageCoordinatesAndTheNearestPositionNeedAnOrientation) {
  grid.Layout(2, 4, 0.011, 0.011, -1, -1);
  double x = 0, y = 0;
  grid.StagePosition(0, x, y);
  EXPECT_DOUBLE_EQ(x, -16.5) << "without a reference the grid is centred on 0";
  EXPECT_DOUBLE_EQ(y, 5.5);
  grid.StagePosition(7, x, y);
  EXPECT_DOUBLE_EQ(x, 16.5);
  EXPECT_DOUBLE_EQ(y, -5.5);
  grid.Layout(2, 4, 0.011, 0.011, 0.010, 0.020);
  grid.StagePosition(5, x, y);
  EXPECT_DOUBLE_EQ(x, 21.0);
  EXPECT_DOUBLE_EQ(y, 9.0) << "rows run towards smaller y";
  if (!CCarrierGrid::IsModuleOriented()) {
    EXPECT_FALSE(grid.IsOriented()) << "stored references count only once the module was oriented";
    EXPECT_EQ(grid.NearestPosition(21.0, 9.0), -1);
  }
  grid.SetOrientation(0.010, 0.020);
  EXPECT_TRUE(grid.IsOriented());
  const struct {
    double x, y;
    int index;
  } points[] = {{21.2, 9.1, 5}, {10.0, 20.0, 0}, {43.0, 9.0, 7}, {4.4, 20.0, -1}, {10.0, 26.0, -1}, {60.0, 9.0, -1}};
  for (const auto& p : points) EXPECT_EQ(grid.NearestPosition(p.x, p.y), p.index) << p.x << "," << p.y;
  double distance = 0;
  EXPECT_EQ(grid.NearestPosition(21.0, 12.0, &distance), 5);
  EXPECT_DOUBLE_EQ(distance, 3.0);
}

TEST_F(CarrierGridTest, AClickTogglesItsCellAndABandTheCellsWhollyInside) {
  grid.Layout(2, 4, 0.011, 0.011, -1, -1);
  HDC dc = CreateCompatibleDC(nullptr);
  const POINT c0 = grid.CellCentre(0), c1 = grid.CellCentre(1), c5 = grid.CellCentre(5);
  EXPECT_EQ(grid.HitTest(c5.x, c5.y), 5);
  EXPECT_EQ(grid.HitTest((c0.x + c1.x) / 2, c0.y), -1) << "between two cells";
  EXPECT_EQ(grid.HitTest(2, 2), -1) << "outside the frame";
  grid.BeginBand(c0.x, c0.y);
  grid.TrackBand(dc, c0.x + 1, c0.y + 1);
  grid.EndBand(dc, c0.x + 1, c0.y + 1);
  EXPECT_EQ(grid.IsSelected(0), 1);
  EXPECT_EQ(grid.IsSelected(1), 0);
  grid.Select(1, 2);
  // A band from above cell 0 to below cell 1: cells 0 and 1 wholly inside, 4 and 5 cut.
  const RECT first = grid.CellRect(0), second = grid.CellRect(1);
  grid.BeginBand(first.left - 2, first.top - 2);
  grid.EndBand(dc, second.right + 2, second.bottom + 8);
  const std::vector<int> states = {grid.IsSelected(0), grid.IsSelected(1), grid.IsSelected(4), grid.IsSelected(5)};
  EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 0})) << "1 becomes 0, 2 becomes 0";
  grid.SelectAll(1);
  EXPECT_EQ(grid.IsSelected(7), 1);
  DeleteDC(dc);
}

TEST_F(CarrierGridTest, PaintingFillsTheCellsByTheirState) {
  grid.Layout(2, 4, 0.011, 0.011, -1, -1);
  grid.Select(0, 1);
  grid.SetCurrent(1, TRUE);
  grid.SetCurrent(2, TRUE);  // the previous current one is cleared
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 520;
  info.bmiHeader.biHeight = -380;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib && bits);
  HGDIOBJ old = SelectObject(dc, dib);
  std::memset(bits, 0x11, 520 * 380 * 4);
  grid.Paint(dc);
  GdiFlush();
  auto pixel = [&](int x, int y) {
    const BYTE* p = static_cast<const BYTE*>(bits) + (static_cast<size_t>(y) * 520 + x) * 4;
    return RGB(p[2], p[1], p[0]);
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const struct {
    int cell;
    COLORREF inside;
  } cells[] = {{0, RGB(0, 128, 0)}, {1, face}, {2, RGB(255, 255, 0)}, {3, face}, {5, face}};
  for (const auto& c : cells) {
    const POINT centre = grid.CellCentre(c.cell);
    const RECT r = grid.CellRect(c.cell);
    EXPECT_EQ(pixel(centre.x, centre.y), c.inside) << c.cell;
    EXPECT_EQ(pixel(r.left, centre.y), RGB(0, 0, 0)) << c.cell << ": the outline";
  }
  const RECT current = grid.CellRect(2);
  EXPECT_EQ(pixel(current.left + 1, grid.CellCentre(2).y), RGB(0, 0, 0)) << "the current cell's second outline";
  EXPECT_EQ(pixel(12, 22), face) << "the frame's background";
  EXPECT_EQ(pixel(5, 5), RGB(0x11, 0x11, 0x11)) << "nothing outside the frame";
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}

}  // namespace
