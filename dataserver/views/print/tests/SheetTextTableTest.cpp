// Tables on paper: transposed, and stretched into their rectangle through
// the gaps only.
#include "dataserver/views/print/SheetTextTable.h"

#include <gtest/gtest.h>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Runs one table with two columns and one with three fields through measuring and drawing, so that
// each can stretch in one direction only. The paper layout swaps the table's axes: SetAt(1, 0)
// lands beside SetAt(0, 0), and SetAt(0, 1) below it.
TEST(SheetTextTable, TableLinesBecomePaperColumnsAndGapsFillTheRectangle) {
  CTextTable twoColumns, oneColumn;
  twoColumns.SetAt(0, 0, "WWW");
  twoColumns.SetAt(1, 0, "WWW");
  for (int field = 0; field < 3; ++field) oneColumn.SetAt(0, field, "WWW");
  RECT wide{}, tall{};
  ASSERT_TRUE(CalcTableExtent(nullptr, &wide, twoColumns, "Arial", 10));
  ASSERT_TRUE(CalcTableExtent(nullptr, &tall, oneColumn, "Arial", 10));
  const int h = tall.bottom / 3;
  EXPECT_EQ(wide.bottom, h) << "one table field is one paper line";
  // The two-column extent is two text columns plus one gap as wide as a line is high. With h = 16
  // and a column of 30 the width is 76, and (76 - 16) / 2 gives 30 again.
  EXPECT_EQ(tall.right, (wide.right - h) / 2) << "one table line is one paper column, without a column gap";
  struct Case {
    const char* what;
    const CTextTable& table;
    bool reachesRight, reachesBottom;
  } cases[] = {{"two paper columns stretch across", twoColumns, true, false},
               {"three paper lines stretch down", oneColumn, false, true}};
  const RECT target{0, 0, 400, 200};
  for (const Case& c : cases) {
    DibCanvas paper(400, 200);
    ASSERT_TRUE(DrawTable(paper.Dc(), &target, c.table, "Arial", 10)) << c.what;
    const auto columns = paper.InkColumns(), rows = paper.InkRows();
    EXPECT_LT(columns.first, 5) << c.what;
    // Reaching an edge means ink within two line heights of it; with h = 16 that is a last inked
    // column beyond 368.
    EXPECT_EQ(columns.second > 400 - 2 * h, c.reachesRight) << c.what << ": right " << columns.second;
    EXPECT_EQ(rows.second > 200 - 2 * h, c.reachesBottom) << c.what << ": bottom " << rows.second;
  }
  DibCanvas paper(10, 10);
  const RECT empty{5, 5, 5, 5};
  EXPECT_FALSE(DrawTable(paper.Dc(), &empty, twoColumns, "Arial", 10));
  CTextTable none;
  EXPECT_FALSE(CalcTableExtent(nullptr, &wide, none, "Arial", 10));
}

}  // namespace
