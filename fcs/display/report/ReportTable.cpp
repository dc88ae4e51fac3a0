/*
 * Holds a grid of texts with a heading and an alignment per column, and renders it on the screen,
 * on a printed page and as an archive in global memory. The size comes first: the setters refuse
 * columns and cells outside it, and reading an archive sets it before any text. Column widths and
 * heading heights are computed from the texts on request, so they need no updating after a change.
 * GetData and SetData share Serialize for both directions. Draw composes the visible part in a
 * bitmap through DrawContent, while Print outputs directly to its device context.
 */
#include "fcs/display/report/ReportTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "dataserver/foundation/ParameterArchive.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The largest table a stored block may describe.
constexpr LONG kMaxRows = 1000000, kMaxColumns = 10000;
// A separate bound is needed because the two limits above would together admit 10000000000 cells.
constexpr long long kMaxCells = 10000000;

// Calls f(start, length) for every line of the text.
template <class F>
void ForEachLine(const char* text, F f) {
  // Null is treated as an empty text, which still yields one line of length 0.
  if (!text) text = "";
  const char* start = text;
  for (const char* p = text;; ++p) {
    if (*p == '\0') {
      // The last line is reported even when empty, so "a" followed by CR LF gives two lines, "a"
      // and "".
      f(start, static_cast<int>(p - start));
      return;
    }
    if (*p == '\r' || *p == '\n') {
      f(start, static_cast<int>(p - start));
      // Two different break characters in a row are one break, two equal ones are two. Reading
      // p[1] stays within the text, as it is at worst the terminator.
      if ((p[1] == '\r' || p[1] == '\n') && p[1] != p[0]) ++p;
      start = p + 1;
    }
  }
}

}  // namespace

int CReportTable::CountTextLines(const char* text) {
  int lines = 0;
  ForEachLine(text, [&](const char*, int) { ++lines; });
  return lines;
}

int CReportTable::LongestLineLength(const char* text) {
  int longest = 0;
  ForEachLine(text, [&](const char*, int length) { longest = std::max(longest, length); });
  return longest;
}

// An unchanged size returns at once and keeps all texts, so callers that need empty cells cannot
// rely on this call alone. A change of rows only keeps headings and alignments.
int CReportTable::SetSize(int rows, int columns) {
  if (rows == m_rows && columns == m_columns) return 1;
  try {
    // Caught before the cast to size_t would turn a negative number into a huge one; it ends like
    // a failed allocation.
    if (rows < 0 || columns < 0) throw std::bad_alloc();
    // All new vectors are allocated before the first swap, so the members are never left with
    // mixed sizes.
    std::vector<CSafeString> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    if (columns != m_columns) {
      std::vector<CSafeString> headings(static_cast<size_t>(columns));
      std::vector<int> alignments(static_cast<size_t>(columns), 2);
      m_headings.swap(headings);
      m_alignments.swap(alignments);
    }
    m_cells.swap(cells);
    m_rows = rows;
    m_columns = columns;
    return 1;
  } catch (...) {
    // The old content is given up too, leaving a consistent table of size 0 by 0.
    m_cells.clear();
    m_headings.clear();
    m_alignments.clear();
    m_rows = m_columns = 0;
    return 0;
  }
}

int CReportTable::SetHeading(int column, const char* text) {
  if (column < 0 || column >= m_columns) return 0;
  // Null text is stored as an empty heading; the result is that of the assignment.
  return m_headings[column].Assign(text ? text : "");
}

const char* CReportTable::GetHeading(int column) const {
  return column >= 0 && column < m_columns ? static_cast<const char*>(m_headings[column]) : nullptr;
}

int CReportTable::SetCell(int row, int column, const char* text) {
  if (!IsCell(row, column)) return 0;
  return m_cells[static_cast<size_t>(row) * m_columns + column].Assign(text ? text : "");
}

const char* CReportTable::GetCell(int row, int column) const {
  return IsCell(row, column) ? static_cast<const char*>(m_cells[static_cast<size_t>(row) * m_columns + column])
                             : nullptr;
}

int CReportTable::SetAlignment(int column, int alignment) {
  if (column < 0 || column >= m_columns) return 0;
  // Stored unchecked: Print takes 0 as left, 1 as right and any other value as centred.
  m_alignments[column] = alignment;
  return 1;
}

int CReportTable::GetAlignment(int column) const {
  return column >= 0 && column < m_columns ? m_alignments[column] : 2;
}

CSafeString CReportTable::GetHeadingLine(int column, int line) const {
  CSafeString text;
  if (column < 0 || column >= m_columns) return text;
  int n = 0;
  ForEachLine(m_headings[column], [&](const char* start, int length) {
    // The counter runs over all lines, so a line number that is negative or too large matches
    // nothing and the text stays empty.
    if (n++ == line) text.Assign(start, length);
  });
  return text;
}

int CReportTable::GetHeadingWidth(int column) const {
  return column >= 0 && column < m_columns ? LongestLineLength(m_headings[column]) : 0;
}

// An empty heading counts as one line, so the result is 0 only for a table without columns.
int CReportTable::GetHeadingLines() const {
  int lines = 0;
  for (const CSafeString& heading : m_headings) lines = std::max(lines, CountTextLines(heading));
  return lines;
}

int CReportTable::GetMaxCellLength(int column) const {
  int longest = 0;
  // The column is tested in the loop condition, so an invalid one gives 0 without touching a cell.
  for (int row = 0; row < m_rows && column >= 0 && column < m_columns; ++row)
    longest = std::max(longest, m_cells[static_cast<size_t>(row) * m_columns + column].GetLength());
  return longest;
}

// The 2 leaves one blank on each side of the widest text: a heading of 6 and a longest cell of 9
// characters give 11.
int CReportTable::GetColumnWidth(int column) const {
  return std::max(GetHeadingWidth(column), GetMaxCellLength(column)) + 2;
}

// The archive's mode decides the direction of each exchange, so names and order agree for writing
// and reading. A failed read may leave the table resized and partly filled.
BOOL CReportTable::Serialize(CParameterArchive& archive) {
  LONG rows = m_rows, columns = m_columns;
  if (!archive.ExchangeLong("Rows", rows) || !archive.ExchangeLong("Columns", columns)) return FALSE;
  if (!archive.IsWriting()) {
    // Checked before SetSize allocates anything; the product is formed in 64 bits because it can
    // exceed a LONG.
    if (rows < 0 || columns < 0 || rows > kMaxRows || columns > kMaxColumns || static_cast<long long>(rows) * columns > kMaxCells)
      return FALSE;
    // The loops below run over the members, which therefore need the size just read.
    if (!SetSize(static_cast<int>(rows), static_cast<int>(columns))) return FALSE;
  }
  // Ample for the longest name: "String[][]" with two ten-digit numbers takes 30 characters.
  char name[64];
  for (int i = 0; i < m_columns; ++i) {
    LONG align = m_alignments[i];
    std::snprintf(name, sizeof name, "Heading[%d]", i);
    if (!archive.ExchangeString(name, m_headings[i])) return FALSE;
    std::snprintf(name, sizeof name, "Align[%d]", i);
    if (!archive.ExchangeLong(name, align)) return FALSE;
    // The value passes through a LONG for the archive; when writing, this stores back what was
    // there.
    m_alignments[i] = static_cast<int>(align);
  }
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_columns; ++c) {
      std::snprintf(name, sizeof name, "String[%d][%d]", r, c);
      if (!archive.ExchangeString(name, m_cells[static_cast<size_t>(r) * m_columns + c])) return FALSE;
    }
  return TRUE;
}

HANDLE CReportTable::GetData() {
  CParameterArchive archive;
  // SetData must choose the same form, or it could not read this block.
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  if (!Serialize(archive)) return nullptr;
  return archive.CopyBufferToGlobal();
}

int CReportTable::SetData(HANDLE block) {
  auto* global = static_cast<HGLOBAL>(block);
  // A size of 0 stands for an empty block or an invalid handle.
  if (!global || GlobalSize(global) == 0) return 0;
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  if (!archive.SetBufferFromGlobal(global)) return 0;
  archive.StartReading();
  return Serialize(archive) ? 1 : 0;
}

// The ends are exclusive: columns 1 to 3 and rows 4 to 10 give 2 columns and 6 rows, with cell (4,
// 1) landing at (0, 0). An empty row range copies just headings and alignments. The target must be
// another table, since SetSize would empty this one before the copy.
int CReportTable::CopyRange(CReportTable& target, int firstColumn, int firstRow, int endColumn, int endRow) const {
  if (firstColumn < 0 || firstRow < 0 || endColumn > m_columns || endRow > m_rows || endColumn < firstColumn ||
      endRow < firstRow)
    return 0;
  if (!target.SetSize(endRow - firstRow, endColumn - firstColumn)) return 0;
  for (int c = firstColumn; c < endColumn; ++c) {
    if (!target.SetHeading(c - firstColumn, m_headings[c]) || !target.SetAlignment(c - firstColumn, m_alignments[c]))
      return 0;
    for (int r = firstRow; r < endRow; ++r)
      if (!target.SetCell(r - firstRow, c - firstColumn, GetCell(r, c))) return 0;
  }
  return 1;
}

// Pixel 0,0 is the upper left corner of the visible part, so what lies above or left of it gets
// negative coordinates and is cut off by the bitmap.
void CReportTable::DrawContent(HDC dc, int firstLine, int firstColumn, int lines, int cellWidth, int cellHeight) {
  const int headingLines = GetHeadingLines();
  int left = -firstColumn;  // the column's left edge, in characters
  const int top = -firstLine * cellHeight;
  // The table's last pixel row: 2 heading lines, 5 rows, firstLine 3 and 16-pixel cells give (7 -
  // 3) * 16 - 1 = 63. LineTo leaves out its end point, hence the later bottom + 1.
  const int bottom = (headingLines + m_rows - firstLine) * cellHeight - 1;
  MoveToEx(dc, 0, top, nullptr);
  LineTo(dc, 0x7fff, top);
  MoveToEx(dc, -firstColumn * cellWidth, top, nullptr);
  LineTo(dc, -firstColumn * cellWidth, bottom + 1);
  for (int c = 0; c < m_columns; ++c) {
    const int width = GetColumnWidth(c), headingWidth = GetHeadingWidth(c);
    for (int line = std::max(0, firstLine); line < headingLines && line < firstLine + lines; ++line) {
      const CSafeString text = GetHeadingLine(c, line);
      // The heading is centred as a block by its longest line, so its lines share one left edge.
      TextOutA(dc, (left + (width - headingWidth) / 2) * cellWidth, (line - firstLine) * cellHeight, text,
               text.GetLength());
    }
    for (int r = std::max(0, firstLine - headingLines); r < m_rows && headingLines + r < firstLine + lines; ++r) {
      const char* text = GetCell(r, c);
      const int length = static_cast<int>(std::strlen(text));
      // Cells are centred here whatever their column's alignment; Print is where m_alignments is
      // applied.
      TextOutA(dc, (left + (width - length) / 2) * cellWidth, (headingLines + r - firstLine) * cellHeight, text,
               length);
    }
    left += width;
    MoveToEx(dc, left * cellWidth - 1, top, nullptr);
    LineTo(dc, left * cellWidth - 1, bottom + 1);
  }
  if (headingLines + m_rows <= firstLine + lines) {
    MoveToEx(dc, -firstColumn * cellWidth, bottom, nullptr);
    LineTo(dc, left * cellWidth - 1, bottom);
  }
}

// Composes the part in memory and copies it in one step, so no half-drawn table appears. Both
// rectangles are in cells; a result of 0 makes PaintCells blank the area.
int CReportTable::Draw(HDC dc, const RECT& clip, const RECT& object, int cellWidth, int cellHeight, HFONT font,
                       BOOL inverted) {
  const RECT part{std::max(clip.left, object.left), std::max(clip.top, object.top), std::min(clip.right, object.right),
                  std::min(clip.bottom, object.bottom)};
  if (part.right <= part.left || part.bottom <= part.top) return 1;
  const int width = (part.right - part.left) * cellWidth, height = (part.bottom - part.top) * cellHeight;
  HDC memory = CreateCompatibleDC(dc);
  // Made from `dc`, because a new memory context holds a monochrome bitmap and would yield
  // another.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    return 0;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  if (GetCurrentObject(memory, OBJ_BITMAP) != bitmap) {
    DeleteDC(memory);
    DeleteObject(bitmap);
    return 0;
  }
  const RECT all{0, 0, width, height};
  // A new bitmap's content is undefined, and the text is drawn transparently over it.
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont = font ? SelectObject(memory, font) : nullptr;
  HGDIOBJ oldPen = SelectObject(memory, GetStockObject(BLACK_PEN));
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkMode(memory, TRANSPARENT);
  DrawContent(memory, part.top - object.top, part.left - object.left, part.bottom - part.top, cellWidth, cellHeight);
  BitBlt(dc, part.left * cellWidth, part.top * cellHeight, width, height, memory, 0, 0,
         inverted ? NOTSRCCOPY : SRCCOPY);
  SelectObject(memory, oldPen);
  if (oldFont) SelectObject(memory, oldFont);
  // The bitmap must be out of the context before it is deleted.
  if (oldBitmap) SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return 1;
}

// Prints the lines of the table that fall within `body`, with a frame around that part, so a table
// reaching over several pages is closed on each. The width comes from the texts, not from
// object.right.
int CReportTable::Print(HDC dc, const ReportPageLayout& layout, const RECT& body, const RECT& object, int penWidth) {
  const int cw = layout.cellWidth, ch = layout.cellHeight;
  int tableWidth = 0;
  for (int c = 0; c < m_columns; ++c) tableWidth += GetColumnWidth(c);
  const int top = std::max(body.top, object.top), bottom = std::min(body.bottom, object.bottom);
  const int left = object.left, right = object.left + tableWidth;
  // An inside frame keeps a thick pen within the rectangle.
  HPEN frame = CreatePen(PS_INSIDEFRAME, penWidth, RGB(0, 0, 0));
  HPEN line = CreatePen(PS_SOLID, penWidth, RGB(0, 0, 0));
  if (!frame || !line) {
    if (frame) DeleteObject(frame);
    if (line) DeleteObject(line);
    return 0;
  }
  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, left * cw, top * ch, right * cw, std::max(top, bottom) * ch);
  if (bottom > top) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SelectObject(dc, line);
    const int headingLines = GetHeadingLines(), inset = penWidth / 2;
    int x = left;
    for (int c = 0; c < m_columns; ++c) {
      const int width = GetColumnWidth(c), headingWidth = GetHeadingWidth(c);
      for (int l = 0; l < headingLines; ++l) {
        const int y = object.top + l;
        if (y < top || y >= bottom) continue;
        const CSafeString text = GetHeadingLine(c, l);
        TextOutA(dc, (x + (width - headingWidth) / 2) * cw, y * ch, text, text.GetLength());
      }
      if (c == 0) {
        const int y = object.top + headingLines;
        // At the top edge the rule would fall on the frame, so it is drawn only strictly inside.
        if (y > top && y < bottom) {
          MoveToEx(dc, left * cw + inset, y * ch, nullptr);
          LineTo(dc, right * cw - inset, y * ch);
        }
      } else {
        MoveToEx(dc, x * cw, top * ch + inset, nullptr);
        LineTo(dc, x * cw, bottom * ch - inset);
      }
      for (int r = 0; r < m_rows; ++r) {
        const int y = object.top + headingLines + r;
        if (y < top || y >= bottom) continue;
        const char* text = GetCell(r, c);
        const int length = static_cast<int>(std::strlen(text));
        // For a width of 12 and a text of 5, left starts at 1, right at 6 and centred at 3.
        const int at = m_alignments[c] == 0 ? 1 : m_alignments[c] == 1 ? width - length - 1 : (width - length) / 2;
        TextOutA(dc, (x + at) * cw, y * ch, text, length);
      }
      x += width;
    }
  }
  // Both pens must be deselected before they are deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(frame);
  DeleteObject(line);
  return 1;
}
