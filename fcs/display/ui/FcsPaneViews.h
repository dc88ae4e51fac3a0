#pragma once
// The pane views of the FCS document windows, as the views of each display
// kind build on them: the correlation, fit and coincidence views and the
// diagrams, tables and parameter panes inside them. Each pane is a view of
// its parent's kind; the table view keeps a check box per row.
//
// Owner: their frame. Threads: the main thread.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/ui/CheckBoxColumn.h"
#include "fcs/display/ui/FcsCoincidenceImage.h"
#include "fcs/display/ui/FcsView.h"

class CFcsResultTable;
class CReportTable;
class IFcsData;

class CFcsTableView;

// Shown: the display and correlation bars, the table bar while "Columns"
// is down, no print bar; at least 400 x 300 and the bars' height. The
// lower half of the view is the result table, filled as results come.
class CFcsCorrelationView : public CFcsView {
  DECLARE_DYNCREATE(CFcsCorrelationView)
 public:
  CFcsCorrelationView() { SetKind(kFcsViewCorrelation); }
  void OnEnterDisplayMode() override;
  void OnLeaveDisplayMode() override;
  BOOL GetPreferredSize(RECT& size) override;
  void OnInitialUpdate() override;
  int OnMeasureProgress(IFcsJobStatus* job) override;
  void UpdateDisplayMode() override;
  // The result table pane (diagram panes do not make one); null before the
  // initial update.
  CFcsTableView* GetTablePane() const { return m_table; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceTable();
  CFcsTableView* m_table = nullptr;  // a child window
};

// Shown: the display bar and the table bar while "Columns" is down.
class CFcsFitView : public CFcsView {
  DECLARE_DYNCREATE(CFcsFitView)
 public:
  CFcsFitView() { SetKind(kFcsViewFit); }
  void OnEnterDisplayMode() override;
  BOOL GetPreferredSize(RECT& size) override;
};

class CFcsCoincidenceView : public CFcsView {
  DECLARE_DYNCREATE(CFcsCoincidenceView)
 public:
  CFcsCoincidenceView() { SetKind(kFcsViewCoincidence); }
};

// A diagram of a correlation view: 0 count rate, 1 correlation curve,
// 2 count-rate histogram, 3 pulse-density histogram.
class CFcsDiagramPaneView : public CFcsCorrelationView {
  DECLARE_DYNCREATE(CFcsDiagramPaneView)
 public:
  void SetConfiguration(int configuration) { m_configuration = configuration < 0 || configuration > 3 ? 0 : configuration; }
  // A pane: no table of its own.
  void OnInitialUpdate() override { CFcsView::OnInitialUpdate(); }
  int GetConfiguration() const { return m_configuration; }

 private:
  int m_configuration = 0;
};

// The table of results: the window set's result table, sized to the
// document's results with its headings, and showing the columns, colours
// and row options the table bar chooses. The view paints it, scrolls it
// and passes the mouse on; a column change the table accepts is kept in
// the profile. Each row also has a check box: a click on a box toggles it
// and sends the row's command (1569) to the parent window.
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
  // A row is shown unless "HideUnusedRows" is on and its entry excluded.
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

  // New results: the rows are formatted again, or the table is rebuilt
  // when their number changed.
  int OnMeasureProgress(IFcsJobStatus* job) override;
  void UpdateDisplayMode() override;
  void OnDraw(CDC* dc) override;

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
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Scroll(int code, int position);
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
  // 1385, 1386, 1384, 1460 and 1503 from the table bar; FALSE for others.
  BOOL OnTableBarCommand(UINT command);
  CCheckBoxColumn m_boxes;
  BOOL m_addMode = FALSE;         // Shift+F8: Enter and Space toggle single rows
  int m_anchor = -1;              // where a Shift selection started
  BOOL m_multiSelection = TRUE;
};

class CFcsFitTableView : public CFcsTableView {
  DECLARE_DYNCREATE(CFcsFitTableView)
};
// The coincidence diagram: the frequency image of the two channels' count
// rates (CFcsCoincidenceImage) stretched into a square with its axes and a
// colour legend beside it.
class CFcsCoincidenceDiagramView : public CFcsCoincidenceView {
  DECLARE_DYNCREATE(CFcsCoincidenceDiagramView)
 public:
  static constexpr UINT kBuildCommand = 1387;
  ~CFcsCoincidenceDiagramView() override;
  // From the document's data; FALSE leaves the view without an image.
  BOOL BuildImage(IFcsData& data, int g, int repeat);
  BOOL IsReady() const { return m_bitmap != nullptr && m_image.IsReady() && m_axes[0] && m_axes[1]; }
  // The axis of the first (0) or second (1) channel's rates, or null.
  CDiagramAxis* GetAxis(int axis) const { return axis == 0 || axis == 1 ? m_axes[axis].get() : nullptr; }
  const CFcsCoincidenceImage& Image() const { return m_image; }
  HBITMAP GetBitmap() const { return m_bitmap; }
  // Diagram, axes and legend in the rectangle (a negative scale: screen
  // fonts at scale 1); FALSE leaves the rectangle white.
  BOOL Draw(HDC dc, const RECT& target, double scale);
  // The square the image is stretched into by the last Draw.
  const RECT& GetImageRect() const { return m_square; }
  static RECT PreferredRect() { return RECT{0, 0, 240, 180}; }
  // The window's drawing: Draw into the client area with screen fonts.
  void OnDraw(CDC* dc) override;

 private:
  void FreeBitmap();
  CFcsCoincidenceImage m_image;
  HBITMAP m_bitmap = nullptr;
  std::unique_ptr<CDiagramAxis> m_axes[2];  // counts per second, shown in kHz
  RECT m_square{};
};
