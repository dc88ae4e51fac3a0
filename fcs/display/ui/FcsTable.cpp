/*
 * Keeps a grid of texts and colours, draws it, and turns mouse input into column resizing, column
 * moving and row selection. Columns have a data index and a display position, joined by the order
 * entries of m_records; rows have a data index and a display row, joined by m_display. SetSize
 * comes first and leaves the row height at 0, so MeasureColumns and then Layout must run before
 * rows become visible. Rows are formatted lazily: Paint, GetText and the report export call
 * FormatRow for a row whose flag is clear. Column widths and order are kept in the profile.
 */
#include "fcs/display/ui/FcsTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/report/ReportTable.h"
#include "platform/afx/Wnd.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The section is the same for each table that uses this code and its keys differ only by number,
// so tables share their saved layout.
constexpr char kLayoutSection[] = "FcsTableFlags";
constexpr COLORREF kGridColour = RGB(127, 127, 127);

// Restores a context's selections and colours when a paint or measuring
// pass ends, also by an exception.
class CSavedDc {
 public:
  explicit CSavedDc(HDC dc) : m_dc(dc), m_saved(SaveDC(dc)) {}
  ~CSavedDc() {
    if (m_saved) RestoreDC(m_dc, m_saved);
  }

 private:
  HDC m_dc;
  // 0 if SaveDC failed; the destructor then restores nothing.
  int m_saved;
};

// Owns the font passed in and deletes it at the end of the scope, also by an exception. A null
// font is accepted, so a caller can create several and test them together.
class CFontHolder {
 public:
  explicit CFontHolder(HFONT font) : m_font(font) {}
  ~CFontHolder() {
    if (m_font) DeleteObject(m_font);
  }
  HFONT get() const { return m_font; }

 private:
  HFONT m_font;
};

// Throws by pointer; a handler that catches the exception as a pointer has to call Delete on it,
// as the ones below do.
void ThrowInternal() { throw new CInternalError(IDS_FCS_INTERNAL_PROGRAM_ERROR); }

SIZE Extent(HDC dc, const char* text, int length) {
  SIZE size{0, 0};
  if (!GetTextExtentPoint32A(dc, text, length, &size)) CFcsTable::ThrowOutOfDrawingResources();
  return size;
}

// Calls f(start, length) for each "\n"-separated line.
template <class F>
void ForEachHeadingLine(const char* text, F f) {
  // A null text counts as an empty one, and f is still called once, with length 0. "a\n" gives two
  // calls, the second with length 0, so callers must handle empty lines.
  if (!text) text = "";
  for (const char* start = text;;) {
    const char* end = std::strchr(start, '\n');
    f(start, end ? static_cast<int>(end - start) : static_cast<int>(std::strlen(start)));
    if (!end) return;
    start = end + 1;
  }
}

// Selects a font; whether it is the context's font then.
bool SelectInto(HDC dc, HFONT font) {
  SelectObject(dc, font);
  return GetCurrentObject(dc, OBJ_FONT) == font;
}

// Picks the text colour by the plain sum of the three channels. RGB(127, 127, 127) sums to 381 and
// gets kCellWhite; RGB(128, 128, 129) sums to 385 and gets black.
COLORREF TextColourOn(COLORREF background) {
  return GetRValue(background) + GetGValue(background) + GetBValue(background) < 385 ? CFcsTable::kCellWhite
                                                                                      : RGB(0, 0, 0);
}

}  // namespace

void CFcsTable::ThrowOutOfDrawingResources() { throw new CSystemResourcesError(IDS_FCS_OUT_OF_DRAWING_RESOURCES); }

HFONT CFcsTable::CreateTableFont(const char* face, int size) {
  // The positive height asks GDI for a cell height, not a character height. Size 10 gives 16 by 8;
  // fractions are cut off, so size 7 gives 11 by 5.
  return CreateFontA(static_cast<int>(1.6 * size), static_cast<int>(0.8 * size), 0, 0, FW_NORMAL, 0, 0, 0,
                     DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                     face);
}

// Resizes the table, all or nothing. A changed size replaces the cells, so texts and colours are
// lost, while column records, headings and row flags only grow and keep their settings when the
// table shrinks. An unchanged size keeps the cells, but the view state below is still reset.
// Negative sizes count as 0.
int CFcsTable::SetSize(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  const bool moreColumns = columns > static_cast<int>(m_records.size());
  const bool moreRows = rows > static_cast<int>(m_rowShown.size());
  bool ok = true;
  if (moreColumns || moreRows || columns != m_columns || rows != m_rows) {
    try {
      const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
      std::unique_ptr<CSafeString[]> cells(new (std::nothrow) CSafeString[count]);
      std::unique_ptr<COLORREF[]> colours(new (std::nothrow) COLORREF[count]);
      if (!cells || !colours) throw std::bad_alloc();
      // new leaves COLORREF values uninitialised, so they are filled before the arrays replace the
      // old ones.
      std::fill(colours.get(), colours.get() + count, kCellWhite);
      m_cells = std::move(cells);
      m_colours = std::move(colours);
      m_cellCount = count;
      if (moreColumns) {
        m_records.resize(columns);
        m_headings.resize(columns);
      }
      if (moreRows) {
        // New rows start hidden; they appear only after SetRowShown.
        m_rowShown.resize(rows, 0);
        m_rowFormatted.resize(rows, 0);
      }
      std::fill(m_rowFormatted.begin(), m_rowFormatted.end(), 0);
    } catch (...) {
      ok = false;
    }
  }
  m_rows = rows;
  m_columns = columns;
  // Only a growing column count measures and loads the saved layout, since that is when records
  // without a valid order appear. New headings are still empty here, so their texts need a later
  // MeasureColumns.
  if (ok && moreColumns) ok = MeasureColumns(TRUE) && LoadColumnLayout();
  if (ok) {
    try {
      RebuildDisplayList();
    } catch (...) {
      ok = false;
    }
  }
  // Any failure leaves a consistent table of 0 rows and 0 columns. The display list and the prefix
  // keep one element, so the prefix can still be read at index m_rows, which is 0.
  if (!ok) {
    m_cells.reset();
    m_colours.reset();
    m_cellCount = 0;
    m_records.clear();
    m_headings.clear();
    m_rowShown.clear();
    m_rowFormatted.clear();
    m_display.assign(1, -1);
    m_prefix.assign(1, 0);
    m_rows = m_columns = 0;
  }
  // The heights measured above are cleared too. Until MeasureColumns runs again, Layout finds no
  // visible rows and RowFromPoint returns -1.
  m_scrollOffset = m_headingHeight = m_rowHeight = m_currentRow = m_firstRow = 0;
  m_partlyVisible = m_fullyVisible = m_totalWidth = m_clientWidth = 0;
  m_resizeColumn = m_resizeX = m_dragColumn = 0;
  m_trackX = -1;
  return ok ? 1 : 0;
}

int CFcsTable::SetHeading(int column, UINT stringId) {
  CSafeString text;
  return column >= 0 && column < m_columns && text.LoadString(stringId) ? SetHeadingText(column, text) : 0;
}

// Stores the text without measuring it; headingWidth, defaultWidth and the heading height stay as
// they were until the next MeasureColumns.
int CFcsTable::SetHeadingText(int column, const char* text) {
  return column >= 0 && column < m_columns ? m_headings[column].Assign(text ? text : "") : 0;
}

const char* CFcsTable::GetHeading(int column) const {
  return column >= 0 && column < m_columns ? static_cast<const char*>(m_headings[column]) : nullptr;
}

// The total width is not updated here; Layout and Paint add it up again.
int CFcsTable::SetColumnShown(int column, int shown) {
  if (column < 0 || column >= m_columns) return 0;
  m_records[column].shown = shown ? 1 : 0;
  return 1;
}

// 0 aligns left, 1 centres and 2 aligns right, as Paint reads them. Other values are refused
// because the export uses the number as an array index.
int CFcsTable::SetAlignment(int column, int alignment) {
  if (column < 0 || column >= m_columns || alignment < 0 || alignment > 2) return 0;
  m_records[column].alignment = alignment;
  return 1;
}

// Also sets the minimum that MeasureColumns respects. A width of 60 over a short heading makes the
// default width 64 at the next measurement, because 4 pixels are added to the minimum.
int CFcsTable::SetColumnWidths(int column, int width) {
  if (column < 0 || column >= m_columns) return 0;
  m_records[column].defaultWidth = m_records[column].minimumWidth = m_records[column].width = width;
  return 1;
}

// Unlike the setters above, this one takes a display position and finds the column through the
// order entry.
int CFcsTable::SetColumnWidth(int displayPosition, int width) {
  if (displayPosition < 0 || displayPosition >= m_columns) return 0;
  const int column = m_records[displayPosition].order;
  if (column < 0 || column >= m_columns) return 0;
  m_records[column].width = width;
  return 1;
}

const CFcsTableColumn* CFcsTable::GetColumn(int column) const {
  return column >= 0 && column < m_columns ? &m_records[column] : nullptr;
}

int CFcsTable::SetCell(int row, int column, const char* text) {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return 0;
  // Cells lie row by row: with 5 columns, row 2, column 3 is element 13. The cast to size_t keeps
  // the product from being computed in int. The row's formatted flag is not touched.
  return m_cells[static_cast<size_t>(row) * m_columns + column].Assign(text ? text : "");
}

const char* CFcsTable::GetCell(int row, int column) const {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return nullptr;
  return m_cells[static_cast<size_t>(row) * m_columns + column];
}

int CFcsTable::SetCellColour(int row, int column, COLORREF colour) {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return 0;
  m_colours[static_cast<size_t>(row) * m_columns + column] = colour;
  return 1;
}

COLORREF CFcsTable::GetCellColour(int row, int column) const {
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return kCellWhite;
  return m_colours[static_cast<size_t>(row) * m_columns + column];
}

// Rebuilds the display list on a real change only, since that walks over every row. The current
// and first rows are display rows and keep their numbers, so they may stand for other data rows
// afterwards.
int CFcsTable::SetRowShown(int row, int shown) {
  if (row < 0 || row >= m_rows) return 0;
  if ((m_rowShown[row] != 0) != (shown != 0)) {
    m_rowShown[row] = shown ? 1 : 0;
    RebuildDisplayList();
  }
  return 1;
}

int CFcsTable::SetRowFormatted(int row, int formatted) {
  if (row < 0 || row >= m_rows) return 0;
  m_rowFormatted[row] = formatted ? 1 : 0;
  return 1;
}

int CFcsTable::IsRowFormatted(int row) const { return row >= 0 && row < m_rows && m_rowFormatted[row]; }

// Nothing is formatted here; each row is formatted again when it is next painted, copied or
// exported.
void CFcsTable::InvalidateFormatting() { std::fill(m_rowFormatted.begin(), m_rowFormatted.end(), 0); }

// m_display maps a display row to its data row; m_prefix holds how many shown rows come before a
// data row, with the total at the end. Flags 1, 0, 1 give m_display 0, 2, -1, -1 and m_prefix 0,
// 1, 1, 2. The extra element keeps both arrays non-empty with no rows.
void CFcsTable::RebuildDisplayList() {
  m_display.assign(static_cast<size_t>(m_rows) + 1, -1);
  m_prefix.assign(static_cast<size_t>(m_rows) + 1, 0);
  int shown = 0;
  for (int row = 0; row < m_rows; ++row) {
    m_prefix[row] = shown;
    if (m_rowShown[row]) m_display[shown++] = row;
  }
  m_prefix[m_rows] = shown;
}

int CFcsTable::GetDataRow(int displayRow) const {
  return displayRow >= 0 && displayRow < GetShownRowCount() ? m_display[displayRow] : -1;
}

// Measures on the screen's context, so no window is needed. Sets the heading and row heights and
// each column's headingWidth and defaultWidth, but not the current width. Returns 0 on failure;
// silent suppresses the message only.
int CFcsTable::MeasureColumns(BOOL silent) {
  HDC dc = nullptr;
  try {
    if (static_cast<int>(m_records.size()) < m_columns || static_cast<int>(m_headings.size()) < m_columns ||
        m_cellCount < static_cast<size_t>(m_rows) * m_columns)
      ThrowInternal();
    dc = GetDC(nullptr);
    if (!dc) ThrowOutOfDrawingResources();
    // The guard ends with the try block, also when an exception leaves it, so the context is
    // restored before it is released below.
    CSavedDc saved(dc);
    CFontHolder headingFont(CreateHeadingFont());
    CFontHolder cellFont(CreateCellFont());
    if (!headingFont.get() || !cellFont.get() || !SelectInto(dc, headingFont.get())) ThrowOutOfDrawingResources();
    int headingHeight = 0;
    for (int c = 0; c < m_columns; ++c) {
      int widest = 0, height = 0;
      ForEachHeadingLine(m_headings[c], [&](const char* start, int length) {
        // An empty line is as high as a space. Paint advances by the same rule, so the measured
        // height fits the drawn lines.
        const SIZE size = length > 0 ? Extent(dc, start, length) : Extent(dc, " ", 1);
        widest = std::max<int>(widest, size.cx);
        height += size.cy;
      });
      CFcsTableColumn& record = m_records[c];
      record.headingWidth = widest;
      // With minimumWidth 60, a heading 40 wide gives max(48, 60) + 4 = 64, and one 70 wide gives
      // 82.
      record.defaultWidth = std::max(widest + 8, record.minimumWidth) + 4;
      headingHeight = std::max(headingHeight, height);
    }
    if (!SelectInto(dc, cellFont.get())) ThrowOutOfDrawingResources();
    const SIZE cell = Extent(dc, "C", 1);
    m_headingHeight = headingHeight + 8;
    // The extra pixel is the grid line under the row.
    m_rowHeight = cell.cy + 1;
  } catch (CFcsException* e) {
    if (dc) ReleaseDC(nullptr, dc);
    if (!silent) e->ShowMessage();
    e->Delete();
    return 0;
  } catch (...) {
    if (dc) ReleaseDC(nullptr, dc);
    if (!silent) ReportOutOfMemory();
    return 0;
  }
  ReleaseDC(nullptr, dc);
  return 1;
}

int CFcsTable::ResetColumnWidths() {
  if (!MeasureColumns(TRUE)) return 0;
  for (int c = 0; c < m_columns; ++c) m_records[c].width = m_records[c].defaultWidth;
  return 1;
}

// Starts from the default widths and replaces them with saved ones. Width key n belongs to data
// column n - 1, but order key n belongs to display position n - 1: FcsColumnsOrder1 = 2 puts
// column 2 first.
int CFcsTable::LoadColumnLayout() {
  if (!ResetColumnWidths()) return 0;
  char key[48];
  std::vector<int> seen(static_cast<size_t>(m_columns), 0);
  bool permutation = true;
  for (int n = 1; n <= m_columns; ++n) {
    CFcsTableColumn& record = m_records[n - 1];
    if (!m_fixedWidths) {
      std::snprintf(key, sizeof key, "FcsColumnsWidth%d", n);
      record.width = std::max(8L, GetProfileLong(kLayoutSection, key, record.width, 0, 1000));
    }
    std::snprintf(key, sizeof key, "FcsColumnsOrder%d", n);
    const long order = GetProfileLong(kLayoutSection, key, record.order, 0, m_columns - 1);
    record.order = static_cast<int>(order);
    // The range test comes first, so seen is indexed only by valid values. Saved orders 1, 0, 1
    // repeat column 1 and would leave column 2 out, so the order falls back to 0, 1, 2.
    if (order < 0 || order >= m_columns || seen[order]++) permutation = false;
  }
  if (!permutation)
    for (int c = 0; c < m_columns; ++c) m_records[c].order = c;
  return 1;
}

// Goes on after a failed write so that the other values still get written; the result is 1 only if
// every write succeeded.
int CFcsTable::SaveColumnLayout() {
  CProfileWriteBatch batch;
  char key[48];
  int ok = 1;
  for (int n = 1; n <= m_columns; ++n) {
    if (!m_fixedWidths) {
      std::snprintf(key, sizeof key, "FcsColumnsWidth%d", n);
      ok &= WriteProfileLong(kLayoutSection, key, m_records[n - 1].width) ? 1 : 0;
    }
    std::snprintf(key, sizeof key, "FcsColumnsOrder%d", n);
    ok &= WriteProfileLong(kLayoutSection, key, m_records[n - 1].order) ? 1 : 0;
  }
  return ok;
}

// Must run again after a change of the window size, the heights, the widths or the shown columns,
// since the scroll data and row limits come from here.
void CFcsTable::Layout(const RECT& client) {
  m_clientWidth = client.right - client.left;
  m_totalWidth = 0;
  for (int c = 0; c < m_columns; ++c)
    if (m_records[c].shown) m_totalWidth += m_records[c].width;
  const int height = client.bottom - client.top - m_headingHeight;
  if (m_rowHeight <= 0) {
    m_partlyVisible = m_fullyVisible = 0;
    return;
  }
  // Rounds up to include a cut-off last row, while the next line rounds down. 105 pixels at a row
  // height of 20 give 6 partly and 5 fully visible rows.
  m_partlyVisible = std::max(0, (height + m_rowHeight - 1) / m_rowHeight);
  m_fullyVisible = std::max(0, height / m_rowHeight);
}

// Clamps the row to the shown ones and scrolls just far enough to show it. With 5 fully visible
// rows from row 0, choosing row 7 makes row 3 the first. With no shown rows the current row is 0.
int CFcsTable::SetCurrentRow(int displayRow) {
  const int shown = GetShownRowCount();
  m_currentRow = shown > 0 ? std::clamp(displayRow, 0, shown - 1) : 0;
  if (m_currentRow < m_firstRow) m_firstRow = m_currentRow;
  else if (m_fullyVisible > 0 && m_currentRow >= m_firstRow + m_fullyVisible)
    m_firstRow = m_currentRow - m_fullyVisible + 1;
  m_firstRow = std::max(m_firstRow, 0);
  return 1;
}

int CFcsTable::SetFirstRow(int displayRow) {
  // Stops where the last page is full: 10 shown rows with 4 fully visible allow at most row 6. If
  // all rows fit, the result is 0.
  m_firstRow = std::max(0, std::min(displayRow, GetShownRowCount() - m_fullyVisible));
  return 1;
}

int CFcsTable::SetScrollOffset(int pixels) {
  m_scrollOffset = std::max(pixels, 0);
  return 1;
}

// The vertical values count rows, the horizontal ones pixels. cbSize is left to the caller.
int CFcsTable::GetScrollInfo(SCROLLINFO* info, BOOL vertical) const {
  if (!info) return 0;
  info->fMask = SIF_ALL;
  info->nMin = 0;
  if (vertical) {
    // nMax is the last row, inclusive. For 10 rows and a page of 4, Windows lets the position
    // reach 9 - 4 + 1 = 6, the limit in SetFirstRow.
    info->nMax = GetShownRowCount() - 1;
    info->nPage = static_cast<UINT>(m_fullyVisible);
    info->nPos = info->nTrackPos = m_firstRow;
  } else {
    info->nMax = m_totalWidth;
    info->nPage = static_cast<UINT>(std::max(m_clientWidth, 0));
    info->nPos = info->nTrackPos = m_scrollOffset;
  }
  return 1;
}

int CFcsTable::RowFromPoint(int y) const {
  if (m_rowHeight <= 0 || y < m_headingHeight) return -1;
  const int line = (y - m_headingHeight) / m_rowHeight;
  if (line >= m_partlyVisible) return -1;
  const int row = m_firstRow + line;
  return row < GetShownRowCount() ? row : -1;
}

// Draws the heading, the visible rows, the grid and the empty rest into rect. Returns 0 if drawing
// failed; the whole rect is then white rather than half drawn.
int CFcsTable::Paint(HDC dc, const RECT& rect, BOOL silent) {
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  if (m_cellCount == 0 || m_records.empty()) {
    FillRect(dc, &rect, white);
    return 1;
  }
  POINT origin{0, 0};
  SetViewportOrgEx(dc, 0, 0, &origin);
  const int saved = SaveDC(dc);
  HFONT headingFont = nullptr, cellFont = nullptr;
  int result = 1;
  try {
    headingFont = CreateHeadingFont();
    cellFont = CreateCellFont();
    if (!headingFont || !cellFont || !SelectInto(dc, headingFont)) ThrowOutOfDrawingResources();
    // The rows to paint are formatted first: a row's texts may widen their
    // column, and the heading is drawn at the widths they leave.
    for (int line = 0; line < m_partlyVisible; ++line) {
      const int row = GetDataRow(m_firstRow + line);
      if (row < 0) break;
      if (!m_rowFormatted[row]) FormatRow(row);
    }
    // Formatting may have changed widths since Layout, so the total that GetScrollInfo reports is
    // added up again.
    m_totalWidth = 0;
    for (int c = 0; c < m_columns; ++c)
      if (m_records[c].shown) m_totalWidth += m_records[c].width;
    // The heading row.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, face);
    SetBkMode(dc, OPAQUE);
    int x = rect.left - m_scrollOffset;
    for (int position = 0; position < m_columns; ++position) {
      // m_records is used in two ways: the entry at the display position supplies only the order,
      // and the entry at the column supplies everything else. Mixing them up goes unnoticed until
      // a column is moved.
      const int column = m_records[position].order;
      const CFcsTableColumn& record = m_records[column];
      if (!record.shown) continue;
      const RECT cell{x, rect.top, x + record.width, rect.top + m_headingHeight};
      if (!FillRectFast(dc, cell, face) || !Draw3dFrame(dc, cell, FALSE)) ThrowOutOfDrawingResources();
      int y = cell.top + 3;
      // Centres the heading's lines as one block: they share a left edge set by the widest line. A
      // cell from 100 to 200 with headingWidth 60 starts them at 120.
      const int left = (cell.left + cell.right - record.headingWidth) / 2;
      const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
      ForEachHeadingLine(m_headings[column], [&](const char* start, int length) {
        const SIZE size = length > 0 ? Extent(dc, start, length) : Extent(dc, " ", 1);
        if (length > 0) ExtTextOutA(dc, left, y, ETO_CLIPPED | ETO_OPAQUE, nullptr, start, length, nullptr);
        (void)inside;
        y += size.cy;
      });
      x += record.width;
    }
    const int right = x;
    // The rows.
    if (!SelectInto(dc, cellFont)) ThrowOutOfDrawingResources();
    int y = rect.top + m_headingHeight;
    int painted = 0;
    for (int line = 0; line < m_partlyVisible; ++line) {
      const int displayRow = m_firstRow + line;
      const int row = GetDataRow(displayRow);
      if (row < 0) break;
      if (!m_rowFormatted[row]) FormatRow(row);
      // Without multiple selection the current row is the selected one. Both tests use the display
      // row.
      const bool selected = IsMultiSelect() ? IsRowSelected(displayRow) != 0 : displayRow == m_currentRow;
      x = rect.left - m_scrollOffset;
      for (int position = 0; position < m_columns; ++position) {
        const int column = m_records[position].order;
        const CFcsTableColumn& record = m_records[column];
        if (!record.shown) continue;
        // Leaves out the last pixel column and row of the cell, where the grid lines are drawn
        // later.
        const RECT cell{x, y, x + record.width - 1, y + m_rowHeight - 1};
        const COLORREF background = selected ? m_selectionColour : GetCellColour(row, column);
        SetBkColor(dc, background);
        SetTextColor(dc, TextColourOn(background));
        const char* text = m_cells[static_cast<size_t>(row) * m_columns + column];
        const int length = static_cast<int>(std::strlen(text));
        // An empty text gets a nominal height for the position sums below. It still goes to
        // ExtTextOutA, whose ETO_OPAQUE fills the cell's background.
        const SIZE size = length > 0 ? Extent(dc, text, length) : SIZE{0, m_rowHeight - 1};
        // Half of the width that the content does not need, so the aligned texts stand as a block
        // in the middle of a wide column. Width 100, contentWidth 60 and text height 16 start a
        // left-aligned text at 20 + 8 = 28 pixels. If the content is wider, the margin is 0 and
        // the text is clipped.
        const int margin = std::max(0, (record.width - record.contentWidth) / 2);
        int tx = cell.left + margin + size.cy / 2;
        if (record.alignment == 1) tx = (cell.left + cell.right - size.cx - 1) / 2;
        else if (record.alignment == 2) tx = cell.right - size.cy / 2 - size.cx - margin - 1;
        const int ty = cell.top + (cell.bottom - cell.top - size.cy) / 2;
        if (!ExtTextOutA(dc, tx, ty, ETO_CLIPPED | ETO_OPAQUE, &cell, text, length, nullptr)) ThrowOutOfDrawingResources();
        if (displayRow == m_currentRow) {
          const RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
          // DrawFocusRect inverts pixels, so it relies on the cell having just been repainted; a
          // second call on the same pixels would remove the frame.
          DrawFocusRect(dc, &cell);
          DrawFocusRect(dc, &inner);
        }
        x += record.width;
      }
      y += m_rowHeight;
      ++painted;
    }
    // The grid.
    const int top = rect.top + m_headingHeight;
    for (int line = 1; line <= painted; ++line) {
      const int at = top + line * m_rowHeight - 1;
      if (!DrawLineColor(dc, rect.left - m_scrollOffset, at, right, at, 1, kGridColour)) ThrowOutOfDrawingResources();
    }
    x = rect.left - m_scrollOffset;
    for (int position = 0; position < m_columns && painted > 0; ++position) {
      const CFcsTableColumn& record = m_records[m_records[position].order];
      if (!record.shown) continue;
      x += record.width;
      if (!DrawLineColor(dc, x - 1, top, x - 1, top + painted * m_rowHeight, 1, kGridColour)) ThrowOutOfDrawingResources();
    }
    // The cells do not reach these two areas; filling them removes what was there after rows or
    // columns disappeared or shrank.
    const RECT below{rect.left, top + painted * m_rowHeight, rect.right, rect.bottom};
    const RECT beside{right, rect.top, rect.right, top + painted * m_rowHeight};
    if (below.bottom > below.top) FillRect(dc, &below, white);
    if (beside.right > beside.left) FillRect(dc, &beside, white);
  } catch (CFcsException* e) {
    if (!silent) e->ShowMessage();
    e->Delete();
    result = 0;
  } catch (...) {
    if (!silent) ReportOutOfMemory();
    result = 0;
  }
  // Takes the fonts out of the context before they are deleted below.
  RestoreDC(dc, saved);
  if (headingFont) DeleteObject(headingFont);
  if (cellFont) DeleteObject(cellFont);
  if (!result) FillRect(dc, &rect, white);
  // The origin was set to 0 before SaveDC, so RestoreDC does not bring back the caller's origin.
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  return result;
}

// Gives the right edge of a 0-based display position in table coordinates, that is, without
// scrolling. Hidden columns add nothing.
int CFcsTable::BorderPosition(int displayPosition) const {
  int x = 0;
  for (int position = 0; position <= displayPosition && position < m_columns; ++position) {
    const CFcsTableColumn& record = m_records[m_records[position].order];
    if (record.shown) x += record.width;
  }
  return x;
}

// Returns the 1-based display position of the column whose right border is near, so that 0 can
// mean none. The leftmost match wins; the table's left edge is not a border.
int CFcsTable::BorderAt(int tableX) const {
  int x = 0;
  for (int position = 0; position < m_columns; ++position) {
    const CFcsTableColumn& record = m_records[m_records[position].order];
    if (!record.shown) continue;
    x += record.width;
    if (std::abs(tableX - x) <= kBorderReach) return position + 1;
  }
  return 0;
}

// 1-based like BorderAt. A column includes its left edge but not its right one, and a point beyond
// the last column gives 0.
int CFcsTable::ColumnAt(int tableX) const {
  int x = 0;
  for (int position = 0; position < m_columns; ++position) {
    const CFcsTableColumn& record = m_records[m_records[position].order];
    if (!record.shown) continue;
    if (tableX >= x && tableX < x + record.width) return position + 1;
    x += record.width;
  }
  return 0;
}

int CFcsTable::IsNearColumnBorder(int x) const { return BorderAt(x + m_scrollOffset) != 0; }

void CFcsTable::DrawTrackingLine(CWnd* window, int clientX) {
  HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
  if (!hwnd) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // The inner max keeps the upper limit from falling below the lower one in a very narrow window,
  // which std::clamp does not allow.
  clientX = std::clamp<int>(clientX, client.left + kBorderReach, std::max<int>(client.left + kBorderReach, client.right));
  HDC dc = ::GetDC(hwnd);
  if (!dc) return;
  // Inverts a strip 3 pixels wide, so a second call with the same position and client size erases
  // the line. Each line drawn therefore needs a matching call.
  PatBlt(dc, clientX - 1, client.top, 3, client.bottom - client.top, DSTINVERT);
  ::ReleaseDC(hwnd, dc);
}

// Starts a resize, a column move or a row selection; OnMouseUp ends the first two. changed is set
// only when the current row really changes.
int CFcsTable::OnMouseDown(CWnd* window, int x, int y, POINT origin, int* changed) {
  if (changed) *changed = 0;
  const int tableX = x - origin.x + m_scrollOffset;
  // Borders are tested before rows and at any height, so a press near one starts a resize even
  // among the rows. With fixed widths the press is still taken, but no line is drawn.
  if (const int border = BorderAt(tableX)) {
    m_resizeColumn = border;
    m_resizeX = BorderPosition(border - 1);
    m_trackX = -1;
    if (!m_fixedWidths) {
      m_trackX = m_resizeX - m_scrollOffset + origin.x;
      DrawTrackingLine(window, m_trackX);
    }
    return 1;
  }
  const int row = RowFromPoint(y - origin.y);
  if (row < 0) {
    // Also reached below the last row, not just in the heading. A press outside the columns stores
    // 0, which means no move.
    m_dragColumn = ColumnAt(tableX);
    return 1;
  }
  if (row != m_currentRow) {
    SetCurrentRow(row);
    if (changed) *changed = 1;
  }
  return 1;
}

int CFcsTable::OnMouseMove(CWnd* window, int x, int y, POINT origin) {
  (void)y;
  if (m_fixedWidths) return 0;
  if (m_resizeColumn) {
    if (m_trackX >= 0) DrawTrackingLine(window, m_trackX);
    m_trackX = x;
    DrawTrackingLine(window, m_trackX);
    return 1;
  }
  return IsNearColumnBorder(x - origin.x);
}

int CFcsTable::OnMouseUp(CWnd* window, int x, int y, POINT origin, int* changed) {
  (void)y;
  if (changed) *changed = 0;
  if (m_resizeColumn) {
    const int position = m_resizeColumn - 1;
    m_resizeColumn = 0;
    // Erases the tracking line while its position is still known, before the widths change.
    if (m_trackX >= 0) DrawTrackingLine(window, m_trackX);
    m_trackX = -1;
    if (m_fixedWidths) return 1;
    int clientX = std::max(x, kBorderReach);
    if (HWND hwnd = window ? window->GetSafeHwnd() : nullptr) {
      RECT client{};
      ::GetClientRect(hwnd, &client);
      clientX = std::clamp<int>(x, client.left + kBorderReach, std::max<int>(client.left + kBorderReach, client.right));
    }
    const int border = clientX - origin.x + m_scrollOffset;
    int delta = border - m_resizeX;
    CFcsTableColumn& record = m_records[m_records[position].order];
    if (delta >= 0) {
      record.width += delta;
    } else {
      // The dragged column gives way first, down to kMinimumDragWidth, then its shown neighbours
      // from right to left. If it is 20 above the minimum and the border moves 50 to the left, it
      // gives 20 and the neighbours the other 30. A column at or below the minimum gives nothing,
      // and what remains at the end is dropped.
      int shrink = -delta;
      const int own = std::min(shrink, std::max(0, record.width - kMinimumDragWidth));
      record.width -= own;
      shrink -= own;
      for (int left = position - 1; left >= 0 && shrink > 0; --left) {
        CFcsTableColumn& neighbour = m_records[m_records[left].order];
        if (!neighbour.shown) continue;
        const int take = std::min(shrink, std::max(0, neighbour.width - kMinimumDragWidth));
        neighbour.width -= take;
        shrink -= take;
      }
    }
    if (changed) *changed = 1;
    return 1;
  }
  if (m_dragColumn) {
    const int from = m_dragColumn;
    m_dragColumn = 0;
    const int tableX = x - origin.x + m_scrollOffset;
    int to = m_columns, left = 0;
    for (int position = 0; position < m_columns; ++position) {
      const CFcsTableColumn& record = m_records[m_records[position].order];
      if (!record.shown) continue;
      if (left + record.width / 2 > tableX) {
        to = position + 1;
        break;
      }
      left += record.width;
    }
    MoveColumn(from, to);
    if (changed) *changed = 1;
    return 1;
  }
  return 1;
}

int CFcsTable::OnDoubleClick(int x, POINT origin) {
  const int border = BorderAt(x - origin.x + m_scrollOffset);
  if (!border) return 0;
  CFcsTableColumn& record = m_records[m_records[border - 1].order];
  record.width = record.defaultWidth;
  return 1;
}

// Moves only order entries, as a rotation, so the order stays a permutation and the column data
// stays in place. Orders 0, 1, 2, 3 with from 1 and to 3 become 1, 2, 0, 3. Positions are 1-based.
int CFcsTable::MoveColumn(int from, int to) {
  if (from < 1 || from > m_columns || to < 1 || to > m_columns) return 0;
  if (from == to) return 1;
  const int moved = m_records[from - 1].order;
  if (from < to)
    for (int p = from - 1; p < to - 1; ++p) m_records[p].order = m_records[p + 1].order;
  else
    for (int p = from - 1; p > to - 1; --p) m_records[p].order = m_records[p - 1].order;
  m_records[to - 1].order = moved;
  return 1;
}

// Builds tab-separated text with one heading line and one line per shown row, in display order.
// Returns 0 with an empty text on failure.
int CFcsTable::GetText(CSafeString& text) {
  try {
    text.Empty();
    std::vector<int> columns;
    for (int position = 0; position < m_columns; ++position)
      if (m_records[m_records[position].order].shown) columns.push_back(m_records[position].order);
    const int shown = GetShownRowCount();
    // Formatting must be finished before the lengths are added up, because it may change the texts
    // that the buffer is sized for.
    for (int displayRow = 0; displayRow < shown; ++displayRow)
      if (!m_rowFormatted[m_display[displayRow]]) FormatRow(m_display[displayRow]);
    // One buffer of the whole length, filled once.
    size_t length = 2;
    // Counts a tab for every cell, though the first in a line has none, so the sum is an upper
    // bound. Headings A and B over a row 1 and 22 reserve 13 characters and use 11.
    for (int column : columns) length += m_headings[column].GetLength() + 1;
    for (int displayRow = 0; displayRow < shown; ++displayRow) {
      const CSafeString* row = &m_cells[static_cast<size_t>(m_display[displayRow]) * m_columns];
      length += 2;
      for (int column : columns) length += row[column].GetLength() + 1;
    }
    if (length > 0x7FFFFFF0u) throw std::bad_alloc();
    char* buffer = text.GetBuffer(static_cast<int>(length));
    if (!buffer) throw std::bad_alloc();
    char* at = buffer;
    auto put = [&](const CSafeString& cell, bool first) {
      if (!first) *at++ = '\t';
      const int n = cell.GetLength();
      std::memcpy(at, static_cast<const char*>(cell), static_cast<size_t>(n));
      at += n;
    };
    for (size_t c = 0; c < columns.size(); ++c) {
      char* start = at;
      put(m_headings[columns[c]], c == 0);
      // A line break inside a heading would split the heading line. Each is replaced by one space,
      // so the length computed above still holds.
      std::replace_if(start, at, [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
    }
    *at++ = '\r';
    *at++ = '\n';
    for (int displayRow = 0; displayRow < shown; ++displayRow) {
      const CSafeString* row = &m_cells[static_cast<size_t>(m_display[displayRow]) * m_columns];
      for (size_t c = 0; c < columns.size(); ++c) put(row[columns[c]], c == 0);
      *at++ = '\r';
      *at++ = '\n';
    }
    text.ReleaseBuffer(static_cast<int>(at - buffer));
    return 1;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  text.Empty();
  return 0;
}

// Copies the shown columns and the chosen rows in display order. currentOnly takes precedence over
// selectedOnly, and without multiple selection both mean the current row. Exceptions pass on to
// the caller, unlike in GetText.
int CFcsTable::ExportToReportTable(CReportTable& table, BOOL currentOnly, BOOL selectedOnly) {
  std::vector<int> columns, rows;
  for (int position = 0; position < m_columns; ++position)
    if (m_records[m_records[position].order].shown) columns.push_back(m_records[position].order);
  const bool multi = IsMultiSelect() != 0;
  for (int displayRow = 0; displayRow < GetShownRowCount(); ++displayRow) {
    if (currentOnly || (selectedOnly && !multi)) {
      if (displayRow != m_currentRow) continue;
    } else if (selectedOnly && !IsRowSelected(displayRow)) {
      continue;
    }
    rows.push_back(m_display[displayRow]);
  }
  // With nothing to export, the report table is left untouched.
  if (columns.empty() || rows.empty()) return 0;
  if (!table.SetSize(static_cast<int>(rows.size()), static_cast<int>(columns.size()))) return 0;
  // The report table numbers its alignments differently: 1 and 2 change places.
  static constexpr int kReportAlignment[3] = {0, 2, 1};
  for (size_t c = 0; c < columns.size(); ++c) {
    CSafeString heading = m_headings[columns[c]];
    heading.Replace("\n", "\r\n");
    table.SetHeading(static_cast<int>(c), heading);
    table.SetAlignment(static_cast<int>(c), kReportAlignment[m_records[columns[c]].alignment]);
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!m_rowFormatted[rows[r]]) FormatRow(rows[r]);
    for (size_t c = 0; c < columns.size(); ++c)
      table.SetCell(static_cast<int>(r), static_cast<int>(c),
                    m_cells[static_cast<size_t>(rows[r]) * m_columns + columns[c]]);
  }
  return 1;
}
