#pragma once
// CMeanOfLineView: the mean-of-line display mode. A line scan is shown as
// its time image (samples along the line against time points); a rectangle
// on it, kept equal to the mode bar's four range fields, selects samples
// and time points, and the calculation job gives per channel and time point
// the mean of the samples inside the channel's threshold window, or the
// length of the line they cover. The curves are drawn against time (all in
// one diagram or one per channel) and listed in a table.
//
// Pane tree: root 2 rows; row 0 two columns (0,0 the stack of diagram
// panes, 0,1 the time image); row 1 the table.
//
// Ownership: the view owns its job (detached and let go with the view) and
// its pane tree; the pane windows are its children. Threads: the
// user-interface thread; the job measures on its own thread and posts
// command 2229 when its result is ready.
#include <vector>

#include "dataserver/views/base/MultiPaneRecordingView.h"

class CImageDisplay;
class CMeanOfLineDialogBar;
class CMeanOfLineDiagramView;
class CMeanOfLineJob;
class CMeanOfLineTableView;
class CMeanOfLineViewXT;
class CVectorOverlay;

class CMeanOfLineView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CMeanOfLineView)
 public:
  static constexpr UINT kCmdSelectionChanged = 3010, kCmdResultReady = 2229;

  CMeanOfLineView();
  ~CMeanOfLineView() override;

  // ---- what the panes read ----
  CMeanOfLineDialogBar* Bar() const;
  CImageDataStore* Store() const;
  CImageDisplay* Display() const;
  CVectorOverlay* Overlay() const;
  CMeanOfLineJob* GetJob() const { return m_job; }
  BOOL IsLengthMode() const;
  BOOL IsPerChannel() const;
  BOOL UsesSymbols() const;
  int GetChannelCount() const;
  // A channel is switched on when its colour is not black.
  BOOL IsChannelOn(int channel) const;
  std::vector<int> ChannelsOn() const;
  COLORREF GetChannelColor(int channel) const;
  BOOL GetChannelName(int channel, CSafeString* name) const;
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }

  // ---- panes ----
  int GetDiagramCount() const;
  int GetDiagramPaneCount() const { return static_cast<int>(m_diagrams.size()); }
  BOOL CreatePanes(int diagramCount);
  BOOL UpdatePanes();
  void UpdateTableButtons();
  CMeanOfLineDiagramView* GetDiagramPane(int i) const;
  CMeanOfLineViewXT* GetImagePane() const { return m_image; }
  CMeanOfLineTableView* GetTablePane() const { return m_table; }
  CRecordingView* GetImagePaneView() override;

  // ---- flows ----
  void StartJob(BOOL force);
  void RecomputeAll();
  void OnOptionsChanged();
  // force: measured anew even when the rectangle stays (new display values).
  void OnSelectionChanged(BOOL force = FALSE);
  void OnRangeChanged();
  void OnResultsReady();
  void OnChannelsChanged();
  void OnThresholdsChanged();
  void RefreshTable();
  void ResetDiagramZoom();
  void SetDiagramTimeRange(double xMin, double xMax, double yMin, double yMax);

  // ---- the view base's operations ----
  void ResetModeAndDisplay() override;
  // The channels changed: the display reset and the view redrawn.
  BOOL UpdateChannelControls() override;
  void HideModeBars() override;
  // A redraw of the display stops a running calculation.
  void OnDisplayRefreshed() override;
  void OnInitialUpdate() override;
  // Items: the image pane when shown, then each shown diagram pane.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CopyToClipboard() override;
  // The panes' preferred sizes stacked (StackedPanesSize.h); a time image
  // more than twice as high as wide is first zoomed down to that.
  BOOL GetContentSize(RECT* rect);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command);
  void MovePanes();
  void RefreshDiagrams();
  void AfterRecompute(BOOL movePanes);
  void ShrinkTallTimeImage();
  std::vector<CRecordingView*> DrawnPanes() const;
  CRecordingView* PrintPane(int item) const;

  int m_diagramCount = 0;
  CMeanOfLineTableView* m_table = nullptr;
  CMeanOfLineViewXT* m_image = nullptr;
  std::vector<CMeanOfLineDiagramView*> m_diagrams;
  CMeanOfLineJob* m_job = nullptr;
  COLORREF m_background = RGB(255, 255, 255);
  // The selection rectangle, the view's own: the recording's overlay stays as it is.
  CVectorOverlay* m_selection = nullptr;
};
