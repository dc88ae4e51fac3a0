#pragma once
// CRecordingViewSplit: the split view. The shown plane and time point of the
// recording once per channel, each channel alone in its cell, and once more
// with all channels mixed in the last cell, with separators between the
// cells. A time series carries an event-marker strip beside every cell.
// While a scan runs every tick redraws the new lines (and the strips, so
// the events it marks appear) in all cells.
//
// Ownership and threads: as CRecordingView; OnScanProgress runs on the
// user-interface thread from the status tick.
#include "interfaces/dataserver/IBackgroundJob.h"
#include "dataserver/views/base/RecordingViewWithOverlay.h"
#include "dataserver/views/modes/EventMarkerTip.h"

class CRecordingViewSplit : public CRecordingViewWithOverlay {
  DECLARE_DYNCREATE(CRecordingViewSplit)
 public:
  CRecordingViewSplit();

  // Channel count + 1; 0 without data.
  int GetImageCellCount() const override;
  // Writes the display-mode word of the cell: channel i alone, or the mix.
  BOOL SelectImageCell(int index) override;
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  // Strips on exactly when the recording has more than one time point.
  void ResetModeAndDisplay() override;
  // The base's reset; drawing ends and the overlay bar follows the editor.
  void ResetDisplay() override {
    CRecordingViewWithOverlay::ResetDisplay();
    ResetOverlayEditing();
  }
  void OnScanProgress(IBackgroundJob* job) override;
  // The status line, and the tip follows the cursor.
  void OnTick() override;
  int GetShownTimePoint() const override { return m_time; }
  CEventMarkerTip& MarkerTip() { return m_markerTip; }
  // Stores the animation's plane and time (limited to the counts), paints
  // at once and posts 10068 so that the slice bar follows.
  void OnAnimationPosition(int plane, int time) override;
  // 3033: the animation tool window moved; its plane and time are shown and
  // the slice bar follows; the clock then follows the window's player.
  void OnAnimationMoved();

  // The image position under pt (client coordinates) and the cell's
  // channel (-1 for the mix); FALSE outside every cell.
  BOOL HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) override;
  // ", Intensity (x,y)" (x,z for a z-scan) and the value under the mouse: of
  // the cell's channel, or of each shown channel in the mixed cell.
  BOOL AppendStatusText(CSafeString* text) override;

  // The slice bar moved to plane and time: stored (limited to the counts),
  // drawn at once; FALSE when nothing changed.
  BOOL OnSliceBarMoved(int plane, int time);
  // 2730, 2731: the slice bar's plane and time are shown, and the animation
  // window takes them.
  void OnSlicePositions(int plane, int time, int) override { OnSliceBarMoved(plane, time); }
  int GetPlanePosition() const { return m_plane; }
  int GetTimePosition() const { return m_time; }
  // Lines first..last of plane and time, redrawn in every cell at once.
  void DrawAllCellsLines(int plane, int time, int first, int last);

 protected:
  BOOL DrawCellStrip(HDC hdc, int index, const RECT& strip, const RECT& cell, const RECT& visible) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateStrips();
  void ClampPositions();
  void ApplyStoredPositions() override;
  void FollowFrames(const ScanProgressReport& report);
  // Scans of kind 2: lines of stacks, of stacks in time and of frames in time.
  void FollowLineScan(const ScanProgressReport& report);

  int m_plane = 0, m_time = 0;
  ScanProgressReport m_scan;
  CEventMarkerTip m_markerTip;
};
