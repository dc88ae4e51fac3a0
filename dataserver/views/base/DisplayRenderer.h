#pragma once
// IDisplayRenderer: the display object's operations on the recording a view
// shows - painting it, mapping points between the window and the image,
// limiting a redraw to the lines a scan wrote, region masks - each handed
// the store the view's source gives at call time. Without a display or
// image data every operation does nothing and answers FALSE.
//
// Ownership and threads: as IDisplayMode; the source is the view.
#include "dataserver/views/base/RecordingGeometry.h"
#include "platform/base/WinTypes.h"

class CImageDisplay;

class IDisplayRenderer {
 public:
  explicit IDisplayRenderer(CImageDisplay* display = nullptr, const IRecordingSource* source = nullptr)
      : m_display(display), m_source(source) {}
  void Bind(CImageDisplay* display, const IRecordingSource* source) { m_display = display, m_source = source; }

  // The part `update` of the recording's image placed at `image` (both in
  // the context's coordinates) painted into the context; window, when
  // given, is the one the copy follows the beam on.
  BOOL Paint(HDC target, HWND window, const RECT& update, const RECT& image, BOOL silent = TRUE);
  // The image position (values: x, y, z, t in image units; out: sample and
  // line) of a window point over the image placed at `image`, and back.
  BOOL WindowToImage(double values[4], POINT in, POINT* out, const RECT& image, BOOL silent = TRUE);
  BOOL ImageToWindow(double values[4], POINT in, POINT* out, const RECT& image, BOOL silent = TRUE);
  // The display's pictures are made again before the next paint.
  void Invalidate();
  // The next paints redraw only time points, planes, lines and samples
  // [first, end) each, until ClearLineLimit.
  void LimitLines(int firstT, int endT, int firstZ, int endZ, int firstY, int endY, int firstX, int endX);
  void ClearLineLimit();
  // The mask (heap, the caller frees it) and bounds of overlay element
  // `element` (-1: every closed one).
  BOOL MakeRoiMask(DWORD** mask, RECT* bounds, int element, BOOL outline);

 private:
  CImageDataStore* Store() const { return m_display && m_source ? m_source->QueryRecording() : nullptr; }

  CImageDisplay* m_display;
  const IRecordingSource* m_source;
};
