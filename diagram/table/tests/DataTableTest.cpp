// Data columns of a table: growth by data, units and decimals, cell texts
// in place of data, headings with units, measuring and removal.
#include "diagram/table/DataTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"

namespace {

class DataTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(table.SetSize(2, 3), S_OK);
  }
  std::string Cell(LONG row, LONG column) {
    CSafeString text;
    EXPECT_EQ(table.GetCellText(row, column, &text), S_OK);
    return static_cast<const char*>(text);
  }
  std::string Heading(LONG column) {
    CSafeString text;
    EXPECT_EQ(table.GetHeadingText(column, &text), S_OK);
    return static_cast<const char*>(text);
  }
  CDataTable table;
};

TEST_F(DataTableTest, DataGrowsTheTableButNeverShrinksIt) {
  std::vector<double> values = {1, 2, 3, 4, 5};
  ASSERT_EQ(table.SetDataDouble(4, values.data(), 10, 5), S_OK);
  EXPECT_EQ(table.GetColumnCount(), 5);
  EXPECT_EQ(table.GetRowCount(), 15);
  std::vector<LONG> longs = {7, 8, 9};
  ASSERT_EQ(table.SetDataLong(4, longs.data(), 0, 3), S_OK);
  EXPECT_EQ(table.GetRowCount(), 15);
  EXPECT_EQ(table.SetDataDouble(0, values.data(), -1, 5), E_INVALIDARG);
  ASSERT_EQ(table.SetDataLong(1, longs.data(), -1, 3), S_OK);  // taken as row 0
  EXPECT_EQ(Cell(0, 1), "7");
  // Start + size beyond the table's limits is refused.
  EXPECT_EQ(table.SetDataEquidistant(2, 0, 1, CTable::kLargest, 10), E_INVALIDARG);
  EXPECT_EQ(table.SetDataEquidistant(2, 0, 1, 0, CTable::kLargest + 1), E_INVALIDARG);
  EXPECT_EQ(table.GetRowCount(), 15);
}

TEST_F(DataTableTest, CellsOutsideTheDataAreEmptyUnlessTheyKeepTheirText) {
  ASSERT_EQ(table.SetDataEquidistant(0, 100, 1, 10, 5), S_OK);
  ASSERT_EQ(table.SetCellText(3, 0, "note"), S_OK);
  ASSERT_EQ(table.SetCellText(12, 0, "replaced"), S_OK);
  EXPECT_EQ(Cell(3, 0), "");
  EXPECT_EQ(Cell(10, 0), "100");
  EXPECT_EQ(Cell(14, 0), "104");
  EXPECT_EQ(Cell(15, 0), "");
  ASSERT_EQ(table.SetUseCellTextInsteadOfData(3, 0, TRUE), S_OK);
  ASSERT_EQ(table.SetUseCellTextInsteadOfData(12, 0, TRUE), S_OK);
  EXPECT_EQ(Cell(3, 0), "note");
  EXPECT_EQ(Cell(12, 0), "replaced");
  EXPECT_EQ(table.SetUseCellTextInsteadOfData(-1, 0, TRUE), E_INVALIDARG);
  EXPECT_EQ(table.SetUseCellTextInsteadOfData(0, 9, TRUE), E_INVALIDARG);
}

TEST_F(DataTableTest, TheUnitAndDecimalsFollowTheResolution) {
  std::vector<double> values = {0.00123, 0.5};
  ASSERT_EQ(table.SetDataDouble(1, values.data(), 0, 2), S_OK);
  ASSERT_EQ(table.SetHeadingText(1, "Time"), S_OK);
  ASSERT_EQ(table.SetUnitFactor(1, 0, 1.0), S_OK);
  ASSERT_EQ(table.SetUnitString(1, 0, "s"), S_OK);
  ASSERT_EQ(table.SetUnitFactor(1, 1, 1000.0), S_OK);
  ASSERT_EQ(table.SetUnitString(1, 1, "ms"), S_OK);
  struct Case {
    double resolution;
    LONG unit, decimals;
    const char* cell;
    const char* heading;
  } cases[] = {
      {0.0002, 1, 1, "1.2", "Time\n[ ms]"},
      {0.002, 0, 3, "0.001", "Time\n[ s]"},
      {1.0, 0, 0, "0", "Time\n[ s]"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(table.SetResolution(1, c.resolution), S_OK);
    EXPECT_EQ(table.Decimals(1), -1);
    EXPECT_EQ(Cell(0, 1), c.cell) << c.resolution;
    EXPECT_EQ(table.UnitIndex(1), c.unit) << c.resolution;
    EXPECT_EQ(table.Decimals(1), c.decimals) << c.resolution;
    EXPECT_EQ(Heading(1), c.heading) << c.resolution;
  }
  EXPECT_EQ(table.SetUnitFactor(1, 0, 0.0), E_INVALIDARG);
  EXPECT_EQ(table.SetUnitFactor(7, 0, 1.0), E_INVALIDARG);
  EXPECT_EQ(table.SetUnitString(1, -1, "x"), E_INVALIDARG);
}

TEST_F(DataTableTest, WithoutUnitsAColumnShowsWholeNumbersAndAPlainHeading) {
  std::vector<BYTE> bytes = {3, 250};
  ASSERT_EQ(table.SetDataByte(2, bytes.data(), 0, 2), S_OK);
  ASSERT_EQ(table.SetHeadingText(2, "Count"), S_OK);
  EXPECT_EQ(Cell(1, 2), "250");
  EXPECT_EQ(Heading(2), "Count");
}

TEST_F(DataTableTest, MeasuringADataColumnCoversItsExtremesAndItsOwnTexts) {
  std::vector<double> values = {5, -123456, 77};
  ASSERT_EQ(table.SetDataDouble(0, values.data(), 0, 3), S_OK);
  CDrawContext dc(nullptr);
  LONG width = 0, height = 0, shortWidth = 0, shortHeight = 0;
  ASSERT_EQ(table.MeasureColumn(dc, 0, &width, &height), S_OK);
  int expected = 0, expectedHeight = 0;
  ASSERT_EQ(dc.MeasureTextBlock(&expected, &expectedHeight, "-123456"), S_OK);
  EXPECT_EQ(width, expected);
  EXPECT_GT(height, 0);
  ASSERT_EQ(table.SetCellText(1, 0, "a much longer note"), S_OK);
  ASSERT_EQ(table.MeasureColumn(dc, 0, &shortWidth, &shortHeight), S_OK);
  EXPECT_EQ(shortWidth, width);  // not used instead of data
  ASSERT_EQ(table.SetUseCellTextInsteadOfData(1, 0, TRUE), S_OK);
  ASSERT_EQ(table.MeasureColumn(dc, 0, &shortWidth, &shortHeight), S_OK);
  EXPECT_GT(shortWidth, width);
  dc.Release();
}

TEST_F(DataTableTest, ARemovedColumnTakesItsDataUnitAndDecimalsAlong) {
  std::vector<double> values = {0.25};
  ASSERT_EQ(table.SetDataDouble(2, values.data(), 0, 1), S_OK);
  ASSERT_EQ(table.SetResolution(2, 0.01), S_OK);
  EXPECT_EQ(Cell(0, 2), "0.25");
  ASSERT_EQ(table.SetSize(1, 2), S_OK);
  ASSERT_EQ(table.SetSize(1, 3), S_OK);
  EXPECT_EQ(table.DataSet(2)->GetSize(), 0);
  EXPECT_EQ(table.Decimals(2), -1);
  EXPECT_EQ(Cell(0, 2), "");
}

}  // namespace
