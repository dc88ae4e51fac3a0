#pragma once
// CTopographyProfileView: the profile pane of the topography display mode:
// the heights of the height map along the view's profile lines as curves
// over distance, and the profile roughness parameters of all their heights
// as a table at the top right (when the bar shows roughness parameters),
// which the right button copies to the clipboard.
//
// A child window of CTopographyView (see CTopographyDiagramView); owns its
// parameter table and a copy of the computation settings. UI thread only.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/topography/views/TopographyDiagramView.h"
#include "dataserver/topography/views/TopographyMeasureToolWindow.h"

class CTextTable;
class CVectorOverlay;

class CTopographyProfileView : public CTopographyDiagramView {
  DECLARE_DYNCREATE(CTopographyProfileView)
 public:
  static constexpr UINT kCmdCopyParameters = 1552;
  // The measurement toolbar's zoom, cursor and autozoom commands.
  static constexpr UINT kCmdDiagramZoom = 2989, kCmdMarker = 2963, kCmdAutoZoom = 2904, kCmdDeleteElements = 2418,
                        kCmdHideOverlay = 2420;
  // The line-width (items 2966-2971) and colour pop-ups and their settings.
  static constexpr int kCmdLineWidth = 2961, kCmdLineWidthFirst = 2966, kCmdColour = 2910, kCmdColourFirst = 3100;
  static constexpr const char* kSettings = "TopographyFlags";
  static constexpr const char* kWidthKey = "ProfileMeasureLineWidth";
  static constexpr const char* kColourKey = "ProfileMeasureColor";
  // Curve colours of several lines (RGB, red in the low byte).
  static constexpr COLORREF kLineColours[6] = {0x0000FF, 0x007F00, 0xFF0000, 0x007F7F, 0x7F7F00, 0x7F007F};

  CTopographyProfileView();
  ~CTopographyProfileView() override;

  // null frees the copy; FALSE when it cannot be made.
  BOOL SetProfileParameters(const TopographyParameters* parameters);
  const TopographyParameters* GetProfileParameters() const { return m_settings.get(); }
  const CTextTable* GetParameterTable() const { return m_table.get(); }

  BOOL BuildDiagram(BOOL resetZoom, BOOL resetCursors) override;
  // The cursor table's texts, 3 rows of 4: headers, "Distance", "z"; each
  // value "%0.2lf " of micrometres and "µm". FALSE without x and y series.
  BOOL GetCursorTableTexts(std::vector<std::string>* cells);
  // Measures (rect becomes the table's size) or draws the cursor table,
  // its columns widened to fill the rectangle; FALSE without a diagram.
  BOOL DrawCursorTable(HDC dc, RECT* rect, BOOL measureOnly, double fontScale, BOOL silent) override;
  void UpdateCurveColor() override;
  // The parameter table's size (measureOnly) or drawing; see the source.
  BOOL DrawParameterTable(RECT* rect, HDC dc, BOOL measureOnly, double fontScale);
  // One line per table row: columns 1 to 4 separated by tabs, "\r\n" after each.
  BOOL GetParameterText(std::string* text) const;
  BOOL CopyParametersToClipboard();
  BOOL ShowsRoughness() const;
  void OfferCopyMenu(POINT at);
  // The floating toolbar's buttons: the zoom, marker and overlay tools as
  // one radio group (zoom down), delete, line width, colour and autozoom.
  BOOL FillMeasureToolbar();
  // 2989 zoom and 2963 cursors (in measurement mode), 2904 full ranges, the
  // overlay tools; FALSE for other commands.
  BOOL OnMeasureCommand(UINT command);
  // The bar's "Measure" button (2965); FALSE without the bar.
  BOOL IsMeasureModeOn() const;
  // The pressed overlay tool as the overlay's drawing mode (0 outside
  // measurement mode); the diagram's mouse then neither zooms nor drags.
  void OnOverlayToolCommand();
  // The overlay's coordinates (nanometres of both axes' scales) mapped onto
  // the diagram's plot area in `rect` (null: as the pane paints it); FALSE
  // without overlay, diagram or plot area.
  BOOL MapOverlayToDiagram(HDC dc, const RECT* rect);
  CVectorOverlay* GetRecordingOverlay() const;
  // In measurement mode the toolbar window (made on first use) is laid out
  // 4 x 4, put at the top right of the image area and shown, and "Diagram
  // Zoom" pressed; outside it the window is hidden, zoom pressed and the
  // drawing mode 0.
  void ToggleMeasureToolbar();
  void ShowMeasureToolbar();
  void HideMeasureToolbar();
  BOOL IsMeasureToolbarShown() const;
  HWND GetMeasureToolbarWindow() const { return m_toolWindow.m_hWnd; }
  // A drawing tool of the toolbar is pressed (neither zoom nor marker).
  BOOL IsOverlayToolActive() const;
  // After every overlay operation: the mouse captured while an element is
  // drawn, selection mode once one is finished, an immediate redraw.
  void UpdateAfterOverlayChange();

  void OnDraw(CDC* dc) override;
  // The window's picture fitted into a rectangle: the parameter table at
  // its top right when roughness is shown, the cursor table, the diagram.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Print items: 0 the diagram, 1 the parameter table while roughness is
  // shown (else no item 1); the table stands at the page's right edge.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The profile's print properties: its scaling, marker and overlay fonts.
  void InitPrintProperties(CPrintProperties& properties) const override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The table measured for the screen; empty while roughness is hidden.
  RECT MeasuredParameterTable();
  // The screen's layout drawn into `area`; the diagram's part of it.
  RECT PaintLayout(HDC dc, RECT area);
  // Print item 0 at page scale s: the cursor table in cursor mode, the
  // diagram, the overlay in measurement mode.
  BOOL PrintDiagram(CDC* dc, const RECT* rect, double s);
  std::unique_ptr<CTextTable> m_table;
  std::unique_ptr<TopographyParameters> m_settings;
  CTopographyMeasureToolWindow m_toolWindow;
};
