/*
 * Turns one spectrum record into a small titled line diagram and paints it. Building copies the
 * record's values into the diagram, scales them and sets both axis ranges; painting then works
 * only from that copy. One sampling routine feeds both the curve maximum and the painted points,
 * so a y axis fitted to the maximum covers what is drawn. Painting first works out the plot area
 * from measured text, then maps data values to pixels inside it, and clips the curve to it.
 */
#include "dataserver/databases/SpectrumDiagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/databases/DyeDatabaseTexts.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kStepsPerSegment = 100;
// Used for measuring as well as drawing, so the room reserved in PlotArea matches the text painted
// later.
constexpr char kLabelFont[] = "Arial";

// A point in data units (the axes' own units), not in pixels.
struct Point2 {
  double x, y;
};

// The curve through the points, sampled: straight segments give the points
// themselves, the spline style cubic Bézier segments with tangents from the
// neighbouring points.
std::vector<Point2> Sampled(const std::vector<double>& x, const std::vector<double>& y, bool spline) {
  const size_t n = std::min(x.size(), y.size());
  std::vector<Point2> points;
  // Fewer than three points have no inner point to take a tangent from, so they stay straight
  // lines even in spline style.
  if (!spline || n < 3) {
    for (size_t i = 0; i < n; ++i) points.push_back({x[i], y[i]});
    return points;
  }
  // Neighbours beyond either end are replaced by the end point itself. For i = 0 the unsigned i -
  // 1 wraps and arrives here as -1, which the clamp turns into 0.
  auto at = [&](long i) {
    i = std::clamp<long>(i, 0, static_cast<long>(n) - 1);
    return Point2{x[i], y[i]};
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    const Point2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // The curve passes through every given point but can rise above them between two. With y
    // values 0, 1, 1, 0 the middle segment gets both control points at 1 + 1/6, and at t = 0.5 it
    // reaches 1.125.
    const Point2 c1{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
    const Point2 c2{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
    // Only the first segment emits its start; later ones would repeat the previous segment's end.
    // n points thus give 100 * (n - 1) + 1 samples.
    for (int s = i == 0 ? 0 : 1; s <= kStepsPerSegment; ++s) {
      const double t = static_cast<double>(s) / kStepsPerSegment, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      points.push_back({a * p1.x + b * c1.x + c * c2.x + d * p2.x, a * p1.y + b * c1.y + c * c2.y + d * p2.y});
    }
  }
  return points;
}

// Measures with a temporary font, or with the font already selected in the DC when none could be
// created. The old font goes back before the delete, because a font still selected must not be
// deleted.
SIZE TextSize(HDC dc, const char* text, int fontSize) {
  SIZE size{0, 0};
  HFONT font = CreateFontByName(kLabelFont, fontSize);
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  GetTextExtentSafe(dc, text, static_cast<int>(std::strlen(text)), &size);
  if (font) {
    ::SelectObject(dc, old);
    ::DeleteObject(font);
  }
  return size;
}

std::string Label(double value, const SpectrumDiagramAxis& axis) {
  const double shown = value * axis.factor;
  const double step = std::max(axis.resolution * axis.factor, 1e-12);
  int decimals = 0;
  while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals)) < 0.999) ++decimals;
  const double span = std::fabs(axis.maximum - axis.minimum) * axis.factor / std::max(axis.ticks - 1, 1);
  while (decimals < 6 && span * std::pow(10.0, decimals) < 0.999) ++decimals;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, shown);
  return text;
}

std::string Title(const SpectrumDiagramAxis& axis) {
  std::string title = static_cast<const char*>(axis.title);
  if (!axis.unit.IsEmpty()) title += std::string(" (") + static_cast<const char*>(axis.unit) + ")";
  return title;
}

}  // namespace

void SpectrumDiagramAxis::SetRange(double low, double high) {
  // An empty range would give a zero span, and CurvePoints would then return nothing. A single
  // wavelength of 500 nm with 1 nm resolution becomes 475 to 525 nm, 5 percent to each side;
  // around zero the resolution takes over.
  if (!(high > low)) {
    const double centre = (low + high) / 2;
    const double half = std::max(std::fabs(centre) * 0.05, resolution > 0 ? resolution : 1e-20);
    low = centre - half;
    high = centre + half;
  }
  minimum = low;
  maximum = high;
}

// Starts from the first sample rather than from 0, so a wholly negative curve reports its negative
// maximum; without points the result is 0.
double CSpectrumDiagram::GetCurveMaximum() const {
  const std::vector<Point2> points = Sampled(x, y, spline);
  double highest = points.empty() ? 0.0 : points.front().y;
  for (const Point2& p : points) highest = std::max(highest, p.y);
  return highest;
}

// Measures on the screen DC, so the layout depends on the rectangle and the axes, not on the DC
// that is painted. The label of each axis maximum stands in for the width of that axis's labels.
RECT CSpectrumDiagram::PlotArea(const RECT& rect) const {
  HDC screen = ::GetDC(nullptr);
  const SIZE xLabel = TextSize(screen, Label(xAxis.maximum, xAxis).c_str(), xAxis.labelFontSize);
  const SIZE yLabel = TextSize(screen, Label(yAxis.maximum, yAxis).c_str(), yAxis.labelFontSize);
  const SIZE xTitle = TextSize(screen, "C", xAxis.titleFontSize);
  const SIZE yTitle = TextSize(screen, "C", yAxis.titleFontSize);
  ::ReleaseDC(nullptr, screen);
  RECT plot{rect.left + yTitle.cy + yLabel.cx + 6, rect.top + yTitle.cy + yLabel.cy / 2 + 2,
            rect.right - xLabel.cx / 2 - 4, rect.bottom - xLabel.cy - xTitle.cy - 6};
  // Keeps at least one pixel each way in a tiny window, so the pixel spans used for scaling do not
  // turn negative.
  if (plot.right <= plot.left) plot.right = plot.left + 1;
  if (plot.bottom <= plot.top) plot.bottom = plot.top + 1;
  return plot;
}

// The right and bottom edges are exclusive, hence the - 1, and y is flipped because pixels count
// downwards. With left 40 and right 241, 550 nm on a 400 to 700 nm axis lands on 140. Values
// beyond an axis give points outside the plot, which Draw clips.
std::vector<POINT> CSpectrumDiagram::CurvePoints(const RECT& plot) const {
  std::vector<POINT> out;
  const double xSpan = xAxis.maximum - xAxis.minimum, ySpan = yAxis.maximum - yAxis.minimum;
  if (!(xSpan > 0) || !(ySpan > 0)) return out;
  for (const Point2& p : Sampled(x, y, spline)) {
    const double fx = (p.x - xAxis.minimum) / xSpan, fy = (p.y - yAxis.minimum) / ySpan;
    out.push_back(POINT{plot.left + static_cast<LONG>(std::lround(fx * (plot.right - 1 - plot.left))),
                        plot.bottom - 1 - static_cast<LONG>(std::lround(fy * (plot.bottom - 1 - plot.top)))});
  }
  return out;
}

void CSpectrumDiagram::Draw(HDC dc, const RECT& rect) const {
  FillRectFast(dc, rect, background);
  const RECT plot = PlotArea(rect);
  FrameRectColor(dc, RECT{plot.left - 1, plot.top - 1, plot.right + 1, plot.bottom + 1}, frame);
  // Ticks and labels.
  for (int axis = 0; axis < 2; ++axis) {
    const SpectrumDiagramAxis& a = axis == 0 ? xAxis : yAxis;
    // Two ticks at least, since positions are divided by ticks - 1.
    const int ticks = std::max(a.ticks, 2);
    for (int i = 0; i < ticks; ++i) {
      const double value = a.minimum + (a.maximum - a.minimum) * i / (ticks - 1);
      const std::string label = Label(value, a);
      const SIZE size = TextSize(dc, label.c_str(), a.labelFontSize);
      RECT box;
      if (axis == 0) {
        const int px = plot.left + (plot.right - 1 - plot.left) * i / (ticks - 1);
        DrawLineColor(dc, px, plot.bottom, px, plot.bottom + 3, 1, text);
        box = RECT{px - size.cx / 2 - 1, plot.bottom + 3, px + size.cx / 2 + 2, plot.bottom + 3 + size.cy};
      } else {
        const int py = plot.bottom - 1 - (plot.bottom - 1 - plot.top) * i / (ticks - 1);
        DrawLineColor(dc, plot.left - 4, py, plot.left - 1, py, 1, text);
        box = RECT{plot.left - 5 - size.cx, py - size.cy / 2, plot.left - 4, py + size.cy / 2 + 1};
      }
      DrawTextWithFontName(nullptr, dc, label.c_str(), &box, kLabelFont, a.labelFontSize, DT_CENTER, text,
                           kNoColor, 1);
    }
  }
  const std::string xTitle = Title(xAxis), yTitle = Title(yAxis);
  RECT xTitleBox{plot.left, rect.bottom - TextSize(dc, "C", xAxis.titleFontSize).cy - 2, plot.right, rect.bottom};
  DrawTextWithFontName(nullptr, dc, xTitle.c_str(), &xTitleBox, kLabelFont, xAxis.titleFontSize, DT_CENTER, text,
                       kNoColor, 1);
  RECT yTitleBox{rect.left + 2, rect.top, rect.right, rect.top + TextSize(dc, "C", yAxis.titleFontSize).cy};
  DrawTextWithFontName(nullptr, dc, yTitle.c_str(), &yTitleBox, kLabelFont, yAxis.titleFontSize, 0, text, kNoColor,
                       1);
  // The curve, clipped to the plot area.
  const std::vector<POINT> points = CurvePoints(plot);
  // Selecting a clip region copies it, so the handle still belongs to this method and is deleted
  // at the end.
  HRGN clip = ::CreateRectRgn(plot.left, plot.top, plot.right, plot.bottom);
  ::SelectClipRgn(dc, clip);
  for (size_t i = 1; i < points.size(); ++i)
    DrawLineColor(dc, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, 1, curveColor);
  // A single point has no segment to draw and would otherwise be invisible.
  if (points.size() == 1) ::SetPixel(dc, points[0].x, points[0].y, curveColor);
  ::SelectClipRgn(dc, nullptr);
  ::DeleteObject(clip);
}

void CSpectrumDiagram::DrawBuffered(HDC dc, const RECT& rect) const {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = ::CreateCompatibleDC(dc);
  // Made compatible with the target DC: a new memory DC holds a monochrome bitmap, and one made
  // from it would lose the colours.
  HBITMAP canvas = memory ? ::CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (!canvas) {
    if (memory) ::DeleteDC(memory);
    Draw(dc, rect);
    return;
  }
  HGDIOBJ old = ::SelectObject(memory, canvas);
  // The bitmap has its own origin, so the same size is drawn from 0,0 and moved to its place by
  // the copy.
  Draw(memory, RECT{0, 0, width, height});
  ::BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteObject(canvas);
  ::DeleteDC(memory);
}

long GetSplineDiagramSetting() { return GetProfileLong(kSpectralScanSection, kSplineDiagramKey, 1, 0, 1); }

BOOL WriteSplineDiagramSetting(long spline) {
  return WriteProfileLong(kSpectralScanSection, kSplineDiagramKey, spline ? 1 : 0);
}

BOOL BuildSpectrumDiagram(std::unique_ptr<CSpectrumDiagram>& out, const CDyeSpectrumRecord& record, BOOL spline,
                          BOOL fitSpline) {
  // Cleared first and filled only at the very end, so a caller finds null after a failure as well
  // as for an empty record.
  out.reset();
  const int points = std::min(record.intensities.GetSize(), record.wavelengths.GetSize());
  if (record.intensities.GetSize() == 0 || record.wavelengths.GetSize() == 0) return TRUE;
  try {
    auto diagram = std::make_unique<CSpectrumDiagram>();
    SpectrumDiagramAxis& xAxis = diagram->xAxis;
    if (!LoadDyeText(xAxis.title, kTextWavelengthTitle) || !LoadDyeText(xAxis.unit, kTextNanometres)) return FALSE;
    xAxis.factor = 1e9;
    // Set before SetRange, which falls back on the resolution when the range is empty.
    xAxis.resolution = 1e-9;
    xAxis.titleFontSize = xAxis.labelFontSize = 9;
    xAxis.ticks = 6;
    // Takes the first and last wavelength as the limits, which relies on ascending order in the
    // record.
    xAxis.SetRange(record.wavelengths.GetAt(0), record.wavelengths.GetAt(record.wavelengths.GetSize() - 1));
    for (int i = 0; i < points; ++i) diagram->x.push_back(record.wavelengths.GetAt(i));
    double highest = 0.0;
    for (int i = 0; i < points; ++i) highest = std::max(highest, record.intensities.GetAt(i));
    // Intensities 50 and 200 become 0.25 and 1. A peak of 0.001 or less is left as it is, which
    // also avoids dividing by zero.
    for (int i = 0; i < points; ++i)
      diagram->y.push_back(highest > 0.001 ? record.intensities.GetAt(i) / highest : record.intensities.GetAt(i));
    diagram->spline = spline;
    SpectrumDiagramAxis& yAxis = diagram->yAxis;
    if (!LoadDyeText(yAxis.title, kTextIntensityTitle)) return FALSE;
    yAxis.titleFontSize = yAxis.labelFontSize = 9;
    yAxis.ticks = 6;
    // Needs the points and the curve style already in place, as the maximum comes from the sampled
    // curve. A curve that overshoots to 1.125 gets an axis up to 1.135; otherwise the axis ends at
    // 1 and anything above is clipped.
    yAxis.SetRange(0.0, spline && fitSpline ? diagram->GetCurveMaximum() + 0.01 : 1.0);
    out = std::move(diagram);
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

void DrawSpectrumArea(HDC dc, const RECT& rect, const CSpectrumDiagram* diagram) {
  RECT inside = rect;
  for (int frame = 0; frame < 2; ++frame) {
    Draw3dFrame(dc, inside, TRUE);
    ::InflateRect(&inside, -1, -1);
  }
  if (diagram) diagram->DrawBuffered(dc, inside);
  else FillRectFast(dc, inside, ::GetSysColor(COLOR_BTNFACE));
}
