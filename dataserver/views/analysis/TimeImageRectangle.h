#pragma once
// CTimeImageRectangle: the selection rectangle that the time-image panes of
// the mean-of-line and intensity profile views draw with the mouse: a press
// inside the image starts a new rectangle (the overlay's only element) at
// the sample and time point under the mouse, a drag moves its second
// corner, the release ends it. Knots are in sample and time-point
// coordinates of the time image. The overlay is the view's own: the
// recording's image overlay stays as it is.
//
// Ownership: a member of its pane. Threads: the user-interface thread.
#include <functional>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

class CRecordingViewTimeImages;
class CVectorOverlay;

class CTimeImageRectangle {
 public:
  // TRUE when the message belonged to a rectangle being drawn; *finished
  // is set when a release ended one.
  BOOL OnMouse(CRecordingViewTimeImages& pane, CVectorOverlay* overlay, UINT message, LPARAM lParam, BOOL* finished);
  BOOL IsTracking() const { return m_tracking; }
  // A message of the pane while it draws rectangles (drawing mode 10) or one
  // is being drawn: TRUE when it was the rectangle's. A finished rectangle
  // puts the pane back in drawing mode 1, has the bar select its selection
  // mode and posts `command` to the pane's parent; the pane is redrawn.
  BOOL OnPaneMessage(CRecordingViewTimeImages& pane, CVectorOverlay* overlay, UINT message, LPARAM lParam,
                     int& drawingMode, UINT command, const std::function<void()>& selectSelectionMode);
  // Element 0 of the overlay over the pane's image, in the overlay's line
  // width and colour, with the axes' directions and the stretch the display
  // paints the image with; FALSE when there is none or no image.
  static BOOL Draw(CRecordingViewTimeImages& pane, const CVectorOverlay* overlay, HDC dc);
  // The same into the image cell drawn at `cell` (context coordinates).
  static BOOL Draw(CRecordingViewTimeImages& pane, const CVectorOverlay* overlay, HDC dc, const RECT& cell);
  // The same over the pane's shown part printed into `item` at its size
  // (the time images' printing), clipped to that part.
  static BOOL DrawOverPrinted(CRecordingViewTimeImages& pane, const CVectorOverlay* overlay, HDC dc, const RECT& item);

 private:
  BOOL Place(CRecordingViewTimeImages& pane, CVectorOverlay* overlay, LPARAM lParam);

  BOOL m_tracking = FALSE;
  double m_anchorX = 0, m_anchorY = 0;
};
