#pragma once
// CPseudo3dRenderer: the settings of a pseudo-3D surface of a height map
// (axes, scale factors, view angles and height, grid, display mode, colours,
// palette) and Render, which draws the surface through the installed
// surface renderer (SurfaceRenderer.h).
//
// Owner: whoever draws one frame; it owns its axes. Drawing thread only.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/SurfaceRenderer.h"

class CPseudo3dRenderer {
 public:
  // Display modes: 0 filled, 1 vertical profiles, 2 horizontal grid, 3, 4 lit surface.
  enum { kModeFilled = 0, kModeProfile = 1, kModeGrid = 2, kModeThree = 3, kModeLit = 4 };

  CPseudo3dRenderer() = default;
  CPseudo3dRenderer(const CPseudo3dRenderer&) = delete;
  CPseudo3dRenderer& operator=(const CPseudo3dRenderer&) = delete;

  // The renderer takes the axis.
  void SetXAxis(CDiagramAxis* axis) { m_axes[0].reset(axis); }
  void SetYAxis(CDiagramAxis* axis) { m_axes[1].reset(axis); }
  void SetZAxis(CDiagramAxis* axis) { m_axes[2].reset(axis); }
  const CDiagramAxis* GetAxis(int i) const { return i >= 0 && i < 3 ? m_axes[i].get() : nullptr; }
  // Factors below 1e-50 are refused (0).
  int SetXScale(double factor) { return SetScale(0, factor); }
  int SetYScale(double factor) { return SetScale(1, factor); }
  int SetZScale(double factor) { return SetScale(2, factor); }
  double GetScale(int i) const { return m_scale[i]; }
  // Degrees.
  int SetTilt(double degrees);
  int SetRotation(double degrees);
  // Stored as height x 0.01.
  void SetHeight(double height) { m_height = height * 0.01; }
  double GetTilt() const { return m_tilt; }
  double GetRotation() const { return m_rotation; }
  double GetHeight() const { return m_height; }
  void SetFilledDisplay() { m_mode = kModeFilled; }
  void SetProfileDisplay() { m_mode = kModeProfile; }
  void SetGridDisplay() { m_mode = kModeGrid; }
  void SetModeThreeDisplay() { m_mode = kModeThree; }
  void SetLitDisplay() { m_mode = kModeLit; }
  int GetDisplayMode() const { return m_mode; }
  void SetFillColor(COLORREF colour) { m_fill = colour; }
  void SetPenColor(COLORREF colour) { m_pen = colour; }
  void SetBackgroundPair(COLORREF first, COLORREF second) { m_background[0] = first, m_background[1] = second; }
  COLORREF GetFillColor() const { return m_fill; }
  COLORREF GetPenColor() const { return m_pen; }
  COLORREF GetBackground(int i) const { return m_background[i]; }
  // 768 bytes: 256 red, green, blue triples; FALSE otherwise.
  BOOL SetPalette(const BYTE* palette, int size);
  const std::vector<BYTE>& GetPalette() const { return m_palette; }
  // Pan offsets of the surface in its rectangle, each kept within -1..1.
  void SetXOffset(double offset) { m_offset[0] = Clamp(offset, -1.0, 1.0); }
  void SetYOffset(double offset) { m_offset[1] = Clamp(offset, -1.0, 1.0); }
  double GetXOffset() const { return m_offset[0]; }
  double GetYOffset() const { return m_offset[1]; }
  // Kept within 0..1.
  void SetFillLevel(double level) { m_fillLevel = Clamp(level, 0.0, 1.0); }
  double GetFillLevel() const { return m_fillLevel; }
  // The palette's kind (1 monochrome, 2 rainbow, 3 six steps) and parameter;
  // its table comes with SetPalette.
  void SelectPalette(int kind, double parameter) { m_paletteKind = kind, m_paletteParameter = parameter; }
  int GetPaletteKind() const { return m_paletteKind; }
  double GetPaletteParameter() const { return m_paletteParameter; }
  // Two settings of axis 0..2; other axes are ignored.
  void SetAxisOptions(int axis, int first, int second) {
    if (axis >= 0 && axis < 3) m_axisOptions[axis][0] = first, m_axisOptions[axis][1] = second;
  }
  int GetAxisOption(int axis, int which) const { return m_axisOptions[axis][which]; }
  // x:y scaling, kept within 0.001..1000.
  void SetAspectRatio(double ratio) { m_aspect = Clamp(ratio, 0.001, 1000.0); }
  double GetAspectRatio() const { return m_aspect; }
  // The lit path's context (mode 4).
  void SetLighting(const SurfaceLighting& lighting) { m_lighting = lighting; }

  // FALSE without an installed surface renderer, without a context or data.
  BOOL Render(HDC dc, const RECT& rect, const WORD* const* heights, int width, int height) const;

  // ---- the sampled values as text (Pseudo3dRendererValues.cpp) ----
  // The physical size of one sample column, row and intensity step
  // (metres); the text prints them in micro-units. Below 1e-50: 0, kept.
  int SetXUnitFactor(double factor) { return SetUnitFactor(0, factor); }
  int SetYUnitFactor(double factor) { return SetUnitFactor(1, factor); }
  int SetZUnitFactor(double factor) { return SetUnitFactor(2, factor); }
  double GetUnitFactor(int i) const { return m_unitFactor[i]; }
  // Every grid step's value of the data rectangle as a table ("X: " column
  // heads, one "Y: " line a sampled row) or as a list ("X\tY\tZ" lines),
  // lines ended by CR LF. The profiles' direction (modes 1 and 3 sample
  // every value along it) and which rows and columns come first follow the
  // view angles, so the last row or column towards the viewer is included.
  // FALSE when the data or the text cannot be had.
  BOOL CopyValuesAsTable(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride, int width,
                         int height) const;
  BOOL CopyValuesAsList(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride, int width,
                        int height) const;
  // Profiles run along the direction facing the viewer; else along rows
  // (0) or columns (1) as set.
  int m_autoProfileDirection = 1, m_profilesAlongColumns = 0;

  int m_gridX = 10, m_gridY = 10;
  int m_switches[3] = {0, 0, 0};

 private:
  int SetScale(int i, double factor);
  int SetUnitFactor(int i, double factor);
  BOOL CopyValues(CSafeString& text, bool list, const RECT& dataRect, const BYTE* samples, int stride, int width,
                  int height) const;
  static double Clamp(double v, double low, double high) { return !(v >= low) ? low : v > high ? high : v; }

  std::unique_ptr<CDiagramAxis> m_axes[3];
  double m_scale[3] = {1.0, 1.0, 1.0};
  double m_tilt = 0, m_rotation = 0, m_height = 0;
  int m_mode = kModeFilled;
  COLORREF m_fill = RGB(255, 255, 255), m_pen = RGB(0, 0, 0);
  COLORREF m_background[2] = {0, 0xCFCFCF};
  std::vector<BYTE> m_palette;
  SurfaceLighting m_lighting;
  double m_offset[2] = {0, 0};
  double m_fillLevel = 0;
  int m_paletteKind = 1;
  double m_paletteParameter = 0;
  int m_axisOptions[3][2] = {};
  double m_aspect = 1.0;
  double m_unitFactor[3] = {1.0, 1.0, 1.0};
};
