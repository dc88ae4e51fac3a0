#pragma once
// CRecordingViewTimeImages: the views that show one spatial axis of a
// recording against time (x-t, t-x and their split forms). The display-mode
// word of the cell names the section; while a scan runs each tick redraws
// only the new time points (and the one before).
//
// Ownership and threads: as CRecordingView; OnScanProgress runs on the
// user-interface thread from the status tick.
#include "interfaces/dataserver/IBackgroundJob.h"
#include "dataserver/views/base/RecordingViewWithOverlay.h"
#include "dataserver/views/modes/EventMarkerTip.h"

class CRecordingViewTimeImages : public CRecordingViewWithOverlay {
 public:
  // 1 with image data, 0 without.
  int GetImageCellCount() const override;
  // The base's reset; the line and section-point tools let go of the mouse
  // (mouse zoom is applied again, drawing and the region tools keep it),
  // drawing ends and the overlay bar follows the editor. Mean-of-regions
  // data are left as they are.
  void ResetDisplay() override;
  // The mode's bars; time is an axis here, so nothing animates over it.
  void UpdateControlBarButtons() override {
    CRecordingViewWithOverlay::UpdateControlBarButtons();
    EnableAnimateButton(FALSE);
    EnableAnimateDialog(FALSE);
  }
  // Writes the view's display-mode word, keeping the mono bit.
  BOOL SelectImageCell(int index) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void OnScanProgress(IBackgroundJob* job) override;
  // The status line, and the tip follows the cursor.
  void OnTick() override;
  // Samples by time points (x-t) or time points by samples (t-x).
  BOOL GetImageSize(SIZE* size) const override;

  // The image position under pt (client coordinates) and the cell's channel
  // (-1 for the cell of all channels); FALSE outside every cell. Positions
  // the section does not show keep the display's current ones.
  BOOL HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) override;
  // ", Intensity (x,t)" and the value under the mouse: of the cell's channel,
  // or of each shown channel in the all-channels cell.
  BOOL AppendStatusText(CSafeString* text) override;
  // Redraws time points from - 1 (from when 0) to to - 1 (to when 0 or the
  // count) over all samples, lines and planes.
  void RedrawTimeRange(int from, int to);
  // The part of the image the window shows (image area and image
  // rectangle met, client coordinates); FALSE when none is shown.
  BOOL GetVisiblePart(RECT* out);
  // Item 0: the part the window shows, at its size on the page (scaled as
  // the multiple-image views' items are).
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  // Picture 0: the part the window shows, at its size.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // The cells and strips of the part shown, its corner at rect's; FALSE
  // when nothing is shown or a cell fails.
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  // A long recording is not shrunk to a sliver: from the base's index
  // (when it zooms out by more than one step an image over twice as long as
  // wide) the zoom is raised while the image stays narrower than 0.7 of the
  // bars' length, and lowered again while it is wider than the work area;
  // the window then scrolls along time.
  BOOL CalcFrameRect(RECT* out, int zoomStep, int zoomIndex) override;
  // t-x images need not be as high as the docked bars.
  int GetMinimumImageHeight() const override { return m_timeVertical ? CRecordingView::GetMinimumImageHeight() : 0; }
  // Measurements: the x voxel size along the samples, 0 along time.
  void GetMeasurePixelSize(double* across, double* down) override;
  // Time runs down the image (x-t) rather than across it (t-x).
  BOOL IsTimeVertical() const { return m_timeVertical; }
  // The tip over the events of the marker strips.
  CEventMarkerTip& MarkerTip() { return m_markerTip; }

 protected:
  // Every cell carries an event-marker strip.
  CRecordingViewTimeImages(DWORD modeWord, BOOL timeVertical);
  BOOL DrawCellStrip(HDC hdc, int index, const RECT& strip, const RECT& cell, const RECT& visible) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Scrolls along the time axis so that the job's newest time point comes
  // to the middle of the window once it has left the visible part; TRUE
  // when it scrolled and everything must be redrawn. It does not follow when
  // the image fits, in fit-to-window mode, or when the user has scrolled the
  // previous scan position out of sight.
  virtual BOOL FollowScanPosition(IBackgroundJob* job);
  int GetTimeCount() const override;
  void SetModeWord(DWORD word);
  DWORD GetModeWord() const { return m_modeWord; }

 private:
  // The window coordinate along the time axis of the middle of time point t.
  LONG TimeCoordinate(int t) const;

  DWORD m_modeWord;
  BOOL m_timeVertical;
  ScanProgressReport m_scan;
  CEventMarkerTip m_markerTip;
};
