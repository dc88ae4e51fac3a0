#pragma once
// CDiagramBase: the two-dimensional diagram every diagram view draws with:
// an x and a y axis, lists of x and y series, sorted x markers, grid,
// colours and fonts, two index cursors and the mouse zoom. It lays itself
// out from the font metrics of its labels and paints with GDI into screens,
// memory bitmaps, printers and metafiles (no background and pen-drawn grid
// lines there).
//
// Pairing: y series j is drawn against x series j when that exists and is
// visible, else against the first visible x series. Without a visible x or
// y series only the background is drawn.
//
// Pixels: the plot rectangle's left and right are the columns of the x
// scale's ends, its bottom and top the rows of the y scale's ends.
//
// Ownership: the diagram owns its axes, series, markers and off-screen
// buffer. AddXSeries and AddYSeries take the caller's pointer and clear it
// on success only. A diagram lives as long as its view; drawing thread only.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramMarkerList.h"
#include "dataserver/topography/DiagramSeries.h"
#include "platform/win/gdi/WinGdi.h"

class COffscreenBitmap;

class CDiagramBase {
 public:
  // Mouse modes: the zoom drag, or which cursor follows the mouse.
  enum { kMouseZoom = 1, kMouseCursor1X = 2, kMouseCursor2X = 3, kMouseCursor1Y = 4, kMouseCursor2Y = 5 };
  static constexpr COLORREF kCursor1Colour = 0x0000FF, kCursor2Colour = 0xFF0000;

  CDiagramBase();
  virtual ~CDiagramBase();
  CDiagramBase(const CDiagramBase&) = delete;
  CDiagramBase& operator=(const CDiagramBase&) = delete;

  // ---- virtual operations, in slot order ----
  // Quick redraw of the plot area only through the off-screen buffer; the
  // plot rectangle of the last layout is moved by position's left and top.
  virtual BOOL DrawPlotArea(HDC dc, const RECT& position, BOOL silent);
  // Full layout and drawing; the layout may grow *rect to the right and
  // downwards when the labels need more room.
  virtual BOOL Draw(HDC dc, RECT* rect, BOOL silent);
  virtual void RemoveAll();
  virtual void SetFontScale(double scale);
  // Lines of the axes and of every series; the number of y series.
  virtual int SetLineScale(double scale);

  // ---- content ----
  void SetXAxis(CDiagramAxis* axis);
  void SetYAxis(CDiagramAxis* axis);
  CDiagramAxis* GetXAxis() const { return m_xAxis.get(); }
  CDiagramAxis* GetYAxis() const { return m_yAxis.get(); }
  // Takes the series and clears the variable; resets the cursors.
  BOOL AddXSeries(CDiagramSeries*& series, BOOL silent);
  BOOL AddYSeries(CDiagramSeries*& series, BOOL silent);
  CDiagramSeries* GetXSeries(int index) const;
  CDiagramSeries* GetYSeries(int index) const;
  int GetXSeriesCount() const { return static_cast<int>(m_xSeries.size()); }
  int GetYSeriesCount() const { return static_cast<int>(m_ySeries.size()); }
  // After the markers at the same position; reports and FALSE when memory runs out.
  // The bands of every x series removed.
  void ClearBands();
  // Exchanges the y series i and j, and the x series i and j when both
  // exist; FALSE (nothing changed) when i or j is no y series.
  BOOL SwapCurvePairs(int i, int j);
  BOOL AddMarker(double x, COLORREF colour, const char* text);
  void RemoveMarkers() { m_markers.RemoveAll(); }
  const CDiagramMarkerList& GetMarkers() const { return m_markers; }
  void SetGrid(BOOL shown, COLORREF colour, int width, int penStyle);
  void SetForegroundColor(COLORREF colour) { m_foreground = colour; }
  void SetBackground(BOOL fill, COLORREF colour) { m_fillBackground = fill ? TRUE : FALSE, m_background = colour; }
  COLORREF GetBackgroundColor() const { return m_background; }
  COLORREF GetForegroundColor() const { return m_foreground; }
  // A copy is the plot area from now on; null returns to the layout.
  void SetFixedPlotRect(const RECT* rect);

  // The value adapted to its axis: log10 (of at least 1e-100) on a
  // logarithmic axis, else the value itself.
  double GetXValue(int seriesIndex, int valueIndex) const;
  double GetYValue(int seriesIndex, int valueIndex) const;
  double GetXMaximum(int seriesIndex) const;
  double GetXMinimum(int seriesIndex) const;
  // The y series' data source; 0 without one.
  int HasColumnQueries(int ySeriesIndex) const;
  int GetPointBefore(int ySeriesIndex, double x, double* outX, double* outY) const;
  int GetPointAfter(int ySeriesIndex, double x, double* outX, double* outY) const;
  int QueryColumn(int ySeriesIndex, double x0, double x1, double* first, double* extreme1, double* extreme2,
                  double* last) const;

  // ---- layout and painting ----
  BOOL LayoutPlotArea(HDC dc, RECT* rect, RECT* plot, BOOL silent);
  BOOL DrawXAxis(HDC dc, const RECT& plot, BOOL silent);
  BOOL DrawYAxis(HDC dc, const RECT& plot, BOOL silent);
  BOOL DrawGrid(HDC dc, const RECT& plot, BOOL silent);
  BOOL DrawMarkers(HDC dc, const RECT& plot, BOOL silent);
  // The bands of the x series: strips over the plot's height, filled and
  // outlined, clipped to the plot.
  BOOL DrawBands(HDC dc, const RECT& plot, BOOL silent);
  HFONT CreateDiagramFont() const;
  const RECT& GetPlotRect() const { return m_plotRect; }

  // ---- series drawing ----
  BOOL DrawAllSeries(HDC dc, const RECT& plot, BOOL silent);
  // 0 inside (unchanged), 1 the end point was moved onto the border, 2 all outside.
  static int ClipSegment(const RECT& plot, const double in[4], double out[4]);
  // Builds the run of points of a clipped line in buffer (*count points)
  // and draws it with Polyline where the line leaves the plot, at flush, or
  // past 1000 points; runs hold at most 1002 points.
  static int AddClippedSegment(HDC dc, const RECT& plot, const double segment[4], int* count, POINT* buffer,
                               BOOL flush);
  // The sample of the ordinal-th visible y series centred in the rectangle.
  BOOL DrawLegendSample(HDC dc, double scale, const RECT& rect, int ordinal, BOOL silent);
  static BOOL GetLegendSampleSize(RECT* rect, double scale);
  // The largest value of the series' smoothed curve (its largest value
  // when it is not smooth); 0 without the series.
  double GetSmoothedMaximum(int ySeriesIndex) const;

  // ---- mouse zoom, cursors and marker tips ----
  BOOL OnButtonDown(int x, int y);
  BOOL OnMouseMove(int x, int y);
  BOOL OnButtonUp(int x, int y);
  // With the NOT operation (twice restores); into the window's context for a null dc.
  // scale maps the layout's pixels to the target's, for a drawing shrunk into a narrower window.
  BOOL DrawZoomRectangle(HWND window, HDC dc, double scale = 1.0);
  static BOOL DrawRubberBand(const RECT& rect, HDC dc);
  void ShowFullRanges();
  BOOL MoveCursorTo(int x, int y, BOOL pick);
  void ResetCursors();
  // Clamped into the window of the first visible x series (0 without one).
  void SetCursor1(int index);
  void SetCursor2(int index);
  void KeepCursor1Visible();
  void KeepCursor2Visible();
  int GetCursor1() const { return m_cursor1; }
  int GetCursor2() const { return m_cursor2; }
  int GetIndexAtPoint(int x, int y, BOOL insidePlotOnly) const;
  BOOL GetCursorColumn(POINT* point, int index) const;
  BOOL SetCursorShape(int x, int y) const;
  BOOL DrawCursorLines(HDC dc, const RECT& plot, BOOL silent);
  // A new heap text (StrFree) describing the markers at the nearest column
  // within 4 pixels of x in the marker band, or null.
  char* GetMarkerToolTip(int x, int y, int width, int precision) const;
  const RECT& GetZoomRect() const { return m_zoomRect; }

  // ---- buffered drawing ----
  // Through a compatible memory bitmap; directly when that cannot be made.
  BOOL DrawBuffered(HDC dc, const RECT& rect, BOOL silent);

  // Set by the users directly.
  BOOL m_cursor1XLine = FALSE, m_cursor2XLine = FALSE, m_cursor1YLine = FALSE, m_cursor2YLine = FALSE;
  BOOL m_equalScaling = FALSE;
  // The vertical lines of the two cursors (the horizontal ones keep the
  // cursor colours).
  COLORREF m_cursor1XColour = kCursor1Colour, m_cursor2XColour = kCursor2Colour;
  // Axes drawn with their own pens (CDiagramAxis::CreateAxisPen) instead of
  // the foreground pen; labels then keep the context's text colour.
  BOOL m_axisPens = FALSE;
  // The quick redraw's buffer is cleared to white (with the background
  // fill on) whatever the background colour.
  BOOL m_whitePlotBuffer = FALSE;
  BOOL m_axisFonts = TRUE;
  // A label that would run into one drawn before it on its axis, or out of
  // the rectangle the diagram is drawn in, is left out (its tick stays):
  // the two ends come first, then a logarithmic axis's decades, then the
  // rest. The captions are moved into that rectangle.
  BOOL m_leaveOutCrowdedLabels = FALSE;
  int m_fontSize = 10;
  int m_mouseMode = kMouseZoom;

 protected:
  // One axis's data-to-pixel mapping over the plot: pixel = scale × u + offset.
  struct Mapping {
    double scale = 0, offset = 0;
    double s0 = 0, pixelsPerUnit = 0, p0 = 0;  // for ticks in display units
    BOOL logarithmic = FALSE;
    double Pixel(double u) const { return scale * u + offset; }
    double TickPixel(double t) const { return p0 + (t - s0) * pixelsPerUnit; }
    // The data value at a pixel (a power of ten on a logarithmic axis).
    double ValueAt(double pixel) const;
  };
  static Mapping MapAxis(const CDiagramAxis& axis, double p0, double p1);
  Mapping XMapping(const RECT& plot) const { return MapAxis(*m_xAxis, plot.left, plot.right); }
  Mapping YMapping(const RECT& plot) const { return MapAxis(*m_yAxis, plot.bottom, plot.top); }
  int FirstVisibleX() const;
  int FirstVisibleY() const;
  int PairedX(int ySeriesIndex) const;
  // The row of the lowest twentieth of the plot where markers stand.
  static int MarkerBandTop(const RECT& plot);
  // The column of a marker as DrawMarkers puts it.
  int MarkerColumn(double x, const Mapping& mapping, const RECT& plot) const;
  // Drawing fonts, brushes and messages: the code with the silent bit.
  static void Report(DWORD code, BOOL silent);
  static BOOL IsMetafile(HDC dc);
  int AxisPenWidth() const { return m_lineScale >= 2 ? static_cast<int>(m_lineScale) : 1; }

  std::unique_ptr<CDiagramAxis> m_xAxis, m_yAxis;
  std::vector<std::unique_ptr<CDiagramSeries>> m_xSeries, m_ySeries;
  int m_gridPenStyle = PS_SOLID, m_gridPenWidth = 1;
  COLORREF m_gridColour = 0x7F7F7F;
  BOOL m_gridShown = TRUE;
  RECT m_plotRect{};
  // The rectangle the last full drawing was given, before the layout grew it.
  RECT m_drawnRect{};
  RECT m_zoomAnchor{};
  RECT m_zoomRect{};
  RECT m_fixedPlotRect{};
  BOOL m_fixedPlotRectUsed = FALSE;
  std::unique_ptr<COffscreenBitmap> m_offscreen;
  int m_cursor1 = 0, m_cursor2 = 0;
  CDiagramMarkerList m_markers;
  double m_fontScale = -1.0, m_lineScale = -1.0;
  int m_xLabelWidth = 0, m_xLabelHeight = 0, m_yLabelWidth = 0, m_yLabelHeight = 0;
  CSafeString m_screenFace, m_scaledFace;
  COLORREF m_background = 0xFFFFFF, m_foreground = 0;
  BOOL m_fillBackground = TRUE;
  // What a caller of Draw has just filled with the background (CDiagram
  // around its texts); Draw fills its rectangle only when it reaches
  // beyond. Empty otherwise.
  RECT m_backgroundFilled{};

 private:
  struct SeriesPass;
  BOOL AddSeries(std::vector<std::unique_ptr<CDiagramSeries>>& list, CDiagramSeries*& series, BOOL silent);
  BOOL DrawAxis(HDC dc, const RECT& plot, bool vertical, BOOL silent);
  BOOL DrawSeriesLine(const SeriesPass& pass);
  bool HasBands() const;
  BOOL DrawSeriesColumns(const SeriesPass& pass);
  BOOL DrawSeriesSpline(const SeriesPass& pass);
  BOOL DrawSymbols(const SeriesPass& pass);
  BOOL DrawBars(const SeriesPass& pass);
  int SymbolHalfSize(const CDiagramSeries& series) const;
  void KeepCursorVisible(int* cursor);
  void SetCursor(int* cursor, int index);
  // The plot of the last layout and the column or row distance of a cursor.
  double CursorColumn(int index, const Mapping& x) const;
  double CursorRow(int index, const Mapping& y) const;
};
