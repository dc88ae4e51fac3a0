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
#include "fcs/display/ui/FcsTableView.h"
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
