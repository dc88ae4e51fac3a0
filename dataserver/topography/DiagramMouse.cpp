// CDiagramBase's mouse: the zoom drag, the two index cursors, the cursor
// shapes and the marker tips. The views own capture, invalidation and the
// tip window; the diagram only computes.
#include <algorithm>
#include <cmath>
#include <string>

#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramBase.h"
#include "dataserver/topography/DiagramMessages.h"
#include "platform/win/WinUser.h"

namespace {

// During a drag the right and bottom fields hold the moving corner, which may lie left of or above
// the pressed one. A press at (50, 40) dragged to (20, 10) gives the rectangle 20, 10, 50, 40.
RECT Normalised(const RECT& anchor) {
  return RECT{std::min(anchor.left, anchor.right), std::min(anchor.top, anchor.bottom),
              std::max(anchor.left, anchor.right), std::max(anchor.top, anchor.bottom)};
}

void SetShape(LPCSTR shape) { ::SetCursor(::LoadCursorA(nullptr, shape)); }

}  // namespace

// In zoom mode the press only fixes the anchor corner. In the other modes it also picks which
// cursor line the following moves drag, so it may change m_mouseMode.
BOOL CDiagramBase::OnButtonDown(int x, int y) {
  if (m_mouseMode != kMouseZoom) return MoveCursorTo(x, y, TRUE);
  m_zoomAnchor = RECT{x, y, x, y};
  m_zoomRect = Normalised(m_zoomAnchor);
  return TRUE;
}

BOOL CDiagramBase::OnMouseMove(int x, int y) {
  if (m_mouseMode == kMouseZoom) {
    // Only the moving corner changes; left and top stay at the pressed point until the next press.
    m_zoomAnchor.right = x, m_zoomAnchor.bottom = y;
    m_zoomRect = Normalised(m_zoomAnchor);
    return TRUE;
  }
  if (m_mouseMode == kMouseCursor1X || m_mouseMode == kMouseCursor2X) SetShape(IDC_SIZEWE);
  if (m_mouseMode == kMouseCursor1Y || m_mouseMode == kMouseCursor2Y) SetShape(IDC_SIZENS);
  // No picking while moving: the line chosen at the press stays chosen, even when the drag passes
  // close to another one.
  return MoveCursorTo(x, y, FALSE);
}

BOOL CDiagramBase::OnButtonUp(int x, int y) {
  BOOL zoomed = FALSE;
  if (m_mouseMode == kMouseZoom && m_xAxis && m_yAxis) {
    m_zoomAnchor.right = x, m_zoomAnchor.bottom = y;
    const RECT z = Normalised(m_zoomAnchor);
    const RECT& p = m_plotRect;
    // Both sides must exceed two pixels, so a click or a slight slip leaves the axes alone: from
    // 100 to 102 does not zoom, to 103 does.
    if (z.left + 2 < z.right && z.top + 2 < z.bottom) {
      // The new visible ends interpolate the old ones (their decades on a logarithmic axis).
      auto zoom = [](CDiagramAxis& axis, double from, double to) {
        const BOOL log = axis.m_logarithmic;
        double lo = axis.GetVisibleMinimum(), hi = axis.GetVisibleMaximum();
        // On a logarithmic axis the interpolation runs over the exponents: with 1 to 1000 visible,
        // a fraction of 1/3 gives 10, not 334.
        if (log) lo = std::log10(lo), hi = std::log10(hi);
        double low = lo + from * (hi - lo), high = lo + to * (hi - lo);
        if (log) low = std::pow(10.0, low), high = std::pow(10.0, high);
        axis.m_visibleMinimum = low, axis.m_visibleMaximum = high;
        axis.UpdateTicks();
      };
      if (p.right != p.left)
        zoom(*m_xAxis, static_cast<double>(z.left - p.left) / (p.right - p.left),
             static_cast<double>(z.right - p.left) / (p.right - p.left));
      // Pixel rows grow downwards while values grow upwards, so the fractions count from the
      // bottom. In a plot from 0 to 200, a drag from row 50 to 150 gives 0.25 to 0.75.
      if (p.bottom != p.top)
        zoom(*m_yAxis, static_cast<double>(p.bottom - z.bottom) / (p.bottom - p.top),
             static_cast<double>(p.bottom - z.top) / (p.bottom - p.top));
      zoomed = TRUE;
    }
  }
  // Cleared whether or not the axes changed; the drawing methods take an empty rectangle as no
  // drag in progress.
  m_zoomRect = RECT{};
  return zoomed;
}

BOOL CDiagramBase::DrawRubberBand(const RECT& rect, HDC dc) {
  if (!dc || IsRectEmpty(&rect)) return FALSE;
  // R2_NOT inverts the pixels under the outline, so drawing the same rectangle again takes it
  // away, and the pen's colour does not matter. The null brush keeps the inside untouched.
  const int mode = SetROP2(dc, R2_NOT);
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SetROP2(dc, mode);
  return TRUE;
}

// Draws the drag rectangle multiplied by scale; a scale of zero or less counts as 1. A context
// passed in stays the caller's, while one fetched here from the window is released before
// returning.
BOOL CDiagramBase::DrawZoomRectangle(HWND window, HDC dc, double scale) {
  if (IsRectEmpty(&m_zoomRect)) return FALSE;
  RECT shown = m_zoomRect;
  if (scale > 0.0 && scale != 1.0) {
    const auto at = [scale](LONG v) { return static_cast<LONG>(std::lround(v * scale)); };
    shown = RECT{at(m_zoomRect.left), at(m_zoomRect.top), at(m_zoomRect.right), at(m_zoomRect.bottom)};
    // Still a visible outline when shrinking squeezes a side to nothing.
    if (shown.right <= shown.left) shown.right = shown.left + 1;
    if (shown.bottom <= shown.top) shown.bottom = shown.top + 1;
  }
  if (dc) return DrawRubberBand(shown, dc);
  HDC own = ::GetDC(window);
  if (!own) return FALSE;
  const BOOL drawn = DrawRubberBand(shown, own);
  ::ReleaseDC(window, own);
  return drawn;
}

void CDiagramBase::ShowFullRanges() {
  if (!m_xAxis || !m_yAxis) return;
  m_xAxis->ShowFullRange();
  m_yAxis->ShowFullRange();
}

double CDiagramBase::CursorColumn(int index, const Mapping& x) const {
  return x.Pixel(GetXValue(FirstVisibleX(), index));
}

double CDiagramBase::CursorRow(int index, const Mapping& y) const {
  return y.Pixel(GetYValue(FirstVisibleY(), index));
}

// With pick set, first chooses the nearest cursor line by changing m_mouseMode, then moves that
// cursor to the data point under the mouse. Without pick it only moves. FALSE means that the point
// is beside no shown kind of line or that an axis, a visible series or a usable scale is lacking.
BOOL CDiagramBase::MoveCursorTo(int x, int y, BOOL pick) {
  if (!m_xAxis || !m_yAxis || FirstVisibleX() < 0) return FALSE;
  const RECT& p = m_plotRect;
  const Mapping xMap = XMapping(p);
  if (std::fabs(xMap.scale) < 1e-20) return FALSE;
  double best = 1e10;
  if (pick) {
    const double dx1 = std::fabs(x - CursorColumn(m_cursor1, xMap)), dx2 = std::fabs(x - CursorColumn(m_cursor2, xMap));
    // A line must be nearer by more than two pixels to be picked: distances of 10 and 13 choose
    // the first, 10 and 12 keep the mode as it is. The winner's distance stays in best for the
    // rows to beat.
    if (dx1 + 2 < dx2) m_mouseMode = kMouseCursor1X, best = dx1;
    else if (dx1 > dx2 + 2) m_mouseMode = kMouseCursor2X, best = dx2;
  }
  const Mapping yMap = YMapping(p);
  if (FirstVisibleY() < 0 || std::fabs(yMap.scale) < 1e-20) return FALSE;
  if (pick) {
    const double dy1 = std::fabs(y - CursorRow(m_cursor1, yMap)), dy2 = std::fabs(y - CursorRow(m_cursor2, yMap));
    // A row line has to be clearly nearer than the other row line and also nearer than the column
    // line just picked. After a tie of the columns best is still 1e10.
    if (dy1 + 2 < dy2 && dy1 < best) m_mouseMode = kMouseCursor1Y;
    else if (dy1 > dy2 + 2 && dy2 < best) m_mouseMode = kMouseCursor2Y;
  }
  // A point inside the plot beside a shown line answers 1 (the view captures
  // and repaints) whether or not a cursor of the mode's kind moves. A row
  // mode goes on to the rows even beside column lines: with both kinds of
  // lines shown a row cursor could otherwise never be dragged.
  const bool rowMode = m_mouseMode == kMouseCursor1Y || m_mouseMode == kMouseCursor2Y;
  const bool besideColumns = p.left <= x && x < p.right && (m_cursor1XLine || m_cursor2XLine);
  if (besideColumns && !rowMode) {
    if (m_mouseMode == kMouseCursor1X || m_mouseMode == kMouseCursor2X) {
      // A cursor is one index into the series, shared by its column and its row line, so dragging
      // either line moves both.
      const int index = GetXSeries(FirstVisibleX())->FindNearestIndex(xMap.ValueAt(x));
      (m_mouseMode == kMouseCursor1X ? m_cursor1 : m_cursor2) = index;
    }
    return TRUE;
  }
  if (p.top <= y && y < p.bottom && (m_cursor1YLine || m_cursor2YLine)) {
    if (rowMode) {
      const int index = GetYSeries(FirstVisibleY())->FindNearestIndex(yMap.ValueAt(y));
      (m_mouseMode == kMouseCursor1Y ? m_cursor1 : m_cursor2) = index;
    }
    return TRUE;
  }
  return besideColumns ? TRUE : FALSE;
}

// Inside the plot only, the answer is the first index at or above the value under x; otherwise it
// is the nearest index, also for points beside the plot. -1 means no answer, but a missing series
// gives 0.
int CDiagramBase::GetIndexAtPoint(int x, int y, BOOL insidePlotOnly) const {
  const RECT& p = m_plotRect;
  if (insidePlotOnly && !(p.left <= x && x < p.right && p.top <= y && y < p.bottom)) return -1;
  if (!m_xAxis || !m_yAxis) return -1;
  const Mapping xMap = XMapping(p);
  if (std::fabs(xMap.scale) < 1e-20) return -1;
  const CDiagramSeries* series = GetXSeries(FirstVisibleX());
  if (!series) return 0;
  const double value = xMap.ValueAt(x);
  return insidePlotOnly ? series->FindIndexAtOrAbove(value) : series->FindNearestIndex(value);
}

BOOL CDiagramBase::GetCursorColumn(POINT* point, int index) const {
  if (!point || !m_xAxis || !m_yAxis || FirstVisibleX() < 0) return FALSE;
  // Only the column is worked out; the point's y is always 0. The clamp keeps the conversion to
  // LONG within its range.
  const double column = CursorColumn(index, XMapping(m_plotRect));
  *point = POINT{static_cast<LONG>(std::clamp(column, -1e9, 1e9)), 0};
  return TRUE;
}

BOOL CDiagramBase::SetCursorShape(int x, int y) const {
  const RECT& p = m_plotRect;
  if (x < p.left || x >= p.right || !m_xAxis || !m_yAxis) return FALSE;
  double best = 1e10;
  bool northSouth = false;
  if ((m_cursor1XLine || m_cursor2XLine) && FirstVisibleX() >= 0) {
    const Mapping xMap = XMapping(p);
    if (m_cursor1XLine) best = std::fabs(x - CursorColumn(m_cursor1, xMap));
    if (m_cursor2XLine) best = std::min(best, std::fabs(x - CursorColumn(m_cursor2, xMap)));
  }
  if ((m_cursor1YLine || m_cursor2YLine) && FirstVisibleY() >= 0) {
    const Mapping yMap = YMapping(p);
    for (const auto& [shown, index] : {std::pair{m_cursor1YLine, m_cursor1}, std::pair{m_cursor2YLine, m_cursor2}}) {
      const double d = std::fabs(y - CursorRow(index, yMap));
      // The strict comparison lets a column line win a tie, so the sideways arrow shows where both
      // are equally near.
      if (shown && d < best) best = d, northSouth = true;
    }
  }
  // With no line shown best is still 1e10 and fails here. The negated form also turns down a
  // distance that is not a number.
  if (!(best < 5)) return FALSE;
  SetShape(northSouth ? IDC_SIZENS : IDC_SIZEWE);
  return TRUE;
}

BOOL CDiagramBase::DrawCursorLines(HDC dc, const RECT& plot, BOOL silent) {
  const int xIndex = FirstVisibleX(), yIndex = FirstVisibleY();
  if (!m_xAxis || !m_yAxis) return TRUE;
  // Column lines take xColour and row lines take colour, so the two lines of one cursor can
  // differ.
  struct Cursor {
    BOOL xLine, yLine;
    int index;
    COLORREF colour;
    COLORREF xColour;
  } cursors[2] = {{m_cursor1XLine, m_cursor1YLine, m_cursor1, kCursor1Colour, m_cursor1XColour},
                  {m_cursor2XLine, m_cursor2YLine, m_cursor2, kCursor2Colour, m_cursor2XColour}};
  auto draw = [&](COLORREF colour, int x1, int y1, int x2, int y2) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    if (!pen) return false;
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // The pen must leave the context before it is deleted, as GDI does not delete a selected one.
    SelectObject(dc, old);
    DeleteObject(pen);
    return true;
  };
  if (xIndex >= 0) {
    const Mapping xMap = XMapping(plot);
    for (const Cursor& c : cursors) {
      if (!c.xLine) continue;
      int column = static_cast<int>(std::clamp(xMap.Pixel(GetXValue(xIndex, c.index)), -1e9, 1e9));
      // On a logarithmic axis a column one pixel left of the plot counts as the edge; otherwise
      // the next test would drop a cursor at the first visible value. With the plot starting at
      // 60, 59 is drawn at 60.
      if (m_xAxis->m_logarithmic && column == plot.left - 1) column = plot.left;
      if (column < plot.left || column > plot.right) continue;
      if (!draw(c.xColour, column, plot.bottom, column, plot.top)) {
        Report(kMsgNoDrawingResources, silent);
        return FALSE;
      }
    }
  }
  if (yIndex >= 0) {
    const Mapping yMap = YMapping(plot);
    for (const Cursor& c : cursors) {
      if (!c.yLine) continue;
      int row = static_cast<int>(std::clamp(yMap.Pixel(GetYValue(yIndex, c.index)), -1e9, 1e9));
      if (m_yAxis->m_logarithmic && row == plot.top - 1) row = plot.top;
      if (row < plot.top || row > plot.bottom) continue;
      if (!draw(c.colour, plot.right, row, plot.left, row)) {
        Report(kMsgNoDrawingResources, silent);
        return FALSE;
      }
    }
  }
  return TRUE;
}

// Lists the markers under the mouse, one line for each, in a string that the caller must free.
// Null means that the point lies outside the marker band, that no described marker is near, or
// that building the text failed.
char* CDiagramBase::GetMarkerToolTip(int x, int y, int width, int precision) const {
  const RECT& p = m_plotRect;
  if (!m_xAxis || x < p.left || x > p.right || y < MarkerBandTop(p) || y > p.bottom) return nullptr;
  char* unit = m_xAxis->LoadUnitText(TRUE);
  if (!unit) return nullptr;
  const Mapping map = XMapping(p);
  int nearest = -1, distance = 0;
  for (int i = 0; i < m_markers.GetCount(); ++i) {
    // Distances are taken from the column where DrawMarkers puts the stroke, including its shift
    // at the plot's edges, so the tip matches what is seen.
    const int d = std::abs(MarkerColumn(m_markers.GetAt(i).x, map, p) - x);
    if (nearest < 0 || d < distance) nearest = i, distance = d;
  }
  char* text = nullptr;
  bool failed = false;
  if (nearest >= 0 && distance <= 4) {
    const int column = MarkerColumn(m_markers.GetAt(nearest).x, map, p);
    for (int i = 0; i < m_markers.GetCount() && !failed; ++i) {
      const DiagramMarker& marker = m_markers.GetAt(i);
      // Markers that share the nearest one's pixel column cannot be told apart on the screen, so
      // all of them are listed, except those without a description.
      if (marker.text.empty() || MarkerColumn(marker.x, map, p) != column) continue;
      char* line = nullptr;
      // The chain stops at the first step that fails, and the line is freed either way. With width
      // 8, precision 2, factor 1 and unit "s", a marker at 12.5 gives "   12.50 s : " and its
      // text.
      failed = !StrFormatAlloc(&line, 1024, "%*.*lf %s : %s", width, precision,
                               marker.x * m_xAxis->GetCurrentFactor(), unit, marker.text.c_str()) ||
               (text && !StrAppend(&text, "\n")) || !StrAppend(&text, line);
      StrFree(&line);
    }
  }
  StrFree(&unit);
  // A failure part-way gives up the whole list rather than showing some of its lines.
  if (failed) StrFree(&text);
  return text;
}
