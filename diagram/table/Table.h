#pragma once
// CTable: the state behind one table: its columns (by column index, shown
// in a separate display order), its rows (data rows 0..Rows-1; the used
// ones are numbered again as display rows), cell texts and colours, the
// selection, the current row, the scroll position and the table colours.
// Arrays of cells grow when written; cells never written read as defaults.
//
// Owner: the table view of a table class. Threads: none of its own; the
// view's object lock guards it (gets shared, changes exclusive). Failures
// are recorded for the calling thread and returned.
#include <vector>

#include "diagram/table/TableColumn.h"
#include "platform/com/HResult.h"

class CDrawContext;

class CTable {
 public:
  // Indices and sizes above this are refused.
  static constexpr LONG kLargest = 1 << 24;

  CTable() = default;
  virtual ~CTable() = default;
  CTable(const CTable&) = delete;
  CTable& operator=(const CTable&) = delete;

  virtual HRESULT SetSize(LONG rows, LONG columns);
  LONG GetColumnCount() const { return static_cast<LONG>(m_columns.size()); }
  LONG GetRowCount() const { return m_rows; }

  // The largest text width and height of the column's cells (body font
  // selected by the caller).
  virtual HRESULT MeasureColumn(CDrawContext& dc, LONG column, LONG* width, LONG* height);
  virtual bool HasSelectedRows() const { return m_selectedCount > 0; }
  LONG SelectedCount() const { return m_selectedCount; }
  virtual HRESULT GetHeadingText(LONG column, CSafeString* text);
  virtual HRESULT GetCellText(LONG row, LONG column, CSafeString* text);
  virtual LONG GetFillColor() const { return FillColor; }
  virtual LONG GetCellFillColor(LONG row, LONG column) const;
  virtual LONG GetTextColor() const { return TextColor; }
  virtual LONG GetCellTextColor(LONG row, LONG column) const;
  virtual LONG GetSelectionColor() const { return SelectionColor; }
  virtual LONG GetGridColor() const { return GridColor; }
  virtual BOOL GetUseRow(LONG row) const;
  virtual BOOL GetUseColumn(LONG column) const;
  virtual LONG GetColumnTextAlign(LONG column) const;
  virtual LONG GetNumberDisplayRows() const { return static_cast<LONG>(m_displayToData.size()); }
  virtual LONG DisplayRowToDataRow(LONG displayRow) const;
  virtual LONG DataRowToDisplayRow(LONG dataRow) const;
  virtual BOOL IsRowSelected(LONG row) const;

  HRESULT SetUseRow(LONG row, BOOL use);
  HRESULT SetHeadingText(LONG column, const char* text);
  HRESULT SetUseColumn(LONG column, BOOL use);
  HRESULT SetColumnTextAlign(LONG column, LONG align);
  HRESULT SetColumnWidth(LONG column, LONG width);
  LONG GetColumnWidth(LONG column) const;
  void SetColumnArrangeMode(LONG mode);
  LONG GetColumnArrangeMode() const { return ColumnArrangeMode; }
  HRESULT MoveColumn(LONG to, LONG from);
  LONG GetTotalWidth() const;
  LONG GetOptimalTotalWidth() const;
  // Widths from the weights so that the used columns fill the client width.
  void FitColumns();

  HRESULT SetCellText(LONG row, LONG column, const char* text);
  HRESULT SetCellFillColor(LONG row, LONG column, LONG colour);
  HRESULT SetCellTextColor(LONG row, LONG column, LONG colour);

  HRESULT SetRowSelected(LONG row, BOOL selected);
  void DeselectAllRows();
  void SetCurrentDataRow(LONG row);
  void SetCurrentDisplayRow(LONG displayRow);
  LONG GetCurrentDataRow() const { return m_currentRow; }
  LONG GetCurrentDisplayRow() const { return DataRowToDisplayRow(m_currentRow); }

  void SetFirstVisibleRow(LONG displayRow);
  LONG GetFirstVisibleRow() const { return m_firstVisibleRow; }
  void SetHorizontalOffset(LONG pixels) { m_horizontalOffset = pixels < 0 ? 0 : pixels; }
  LONG GetHorizontalOffset() const { return m_horizontalOffset; }
  // Body rows that fit completely below the heading; 0 without a row height.
  LONG FullyVisibleRowCount() const;

  // Headings and every display row, tab-separated, each line ending CR LF.
  HRESULT GetTabbedText(CSafeString* text);

  // Layout, drawing and mouse actions of the view (pixels of the window;
  // content x = window x + HorizontalOffset).
  struct ScrollInfo {
    LONG minimum, maximum, page, position;
  };
  enum HitArea : LONG { kHitHeading = 0, kHitRow = 1, kHitBorder = 2, kHitElsewhere = 3 };
  // Heading height, row height and the columns' optimal widths.
  HRESULT CalculateExtents(CDrawContext& dc);
  void SetClientRect(LONG left, LONG top, LONG right, LONG bottom);
  LONG VisibleRowCount() const;
  LONG RowAt(LONG x, LONG y) const;
  LONG HitTest(LONG x, LONG y) const;
  ScrollInfo GetHorizontalScrollInfo() const;
  ScrollInfo GetVerticalScrollInfo() const;
  HRESULT Draw(CDrawContext& dc);
  void DrawResizeLine(CDrawContext& dc);
  HRESULT OnDoubleClick(CDrawContext& dc, LONG x, LONG y);
  HRESULT OnButtonDown(CDrawContext& dc, LONG x, LONG y);
  HRESULT OnMouseMove(CDrawContext& dc, LONG x);
  HRESULT OnButtonUp(CDrawContext& dc, LONG x);

  const CTableColumn& Column(LONG column) const;
  CTableColumn* ColumnRecord(LONG column);
  const std::vector<LONG>& DisplayOrder() const { return m_displayOrder; }

  LONG SelectionColor = 0x800000;
  LONG GridColor = 0x7F7F7F;
  LONG FillColor = 0xFFFFFF;
  LONG TextColor = 0x000000;
  LONG HeadingFontKind = 1, BodyFontKind = 1;
  LONG HeadingFontHeight = 16, BodyFontHeight = 16;
  LONG ColumnArrangeMode = 1;
  LONG DragColumn = -1;
  LONG DragX = 0;
  LONG MovingColumn = -1;
  LONG HeadingHeight = 0;
  LONG RowHeight = 0;
  LONG ClientLeft = 0, ClientTop = 0, ClientRight = 0, ClientBottom = 0;

 protected:
  bool ColumnOutside(LONG column) const { return column < 0 || column >= GetColumnCount(); }
  bool RowOutside(LONG row) const { return row < 0 || row >= m_rows; }
  HRESULT RebuildRowMap(LONG rows);
  // Called after columns at index count and beyond went away.
  virtual void ColumnsRemoved(LONG count) { (void)count; }
  HRESULT MeasureText(CDrawContext& dc, const CSafeString& text, LONG* width, LONG* height);

 private:
  void BringIntoView();
  bool InsideClient(LONG x, LONG y) const;
  // Display positions of the used columns with their right borders
  // (content x).
  std::vector<std::pair<LONG, LONG>> UsedBorders() const;
  HRESULT DragBorder(LONG delta);
  void MoveHeading(LONG contentX);
  HRESULT SetCellColour(std::vector<std::vector<LONG>>& cells, LONG row, LONG column, LONG colour);
  static LONG CellColour(const std::vector<std::vector<LONG>>& cells, LONG row, LONG column);

  std::vector<CTableColumn> m_columns;
  std::vector<LONG> m_displayOrder;
  std::vector<LONG> m_displayToData;
  std::vector<LONG> m_dataToDisplay;
  std::vector<LONG> m_useRow;
  std::vector<LONG> m_selected;
  std::vector<std::vector<LONG>> m_cellFillColors;
  std::vector<std::vector<LONG>> m_cellTextColors;
  std::vector<std::vector<CSafeString>> m_cellTexts;
  LONG m_firstVisibleRow = 0;
  LONG m_currentRow = -1;
  LONG m_selectedCount = 0;
  LONG m_rows = 0;
  LONG m_horizontalOffset = 0;
};
