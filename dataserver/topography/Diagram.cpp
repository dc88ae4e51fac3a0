#include "dataserver/topography/Diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int kLeftRoom = 48, kBottomRoom = 32, kTopRoom = 8, kRightRoom = 12;

int Scale(double value, double low, double high, int from, int to) {
  if (!(high - low > 0)) return from;
  const double t = std::clamp((value - low) / (high - low), 0.0, 1.0);
  return from + static_cast<int>(std::lround(t * (to - from)));
}

void Text(HDC dc, int x, int y, const char* text, UINT align) {
  SetTextAlign(dc, align);
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

void CDiagram::SetColors(COLORREF background, COLORREF frame, COLORREF text) {
  m_background = background, m_frame = frame, m_text = text;
}

RECT CDiagram::PlotArea(const RECT& rect) const {
  const int band = m_markers.GetCount() ? kMarkerBand : 0;
  RECT plot{rect.left + kLeftRoom, rect.top + kTopRoom + band, rect.right - kRightRoom, rect.bottom - kBottomRoom};
  if (plot.right < plot.left) plot.right = plot.left;
  if (plot.bottom < plot.top) plot.bottom = plot.top;
  return plot;
}

RECT CDiagram::MarkerBand(const RECT& rect) const {
  if (!m_markers.GetCount()) return RECT{};
  const RECT plot = PlotArea(rect);
  return RECT{plot.left, plot.top - kMarkerBand, plot.right, plot.top};
}

BOOL CDiagram::MarkerX(double time, const RECT& plot, int* x) const {
  if (!m_xAxis) return FALSE;
  const double x0 = m_xAxis->GetVisibleMinimum(), x1 = m_xAxis->GetVisibleMaximum();
  if (time < x0 || time > x1) return FALSE;
  *x = Scale(time, x0, x1, plot.left, plot.right - 1);
  return TRUE;
}

std::string CDiagram::GetMarkerText(int x, int y, int width, int decimals) const {
  const RECT band = MarkerBand(m_lastRect);
  if (!::PtInRect(&band, POINT{x, y})) return {};
  const RECT plot = PlotArea(m_lastRect);
  std::vector<std::pair<int, int>> shown;  // marker, x
  for (int i = 0; i < m_markers.GetCount(); ++i)
    if (int at = 0; MarkerX(m_markers.GetAt(i).time, plot, &at)) shown.emplace_back(i, at);
  int nearest = -1;
  for (const auto& [i, at] : shown)
    if (nearest < 0 || std::abs(at - x) < std::abs(nearest - x)) nearest = at;
  if (nearest < 0 || std::abs(nearest - x) >= kMarkerNear) return {};
  std::string text;
  for (const auto& [i, at] : shown)
    if (std::abs(at - nearest) < kMarkerNear) text += (text.empty() ? "" : "\n") + m_markers.Describe(i, width, decimals);
  return text;
}

std::vector<POINT> CDiagram::CurvePoints(size_t i, const RECT& plot) const {
  std::vector<POINT> points;
  if (i >= m_ySeries.size() || !m_xAxis || !m_yAxis) return points;
  const std::vector<double>& y = m_ySeries[i]->Values();
  const std::vector<double>* x = i < m_xSeries.size() ? &m_xSeries[i]->Values() : nullptr;
  const double x0 = m_xAxis->GetVisibleMinimum(), x1 = m_xAxis->GetVisibleMaximum();
  const double y0 = m_yAxis->GetVisibleMinimum(), y1 = m_yAxis->GetVisibleMaximum();
  for (size_t k = 0; k < y.size(); ++k) {
    double position;
    if (x && k < x->size())
      position = (*x)[k];
    else
      position = y.size() > 1 ? x0 + (x1 - x0) * static_cast<double>(k) / (y.size() - 1) : x0;
    points.push_back(POINT{Scale(position, x0, x1, plot.left, plot.right - 1),
                           Scale(y[k], y0, y1, plot.bottom - 1, plot.top)});
  }
  return points;
}

BOOL CDiagram::DrawBuffered(HDC dc, const RECT& rect) const {
  if (!dc || !m_xAxis || !m_yAxis) return FALSE;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return TRUE;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    return Draw(dc, rect);
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  const BOOL drawn = Draw(memory, RECT{0, 0, width, height}) &&
                     BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return drawn ? TRUE : Draw(dc, rect);
}

BOOL CDiagram::Draw(HDC dc, const RECT& rect) const {
  if (!dc || !m_xAxis || !m_yAxis) return FALSE;
  const COLORREF oldBk = GetBkColor(dc);
  SetBkColor(dc, m_background);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  const RECT plot = PlotArea(rect);
  m_lastRect = rect;
  for (int i = 0; i < m_markers.GetCount(); ++i) {
    const RECT band = MarkerBand(rect);
    if (int x = 0; MarkerX(m_markers.GetAt(i).time, plot, &x)) {
      HBRUSH brush = CreateSolidBrush(m_markers.GetAt(i).colour);
      const RECT tick{x - 1, band.top, x + 2, band.bottom};
      FillRect(dc, &tick, brush);
      DeleteObject(brush);
    }
  }

  HPEN framePen = CreatePen(PS_SOLID, 1, m_frame);
  HGDIOBJ oldPen = SelectObject(dc, framePen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, plot.left, plot.top, plot.right, plot.bottom);
  SelectObject(dc, oldBrush);

  const COLORREF oldText = SetTextColor(dc, m_text);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  CSafeString label;
  m_xAxis->FormatValue(m_xAxis->GetVisibleMinimum(), label);
  Text(dc, plot.left, plot.bottom + 2, label, TA_LEFT | TA_TOP);
  m_xAxis->FormatValue(m_xAxis->GetVisibleMaximum(), label);
  Text(dc, plot.right, plot.bottom + 2, label, TA_RIGHT | TA_TOP);
  Text(dc, (plot.left + plot.right) / 2, plot.bottom + 2, m_xAxis->GetTitle(), TA_CENTER | TA_TOP);
  m_yAxis->FormatValue(m_yAxis->GetVisibleMaximum(), label);
  Text(dc, plot.left - 2, plot.top, label, TA_RIGHT | TA_TOP);
  m_yAxis->FormatValue(m_yAxis->GetVisibleMinimum(), label);
  Text(dc, plot.left - 2, plot.bottom, label, TA_RIGHT | TA_BOTTOM);
  Text(dc, rect.left + 2, (plot.top + plot.bottom) / 2, m_yAxis->GetTitle(), TA_LEFT | TA_TOP);

  for (size_t i = 0; i < m_ySeries.size(); ++i) {
    const std::vector<POINT> points = CurvePoints(i, plot);
    if (points.empty()) continue;
    HPEN pen = CreatePen(m_ySeries[i]->PenStyle(), m_ySeries[i]->Width(), m_ySeries[i]->Colour());
    SelectObject(dc, pen);
    if (points.size() == 1)
      SetPixel(dc, points[0].x, points[0].y, m_ySeries[i]->Colour());
    else
      Polyline(dc, points.data(), static_cast<int>(points.size()));
    SelectObject(dc, framePen);
    DeleteObject(pen);
  }
  SelectObject(dc, oldPen);
  DeleteObject(framePen);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  return TRUE;
}
