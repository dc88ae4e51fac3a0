#pragma once
// CAdjustControl: a thumb wheel, a child window of class
// "Yrel3DAdjustControl" drawn as a ribbed cylinder seen from the side,
// lying (moved along x) or upright (along y). A left-button drag turns the
// drawn wheel with the mouse, as if the mouse moved the cylinder's surface,
// and posts WM_COMMAND(control id, 0) to the parent after every step and
// WM_COMMAND(control id, 1) when a drag that moved is released; the parent
// reads the pixels moved with TakeMovement.
//
// Owner: the render window frame; see CRenderControlWindow. Threads: the thread
// that created the window.
#include "dataserver/render3d/controls/RenderControlWindow.h"
#include "platform/win/gdi/GdiTypes.h"

class CAdjustControl : public CRenderControlWindow {
 public:
  static constexpr const char* kWindowClass = "Yrel3DAdjustControl";
  enum : WORD { kTurned = 0, kReleased = 1 };

  CAdjustControl() = default;

  HRESULT Create(HWND parent, const RECT& rect, UINT id, BOOL upright, const char* tooltip);
  // Pixels moved since the last call (positive right or down), then 0.
  double TakeMovement();
  // Degrees the drawn wheel turned; only the picture uses it.
  double GetAngle() const { return m_angle; }
  double GetDegreesPerPixel() const { return m_degreesPerPixel; }
  // Draws the band of ribs between the two angles (degrees) into the face.
  HRESULT DrawRib(HDC dc, const RECT& face, double a0, double a1);
  // The start angles of the bands Paint draws, in drawing order.
  static void BandStarts(double angle, double* starts, int* count);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT EdgeOf() const override { return EDGE_SUNKEN; }
  HRESULT PaintFace(HDC dc, const RECT& face) override;

 private:
  void OnSize(int width, int height);
  int Coordinate(LPARAM point) const;

  BOOL m_upright = FALSE;
  BOOL m_moved = FALSE;
  double m_angle = 0.0;            // degrees
  double m_movement = 1.0;         // pixels since the last TakeMovement
  double m_degreesPerPixel = 1.0;  // degrees
  int m_lastPosition = -1;         // pixels
};
