/*
 * Checks the grid arithmetic of CToolbarGrid from a table, without opening a window. Each row
 * gives cells, a grid shape, the natural size expected and a client rectangle. The one test builds
 * a grid per row, compares NeededSize, then asks CellRect for each cell in turn. The small
 * builders at the top keep the rows short, and Show makes a wrong rectangle readable in the
 * failure text.
 */
#include "dataserver/toolbars/controls/ToolbarGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cell = CToolbarGrid::Cell;

Cell B(int w, int h) { return Cell{SIZE{w, h}, false, false}; }
// One square serves both directions: in a column it adds 7 to the height (10+7+10=27), in a row 7
// to the width (30+7+30=67).
Cell Sep() { return Cell{SIZE{7, 7}, false, true}; }
Cell Hidden() { return Cell{SIZE{0, 0}, true, false}; }

struct GridCase {
  std::string name;
  std::vector<Cell> cells;
  // A 0 leaves the count to follow from the cells: five cells in 2 columns give 3 rows.
  int rows, columns;
  bool columnFirst;
  // The natural size depends on cells and shape alone; client may be larger or smaller, and the
  // cells are then scaled or cut.
  SIZE needed;
  RECT client;
  // One entry per cell in the same order, all zeros for a hidden one.
  std::vector<RECT> rects;
};

// RECT is a plain C struct with no equality operator, so the edges are compared one by one.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace

TEST(ToolbarGrid, LaysOutButtonsByTheGridRule) {
  const std::vector<GridCase> cases = {
      {"one column, natural size", {B(20, 10), Sep(), B(20, 10)}, 0, 1, true, {20, 27}, {0, 0, 20, 27},
       {{0, 0, 20, 10}, {0, 10, 20, 17}, {0, 17, 20, 27}}},
      {"one column stretched twice", {B(20, 10), Sep(), B(20, 10)}, 0, 1, true, {20, 27}, {0, 0, 40, 54},
       {{0, 0, 40, 20}, {0, 20, 40, 34}, {0, 34, 40, 54}}},
      {"one column in a smaller window keeps the grid, the last reaching the edge",
       {B(20, 10), Sep(), B(20, 10)}, 0, 1, true, {20, 27}, {0, 0, 10, 20},
       {{0, 0, 10, 10}, {0, 10, 10, 17}, {0, 17, 10, 20}}},
      {"one row takes the largest cell, separators their own width", {B(20, 10), Sep(), B(30, 12)}, 1, 0, false,
       {67, 12}, {0, 0, 67, 12}, {{0, 0, 30, 12}, {30, 0, 37, 12}, {37, 0, 67, 12}}},
      {"one row stretched", {B(20, 10), B(30, 12)}, 1, 0, false, {60, 12}, {0, 0, 120, 24},
       {{0, 0, 60, 24}, {60, 0, 120, 24}}},
      {"two columns filled column by column", {B(10, 10), B(10, 10), B(10, 10), B(10, 10), B(10, 10)}, 0, 2, true,
       {20, 30}, {0, 0, 25, 45},
       {{0, 0, 12, 15}, {0, 15, 12, 30}, {0, 30, 12, 45}, {12, 0, 25, 15}, {12, 15, 25, 30}}},
      {"three columns filled row by row", {B(10, 10), B(10, 10), B(10, 10), B(10, 10)}, 2, 3, false, {30, 20},
       {0, 0, 30, 20}, {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}, {0, 10, 10, 20}}},
      {"row by row, only the configured last row reaches the bottom", {B(10, 10), B(10, 10), B(10, 10), B(10, 10)},
       3, 2, false, {20, 20}, {0, 0, 20, 15}, {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 10, 20}, {10, 10, 20, 20}}},
      {"a hidden button takes no cell", {B(10, 10), Hidden(), B(10, 10)}, 0, 1, true, {10, 20}, {0, 0, 10, 20},
       {{0, 0, 10, 10}, {0, 0, 0, 0}, {0, 10, 10, 20}}},
      {"no buttons need nothing", {}, 0, 0, true, {0, 0}, {0, 0, 50, 50}, {}},
      {"zero rows and columns act as one", {B(10, 10), B(10, 10)}, 0, 0, false, {20, 10}, {0, 0, 20, 10},
       {{0, 0, 10, 10}, {10, 0, 20, 10}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CToolbarGrid grid(c.cells, c.rows, c.columns, c.columnFirst);
    EXPECT_EQ(grid.NeededSize().cx, c.needed.cx);
    EXPECT_EQ(grid.NeededSize().cy, c.needed.cy);
    // Stops the test on a badly written row, since the loop below uses an index into rects to ask
    // for a cell.
    ASSERT_EQ(c.rects.size(), c.cells.size());
    for (size_t i = 0; i < c.rects.size(); ++i) {
      const RECT got = grid.CellRect(static_cast<int>(i), c.client);
      EXPECT_TRUE(Same(got, c.rects[i])) << "cell " << i << " is " << Show(got) << ", wanted " << Show(c.rects[i]);
    }
  }
}
