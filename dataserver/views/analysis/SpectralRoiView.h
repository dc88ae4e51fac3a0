#pragma once
// CSpectralRoiView: the spectral-region display mode of a lambda stack. For
// every region drawn on the image the region job measures the mean of each
// spectral channel; the automatic component extraction places cross hairs
// at characteristic pixels, whose spectra the component job keeps. The view
// shows the spectra as diagrams (all in one or one per region), as a table
// and as wavelength-time surfaces, beside the single-channel, lambda-coded
// or lambda-maximum picture, and above the channel extraction strip.
//
// Pane tree: root 2 rows; 0 two columns (0,0 the spectra area: 0,0,0 the
// plots - diagrams at 0,0,0,0,i and pseudo-3D panes at 0,0,0,1,j - and
// 0,0,1 the extraction strip; 0,1 the image column of three image panes);
// 1 the table.
//
// Cross hairs (drawing type 23) are the component points: the j-th one
// takes component spectrum j; every other element is a region and takes
// the region spectrum of its rank among the regions.
//
// Ownership: the view owns its two jobs (released with the view) and its
// pane tree; the pane windows are its children. Threads: the user-interface
// thread; the jobs run on their own and post 2605 and 2614 when done.
#include <vector>

#include "dataserver/views/base/MultiPaneRecordingView.h"

class CImageDisplay;
class CSliceDialogBar;
class CSpectralRoiDialogBar;
class CSpectralRoiDiagramView;
class CSpectralRoiExtractView;
class CSpectralRoiJob;
class CSpectralRoiPseudo3dView;
class CSpectralRoiTableView;
class CSpectralRoiViewLambdaCode;
class CSpectralRoiViewLambdaMaximum;
class CSpectralRoiViewXY;
class CVectorOverlay;

class CSpectralRoiView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CSpectralRoiView)
 public:
  static constexpr UINT kCmdElementsChanged = 3011, kCmdRegionsReady = 2605, kCmdComponentsReady = 2614;
  static constexpr UINT kCmdRefreshPseudo3d = 3044, kCmdAutomaticComponents = 4389;
  // The recording's data changed.
  static constexpr UINT kCmdRecordingChanged = 3013;
  static constexpr double kDefaultViewParameters[3] = {30.0, 70.0, 50.0};
  // Texts of the wavelength and intensity axes.
  static constexpr UINT kWavelengthTitle = 3827, kNanometres = 4227, kIntensityTitle = 3861;

  CSpectralRoiView();
  ~CSpectralRoiView() override;

  // ---- what the panes read ----
  CSpectralRoiDialogBar* Bar() const;
  CSliceDialogBar* Slice() const;
  CImageDataStore* Store() const;
  CImageDisplay* Display() const;
  CVectorOverlay* Overlay() const;
  CSpectralRoiJob* GetRegionJob() const { return m_regionJob; }
  CSpectralRoiJob* GetComponentJob() const { return m_componentJob; }
  int GetBandCount() const;
  // Start and end wavelength of a band (metres); FALSE without one.
  BOOL GetBand(int band, double* start, double* end) const;
  // The band's colour in the channel colour table (black: switched off).
  COLORREF GetBandColor(int band) const;
  int GetBytesPerSample() const;
  int GetLambdaPosition() const { return m_lambda; }
  int GetPlanePosition() const { return m_plane; }
  int GetTimePosition() const { return m_time; }
  // Line scans and single-line time series: shown as x-t time images, whose
  // rows are time points.
  BOOL IsTimeImageRecording() const;
  // The display's section for this recording, as the region job measures
  // it: the x-t time image (0x2002), the x-z frame of the scan kinds built
  // from one line per plane (0x2001), or the x-y frame (0).
  DWORD GetSectionForm() const;
  // The diagrams' background (white unless set).
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  // A cross hair: a component point of the component job.
  static BOOL IsComponentPoint(const CVectorOverlay* overlay, int element);
  // The spectrum of an element (one value per band); FALSE when its job is
  // missing or has no spectrum for it.
  BOOL GetElementSpectrum(int element, std::vector<double>* out) const;

  // ---- panes ----
  BOOL CreatePanes(int diagramCount);
  int GetDiagramCount() const;
  int CountDiagramRegions() const;
  BOOL UpdatePaneVisibility();
  void MovePanesToImageArea();
  void RebuildDiagrams();
  void UpdatePseudo3dPanes();
  void UpdateTablePane();
  void UpdateExtractPane();
  void UpdateTableButtons();
  BOOL StartRegionSpectra(BOOL force);
  void SyncPseudo3dViews(int source);
  void PushChannelMarkersToDiagrams();
  void OnDiagramMarkersMoved(int diagram);
  int SyncDiagramPlotExtent();
  void GetViewParameters(double* a, double* b, double* c) const;

  int GetDiagramPaneCount() const { return static_cast<int>(m_diagrams.size()); }
  int GetPseudo3dPaneCount() const { return static_cast<int>(m_pseudo3d.size()); }
  CSpectralRoiDiagramView* GetDiagramPane(int i) const;
  CSpectralRoiPseudo3dView* GetPseudo3dPane(int i) const;
  CSpectralRoiTableView* GetTablePane() const { return m_table; }
  CSpectralRoiViewXY* GetImagePane() const { return m_image; }
  CSpectralRoiViewLambdaCode* GetLambdaCodedPane() const { return m_coded; }
  CSpectralRoiViewLambdaMaximum* GetLambdaMaximumPane() const { return m_maximum; }
  CSpectralRoiExtractView* GetExtractPane() const { return m_extract; }
  CRecordingView* GetImagePaneView() override;

  // ---- refresh flows ----
  void RefreshFlowA(BOOL force);
  void RefreshFlowB();
  void RefreshFlowC();
  void RefreshFlowD();
  void OnSliderMoved();
  void OnChannelColorsChanged();
  void OnImagePaneChanged();
  void OnDeleteElements();
  void OnAutomaticComponentExtraction();
  void OnComponentsReady();

  // ---- the view base's operations ----
  void UpdateControlBarButtons() override;
  void HideModeBars() override;
  // The base's handling, then both jobs stop (5 s each).
  void OnDisplayRefreshed() override;
  void ResetModeAndDisplay() override;
  void ResetDisplay() override;
  void OnSlicePositions(int plane, int time, int lambda) override;
  int GetLambdaCount() const override;
  void RecalcPaneLayout(UINT type, int cx, int cy) override;
  // Items: 0 the image, k >= 1 the k-th visible diagram or pseudo-3D pane;
  // wide pages put the image in the right 30 %, tall ones stack them.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // The image, diagram and pseudo-3D panes fitted into the rectangle.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The same panes as one metafile picture on the clipboard.
  BOOL CopyToClipboard() override;
  // The size the panes want, with the pane weights set from it.
  BOOL GetContentSize(RECT* rect);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command);
  // Flows A, B and D share this tail.
  void RefreshTail(BOOL withExtract);
  CRecordingView* PrintPane(int item) const;
  CRecordingView* ChosenImagePane() const;
  std::vector<CRecordingView*> DrawnPanes() const;
  CSpectralRoiJob* EnsureJob(CSpectralRoiJob** job);
  void StopJobs();
  void RedrawNow();

  std::vector<CSpectralRoiDiagramView*> m_diagrams;
  std::vector<CSpectralRoiPseudo3dView*> m_pseudo3d;
  CSpectralRoiTableView* m_table = nullptr;
  CSpectralRoiViewXY* m_image = nullptr;
  CSpectralRoiViewLambdaCode* m_coded = nullptr;
  CSpectralRoiViewLambdaMaximum* m_maximum = nullptr;
  CSpectralRoiExtractView* m_extract = nullptr;
  CSpectralRoiJob* m_regionJob = nullptr;
  CSpectralRoiJob* m_componentJob = nullptr;
  double m_viewParameters[3] = {kDefaultViewParameters[0], kDefaultViewParameters[1], kDefaultViewParameters[2]};
  int m_plane = 0, m_time = 0, m_lambda = 0;
  COLORREF m_background = RGB(255, 255, 255);
  // The pane weights follow the content size at the next layout.
  BOOL m_weightsDue = FALSE;
};
