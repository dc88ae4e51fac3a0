#pragma once
// CDatabaseTable: the grid of the image database's list view: texts with a
// title row (row 0 of the text table; record r is row r + 1), columns that
// are hidden, reordered and resized, a focus row, a first visible row and a
// horizontal offset. It owns no window: the view passes device contexts,
// its window and mouse positions, and supplies the selection and the
// relayout with its scroll bars. Widths and heights are pixels.
// Owner: the list view; main thread only.
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

class CDatabaseTable {
 public:
  struct Column {
    int naturalWidth = 0;  // shows the title and every cell
    int titleBlock = 0;    // title text width + title height + 4
    int widestCell = 0;    // widest cell width + its height + 4
    int width = 0;
    int visible = 1;
    int displayEntry = 0;  // the column shown at this display position
  };
  static constexpr int kMinimumWidth = 8;
  static constexpr int kBorderReach = 3;

  CDatabaseTable();
  virtual ~CDatabaseTable();
  CDatabaseTable(const CDatabaseTable&) = delete;
  CDatabaseTable& operator=(const CDatabaseTable&) = delete;

  virtual void Reset();
  virtual void Relayout() {}
  virtual int IsRowSelected(int /*record*/) { return 0; }
  virtual int SelectedCount() { return 0; }

  CTextTable& Texts() { return m_texts; }
  int GetRecordCount() const { return m_texts.GetLineCount() > 0 ? m_texts.GetLineCount() - 1 : 0; }
  int GetColumnCount() const { return m_texts.GetFieldCount(); }

  void SetFocusRow(int index);
  int GetFocusRow() const { return m_focusRow; }
  void SetFirstRow(int index);
  int GetFirstRow() const { return m_firstRow; }
  void SetOffset(int x) { m_offset = x < 0 ? 0 : x; }
  int GetOffset() const { return m_offset; }
  int ComputeLayout(const RECT& area);
  int GetRowsInView() const { return m_rowsInView; }
  int GetRowsPerPage() const { return m_rowsPerPage; }
  int GetTotalWidth() const { return m_totalWidth; }
  int GetTitleHeight() const { return m_titleHeight; }
  int GetRowHeight() const { return m_rowHeight; }
  // Heights as measured, for owners that lay out without a screen.
  void SetHeights(int title, int row) { m_titleHeight = title, m_rowHeight = row; }

  int Measure(BOOL silent);
  int AutoWidths(BOOL silent);
  int SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  int SetColumnVisible(int column, int visible);
  int IsColumnVisible(int column) const;
  int SetDisplayEntry(int position, int column);
  int GetDisplayEntry(int position) const;
  const Column* GetColumn(int column) const;
  // 1-based display positions.
  int MoveColumn(int to, int from);
  int RowAt(int x, int y) const;
  int IsOverBorder(int x) const;

  int BeginDrag(HWND window, int x, int y, BOOL autoWidths);
  int TrackDrag(HWND window, int x, int y);
  int EndDrag(HWND window, int x);
  void DrawResizeLine(HWND window);
  int IsResizing() const { return m_resizeColumn != 0; }
  int GetMoveColumn() const { return m_moveColumn; }

  // which: SB_VERT (rows) or SB_HORZ.
  void GetScrollInfo(SCROLLINFO& info, int which) const;
  int Draw(HDC dc, const RECT& rect, BOOL silent);

 private:
  int EnsureDescriptors();
  HFONT MakeFont(const char* face, int size) const;
  bool DescriptorsValid() const { return m_count == GetColumnCount() && m_count > 0; }

  CTextTable m_texts;
  char m_titleFace[33] = "MS Sans Serif";
  char m_cellFace[33] = "MS Sans Serif";
  int m_titleSize = 10, m_cellSize = 10;
  std::vector<Column> m_columns;
  int m_count = 0;
  int m_titleHeight = 0, m_rowHeight = 0;
  int m_firstRow = 0, m_rowsInView = 0, m_rowsPerPage = 0;
  int m_totalWidth = 0, m_areaWidth = 0;
  int m_resizeColumn = 0, m_resizeX = 0, m_moveColumn = 0;
  int m_offset = 0;
  int m_focusRow = 0;
};
