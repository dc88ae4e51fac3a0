#pragma once
// CPseudo3dRenderer: draws one 8-bit image plane as a height field seen
// obliquely from above (a 2.5D surface, the intensity of each sample its
// height): filled with hidden parts removed, as vertical profiles, as a
// grid or as profiles in palette colours, inside a frame with its three
// axes (columns x, rows y, intensities z). Screens get the picture through
// a 24-bit work bitmap and one copy; printers, plotters and metafiles get
// vector output in the modes that allow it. It also measures the size a
// drawing needs, exports the sampled values as text and stores its
// settings in a binary parameter archive. The lit mode (4) is drawn by the
// installed surface renderer (SurfaceRenderer.h), not here.
//
// Owner: the view, print item or series job that draws; it owns its axes,
// projection and palette. Drawing thread only.
#include <memory>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/SurfaceProjection.h"
#include "dataserver/topography/SurfaceRenderer.h"

class CParameterArchive;

class CPseudo3dRenderer {
 public:
  enum SurfaceMode { eSurfaceFilled = 0, eSurfaceProfiles = 1, eSurfaceGrid = 2, eSurfacePaletteProfiles = 3,
                     eSurfaceOpenGl = 4 };
  enum PaletteKind { kPaletteMonochrome = 1, kPaletteRainbow = 2, kPaletteSixStep = 3, kPaletteTable = 4 };
  static constexpr int kPaletteBytes = 768;

  // The views' drawing commands and the modes they select: 1303 "Filled 3D
  // diagram", 1304 "Horizontal grid display", 1305 "Vertical polygon display
  // ( profile )" (plain), 1306 the profiles in palette colours (the
  // topography bar's "Profiles"), 1307 the lit surface ("Shaded").
  static int ModeOfCommand(UINT command);
  // 0 for a mode outside 0..4.
  static UINT CommandOfMode(int mode);

  CPseudo3dRenderer();
  ~CPseudo3dRenderer();
  CPseudo3dRenderer(const CPseudo3dRenderer&) = delete;
  CPseudo3dRenderer& operator=(const CPseudo3dRenderer&) = delete;

  // The renderer takes the axis (null allowed) and deletes the one before.
  void SetXAxis(CDiagramAxis* axis);
  void SetYAxis(CDiagramAxis* axis);
  void SetZAxis(CDiagramAxis* axis);
  CDiagramAxis* GetXAxis() const { return m_xAxis.get(); }
  CDiagramAxis* GetYAxis() const { return m_yAxis.get(); }
  CDiagramAxis* GetZAxis() const { return m_zAxis.get(); }
  // Creates the projection on first need; reports and 0 when it cannot.
  int EnsureProjection(BOOL silent);
  const CSurfaceProjection* GetProjection() const { return m_projection.get(); }

  // ---- settings; none redraws ----
  int SetTipAngle(BOOL silent, double degrees);
  double GetTipAngle();
  int SetTurnAngle(BOOL silent, double degrees);
  double GetTurnAngle();
  void SetHeightPercent(double percent) { m_heightFactor = percent * 0.01; }
  double GetHeightPercent() const { return m_heightFactor * 100; }
  // The OpenGL view's shift in half view sizes, kept in -1..1.
  void SetPanX(double value);
  void SetPanY(double value);
  double GetPanX() const { return m_panX; }
  double GetPanY() const { return m_panY; }
  // x:y of a sample, brought into 0.001..1000; the x and y scales become
  // 1/√ratio and √ratio.
  void SetPixelAspect(double ratio);
  double GetAspectX() const { return m_aspectX; }
  double GetAspectY() const { return m_aspectY; }
  // Physical size of a column, a row and an intensity step (metres);
  // factors below 1e-50 are refused (0) and the old one kept.
  int SetXUnitFactor(double factor);
  int SetYUnitFactor(double factor);
  int SetZUnitFactor(double factor);
  double GetUnitFactor(int axis) const;
  void SetXUnitOffset(double offset) { m_unitOffsetX = offset; }
  void SetYUnitOffset(double offset) { m_unitOffsetY = offset; }
  void SetBackgroundColor(COLORREF colour) { m_backgroundColor = colour; }
  void SetPenColor(COLORREF colour) { m_penColor = colour; }
  // Outline and fill of grid cells and plain profiles.
  void SetSurfaceColors(COLORREF line, COLORREF fill) { m_lineColor = line, m_fillColor = fill; }
  COLORREF GetBackgroundColor() const { return m_backgroundColor; }
  COLORREF GetPenColor() const { return m_penColor; }
  COLORREF GetLineColor() const { return m_lineColor; }
  COLORREF GetFillColor() const { return m_fillColor; }
  // Axis 0 (x), 1 (y) or 2 (z); others are ignored. Positions in samples
  // (z: in intensity).
  void SetCursor(int axis, BOOL shown, int position);
  BOOL IsCursorShown(int axis) const { return axis >= 0 && axis < 3 && m_cursorShown[axis]; }
  int GetCursorPosition(int axis) const { return axis >= 0 && axis < 3 ? m_cursorPosition[axis] : 0; }
  void SetModeFilled() { m_surfaceMode = eSurfaceFilled; }
  void SetModeProfiles() { m_surfaceMode = eSurfaceProfiles; }
  void SetModeGrid() { m_surfaceMode = eSurfaceGrid; }
  void SetModePaletteProfiles() { m_surfaceMode = eSurfacePaletteProfiles; }
  void SetModeOpenGl() { m_surfaceMode = eSurfaceOpenGl; }
  // Modes outside 0..4 are ignored.
  void SetSurfaceMode(int mode);
  int GetSurfaceMode() const { return m_surfaceMode; }
  BOOL SetMonochromePalette();
  BOOL SetRainbowPalette();
  BOOL SetSixStepPalette();
  // 768 bytes: the blue, green and red planes of 256 entries.
  BOOL SetPalette(const BYTE* table);
  // Brought into 0..1: the palette is rotated by that share of its entries.
  BOOL SetFillLevel(double level);
  double GetFillLevel() const { return m_fillLevel; }
  int GetPaletteKind() const { return m_paletteKind; }
  double GetPaletteParameter() const { return m_paletteParameter; }
  // Null until built.
  const BYTE* GetPalette() const { return m_palette.get(); }
  int GetZMinimum() const { return m_zMin; }
  int GetZMaximum() const { return m_zMax; }

  // ---- drawing ----
  // Draws samples (width per line, height lines, stride bytes apart; the
  // part dataRect, right and bottom exclusive) into *targetRect of dc; a
  // null dc measures, making *targetRect the size the drawing needs from
  // (0, 0). The label scales are device units per screen pixel of a
  // printer (negative: the screen), penWidth the pen in device units
  // (negative: 1). 1, or 0 after a reported failure.
  int Render(HDC dc, RECT* targetRect, const RECT& dataRect, const BYTE* samples, int width, int height, int stride,
             double labelScaleX, double labelScaleY, double penWidth, BOOL silent);
  // Render, and where the target has no room for the axes' labels and
  // titles, the surface alone in it, as a small pane shows it; the axis
  // switches stay as they were. 1, or 0 after a reported failure.
  int RenderWithAxesIfRoom(HDC dc, RECT* targetRect, const RECT& dataRect, const BYTE* samples, int width, int height,
                           int stride, double labelScaleX, double labelScaleY, double penWidth, BOOL silent);
  // The smallest side of a screen target the surface alone has room in:
  // it is inset 5 pixels on every side.
  static constexpr int kSmallestScreenSide = 11;
  // The axes' fonts (size 10 x labelScale, face), tick counts and ranges
  // for a drawing of dataRect, as every drawing sets them.
  void SetUpAxes(const RECT& dataRect, double labelScale, const char* face);
  // The lit surface (mode 4) through the installed surface renderer; FALSE
  // without one.
  BOOL RenderLit(HDC dc, const RECT& targetRect, const RECT& dataRect, const BYTE* samples, int width, int height,
                 int stride, const SurfaceLighting& lighting);

  // ---- values (Pseudo3dRendererValues.cpp) ----
  // The grid's values as a table ("\tX: " heads, one "Y: " line per sampled
  // row) or a list ("X\tY\tZ" then a line per point), CR LF line ends, the
  // positions and values in micro-units of the unit factors. FALSE when the
  // projection or the text cannot be had; the text so far stays.
  BOOL CopyValuesAsTable(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride, int width,
                         int height);
  BOOL CopyValuesAsList(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride, int width,
                        int height);
  // Whether profiles (and the exported values) run along rows.
  BOOL ProfilesAlongRows();

  // The settings as binary items; a failed read leaves the renderer as it was.
  int Serialize(CParameterArchive& archive);

  // Written directly by the users.
  int m_gridStepX = 10, m_gridStepY = 10;
  BOOL m_autoProfileDirection = TRUE;
  BOOL m_profilesAlongColumns = FALSE;
  BOOL m_showXYAxes = TRUE, m_showZAxis = TRUE, m_showFrame = TRUE;

 private:
  friend class CSurfaceRasterizer;
  struct Scene;

  BOOL BuildPalette(const BYTE* table);
  BOOL CopyValues(CSafeString& text, bool list, const RECT& dataRect, const BYTE* samples, int stride, int width,
                  int height);
  int SerializeItems(CParameterArchive& archive);
  int MoveToProjected(BOOL silent, HDC dc, double x, double y, double z) const;
  int LineToProjected(BOOL silent, HDC dc, double x, double y, double z) const;
  // Steps 5 and 6 of a drawing: the layout of the axes and the projection.
  int Layout(Scene& scene);
  int DrawFrameAndAxes(Scene& scene);
  int DrawAxis(Scene& scene, int which);
  int DrawLabel(Scene& scene, const RECT& rect, const char* text, int* count);
  int DrawCursorLines(Scene& scene);
  int DrawSurface(Scene& scene);

  std::unique_ptr<CDiagramAxis> m_xAxis, m_yAxis, m_zAxis;
  std::unique_ptr<CSurfaceProjection> m_projection;
  int m_zMin = 0, m_zMax = 256;
  double m_panX = 0, m_panY = 0;
  double m_heightFactor = 0.1;
  std::unique_ptr<BYTE[]> m_palette;
  std::unique_ptr<BYTE[]> m_table;  // the table handed in (kind 4), rotated by each fill level
  double m_paletteParameter = 6.0;
  double m_fillLevel = 0.0;
  double m_aspectX = 1.0, m_aspectY = 1.0;
  double m_unitFactorX = 1.0, m_unitFactorY = 1.0, m_unitFactorZ = 1.0;
  double m_unitOffsetX = 0.0, m_unitOffsetY = 0.0, m_unitOffsetZ = 0.0;
  int m_paletteKind = kPaletteMonochrome;
  COLORREF m_backgroundColor = 0xFFFFFF, m_penColor = 0, m_lineColor = 0, m_fillColor = 0xCFCFCF;
  BOOL m_cursorShown[3] = {FALSE, FALSE, FALSE};
  int m_cursorPosition[3] = {0, 0, 0};
  int m_surfaceMode = eSurfaceFilled;
};
