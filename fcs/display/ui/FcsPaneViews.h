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
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsView.h"

class CFcsResultTable;
class CReportTable;
class IFcsData;

class CFcsTableView;

// A diagram of a correlation view: 0 count rate, 1 correlation curve,
// 2 count-rate histogram, 3 pulse-density histogram.
class CFcsDiagramPaneView : public CFcsView {
  DECLARE_DYNCREATE(CFcsDiagramPaneView)
 public:
  CFcsDiagramPaneView() { SetKind(kFcsViewCorrelation); }
  void SetConfiguration(int configuration) { m_configuration = configuration < 0 || configuration > 3 ? 0 : configuration; }
  // A pane: no table of its own.
  void OnInitialUpdate() override { CFcsView::OnInitialUpdate(); }
  int GetConfiguration() const { return m_configuration; }

 private:
  int m_configuration = 0;
};
