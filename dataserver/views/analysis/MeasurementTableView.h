#pragma once
// CMeasurementTableView: the table pane of the analysis views: a plain child
// window that drives its measurement table painter - layout on the first
// update and on every resize, painting, the row scroll bar, the column
// scroll bar of a table wider than the pane (a scroll-bar control along the
// pane's bottom, shown only then), the column
// border drags, the row selection, the column moves and the fitting of a
// column by a double click on its border, the extent for the multi-pane view's layout, and the table
// as text on the clipboard (CF_TEXT) and in ".txt" files. The derived panes
// fill the painter's columns from their data.
//
// Ownership: the pane owns its painter (null until a table has been built)
// and replaces it whole when it builds anew; the pane window belongs to its
// multi-pane view. Threads: the user-interface thread only.
#include <memory>
#include <string>

#include "dataserver/views/analysis/MeasurementTablePainter.h"
#include "dataserver/views/base/RecordingView.h"

class CMeasurementTableView : public CRecordingView {
  DECLARE_DYNAMIC(CMeasurementTableView)
 public:
  CMeasurementTableView();
  ~CMeasurementTableView() override;

  CMeasurementTablePainter* GetPainter() const { return m_painter.get(); }
  // Takes the painter (null: none) and shows it.
  void SetPainter(std::unique_ptr<CMeasurementTablePainter> painter);
  // The painter laid out to the table's area and the scroll bars set from it.
  BOOL LayoutAndUpdateScrollBar(BOOL redraw);
  // The client area less the column scroll bar while it is shown.
  RECT TableArea() const;
  // The column scroll bar; null until a table was wider than its pane.
  HWND GetColumnScrollBar() const { return m_columnBar; }
  // A column scroll bar's line step (pixels).
  static constexpr int kColumnLineStep = 10;

  // The rectangle emptied, then the painter's extent; FALSE without painter.
  BOOL GetTableExtent(RECT* rect) const;
  // The table as text with its terminating zero on the clipboard (CF_TEXT);
  // 3357 when the block cannot be made or the clipboard refuses it.
  BOOL CopyTable();
  // The table asked a ".txt" path for and written there atomically, the
  // text followed by one zero byte; a failed write keeps the old file.
  BOOL SaveTable();
  // Writes the table to a path the caller chose (the save without its dialog).
  BOOL SaveTableTo(const char* path);

  void OnDraw(CDC* dc) override;

  // What a rebuild keeps of the old table: its scroll range and first shown row.
  struct ScrollState {
    bool had = false;
    int first = 0, end = 0, top = 0;
  };
  ScrollState GetScrollState() const;
  // The new table laid out to the client area, its first shown row restored
  // when the scroll range is the old one.
  void LayoutKeepingTopRow(const ScrollState& old);
  // The column added to the painter, or axis and series deleted (FALSE).
  static BOOL AddColumnOrDelete(CMeasurementTablePainter* painter, CDiagramAxis* axis, CDiagramSeries* series,
                                BOOL silent);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnVerticalScroll(int code, int thumb);
  void OnHorizontalScroll(int code, int thumb);
  // The vertical scroll bar's position after a WM_VSCROLL code, held to its
  // range; FALSE for codes that do not scroll.
  BOOL NextScrollPosition(int code, int thumb, int* position) const;
  void PaintTable(HDC dc);
  // The painter's text (with its zero) taken between BeginUpdate and EndUpdate.
  bool TableTextUnderUpdate(std::string* out);

  std::unique_ptr<CMeasurementTablePainter> m_painter;

 private:
  // Shows or hides the column scroll bar for the painter laid out to the
  // whole client area, then lays it out to what is left of it.
  void UpdateColumnScrollBar(const RECT& client, BOOL redraw);
  // The column scroll bar shown or hidden and set after the user changed
  // the columns' widths.
  void ColumnWidthsChanged();
  // The column scroll bar's range, page and position from the painter.
  void SyncColumnScrollBar(BOOL redraw);
  HWND m_columnBar = nullptr;
};
