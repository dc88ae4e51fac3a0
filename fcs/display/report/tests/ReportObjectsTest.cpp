// The report's embedded objects: table texts and sizes, the stored form,
// screen drawing of pictures and tables on DIB sections, printed tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/report/ReportPicture.h"
#include "fcs/display/report/ReportTable.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A 32-bit top-down DIB section selected into a memory context, white.
class DibCanvas {
 public:
  // The negative height puts the top row first in memory, and 32 bits per pixel leave no padding
  // at the row ends. Pixel (x, y) is therefore the element y * width + x.
  DibCanvas(int width, int height) : m_width(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
    const RECT all{0, 0, width, height};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The old bitmap goes back into the context first, because a bitmap cannot be deleted while it
  // is selected. The pixel memory belongs to the bitmap and goes with it.
  ~DibCanvas() {
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }
  // GDI may still hold drawing calls in its batch, so it is flushed before the memory is read
  // directly. The mask drops the unused top byte, which leaves 0 for black and 0xFFFFFF for white.
  DWORD At(int x, int y) const {
    GdiFlush();
    return static_cast<const DWORD*>(m_bits)[y * m_width + x] & 0xFFFFFF;
  }
  // The right and bottom edges are exclusive, as in other GDI rectangles.
  int CountNonWhite(const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) != 0xFFFFFF;
    return n;
  }

 private:
  int m_width;
  void* m_bits = nullptr;
  HBITMAP m_bitmap = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

TEST(ReportTable, LinesAndWidthsOfTextsFollowEveryLineBreakKind) {
  struct Case {
    const char* text;
    int lines, longest;
  } cases[] = {
      {"", 1, 0},           {"Time", 1, 4},        {"Time\r\n[s]", 2, 4}, {"Time\n\r[s]", 2, 4},
      {"Ab\rcdef", 2, 4},   {"Ab\ncdef\n", 3, 4},  {"a\n\nb", 3, 1},      {"a\r\n\r\nb", 3, 1},
  };
  // "\r\n" and "\n\r" are one break each, and so is a lone "\r" or "\n", but two equal characters
  // are two breaks: "a\n\nb" has 3 lines. A break at the end opens another, empty line, and an
  // empty text still counts as one line.
  for (const Case& c : cases) {
    EXPECT_EQ(CReportTable::CountTextLines(c.text), c.lines) << std::string(c.text);
    EXPECT_EQ(CReportTable::LongestLineLength(c.text), c.longest) << std::string(c.text);
  }
}

TEST(ReportTable, AColumnIsItsWidestTextPlusTwo) {
  CReportTable table;
  ASSERT_TRUE(table.SetSize(2, 2));
  ASSERT_TRUE(table.SetHeading(0, "Time\r\n[s]"));
  ASSERT_TRUE(table.SetCell(0, 0, "0.125"));
  ASSERT_TRUE(table.SetCell(1, 0, "12.5"));
  ASSERT_TRUE(table.SetHeading(1, "Count Rate"));
  EXPECT_EQ(table.GetHeadingLines(), 2);
  EXPECT_EQ(table.GetHeadingWidth(0), 4);
  // The longest text is the cell "0.125" with 5 characters, not the heading with 4, so the column
  // is 5 + 2 wide. The heading's own width above comes without the two extra characters.
  EXPECT_EQ(table.GetColumnWidth(0), 7);
  EXPECT_EQ(table.GetColumnWidth(1), 12);
  // Lines count from 0. A line the heading does not have comes back as an empty string and not as
  // null.
  EXPECT_STREQ(table.GetHeadingLine(0, 1), "[s]");
  EXPECT_STREQ(table.GetHeadingLine(0, 2), "");
  EXPECT_STREQ(table.GetHeadingLine(1, 1), "");
}

TEST(ReportTable, IndicesOutsideTheTableChangeNothing) {
  CReportTable table;
  ASSERT_TRUE(table.SetSize(1, 1));
  EXPECT_FALSE(table.SetCell(1, 0, "x"));
  EXPECT_FALSE(table.SetCell(0, -1, "x"));
  EXPECT_FALSE(table.SetHeading(1, "x"));
  EXPECT_FALSE(table.SetAlignment(1, 0));
  // A missing cell is null, unlike a missing heading line. A missing column reports the same
  // alignment as a new one, so the value 2 does not tell whether the column exists.
  EXPECT_EQ(table.GetCell(0, 1), nullptr);
  EXPECT_EQ(table.GetAlignment(3), 2);
  EXPECT_EQ(table.GetAlignment(0), 2) << "new columns are centred";
}

TEST(ReportTable, MoreRowsEmptyTheCellsAndKeepHeadingsAndAlignments) {
  CReportTable table;
  ASSERT_TRUE(table.SetSize(1, 2));
  table.SetHeading(1, "N");
  table.SetAlignment(1, 0);
  table.SetCell(0, 1, "5");
  // The column count stays at 2, so headings and alignments survive, but the cells are emptied
  // even where the old table had them.
  ASSERT_TRUE(table.SetSize(3, 2));
  EXPECT_STREQ(table.GetCell(0, 1), "");
  EXPECT_STREQ(table.GetHeading(1), "N");
  EXPECT_EQ(table.GetAlignment(1), 0);
  ASSERT_TRUE(table.SetSize(3, 3)) << "another column count empties the headings";
  EXPECT_STREQ(table.GetHeading(1), "");
  EXPECT_EQ(table.GetAlignment(1), 2);
}

TEST(ReportTable, StoredAndLoadedTablesKeepEverything) {
  CReportTable table;
  ASSERT_TRUE(table.SetSize(2, 3));
  // The texts hold line breaks, characters beyond ASCII and spaces at the inner edges of brackets.
  // The cells below contain " = ", as in "1 = 14" for row 1 and column 2, which is also how the
  // stored form separates names from values.
  const char* headings[] = {"Number", "Diffusion\r\nTime 1\r\n[ µs ]", "chi ²"};
  for (int c = 0; c < 3; ++c) {
    table.SetHeading(c, headings[c]);
    table.SetAlignment(c, c);
    for (int r = 0; r < 2; ++r) table.SetCell(r, c, (std::to_string(r) + " = " + std::to_string(c * 7)).c_str());
  }
  HANDLE data = table.GetData();
  ASSERT_NE(data, nullptr);
  CReportTable loaded;
  ASSERT_TRUE(loaded.SetData(data));
  // The block is freed before the comparison, so the loaded table must have its own copies of the
  // texts.
  GlobalFree(static_cast<HGLOBAL>(data));
  ASSERT_EQ(loaded.GetRows(), 2);
  ASSERT_EQ(loaded.GetColumns(), 3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_STREQ(loaded.GetHeading(c), headings[c]);
    EXPECT_EQ(loaded.GetAlignment(c), c);
    for (int r = 0; r < 2; ++r) EXPECT_STREQ(loaded.GetCell(r, c), table.GetCell(r, c));
  }
}

TEST(ReportTable, BlocksThatAreNotTablesAreRefusedAndLeaveTheTable) {
  CReportTable table;
  ASSERT_TRUE(table.SetSize(1, 1));
  table.SetCell(0, 0, "kept");
  EXPECT_FALSE(table.SetData(nullptr));
  // This is a valid handle to a block without any bytes, a different case from the null handle
  // before it.
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  EXPECT_FALSE(table.SetData(empty));
  GlobalFree(empty);
  EXPECT_STREQ(table.GetCell(0, 0), "kept");
  // The sizes are refused for different reasons: a negative count, a product far beyond 32 bits, a
  // huge count whose product is nevertheless 0 because the other count is 0, and two moderate
  // counts that would make 100 million cells.
  const char* bad[] = {"Rows = -4\r\nColumns = 2\r\n", "Rows = 50000000\r\nColumns = 50000000\r\n",
                       "Rows = 2000000000\r\nColumns = 0\r\n", "Rows = 0\r\nColumns = 2000000000\r\n",
                       "Rows = 100000\r\nColumns = 1000\r\n"};
  for (const char* text : bad) {
    // The terminating null is stored along with the text, hence one byte more in both the
    // allocation and the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    CReportTable other;
    EXPECT_FALSE(other.SetData(block)) << text;
    GlobalFree(block);
  }
}

TEST(ReportTable, ARangeCopiesItsHeadingsAlignmentsAndCells) {
  CReportTable table;
  ASSERT_TRUE(table.SetSize(4, 3));
  for (int c = 0; c < 3; ++c) {
    table.SetHeading(c, std::to_string(100 + c).c_str());
    table.SetAlignment(c, c);
    for (int r = 0; r < 4; ++r) table.SetCell(r, c, std::to_string(r * 10 + c).c_str());
  }
  CReportTable part;
  // The arguments are the first column and row, then the end column and row, both exclusive:
  // columns 1 and 2 of rows 2 and 3. A cell holds row * 10 + column, so the part starts with "21"
  // and ends with "32".
  ASSERT_TRUE(table.CopyRange(part, 1, 2, 3, 4));
  ASSERT_EQ(part.GetRows(), 2);
  ASSERT_EQ(part.GetColumns(), 2);
  EXPECT_STREQ(part.GetHeading(0), "101");
  EXPECT_EQ(part.GetAlignment(1), 2);
  EXPECT_STREQ(part.GetCell(0, 0), "21");
  EXPECT_STREQ(part.GetCell(1, 1), "32");
  // The table has 3 columns, so an end column of 4 lies outside it.
  EXPECT_FALSE(table.CopyRange(part, 0, 0, 4, 1)) << "beyond the columns";
}

TEST(ReportTable, ScreenDrawingShowsTheGridAndTheTextsInsideTheClip) {
  DibCanvas canvas(200, 120);
  CReportTable table;
  ASSERT_TRUE(table.SetSize(2, 2));
  table.SetHeading(0, "A");
  table.SetHeading(1, "B");
  table.SetCell(0, 0, "11");
  table.SetCell(1, 1, "22");
  const int cw = 8, ch = 16;
  // Columns 4 and 4 characters wide, 3 lines: cells (1,1) to (9,4).
  const RECT object{1, 1, 9, 4};
  // Clip and object are given in character cells here, not in pixels. With cells of 8 x 16 pixels
  // the table covers x from 8 to 71 and y from 16 to 63, and its edges are drawn on the outermost
  // pixels within that area.
  ASSERT_TRUE(table.Draw(canvas.dc(), RECT{0, 0, 25, 7}, object, cw, ch, nullptr, FALSE));
  EXPECT_EQ(canvas.At(cw + 20, ch), 0u) << "the top edge";
  EXPECT_EQ(canvas.At(cw, ch + 20), 0u) << "the left edge";
  EXPECT_EQ(canvas.At(5 * cw - 1, ch + 20), 0u) << "the right edge of the first column";
  EXPECT_EQ(canvas.At(9 * cw - 1, ch + 20), 0u) << "the right edge of the table";
  EXPECT_EQ(canvas.At(cw + 20, 4 * ch - 1), 0u) << "the bottom edge";
  EXPECT_GT(canvas.CountNonWhite(RECT{2 * cw, 2 * ch + 1, 4 * cw, 3 * ch - 1}), 0) << "cell 11";
  EXPECT_EQ(canvas.CountNonWhite(RECT{6 * cw, 2 * ch + 1, 8 * cw, 3 * ch - 1}), 0) << "an empty cell";
  EXPECT_EQ(canvas.CountNonWhite(RECT{10 * cw, 0, 25 * cw, 7 * ch}), 0) << "nothing right of the table";
  // A clip that leaves the table out draws nothing.
  DibCanvas outside(200, 120);
  // The clip starts at cell column 12 and the table ends at 9. Having nothing to draw still counts
  // as success.
  ASSERT_TRUE(table.Draw(outside.dc(), RECT{12, 0, 25, 7}, object, cw, ch, nullptr, FALSE));
  EXPECT_EQ(outside.CountNonWhite(RECT{0, 0, 200, 120}), 0);
}

TEST(ReportTable, APrintedPageHoldsTheFrameAndOnlyTheRowsOnItTheHeadingsOnTheFirst) {
  CReportTable table;
  ASSERT_TRUE(table.SetSize(6, 1));
  table.SetHeading(0, "Head");
  for (int r = 0; r < 6; ++r) table.SetCell(r, 0, "88");
  ReportPageLayout layout;
  layout.cellWidth = 8;
  layout.cellHeight = 16;
  // The table's 7 lines start at body row 2 of a 5-row body: the first
  // page holds the heading and two rows, the next the rest.
  DibCanvas first(120, 100);
  // The table begins on body row 2 and the body ends at 5, so just three of its lines fit: the
  // heading and the rows 0 and 1.
  ASSERT_TRUE(table.Print(first.dc(), layout, RECT{0, 0, 10, 5}, RECT{1, 2, 7, 9}, 1));
  EXPECT_GT(first.CountNonWhite(RECT{8 + 2, 2 * 16 + 2, 7 * 8 - 2, 3 * 16 - 2}), 0) << "the heading";
  EXPECT_EQ(first.At(8 + 20, 5 * 16 - 1), 0u) << "the frame's bottom at the body's end";
  DibCanvas next(120, 100);
  // The same table is moved up by the 5 rows of the first body: 2 - 5 = -3 and 9 - 5 = 4. The
  // three lines already printed lie above the body, and the rows 2 to 5 fill body rows 0 to 3.
  ASSERT_TRUE(table.Print(next.dc(), layout, RECT{0, 0, 10, 5}, RECT{1, -3, 7, 4}, 1));
  EXPECT_EQ(next.At(8 + 20, 0), 0u) << "the frame's top at the body's top";
  EXPECT_EQ(next.At(8 + 20, 4 * 16 - 1), 0u) << "the frame ends with the table";
  EXPECT_GT(next.CountNonWhite(RECT{8 + 2, 2, 7 * 8 - 2, 16 - 2}), 0) << "a row, not the heading";
  EXPECT_EQ(next.CountNonWhite(RECT{0, 4 * 16 + 1, 120, 100}), 0);
}

// A metafile without frame (played unscaled) holding a black strip 10
// pixels wide at its left.
HENHMETAFILE BlackStripPicture() {
  // The caller has to delete the finished metafile. The brush is a stock object and needs no
  // deletion.
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  SelectObject(recorder, GetStockObject(BLACK_BRUSH));
  Rectangle(recorder, 0, 0, 10, 100);
  return CloseEnhMetaFile(recorder);
}

TEST(ReportPicture, APictureRendersOncePerCellSizeAndAgainAfterNewData) {
  HENHMETAFILE metafile = BlackStripPicture();
  ASSERT_NE(metafile, nullptr);
  CReportPicture picture;
  ASSERT_TRUE(picture.SetData(metafile));
  // The size is in character cells: 10 x 5 cells of 8 x 16 pixels make 80 x 80 pixels, exactly the
  // object rectangle below.
  picture.m_width = 10;
  picture.m_height = 5;
  DibCanvas canvas(200, 200);
  const RECT object{10, 10, 90, 90};
  // Unlike for a table, clip and object are pixels here. The strip is therefore at x from 10 to
  // 19, which the points 12 and 30 tell apart from the background.
  ASSERT_TRUE(picture.Draw(canvas.dc(), RECT{0, 0, 200, 200}, object, 8, 16, nullptr, FALSE));
  ASSERT_TRUE(picture.Draw(canvas.dc(), RECT{0, 0, 200, 200}, object, 8, 16, nullptr, FALSE));
  EXPECT_EQ(picture.GetRenderCount(), 1);
  EXPECT_EQ(canvas.At(12, 50), 0u) << "the picture's black strip";
  EXPECT_EQ(canvas.At(30, 50), 0xFFFFFFu) << "its white background";
  ASSERT_TRUE(picture.Draw(canvas.dc(), RECT{0, 0, 200, 200}, object, 6, 12, nullptr, FALSE));
  EXPECT_EQ(picture.GetRenderCount(), 2) << "another cell size";
  // It is the same metafile at the same cell size, yet the kept rendering must go, because new
  // data alone makes it out of date.
  ASSERT_TRUE(picture.SetData(metafile));
  ASSERT_TRUE(picture.Draw(canvas.dc(), RECT{0, 0, 200, 200}, object, 6, 12, nullptr, FALSE));
  EXPECT_EQ(picture.GetRenderCount(), 3);
  HANDLE copy = picture.GetData();
  ASSERT_NE(copy, nullptr);
  // GetData hands out a separate copy that the caller deletes. The picture does not take over the
  // handle given to SetData either, so both are deleted here.
  EXPECT_NE(copy, static_cast<HANDLE>(metafile));
  DeleteEnhMetaFile(static_cast<HENHMETAFILE>(copy));
  DeleteEnhMetaFile(metafile);
}

TEST(ReportPicture, APictureOutsideTheClipDrawsNothingAndLetsPaintingGoOn) {
  HENHMETAFILE metafile = BlackStripPicture();
  CReportPicture picture;
  ASSERT_TRUE(picture.SetData(metafile));
  picture.m_width = 10;
  picture.m_height = 5;
  DibCanvas canvas(200, 200);
  struct Case {
    RECT clip;
  } cases[] = {{{100, 0, 200, 200}}, {{0, 0, 5, 200}}, {{0, 95, 200, 200}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(picture.Draw(canvas.dc(), c.clip, RECT{10, 10, 90, 90}, 8, 16, nullptr, FALSE));
    // A picture outside the clip is not even rendered; the work waits until some part of it is to
    // be shown.
    EXPECT_EQ(picture.GetRenderCount(), 0);
  }
  EXPECT_EQ(canvas.CountNonWhite(RECT{0, 0, 200, 200}), 0);
  DeleteEnhMetaFile(metafile);
}

TEST(ReportPicture, TheObjectBeyondTheRenderingIsWhiteAndInvertedBlack) {
  HENHMETAFILE metafile = BlackStripPicture();
  CReportPicture picture;
  ASSERT_TRUE(picture.SetData(metafile));
  picture.m_width = 4;
  picture.m_height = 2;
  DibCanvas canvas(200, 200);
  // The picture's 4 x 2 cells of 8 x 16 pixels fill only a corner of this object, and the rest has
  // to be painted separately.
  const RECT object{0, 0, 100, 100};  // the rendering is 32 x 32
  // Grey is neither of the expected colours, so a pixel that Draw leaves unpainted cannot pass as
  // black or white.
  FillRect(canvas.dc(), &object, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // The last argument asks for the inverted form. The fill beyond the rendering must be inverted
  // as well, or a selected picture would show a white margin.
  ASSERT_TRUE(picture.Draw(canvas.dc(), RECT{0, 0, 200, 200}, object, 8, 16, nullptr, TRUE));
  EXPECT_EQ(canvas.At(60, 10), 0u) << "right of the rendering, inverted";
  EXPECT_EQ(canvas.At(10, 60), 0u) << "below the rendering, inverted";
  EXPECT_EQ(canvas.At(5, 10), 0xFFFFFFu) << "the black strip, inverted";
  EXPECT_EQ(canvas.At(28, 10), 0u) << "the white background, inverted";
  DeleteEnhMetaFile(metafile);
}

}  // namespace
