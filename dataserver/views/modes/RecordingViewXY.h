#pragma once
// CRecordingViewXY: the XY image view. It paints the stored plane and time
// point of the recording's main store through the shared display at the
// view's zoom or fitted to the window; while a scan writes lines it repaints
// only the rows of the lines the scan's progress report says are new.
//
// Ownership and threads: as CRecordingView; OnScanProgress runs on the
// user-interface thread from the status tick.
#include "interfaces/dataserver/IBackgroundJob.h"
#include "dataserver/views/base/RecordingViewWithOverlay.h"
#include "dataserver/views/modes/EventMarkerTip.h"
#include "dataserver/views/modes/ScanAreaFrame.h"
#include "dataserver/views/modes/ScanAreaFramePart.h"

class CImageDataStore;

class CRecordingViewXY : public CRecordingViewWithOverlay {
  DECLARE_DYNCREATE(CRecordingViewXY)
 public:
  CRecordingViewXY() = default;
  ~CRecordingViewXY() override;

  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  void ResetModeAndDisplay() override {
    ResetMouseModeOnEntry();
    CRecordingViewWithOverlay::ResetModeAndDisplay();
  }
  // Picture 0 for metafiles and the clipboard: the whole image at zoom 0,
  // or halved (to zoom -4 at most) until it has at most 2100 x 2100 pixels,
  // with the marker strip left of it as the window shows it; drawn fitted
  // into the metafile's rectangle.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // Item 0: the image unzoomed with its marker strip on the page (LayoutImageItem).
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  // Draws the marker strip of picture 0 into its share of rect (nothing
  // without a strip) and gives the rest, where the image goes.
  BOOL DrawMetafileStrip(CDC* dc, const RECT& rect, RECT* image);
  // The shown plane and time point at zoom 0 (one pixel a sample) on white.
  HBITMAP CreateImageBitmap() override;
  HBITMAP CreateImageBitmapAt(int time, int plane) override;
  HBITMAP RenderToBitmapAt(int time, int plane) override;
  // Under the view lock and the update lock: redraws what the job wrote
  // since its last report (null: the scan ended, the counters are cleared).
  void OnScanProgress(IBackgroundJob* job) override;
  // Stores the animation's plane and time (limited to the counts), draws at
  // once and posts 10068 so that the slice bar follows.
  void OnAnimationPosition(int plane, int time) override;
  // 3033: the animation tool window moved; its positions are shown and the
  // slice bar follows; then the clock follows the window's player.
  void OnAnimationMoved();
  // The base's reset, and the animation tool window learns the counts and
  // the shown positions.
  void ResetDisplay() override;
  // While the window exists: the base's channel update, then, for the
  // window's shown view, ResetDisplay and a repaint with erasing (a hidden
  // view leaves the shared bars to the shown one).
  BOOL UpdateChannelControls() override;
  // The base's set-up for the new counts; the image follows its positions.
  void OnRecordingSizeChanged() override;
  // Frame fitting: the image's extent, but 2000 pixels wide when it is
  // wider than 800 (so that a wide image is fitted at a smaller zoom).
  BOOL GetImageExtent(RECT* out) override;
  using CRecordingViewWithOverlay::GetImageExtent;
  // Draws image lines first..last (inclusive) of plane and time into the
  // window at once, and makes them the shown plane and time.
  void RedrawLines(BOOL withOverlay, int plane, int time, int first, int last);
  // The window rows that show image lines first..last; empty without data.
  RECT GetLineRows(int first, int last) const;

  // The sample, line, plane and time under pt (client coordinates; the
  // cursor when null) and the channel (-1: all); FALSE without data or
  // outside the image.
  BOOL HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) override;
  // ", Intensity (x,y)" (1-based; the plane for y in z-scans) of the pixel
  // under the mouse, then per shown channel " name: value" (for a spectral
  // stack the value of the channel position alone); FALSE off the image or
  // when a part cannot be appended.
  BOOL AppendStatusText(CSafeString* text) override;
  BOOL AppendIntensityText(CSafeString* text, int x, int y, int z, int t);
  // The sample and line under pt, pt moved onto the image first (drags that
  // leave the image stop at its edge).
  BOOL HitTestInside(POINT pt, int* x, int* y);

  int GetPlanePosition() const { return m_plane; }
  int GetTimePosition() const { return m_time; }
  int GetShownTimePoint() const override { return m_time; }
  // A time series carries an event-marker strip left of the image.
  int GetStripWidth() const override;
  // The strip's rectangle in client coordinates; FALSE without one.
  BOOL GetStripRect(RECT* out) const;
  CEventMarkerTip& MarkerTip() { return m_markerTip; }
  // The status tick: a shown marker tip follows the cursor, so it closes
  // once the mouse has left the strip.
  void OnTick() override;
  // The marker strip drawn again on the window at once; FALSE without one.
  BOOL RedrawMarkerStrip();
  // Limited to the counts; a floating paste follows.
  void SetPositions(int plane, int time);
  // The slice bar moved: shown at once, and the animation window takes the
  // positions.
  void OnSlicePositions(int plane, int time, int) override;
  // The slice bar's sliders (plane, time, channel): nothing when none of
  // them moved off the shown position.
  static constexpr UINT kSlicePlaneSlider = 2729, kSliceTimeSlider = 2730, kSliceChannelSlider = 2731;
  BOOL OnBarCommand(UINT command) override;
  // The hot spot's plane and time become the shown ones.
  int SetHotSpot(int channel, int time, int z, int y, int x) override;
  const ScanProgressReport& GetStoredProgress() const { return m_scan; }

  // Command 3187: 25 horizontal and 25 vertical lines across 0..512 and
  // three circles round (256, 256) join the overlay at line width 1, and
  // the window is redrawn at once; FALSE without data or when one is refused.
  static constexpr UINT kTestPattern = 3187;
  BOOL AddTestPattern();

  // ---- crop frame (command 2199) ----
  static constexpr UINT kCropScanArea = 2199;
  // Where finished frames go (not owned; null: the document's target, taken
  // when crop first goes on).
  void SetScanAreaTarget(IScanAreaTarget* target) { m_frame.SetTarget(target); }
  // The crop button went down (on) or up.
  void OnCropScanArea(BOOL on);
  BOOL SetFrameFromScan(double rotation, double ox, double oy, double width, double height);
  BOOL ResetFrame();
  // The handle under pt (client coordinates), -1 for none.
  int HitTestFrame(POINT pt);
  const CScanAreaFrame& Frame() const { return m_frame; }
  // The display's section mode as the recording asks: the x-z section of
  // z-scans, x-y planes otherwise.
  void ApplySectionMode();
  void HideModeBars() override {
    ResetFrame();
    CRecordingView::HideModeBars();
  }

 protected:
  // Sample, line and plane positions 0 with a recording: a view that picks
  // lines or planes of the image shows its first section wherever the hot
  // spot was placed or another view left the shared display.
  void ShowFirstSection();
  // Paints `image` (a derived one-plane image: a calculation's result) in
  // place of the recording, with the image's own channel colours when
  // `ownColours`; FALSE, painting nothing, without a display or an image
  // rectangle. When the display cannot draw it, the image area shows the
  // window's background colour.
  BOOL PaintDerivedImage(CDC* dc, CImageDataStore* image, BOOL ownColours);
  // The derived image the view shows in place of the recording, locked
  // until UnlockDerivedImage; null (the recording is shown) in the base.
  // The full screen, the clipboard and the print sheet get it too.
  virtual CImageDataStore* LockDerivedImage(BOOL* ownColours) {
    *ownColours = FALSE;
    return nullptr;
  }
  virtual void UnlockDerivedImage() {}
  // Whether the derived image folds the recording's channels into its own,
  // so that it is drawn at its channel 0 whatever channel the display's
  // single-channel modes name. The base: FALSE.
  virtual BOOL DerivedImageFoldsChannels() const { return FALSE; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The frame learns the shown recording's size, voxels and scan rotation;
  // FALSE without data.
  BOOL UpdateFrameImage();
  // The document's scan-area target learns this view and, unless another
  // target was set, becomes the frame's target.
  void BindScanAreaTarget();
  // pt (client coordinates) in image metres; FALSE off the image.
  BOOL ClientToImageMetres(POINT pt, FramePoint* out) const;
  // Ten screen pixels in image metres.
  double FrameTolerance() const;
  // The frame's lines over the image placed at `image` (target coordinates).
  void DrawFrame(HDC target, const RECT& image) const;
  BOOL OnFrameCursor();
  // The mouse-zoom cursor over the picture in mouse mode 2; FALSE elsewhere.
  BOOL OnZoomCursor();
  void InvalidateFrame();

  void FollowFrames(const ScanProgressReport& report);
  // Paints the shown plane and time with the whole image placed at `image`.
  BOOL PaintImage(HDC target, HWND window, const RECT& image, const RECT& update);
  // PaintDerivedImage's work with the image placed at `image`.
  void PaintDerivedImageAt(HDC target, CImageDataStore* image, BOOL ownColours, const RECT& rect, const RECT& update);

  int m_plane = 0, m_time = 0;
  ScanProgressReport m_scan;
  CScanAreaFrame m_frame;
  CScanAreaFramePart m_scanAreaPart{*this};
  CEventMarkerTip m_markerTip;
};
