#pragma once
// C3dSketchBitmap: small perspective sketches of 3D objects (boxes, planes,
// axes) drawn in software into a 24-bit bitmap with a depth buffer: a camera,
// point projection, lines with a depth test, convex polygons filled with the
// depth of their plane, polygon clipping against a box, and the copy into a
// device context.
//
// Pixels are bottom-up rows of (3 x width + 3) & ~3 bytes (blue, green,
// red); larger y is higher on the screen. Depths are unsigned: larger is
// nearer and wins; bit 31 marks outline pixels while a polygon is filled.
//
// Ownership: lives for one paint on the painting thread: created, set up,
// drawn into, copied with Draw, destroyed. Reports nothing.
#include "platform/win/gdi/WinGdi.h"

struct SketchPoint {
  double x, y, z;
};

class C3dSketchBitmap {
 public:
  C3dSketchBitmap();
  ~C3dSketchBitmap();
  C3dSketchBitmap(const C3dSketchBitmap&) = delete;
  C3dSketchBitmap& operator=(const C3dSketchBitmap&) = delete;

  // Buffers of width x height cleared to the background, and the camera:
  // looking at target from distance (in field-of-view units), turned by the
  // angles a, b, c (degrees); fieldOfView in degrees, 0 < f <= 180. FALSE for
  // short memory or a degenerate camera.
  BOOL Setup(int width, int height, double nearPlane, double farPlane, const SketchPoint& target, double distance,
             double angleA, double angleB, double angleC, double fieldOfView, COLORREF background);
  BOOL DrawPolyline(const SketchPoint* points, int count, COLORREF colour);
  BOOL DrawPolygon(const SketchPoint* points, int count, COLORREF colour);
  // A convex planar polygon (at least 3 points) outlined and filled; the
  // plane points (3, or null for the polygon's first three) give the depth.
  // A plane seen edge-on gets its outline only. TRUE when something was drawn.
  BOOL FillPolygon(const SketchPoint* points, int count, COLORREF fillColour, COLORREF edgeColour,
                   const SketchPoint* planePoints);
  // The polygon clipped to the box: a new[] array (the caller deletes it)
  // with count updated; null and count 0 when it lies outside one plane; null
  // for fewer than 2 points or short memory.
  static SketchPoint* ClipPolygon(int& count, const SketchPoint* points, double xMin, double xMax, double yMin,
                                  double yMax, double zMin, double zMax);
  // Copies the pixels to the context at the rectangle's top-left corner.
  BOOL Draw(HDC hdc, const RECT& rect);

  // The pixel at (x, y) (y counted from the bottom) and its depth entry.
  COLORREF GetPixelAt(int x, int y) const;
  DWORD GetDepthAt(int x, int y) const { return m_depth[static_cast<size_t>(y) * m_nWidth + x]; }

  BOOL m_bUseDibSection = 0;
  int m_nWidth = 0, m_nHeight = 0;
  int m_nDepthMin = 0, m_nDepthMax = 2147483647;

 private:
  void FreeBuffers();
  // The screen point; atEye tells a point in the eye's plane, which has no
  // image (x and y then 1e10).
  SketchPoint Project(const SketchPoint& p, bool* atEye = nullptr) const;
  // One segment in screen space; `mark` sets bit 31 of every visited pixel.
  void DrawSegment(SketchPoint a, SketchPoint b, COLORREF colour, bool mark);
  void PutPixel(int x, int y, double depth, COLORREF colour, bool mark);
  BOOL DrawLines(const SketchPoint* points, int count, COLORREF colour, bool closed);

  double m_projection[3][3];
  double m_translation[3] = {0, 0, 0};
  int m_centreX = 0, m_centreY = 0;
  double m_depthOffset = 0;
  double m_eyeDistance = 0;
  double m_nearPlane = 0, m_farPlane = 0;
  int m_stride = 0;         // bytes per pixel row
  BYTE* m_pixels = nullptr;  // the DIB section's bits or plain memory
  DWORD* m_depth = nullptr;
  HBITMAP m_hBitmap = nullptr;
};
