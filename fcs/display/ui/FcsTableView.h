#pragma once
// The result table panes of the FCS document windows: the correlation
// view's (several rows may be selected) and the fit view's (one at a time).
//
// Owner: their parent view (framework-deleted windows). Threads: the main
// thread; UpdateLayout may be called on any.
#include <string>

#include "fcs/display/ui/CheckBoxColumn.h"
#include "fcs/display/ui/FcsView.h"

class CFcsResultTable;
class CReportTable;

// The table of results: the window set's result table, sized to the
// document's results with its headings, and showing the columns, colours
// and row options the table bar chooses. The view paints it, scrolls it
// with its own bars (each shown only while the table needs it) and passes
// the mouse on; a column change the table accepts is kept in the profile.
// Each row also has a check box: a click on a box toggles it and sends the
// row's command (1569) to the parent window. While a measurement runs the
// selection follows the entries being measured.
class CFcsTableView : public CFcsView {
  DECLARE_DYNCREATE(CFcsTableView)
 public:
  static constexpr UINT kCheckBoxCommand = CCheckBoxColumn::kCommand;
  // One automatic box per row on the page, left of the table; a box is
  // ticked while its entry is not excluded.
  void UpdateCheckBoxes();
  void SyncCheckBoxes();
  // The entries whose box differs from them change their excluded flag.
  void CheckBoxClicked();
  const CCheckBoxColumn& GetCheckBoxes() const { return m_boxes; }
  // A row is shown while its entry's measurement has started, unless
  // "HideUnusedRows" is on and the entry is excluded.
  BOOL ApplyRowVisibility();
  // From the table bar: its columns (the outlier column always hidden),
  // and its colours.
  BOOL ApplyColumnVisibility();
  // The entry's row shown or hidden and formatted again; the table is
  // rebuilt when the entry has no row.
  static constexpr UINT kUpdateCurrentRowCommand = 1456;
  void UpdateRow(int record, int repetition);
  void ApplyTableColors();

  CFcsResultTable* GetTable() const;
  // Sizes the table (rows, 25) and applies the table bar; FALSE without a
  // table or when sizing fails.
  BOOL RebuildTable();
  // The table's tab text (for the clipboard and files) and its report table.
  BOOL GetTableText(CSafeString& text);
  BOOL ExportTable(CReportTable& table, BOOL currentOnly, BOOL selectedOnly);
  // The name of the document's first measurement, CR LF, the tab text.
  BOOL GetNamedTableText(std::string& text);
  // Commands 1377 and 1378: the named text onto the clipboard, or into a
  // text file the save dialog chooses (proposed: the name and ".txt").
  static constexpr UINT kCopyTableCommand = 1377;
  // Posted to the parent after the current entry changed: the neighbouring
  // panes follow.
  static constexpr UINT kEntryChangedCommand = 1387;
  static constexpr UINT kSaveTableCommand = 1378;
  BOOL CopyTableText();
  void SaveTableText();

  // New results: the rows are formatted again (the table rebuilt when
  // their number changed), each entry the job announced is updated; while
  // the job runs only the entries it measures now are selected, the last
  // of them current, and 1387 goes to the parent.
  int OnMeasureProgress(IFcsJobStatus* job) override;
  // After a switch to the view: the rows again, the data's current entry's
  // row current (without multi-selection nothing stays selected).
  void RefreshView();
  // The view shown again (a job ended): the rows again, 1387 to the parent.
  void ReactivateView();
  // A new measurement in the correlation view.
  void RestartView();
  void OnInitialUpdate() override;
  void OnDisplayModeActivated() override { RefreshView(); }
  void RefreshDisplay() override;
  void UpdateDisplayMode() override { RestartView(); }
  void OnDraw(CDC* dc) override;

  // The table's rectangle right of the check-box strip, the scroll bars it
  // needs and their ranges, the left offset and first row kept in range.
  // Called on another thread it posts 1570 to the parent (which routes it
  // back) and returns.
  static constexpr UINT kLayoutCommand = 1570;
  void UpdateLayout();
  BOOL IsHorizontalBarShown() const { return m_horizontalBar; }
  BOOL IsVerticalBarShown() const { return m_verticalBar; }
  void SetMultiSelection(BOOL multiSelection) { m_multiSelection = multiSelection; }
  BOOL IsMultiSelection() const { return m_multiSelection; }

  // Selection: the data keeps each entry's selected flag, the table the
  // current row. A negative row means all rows; a negative other row only
  // the row itself.
  void DeselectRows(int row);
  void SelectRange(int row, int otherRow);
  // The table limits the row; its entry becomes the data's current entry.
  void SetCurrentRow(int row);
  int GetAnchorRow() const { return m_anchor; }
  BOOL IsAddMode() const { return m_addMode; }

 protected:
  // The display bar's "Copy Table" and "Save Table" reach the pane through
  // its view's command routing, as they do sent to its window.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Scroll(int code, int position);
  void ScrollHorizontally(int code, int position);
  void OnSize(int cx, int cy);
  // The cursor over a column border or while a column is dragged.
  BOOL SetTableCursor(int x, int y);
  void BeginNavigation();
  void EndNavigation();
  // FALSE: the key is left to the default handling.
  BOOL OnViewKeyDown(UINT key);
  void PostEntryChanged();
  // A press in the client area: the current row and the selection.
  void OnPress(int x, int y, BOOL shift, BOOL ctrl);
  int BoxesOnPage() const;
  // The client area right of the check box strip (one row height wide).
  RECT TableArea() const;
  // The display position of a data row, -1 while the row is hidden.
  int DisplayRowOf(int dataRow) const;
  BOOL IsRowEntryShown(int record, int repetition, BOOL hideUnused) const;
  // 1385, 1386, 1384, 1460 and 1503 from the table bar; FALSE for others.
  BOOL OnTableBarCommand(UINT command);
  CCheckBoxColumn m_boxes;
  BOOL m_addMode = FALSE;         // Shift+F8: Enter and Space toggle single rows
  int m_anchor = -1;              // where a Shift selection started
  BOOL m_multiSelection = TRUE;
  BOOL m_horizontalBar = FALSE, m_verticalBar = FALSE;
  BOOL m_resizing = FALSE;  // WM_SIZE of the bars' own showing
  RECT m_fullArea{};        // the client area with the shown bars
};

// The fit view's table: one row selected at a time.
class CFcsFitTableView : public CFcsTableView {
  DECLARE_DYNCREATE(CFcsFitTableView)
 public:
  CFcsFitTableView() { SetMultiSelection(FALSE); }
};
