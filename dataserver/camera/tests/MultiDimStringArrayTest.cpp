// The string table of the drivers' camera names.
#include "dataserver/camera/MultiDimStringArray.h"

#include <gtest/gtest.h>

namespace {

TEST(MultiDimStringArrayTest, CreateMakesOneEmptyOwnedStringPerCellReachableThroughTheRoot) {
  CMultiDimStringArray table;
  // The cast carries one star more than the table has dimensions: root[row] is a row of pointers,
  // and root[row][column] points to the string itself.
  auto** root = static_cast<CSafeString***>(table.Create(2, 2, 6));
  ASSERT_NE(root, nullptr);
  // Create takes the sizes outermost first, while GetDimension counts from the innermost, so index
  // 0 gives the 6 columns.
  EXPECT_EQ(table.GetDimension(0), 6) << "innermost first";
  EXPECT_EQ(table.GetDimension(1), 2);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 6; ++column) {
      ASSERT_NE(root[row][column], nullptr);
      EXPECT_TRUE(root[row][column]->IsEmpty());
      EXPECT_EQ(table.Cell(row, column), root[row][column]);
      root[row][column]->Format("%d.%d", row, column);
    }
  EXPECT_STREQ(*table.Cell(1, 5), "1.5");
  // Row 2 and column 6 lie one past the last valid index, and -1 lies below the first. Cell
  // answers null for them and does not step into a neighbouring row.
  EXPECT_EQ(table.Cell(2, 0), nullptr);
  EXPECT_EQ(table.Cell(0, 6), nullptr);
  EXPECT_EQ(table.Cell(-1, 0), nullptr);
}

TEST(MultiDimStringArrayTest, ASecondCreateReplacesTheTableAndFreeEmptiesIt) {
  CMultiDimStringArray table;
  ASSERT_NE(table.Create(2, 2, 6), nullptr);
  table.Cell(0, 0)->Assign("old");
  auto** root = static_cast<CSafeString**>(table.Create(1, 3));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(table.GetDimensionCount(), 1);
  EXPECT_EQ(table.GetDimension(0), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(root[i]->IsEmpty());
  table.Free();
  EXPECT_EQ(table.GetData(), nullptr);
  table.Free();  // an empty table: nothing
  EXPECT_EQ(table.Create(2, 0, 4), nullptr) << "no cells for a zero size";
}

TEST(MultiDimStringArrayTest, AnyNumberOfDimensionsGivesOneStringPerCellInBlockOrder) {
  CMultiDimStringArray table;
  auto***** root = static_cast<CSafeString*****>(table.Create(4, 2, 3, 4, 5));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(table.GetDimensionCount(), 4);
  const int sizes[] = {5, 4, 3, 2};  // innermost first
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table.GetDimension(i), sizes[i]) << i;
  // GetData gives the cell pointers as one flat run with the last index moving fastest. The cell
  // (1, 2, 3, 4) is at ((1 * 3 + 2) * 4 + 3) * 5 + 4 = 119, the last of 120.
  auto** cells = static_cast<CSafeString**>(table.GetData());
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 4; ++c)
        for (int d = 0; d < 5; ++d) {
          CSafeString* cell = root[a][b][c][d];
          ASSERT_NE(cell, nullptr);
          EXPECT_TRUE(cell->IsEmpty());
          EXPECT_EQ(cell, cells[((a * 3 + b) * 4 + c) * 5 + d]) << a << b << c << d;
        }
  // Three dimensions are announced but two sizes follow. The refusal still drops the previous
  // table, so root and cells must not be used from here on.
  EXPECT_EQ(table.Create(3, 2, 2), nullptr) << "a size short";
  EXPECT_EQ(table.GetData(), nullptr) << "the old table is gone";
}

}  // namespace
