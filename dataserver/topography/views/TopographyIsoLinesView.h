#pragma once
// CTopographyIsoLinesView: the 2D pane (row 1) of the topography display
// mode: a zoomable image with the recording's overlay that shows, by the
// bar's 2D choice, the height map in its height colours ("Height" and the
// iso-lines over height), its gradient image ("Gradient") or the intensity
// map (the others); a missing or empty image falls back to the recording.
// It keeps what the view hands it (the parameters, the valid fraction and
// the profile pane's two markers). Right of the image it draws the height
// colour legend (for the height displays) and the surface parameter table,
// and prints them as items of their own beside the image. With the line
// tool a Ctrl click adds a line parallel to the first profile line; the
// manual tilt has its two scroll bars, a drag and three picked points.
// With the line tool a press starts the profile line ("Set line": a new one
// drawn by the drag; "Move line": the first one dragged), the drag and the
// release tell the view that the profile lines moved.
//
// A child window of CTopographyView; owns its gradient image. UI thread only.
#include <memory>
#include <string>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/topography/compute/TopographyParameters.h"
#include "dataserver/topography/views/TopographyLegend.h"
#include "dataserver/topography/views/TopographyPane.h"
#include "dataserver/topography/views/TopographyTiltBars.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "platform/afx/ScrollBar.h"

class CTopographyView;

class CTopographyIsoLinesView : public CRecordingViewXY {
  DECLARE_DYNCREATE(CTopographyIsoLinesView)
 public:
  CTopographyIsoLinesView() = default;
  ~CTopographyIsoLinesView() override;

  CTopographyView* GetTopographyView() const;
  // The store the pane shows for the bar's 2D choice; the display's
  // iso-lines are set for it first: off, black over the height map
  // ("Iso-Lines" over height), or in six colours in turn over the intensity
  // map or on black.
  CImageDataStore* QueryRecording() const override;
  // The display's iso-line distance, offset and limits from the bar's
  // iso-line distance and offset and the height thresholds (8-bit levels of
  // the height range), then drawn at once; FALSE without them.
  BOOL ApplyIsoLineSettings();
  // The shown image's samples and lines at the origin; 256 x 256 without one.
  BOOL GetPreferredSize(RECT* rect) const;
  // The shown map's samples and lines (its own plane, whatever the scan's
  // kind); the recording's size before the first run.
  BOOL GetImageSize(SIZE* samplesAndLines) const override;

  void SetParameters(const TopographyParameters& parameters) {
    m_parameters = parameters;
    DiscardParameterTable();
  }
  const TopographyParameters& GetParameters() const { return m_parameters; }
  void SetValidFraction(double fraction) { m_validFraction = fraction; }
  double GetValidFraction() const { return m_validFraction; }
  // The profile pane's cursors: shown flags and distances (metres) along
  // the first profile line; redrawn at once.
  void SetMarkers(BOOL shown1, BOOL shown2, double distance1, double distance2);
  BOOL IsMarkerShown(int marker) const { return marker == 0 ? m_shown[0] : m_shown[1]; }
  double GetMarkerDistance(int marker) const { return marker == 0 ? m_distance[0] : m_distance[1]; }
  // Line element `index` (counting lines only) of the recording's overlay,
  // in image pixels; FALSE past the last.
  BOOL GetOverlayLine(int index, TopographyProfileLine* line) const;
  // New results: the gradient image is made again when next shown.
  void DiscardGradientImage();
  CImageDataStore* GetGradientImage() const;

  void OnDraw(CDC* dc) override;
  // "Height" and "Iso-Lines" over height show the legend.
  BOOL IsLegendShown() const;
  // Roughness, volume, the processing parameters or the valid ratio is shown.
  BOOL IsParameterTableShown() const;
  // The height map's metres per level, the height thresholds and palette.
  BOOL GetLegendSource(LegendSource* source, COLORREF palette[256]) const;
  // A fresh table of the surface parameters as the bar selects them.
  BOOL BuildParameterTable(CTextTable& table) const;
  // Columns 1 to 4 of a fresh table on the clipboard; FALSE when it cannot be built.
  BOOL CopyParametersToClipboard();
  void DiscardParameterTable();
  // The profile pane's two markers on the first profile line: short lines
  // from the points at their distances, 6 image pixels to the right, red and
  // blue in the bar's line width. FALSE when nothing was drawn.
  BOOL DrawMarkers(HDC dc);
  // The same over an image placed at `image` that shows the part `source` (image pixels).
  BOOL DrawMarkersAt(HDC dc, const RECT& image, const RECT& source);
  // Where the last drawing put the legend and the table (empty when not shown).
  const RECT& GetLegendRect() const { return m_legendRect; }
  const RECT& GetTableRect() const { return m_tableRect; }
  COLORREF GetBackgroundColour() const;
  // The legend's and the table's widths: fitted to the window the image
  // leaves room for them, otherwise they widen the canvas, whose height is
  // the largest of the image's, the legend's and the table's.
  int GetSideWidth() const override;
  BOOL GetContentExtent(SIZE* out) const override;
  // Print items: 0 the image, then the legend (when shown), then the
  // parameter table (when shown). The content (image, legend and table side
  // by side) is fitted into the page keeping its aspect and centred; the
  // image is scaled by the page-to-content scale, legend and table draw at
  // a tenth of the page-to-content width ratio (fonts eight times that).
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  // On a metafile the image goes in at its print zoom (halved, to -4 at
  // most, while above 2100 x 2100 pixels) and is stretched into the item,
  // aspect kept and centred (DrawImageStretched).
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  // Item 0 on a printer or a bitmap: the image at zoom 0, one pixel a
  // sample, with its top-left at the item's.
  BOOL DrawImageUnzoomed(HDC target, const RECT& rect);
  // The pane as one picture (copying the window): the background filled,
  // the image with its overlay fitted into the rectangle less the legend's
  // and the table's widths at its top-left, legend and table right of it
  // and at least as high, then the markers. FALSE without an image.
  BOOL DrawIntoRect(HDC dc, const RECT& rect);
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The display can show the pane's image: it is bound and has data. With
  // the height thresholds the height map's ramp spreads their range over the
  // height colours.
  BOOL PrepareDisplay() const;
  // The pane shows the height map, painted through its ramp and palette.
  BOOL ShowsHeightColours() const;
  // The base's fitted image, in the height colours when the map is shown.
  BOOL DrawImageInHeightColours(CDC* dc, const RECT& rect);
  // The legend and the table measured again (the table built when shown);
  // FALSE when the display cannot be prepared ("Can not calculate the
  // screen size." unless silent) or memory runs out (reported likewise).
  BOOL UpdateLayout(BOOL silent);
  static constexpr DWORD kMsgLayoutLowOnMemory = 0x13000D1Du;  // "System is low on memory."
  static constexpr DWORD kMsgNoScreenSize = 0x14000D77u;       // "Can not calculate the screen size. ..."
  // The items' extents: the image at its print zoom (flag 1), the legend's
  // size times 10, the table's times 12 across and 10 down (unit 1.0).
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // 0 the image, 1 the legend, 2 the table, -1 no such item.
  int GetPrintItemKind(int item) const;
  // The manual tilt's bars (pitch horizontal, yaw vertical).
  static constexpr UINT kPitchBar = CTopographyTiltBars::kPitchBar, kYawBar = CTopographyTiltBars::kYawBar;
  // Shown in the bar's manual-tilt mode (made on first need), hidden
  // otherwise; set from the bar's pitch and yaw and placed.
  void UpdateTiltControls();
  CScrollBar* GetTiltBar(UINT id) const { return m_tilt.GetBar(id); }
  // The value tip of a tilt bar while it moves ("  %.1lf  " degrees); empty
  // otherwise.
  const std::string& GetTiltTip() const { return m_tilt.GetTip(); }
  CAnnotationWindow* GetTiltTipWindow() const { return m_tilt.GetTipWindow(); }

  // Three-point tilt: 0 not picking, 1 to 3 the next point, set to 1 by
  // UpdateTiltControls when the fit is "Plane defined by three points".
  int GetPickedCount() const { return m_picked; }

  // The line tool's Ctrl click: a line parallel to the first profile line
  // through the image point, coloured by the number of lines so far
  // (1 dark green, 2 blue, 3 olive, 4 teal, 5 purple, 6 red, then again).
  static TopographyProfileLine ParallelLine(const TopographyProfileLine& first, double x, double y);
  static COLORREF ParallelLineColour(int linesSoFar);
  static constexpr int kLineToolMode = 4;
  // Adds it to the overlay and posts the moved profile lines to the view;
  // FALSE without a first line or outside the image.
  BOOL AddParallelLine(POINT at);

  // The line tool: 2972 "Move line" drags the first line (the overlay in
  // select mode), 2903 "Set line" draws a new one; both make the line tool
  // the recording's tool. Width (1 to 6) and colour come from the bar and
  // go to new lines and the selected one.
  void StartLineTool();
  void ApplyLineWidth();
  void ApplyLineColor();
  // Capture follows the overlay's gesture, the bar the overlay's line
  // width, and what changed is drawn at once.
  BOOL UpdateMouseCapture();
  // The overlay can be edited: it exists and is shown.
  BOOL IsOverlayActive() const;
  // A press of the line tool without Ctrl: the first line is made across
  // the middle when there is none; "Set line" removes the lines (a new one
  // is drawn), "Move line" the ones after the first; the overlay draws in
  // the bar's colour.
  void BeginProfileLine();
  // "Set line" pressed, the default line unless there is one, width and
  // colour applied, the tilt bars made.
  void OnInitialUpdate() override;

  // The right-button menu's items.
  static constexpr UINT kCmdCopyParameters = 1552, kCmdShowProcessing = 1720, kCmdShowValidRatio = 4422;
  // The right-button menu at a client point: copy the parameters (when a
  // table is shown), the two table switches, loading and saving the
  // calculation parameters (posted to the topography view).
  void ShowContextMenu(POINT at);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The picture a metafile gets: the image at its print zoom in the height colours.
  BOOL GetStretchedImageSize(SIZE* size) override;
  BOOL PaintStretchedImage(HDC dc, const RECT& whole) override;

 private:
  TopographyParameters m_parameters;
  double m_validFraction = 0;
  BOOL m_shown[2] = {};
  double m_distance[2] = {};
  mutable CImageDataStore* m_gradient = nullptr;
  std::unique_ptr<CTextTable> m_table;  // cached until discarded
  RECT m_legendRect{}, m_tableRect{};
  CTopographyTiltBars m_tilt;
  void PositionScrollBars();
  void ShowIsoLines(int item) const;
  // The legend's and the table's sizes on screen (zero when not shown).
  void MeasureSide(SIZE* legend, SIZE* table) const;
  // Image, legend and table of the printed content on the page, and the
  // page-to-content scale; FALSE without an image.
  BOOL LayoutPrintContent(const RECT& page, RECT* image, RECT* legend, RECT* table, double* scale,
                          double* sideScale) const;
  // A left click while picking; the third gives the tilt plane.
  void PickPoint(POINT at);
  void OnTiltDrag(POINT at);
  int m_picked = 0;
  POINT m_points[3] = {};
  void OnTiltScroll(UINT id, UINT code, int position);
  // The line tool's press, drag and release; TRUE when handled.
  BOOL OnLineToolMouse(UINT message, WPARAM wParam, POINT at, LRESULT* result);
  BOOL m_cursorConfined = FALSE;
};
