#pragma once
// CRecordingViewWithZoom: the image views' zoom: the zoom bar's commands
// (1 : 1, in, out, frame resize, slider and fit button, mouse zoom) and the
// mouse-zoom tool: in mouse mode 2 the left button zooms in and the right
// button out at the clicked point, changing the zoom index, or with "Zoom
// all displays" the magnification of every image cell around that point.
// The zoom index, fit flag, magnification and magnifier centre are mirrored
// into the display painting reads.
//
// Ownership and threads: as CRecordingView.
#include "dataserver/views/base/RecordingView.h"

class CZoomDialogBar;

class CRecordingViewWithZoom : public CRecordingView {
  DECLARE_DYNAMIC(CRecordingViewWithZoom)
 public:
  // Zoom bar commands.
  static constexpr UINT kZoomOneToOne = 3017, kZoomIn = 3018, kZoomOut = 3019, kZoomSlider = 3020,
                        kResizeFrame = 3022, kFitToWindow = 3023, kMouseZoom = 3024, kShowZoomBar = 2208;

  using CRecordingView::GetDisplayZoom;
  // FALSE while the image is fitted to the window; else 2^zoom index.
  BOOL GetDisplayZoom(double* zoom) override;
  // pt relative to the top-left corner of the image cell under it, in image
  // pixels; the cell's index (0 here: the one image), -1 without an image.
  virtual int MapPointToImageCell(POINT* out, POINT pt) const;
  // The size of what the window shows at zoom index 0, not fitted: the
  // mouse zoom measures the pressed point in it. The image's own size here.
  virtual BOOL GetUnzoomedImageExtent(SIZE* out) { return GetImageSize(out); }
  // The magnification and its centre go to the display.
  void OnMagnifierScroll() override;
  // Takes the zoom bar's slider and fit button into the view and the
  // display; TRUE when the zoom changed. Always brings the mouse mode in
  // line with the bar. FALSE without a zoom bar.
  BOOL ApplyZoomBarSettings();
  void OnFitToWindow();
  void OnMouseZoom();
  // The tool-button bar's zoom button: shows or hides the zoom bar; the
  // mouse zoom takes the mouse when the bar comes with its mouse-zoom
  // button down, and gives it back when the bar goes.
  void OnZoomBar();
  // The mouse-zoom tool at a client point (in mouse mode 2, with a zoom bar
  // whose fit button is up): one step in (TRUE) or out.
  void ZoomAtPoint(POINT pt, BOOL in);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void MagnifyAt(POINT pt, BOOL in);
  void ZoomIndexAt(POINT pt, BOOL in, CZoomDialogBar& bar);
};
