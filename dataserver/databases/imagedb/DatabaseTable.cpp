/*
 * Measures, lays out, draws and hit-tests the grid. Measure derives heights and natural widths
 * from the texts, ComputeLayout turns heights and area into row counts, and scrolling, drawing and
 * mouse handling build on both, so they need that order. Screen order and column data are
 * separate: loops run over display positions and look up the column through GetDisplayEntry.
 * Horizontal sums are in content coordinates, which differ from window ones by m_offset. Drawing
 * and dragging refuse to work while the descriptors don't match the column count of the texts.
 */
#include "dataserver/databases/imagedb/DatabaseTable.h"

#include <algorithm>
#include <string>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kMsgOutOfDrawingResources = 0x13000D5Cu;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGridGrey = RGB(127, 127, 127);

void Report(DWORD code, BOOL silent) { ReportMessage(silent ? (code | kMessageSilent) : code); }

void FillWhite(HDC dc, const RECT& rect) {
  HBRUSH white = CreateSolidBrush(kWhite);
  FillRect(dc, &rect, white);
  DeleteObject(white);
}

// The lines of a title ("\n" separates them).
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines;
  std::string all = text ? text : "";
  size_t start = 0;
  // Gives at least one line: null or "" yields one empty line, and "a\n" yields "a" and an empty
  // one.
  while (true) {
    size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Empty text is measured as a space, so it still has the height of a line.
bool Extent(HDC dc, const std::string& text, SIZE& size) {
  const std::string shown = text.empty() ? " " : text;
  return GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size) != 0;
}

}  // namespace

CDatabaseTable::CDatabaseTable() = default;

CDatabaseTable::~CDatabaseTable() = default;

void CDatabaseTable::Reset() {
  m_columns.clear();
  m_count = 0;
  m_titleHeight = m_rowHeight = 0;
  m_firstRow = m_rowsInView = m_rowsPerPage = 0;
  m_totalWidth = m_areaWidth = 0;
  m_resizeColumn = m_resizeX = m_moveColumn = 0;
  m_offset = 0;
  m_focusRow = 0;
  m_texts.Clear();
}

// Fits the descriptors to the number of text columns. Existing columns keep their width,
// visibility and position, and added ones start at their own index. The new list is built aside
// and then moved in, so running out of memory leaves the old one intact.
int CDatabaseTable::EnsureDescriptors() {
  int count = GetColumnCount();
  if (m_count == count && static_cast<int>(m_columns.size()) == count) return 1;
  try {
    std::vector<Column> columns(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      columns[i].displayEntry = i;
      if (i < static_cast<int>(m_columns.size())) columns[i] = m_columns[i];
    }
    m_columns = std::move(columns);
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  m_count = count;
  return 1;
}

// Scrolls just far enough to show the focus row. With 10 rows per page and first row 0, focus on
// 12 makes 3 the first row, showing 3 to 12. An empty table gives focus 0.
void CDatabaseTable::SetFocusRow(int index) {
  int records = GetRecordCount();
  m_focusRow = std::max(0, std::min(index, records - 1));
  if (m_focusRow < m_firstRow) m_firstRow = m_focusRow;
  if (m_focusRow > m_firstRow + m_rowsPerPage - 1) m_firstRow = m_focusRow - m_rowsPerPage + 1;
  if (m_firstRow < 0) m_firstRow = 0;
}

void CDatabaseTable::SetFirstRow(int index) {
  // Stops at the last full page: 100 records at 20 per page allow 80 at most. Fewer records than a
  // page give 0, because the outer max is applied last.
  m_firstRow = std::max(0, std::min(index, GetRecordCount() - m_rowsPerPage));
}

int CDatabaseTable::ComputeLayout(const RECT& area) {
  if (!EnsureDescriptors()) return 0;
  m_totalWidth = 0;
  for (const Column& c : m_columns)
    if (c.visible) m_totalWidth += c.width;
  m_areaWidth = area.right - area.left;
  int height = area.bottom - area.top - m_titleHeight;
  if (m_rowHeight <= 0 || height <= 0) {
    m_rowsInView = m_rowsPerPage = 0;
  } else {
    // Rows per page counts whole rows, rows in view also a cut-off one at the bottom: height 105
    // with rows of 20 gives 5 and 6. Scrolling uses the first, drawing and hit-testing the second.
    m_rowsPerPage = height / m_rowHeight;
    m_rowsInView = (height + m_rowHeight - 1) / m_rowHeight;
  }
  return 1;
}

// The caller owns the font and must delete it. Size 10 gives a cell height of 16 and an average
// character width of 10.
HFONT CDatabaseTable::MakeFont(const char* face, int size) const {
  return CreateFontA(static_cast<int>(size * 1.6), size, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0,
                     PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

int CDatabaseTable::Measure(BOOL silent) {
  if (!EnsureDescriptors()) return 0;
  HDC dc = GetDC(nullptr);
  HFONT titleFont = MakeFont(m_titleFace, m_titleSize), cellFont = MakeFont(m_cellFace, m_cellSize);
  bool ok = dc && titleFont && cellFont;
  // The font found in the device context is kept to be put back before the new ones are deleted,
  // since a font can't be deleted while it is selected.
  HGDIOBJ previous = ok ? SelectObject(dc, titleFont) : nullptr;
  ok = ok && previous;
  int titleHeight = 0, rowHeight = 0;
  for (int c = 0; ok && c < m_count; ++c) {
    int width = 0, height = 0;
    for (const std::string& line : Lines(m_texts.GetAt(0, c))) {
      SIZE size{};
      ok = ok && Extent(dc, line, size);
      width = std::max(width, static_cast<int>(size.cx));
      height += size.cy;
    }
    // Lines of a title stack, so the widest line and the sum of heights count. A title 60 wide and
    // 13 high gives 81 here and a title block of 77; a cell 80 wide and 13 high then raises the
    // natural width to 97, and the final 4 make it 101.
    m_columns[c].naturalWidth = width + height + 8;
    m_columns[c].titleBlock = width + height + 4;
    m_columns[c].widestCell = 0;
    titleHeight = std::max(titleHeight, height);
  }
  ok = ok && SelectObject(dc, cellFont);
  for (int c = 0; ok && c < m_count; ++c)
    for (int r = 1; ok && r < m_texts.GetLineCount(); ++r) {
      SIZE size{};
      const char* cell = m_texts.GetAt(r, c);
      ok = Extent(dc, cell ? cell : "", size);
      rowHeight = std::max(rowHeight, static_cast<int>(size.cy));
      int needed = size.cx + size.cy + 4;
      m_columns[c].naturalWidth = std::max(m_columns[c].naturalWidth, needed);
      m_columns[c].widestCell = std::max(m_columns[c].widestCell, needed);
    }
  if (previous) SelectObject(dc, previous);
  if (titleFont) DeleteObject(titleFont);
  if (cellFont) DeleteObject(cellFont);
  if (dc) ReleaseDC(nullptr, dc);
  if (!ok) {
    Report(kMsgOutOfDrawingResources, silent);
    return 0;
  }
  for (Column& c : m_columns) c.naturalWidth += 4;
  // Heights are stored only once every text has been measured, so a failure keeps the earlier
  // ones.
  m_titleHeight = titleHeight + 8;
  // The extra pixel is the grid line that Draw puts at the bottom of each row.
  m_rowHeight = rowHeight + 1;
  return 1;
}

// Replaces all widths, including those set by dragging.
int CDatabaseTable::AutoWidths(BOOL silent) {
  if (!Measure(silent)) return 0;
  for (Column& c : m_columns) c.width = c.naturalWidth;
  return 1;
}

int CDatabaseTable::SetColumnWidth(int column, int width) {
  if (!EnsureDescriptors() || column < 0 || column >= m_count) return 0;
  m_columns[column].width = std::max(width, kMinimumWidth);
  return 1;
}

int CDatabaseTable::GetColumnWidth(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[column].width : 0;
}

int CDatabaseTable::SetColumnVisible(int column, int visible) {
  if (!EnsureDescriptors() || column < 0 || column >= m_count) return 0;
  m_columns[column].visible = visible ? 1 : 0;
  return 1;
}

int CDatabaseTable::IsColumnVisible(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[column].visible : 0;
}

// Changes a single position. A caller that rearranges columns sets the other positions too, so
// that each column still appears once.
int CDatabaseTable::SetDisplayEntry(int position, int column) {
  if (!EnsureDescriptors() || position < 0 || column < 0 || position >= m_count || column >= m_count) return 0;
  m_columns[position].displayEntry = column;
  return 1;
}

int CDatabaseTable::GetDisplayEntry(int position) const {
  if (position < 0 || position >= static_cast<int>(m_columns.size())) return position;
  int entry = m_columns[position].displayEntry;
  // An entry can point past the end after the column count has shrunk; the position itself then
  // serves as a valid index.
  return entry >= 0 && entry < static_cast<int>(m_columns.size()) ? entry : position;
}

const CDatabaseTable::Column* CDatabaseTable::GetColumn(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? &m_columns[column] : nullptr;
}

// Inserts the column before the one now at "to". For A B C D, to 2 from 4 gives A D B C, and to 4
// from 1 gives B C A D; "to" just after "from" changes nothing. Only display entries move, while
// widths and visibility stay with their columns.
int CDatabaseTable::MoveColumn(int to, int from) {
  if (!DescriptorsValid() || to < 1 || from < 1 || to > m_count || from > m_count) return 0;
  int moved = m_columns[from - 1].displayEntry;
  if (to < from) {
    for (int p = from - 1; p >= to; --p) m_columns[p].displayEntry = m_columns[p - 1].displayEntry;
    m_columns[to - 1].displayEntry = moved;
  } else if (to > from) {
    for (int p = from; p < to - 1; ++p) m_columns[p - 1].displayEntry = m_columns[p].displayEntry;
    m_columns[to - 2].displayEntry = moved;
  }
  return 1;
}

// With titles 21 high, rows 14 high and first row 3, y 50 is in screen row 2 and gives 5. Screen
// rows are counted whether or not a record fills them.
int CDatabaseTable::RowAt(int /*x*/, int y) const {
  if (y < m_titleHeight || m_rowHeight <= 0) return -1;
  int r = (y - m_titleHeight) / m_rowHeight;
  return r >= 0 && r < m_rowsInView ? m_firstRow + r : -1;
}

int CDatabaseTable::IsOverBorder(int x) const {
  if (!DescriptorsValid()) return 0;
  // During a resize the answer stays 1 wherever the mouse is. Otherwise x must be within 2 pixels
  // of the right border of a visible column.
  if (m_resizeColumn != 0) return 1;
  int sum = 0;
  for (int p = 0; p < m_count; ++p) {
    const Column& c = m_columns[GetDisplayEntry(p)];
    if (!c.visible) continue;
    sum += c.width;
    if (std::abs(sum - m_offset - x) < kBorderReach) return 1;
  }
  return 0;
}

// Borders are tested first, as they also lie within title cells, and they can be caught at any
// height. Only when none is near does a press outside the rows pick up a column to move. Both
// kinds of drag store a 1-based display position, so 0 means none.
int CDatabaseTable::BeginDrag(HWND window, int x, int y, BOOL autoWidths) {
  m_resizeColumn = 0;
  if (!DescriptorsValid()) return 0;
  int sum = 0;
  for (int p = 0; p < m_count; ++p) {
    const Column& c = m_columns[GetDisplayEntry(p)];
    if (!c.visible) continue;
    sum += c.width;
    if (std::abs(sum - m_offset - x) < kBorderReach) {
      m_resizeColumn = p + 1;
      // Kept in content coordinates; DrawResizeLine subtracts the offset.
      m_resizeX = sum;
      if (autoWidths) return 0;
      DrawResizeLine(window);
      return 1;
    }
  }
  if (RowAt(x, y) != -1) return 0;
  sum = 0;
  for (int p = 0; p < m_count; ++p) {
    const Column& c = m_columns[GetDisplayEntry(p)];
    if (!c.visible) continue;
    if (x + m_offset >= sum && x + m_offset < sum + c.width) {
      m_moveColumn = p + 1;
      return 1;
    }
    sum += c.width;
  }
  return 0;
}

int CDatabaseTable::TrackDrag(HWND window, int x, int /*y*/) {
  if (!DescriptorsValid()) return 0;
  if (m_resizeColumn != 0) {
    // The first call erases the line at its old place, the second draws it at the new one, so
    // m_resizeX must change between them.
    DrawResizeLine(window);
    m_resizeX = x + m_offset;
    DrawResizeLine(window);
    return 1;
  }
  return IsOverBorder(x);
}

void CDatabaseTable::DrawResizeLine(HWND window) {
  RECT client{};
  if (window == nullptr || !GetClientRect(window, &client)) return;
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  int x = std::max(static_cast<int>(client.left) + kBorderReach, std::min(m_resizeX - m_offset, static_cast<int>(client.right)));
  HPEN pen = CreatePen(PS_SOLID, 3, kBlack);
  HGDIOBJ previous = SelectObject(dc, pen);
  // Inverts the pixels, so drawing the line twice at the same place restores them. Calls must
  // therefore come in pairs with m_resizeX, the offset and the window size unchanged.
  int mode = SetROP2(dc, R2_NOT);
  MoveToEx(dc, x, client.top, nullptr);
  LineTo(dc, x, client.bottom + 1);
  SetROP2(dc, mode);
  SelectObject(dc, previous);
  DeleteObject(pen);
  ReleaseDC(window, dc);
}

int CDatabaseTable::EndDrag(HWND window, int x) {
  RECT client{};
  if (!DescriptorsValid() || window == nullptr || !GetClientRect(window, &client)) return 0;
  if (m_resizeColumn == 0) {
    if (m_moveColumn == 0) return 0;
    int moved = m_moveColumn, sum = 0;
    m_moveColumn = 0;
    for (int p = 0; p < m_count; ++p) {
      const Column& c = m_columns[GetDisplayEntry(p)];
      if (!c.visible) continue;
      sum += c.width;
      // The target is the first visible column whose middle lies right of the mouse. With three
      // columns of 100 and no offset, x 120 passes the middle at 50 but not the one at 150, so the
      // moved column goes before the second. Beyond the last middle the order stays as it is.
      if (sum - c.width / 2 > x + m_offset) return MoveColumn(p + 1, moved);
    }
    return 0;
  }
  // Adds up to the right border as it was before the drag; the difference from the drop position
  // is the change in width.
  int b = m_resizeColumn, sum = 0;
  for (int p = 0; p < b; ++p) {
    const Column& c = m_columns[GetDisplayEntry(p)];
    if (c.visible) sum += c.width;
  }
  // Erases the line while m_resizeX still holds the place where it was last drawn.
  DrawResizeLine(window);
  m_resizeX = std::max(static_cast<int>(client.left) + kBorderReach + m_offset,
                       std::min(x + m_offset, static_cast<int>(client.right) + m_offset));
  int delta = m_resizeX - sum;
  if (delta >= 0) {
    m_columns[GetDisplayEntry(b - 1)].width += delta;
  } else {
    // What a column can't give up without falling below the minimum is taken from the one to its
    // left. With widths 50 and 40, dragging the second border from 90 to 30 leaves 8 in the second
    // and passes on -28, so the first becomes 22.
    for (int p = b - 1; p >= 0 && delta < 0; --p) {
      Column& c = m_columns[GetDisplayEntry(p)];
      int result = c.width + delta;
      if (result >= kMinimumWidth) {
        c.width = result;
        delta = 0;
      } else {
        c.width = kMinimumWidth;
        delta = result - kMinimumWidth;
      }
    }
  }
  // Runs before the drag state is cleared, so IsResizing still answers 1 inside an override.
  Relayout();
  m_resizeColumn = 0;
  m_moveColumn = 0;
  return 1;
}

void CDatabaseTable::GetScrollInfo(SCROLLINFO& info, int which) const {
  info.cbSize = sizeof(SCROLLINFO);
  info.fMask = SIF_ALL;
  info.nMin = 0;
  if (which == SB_VERT) {
    // The maximum is the index of the last record: 11 lines are a title and 10 records, giving 9.
    // With 4 rows per page the bar then stops at 6, the same limit as in SetFirstRow.
    info.nMax = std::max(0, m_texts.GetLineCount() - 2);
    info.nPage = static_cast<UINT>(std::max(0, m_rowsPerPage));
    info.nPos = info.nTrackPos = m_firstRow;
  } else {
    info.nMax = m_totalWidth;
    info.nPage = static_cast<UINT>(std::max(0, m_areaWidth));
    info.nPos = info.nTrackPos = m_offset;
  }
}

// Takes rect in device coordinates, hence the viewport origin is set to 0,0 and put back at the
// end. Row counts and total width must come from a current ComputeLayout, as they decide which
// rows are drawn and where the empty space begins.
int CDatabaseTable::Draw(HDC dc, const RECT& rect, BOOL silent) {
  POINT origin{};
  if (!DescriptorsValid() || !SetViewportOrgEx(dc, 0, 0, &origin)) {
    FillWhite(dc, rect);
    return 0;
  }
  HFONT titleFont = MakeFont(m_titleFace, m_titleSize), cellFont = MakeFont(m_cellFace, m_cellSize);
  HPEN grey = CreatePen(PS_SOLID, 1, kGridGrey);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  bool ok = titleFont && cellFont && grey && face;
  HGDIOBJ oldFont = ok ? SelectObject(dc, titleFont) : nullptr;
  HGDIOBJ oldPen = ok ? SelectObject(dc, grey) : nullptr;
  ok = ok && oldFont && oldPen;
  // Titles.
  int x = rect.left - m_offset;
  SetTextColor(dc, kBlack);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  for (int p = 0; ok && p < m_count; ++p) {
    const Column& c = m_columns[GetDisplayEntry(p)];
    if (!c.visible) continue;
    RECT cell{x, rect.top, x + c.width, rect.top + m_titleHeight};
    FillRect(dc, &cell, face);
    RECT edge = cell;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    // Centres the title as a block, its lines sharing one left edge: a column of 101 with a block
    // of 77 starts the text 12 pixels in.
    int tx = (cell.left + cell.right - c.titleBlock) / 2, ty = cell.top + 3;
    for (const std::string& line : Lines(m_texts.GetAt(0, GetDisplayEntry(p)))) {
      SIZE size{};
      const std::string shown = line.empty() ? " " : line;
      ok = ok && GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
      RECT strip{cell.left + 1, ty, cell.right - 1, std::min(ty + static_cast<int>(size.cy), static_cast<int>(cell.bottom) - 1)};
      ok = ok && ExtTextOutA(dc, tx, ty, ETO_OPAQUE | ETO_CLIPPED, &strip, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
      ty += size.cy;
    }
    x += c.width;
  }
  // Cells.
  ok = ok && SelectObject(dc, cellFont);
  int selected = SelectedCount();
  int records = GetRecordCount();
  int lastBottom = rect.top + m_titleHeight;
  x = rect.left - m_offset;
  for (int p = 0; ok && p < m_count; ++p) {
    int column = GetDisplayEntry(p);
    const Column& c = m_columns[column];
    if (!c.visible) continue;
    for (int v = 0; ok && v < m_rowsInView && m_firstRow + v < records; ++v) {
      int record = m_firstRow + v;
      RECT cell{x, rect.top + m_titleHeight + v * m_rowHeight, x + c.width, rect.top + m_titleHeight + (v + 1) * m_rowHeight};
      // The focus row is highlighted only while nothing is selected; otherwise it shows just its
      // focus frame.
      bool highlighted = selected > 0 ? IsRowSelected(record) == 1 : record == m_focusRow;
      SetBkColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHT) : kWhite);
      SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kBlack);
      const char* text = m_texts.GetAt(record + 1, column);
      std::string shown = text && *text ? text : " ";
      SIZE size{};
      ok = GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
      RECT inner{cell.left, cell.top, cell.right - 1, cell.bottom - 1};
      // Every cell of a column starts at the same x, placed so that the widest one is centred.
      // With width 101, widest 97 and height 13 that is 2 + 6 = 8 pixels in. In a column that is
      // too narrow the max keeps the start at the left, and the end is clipped.
      int tx = cell.left + std::max(0, c.width - c.widestCell) / 2 + size.cy / 2;
      ok = ok && ExtTextOutA(dc, tx, cell.top, ETO_OPAQUE | ETO_CLIPPED, &inner, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
      if (record == m_focusRow) {
        DrawFocusRect(dc, &inner);
        RECT inside{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
        DrawFocusRect(dc, &inside);
      }
      // The line runs along the bottom and up the right side, on the pixels that the inner
      // rectangle leaves out.
      MoveToEx(dc, cell.left, cell.bottom - 1, nullptr);
      LineTo(dc, cell.right - 1, cell.bottom - 1);
      LineTo(dc, cell.right - 1, cell.top - 1);
      lastBottom = std::max(lastBottom, static_cast<int>(cell.bottom));
    }
    x += c.width;
  }
  if (ok) {
    // Only the space below the last row and right of the last column is filled, as titles and
    // cells paint their own background.
    RECT below{rect.left, lastBottom, rect.right, rect.bottom};
    if (below.bottom > below.top) FillWhite(dc, below);
    RECT right{rect.left + m_totalWidth - m_offset, rect.top, rect.right, rect.bottom};
    if (right.right > right.left) FillWhite(dc, right);
  }
  // The old objects go back first, because a font or pen still selected can't be deleted.
  if (oldFont) SelectObject(dc, oldFont);
  if (oldPen) SelectObject(dc, oldPen);
  if (titleFont) DeleteObject(titleFont);
  if (cellFont) DeleteObject(cellFont);
  if (grey) DeleteObject(grey);
  if (face) DeleteObject(face);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  if (!ok) {
    Report(kMsgOutOfDrawingResources, silent);
    // Covers whatever was drawn before the failure, so no partial grid stays on screen.
    FillWhite(dc, rect);
    return 0;
  }
  return 1;
}
