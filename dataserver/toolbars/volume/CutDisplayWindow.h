#pragma once
// CCutDisplayWindow: the picture in the cut bar: a small perspective view of
// the stack's box with the oblique cut plane (a square with its normal and
// two in-plane arrows) at the cut's position and angles, and the axis marks.
// Each paint renders the whole picture into an off-screen canvas with a
// depth buffer and copies it to the window at once.
//
// Owned, placed and destroyed by the cut bar; UI thread only. The extents
// are written directly by the bar (no redraw); the setters redraw.
#include "dataserver/display/SketchBitmap.h"
#include "platform/afx/Wnd.h"

class CCutDisplayWindow : public CWnd {
  DECLARE_DYNCREATE(CCutDisplayWindow)
 public:
  static constexpr COLORREF kPlaneColor = RGB(175, 0, 0);
  static constexpr COLORREF kInsideColor = RGB(207, 0, 0);
  static constexpr COLORREF kArrowColor = RGB(255, 255, 0);

  CCutDisplayWindow() = default;
  ~CCutDisplayWindow() override;

  BOOL CreateIn(CWnd* parent, UINT id);
  // 0, 0, 130, 120.
  BOOL CalcSize(RECT* out) const;
  void SetXPos(double x) { m_cutX = x, Redraw(); }
  void SetYPos(double y) { m_cutY = y, Redraw(); }
  void SetZPos(double z) { m_cutZ = z, Redraw(); }
  void SetPitch(double degrees) { m_pitch = degrees, Redraw(); }
  void SetYaw(double degrees) { m_yaw = degrees, Redraw(); }
  double GetXPos() const { return m_cutX; }
  double GetYPos() const { return m_cutY; }
  double GetZPos() const { return m_cutZ; }
  double GetPitch() const { return m_pitch; }
  double GetYaw() const { return m_yaw; }

  // Renders the picture into a canvas of the size; FALSE (nothing drawn)
  // when the canvas cannot be set up, an empty box among the causes.
  BOOL RenderPicture(C3dSketchBitmap& canvas, int width, int height) const;
  // A point of the cut plane (u, v, w) in the box's space.
  SketchPoint PlaneToBox(double u, double v, double w) const;

  float m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0, m_zMin = 0, m_zMax = 0;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void Redraw();

  double m_cutX = 0, m_cutY = 0, m_cutZ = 0;
  double m_pitch = 0, m_yaw = 0;  // degrees
};
