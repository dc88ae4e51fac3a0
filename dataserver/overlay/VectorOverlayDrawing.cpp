// Drawing of CVectorOverlay into a device context: each element in its
// colour and line width at the view mapping, the element being drawn, the
// knot handles of the selected element and, in measure mode, the labels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dataserver/overlay/VectorOverlay.h"
#include "platform/win/gdi/WinGdi.h"

using Hold = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Selects an object for the life of the scope and deletes it afterwards.
class Selected {
 public:
  Selected(HDC hdc, HGDIOBJ object, bool owned) : m_hdc(hdc), m_object(object), m_owned(owned) {
    m_old = object ? SelectObject(hdc, object) : nullptr;
  }
  ~Selected() {
    if (m_old) SelectObject(m_hdc, m_old);
    if (m_owned && m_object) DeleteObject(m_object);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC m_hdc;
  HGDIOBJ m_object, m_old = nullptr;
  bool m_owned;
};

double Length(const std::vector<OverlayPoint>& points, bool closed, double sx, double sy) {
  double total = 0;
  for (size_t i = 1; i < points.size(); ++i)
    total += std::hypot((points[i].x - points[i - 1].x) * sx, (points[i].y - points[i - 1].y) * sy);
  if (closed && points.size() > 2)
    total += std::hypot((points.front().x - points.back().x) * sx, (points.front().y - points.back().y) * sy);
  return total;
}

double Area(const std::vector<OverlayPoint>& outline) {
  double twice = 0;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    twice += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
  return std::fabs(twice) / 2;
}

}  // namespace

std::string CVectorOverlay::MeasureText(const COverlayElement& e) const {
  if (e.type == kOverlayText || e.knots.size() < 2) return std::string();
  const bool metres = m_edit.pixelSize[0] > 0 && m_edit.pixelSize[1] > 0;
  // Micrometres when the pixel size is known, else pixels.
  const double sx = metres ? m_edit.pixelSize[0] * 1e6 : 1.0, sy = metres ? m_edit.pixelSize[1] * 1e6 : 1.0;
  const char* unit = metres ? "\xC2\xB5m" : "px";
  char text[64];
  if (e.HasArea()) {
    std::snprintf(text, sizeof text, "%.2f %s\xC2\xB2", Area(e.Outline(1.0)) * sx * sy, unit);
  } else {
    std::vector<OverlayPoint> points = e.knots;
    if (e.type == kOverlayScaleBar) points = {e.knots[0], {e.knots[1].x, e.knots[0].y}};
    std::snprintf(text, sizeof text, "%.2f %s", Length(points, false, sx, sy), unit);
  }
  return text;
}

void CVectorOverlay::DrawElement(HDC hdc, const COverlayElement& e, bool selected) const {
  if (e.knots.empty()) return;
  const COLORREF colour = static_cast<COLORREF>(e.colour);
  const double zoom = 1.0 / WindowToImageScale();
  const int width = std::max(1, static_cast<int>(std::lround(e.lineWidth * std::min(zoom, 1.0))));
  Selected pen(hdc, CreatePen(PS_SOLID, width, colour), true);
  Selected hollow(hdc, GetStockObject(NULL_BRUSH), false);
  std::vector<POINT> points;
  auto toWindow = [&](const std::vector<OverlayPoint>& from) {
    points.clear();
    for (const OverlayPoint& p : from) points.push_back(ToWindow(p));
  };

  if (e.type == kOverlayText) {
    LOGFONTA font{};
    font.lfHeight = e.font.height != 0 ? static_cast<LONG>(std::lround(e.font.height * zoom)) : 20;
    font.lfWeight = e.font.weight, font.lfItalic = e.font.italic, font.lfUnderline = e.font.underline;
    const size_t n = std::min(e.font.face.size(), sizeof font.lfFaceName - 1);
    std::copy(e.font.face.begin(), e.font.face.begin() + static_cast<long>(n), font.lfFaceName);
    Selected face(hdc, CreateFontIndirectA(&font), true);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    const POINT at = ToWindow(e.knots[0]);
    TextOutA(hdc, at.x, at.y, e.text.c_str(), static_cast<int>(e.text.size()));
  } else if (e.type == kOverlayPalette && e.knots.size() >= 2) {
    // The palette's colours from left to right across the box.
    const POINT a = ToWindow(e.knots[0]), b = ToWindow(e.knots[1]);
    const LONG left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const LONG top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    for (LONG x = left; x < right; ++x) {
      const int i = static_cast<int>((x - left) * 255 / std::max<LONG>(1, right - left - 1));
      const COLORREF c = m_edit.hasPalette ? RGB(m_edit.palette[0][i], m_edit.palette[1][i], m_edit.palette[2][i])
                                           : RGB(i, i, i);
      HBRUSH brush = CreateSolidBrush(c);
      const RECT column{x, top, x + 1, bottom};
      FillRect(hdc, &column, brush);
      DeleteObject(brush);
    }
    Rectangle(hdc, left, top, right, bottom);
  } else if (e.type == kOverlayScaleBar && e.knots.size() >= 2) {
    const POINT a = ToWindow(e.knots[0]), b = ToWindow({e.knots[1].x, e.knots[0].y});
    const POINT bar[2] = {a, b};
    Polyline(hdc, bar, 2);
    for (const POINT& end : bar) {
      const POINT tick[2] = {{end.x, end.y - 4}, {end.x, end.y + 5}};
      Polyline(hdc, tick, 2);
    }
  } else if (e.HasArea()) {
    toWindow(e.Outline(1.0));
    points.push_back(points.front());
    Polyline(hdc, points.data(), static_cast<int>(points.size()));
  } else {
    toWindow(e.knots);
    if (points.size() == 1) points.push_back(points.front());
    Polyline(hdc, points.data(), static_cast<int>(points.size()));
    if ((e.type == kOverlayClosedArrow || e.type == kOverlayOpenArrow) && points.size() >= 2) {
      // The head at the last knot: two strokes, filled for the closed kind.
      const POINT tip = points.back(), from = points[points.size() - 2];
      const double angle = std::atan2(static_cast<double>(tip.y - from.y), static_cast<double>(tip.x - from.x));
      const double size = 6.0 + 2.0 * width;
      POINT head[3] = {
          {tip.x - static_cast<LONG>(std::lround(size * std::cos(angle - kPi / 6))),
           tip.y - static_cast<LONG>(std::lround(size * std::sin(angle - kPi / 6)))},
          tip,
          {tip.x - static_cast<LONG>(std::lround(size * std::cos(angle + kPi / 6))),
           tip.y - static_cast<LONG>(std::lround(size * std::sin(angle + kPi / 6)))}};
      if (e.type == kOverlayClosedArrow) {
        Selected fill(hdc, CreateSolidBrush(colour), true);
        Polygon(hdc, head, 3);
      } else {
        Polyline(hdc, head, 3);
      }
    }
  }

  if (m_measureMode) {
    const std::string label = MeasureText(e);
    if (!label.empty()) {
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, colour);
      const POINT at = ToWindow(e.knots.back());
      TextOutA(hdc, at.x + 4, at.y + 4, label.c_str(), static_cast<int>(label.size()));
    }
  }
  if (selected) {
    // Knot handles: small squares in the element's colour.
    HBRUSH brush = CreateSolidBrush(colour);
    for (const OverlayPoint& k : e.knots) {
      const POINT c = ToWindow(k);
      const RECT handle{c.x - 3, c.y - 3, c.x + 4, c.y + 4};
      FillRect(hdc, &handle, brush);
    }
    DeleteObject(brush);
  }
}

void CVectorOverlay::Draw(HDC hdc) {
  if (!hdc) return;
  Hold hold(m_lock);
  if (!m_enabled) return;
  for (size_t i = 0; i < m_elements.size(); ++i)
    if (m_elements[i].enabled) DrawElement(hdc, m_elements[i], static_cast<int>(i) == m_edit.selected);
  if (m_edit.hasPending) DrawElement(hdc, m_edit.pending, false);
}
