#pragma once
// CFcsFitDiagramView: the upper pane of the fit view. It shows the current
// entry's correlation curve (x and y curve 0) and the model of the entry's
// design fit over its design range (curve 1, green), and its two markers
// are that range: dragging one stores the design start and end channel
// and tells every view of the document (1475). Every rebuild starts
// unzoomed; there is no legend strip. The linked pane (the fit deviation
// pane) is refreshed with it.
//
// Owner: the fit view (framework-deleted window). Threads: the main thread.
#include "fcs/display/views/FcsCorrelationDiagramViews.h"

class CFcsFitDiagramView : public CFcsCorrelationDiagramView {
  DECLARE_DYNCREATE(CFcsFitDiagramView)
 public:
  enum : UINT { kCmdFitRangeChanged = 1475, kCmdDesignFitRecomputed = 1455 };

  CFcsFitDiagramView();
  BOOL RebuildDiagram(BOOL silent) override;
  BOOL HasLegend() override { return FALSE; }
  void UpdateMarkers() override;
  void RefreshDiagram() override;

  // Not owned; null by default.
  void SetLinkedView(CFcsDiagramView* view) { m_linked = view; }
  CFcsDiagramView* GetLinkedView() const { return m_linked; }
  // The fit view gives its deviation pane this way.
  void SetCompanionPane(CFcsView* pane) override { m_linked = dynamic_cast<CFcsDiagramView*>(pane); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Normalisation on and its markers lettered: the markers are the
  // normalisation channels, not the design range.
  BOOL NormalizationMarkersShown() const;
  // After a press or a drag: the markers become the design range.
  void TakeDesignRangeFromMarkers();
  CFcsDiagramView* m_linked = nullptr;
};
