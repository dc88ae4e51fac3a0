#pragma once
// CDiagram: a 2D diagram drawn into a device context and rectangle: a plot
// area with a frame, the titled x and y axes with their range labels, and
// curves. A y series gives the values of a curve; the x series of the same
// index, when there is one, gives their x positions, else they spread evenly
// over the x axis's visible range. Event markers (time on the x axis) are
// drawn as ticks in a marker band above the plot area.
//
// Owner: the preview or window that draws it; it owns its axes and series.
// Used on the drawing thread.
#include <memory>
#include <vector>

#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramMarkerList.h"
#include "dataserver/topography/DiagramSeries.h"

class CDiagram {
 public:
  CDiagram() = default;
  CDiagram(const CDiagram&) = delete;
  CDiagram& operator=(const CDiagram&) = delete;

  void SetColors(COLORREF background, COLORREF frame, COLORREF text);
  // The diagram takes the axis.
  void SetXAxis(CDiagramAxis* axis) { m_xAxis.reset(axis); }
  void SetYAxis(CDiagramAxis* axis) { m_yAxis.reset(axis); }
  CDiagramAxis* GetXAxis() const { return m_xAxis.get(); }
  CDiagramAxis* GetYAxis() const { return m_yAxis.get(); }
  // The diagram takes the series.
  void AddXSeries(CDiagramSeries* series) { m_xSeries.emplace_back(series); }
  void AddYSeries(CDiagramSeries* series) { m_ySeries.emplace_back(series); }

  CDiagramMarkerList& EventMarkers() { return m_markers; }
  const CDiagramMarkerList& EventMarkers() const { return m_markers; }
  static constexpr int kMarkerBand = 7, kMarkerNear = 5;

  // The plot area inside `rect` (room left for labels, titles and, with
  // markers, the marker band).
  RECT PlotArea(const RECT& rect) const;
  // The band above the plot area where the markers are drawn; empty without markers.
  RECT MarkerBand(const RECT& rect) const;
  // The x of a marker's time in the plot area; FALSE outside the visible range.
  BOOL MarkerX(double time, const RECT& plot, int* x) const;
  // The descriptions ("%*.*lf s : %s", "\n" between them) of the markers
  // within kMarkerNear pixels of the one nearest to (x, y) in the marker
  // band of the rectangle last drawn; empty elsewhere.
  std::string GetMarkerText(int x, int y, int width, int decimals) const;
  // FALSE without a context or axes.
  BOOL Draw(HDC dc, const RECT& rect) const;
  // Draws into an off-screen bitmap of the rectangle and copies it, so the
  // picture appears at once; draws directly when no bitmap can be made.
  BOOL DrawBuffered(HDC dc, const RECT& rect) const;
  // The points of curve i in the plot area.
  std::vector<POINT> CurvePoints(size_t i, const RECT& plot) const;

 private:
  std::unique_ptr<CDiagramAxis> m_xAxis, m_yAxis;
  std::vector<std::unique_ptr<CDiagramSeries>> m_xSeries, m_ySeries;
  CDiagramMarkerList m_markers;
  mutable RECT m_lastRect{};
  COLORREF m_background = RGB(255, 255, 255), m_frame = RGB(207, 207, 207), m_text = RGB(0, 0, 0);
};
