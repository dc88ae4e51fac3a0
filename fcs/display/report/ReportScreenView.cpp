// The screen view of CReportEditor: cells of the fixed font, painting of
// text rows, page breaks and objects, the caret and the scroll bars.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fcs/display/report/ReportEditor.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The same black and white as the brushes in FillCells, so selected text rows and selected object
// rows look alike; drawRun swaps the two for selected characters.
constexpr COLORREF kCellInk = RGB(0, 0, 0), kCellPaper = RGB(255, 255, 255);

// Tells whether the caret must be handled for this window; a null window counts as no. PaintCells
// and ScrollCells ask once and keep the answer, so that each HideCaret is matched by one
// ShowCaret.
bool HasFocusOrIsActive(HWND window) { return window && (GetActiveWindow() == window || GetFocus() == window); }

}  // namespace

// Derives the cell size, by which painting, scrolling and the caret multiply, from the metrics of
// the fixed font. NewDocument runs only after the measuring and the first clipboard format have
// succeeded.
int CReportEditor::Attach(HWND window) {
  HDC dc = GetDC(window);
  if (!dc) return kReportLowOnMemory;
  m_font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  HGDIOBJ previous = m_font ? SelectObject(dc, m_font) : nullptr;
  TEXTMETRICA metrics{};
  const BOOL measured = previous && GetTextMetricsA(dc, &metrics);
  // The font must leave the context before the release; as a stock object it is not deleted.
  if (previous) SelectObject(dc, previous);
  ReleaseDC(window, dc);
  if (!measured || metrics.tmMaxCharWidth <= 0) return kReportLowOnMemory;
  m_cellWidth = metrics.tmMaxCharWidth;
  m_cellHeight = metrics.tmHeight + metrics.tmExternalLeading;
  const UINT format = RegisterClipboardFormatA("GK-KQV-Document");
  // Registered formats are numbered from 0xC000 up and a failed registration gives 0, so one
  // comparison covers failure.
  if (format < 0xC000) return kReportLowOnMemory;
  RegisterClipboardFormatA("Rich Text Format");
  return NewDocument();
}

// Only whole cells count as visible: 645 pixels with 8-pixel cells give 80 columns, and the 5
// pixels left over are painted as a partial 81st. The divisor is held at 1 or more, so a cell size
// of zero cannot divide by zero.
void CReportEditor::SetClientSize(HWND window, const RECT& client) {
  m_client = client;
  m_visibleColumns = std::max(0, static_cast<int>(client.right - client.left) / std::max(m_cellWidth, 1));
  m_visibleRows = std::max(0, static_cast<int>(client.bottom - client.top) / std::max(m_cellHeight, 1));
  if (EnsureVisible(window, nullptr, m_caret, 0, 0) == kReportOk) UpdateScrollBars(window);
}

int CReportEditor::Paint(HWND window, HDC dc) { return PaintCells(window, dc, nullptr); }

// Yields the half-open range of selected columns in one row, with caret and anchor in either
// order. Both ends are first moved to the first row of their row group, so for an object the
// caller must pass the group's first row. A selection from row 2, column 5 to row 4, column 3
// gives 5 to the end in row 2, all of row 3, and columns 0 to 2 in row 4.
bool CReportEditor::SelectedColumns(int row, int& from, int& to) const {
  ReportPosition start = m_caret, end = m_anchor;
  GetRowGroup(start.row, &start.row, nullptr);
  GetRowGroup(end.row, &end.row, nullptr);
  if (end.row < start.row || (end.row == start.row && end.column < start.column)) std::swap(start, end);
  if (start.row == end.row && start.column == end.column) return false;
  if (row < start.row || row > end.row) return false;
  from = row == start.row ? start.column : 0;
  // A bound far to the right, so the empty cells after a row's text are inverted too; callers
  // clamp it or compare against it.
  to = row == end.row ? end.column : 1 << 20;
  // A selection that ends at column 0 of this row covers nothing in it.
  return from < to;
}

void CReportEditor::FillCells(HDC dc, int left, int top, int right, int bottom, bool inverted) const {
  if (right <= left || bottom <= top) return;
  const RECT area{left * m_cellWidth, top * m_cellHeight, right * m_cellWidth, bottom * m_cellHeight};
  HBRUSH brush = static_cast<HBRUSH>(GetStockObject(inverted ? BLACK_BRUSH : WHITE_BRUSH));
  FillRect(dc, &area, brush);
}

// Paints the given cells, or the whole view when `cells` is null, into the given context or one
// fetched here. Cell 0,0 is the view's top left corner, so m_topRow and m_leftColumn must already
// hold the new origin when a scroll calls this.
int CReportEditor::PaintCells(HWND window, HDC given, const RECT* cells) {
  if (m_rowCount <= 0) return kReportInternalError;
  HDC dc = given ? given : GetDC(window);
  if (!dc) return kReportLowOnMemory;
  const bool caretShown = HasFocusOrIsActive(window);
  if (caretShown) HideCaret(window);
  // Clip region, font, colours and background mode are all undone by the one RestoreDC at the end,
  // which matters when the context belongs to the caller.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, m_client.left, m_client.top, m_client.right, m_client.bottom);
  if (m_font) SelectObject(dc, m_font);
  SetBkMode(dc, OPAQUE);
  // One column and one row more than the whole cells, to cover the partial ones at the right and
  // bottom edges.
  const RECT area = cells ? *cells : RECT{0, 0, m_visibleColumns + 1, m_visibleRows + 1};
  const int width = std::max(0, static_cast<int>(area.right - area.left));
  std::string line;
  int result = kReportOk;
  std::vector<INT> advances;
  // One character per cell, the cells' background filled.
  auto drawRun = [&](int cellColumn, int cellRow, const char* text, int length, bool inverted) {
    if (length <= 0) return;
    // The advances force each character to exactly one cell. All entries are equal, so a shorter
    // run can reuse a longer vector.
    if (static_cast<int>(advances.size()) < length) advances.assign(length, m_cellWidth);
    SetTextColor(dc, inverted ? kCellPaper : kCellInk);
    SetBkColor(dc, inverted ? kCellInk : kCellPaper);
    const RECT cellsOfRun{cellColumn * m_cellWidth, cellRow * m_cellHeight, (cellColumn + length) * m_cellWidth,
                          (cellRow + 1) * m_cellHeight};
    ExtTextOutA(dc, cellsOfRun.left, cellsOfRun.top, ETO_OPAQUE | ETO_CLIPPED, &cellsOfRun, text,
                static_cast<UINT>(length), advances.data());
  };
  // The loop has no step of its own: text rows advance by one, while an object group advances past
  // all its painted rows.
  for (int cellRow = area.top; cellRow < area.bottom;) {
    const int row = m_topRow + cellRow;
    const int firstColumn = m_leftColumn + area.left;  // display column of the first painted cell
    if (row >= m_rowCount) {
      FillCells(dc, area.left, cellRow, area.right, cellRow + 1, false);
      ++cellRow;
      continue;
    }
    int groupFirst = row, groupEnd = row + 1;
    if (GetRowGroupIfObject(row, &groupFirst, &groupEnd)) {
      const char* bytes = GetRowBytes(groupFirst);
      if (!bytes) {
        result = kReportInternalError;
        break;
      }
      const int length = GetRowTextLength(groupFirst);
      // With m_topRow at 10 and a group of rows 8 to 13, painting starts at cell row 0 and ends
      // before 4, while the object's own rectangle still starts at -2, so the object can tell
      // which part is visible.
      const int top = std::max<int>(groupFirst - m_topRow, area.top);
      const int bottom = std::min<int>(groupEnd - m_topRow, area.bottom);
      int selFrom = 0, selTo = 0;
      const bool selected = SelectedColumns(groupFirst, selFrom, selTo);
      auto inSelection = [&](int column) { return selected && column >= selFrom && column < selTo; };
      int column = 0;
      // Bytes and display columns advance separately: an object takes kReportObjectRecordLength
      // bytes in the row but objectColumns cells on the screen.
      for (int b = 0; b < length;) {
        if (bytes[b] == kReportObjectStart) {
          const ReportObjectDescriptor descriptor = CReportEditor::ReadRecord(bytes + b);
          const int objectColumns = GetObjectColumns(descriptor);
          const int left = column - m_leftColumn, right = left + objectColumns;
          if (right > area.left && left < area.right) {
            const RECT object{left, groupFirst - m_topRow, right, groupEnd - m_topRow};
            const RECT clip{std::max<int>(left, area.left), top, std::min<int>(right, area.right), bottom};
            bool drawn = false;
            if (descriptor.object) {
              const BOOL inverted = inSelection(column) ? TRUE : FALSE;
              // Pictures receive their rectangles in pixels, other objects in cells; CReportTable,
              // for one, multiplies by the cell size itself.
              if (descriptor.object->IsPicture()) {
                const RECT pixelObject{object.left * m_cellWidth, object.top * m_cellHeight,
                                       object.right * m_cellWidth, object.bottom * m_cellHeight};
                const RECT pixelClip{clip.left * m_cellWidth, clip.top * m_cellHeight, clip.right * m_cellWidth,
                                     clip.bottom * m_cellHeight};
                drawn = descriptor.object->Draw(dc, pixelClip, pixelObject, m_cellWidth, m_cellHeight, m_font,
                                                inverted) != 0;
              } else {
                drawn = descriptor.object->Draw(dc, clip, object, m_cellWidth, m_cellHeight, m_font, inverted) != 0;
              }
            }
            // An object that cannot draw leaves its cells blank.
            if (!drawn) FillCells(dc, clip.left, clip.top, clip.right, clip.bottom, false);
          }
          column += objectColumns;
          b += kReportObjectRecordLength;
        } else {
          // Characters beside an object are not drawn as text; each only fills its cell over the
          // full height of the group.
          const int left = column - m_leftColumn;
          if (left >= area.left && left < area.right)
            FillCells(dc, left, top, left + 1, bottom, inSelection(column));
          ++column;
          ++b;
        }
      }
      // The rest of the painted width after the row's end.
      const int restLeft = std::max<int>(column - m_leftColumn, area.left);
      for (int c = restLeft; c < area.right; ++c) FillCells(dc, c, top, c + 1, bottom, inSelection(m_leftColumn + c));
      // Moves on by at least one row, so the loop ends even if the group's bottom is not below the
      // current row.
      cellRow = std::max(cellRow + 1, bottom);
      continue;
    }
    // A row of stored length 1 becomes a line of hyphens over the painted width and is not
    // inverted by a selection.
    if (GetRowLength(row) == 1) {
      line.assign(width, '-');
      drawRun(area.left, cellRow, line.data(), width, false);
      ++cellRow;
      continue;
    }
    const char* bytes = GetRowBytes(row);
    if (!bytes) {
      result = kReportInternalError;
      break;
    }
    const int length = GetRowTextLength(row);
    // Padding with spaces lets the opaque text output erase what stood after the row's end.
    line.assign(width, ' ');
    for (int i = 0; i < width; ++i) {
      const int at = firstColumn + i;
      if (at < length) line[i] = bytes[at];
    }
    int selFrom = 0, selTo = 0;
    if (SelectedColumns(row, selFrom, selTo)) {
      // Splits the line into plain, inverted and plain runs. With columns 5 to 8 selected,
      // firstColumn 3 and width 80, a is 2 and z is 6; drawRun ignores empty runs.
      const int a = std::clamp(selFrom - firstColumn, 0, width), z = std::clamp(selTo - firstColumn, 0, width);
      drawRun(area.left, cellRow, line.data(), a, false);
      drawRun(area.left + a, cellRow, line.data() + a, z - a, true);
      drawRun(area.left + z, cellRow, line.data() + z, width - z, false);
    } else {
      drawRun(area.left, cellRow, line.data(), width, false);
    }
    ++cellRow;
  }
  RestoreDC(dc, saved);
  if (!given) ReleaseDC(window, dc);
  if (caretShown) ShowCaret(window);
  return result;
}

// Moves the view by the least amount that shows the position within the margins. With 80 visible
// columns, no margins and m_leftColumn 0, column 100 gives a left column of 100 - 79 = 21, which
// makes it the last whole column.
int CReportEditor::EnsureVisible(HWND window, HDC dc, ReportPosition position, int leftMargin, int rightMargin) {
  if (position.row < m_rowCount) GetRowGroup(position.row, &position.row, nullptr);
  int left = m_leftColumn, top = m_topRow;
  if (position.column < left + leftMargin) left = std::max(0, position.column - leftMargin);
  else if (position.column > left + m_visibleColumns - rightMargin - 1)
    left = std::max(0, position.column - (m_visibleColumns - rightMargin - 1));
  if (position.row < top) top = position.row;
  else if (position.row > top + m_visibleRows - 1) top = std::max(0, position.row - (m_visibleRows - 1));
  int result = kReportOk;
  if (left != m_leftColumn || top != m_topRow) {
    const int columns = left - m_leftColumn, rows = top - m_topRow;
    // The new origin is stored before scrolling because ScrollCells paints the uncovered cells
    // from it.
    m_leftColumn = left;
    m_topRow = top;
    result = ScrollCells(window, dc, columns, rows, nullptr);
  }
  if (window && GetFocus() == window) UpdateCaret(window);
  return result;
}

// Positive counts move the view right or down, so the pixels move left or up. Without a window the
// call succeeds and paints nothing.
int CReportEditor::ScrollCells(HWND window, HDC given, int columns, int rows, const RECT* cells) {
  if (!window) return kReportOk;
  const RECT area = cells ? *cells : RECT{0, 0, m_visibleColumns + 1, m_visibleRows + 1};
  // A shift of a whole view or more leaves nothing worth moving.
  if (std::abs(columns) >= m_visibleColumns || std::abs(rows) >= m_visibleRows) return PaintCells(window, given, &area);
  // Pixels can be moved only where the window shows on the desktop.
  RECT pixels{area.left * m_cellWidth, area.top * m_cellHeight, area.right * m_cellWidth, area.bottom * m_cellHeight};
  IntersectRect(&pixels, &pixels, &m_client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  RECT onScreen = pixels, desktop{}, visible{};
  OffsetRect(&onScreen, origin.x, origin.y);
  GetWindowRect(GetDesktopWindow(), &desktop);
  IntersectRect(&visible, &onScreen, &desktop);
  if (!EqualRect(&visible, &onScreen)) return PaintCells(window, given, &area);
  HDC dc = given ? given : GetDC(window);
  if (!dc) return kReportLowOnMemory;
  const bool caretShown = HasFocusOrIsActive(window);
  // A visible caret would be copied along with the pixels.
  if (caretShown) HideCaret(window);
  ScrollDC(dc, -columns * m_cellWidth, -rows * m_cellHeight, &pixels, &pixels, nullptr, nullptr);
  if (caretShown) ShowCaret(window);
  int result = kReportOk;
  RECT strip = area;
  // The extra row is the one that was only partly visible before and has been moved up incomplete.
  // With 25 visible rows and a scroll of 3, the strip is rows 22 to 25.
  if (rows > 0) strip.top = std::max<int>(area.top, area.bottom - rows - 1);
  else if (rows < 0) strip.bottom = area.top - rows;
  if (rows != 0) result = PaintCells(window, dc, &strip);
  // The columns are repainted only in the rows the strip left out, so a diagonal scroll paints no
  // cell twice.
  RECT band = area;
  if (rows > 0) band.bottom = strip.top;
  else if (rows < 0) band.top = strip.bottom;
  if (columns > 0) band.left = std::max<int>(area.left, area.right - columns - 1);
  else if (columns < 0) band.right = area.left - columns;
  if (columns != 0 && result == kReportOk) result = PaintCells(window, dc, &band);
  if (!given) ReleaseDC(window, dc);
  return result;
}

// Places the caret at the first row of an object's group and stretches it over all the group's
// rows, cut off at the client edge.
void CReportEditor::UpdateCaret(HWND window) {
  if (!HasFocusOrIsActive(window)) return;
  int first = m_caret.row, end = m_caret.row + 1;
  const bool object = GetRowGroupIfObject(m_caret.row, &first, &end) != 0;
  const int x = (m_caret.column - m_leftColumn) * m_cellWidth, y = (first - m_topRow) * m_cellHeight;
  const int width = std::max(0, std::min(object ? 5 : 2, static_cast<int>(m_client.right) - x));
  const int height = std::max(0, std::min((end - first) * m_cellHeight, static_cast<int>(m_client.bottom) - y));
  // Only a change of size needs a new caret. The stored size must describe the existing caret,
  // since this branch moves it without creating one.
  if (width == m_caretWidth && height == m_caretHeight) {
    SetCaretPos(x, y);
    return;
  }
  DestroyCaret();
  m_caretWidth = width;
  m_caretHeight = height;
  CreateCaret(window, nullptr, width, height);
  SetCaretPos(x, y);
  ShowCaret(window);
}

void CReportEditor::UpdateScrollBars(HWND window) {
  if (!window) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range is inclusive: 100 rows with 25 visible let the bar reach 99 - 25 + 1 = 75.
  info.nMax = std::max(m_rowCount - 1, 0);
  info.nPage = static_cast<UINT>(m_visibleRows);
  info.nPos = m_topRow;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  ShowScrollBar(window, SB_VERT, m_rowCount > m_visibleRows);
  // Not reduced by one, so the view can also reach the caret position after the last character of
  // the widest row.
  info.nMax = m_maxRowWidth;
  info.nPage = static_cast<UINT>(m_visibleColumns);
  info.nPos = m_leftColumn;
  SetScrollInfo(window, SB_HORZ, &info, TRUE);
  ShowScrollBar(window, SB_HORZ, m_visibleColumns < m_maxRowWidth);
}

// When the number of rows changed, everything below the edit has shifted and is painted to the
// bottom of the view; otherwise only the edited row or its group is.
void CReportEditor::RedrawAfterEdit(HWND window, int firstRow, BOOL rowsChanged) {
  if (!window || !IsWindow(window) || IsIconic(window)) return;
  int first = std::max(firstRow, 0), end = first + 1;
  if (first < m_rowCount) GetRowGroup(first, &first, &end);
  const int top = std::max(first - m_topRow, 0);
  const int bottom = rowsChanged ? m_visibleRows + 1 : std::min(end - m_topRow, m_visibleRows + 1);
  if (bottom > top) {
    const RECT cells{0, top, m_visibleColumns + 1, bottom};
    PaintCells(window, nullptr, &cells);
  }
  // Follows the painting because a scroll moves pixels that must already show the edited text.
  EnsureVisible(window, nullptr, m_caret, 0, 0);
  UpdateScrollBars(window);
}
