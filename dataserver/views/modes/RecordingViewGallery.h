#pragma once
// CRecordingViewGallery: the gallery view. Many images of one recording side
// by side, one cell per plane, time point or spectral channel, or a grid of
// two of these; the dimensions not tiled come from the stored positions.
// The mode follows what the recording has (AdjustGalleryMode); each cell
// may carry a label with its z position, time and wavelength. A time series
// carries event-marker strips: one beside each cell where the cells are time
// points, one above each column where the columns are, else one left of the
// grid for the stored time point.
//
// Ownership and threads: as CRecordingView.
#include <string>

#include <functional>

#include "dataserver/calc/GalleryExtractParameters.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "dataserver/operations/GalleryCellLocator.h"
#include "dataserver/views/base/RecordingViewWithOverlay.h"
#include "dataserver/views/modes/EventMarkerTip.h"
#include "platform/base/CriticalSection.h"

class CGalleryCellPainter;

class CRecordingViewGallery : public CRecordingViewWithOverlay, public IGalleryCellLocator {
  DECLARE_DYNCREATE(CRecordingViewGallery)
 public:
  enum Mode {
    kZ = 0, kTime = 1, kLambda = 2, kTimeAndZ = 3, kLambdaAndZ = 4, kTimeAndLambda = 5,
    kLambdaStackTime = 6, kLambdaStackZ = 7, kLambdaStackTimeAndZ = 8,
  };

  static constexpr ULONGLONG kPaintBudgetMs = 200;
  static constexpr UINT kCmdExtractSubset = 1873;
  // Posted by the cell painter: wParam the cell now in the off-screen picture.
  static constexpr UINT kCellPaintedMessage = 0x8000 + 0x165;

  CRecordingViewGallery();
  ~CRecordingViewGallery() override;

  int GetGalleryMode() const { return m_mode; }
  void SetGalleryMode(int mode) { m_mode = mode; }
  // The mode of a gallery bar button (1867-1877); FALSE for other ids.
  BOOL SelectModeButton(UINT id);
  // Makes the mode fit the plane, time and lambda counts, and the strips
  // the mode and the time count.
  void AdjustGalleryMode();
  // The time point of the strip being drawn, else the stored one.
  int GetShownTimePoint() const override { return m_stripTime >= 0 ? m_stripTime : m_time; }
  CEventMarkerTip& MarkerTip() { return m_markerTip; }
  // Beside each cell of time points, above each column of time points, else
  // one left of the grid.
  StripLayout GetStripLayout() const override;
  // Plane, time and lambda count of the recording (lambda: channels of a
  // lambda stack, else 1); 1 each without data.
  void GetCounts(int* planes, int* times, int* lambdas) const;
  BOOL IsLambdaStack() const;

  void GetCellPositions(int cell, int* plane, int* time, int* lambda) const;
  int GetCellOfPosition(int plane, int time, int lambda) const;
  int GetImageCellCount() const override;
  // The base's reset; drawing ends and the overlay bar follows the editor;
  // the labels follow the gallery bar's "Data" and colour.
  void ResetDisplay() override {
    CRecordingViewWithOverlay::ResetDisplay();
    ResetOverlayEditing();
    UpdateGalleryBar();
    TakeLabelsFromBar();
    UpdateSliceSliders(TRUE, TRUE);
  }
  // The base's buttons and bars, then the slice bar offers only the
  // dimensions the cells do not tile. The cells show the planes and times
  // side by side: nothing to animate. The overlay is not edited here: its
  // button is not offered, though an overlay bar left open stays.
  void UpdateControlBarButtons() override {
    CRecordingViewWithOverlay::UpdateControlBarButtons();
    EnableOverlayButton(FALSE);
    EnableAnimateButton(FALSE);
    EnableAnimateDialog(FALSE);
    UpdateSliceSliders(TRUE, TRUE);
  }
  // Leaving the mode: the bar goes and the cell painter stops.
  void HideModeBars() override {
    CRecordingViewWithOverlay::HideModeBars();
    StopPainter();
  }
  // A slider of the slice bar is usable when its dimension has two or more
  // positions and the cells do not tile it; only those are shown. bEnable
  // sets the tool button, bRange shows and enables the sliders.
  void UpdateSliceSliders(BOOL bRange, BOOL bEnable);
  // The gallery bar offers the modes the recording has, shows the current
  // one pressed and the subset button while no scan runs into the window.
  void UpdateGalleryBar();
  // Labels on while the gallery bar's "Data" is down, in the bar's colour.
  void TakeLabelsFromBar();
  BOOL SelectImageCell(int index) override;

  // The slice bar moved: stored; TRUE (and redrawn) when a dimension the
  // cells do not tile changed.
  BOOL OnSliceBarMoved(int plane, int time, int lambda);
  void OnSlicePositions(int plane, int time, int lambda) override { OnSliceBarMoved(plane, time, lambda); }
  void GetPositions(int* plane, int* time, int* lambda) const;

  // The sample and line under pt (client coordinates; the cursor when null)
  // and the plane, time and spectral channel of its cell (-1: all channels,
  // in the modes that do not tile them); FALSE outside every cell.
  BOOL HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) override;
  // ", Intensity (...)" of the 1-based coordinates the recording has more
  // than one of, and the value under the mouse (each shown channel's, named,
  // in a cell of all channels).
  BOOL AppendStatusText(CSafeString* text) override;

  void SetLabels(BOOL on, COLORREF colour) { m_labels = on ? TRUE : FALSE, m_labelColour = colour; }
  // The label lines of a cell ("\n" between them); empty with labels off.
  std::string GetCellLabel(int cell) const;

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  void ResetModeAndDisplay() override {
    ResetMouseModeOnEntry();
    CRecordingViewWithOverlay::ResetModeAndDisplay();
  }

  // Size reduction (command 1873): the subset dialog of the mode, filled
  // with the shown positions and the counts; on OK the record, with the
  // tiled dimensions taken whole and the others at step 1, goes to the
  // document's CreateSubsetRecording. Nothing without a document or on cancel.
  void OnExtractSubset();
  // The subset dialog's template for the mode.
  static UINT SubsetTemplateOfMode(int mode);
  // Asks the user for the subset: 1 on OK. The default is the subset dialog;
  // null restores it.
  using SubsetEditor = std::function<int(UINT templateId, CWnd* parent, CGalleryExtractParameters* set,
                                         IGalleryCellLocator* locator)>;
  static void SetSubsetEditor(SubsetEditor editor);
  // The plane, time and lambda of the cell under a screen point inside the
  // view's frame, -1 for what the cell does not fix; FALSE elsewhere.
  BOOL GetCellPositionAtScreenPoint(POINT screen, int* z, int* time, int* channel) override;

  // The paint of the cells that meet `update` (client coordinates): drawn
  // here until the budget is spent, the rest queued to the cell painter
  // (blackened first when an erase is pending).
  void PaintCells(HDC hdc, const RECT& update);
  // On the cell painter's thread: draws the cell into the off-screen
  // picture and posts kCellPaintedMessage.
  void PaintDeferredCell(int cell);
  CGalleryCellPainter* GetCellPainter() const { return m_painter; }

  // Under the view lock: draws into their cells the lines a running scan
  // wrote since its last report (null: the scan ended).
  void OnScanProgress(IBackgroundJob* job) override;
  // The status line, and the tip follows the cursor.
  void OnTick() override;
  // Lines first..last of (plane, time, lambda) in their cell, at once; every
  // spectral channel's cell when lambda < 0 and the mode tiles lambda.
  void DrawCellLines(int plane, int time, int lambda, int first, int last);
  // Planes first..last of (time, lambda) in their cell, for recordings whose
  // cell rows are planes (z-scans); lambda < 0 as for DrawCellLines.
  void DrawCellPlanes(int time, int lambda, int first, int last);
  // A cell's image: samples by lines, or by planes where the rows are planes.
  BOOL GetImageSize(SIZE* samplesAndLines) const override;
  // The grid drawn into a cx x cy picture on white; the cells drawn until
  // the first that fails. Null when the picture cannot be made.
  HBITMAP CreateBitmapOfSize(int cx, int cy) override;
  // The grid at zoom 0, each side at least 1.
  BOOL GetBitmapSize(int* cx, int* cy) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ChooseLayout(int n, int w, int h, int* columns, int* rows) const override;
  // The cell's label, in the label colour.
  void AfterCellDrawn(HDC hdc, int cell, const RECT& rect) override;
  BOOL DrawCellStrip(HDC hdc, int index, const RECT& strip, const RECT& cell, const RECT& visible) override;

 private:
  DWORD ModeWord() const;
  bool LineComposed() const;
  // Planes [firstZ, endZ) and lines [firstY, endY) of the cell of (plane,
  // time, lambda) drawn at once; every spectral channel's cell when lambda <
  // 0 and the mode tiles lambda.
  void DrawCellPart(int plane, int time, int lambda, int firstZ, int endZ, int firstY, int endY);
  void ShowPaintedCell(int cell);
  void StopPainter();
  void FollowScan(const ScanProgressReport& report);
  // The time point of each strip.
  std::vector<int> StripTimes() const;

  int m_mode = kZ;
  int m_plane = 0, m_time = 0, m_lambda = 0;
  BOOL m_labels = FALSE;
  COLORREF m_labelColour = 0xFFFFFF;
  BOOL m_erasePending = TRUE;
  CGalleryCellPainter* m_painter = nullptr;
  // The off-screen picture the painter draws into (client coordinates).
  CRITICAL_SECTION m_pictureLock;
  HDC m_pictureDC = nullptr;
  HBITMAP m_picture = nullptr;
  HGDIOBJ m_pictureOld = nullptr;
  SIZE m_pictureSize{};
  ScanProgressReport m_scan;
  CEventMarkerTip m_markerTip;
  int m_stripTime = -1;
};
