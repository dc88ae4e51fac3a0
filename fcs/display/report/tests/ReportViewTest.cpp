// The report document on screen (cells, page breaks, objects, selection,
// caret, scrolling by cells, scroll bars; the window's picture compared
// with the document shown) and on paper (the layout from the printer,
// pages and page ranges into the PDF printer, the preview).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A window's picture as 32-bit pixels.
class Grab {
 public:
  // Copies the pixels out and deletes the bitmap at once, so a Grab owns plain memory and holds no
  // GDI handle. Reading bmBits this way needs a 32-bit bitmap with directly readable bits and no
  // padding between rows.
  explicit Grab(HWND window) {
    HBITMAP bitmap = yrel::platform::win::CaptureWindow(window);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    m_width = info.bmWidth;
    m_height = info.bmHeight;
    const DWORD* bits = static_cast<const DWORD*>(info.bmBits);
    m_pixels.assign(bits, bits + static_cast<size_t>(m_width) * m_height);
    DeleteObject(bitmap);
  }
  // A point outside the picture fails the test and then reads as white, so the lookup never leaves
  // the vector. The mask drops the top byte, which carries no colour, so results compare directly
  // with values such as 0x000000.
  DWORD At(int x, int y) const {
    EXPECT_TRUE(x >= 0 && x < m_width && y >= 0 && y < m_height) << x << ", " << y << " is outside the picture";
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) return 0xFFFFFF;
    return m_pixels[static_cast<size_t>(y) * m_width + x] & 0xFFFFFF;
  }
  // Right and bottom are exclusive, as Windows rectangles have them, so neighbouring cells share
  // no pixel and an empty rectangle counts 0.
  int Count(const RECT& r, DWORD colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    return n;
  }
  int NonWhite(const RECT& r) const {
    const int all = (r.right - r.left) * (r.bottom - r.top);
    return all - Count(r, 0xFFFFFF);
  }
  // Compares the raw 32-bit values, including the top byte that At masks out.
  bool operator==(const Grab& other) const { return m_pixels == other.m_pixels; }
  int width() const { return m_width; }

 private:
  int m_width = 0, m_height = 0;
  std::vector<DWORD> m_pixels;
};

// The static initialiser registers the class once per process, on the first call. Registering the
// same name again for a later test's window would fail.
const char* ViewClass() {
  static const char* name = [] {
    WNDCLASSA window{};
    window.lpfnWndProc = DefWindowProcA;
    window.lpszClassName = "ReportViewTestWindow";
    RegisterClassA(&window);
    return "ReportViewTestWindow";
  }();
  return name;
}

// Tests call Open themselves, since each needs its own window size. The editor is a member and so
// outlives TearDown, which destroys the windows it was attached to.
class ReportView : public ::testing::Test {
 protected:
  // A window of whole cells and a part (the part is no cell); the scroll
  // bars, once shown, take from it.
  void Open(int columns, int rows) {
    // The window's size depends on the cell size, which the editor gives after an Attach, so a
    // small hidden window is attached first to measure it.
    ASSERT_EQ(editor.Attach(probe()), kReportOk);
    cw = editor.GetCellWidth();
    ch = editor.GetCellHeight();
    // The extra cw - 1 is the largest remainder that does not make another column: with cells 8
    // wide, 40 columns give 40 * 8 + 7 = 327 pixels, and 327 / 8 is 40 again.
    wanted = SIZE{columns * cw + cw - 1, rows * ch + ch - 1};
    window = CreateWindowExA(0, ViewClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, wanted.cx, wanted.cy, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The editor moves from the probe to the real window here; Resize then tells it the client
    // size.
    ASSERT_EQ(editor.Attach(window), kReportOk);
    Resize();
  }
  // Showing a scroll bar narrows the client area: the window grows by it
  // and the view is told again, as its window's resizing would.
  void Resize() {
    // Being told a new size can make the view show or hide a scroll bar, which changes the client
    // area once more. Each pass therefore measures afresh, and a few passes let the two settle.
    for (int pass = 0; pass < 3; ++pass) {
      RECT client, frame;
      GetClientRect(window, &client);
      GetWindowRect(window, &frame);
      // Only the difference is added to the frame, so borders and bars need no separate sums: a
      // client 310 wide where 327 is wanted makes the frame 17 wider.
      if (client.right != wanted.cx || client.bottom != wanted.cy)
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + wanted.cx - client.right,
                     frame.bottom - frame.top + wanted.cy - client.bottom, SWP_NOZORDER | SWP_NOMOVE);
      // Read again because SetWindowPos may just have changed it; the editor must get the size the
      // window really has.
      GetClientRect(window, &client);
      editor.SetClientSize(window, client);
    }
  }
  // Created on first use and kept until TearDown. It lacks WS_VISIBLE, so it never covers the
  // window whose picture is taken.
  HWND probe() {
    if (!probeWindow)
      probeWindow = CreateWindowExA(0, ViewClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return probeWindow;
  }
  void TearDown() override {
    // The caret belongs to the thread's input state and not to the fixture, so it is removed
    // before its window goes.
    DestroyCaret();
    if (window) DestroyWindow(window);
    if (probeWindow) DestroyWindow(probeWindow);
  }
  void Set(const std::string& stream) {
    ASSERT_EQ(editor.SetStream(stream.data(), static_cast<int>(stream.size())), kReportOk);
  }
  // Client pixels of a block of cells, counted from the window's corner: with cells of 8 x 16,
  // Cell(1, 0, 2) is {8, 0, 24, 16}. Scrolling is not taken into account, so document rows match
  // while the top row and left column are 0.
  RECT Cell(int column, int row, int columns = 1, int rows = 1) const {
    return RECT{column * cw, row * ch, (column + columns) * cw, (row + rows) * ch};
  }
  CReportEditor editor;
  HWND window = nullptr, probeWindow = nullptr;
  int cw = 0, ch = 0;
  // The client size Resize restores, with the part cell included.
  SIZE wanted{0, 0};
};

// The caller owns the returned metafile and must delete it. The default pen is black as well, so
// outline and filling together give one solid black block. Closing the recorder also ends its
// device context.
HENHMETAFILE BlackPicture() {
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  SelectObject(recorder, GetStockObject(BLACK_BRUSH));
  Rectangle(recorder, 0, 0, 400, 200);
  return CloseEnhMetaFile(recorder);
}

TEST_F(ReportView, TheWindowShowsWholeCellsOfTheFixedFont) {
  Open(88, 37);
  EXPECT_GT(cw, 0);
  EXPECT_GT(ch, cw);
  // The window is only one pixel short of an 89th column and a 38th row, so this catches a count
  // that rounds up.
  EXPECT_EQ(editor.GetVisibleColumns(), 88);
  EXPECT_EQ(editor.GetVisibleRows(), 37);
}

TEST_F(ReportView, TextRowsPageBreaksObjectsAndTheSelectionArePaintedInTheirCells) {
  Open(40, 20);
  HENHMETAFILE picture = BlackPicture();
  CReportTable table;
  // Rows come before columns: two rows of one column, which with the heading take three rows of
  // the document.
  ASSERT_TRUE(table.SetSize(2, 1));
  table.SetHeading(0, "Head");
  table.SetCell(0, 0, "1");
  table.SetCell(1, 0, "2");
  ASSERT_EQ(editor.MoveToEnd(window, FALSE), kReportOk);
  ASSERT_EQ(editor.InsertText(window, "Ab  c\r\n", 7, FALSE), kReportOk);
  // The form feed becomes a page break with a row of its own, row 1.
  ASSERT_EQ(editor.InsertText(window, "\f", 1, FALSE), kReportOk);
  ASSERT_EQ(editor.InsertPicture(window, 10, 4, picture, FALSE), kReportOk);
  ASSERT_EQ(editor.MoveToEnd(window, FALSE), kReportOk);
  ASSERT_EQ(editor.InsertText(window, "\r\n\r\n", 4, FALSE), kReportOk);
  ASSERT_EQ(editor.MoveToEnd(window, FALSE), kReportOk);
  ASSERT_EQ(editor.InsertTable(window, &table, FALSE), kReportOk);
  // The handle is gone before anything is painted, so the black cells expected below have to come
  // from what the editor kept itself.
  DeleteEnhMetaFile(picture);
  // Rows: 0 text, 1 page break, 2-5 the picture, 6 empty, 7-9 the table.
  ASSERT_EQ(editor.GetRowCount(), 10);
  // Positions are {row, column} and the end is exclusive: columns 1 and 2 of row 0 are selected,
  // while column 3 stays as it was.
  editor.SetSelection({0, 1}, {0, 3});
  ASSERT_EQ(editor.Paint(window, nullptr), kReportOk);
  const Grab grab(window);
  struct Expect {
    const char* name;
    RECT cells;
    bool ink;
  };
  // The text "Ab  c" fills columns 0 to 4, so 'c' is in column 4 and the remaining 35 of the 40
  // columns must be blank. The blank entries matter as much as the inked ones: they catch drawing
  // that leaves its cells.
  const Expect expects[] = {
      {"'A'", Cell(0, 0), true},
      {"'c'", Cell(4, 0), true},
      {"after the text", Cell(5, 0, 35), false},
      {"the page break's dashes across the row", Cell(0, 1, 40), true},
      {"the picture's cells", Cell(0, 2, 10, 4), true},
      {"right of the picture", Cell(10, 2, 30, 4), false},
      {"the empty row", Cell(0, 6, 40), false},
      {"the table's heading", Cell(0, 7, table.GetColumnWidth(0)), true},
      {"below the document", Cell(0, 10, 40, editor.GetVisibleRows() - 10), false},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.name);
    if (e.ink) EXPECT_GT(grab.NonWhite(e.cells), 0);
    else EXPECT_EQ(grab.NonWhite(e.cells), 0);
  }
  // The entry for the whole row above would pass with a single dash; here each of the 40 cells
  // must have ink.
  for (int column = 0; column < 40; ++column) {
    SCOPED_TRACE(column);
    EXPECT_GT(grab.NonWhite(Cell(column, 1)), 0) << "a dash in every cell";
  }
  // The selected cells (the 'b' and a space) are white on black.
  const RECT selected = Cell(1, 0, 2);
  // Half of two cells is one full cell, which the selected space already supplies. To exceed it,
  // the cell of the 'b' must have black background around its white letter too.
  EXPECT_GT(grab.Count(selected, 0x000000), (selected.right - selected.left) * (selected.bottom - selected.top) / 2);
  EXPECT_EQ(grab.Count(Cell(2, 0), 0x000000), cw * ch) << "a selected space is all black";
  EXPECT_EQ(grab.Count(Cell(3, 0), 0x000000), 0) << "the space after the selection";
  EXPECT_GT(grab.Count(Cell(0, 2, 10, 4), 0x000000), 10 * cw * 4 * ch / 2) << "the picture is black";
}

TEST_F(ReportView, TheCaretStandsAtItsCellAndCoversItsRowGroup) {
  Open(40, 10);
  HENHMETAFILE picture = BlackPicture();
  Set("abc\r\ndef\r\n");
  SetFocus(window);
  struct Case {
    const char* name;
    ReportPosition at;
    int x, y, width, height;
  };
  // Start and end are equal, so nothing is selected and the position is just the caret's: row 1,
  // column 2 gives x = 2 * cw and y = ch.
  editor.SetSelection({1, 2}, {1, 2});
  editor.UpdateCaret(window);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Thread 0 asks for the foreground thread, so the window must have been shown and given the
  // focus before.
  ASSERT_TRUE(GetGUIThreadInfo(0, &info));
  EXPECT_EQ(info.hwndCaret, window);
  EXPECT_EQ(info.rcCaret.left, 2 * cw);
  EXPECT_EQ(info.rcCaret.top, ch);
  EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, 2);
  EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, ch);
  EXPECT_TRUE(info.flags & GUI_CARETBLINKING) << "shown";
  // On an object row group the caret is 5 wide and as high as the group.
  editor.SetSelection({2, 0}, {2, 0});
  // The insertion itself moves the position: with no further SetSelection, the caret is expected
  // behind the 6 columns of the picture and along all 4 of its rows.
  ASSERT_EQ(editor.InsertPicture(window, 6, 4, picture, FALSE), kReportOk);
  editor.UpdateCaret(window);
  ASSERT_TRUE(GetGUIThreadInfo(0, &info));
  EXPECT_EQ(info.rcCaret.left, 6 * cw);
  EXPECT_EQ(info.rcCaret.top, 2 * ch);
  EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, 5);
  EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, 4 * ch);
  DeleteEnhMetaFile(picture);
}

TEST_F(ReportView, ScrollingByCellsShowsWhatAFullRepaintShows) {
  Open(30, 12);
  std::string stream;
  // The 0 to 6 trailing marks make neighbouring rows differ in length as well as number, so
  // content moved by a wrong distance does not happen to match.
  for (int i = 0; i < 100; ++i) stream += "row " + std::to_string(i) + std::string(i % 7, '#') + "\r\n";
  Set(stream);
  editor.UpdateScrollBars(window);
  // The vertical bar shown by the call before takes width from the client area; this brings it
  // back to 30 columns and 12 rows, on which the expected positions below rest.
  Resize();
  ASSERT_EQ(editor.Paint(window, nullptr), kReportOk);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  editor.UpdateScrollBars(window);
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
  // Scroll positions count rows from 0, so 100 rows end at 99. The line end of the last row adds
  // no further row.
  EXPECT_EQ(info.nMax, 99);
  EXPECT_EQ(info.nPage, 12u);
  EXPECT_EQ(info.nPos, 0);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_STYLE) & WS_VSCROLL) << "the rows do not all fit";
  struct Case {
    const char* name;
    ReportPosition at;
    int top, left;
  };
  // The order matters, as each case starts where the one before left off. Going down, the target
  // becomes the bottom row: 17 - 12 + 1 = 6. Going up, it becomes the top row: 60 lies above 69,
  // so the top is 60. Columns work alike: 33 - 30 + 1 = 4, then column 1 lies left of 4.
  const Case cases[] = {
      {"down by a row", {12, 0}, 1, 0},
      {"down by five rows", {17, 0}, 6, 0},
      {"further than a window", {80, 0}, 69, 0},
      {"up again", {60, 0}, 60, 0},
      {"right by columns", {60, 33}, 60, 4},
      {"left and up", {58, 1}, 58, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(editor.EnsureVisible(window, nullptr, c.at, 0, 0), kReportOk);
    EXPECT_EQ(editor.m_topRow, c.top);
    EXPECT_EQ(editor.m_leftColumn, c.left);
    // Taken before the full repaint, so it holds what scrolling alone left in the window; the
    // repaint then serves as the reference.
    const Grab scrolled(window);
    ASSERT_EQ(editor.Paint(window, nullptr), kReportOk);
    EXPECT_TRUE(scrolled == Grab(window)) << "the moved content and the painted strips";
  }
  editor.UpdateScrollBars(window);
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
  EXPECT_EQ(info.nPos, 58);
  ASSERT_TRUE(GetScrollInfo(window, SB_HORZ, &info));
  EXPECT_EQ(info.nMax, 250);
  EXPECT_EQ(info.nPos, 1);
  // A short document fits: no vertical scroll bar.
  Set("one\r\ntwo\r\n");
  // The position still belongs to the long document, so it is put back to the start by hand before
  // the bars are worked out for two rows.
  editor.m_topRow = editor.m_leftColumn = 0;
  editor.UpdateScrollBars(window);
  EXPECT_FALSE(GetWindowLongPtrA(window, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ReportView, ShrinkingTheWindowKeepsTheCaretsRowAtTheBottom) {
  Open(30, 20);
  std::string stream;
  for (int i = 0; i < 30; ++i) stream += "line\r\n";
  Set(stream);
  editor.SetSelection({18, 0}, {18, 0});
  RECT smaller{0, 0, 30 * cw, 10 * ch};
  // Only the editor is told the smaller size; the window itself keeps its own. Row 18 was visible
  // among 20 rows, and with 10 rows the top must become 18 - 10 + 1 = 9.
  editor.SetClientSize(window, smaller);
  EXPECT_EQ(editor.m_topRow, 9) << "row 18 is the bottom row";
}

TEST_F(ReportView, EditsRepaintTheirRowsInTheWindow) {
  Open(30, 10);
  ASSERT_EQ(editor.MoveToEnd(window, TRUE), kReportOk);
  // There is no call to Paint in this test: the TRUE arguments make the edits draw, and the
  // picture shows just that.
  ASSERT_EQ(editor.InsertText(window, "WWWW\r\n", 6, TRUE), kReportOk);
  const Grab grab(window);
  EXPECT_GT(grab.NonWhite(Cell(0, 0, 4)), 0);
  EXPECT_EQ(grab.NonWhite(Cell(4, 0, 26, 9)), 0);
}

// The PDF printer's documents under a test's own folder.
class ReportPrint : public ReportView {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    folder = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
             ("report-print-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
  }
  // This replaces the base class's TearDown, so it must call it as well, or the caret and windows
  // would stay behind for the next test.
  void TearDown() override {
    if (printer) DeleteDC(printer);
    std::filesystem::remove_all(folder);
    ReportView::TearDown();
  }
  // The path is quoted because file names come from case names with spaces, such as "pages 4 and
  // 5". Error output is joined in, so a failed check prints the tool's own message; if the tool
  // cannot be started the result is empty.
  std::string Info(const std::string& path) {
    std::string output;
    if (FILE* pipe = popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
      pclose(pipe);
    }
    return output;
  }
  // Gives -1 when the output has no page line, as for an unreadable file, which no expected count
  // equals. The 6 skips the label, and atoi skips the blanks after it.
  int Pages(const std::string& path) {
    const std::string info = Info(path);
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  // Where a point of the printed page lies in the preview window.
  struct PreviewPlace {
    RECT page;
    double sx, sy;
    // Takes printer units and gives window pixels. The 1 steps over the frame line drawn around
    // the page.
    int X(double x) const { return page.left + 1 + static_cast<int>(x * sx); }
    int Y(double y) const { return page.top + 1 + static_cast<int>(y * sy); }
  };
  // The result holds for the current layout and window size, so it has to be fetched after
  // SetPrinter and again after each resizing.
  PreviewPlace Preview() {
    PreviewPlace at{};
    editor.GetPreviewPageRect(window, at.page);
    const ReportPageLayout& layout = editor.GetPageLayout();
    // The frame is left out of the width: a page from 20 to 380 has 378 - 21 = 357 pixels inside,
    // so 3570 printer units give a scale of 0.1, and X(1000) is 21 + 100 = 121. The 2.0 also keeps
    // the division from being an integer one.
    at.sx = (at.page.right - 2.0 - (at.page.left + 1)) / (layout.page.right - layout.page.left);
    at.sy = (at.page.bottom - 2.0 - (at.page.top + 1)) / (layout.page.bottom - layout.page.top);
    return at;
  }
  std::filesystem::path folder;
  HDC printer = nullptr;
};

TEST_F(ReportPrint, ThePageLayoutComesFromThePrintersFontAndTheScreenCell) {
  Open(40, 10);
  HDC screen = GetDC(window);
  ReportPageLayout layout;
  ASSERT_EQ(editor.ComputePageLayout(layout, screen, printer), kReportOk);
  SIZE c{}, s{};
  GetTextExtentPoint32A(printer, "C", 1, &c);
  SelectObject(screen, GetStockObject(ANSI_FIXED_FONT));
  GetTextExtentPoint32A(screen, "C", 1, &s);
  ReleaseDC(window, screen);
  const int width = GetDeviceCaps(printer, PHYSICALWIDTH), height = GetDeviceCaps(printer, PHYSICALHEIGHT);
  const int offsetX = GetDeviceCaps(printer, PHYSICALOFFSETX), offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
  // The margins are 8 characters left and 5 right unless the printable area is narrower. For
  // example, with characters 50 wide, a sheet of 4960, offset 100 and 4760 printable, the body
  // runs from 400 to 4710: 4310 / 50 gives 86 columns, each 4310 / 86 = 50 wide.
  const int left = std::max<int>(offsetX, 8 * c.cx), right = std::min<int>(offsetX + GetDeviceCaps(printer, HORZRES),
                                                                           width - 5 * c.cx);
  EXPECT_EQ(layout.page.right, width);
  EXPECT_EQ(layout.page.bottom, height);
  EXPECT_EQ(layout.columns, (right - left) / c.cx);
  EXPECT_EQ(layout.cellWidth, (right - left) / layout.columns);
  EXPECT_EQ(layout.body.left, left);
  EXPECT_EQ(layout.body.right, left + layout.columns * layout.cellWidth);
  // The height follows the screen cell's proportions and not the printer font's: a screen cell of
  // 8 x 16 makes a printed cell 50 wide 100 high.
  EXPECT_EQ(layout.cellHeight, static_cast<int>(layout.cellWidth * (static_cast<double>(s.cy) / s.cx)));
  const int top = std::max<int>(offsetY, 3 * c.cy);
  // Row zero is an unused row above the body, so the first printed row is row 1 and its top is
  // exactly the top margin. The line count below therefore takes one cell height off again.
  EXPECT_EQ(layout.rowZeroTop, top - layout.cellHeight);
  const int bottom = std::min<int>(offsetY + GetDeviceCaps(printer, VERTRES), height - 3 * c.cy);
  EXPECT_EQ(layout.lines, (bottom - layout.rowZeroTop - layout.cellHeight) / layout.cellHeight);
  EXPECT_EQ(layout.scalingX, 1);
  EXPECT_EQ(layout.scalingY, 1);
}

TEST_F(ReportPrint, PagesAndPageRangesArePrintedIntoThePdf) {
  Open(40, 10);
  // Called first for the lines per page, from which the document is built, and again after the
  // selection is set, since that call picks the preview page.
  ASSERT_EQ(editor.SetPrinter(window, printer), kReportOk);
  const int lines = editor.m_linesPerPage;
  ASSERT_GT(lines, 10);
  std::string stream;
  // Four full pages and 3 rows more, so the fifth page is a short one.
  for (int i = 0; i < 4 * lines + 3; ++i) stream += "line " + std::to_string(i) + std::string(300 % 200, 'x') + "\r\n";
  Set(stream);
  EXPECT_EQ(editor.GetPageCount(), 5);
  // With 60 lines a page this is row 121, and 121 / 60 = 2: pages count from 0, so it is the third
  // page.
  editor.SetSelection({2 * lines + 1, 0}, {2 * lines + 1, 0});
  ASSERT_EQ(editor.SetPrinter(window, printer), kReportOk);
  EXPECT_EQ(editor.GetPreviewPage(), 2) << "the page of the caret's row";
  struct Case {
    const char* name;
    int printed, last, pages;
  };
  // The first page counts from 0 and the last is exclusive: 3 to 5 prints the pages with index 3
  // and 4. An end past the document is cut to its 5 pages, so 4 to 9 prints one.
  const Case cases[] = {{"all pages", 0, 1 << 30, 5}, {"pages 4 and 5", 3, 5, 2}, {"beyond the end", 4, 9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder / (std::string(c.name) + ".pdf")).string();
    editor.SetPrintOutput(path.c_str());
    ASSERT_EQ(editor.PrintPages(window, printer, "Cirvexon 2 Report", c.printed, c.last), kReportOk);
    EXPECT_EQ(Pages(path), c.pages);
    EXPECT_NE(Info(path).find("Cirvexon 2 Report"), std::string::npos) << Info(path);
  }
}

TEST_F(ReportPrint, APrintThatCannotWriteItsFileIsReported) {
  Open(40, 10);
  Set("text\r\n");
  // SetUp made just the test's folder, so the subfolder in this path does not exist and the file
  // cannot be created.
  const std::string path = (folder / "missing" / "report.pdf").string();
  editor.SetPrintOutput(path.c_str());
  EXPECT_NE(editor.PrintAll(window, printer, "Cirvexon 2 Report"), kReportOk);
  EXPECT_FALSE(std::filesystem::exists(path));
  editor.SetPrintOutput("");
  EXPECT_EQ(editor.PrintAll(window, printer, "Cirvexon 2 Report"), kReportPrinterInit) << "no file to print to";
}

// A memory context of a given size, white.
class Canvas {
 public:
  Canvas(int width, int height) : m_width(width) {
    BITMAPINFO info{};
    // The negative height puts the top row first in memory, and 32-bit pixels need no padding at
    // row ends; NonWhite's y * m_width + x relies on both.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
    const RECT all{0, 0, width, height};
    // A new DIB section starts as zeroes, which is black; without this fill every untouched pixel
    // would count as ink.
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The old bitmap goes back first, because a bitmap still selected into a device context cannot
  // be deleted.
  ~Canvas() {
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }
  int NonWhite(const RECT& r) const {
    // GDI may hold drawing calls back in a batch, so they must be carried out before the bits are
    // read directly. Unlike Grab, nothing checks the rectangle here: it has to lie within the
    // canvas.
    GdiFlush();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += (static_cast<const DWORD*>(m_bits)[y * m_width + x] & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }

 private:
  int m_width;
  void* m_bits = nullptr;
  HBITMAP m_bitmap = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

TEST_F(ReportPrint, ThePreviewShowsTheChosenPageScaledIntoTheWindow) {
  Open(90, 30);
  ASSERT_EQ(editor.SetPrinter(window, printer), kReportOk);
  const int lines = editor.m_linesPerPage;
  // Page 1 full of text, page 2 one short row.
  std::string stream;
  for (int i = 0; i < lines; ++i) stream += std::string(editor.m_columnsPerLine, 'W') + "\r\n";
  stream += "W\r\n";
  Set(stream);
  // The document has two pages, with index 0 and 1, so 7 is brought down to 1.
  editor.SetPreviewPage(7);
  EXPECT_EQ(editor.GetPreviewPage(), 1) << "kept within the pages";
  RECT page;
  editor.GetPreviewPageRect(window, page);
  RECT client;
  GetClientRect(window, &client);
  const double aspect = static_cast<double>(GetDeviceCaps(printer, PHYSICALWIDTH)) / GetDeviceCaps(printer, PHYSICALHEIGHT);
  EXPECT_NEAR(static_cast<double>(page.right - page.left) / (page.bottom - page.top), aspect, 0.02);
  EXPECT_TRUE(page.top == 20 || page.left == 20) << "as large as fits inside the margins";
  // An odd remainder cannot be split evenly: a page 500 wide in a window of 727 sits at 113 to
  // 613, whose sum is 726.
  EXPECT_NEAR(page.left + page.right, client.right, 1) << "centred";
  Canvas second(client.right, client.bottom);
  ASSERT_EQ(editor.PaintPreview(window, second.dc()), kReportOk);
  editor.SetPreviewPage(0);
  Canvas first(client.right, client.bottom);
  ASSERT_EQ(editor.PaintPreview(window, first.dc()), kReportOk);
  // Three pixels in from each edge, so the page's frame is not counted as text.
  const RECT inside{page.left + 3, page.top + 3, page.right - 3, page.bottom - 3};
  EXPECT_GT(first.NonWhite(inside), 4 * second.NonWhite(inside)) << "a full page against one short row";
  EXPECT_GT(second.NonWhite(inside), 0);
  EXPECT_EQ(first.NonWhite(RECT{0, 0, client.right, page.top - 2}), client.right * (page.top - 2))
      << "the workspace around the page";
  // A small window previews as if it were 400 x 300.
  RECT small{0, 0, 300, 200};
  SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
  GetClientRect(window, &small);
  editor.GetPreviewPageRect(window, page);
  // Margins of 20 on each side of 400 x 300 leave 360 x 260. The page must stay within that and
  // fill it in one direction, which the last check allows to be either.
  EXPECT_GE(page.left, 20);
  EXPECT_LE(page.right, 380);
  EXPECT_LE(page.bottom, 280);
  EXPECT_TRUE(page.bottom - page.top == 260 || page.right - page.left == 360);
}

TEST_F(ReportPrint, RowsAreCutAtThePageWidthAndATallTableGoesOnOverPages) {
  Open(90, 30);
  ASSERT_EQ(editor.SetPrinter(window, printer), kReportOk);
  const int lines = editor.m_linesPerPage, columns = editor.m_columnsPerLine;
  ASSERT_LT(columns + 20, 250);
  // Row 0 runs 20 characters past the page's width; a table of lines + 5
  // rows follows, taller than a page.
  std::string stream = std::string(columns + 20, 'W') + "\r\n";
  Set(stream);
  CReportTable table;
  // With the heading the table takes lines + 6 rows, and row 0 of the document comes before it:
  // for 60 lines that is 67 rows, hence two pages.
  ASSERT_TRUE(table.SetSize(lines + 5, 1));
  table.SetHeading(0, "Value");
  for (int r = 0; r < lines + 5; ++r) table.SetCell(r, 0, "12345");
  ASSERT_EQ(editor.MoveToEnd(window, FALSE), kReportOk);
  ASSERT_EQ(editor.InsertTable(window, &table, FALSE), kReportOk);
  ASSERT_EQ(editor.SetPrinter(window, printer), kReportOk);
  EXPECT_EQ(editor.GetPageCount(), 2) << "the table goes on on page 2";
  RECT client;
  GetClientRect(window, &client);
  const PreviewPlace at = Preview();
  const RECT& page = at.page;
  const ReportPageLayout& layout = editor.GetPageLayout();
  const int bodyLeft = at.X(layout.body.left), bodyRight = at.X(layout.body.right);
  // Row 1 counted from rowZeroTop is the first body row, on either page.
  const int rowTop = at.Y(layout.rowZeroTop + layout.cellHeight);
  const int rowBottom = at.Y(layout.rowZeroTop + 2 * layout.cellHeight);
  const int bodyBottom = at.Y(layout.body.bottom);
  editor.SetPreviewPage(0);
  Canvas first(client.right, client.bottom);
  ASSERT_EQ(editor.PaintPreview(window, first.dc()), kReportOk);
  EXPECT_GT(first.NonWhite(RECT{bodyLeft, rowTop, bodyRight, rowBottom}), 0) << "the row within the width";
  // The 2 and 3 pixels left out at the sides allow for rounding at the body's edge and for the
  // page's frame.
  EXPECT_EQ(first.NonWhite(RECT{bodyRight + 2, rowTop, page.right - 3, rowBottom}), 0) << "cut at the width";
  EXPECT_GT(first.NonWhite(RECT{bodyLeft, rowBottom + 1, bodyRight, bodyBottom}), 0) << "the table's first part";
  editor.SetPreviewPage(1);
  Canvas second(client.right, client.bottom);
  ASSERT_EQ(editor.PaintPreview(window, second.dc()), kReportOk);
  EXPECT_GT(second.NonWhite(RECT{bodyLeft, rowTop, bodyRight, rowBottom}), 0) << "the table from the first body row";
  // Row 0 uses one line of page 1, so the table has lines - 1 there. Whatever the page length, 7
  // rows remain: 66 - 59 for 60 lines.
  const int tableRowsLeft = lines + 6 - (lines - 1);  // heading and rows less those on page 1
  // The 7 rows fill rows 1 to 7 and end at the top of row 8; starting one row lower leaves space
  // for the table's closing line.
  const int below = at.Y(layout.rowZeroTop + (tableRowsLeft + 2) * layout.cellHeight);
  EXPECT_EQ(second.NonWhite(RECT{bodyLeft, below, bodyRight, bodyBottom}), 0) << "nothing after the table's end";
}

// A previewed table's texts stay in their cells: the last character of a
// long cell is drawn in its own cell and the blank cell before the column's
// line stays blank (the scaled font's rounded widths must not add up).
TEST_F(ReportPrint, APreviewedTablesTextsEndInTheirCells) {
  Open(90, 30);
  Set("x\r\n");
  CReportTable table;
  ASSERT_TRUE(table.SetSize(1, 2));
  table.SetHeading(0, "Curve");
  table.SetHeading(1, "Date");
  const std::string curve = "Cross correlation";
  table.SetCell(0, 0, curve.c_str());
  table.SetCell(0, 1, "1/3/2027");
  ASSERT_EQ(editor.MoveToEnd(window, FALSE), kReportOk);
  ASSERT_EQ(editor.InsertTable(window, &table, FALSE), kReportOk);
  ASSERT_EQ(editor.SetPrinter(window, printer), kReportOk);
  // Each size gives another scale, and so another rounding of the cell width, which is where drift
  // along a long text would show.
  for (int size : {500, 700, 900}) {
    SCOPED_TRACE(size);
    SetWindowPos(window, nullptr, 0, 0, size, size, SWP_NOZORDER | SWP_NOMOVE);
    RECT client;
    GetClientRect(window, &client);
    const PreviewPlace at = Preview();
    const ReportPageLayout& layout = editor.GetPageLayout();
    // Left edge of a body cell in the window. Each edge is converted from printer units by itself,
    // so rounding stays within a pixel and does not grow along the row.
    auto x = [&](int cells) { return at.X(layout.body.left + cells * layout.cellWidth); };
    // The table's only row is the report's third (after "x" and the heading).
    const int rowTop = at.Y(layout.rowZeroTop + 3 * layout.cellHeight);
    const int rowBottom = at.Y(layout.rowZeroTop + 4 * layout.cellHeight);
    Canvas shown(client.right, client.bottom);
    ASSERT_EQ(editor.PaintPreview(window, shown.dc()), kReportOk);
    // Cell 0 is blank and the 17 characters take cells 1 to 17, so the length is also the cell of
    // the last character. Cell 18 must stay blank, checked one pixel in from both sides.
    const int length = static_cast<int>(curve.size());  // in cells 1 to 17 of a 19-cell column
    // (Below the heading's line, which runs along the row's top.)
    EXPECT_GT(shown.NonWhite(RECT{x(length), rowTop + 2, x(length + 1), rowBottom - 1}), 0) << "the last character";
    EXPECT_EQ(shown.NonWhite(RECT{x(length + 1) + 1, rowTop + 2, x(length + 2) - 1, rowBottom - 1}), 0)
        << "the blank cell before the column's line";
  }
}

}  // namespace
