#pragma once
// CScanMeanOfRoiView: the display mode of recordings whose scan measured
// regions directly (image kind 7): per channel and time point one mean per
// scanned region, the means of each region in a plane of their own. The
// means are drawn against time (all in one diagram, one per channel or one
// per region) and listed in a table; the image the regions were drawn on is
// shown beside the diagrams with the regions. The panes read the means
// themselves for the time points shown, so while the scan runs the view
// only moves that count: the scan's thread hands the count over and posts
// 2672, at most once until the window thread has taken it.
//
// The window holds the means and the image in its main store and its
// second store, either way round; MeanData and ReferenceImage tell them
// apart by the kind.
//
// Pane tree: root 2 rows; row 0 two columns (0,0 the stack of diagram
// panes, 0,1 the image); row 1 the table.
//
// Ownership: the view owns its pane tree; the pane windows are its
// children. Threads: the user-interface thread, except OnScanProgress.
#include <vector>

#include "dataserver/views/analysis/PointScanFollower.h"
#include "dataserver/views/analysis/ScanMeanOfRoiRegions.h"
#include "dataserver/views/base/MultiPaneRecordingView.h"

class CImageDataStore;
class COleRecording;
class CScanMeanOfRoiDialogBar;
class CScanMeanOfRoiDiagramView;
class CScanMeanOfRoiTableView;
class CScanMeanOfRoiViewXY;
class CVectorOverlay;

class CScanMeanOfRoiView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CScanMeanOfRoiView)
 public:
  enum Arrangement { kAllInOne = 0, kPerChannel = 1, kPerRoi = 2 };
  static constexpr UINT kCmdLiveRefresh = 2672;

  CScanMeanOfRoiView();
  ~CScanMeanOfRoiView() override;

  // The region means (kind 7) and the image the regions were drawn on, of
  // the window's main and second store; null when there is none.
  static CImageDataStore* MeanDataOf(CImageDataStore* main, CImageDataStore* second);
  static CImageDataStore* ReferenceImageOf(CImageDataStore* main, CImageDataStore* second);
  CImageDataStore* MeanData() const;
  CImageDataStore* ReferenceImage() const;
  // The means of `channel` in `plane` for the first n time points (fewer
  // when the data has fewer); FALSE (3311, silent when asked) unless the
  // data holds floats.
  static BOOL ReadMeans(CImageDataStore* data, int channel, int plane, int n, std::vector<double>* values,
                        BOOL silent);
  // The view and its panes read the means.
  CImageDataStore* QueryRecording() const override { return MeanData(); }

  // ---- what the panes read ----
  CScanMeanOfRoiDialogBar* Bar() const;
  int GetArrangement() const;
  BOOL UsesSymbols() const;
  // The recording of the means and its region overlay; null without data.
  COleRecording* MeanRecording() const;
  CVectorOverlay* GetRoiOverlay() const;
  ScanMeanOfRoiRegions Regions() const;
  int GetChannelCount() const;
  // A channel is switched on when its colour is not black.
  std::vector<int> ChannelsOn() const;
  COLORREF GetChannelColor(int channel) const;
  BOOL GetChannelName(int channel, CSafeString* name) const;
  // Any switched-on channel of the means was scanned with two bytes per sample.
  BOOL HasWideChannel() const;
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }

  // ---- panes ----
  // 1 in one diagram; the channels per channel; the planes of the means per region.
  int GetDiagramCount() const;
  int GetDiagramPaneCount() const { return static_cast<int>(m_diagrams.size()); }
  BOOL CreatePanes(int diagramCount);
  BOOL UpdatePanes();
  void UpdateTableButtons();
  void ApplyRoiSettings();
  CScanMeanOfRoiDiagramView* GetDiagramPane(int i) const;
  CScanMeanOfRoiViewXY* GetImagePane() const { return m_image; }
  CScanMeanOfRoiTableView* GetTablePane() const { return m_table; }
  CRecordingView* GetImagePaneView() override;

  // ---- flows ----
  void SetTimeCount(int n);
  int GetTimeCount() const { return m_timeCount; }
  void RebuildAllDiagrams();
  void RefreshTable();
  void ResetDiagramZoom();
  // The time axis' full range of every diagram (the scroll bar's).
  void SetDiagramRange(double xMin, double xMax);
  // The visible time range of every diagram (a zoom).
  void SetDiagramTimeRange(double xMin, double xMax, double yMin, double yMax);
  void ApplyAbscissaScaling();
  // Whether a live refresh is posted and not yet handled.
  BOOL IsRefreshPending() const { return m_follower.IsPending(); }

  // ---- the view base's operations ----
  void OnInitialUpdate() override;
  // The zoom the image is first shown with: the reference image's fit to
  // the screen, the least zoom without one.
  int GetFitZoomIndex() const override;
  void OnScanProgress(IBackgroundJob* job) override;
  void ResetModeAndDisplay() override;
  BOOL UpdateChannelControls() override;
  // Every time point the recording holds now, the image and its regions anew.
  void OnRecordingSizeChanged() override;
  // The time-range field in the view's time unit, then diagrams and table.
  void RefreshControls() override;
  // The display was redrawn: the regions, the mode's bars, then the panes
  // as the bar's arrangement asks.
  void OnDisplayRefreshed() override;
  // The diagrams' preferred sizes stacked beside the image's extent over
  // the table; the tree's weights follow them.
  BOOL GetContentSize(RECT* rect);
  BOOL CopyToClipboard() override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Item 0 is the image whenever there is a reference image, shown or not;
  // then the shown diagrams.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command);
  void MovePanes();
  void OnOptionsChanged();
  void OnChannelsChanged(BOOL roiSelection);
  std::vector<CRecordingView*> ShownPanes() const;
  std::vector<CRecordingView*> PrintPanes() const;

  int m_diagramCount = 0;
  CScanMeanOfRoiTableView* m_table = nullptr;
  CScanMeanOfRoiViewXY* m_image = nullptr;
  std::vector<CScanMeanOfRoiDiagramView*> m_diagrams;
  int m_timeCount = 0;
  CPointScanFollower m_follower;
  COLORREF m_background = RGB(255, 255, 255);
};
