#pragma once
// CTableModel: the base of the analysis views' measurement tables - a header
// line and rows of texts, measured, fitted, painted through CDrawingContext,
// hit-tested, resized and reordered with the mouse, and written as
// tab-separated text. Derived tables supply their cells through the virtual
// operations.
//
// Owned by its view; used from the view's (window) thread only. Failures are
// recorded in the error registry and returned.
#include <vector>

#include "dataserver/drawing/DrawingContext.h"
#include "dataserver/foundation/SafeString.h"

class CTableModel {
 public:
  enum SizingMode { kFixedWidths = 0, kResizable = 1, kFitted = 2 };
  enum Hit { kHitHeader = 0, kHitRows = 1, kHitBorder = 2, kHitOutside = 3 };

  struct ScrollInfo {
    int minimum, maximum, page, position;
  };

  CTableModel();
  virtual ~CTableModel() = default;
  CTableModel(const CTableModel&) = delete;
  CTableModel& operator=(const CTableModel&) = delete;

  virtual HRESULT FillRow(int row);
  virtual BOOL HasSelectionFlags() { return m_selectionFlagMode; }
  virtual HRESULT GetHeaderText(int column, CSafeString* out);
  virtual HRESULT GetCellText(int row, int column, CSafeString* out);
  virtual LONG GetDefaultBackColor() { return m_defaultBackColor; }
  virtual LONG GetCellBackColor(int row, int column);
  virtual LONG GetDefaultTextColor() { return m_defaultTextColor; }
  virtual LONG GetCellTextColor(int row, int column);
  virtual LONG GetSelectionColor() { return m_selectionColor; }
  virtual LONG GetGridColor() { return m_gridColor; }
  virtual BOOL IsRowVisible(int row);
  virtual BOOL IsColumnVisible(int column);
  virtual int GetColumnAlignment(int column);
  virtual int GetVisibleRowCount() { return static_cast<int>(m_visibleRows.size()); }
  virtual int VisibleIndexToRow(int index);
  virtual int RowToVisibleIndex(int row);
  virtual BOOL RowNeedsFill(int row);
  virtual BOOL IsRowSelected(int row);

  HRESULT SetSize(int columns, int rows);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetSelectedRow() const { return m_selected; }
  int GetFirstVisibleRow() const { return m_firstVisible; }
  int GetHorizontalOffset() const { return m_offset; }

  HRESULT SetHeaderText(int column, const char* text);
  HRESULT SetHeaderTextFromTable(int column, LONG id);
  HRESULT SetCellText(int row, int column, const char* text);
  HRESULT SetCellColors(int row, int column, LONG back, LONG text);
  HRESULT SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  int GetNaturalWidth(int column) const;
  HRESULT SetColumnVisible(int column, BOOL visible);
  HRESULT SetColumnAlignment(int column, int mode);
  HRESULT SetRowVisible(int row, BOOL visible);
  HRESULT MoveColumn(int from, int to);
  int GetDisplayColumn(int position) const;
  HRESULT SetRowFillFlag(int row, int value);
  HRESULT SetSelectionFlag(int row, BOOL selected);
  void SetSelectionFlagMode(BOOL on) { m_selectionFlagMode = on; }
  void SetSelectionColor(LONG color) { m_selectionColor = color; }
  HRESULT SetRect(int left, int top, int right, int bottom);
  HRESULT SetSizingMode(int mode);
  int GetSizingMode() const { return m_sizingMode; }
  int GetHeaderFontHeight() const { return m_headerFontHeight; }
  int GetCellFontHeight() const { return m_cellFontHeight; }
  int GetHeaderHeight() const { return m_headerHeight; }
  int GetRowHeight() const { return m_rowHeight; }
  HRESULT SetFirstVisibleRow(int index);
  HRESULT SetHorizontalOffset(int x);
  HRESULT Select(int row);

  HRESULT Measure(HANDLE target, BOOL onlyVisibleRows);
  HRESULT FitColumns();
  HRESULT Paint(HANDLE target);
  // Bytes of the tab-separated text; written when text is not null.
  int GetText(char* text);

  int HitTest(int x, int y);
  int RowFromPoint(int x, int y);
  ScrollInfo GetHorizontalScrollInfo();
  ScrollInfo GetRowScrollInfo();
  int PartlyVisibleRows() const;
  int FullyVisibleRows() const;

  HRESULT OnButtonDown(HANDLE target, int x, int y);
  HRESULT OnMouseMove(HANDLE target, int x, int y);
  HRESULT OnButtonUp(HANDLE target, int x, int y);
  HRESULT OnDoubleClick(HANDLE target, int x, int y);

 private:
  struct Column {
    int naturalWidth = 0;
    int headerWidth = 0;
    int cellWidth = 0;
    int width = 0;  // pixels
    double exactWidth = 0;
    int visible = 1;
    int alignment = 0;
    CSafeString header;
  };
  struct Cell {
    CSafeString text;
    LONG back = -1;  // -1: the default
    LONG color = -1;
  };
  struct Row {
    int visible = 1;
    int filled = 0;
    int selectionFlag = 0;
    std::vector<Cell> cells;
  };

  void RebuildVisibleRows();
  void ClampScroll();
  int TotalVisibleWidth();
  // Display position of the visible column whose right border lies within 2
  // pixels of x (screen coordinates), or -1.
  int BorderAt(int x);
  int ColumnPositionAt(int tableX);
  int ColumnLeft(int position);
  HRESULT DrawDragLine(HANDLE target);
  void ResizeByBorder(int position, int delta);

  std::vector<Column> m_columns;
  std::vector<int> m_order;  // position i shows column m_order[i]
  std::vector<Row> m_rows;
  std::vector<int> m_visibleRows;   // visible index -> row
  std::vector<int> m_rowToVisible;  // row -> visible index, -1 hidden
  int m_selected = -1;
  int m_firstVisible = 0;
  int m_offset = 0;  // pixels
  RECT m_rect{0, 0, 0, 0};
  LONG m_selectionColor = 0x800000;
  LONG m_gridColor = 0x7F7F7F;
  LONG m_defaultBackColor = 0xFFFFFF;
  LONG m_defaultTextColor = 0;
  int m_headerFontKind = 1, m_headerFontHeight = 16;
  int m_cellFontKind = 1, m_cellFontHeight = 16;
  int m_sizingMode = kResizable;
  int m_headerHeight = 0;
  int m_rowHeight = 0;
  BOOL m_selectionFlagMode = FALSE;
  int m_dragBorder = -1;  // display position
  int m_dragX = 0;
  int m_dragHeader = -1;  // display position
};
