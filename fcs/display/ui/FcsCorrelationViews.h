#pragma once
// The two main displays of an FCS document, each a fixed tree of panes.
// The correlation view (kind 2): count rate and correlation curve on the
// left, count-rate and pulse distance histograms on the right, all above
// the result table; the correlation bar's four switches show and hide the
// diagrams, and the pane weights are kept in the profile ("Ratio..." keys
// of "FcsDiagramFlags"). The fit view (kind 3): fit curve and deviation
// beside the fit parameters, above the fit table, with fixed weights.
// The coincidence view (kind 4): the coincidence diagram above the result
// table, fixed weights.
//
// Owner: their frame. Threads: the main thread.
#include "fcs/display/ui/FcsMultiPaneView.h"

class CFcsTableView;

class CFcsCorrelationView : public CFcsMultiPaneView {
  DECLARE_DYNCREATE(CFcsCorrelationView)
 public:
  // The profile keys of the eight weights, in the order they are written.
  static constexpr const char* kWeightKeys[8] = {"Ratio10",  "Ratio11",  "Ratio200", "Ratio201",
                                                 "Ratio000", "Ratio001", "Ratio010", "Ratio011"};

  CFcsCorrelationView() { SetKind(kFcsViewCorrelation); }
  void OnEnterDisplayMode() override;
  void OnLeaveDisplayMode() override;
  void OnDisplayModeActivated() override;
  void OnInitialUpdate() override;
  BOOL GetPreferredSize(RECT& size) override;
  // New results reach every pane; the table is rebuilt on a refresh.
  void UpdateDisplayMode() override;

  BOOL CreatePanes() override;
  // The diagrams the correlation bar's switches choose, the table always.
  BOOL ApplyPaneVisibility() override;
  // Writes the eight weights to the profile.
  void OnPaneLayoutChanged() override;
  virtual void OnPaneSwitch() { ApplyPaneVisibility(); }
  // The bar's four switches set (0 without the bar) or read, then applied.
  int SetCorrelationDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram,
                             BOOL pulseDistanceHistogram) override;
  int GetCorrelationDiagrams(BOOL* countRate, BOOL* correlation, BOOL* countRateHistogram,
                             BOOL* pulseDistanceHistogram) const override;

  // The result table pane (1); null before the panes are made.
  CFcsTableView* GetTablePane() const;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CFcsFitView : public CFcsMultiPaneView {
  DECLARE_DYNCREATE(CFcsFitView)
 public:
  CFcsFitView() { SetKind(kFcsViewFit); }
  void OnEnterDisplayMode() override;
  void OnDisplayModeActivated() override;
  // The diagrams' size beside the fit parameters' fixed width.
  BOOL GetPreferredSize(RECT& size) override;
  BOOL CreatePanes() override;
  // All four panes, when the document has a correlation bar.
  BOOL ApplyPaneVisibility() override;

 private:
  LONG m_parametersWidth = 0;
};

class CFcsCoincidenceView : public CFcsMultiPaneView {
  DECLARE_DYNCREATE(CFcsCoincidenceView)
 public:
  CFcsCoincidenceView() { SetKind(kFcsViewCoincidence); }
  void OnEnterDisplayMode() override;
  void OnDisplayModeActivated() override;
  BOOL GetPreferredSize(RECT& size) override;
  BOOL CreatePanes() override;
  // Both panes, when the document has a correlation bar.
  BOOL ApplyPaneVisibility() override;
};
