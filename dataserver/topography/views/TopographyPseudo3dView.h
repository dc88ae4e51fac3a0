#pragma once
// CTopographyPseudo3dView: the surface pane (row 0) of the topography
// display mode: the height map as a pseudo-3D surface, its heights between
// the lower and upper height thresholds spread over the renderer's 256
// levels, length axes in micrometres, colours from the height map's colour
// table (rotated or cut at the bar's fill level).
//
// The surface parameter table stands at the pane's right side while one of
// the bar's table switches is on; the surface keeps the rest, at least 200
// pixels.
//
// In the bar's manual-tilt mode two bars of its own (pitch along the bottom,
// yaw at the right edge) and a left-button drag tilt the height map; the
// base's angle bars give way to them and the base draws in the area they
// leave. Otherwise the mouse turns and tips the surface as in the base.
//
// A child window of CTopographyView; the renderer and its angle bars are
// the base's. UI thread only.
#include <memory>

#include "dataserver/topography/compute/TopographyParameters.h"
#include "dataserver/topography/views/TopographyTiltBars.h"
#include "dataserver/views/modes/Pseudo3dView.h"

class CRecordingDocument;
class CTextTable;
class CTopographySeries;
class CTopographyView;

class CTopographyPseudo3dView : public CPseudo3dView {
  DECLARE_DYNCREATE(CTopographyPseudo3dView)
 public:
  static constexpr int kPreferredWidth = 500, kPreferredHeight = 250;

  static constexpr int kMinimumSurfaceWidth = 200;

  CTopographyPseudo3dView();
  ~CTopographyPseudo3dView() override;

  CTopographyView* GetTopographyView() const;
  BOOL GetPreferredSize(RECT* rect) const;
  void SetParameters(const TopographyParameters& parameters) { m_parameters = parameters; }
  const TopographyParameters& GetParameters() const { return m_parameters; }
  void SetValidFraction(double fraction) { m_validFraction = fraction; }
  double GetValidFraction() const { return m_validFraction; }

  // The height map's levels as 8-bit heights: lower threshold x 4095/255
  // and below 0, upper threshold x 4095/255 and above 255, linear between;
  // holes 0. The caller frees the array (delete[]).
  BOOL GetSurfaceData(BYTE** data, int* width, int* height) override;
  // Axes of the map's extent (x, y) and height range (z); FALSE without
  // the height map, the height thresholds or memory.
  BOOL SetupRenderer(BOOL silent);
  // The renderer's palette from the height map's colour table, shifted by
  // the bar's fill level (rotated; cut to blue below it with the volume
  // display on).
  BOOL RebuildColourTable();
  // New data: axes set up again and the surface drawn anew.
  void RefreshSurface();
  // The renderer's x cursor at the horizontal profile position (in the
  // horizontal profile mode) and its y cursor at the vertical one.
  void ShowProfilePositions();

  // The surface and then the parameter table in its area.
  void OnDraw(CDC* dc) override;
  // The table area becomes the right part of `rect` as wide as the table,
  // `rect` keeps the rest but at least 200 pixels; no area for a rect of
  // 200 pixels or less or without a table to show.
  void ReserveTableArea(RECT* rect);
  void AdjustImageRect(RECT* rect) override { ReserveTableArea(rect); }
  const RECT& GetTableArea() const { return m_tableArea; }
  // The table shown (built on first need), null when none is shown.
  const CTextTable* GetParameterTable();
  // The shown table's size on the screen from (0, 0); FALSE without one.
  BOOL MeasureParameterTable(RECT* size);
  // Built again from the current map and switches at the next use.
  void DiscardParameterTable();

  // Print items: 0 the surface (the base's), 1 the parameter table while
  // one of the bar's table switches is on. The surface area and the table
  // area right of it are fitted into the page keeping their aspect; both
  // items draw scaled with the aspect kept: the surface at the page width
  // over the content's width, the table at a tenth of that (1.0 below
  // 1e-20), each item's size divided by its scale so that it covers its
  // place on the page.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  // Item 0 has an empty extent (it gives no picture of its own); item 1 is
  // the table's screen size times 12 across and 10 down, unit 1.0, flag 1.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // Item 0 the base's surface; item 1 the table with fonts eight times the scale.
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  // The pane as one picture: the table area reserved in `rect`, the surface
  // drawn into the rest and the table right of it as on the screen; then
  // the pane is laid out again for its own window. FALSE when the surface
  // cannot be drawn.
  BOOL DrawIntoRect(HDC dc, const RECT& rect);
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The pane as it paints: the image area less the base's two vertical
  // bars and its horizontal bar, so the table is in it beside the surface;
  // on the background colour. Null, reported as out of drawing resources,
  // when it cannot be made.
  HBITMAP RenderToBitmap(BOOL dib) override;

  // The tilt bars made, set to the bar's pitch and yaw and placed; the
  // angles stored in the render-series window.
  void OnInitialUpdate() override;
  // The manual tilt's bars (pitch horizontal, yaw vertical).
  static constexpr UINT kPitchBar = CTopographyTiltBars::kPitchBar, kYawBar = CTopographyTiltBars::kYawBar;
  // In the bar's manual-tilt mode the tilt bars are shown and the base's
  // angle bars hidden, otherwise the other way round; the pane is laid out
  // again and, with the mode off, redrawn at once.
  void UpdateTiltControls();
  CScrollBar* GetTiltBar(UINT id) const { return m_tilt.GetBar(id); }
  // The value tip of a tilt bar while it moves: the angle as "  %.1lf",
  // the degree sign and two blanks; empty otherwise.
  const std::string& GetTiltTip() const { return m_tilt.GetTip(); }
  CAnnotationWindow* GetTiltTipWindow() const { return m_tilt.GetTipWindow(); }
  // The tilt bars placed; in manual-tilt mode the base lays itself out in
  // the area left of the yaw bar and above the pitch bar.
  void RecalcLayout(int cx, int cy) override;

  // Axis scaling, kept in the profile ("TopographyFlags", "Scaling"): x, y
  // and z axes with the frame; x and y with the frame; nothing.
  static constexpr UINT kScalingXYZ = 2665, kScalingXY = 2667, kScalingNone = 2666;
  UINT GetScaling() const { return m_scaling; }
  // Stored, written to the profile, given to the renderer, drawn anew.
  void SetScaling(UINT choice);
  // The height percent that draws z at the scale of x and y (a third
  // larger): the stack's planes x dz x 100 over the map's diagonal x 4/3,
  // times the share of the 255 levels between the height thresholds; the
  // height bar follows. FALSE without the height map or a renderer.
  BOOL MetricEqualRatio();
  // The renderer's tip, turn and height percent and the pane's render
  // properties into the render-series window; FALSE without it.
  BOOL StoreAnglesInSeries();
  void OnViewAnglesChanged() override { StoreAnglesInSeries(); }
  // The series window's position taken: the angle bars at turn, 90 - tip
  // and 100 - height, its render properties applied to the surface.
  BOOL TakeSeriesAngles();
  // The series request of the render-series window: its key frames (in the
  // turn mode the one position repeated for each projection, each turned by
  // the first angle plus its index times the difference angle), the surface
  // as the renderer draws it (8-bit heights held as 12-bit levels), the
  // colour table (red, green, blue triples), the image area's size, the
  // axis switches, the voxel sizes and the z unit. FALSE without the
  // series, threshold or render-properties window, the bar or the data.
  BOOL BuildSeriesRequest(CTopographySeries* request);
  // The request handed to the recording's document, which renders it into
  // a new recording: that window, or null.
  CRecordingDocument* StartRenderSeries();
  // Columns 1 to 4 of a fresh parameter table on the clipboard.
  BOOL CopyParametersToClipboard();

  // The right-button menu's items.
  enum : UINT {
    kCmdMetricEqualRatio = 1775, kCmdExportProfiles = 1780, kCmdCopyProfiles = 1553, kCmdExportGrid = 1778,
    kCmdCopyGrid = 1551, kCmdExportTriples = 1785, kCmdCopyTriples = 1554, kCmdCopyParameters = 1552,
    kCmdShowProcessing = 1720, kCmdShowValidRatio = 4422, kCmdRenderPropertiesWindow = 2588,
    kCmdRenderSeriesWindow = 4419, kCmdChooseRenderer = 2587
  };
  // At a client point: the scaling and export items for the bar's 3D
  // choice, the parameter items, the parameter files (posted to the view)
  // and the render windows.
  void ShowContextMenu(POINT at);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Relayout();
  // The height map's colour table shifted by the bar's fill level (planes
  // blue, green, red); FALSE without the bar or the colours.
  BOOL BuildColourTable(BYTE table[768]);
  BOOL IsManualTilt() const;
  void OnTiltScroll(UINT id, UINT code, int position);
  void OnTiltDrag(POINT at);

  CTopographyTiltBars m_tilt;
  UINT m_scaling = kScalingXYZ;
  void ApplyScaling();
  void OnMenuChoice(UINT chosen);

  std::unique_ptr<CTextTable> m_table;
  RECT m_tableArea{};
  TopographyParameters m_parameters;
  double m_validFraction = 0;
};
