#pragma once
// CMeanOfRoiView: the mean-of-regions display mode. For every channel and
// region of the recording's region overlay the calculation job measures
// one value per time point (the mean intensity inside the region, or the
// area whose values lie between the channel's thresholds); the view shows
// them as curves over time (all in one diagram, one per channel or one per
// region), as a table, and on the image with its regions.
//
// Pane tree: root 2 rows; row 0 two columns (0,0 the stack of diagram
// panes, 0,1 the image pane); row 1 the table pane.
//
// Ownership: the view owns its job (released with the view) and its pane
// tree; the pane windows are its children. Threads: the user-interface
// thread; the job measures on its own thread and posts command 2605 when
// its results are ready.
#include <vector>

#include "dataserver/views/base/MultiPaneRecordingView.h"

class CChannelColorTable;
class CImageDisplay;
class CMeanOfRoiDialogBar;
class CMeanOfRoiDiagramView;
class CMeanOfRoiJob;
class CMeanOfRoiTableView;
class CMeanOfRoiViewXY;
class CSliceDialogBar;
class CVectorOverlay;

class CMeanOfRoiView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CMeanOfRoiView)
 public:
  enum Grouping { kAllInOne = 0, kPerChannel = 1, kPerRoi = 2 };
  static constexpr UINT kCmdRecalculate = 3011, kCmdZRangeChanged = 4460, kCmdResultReady = 2605;

  CMeanOfRoiView();
  ~CMeanOfRoiView() override;

  // ---- what the panes read ----
  CMeanOfRoiDialogBar* Bar() const;
  CSliceDialogBar* Slice() const;
  CImageDataStore* Store() const;
  CImageDisplay* Display() const;
  CVectorOverlay* Overlay() const;
  CMeanOfRoiJob* GetJob() const { return m_job; }
  int GetGrouping() const;
  BOOL UsesSymbols() const;
  BOOL IsArea() const;
  int GetChannelCount() const;
  int GetRegionCount() const;
  // A channel takes part when its colour is not black; a region when enabled.
  BOOL ChannelTakesPart(int channel) const;
  BOOL RegionEnabled(int region) const;
  std::vector<int> TakingChannels() const;
  std::vector<int> EnabledRegions() const;
  COLORREF GetChannelColor(int channel) const;
  BOOL GetChannelName(int channel, CSafeString* name) const;
  // The background of the diagrams (white unless set).
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  int GetTimePosition() const { return m_time; }
  int GetPlanePosition() const { return m_plane; }

  // ---- panes ----
  int GetDiagramPaneCount() const;
  int GetShownDiagramCount() const;
  BOOL CreatePanes(int n);
  BOOL UpdatePaneVisibility();
  void UpdateTableButtons();
  void RebuildTable();
  CMeanOfRoiTableView* GetTablePane() const;
  CMeanOfRoiDiagramView* GetDiagramPane(int j) const;
  CMeanOfRoiViewXY* GetImagePane() const;
  int GetDiagramCount() const { return static_cast<int>(m_diagrams.size()); }
  CRecordingView* GetImagePaneView() override;
  // Called by a diagram pane.
  void RedrawOtherDiagrams(int j);
  void ResetDiagramZoom();
  void ZoomDiagrams(double from, double to);

  // ---- calculation flows ----
  // recomputeAll: everything measured anew; recreate: the panes made anew
  // even when their number stays. FALSE when nothing was started or shown.
  BOOL Calculate(BOOL recomputeAll, BOOL recreate, BOOL evenHidden);
  void OnCalculationDone();
  void OnSliderMoved(int plane, int time);

  // ---- the view base's operations ----
  void UpdateControlBarButtons() override;
  void HideModeBars() override;
  // A redraw of the display stops a running calculation.
  void OnDisplayRefreshed() override;
  // Measures every region anew: the recording's data may be new.
  void ResetModeAndDisplay() override;
  // The channels changed: the display reset and the view redrawn.
  BOOL UpdateChannelControls() override;
  void OnSlicePositions(int plane, int time, int lambda) override;
  void OnInitialUpdate() override;
  // Items: 0 the image pane, i >= 1 the i-th visible diagram pane; wide
  // pages put the image at the right, tall pages stack every item.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // The image and diagram panes (not the table) fitted into the rectangle.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The image and diagram panes as a metafile picture (CF_METAFILEPICT),
  // then the view's own format; 3357 on any failure.
  BOOL CopyToClipboard() override;
  // The size the panes want, with the pane weights set from it.
  BOOL GetContentSize(RECT* rect);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command);
  void MovePanes();
  void RebuildDiagrams();
  void SetRegionPlanes(UINT command);
  CRecordingView* PrintPane(int item) const;
  std::vector<CRecordingView*> DrawnPanes() const;

  int m_diagramCount = 0;
  CMeanOfRoiTableView* m_table = nullptr;
  CMeanOfRoiViewXY* m_image = nullptr;
  std::vector<CMeanOfRoiDiagramView*> m_diagrams;
  CMeanOfRoiJob* m_job = nullptr;
  int m_plane = 0, m_time = 0;
  COLORREF m_background = RGB(255, 255, 255);
};
