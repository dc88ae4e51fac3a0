#pragma once
// CAngleFan: the views of a turn series as a fan of lines (first angle plus
// i times the difference angle, degrees, i = 0 .. views - 1): the quick
// buttons that set the number of views and the difference, the preview
// drawing, the hit test of a point on a line and the drags of the first,
// the last or any line. Shared by the render series and topography series
// tool windows, which own one each; UI thread only.
#include "platform/win/gdi/WinGdi.h"

class CAngleFan {
 public:
  // A number button: n views, and the difference cut to 360 / n when the
  // fan would turn further than once.
  void SetViews(int n);
  // "Panorama": one turn over the views; nothing without views.
  void Panorama();

  // The point's angle (degrees, atan2 of x and y from the centre) and its
  // distance from the centre.
  static double PointToAngle(POINT point, const RECT& rect, double* radius);
  // The line the point lies on, -1 when it lies outside the fan's disc.
  int HitTestAngle(POINT point, const RECT& rect) const;
  // Left button: line 0 and the first half drag the first line, the others
  // the last one; right button: the line itself. FALSE when no line is hit.
  BOOL BeginDrag(POINT point, const RECT& rect, bool leftButton);
  // Moves the dragged line to the point; FALSE when no drag runs.
  BOOL DragTo(POINT point, const RECT& rect);
  void EndDrag() { m_dragLine = -1; }
  // Ends a running drag and lets go of the window's mouse capture.
  void EndDragIn(HWND window);
  bool IsDragging() const { return m_dragLine >= 0; }

  // The frame, the background and one black line per view.
  void Draw(HDC dc, const RECT& rect, COLORREF background) const;
  // Draws the fan off screen and copies it into the window's preview rectangle.
  void PaintPreview(HWND window, const RECT& preview) const;

  int views = 1;
  double first = 0, difference = 0;  // degrees

 private:
  int m_dragLine = -1;
  bool m_leftDrag = false;
};
