#pragma once
// CHistogramView: the histogram display mode of an image window (mode 14,
// button 1724). One diagram pane per channel shows the channel's histogram
// of the displayed section (through its lookup table, inside the region or
// ink mask when one is set) and a table pane lists the bin counts; in
// scatter mode a scatter pane shows the two-channel histogram of the source
// channels with its regions or quadrants, and a table the colocalisation
// statistics; the area pane shows the image with the measured pixels.
//
// Pane tree: root 2 rows; row 0 three columns: (0,0) channel count + 1
// rows (the diagrams, then the table), (0,1) the scatter pane, (0,2) the
// area pane; row 1 the colocalisation table.
//
// Ownership: owns its pane tree, the colocalisation job and its last result;
// the panes are its child windows. Threads: the user-interface thread; the
// colocalisation job runs on its own and posts 2605 when done.
#include <memory>
#include <utility>
#include <vector>

#include "dataserver/views/base/MultiPaneRecordingView.h"

class CColocalisationThread;
class CHistogramAreaMeasureView;
class CHistogramDiagramView;
class CHistogramDialogBar;
class CHistogramScatterTableView;
class CHistogramScatterView;
class CHistogramTableView;
class CImageDisplay;
class CRowBuffer;
class CScatterThresholdDialog;
class CSliceDialogBar;
class CVectorOverlay;
struct ColocalisationResult;
struct ColocalisationParameters;

class CHistogramView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CHistogramView)
 public:
  enum Scaling { kScalingAuto = 0, kScalingShared = 1, kScalingFixed = 2 };
  static constexpr UINT kCmdScaling = 2021, kCmdResultReady = 2605, kCmdImageMaskFromScatter = 2679,
                        kCmdScatterMaskFromImage = 2680, kCmdQuadrantMask = 2681, kCmdRemeasured = 2028,
                        kCmdScatterTarget = 4273, kCmdImageTarget = 4274, kCmdThresholdsFromRois = 3,
                        kCmdThresholdsChanged = 4272, kCmdChannelColors = 1471, kCmdSlicePlane = 2729,
                        kCmdSliceTime = 2730, kCmdSliceLambda = 2731, kCmdZxyRatio = 1373,
                        kCmdZxyRatioEdit = 1374, kCmdHistMaskAlias = 4257;
  // Images above this many pixels update their masks after a region edit
  // by a posted command instead of at once.
  static constexpr long long kSynchronousScatterPixels = 0x40000;

  CHistogramView();
  ~CHistogramView() override;

  // A pane's mask update: `command` sent to the view (post FALSE) or posted,
  // one posted at a time (*pending until the view takes it); nothing without a view.
  static void RequestMaskUpdate(HWND view, UINT command, BOOL post, BOOL* pending);

  // ---- what the panes read ----
  CHistogramDialogBar* Bar() const;
  CSliceDialogBar* Slice() const;
  CScatterThresholdDialog* Thresholds() const;
  CImageDataStore* Store() const;
  CImageDisplay* Display() const;
  // The image pane's region overlay (the recording's), created on first use.
  CVectorOverlay* ImageOverlay() const;
  BOOL IsScatterMode() const;
  BOOL IsQuadrantMode() const;
  // A spectral recording shown one channel at a time.
  BOOL ShowsOneChannelAtATime() const;
  // A scan job is being followed: its histograms show the last complete frame.
  BOOL IsFollowingScan() const { return m_followingScan; }
  int GetChannelCount() const { return m_channelCount; }
  int GetSpectralIndex() const;
  int GetStep() const;
  // The panes' background colour.
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  int GetScalingMode() const { return m_scalingMode; }
  double GetScalingMaximum() const { return m_scalingMaximum; }
  int GetDrawingTarget() const { return m_drawingTarget; }
  COLORREF GetPaneColor(int pane) const;
  COLORREF GetChannelColor(int channel) const;
  BOOL GetChannelName(int channel, CSafeString* name) const;
  // The histograms' mask: the ink mask in ink mask mode outside scatter
  // mode, else the region mask; null when empty.
  const CRowBuffer* HistogramMask() const;
  // The channel's histogram of (plane, time) with the bar's step and the mask
  // (silent); a heap block the caller frees.
  BOOL ComputeHistogram(int channel, int plane, int time, DWORD** bins, int* count) const;
  int GetPlanePosition() const { return m_plane; }
  int GetTimePosition() const { return m_time; }
  const ColocalisationResult* GetColocalisationResult() const { return m_result.get(); }
  CColocalisationThread* GetColocalisationJob() const { return m_job; }

  // ---- panes ----
  BOOL CreatePanes(int channelCount);
  BOOL UpdatePanes();
  CHistogramDiagramView* GetDiagramPane(int i) const;
  CHistogramTableView* GetTablePane() const;
  CHistogramScatterView* GetScatterPane() const;
  CHistogramAreaMeasureView* GetAreaMeasurePane() const;
  CHistogramScatterTableView* GetScatterTablePane() const;
  CRecordingView* GetImagePaneView() override;
  void LayoutPanes();

  // ---- computations ----
  // plane or time -1: the slice bar's.
  void RecomputeHistograms(BOOL resetZoom, int plane, int time);
  // Mode, maximum and profile; every diagram rebuilt.
  void SetScaling(int mode, double maximum);
  void OnScaling();
  BOOL UpdateImageMaskFromScatter();
  BOOL UpdateScatterMaskFromImage();
  BOOL UpdateQuadrantMask();
  // Starts the colocalisation job (scatter mode only).
  BOOL UpdateColocalisationResult();
  void OnColocalisationDone();
  BOOL SetThresholdsFromRois();

  // ---- ".col" files ----
  BOOL CollectColocalisationParameters(ColocalisationParameters* out) const;
  // Checked whole, then applied; a refused file (message 4277) changes nothing.
  BOOL ApplyColocalisationParameters(const BYTE* data, size_t size, const char* name);
  BOOL SaveColocalisationParametersTo(const char* path);
  BOOL LoadColocalisationParametersFrom(const char* path);
  void SaveColocalisationParameters();
  void LoadColocalisationParameters();

  // ---- the view base's operations ----
  void OnInitialUpdate() override;
  void ResetModeAndDisplay() override;
  void UpdateControlBarButtons() override;
  void HideModeBars() override;
  // Stops the colocalisation job (waiting for its end) before the recording goes.
  void ReleaseModeResources() override;
  void OnSlicePositions(int plane, int time, int lambda) override;
  void OnScanProgress(IBackgroundJob* job) override;
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The visible panes as one metafile picture (CF_METAFILEPICT); 3357 on failure.
  BOOL CopyToClipboard() override;
  BOOL GetContentSize(RECT* rect);
  // The print text: the area pane's outside scatter mode, the colocalisation
  // table's in scatter mode while the table is shown; FALSE otherwise.
  BOOL GetScanInfoTable(CTextTable* table, int index) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF m_background = RGB(255, 255, 255);
  BOOL OnCommand(UINT command);
  void DestroyPanes();
  void StopJob();
  std::vector<CRecordingView*> DrawnPanes() const;
  // The printable items in order: the visible diagrams, the scatter pane,
  // the area pane (its values too outside scatter mode), the colocalisation
  // table; each as (pane, its part).
  std::vector<std::pair<CRecordingView*, int>> PrintItems() const;
  void ApplyThresholdRanges();
  void ApplySourceColors();
  // 1476 / 1477: the window's colour of the first (0) or second (1) source
  // channel becomes the bar's, 0 while the toggle shows the other channel only.
  void OnSourceColor(int which);
  // A copy of the displayed image mask (ink or region), width x height bytes.
  BOOL CopyImageMask(std::vector<BYTE>* mask, int* width, int* height) const;
  void OnExtractUnmaskedPixels();

  std::vector<CHistogramDiagramView*> m_diagrams;
  CHistogramTableView* m_table = nullptr;
  CHistogramScatterView* m_scatter = nullptr;
  CHistogramAreaMeasureView* m_area = nullptr;
  CHistogramScatterTableView* m_scatterTable = nullptr;
  std::unique_ptr<ColocalisationResult> m_result;
  CColocalisationThread* m_job = nullptr;
  int m_channelCount = 0;
  std::vector<COLORREF> m_colors;
  int m_lastProgress[4] = {};
  BOOL m_followingScan = FALSE;
  int m_scalingMode = 0;
  int m_drawingTarget = 0;  // 0 automatic, 1 image pane, 2 scatter pane
  double m_scalingMaximum = 1000.0;
  int m_plane = 0, m_time = 0, m_lambda = 0;
};
