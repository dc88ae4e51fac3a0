#pragma once
// CMeasurementTablePainter: the grid every table pane of the analysis views
// draws. A column is a diagram series (values by row index, the index range
// it covers, its colour) with a diagram axis (title and unit, unit factor,
// number format); row r shows value r of every series whose range holds r.
// The painter measures the titles and each column's extreme values once,
// fits the columns to the pane, paints only the visible rows, reports the
// row scroll range, lets the user drag the borders between columns and
// writes the whole table as tab-separated text. A click selects a row, a
// title dragged sideways moves its column, a double click on a column border
// fits the column to its texts. A table that keeps its
// texts whole never fits a column narrower than its title and values need:
// when those widths do not fit the pane the table is wider than it and
// scrolls sideways (the horizontal offset).
//
// Ownership: created and deleted by its table pane, which builds a new one
// for new data; the painter owns the series and axes of its columns. Fonts
// and pens are made per layout or paint and deleted at once. Threads: the
// user-interface thread only.
#include <vector>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

class CDiagramAxis;
class CDiagramSeries;
struct tagSCROLLINFO;

class CMeasurementTablePainter {
 public:
  // Neither the column left of a dragged border nor any column right of it
  // gets narrower (pixels).
  static constexpr int kMinimumColumnWidth = 4;

  CMeasurementTablePainter();
  ~CMeasurementTablePainter();
  CMeasurementTablePainter(const CMeasurementTablePainter&) = delete;
  CMeasurementTablePainter& operator=(const CMeasurementTablePainter&) = delete;

  // Takes series and axis as the new last column and clears *series; on
  // failure (3357 reported, silently when asked) the caller keeps both.
  BOOL AddColumn(CDiagramSeries** series, CDiagramAxis* axis, BOOL silent);
  // Measures once, then fits the columns to the rectangle and counts the
  // rows that fit below the header; FALSE without columns or when
  // measuring fails (the table is then unmeasured again).
  BOOL Layout(const RECT& rect, BOOL silent);
  // The whole table into the rectangle (laid out first when not yet fitted);
  // on failure the context and the painter are as they were.
  BOOL Paint(HDC dc, const RECT& rect, BOOL silent);
  BOOL GetScrollInfo(tagSCROLLINFO* info) const;
  // (0, 0, measured width, header height + 2 rows); the context is not used.
  BOOL GetExtent(HDC dc, RECT* rect) const;

  // ---- a table that keeps its texts whole ----
  // Off by default: the columns are scaled to the pane whatever they cut.
  void SetKeepsTextsWhole(bool keeps) { m_keepsTextsWhole = keeps; }
  bool KeepsTextsWhole() const { return m_keepsTextsWhole; }
  // The narrowest width that shows column i's title and values whole.
  int NeededWidth(int column) const;
  // The fitted widths of measured widths in a pane `width` wide: scaled to
  // the pane, the last column taking the rest; with `keepWhole` none below
  // its need (`needed`), so that the sum may exceed the pane.
  static std::vector<int> FitWidths(const std::vector<int>& measured, const std::vector<int>& needed, int width,
                                    bool keepWhole);
  // The sum of the fitted widths and the pane width of the last fit.
  int GetTotalWidth() const;
  int GetPaneWidth() const { return m_paneWidth; }
  // Table pixels scrolled off to the left, held within 0 .. total - pane.
  int GetLeftOffset() const { return m_leftOffset; }
  void SetLeftOffset(int offset);
  // Range 0 .. total width - 1, page the pane width, position the offset.
  BOOL GetHorizontalScrollInfo(tagSCROLLINFO* info) const;

  // ---- column-border drag (x in client coordinates; y is not used) ----
  BOOL IsOverColumnBorder(int x, int y) const;
  BOOL BeginColumnDrag(HWND window, int x, int y);
  BOOL TrackColumnDrag(HWND window, int x, int y);
  BOOL EndColumnDrag(HWND window, int x, int y);
  BOOL DrawDragLine(HWND window) const;

  // ---- the pointer over the table (client coordinates) ----
  enum Zone { kHeaderZone = 0, kCellZone = 1, kBorderZone = 2, kOutsideZone = 3 };
  // The header (or a column move in progress), a cell, a column border
  // within 3 pixels (or a border drag in progress), or outside the table.
  int HitTest(int x, int y) const;
  // A press on a border starts its drag, on a title a column move, on a
  // cell selects the cell's row; TRUE when a drag or move began.
  BOOL Press(HWND window, int x, int y);
  // The drag or move in progress follows the pointer; TRUE while one is.
  BOOL Drag(HWND window, int x, int y);
  // Ends the drag or move: the border or the column takes its new place;
  // TRUE when one ended.
  BOOL Release(HWND window, int x, int y);
  // On a border the column left of it is fitted to its title and values,
  // on a cell its row is selected; TRUE when the widths changed.
  BOOL DoubleClick(HWND window, int x, int y);
  // The selected row; -1 when none is.
  int GetSelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row >= m_firstRow && row < m_endRow ? row : -1; }
  // The column shown at a position counted from the left (the order the
  // columns were added until the user moves one); -1 past the last.
  int GetColumnAt(int position) const;
  // The column at position `from` taken out and put in at position `to`.
  BOOL MoveColumn(int from, int to);
  // The position of the column being moved; -1 when none is.
  int GetMovingColumn() const { return m_movingColumn; }

  // *text (freed first) becomes a new heap text (StrFree) of the table:
  // the titles, then one line per row, cells separated by tabs, lines by
  // CR LF. FALSE without columns or memory (3357 reported).
  BOOL FormatAsText(char** text) const;
  // The series and the axis of a column (in the order they were added,
  // wherever the user moved it); null past the last column.
  CDiagramSeries* GetColumnSeries(int index) const;
  CDiagramAxis* GetColumnAxis(int index) const;

  int GetColumnCount() const { return m_columnCount; }
  int GetFirstRow() const { return m_firstRow; }
  int GetEndRow() const { return m_endRow; }
  int GetTopRow() const { return m_topRow; }
  void SetTopRow(int row) { m_topRow = row; }
  int GetVisibleRowCount() const { return m_visibleRows; }
  int GetHeaderHeight() const { return m_headerHeight; }
  int GetRowHeight() const { return m_rowHeight; }
  int GetDragBorder() const { return m_dragBorder; }
  int GetDragPosition() const { return m_dragPosition; }
  BOOL IsMeasured() const { return !m_measuredWidths.empty(); }
  BOOL IsFitted() const { return !m_columnWidths.empty(); }
  // Empty before measuring or fitting.
  const std::vector<int>& GetMeasuredWidths() const { return m_measuredWidths; }
  const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
  const std::vector<int>& GetTitleWidths() const { return m_titleWidths; }
  const std::vector<int>& GetValueWidths() const { return m_valueWidths; }

 private:
  BOOL Measure(BOOL silent);
  void Fit(const RECT& rect);
  void FreeMeasures();
  // The left edge of column `column` (sum of the widths before it), in
  // table coordinates (client x + left offset).
  int ColumnLeft(int column) const;
  // The drag position held inside the client and so that no column of the
  // drag gets narrower than the minimum.
  int ClampedDragPosition(HWND window) const;
  BOOL PaintCells(HDC dc, const RECT& rect, HFONT headerFont, HFONT valueFont, BOOL silent);
  // The position of the column under a client x: 0 left of the table, the
  // last one right of it.
  int PositionAt(int x) const;
  // The border within `reach` pixels of a client x: 1-based (the border
  // after that position), 0 when none is.
  int BorderAt(int x, int reach) const;
  // An inverted vertical line over the client at a table x.
  BOOL InvertLine(HWND window, int x) const;
  // The move's target line: the left edge of the position the column would take.
  int MoveTargetX(int target) const;

  int m_dragBorder = 0;
  int m_dragPosition = 0;
  int m_headerHeight = 0;
  int m_rowHeight = 0;
  std::vector<int> m_measuredWidths;
  std::vector<int> m_columnWidths;
  std::vector<int> m_titleWidths;
  std::vector<int> m_valueWidths;
  std::vector<CDiagramAxis*> m_axes;
  std::vector<CDiagramSeries*> m_series;
  int m_columnCount = 0;
  char m_headerFace[32];
  char m_valueFace[32];
  int m_headerFontSize = 10;
  int m_valueFontSize = 10;
  int m_firstRow = 0;
  int m_endRow = 0;
  int m_topRow = 0;
  int m_visibleRows = 0;
  bool m_keepsTextsWhole = false;
  int m_paneWidth = 0;
  int m_leftOffset = 0;
  int m_selectedRow = -1;
  // Each position's column index (the column's place when it was added).
  std::vector<int> m_ids;
  int m_movingColumn = -1;
  int m_moveTarget = -1;
};
