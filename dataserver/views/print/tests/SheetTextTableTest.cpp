// Tables on paper: transposed, and stretched into their rectangle through
// the gaps only.
#include "dataserver/views/print/SheetTextTable.h"

#include <gtest/gtest.h>

#include "dataserver/drawing/TextTable.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A white 32-bit canvas and where ink fell on it.
class Paper {
 public:
  Paper(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_old = SelectObject(m_dc, m_bitmap);
    RECT all{0, 0, width, height};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Paper() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC Dc() const { return m_dc; }
  // The bounding box of everything not white.
  RECT Ink() const {
    RECT box{m_width, m_height, -1, -1};
    const auto* p = static_cast<const DWORD*>(m_bits);
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if ((p[y * m_width + x] & 0xFFFFFF) != 0xFFFFFF) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }

 private:
  int m_width, m_height;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  void* m_bits = nullptr;
};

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
  EXPECT_EQ(tall.right, (wide.right - h) / 2) << "one table line is one paper column, without a column gap";
  struct Case {
    const char* what;
    const CTextTable& table;
    bool reachesRight, reachesBottom;
  } cases[] = {{"two paper columns stretch across", twoColumns, true, false},
               {"three paper lines stretch down", oneColumn, false, true}};
  const RECT target{0, 0, 400, 200};
  for (const Case& c : cases) {
    Paper paper(400, 200);
    ASSERT_TRUE(DrawTable(paper.Dc(), &target, c.table, "Arial", 10)) << c.what;
    const RECT ink = paper.Ink();
    EXPECT_LT(ink.left, 5) << c.what;
    EXPECT_EQ(ink.right > 400 - 2 * h, c.reachesRight) << c.what << ": right " << ink.right;
    EXPECT_EQ(ink.bottom > 200 - 2 * h, c.reachesBottom) << c.what << ": bottom " << ink.bottom;
  }
  Paper paper(10, 10);
  const RECT empty{5, 5, 5, 5};
  EXPECT_FALSE(DrawTable(paper.Dc(), &empty, twoColumns, "Arial", 10));
  CTextTable none;
  EXPECT_FALSE(CalcTableExtent(nullptr, &wide, none, "Arial", 10));
}

}  // namespace
