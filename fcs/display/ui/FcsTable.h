#pragma once
// CFcsTable: the own-drawn grid of the FCS windows: a heading row of
// multi-line column titles ("\n" between the lines) above rows of
// single-line cells with background colours, a current row with a focus
// frame, selected rows, and columns the user resizes and reorders with the
// mouse (widths and order kept in the profile, section "FcsTableFlags").
// It draws into any device context and keeps no window: its view forwards
// painting, sizing, scrolling and mouse input. Rows are formatted lazily
// through FormatRow; only shown rows are listed for display.
//
// Widths and positions are pixels. Data rows are the rows as filled;
// display rows count the shown rows only.
//
// Owner: the table view of a document window (or the subclass's owner).
// Threads: the main thread.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/GdiTypes.h"

class CWnd;
class CReportTable;

struct CFcsTableColumn {
  int defaultWidth = 0;
  int minimumWidth = 0;
  int headingWidth = 0;  // widest heading line
  int contentWidth = 0;  // widest cell text plus its height plus 4
  int width = 0;         // current
  int shown = 0;
  int order = 0;         // the column shown at this display position
  int alignment = 0;     // 0 left, 1 centred, 2 right
};

class CFcsTable {
 public:
  CFcsTable() = default;
  CFcsTable(const CFcsTable&) = delete;
  CFcsTable& operator=(const CFcsTable&) = delete;
  virtual ~CFcsTable() = default;

  // Fills the cells of one data row (the base has none to fill).
  virtual int FormatRow(int row) {
    (void)row;
    return 0;
  }
  // New counts; the cells and colours start empty (white), and the
  // headings of new columns.
  // 0 when memory ran out (the table is then empty). The owner measures
  // the columns again before the next paint.
  virtual int SetSize(int rows, int columns);
  virtual int IsRowSelected(int displayRow) {
    (void)displayRow;
    return 0;
  }
  virtual int IsMultiSelect() { return 0; }

  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_columns; }
  int SetHeading(int column, UINT stringId);
  int SetHeadingText(int column, const char* text);
  const char* GetHeading(int column) const;
  int SetColumnShown(int column, int shown);
  int SetAlignment(int column, int alignment);
  // Default, minimum and current width at once.
  int SetColumnWidths(int column, int width);
  int SetColumnWidth(int displayPosition, int width);
  const CFcsTableColumn* GetColumn(int column) const;
  int SetCell(int row, int column, const char* text);
  const char* GetCell(int row, int column) const;
  int SetCellColour(int row, int column, COLORREF colour);
  COLORREF GetCellColour(int row, int column) const;
  int SetRowShown(int row, int shown);
  int SetRowFormatted(int row, int formatted);
  int IsRowFormatted(int row) const;
  void InvalidateFormatting();
  void SetSelectionColour(COLORREF colour) { m_selectionColour = colour; }
  COLORREF GetSelectionColour() const { return m_selectionColour; }
  void SetFixedWidths(BOOL fixed) { m_fixedWidths = fixed; }

  // Heading height, row height and default widths from the fonts; 0 (the
  // failure reported unless silent) when measuring fails.
  int MeasureColumns(BOOL silent);
  int ResetColumnWidths();
  int LoadColumnLayout();
  int SaveColumnLayout();

  void Layout(const RECT& client);
  int GetShownRowCount() const { return m_prefix.empty() ? 0 : m_prefix.back(); }
  // The data row at a display position, -1 past the shown rows.
  int GetDataRow(int displayRow) const;
  int GetHeadingHeight() const { return m_headingHeight; }
  int GetRowHeight() const { return m_rowHeight; }
  int GetCurrentRow() const { return m_currentRow; }
  int GetFirstRow() const { return m_firstRow; }
  int GetTotalWidth() const { return m_totalWidth; }
  int GetScrollOffset() const { return m_scrollOffset; }
  // The rows wholly inside the client rectangle of the last layout.
  int GetRowsPerPage() const { return m_fullyVisible; }
  int SetCurrentRow(int displayRow);
  int SetFirstRow(int displayRow);
  int SetScrollOffset(int pixels);
  int GetScrollInfo(SCROLLINFO* info, BOOL vertical) const;
  int RowFromPoint(int y) const;

  int Paint(HDC dc, const RECT& rect, BOOL silent);
  // The font the headings are measured and drawn in; the caller deletes it.
  HFONT CreateHeadingFont() const { return CreateTableFont(m_headingFace, m_headingSize); }
  // The font of the cells, likewise.
  HFONT CreateCellFont() const { return CreateTableFont(m_cellFace, m_cellSize); }

  // Mouse input; x and y in the window's client coordinates, origin the
  // table's top left there.
  int OnMouseDown(CWnd* window, int x, int y, POINT origin, int* changed);
  int OnMouseMove(CWnd* window, int x, int y, POINT origin);
  int OnMouseUp(CWnd* window, int x, int y, POINT origin, int* changed);
  int OnDoubleClick(int x, POINT origin);
  int IsNearColumnBorder(int x) const;
  // A pressed column border or heading not yet released.
  BOOL IsColumnDragInProgress() const { return m_resizeColumn != 0 || m_dragColumn != 0; }
  // 1-based display positions.
  int MoveColumn(int from, int to);

  // Tab-separated headings and shown rows, CR LF after every line; 0 (the
  // failure reported) when it cannot be made.
  int GetText(CSafeString& text);
  int ExportToReportTable(CReportTable& table, BOOL currentOnly, BOOL selectedOnly);

  // Throws the display server's "Out of drawing resources.".
  [[noreturn]] static void ThrowOutOfDrawingResources();
  static constexpr COLORREF kCellWhite = RGB(255, 255, 255);
  static constexpr int kBorderReach = 3;
  static constexpr int kMinimumDragWidth = 8;

 protected:
  // A font of the face at size n: 1.6 n high, 0.8 n wide.
  static HFONT CreateTableFont(const char* face, int size);
  void RebuildDisplayList();
  // The column under a table x (1-based display position whose right
  // border is within reach), or 0.
  int BorderAt(int tableX) const;
  int ColumnAt(int tableX) const;  // 1-based display position or 0
  int BorderPosition(int displayPosition) const;
  void DrawTrackingLine(CWnd* window, int clientX);

  char m_headingFace[32] = "MS Sans Serif";
  int m_headingSize = 10;
  char m_cellFace[32] = "MS Sans Serif";
  int m_cellSize = 10;
  int m_headingHeight = 0, m_rowHeight = 0;
  int m_columns = 0, m_rows = 0;
  int m_currentRow = 0, m_firstRow = 0;
  int m_partlyVisible = 0, m_fullyVisible = 0;
  int m_totalWidth = 0, m_clientWidth = 0, m_scrollOffset = 0;
  int m_resizeColumn = 0, m_resizeX = 0, m_trackX = -1;
  int m_dragColumn = 0;
  BOOL m_fixedWidths = FALSE;
  COLORREF m_selectionColour = RGB(0, 0, 128);
  std::vector<CSafeString> m_headings;
  // Row by row; allocated without throwing, so a size beyond the memory
  // leaves them null.
  std::unique_ptr<CSafeString[]> m_cells;
  std::unique_ptr<COLORREF[]> m_colours;
  size_t m_cellCount = 0;
  std::vector<char> m_rowShown, m_rowFormatted;
  std::vector<int> m_display;  // data row of each display position, -1 past the shown rows
  std::vector<int> m_prefix;   // shown rows before each data row; the last entry the total
  std::vector<CFcsTableColumn> m_records;
};
