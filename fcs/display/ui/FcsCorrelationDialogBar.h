#pragma once
// CFcsCorrelationDialogBar: the "Correlation" bar of an FCS document
// window: which of the four diagrams the correlation view shows (toggles
// kept in the profile section "FcsCorrelation") and the seven legend items
// (check boxes; a click on any writes all seven keys).
//
// Owner: the document's view manager. Threads: the main thread.
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "fcs/display/ui/FcsDialogBarWithPipes.h"

enum FcsCorrelationDiagram { kFcsCountRateDiagram, kFcsCorrelationCurve, kFcsCountRateHistogram, kFcsPulseHistogram };
enum FcsLegendItem {
  kFcsLegendNumber,
  kFcsLegendCarrier,
  kFcsLegendChamber,
  kFcsLegendKinetics,
  kFcsLegendChannel,
  kFcsLegendCutInfo,
  kFcsLegendMarkers,
  kFcsLegendCount
};

class CFcsCorrelationDialogBar : public CFcsDialogBarWithPipes {
  DECLARE_DYNCREATE(CFcsCorrelationDialogBar)
 public:
  BOOL InitBar() override;
  BOOL CreateBar(CWnd* parentFrame, DWORD style, UINT id) override;
  void CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  BOOL IsDiagramShown(int diagram) const;
  BOOL ShowDiagram(int diagram, BOOL show);
  BOOL GetDiagramShown(int diagram, BOOL* shown) const;
  BOOL IsLegendShown(int item) const { return item >= 0 && item < kFcsLegendCount && m_legend[item]; }
  CKqvToolbarControl& Toolbar() { return m_toolbar; }
  HWND GetLegendBox(int item) const { return item >= 0 && item < kFcsLegendCount ? m_boxes[item] : nullptr; }

 private:
  CKqvToolbarControl m_toolbar;
  BOOL m_legend[kFcsLegendCount] = {};
  HWND m_boxes[kFcsLegendCount] = {};
};
