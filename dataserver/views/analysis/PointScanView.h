#pragma once
// CPointScanView: the point-scan display mode: the intensities of a point
// scan over time in diagram panes - all channels in one, or one per
// channel - and, on request, a table of times and intensities below them.
// While the scan runs the view follows it: the scan's thread hands the
// received time points over (CPointScanFollower) and the window thread
// rebuilds once per posted 2501.
//
// Pane tree: root 2 rows; row 0 one row per diagram pane, row 1 the table.
//
// Ownership: the view owns its pane tree; the panes are its children.
// Threads: the user-interface thread, except OnScanProgress.
#include <vector>

#include "dataserver/views/analysis/PointScanDiagramView.h"
#include "dataserver/views/analysis/PointScanFollower.h"
#include "dataserver/views/base/MultiPaneRecordingView.h"

class CPointScanDialogBar;
class CPointScanTableView;

class CPointScanView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CPointScanView)
 public:
  static constexpr UINT kCmdFillLevelChanged = 2501;

  CPointScanView();
  ~CPointScanView() override;

  CPointScanDialogBar* Bar() const;
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  // The channel count in per-channel mode (with a bar), else 1.
  int GetDiagramCount() const;
  int GetPaneCount() const { return static_cast<int>(m_diagrams.size()); }
  BOOL CreatePanes(int count);
  BOOL UpdatePaneVisibility();
  void SetFillLevel(int lines);
  int GetFillLevel() const { return m_fillLevel; }
  CPointScanDiagramView* GetDiagramPane(int index) const;
  CPointScanTableView* GetTablePane() const { return m_table; }
  void RebuildDiagrams();
  void RebuildTable();
  // From any diagram: every diagram and the table follow.
  void ResetDiagramZoom();
  void SetDiagramRange(double start, double end);
  void SelectTimeRange(double minimum, double maximum);

  void OnInitialUpdate() override;
  void OnScanProgress(IBackgroundJob* job) override;
  void ResetModeAndDisplay() override;
  // The recording grew or shrank: every time point it holds is shown.
  void OnRecordingSizeChanged() override;
  // The bar's time-range field in milliseconds, then diagrams and table anew.
  void RefreshControls() override;
  // The display was redrawn: the mode's buttons and bars, then the panes
  // as the bar's diagram mode asks.
  void OnDisplayRefreshed() override;
  // The panes' preferred sizes stacked (diagrams, gaps, the table); the
  // rows take weights by them. FALSE when a pane cannot tell.
  BOOL GetContentSize(RECT* rect);
  BOOL CopyToClipboard() override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The shown diagrams in row order, item n in the n-th of equal strips.
  BOOL CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command);
  PointScanDiagramSettings Settings() const;
  std::vector<CRecordingView*> ShownDiagrams() const;
  void MovePanes();
  void OnDiagramModeChanged();
  void OnChannelsChanged();
  void ApplyAbscissaMode();
  void UpdateTableButtons();

  std::vector<CPointScanDiagramView*> m_diagrams;
  CPointScanTableView* m_table = nullptr;
  int m_fillLevel = 0;
  CPointScanFollower m_follower;
  COLORREF m_background = RGB(255, 255, 255);
};
