#pragma once
// CTopographyView: the "Topography" display mode of an image window (mode
// 24, button 1744). The background worker turns the Z-stack into a height
// map; the view removes its form, colours it by height and shows it in up
// to seven panes stacked as rows of one pane layout: 0 surface (3D), 1 image
// with iso-lines (2D), 2 profile, 3 height histogram, 4 bearing-ratio curve,
// 5 gradient histogram, 6 table. The settings live in the topography dialog
// bar and the threshold and FFT tool windows; they are saved and loaded as
// topography parameter files (".tgp").
//
// Ownership: the view owns its worker (stopped, 5000 ms, and released at
// the end), the maps the worker writes (the source intensity image, the raw
// and filtered height maps, the intensity map and the height map shown;
// released at the end) and its pane layout; the panes are its child
// windows. Threads: the user-interface thread; the worker runs on its own
// and posts WM_COMMAND 2907 when a run has ended. While it runs the view
// touches none of the maps.
#include "dataserver/topography/compute/TopographyParameters.h"
#include "dataserver/topography/views/TopographyParameterFile.h"
#include "dataserver/views/base/MultiPaneRecordingView.h"

class CFftFilterDialog;
class CSliceDialogBar;
class CTopographyCurveOfTpView;
class CTopographyDialogBar;
class CTopographyGradientHistoView;
class CTopographyIsoLinesView;
class CTopographyPane;
class CTopographyProfileView;
class CTopographyPseudo3dView;
class CTopographyTableView;
class CTopographyThresholdDialog;
class CTopographyWorker;
class CTopographyZHistoView;
class CZThresholdDialog;

class CTopographyView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CTopographyView)
 public:
  static constexpr int kPaneCount = 7;
  enum Row { kRowPseudo3d = 0, kRowIsoLines, kRowProfile, kRowZHisto, kRowCurveOfTp, kRowGradient, kRowTable };
  static constexpr UINT kCmdLoadParameters = 4420, kCmdSaveParameters = 4421, kCmdRecordingChanged = 2730,
                        kCmdIntensityThresholds = 2979, kCmdHeightThresholds = 2980, kCmdGenerateOther = 2950,
                        kCmdProfileLineMoved = 2537, kCmdTiltDragEnded = 1770;
  // "\"%s\"\nUnable to write to the file." / "... read from render-property-file."
  static constexpr DWORD kMsgCannotSave = 0x03000CB8u, kMsgCannotLoad = 0x03000CA6u;

  CTopographyView();
  ~CTopographyView() override;

  // The load and save entries of the panes' right-button menus; their
  // texts are the commands' status prompts.
  static void AppendParameterFileCommands(HMENU menu);

  // ---- what the panes and tests read ----
  CTopographyDialogBar* Bar() const;
  CSliceDialogBar* Slice() const;
  CTopographyThresholdDialog* IntensityThresholds() const;
  CZThresholdDialog* HeightThresholds() const;
  CFftFilterDialog* FftFilter() const;
  CTopographyWorker* GetWorker() const { return m_worker; }
  // The stack (the recording) and the maps of the last computation; null
  // before the first.
  CImageDataStore* GetStack() const { return QueryRecording(); }
  CImageDataStore* GetHeightMap() const { return m_heightMap; }
  CImageDataStore* GetRawHeightMap() const { return m_rawMap; }
  CImageDataStore* GetFilteredMap() const { return m_filteredMap; }
  CImageDataStore* GetIntensityMap() const { return m_intensityMap; }
  const TopographyParameters& GetParameters() const { return m_parameters; }
  double GetValidFraction() const { return m_validFraction; }

  // ---- panes (null unless the layout holds one of the class at its row) ----
  CTopographyPseudo3dView* GetPseudo3dPane() const;
  CTopographyIsoLinesView* GetIsoLinesPane() const;
  CTopographyProfileView* GetProfilePane() const;
  CTopographyZHistoView* GetZHistoPane() const;
  CTopographyCurveOfTpView* GetCurveOfTpPane() const;
  CTopographyGradientHistoView* GetGradientHistoPane() const;
  CTopographyTableView* GetTablePane() const;
  // The pane window of a row (the table pane is a measurement table).
  CRecordingView* GetPane(int row) const;
  // The row's pane when it is one of the image or diagram panes.
  CTopographyPane* GetTopographyPane(int row) const;
  BOOL CreatePanes();
  BOOL UpdatePaneVisibility();
  BOOL IsRowVisible(int row) const;
  // The whole multi-pane picture's size; sets the row weights.
  BOOL GetCompositeSize(RECT* rect);

  // ---- computation ----
  // The parameter record from the bar and tool windows (FALSE without the bar).
  BOOL FillParameters(TopographyParameters* p, BOOL finishing) const;
  void StartComputation();
  void RefilterHeightMap();
  // result: the run's result code (0 success).
  void FinishComputation(int result);
  void AutoHeightThresholds();
  // Back to the 2D display: a frame smaller than the view's preferred size
  // or more than 1.4 times larger is fitted to it; a maximised frame keeps
  // its size, a minimised one is left alone.
  void FitFrameToTwoDimensions();
  void ApplyHeightThresholds();
  // 2336: the lit surface is drawn with the record of the surface rendering window.
  void ApplyRenderProperties();
  void UpdateProfileLines();
  // 2926: the surface's grid and profiles stand the bar's profile distance apart.
  void ApplyProfileDistance();
  void RefreshAnalysisPanes();
  // 2211: the profile pane's cursors shown in the image pane.
  void OnProfileCursorsChanged();

  // ---- parameter files ----
  // The settings as file values, and back; FALSE without the bar or a window.
  BOOL CollectFileValues(TopographyFileValues* values) const;
  BOOL ApplyFileValues(const TopographyFileValues& values);
  // One routine for the writing and the reading archive; a reading archive
  // changes the settings only when every entry was read.
  BOOL ExchangeParameters(CParameterArchive& archive);
  // With messages 3256 / 3238; a failed save keeps the old file, a failed
  // load changes nothing and starts nothing.
  BOOL SaveParametersTo(const char* path);
  BOOL LoadParametersFrom(const char* path);
  void OnSaveParameters();
  void OnLoadParameters();

  // ---- the view base's operations ----
  void OnInitialUpdate() override;
  void ResetDisplay() override;
  void UpdateControlBarButtons() override;
  void HideModeBars() override;
  void ReleaseModeResources() override;
  BOOL UpdateChannelControls() override;
  // The display was redrawn: the channel colours again, the running worker stopped (5000 ms).
  void OnDisplayRefreshed() override;
  CRecordingView* GetImagePaneView() override;
  // To the image pane when there is one.
  void ResetControlBars(int mouseMode) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command, UINT code);
  void OnDisplayTypeChanged();
  void OnDiagramChanged();
  void OnParameterDisplayChanged();
  // 2929: the fill level is the cut height of the parameter tables' volume
  // rows and of the surface's colours.
  void ApplyHeightDisplayRange();
  // The manual tilt's bars of the image and surface panes follow the bar's mode.
  void UpdateTiltControls();
  void RelayoutNow();
  void StopWorker();
  BOOL EnsureMaps();
  void ApplyHeightColours();
  BOOL Is3dChoice() const;
  // The worker made, stopped, and the maps ready; FALSE (reported) without memory.
  BOOL PrepareWorker();

  CRecordingView* m_panes[kPaneCount] = {};
  CTopographyWorker* m_worker = nullptr;
  CImageDataStore* m_sourceIntensity = nullptr;
  CImageDataStore* m_rawMap = nullptr;
  CImageDataStore* m_filteredMap = nullptr;
  CImageDataStore* m_intensityMap = nullptr;
  CImageDataStore* m_heightMap = nullptr;
  TopographyParameters m_parameters;
  double m_validFraction = 0;
};
