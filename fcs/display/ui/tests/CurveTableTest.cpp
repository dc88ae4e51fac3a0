// The curve table: its rows over curves of different index ranges, the
// copied text, the skip mode of cut marks, the layout in a rectangle and a
// page drawn there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/testing/FcsCanvas.h"
#include "fcs/display/ui/CurveTable.h"
#include "fcs/display/ui/FcsTextExtent.h"
#include "dataserver/drawing/GdiHelpers.h"

namespace {

// A column titled `title` whose curve holds value(k) for k in first..last.
void Add(CCurveTable& table, const char* title, int first, int last, double (*value)(int)) {
  auto* axis = new CDiagramAxis;
  axis->SetTitleText(title);
  // The expected texts below, such as "0.5" and "100.0", rest on this one decimal.
  axis->m_labelDecimals = 1;
  // The buffer starts at index 0 even when the curve begins later; m_first then hides the leading
  // entries, so that "Rate" from 5 to 14 has no cells in rows 0 to 4.
  std::vector<double> values(static_cast<size_t>(last + 1));
  for (int k = 0; k <= last; ++k) values[k] = value(k);
  auto* curve = new CDiagramCurve;
  curve->SetDoubleValues(values.data(), last + 1, TRUE);
  curve->m_first = first, curve->m_last = last;
  // AddColumn takes the pointers by reference and clears the axis pointer, so nothing here may use
  // or delete the axis afterwards. A failed ASSERT leaves only this helper, not the calling test.
  ASSERT_TRUE(table.AddColumn(axis, curve, TRUE));
  EXPECT_EQ(axis, nullptr) << "the table took the axis";
}

TEST(CurveTable, RowsRunOverEveryCurvesIndicesWithEmptyCellsWhereACurveHasNone) {
  CDarvoApp app;
  CCurveTable table;
  Add(table, "Time\r\n[s]", 0, 9, [](int k) { return k * 0.5; });
  Add(table, "Rate", 5, 14, [](int k) { return 100.0 + k; });
  CSafeString text;
  ASSERT_TRUE(table.CopyAsText(text));
  // The carriage return and the line feed of the title each become a space, which keeps the heads
  // on one line of the copied text.
  std::string expected = "Time  [s]\tRate\r\n";
  // The rows cover the union of both index ranges, 0 to 14. Row 3 reads "1.5" and an empty cell,
  // row 7 "3.5" and "107.0", row 12 an empty cell and "112.0"; the tab stays in each case so that
  // the columns keep their places.
  for (int k = 0; k < 15; ++k) {
    char line[64];
    if (k < 5) {
      std::snprintf(line, sizeof line, "%.1f\t\r\n", k * 0.5);
    } else if (k < 10) {
      std::snprintf(line, sizeof line, "%.1f\t%.1f\r\n", k * 0.5, 100.0 + k);
    } else {
      std::snprintf(line, sizeof line, "\t%.1f\r\n", 100.0 + k);
    }
    expected += line;
  }
  EXPECT_EQ(std::string(static_cast<const char*>(text)), expected);
}

TEST(CurveTable, AColumnHeadNamesItsAxissShortUnitInBrackets) {
  CDarvoApp app;
  CCurveTable table;
  struct Column {
    const char* title;
    int unit;  // the axis's short unit text
  };
  // 648 the server's own "kHz", 4280 the diagram component's "\xC2\xB5s".
  for (const Column& c : {Column{"Count Rate", 648}, Column{"Lag", 4280}, Column{"", 648}, Column{"Index", 0}}) {
    auto* axis = new CDiagramAxis;
    axis->SetTitleText(c.title);
    // Both text ids get the same unit, so the expected head does not depend on which of the two
    // the table reads.
    axis->SetAlternateUnitTextId(0, c.unit);
    axis->SetUnitTextId(0, c.unit);
    axis->m_labelDecimals = 0;
    const double values[1] = {7.0};
    auto* curve = new CDiagramCurve;
    curve->SetDoubleValues(values, 1, TRUE);
    ASSERT_TRUE(table.AddColumn(axis, curve, TRUE));
  }
  CSafeString text;
  ASSERT_TRUE(table.CopyAsText(text));
  // An empty title leaves the bracketed unit without a leading space, and unit id 0 leaves the
  // title without brackets.
  EXPECT_EQ(std::string(static_cast<const char*>(text)),
            "Count Rate (kHz)\tLag (\xC2\xB5s)\t(kHz)\tIndex\r\n7\t7\t7\t7\r\n");
}

TEST(CurveTable, CutMarkColumnsAreSkippedInTheText) {
  CDarvoApp app;
  CCurveTable table;
  Add(table, "T", 0, 1, [](int k) { return double(k); });
  Add(table, "V", 0, 1, [](int k) { return 10.0 + k; });
  // Two cut columns stand side by side with an ordinary one after them, so the skipping has to go
  // past both and still reach "T2" without leaving stray tabs.
  Add(table, "Cut", 0, 1, [](int) { return -1e150; });
  Add(table, "Cut2", 0, 1, [](int) { return -1e150; });
  Add(table, "T2", 0, 1, [](int k) { return 20.0 + k; });
  CSafeString text;
  ASSERT_TRUE(table.CopyAsText(text));
  EXPECT_EQ(std::string(static_cast<const char*>(text)), "T\tV\tT2\r\n0.0\t10.0\t20.0\r\n1.0\t11.0\t21.0\r\n");
}

TEST(CurveTable, TheLayoutShrinksColumnsInProportionAndTheLastTakesTheRest) {
  CDarvoApp app;
  CCurveTable table;
  EXPECT_FALSE(table.Layout(RECT{0, 0, 100, 100}, TRUE)) << "no columns";
  CSafeString none;
  EXPECT_FALSE(table.CopyAsText(none));
  Add(table, "A long title", 0, 99, [](int k) { return k * 1000.0; });
  Add(table, "B", 0, 99, [](int k) { return double(k); });
  // This width is ample, and the layout has to run before the natural widths can be read.
  ASSERT_TRUE(table.Layout(RECT{0, 0, 10000, 500}, TRUE));
  const int a = table.GetNaturalWidth(0), b = table.GetNaturalWidth(1);
  ASSERT_GT(a, b);
  ASSERT_TRUE(table.Layout(RECT{0, 0, (a + b) / 2, 500}, TRUE));
  const int half = (a + b) / 2;
  // With natural widths of 90 and 31, for instance, the area is 60 wide: 90 * 60 / 121 = 44.6
  // gives the first column 44 and the last one the remaining 16. Truncation therefore leaves no
  // gap at the right edge.
  EXPECT_EQ(table.GetFittedWidth(0), static_cast<int>(a * (static_cast<double>(half) / (a + b))))
      << "scaled by the width over the natural widths, truncated";
  EXPECT_EQ(table.GetFittedWidth(0) + table.GetFittedWidth(1), (a + b) / 2);
  EXPECT_EQ(table.GetFirstIndex(), 0);
  // The end index is exclusive: the curves' last index is 99.
  EXPECT_EQ(table.GetEndIndex(), 100);
  ASSERT_GT(table.GetRowHeight(), 1);
  // This is a division rounded up, so a row that only partly fits still counts. With a header of
  // 28 and rows of 17, the 472 pixels left hold 27.8 rows, and the page has 28.
  EXPECT_EQ(table.GetRowsPerPage(), (500 - table.GetHeaderHeight() - 1 + table.GetRowHeight()) / table.GetRowHeight());
}

TEST(CurveTable, ItsColumnsAreMeasuredInTheStandardFontsOfSizeTen) {
  CDarvoApp app;
  CCurveTable table;
  Add(table, "Time\n(s)", 0, 9, [](int k) { return k * 0.5; });
  Add(table, "Rate", 0, 9, [](int k) { return 100.0 + k * 1000; });
  ASSERT_TRUE(table.Layout(RECT{0, 0, 10000, 500}, TRUE));
  // The same texts in "MS Sans Serif" of size 10: 16 pixels high, 10 wide.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontByName("MS Sans Serif", 10);
  ASSERT_TRUE(dc && font);
  HGDIOBJ old = SelectObject(dc, font);
  const SIZE head = GetTextExtentMultiLine(dc, "Time\n(s)");
  // The last value, 100 + 9 * 1000, is the widest text of its column.
  const SIZE widest = GetTextExtentMultiLine(dc, "9100.0");
  const SIZE time = GetTextExtentMultiLine(dc, "4.5");
  // The old font goes back first because GDI does not delete a font properly while it is selected
  // into a device context.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  EXPECT_EQ(table.GetHeaderHeight(), head.cy + 8);
  EXPECT_EQ(table.GetRowHeight(), widest.cy + 1);
  // The head needs 4 pixels more than its text before it is compared with the values; the wider of
  // the two then gets another 4. In the second column the value wins, so only the last 4 show.
  EXPECT_EQ(table.GetNaturalWidth(0), std::max<int>(head.cx + 4, time.cx) + 4);
  EXPECT_EQ(table.GetNaturalWidth(1), widest.cx + 4);
}

TEST(CurveTable, APageIsDrawnInItsGridWithEachValueInItsCell) {
  CDarvoApp app;
  CCurveTable table;
  Add(table, "Time", 0, 9, [](int k) { return k * 0.5; });
  Add(table, "Rate", 5, 14, [](int k) { return 100.0 + k; });
  constexpr int kWidth = 240, kHeight = 160;
  const RECT area{0, 0, kWidth, kHeight};
  // Draw gets the same rectangle below, so the widths and heights read from this layout are those
  // of the drawn grid.
  ASSERT_TRUE(table.Layout(area, TRUE));
  yrel::fcs::testing::Canvas canvas(kWidth, kHeight);
  ASSERT_TRUE(canvas.dc);
  HDC dc = canvas.dc;
  const DWORD* pixels = canvas.pixels;
  // The right and bottom limits are exclusive, and the mask drops the top byte, which carries no
  // colour.
  auto inked = [&](int left, int top, int right, int bottom) {  // any non-white pixel inside
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if ((pixels[y * kWidth + x] & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
  };
  const int split = table.GetFittedWidth(0), header = table.GetHeaderHeight(), row = table.GetRowHeight();
  ASSERT_GT(row, 2);
  // Cells inside their grid lines: (row index on the page, column) and whether it holds a value.
  const struct Case {
    int firstRow;
    int pageRow, column;
    bool value;
  } cases[] = {
      {0, 0, 0, true}, {0, 0, 1, false}, {0, 5, 1, true}, {10, 0, 0, false}, {10, 0, 1, true}, {10, 4, 1, true},
      {10, 5, 0, false}, {10, 5, 1, false},  // past the last index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.firstRow << ": " << c.pageRow << ", " << c.column);
    // The test does not wipe the canvas between cases, so Draw must cover the previous page: the
    // first cell holds "0.0" on page 0 and has to be blank on the page from 10.
    ASSERT_TRUE(table.Draw(dc, area, c.firstRow, TRUE));
    // GDI may batch its calls, so they are flushed before the pixels are read directly.
    GdiFlush();
    const int top = header + c.pageRow * row;
    const int left = c.column == 0 ? 0 : split;
    const int right = c.column == 0 ? split : kWidth - 1;
    // The insets keep the grid lines out of the search; otherwise an empty cell would count as
    // inked.
    EXPECT_EQ(inked(left + 2, top + 1, right - 1, top + row), c.value);
    EXPECT_TRUE(inked(2, 2, split - 1, header - 1)) << "the first title";
    EXPECT_TRUE(inked(split + 2, 2, kWidth - 2, header - 1)) << "the second title";
    // The curves give 15 rows in all, so the page from 10 has at most 5, and the column line is
    // followed only down to the last of them.
    const int rows = std::min(table.GetRowsPerPage(), 15 - c.firstRow);
    for (int y = 1; y < std::min(kHeight, header + rows * row - 1); ++y) ASSERT_EQ(pixels[y * kWidth + split] & 0xFFFFFF, 0u) << y;
    EXPECT_EQ(pixels[header * kWidth + split / 2] & 0xFFFFFF, 0u) << "the line under the header";
  }
}

}  // namespace
