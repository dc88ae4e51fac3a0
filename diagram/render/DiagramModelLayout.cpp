// The layout of a diagram: marker table, heading, plot with its axis
// margins, bottom text and legend, and the room the diagram needs.
#include <cmath>

#include "diagram/model/DiagramModel.h"
#include "diagram/render/DrawContext.h"

namespace {

int Scaled(double value, double factor) { return static_cast<int>(value * factor + 0.5); }

// Mapped start and end of a scale (logarithms on a logarithmic one).
void Mapped(const CDiagramScale& scale, double* s, double* e) {
  *s = scale.GetStart();
  *e = scale.GetEnd();
  // The floor of 1e-100 keeps the logarithm finite for zero or negative limits; such a limit maps
  // to -100.
  if (scale.IsLogarithmic()) *s = std::log10(std::max(*s, 1e-100)), *e = std::log10(std::max(*e, 1e-100));
}

double Mapped(const CDiagramScale& scale, double v) {
  return scale.IsLogarithmic() ? std::log10(std::max(v, 1e-100)) : v;
}

// Smallest distance of neighbouring mapped ticks, and |1 / (e - s)|.
void TickSpacing(const CDiagramScale& scale, double* m, double* r) {
  *m = 1e300;
  // Works on mapped values, so on a logarithmic scale the distance is in decades. With fewer than
  // two ticks *m stays at 1e300, which is why the callers test the tick count first.
  for (int i = 1; i < scale.GetTickCount(); ++i)
    *m = std::min(*m, std::fabs(Mapped(scale, scale.GetTick(i)) - Mapped(scale, scale.GetTick(i - 1))));
  double s, e;
  Mapped(scale, &s, &e);
  *r = std::fabs(e - s) < 1e-50 ? 0.0 : std::fabs(1 / (e - s));
}

}  // namespace

// Leaves its font, height and wrap setting behind in dc, so later text through the same context
// must set its own.
HRESULT CDiagramModel::MeasureBlock(CDrawContext& dc, int fontKind, int height, const char* text, int* w,
                                    int* h) const {
  dc.SetFontKind(fontKind);
  dc.SetFontHeight(height);
  dc.SetWordWrap(false);
  *w = 0;
  return dc.MeasureTextBlock(w, h, text);
}

// Starts with the whole rectangle as the plot and cuts bands off it: marker table and heading from
// the top, legend and bottom text from the bottom, then the axis margins. A non-zero HRESULT from
// any step returns early, before *out or LayoutNeeded is touched. requiredWidth and requiredHeight
// may be null.
HRESULT CDiagramModel::Layout(CDrawContext& dc, int left, int top, int right, int bottom, double textFactor,
                              double lineFactor, double markerTextFactor, DiagramLayout* out, int* requiredWidth,
                              int* requiredHeight) {
  if (HRESULT failed = ComputeDataRanges()) return failed;
  DiagramLayout l;
  l.PlotLeft = left, l.PlotTop = top, l.PlotRight = right, l.PlotBottom = bottom;
  int reqW = 0;

  int wt = 0, ht = 0;
  if (HRESULT failed = MeasureMarkerTable(dc, markerTextFactor, lineFactor, &wt, &ht)) return failed;
  reqW = std::max(reqW, wt);
  l.MarkerTableTop = l.PlotTop;
  l.PlotTop += ht;
  l.MarkerTableBottom = l.PlotTop;

  l.HeadingTop = l.HeadingBottom = l.PlotTop;
  if (!HeadingText.IsEmpty()) {
    int w = 0, h = 0;
    if (HRESULT failed = MeasureBlock(dc, HeadingFontKind, Scaled(HeadingTextSize, textFactor), HeadingText, &w, &h))
      return failed;
    reqW = std::max(reqW, w);
    l.HeadingBottom += h;
    l.PlotTop += h;
  }

  l.LegendTop = l.LegendBottom = l.PlotBottom;
  LegendSize legend;
  if (HRESULT failed = MeasureLegend(dc, textFactor, lineFactor, &legend)) return failed;
  // Width of one legend entry: its symbol, its name and half a row height as the gap between them.
  const int itemWidth = legend.rowHeight / 2 + legend.maxNameWidth + legend.maxSymbolWidth;
  reqW = std::max(reqW, itemWidth);
  if (legend.items > 0) {
    l.LegendTop -= legend.rowHeight;
    l.PlotBottom -= legend.rowHeight;
    int x = left;
    // Simulates the row breaks to find the height of the legend, which grows upwards by one row
    // per break. With left 0, right 300, row height 20 and item width 100 the entries step by 140:
    // the third would end at 380, so it opens a second row. The test x > left keeps an entry wider
    // than the rectangle from leaving an empty row before it.
    for (int i = 0; i < legend.items; ++i) {
      if (x > left && x + itemWidth > right) {
        l.LegendTop -= legend.rowHeight;
        l.PlotBottom -= legend.rowHeight;
        x = left;
      }
      x += itemWidth + 2 * legend.rowHeight;
    }
  }

  // PlotBottom already lies above the legend here, so the bottom text lands between plot and
  // legend.
  l.BottomTextTop = l.BottomTextBottom = l.PlotBottom;
  if (!BottomText.IsEmpty()) {
    int w = 0, h = 0;
    if (HRESULT failed = MeasureBlock(dc, BottomTextFontKind, Scaled(BottomTextSize, textFactor), BottomText, &w, &h))
      return failed;
    reqW = std::max(reqW, w);
    l.BottomTextTop -= h;
    l.PlotBottom -= h;
  }
  int reqH = (l.MarkerTableBottom - l.MarkerTableTop) + (l.HeadingBottom - l.HeadingTop) +
             (l.BottomTextBottom - l.BottomTextTop) + (l.LegendBottom - l.LegendTop);

  // The measuring DC must exist before SharedTarget is read, because the scales build their own
  // contexts on that handle to measure labels and titles.
  if (HRESULT failed = dc.EnsureMeasureDc()) return failed;
  HANDLE target = dc.SharedTarget();
  int xLabelW = 0, xLabelH = 0, xTitleW = 0, xTitleH = 0, yLabelW = 0, yLabelH = 0, yTitleW = 0, yTitleH = 0;
  if (DrawScaleX) {
    if (HRESULT failed = m_scaleX.MeasureTickLabels(target, textFactor, &xLabelW, &xLabelH)) return failed;
    if (HRESULT failed = m_scaleX.MeasureAxisTitle(target, textFactor, &xTitleW, &xTitleH)) return failed;
  }
  if (DrawScaleY) {
    if (HRESULT failed = m_scaleY.MeasureTickLabels(target, textFactor, &yLabelW, &yLabelH)) return failed;
    if (HRESULT failed = m_scaleY.MeasureAxisTitle(target, textFactor, &yTitleW, &yTitleH)) return failed;
  }
  if (DrawScaleX) {
    // The same amounts go into the plot margins and into reqH here and in the branches below;
    // change both together or the reported height no longer matches the layout.
    l.PlotBottom -= xLabelH / 2 + xTitleH;
    reqH += xLabelH / 2 + xTitleH;
  }
  if (DrawScaleY) {
    l.PlotTop += xLabelH / 2 + yTitleH;
    reqH += xLabelH / 2 + yTitleH;
  }
  // Margin for sides without tick labels; it grows with the line width factor, from 8 pixels at
  // factor 1.
  const int P = static_cast<int>(3 * lineFactor + 5);
  if (DrawScaleX && DrawScaleY) {
    l.PlotTop += xLabelH / 2;
    l.PlotBottom -= 2 * xLabelH;
    l.PlotLeft += (3 * yLabelH) / 2 + yLabelW;
    l.PlotRight -= yLabelH / 2;
    reqH += 2 * xLabelH + xLabelH / 2;
  } else if (DrawScaleX) {
    l.PlotTop += P;
    l.PlotBottom -= 2 * xLabelH;
    l.PlotLeft += xLabelW;
    l.PlotRight -= xLabelH / 2;
    reqH += P + 2 * xLabelH;
  } else if (DrawScaleY) {
    l.PlotTop += yLabelH / 2;
    l.PlotBottom -= yLabelH;
    l.PlotLeft += (3 * yLabelH) / 2 + yLabelW;
    l.PlotRight -= yLabelH / 2;
    reqH += yLabelH + yLabelH / 2;
  } else {
    l.PlotTop += P;
    l.PlotBottom -= P;
    l.PlotLeft += P;
    l.PlotRight -= P;
    reqH += 2 * P;
  }

  // Moves the right edge in so that half of the last X label still fits beside its tick. f is the
  // tick's relative position on the axis. With left 50, right 450, a label 40 wide and f = 1, the
  // edge becomes 430; with f = 0.9 the formula gives 472 and the minimum keeps 450.
  if (DrawScaleX && m_scaleX.GetTickCount() >= 1) {
    int w = 0, h = 0;
    if (HRESULT failed = m_scaleX.MeasureTickLabel(m_scaleX.GetTickCount() - 1, target, textFactor, &w, &h))
      return failed;
    double s, e;
    Mapped(m_scaleX, &s, &e);
    double t = GetTickValueX(m_scaleX.GetTickCount() - 1);
    double f = std::fabs(e - s) < 1e-50 ? 0.0 : (t - s) / (e - s);
    if (std::fabs(f) < 1e-20)
      l.PlotRight -= w / 2;
    else
      l.PlotRight = std::min<double>(l.PlotRight, std::trunc((l.PlotRight - w / 2 - l.PlotLeft) / f + l.PlotLeft));
  }

  // Pixels by which the plot outgrows the given rectangle downwards; the bands below it are moved
  // by this amount at the end.
  int extra = 0;
  if (DrawScaleY && m_scaleY.GetTickCount() > 1) {
    double m, r;
    TickSpacing(m_scaleY, &m, &r);
    // Plot height at which the closest two ticks are one label height apart. For a range of 100,
    // ticks every 10 and labels 16 high: 16 / 10 / 0.01 = 160 pixels. The cap of 1e9 keeps the
    // cast within int.
    int need = m > 1e-50 && r > 1e-50 ? static_cast<int>(std::min(yLabelH / m / r, 1e9)) : 0;
    reqH += need;
    if (need > l.PlotBottom - l.PlotTop) {
      extra = need - (l.PlotBottom - l.PlotTop);
      l.PlotBottom += extra;
    }
  } else {
    reqH += 60;
  }
  if (DrawScaleX && m_scaleX.GetTickCount() > 1) {
    double m, r;
    TickSpacing(m_scaleX, &m, &r);
    // As for Y, but with one and a half label heights between the closest ticks. A plot that is
    // too narrow is widened past the right edge, and the excess goes into reqW.
    int need = m > 1e-50 && r > 1e-50 ? static_cast<int>(std::min(1.5 / m / r * xLabelH, 1e9)) : 0;
    if (need > l.PlotRight - l.PlotLeft) {
      reqW = std::max(reqW, right + need - (l.PlotRight - l.PlotLeft));
      l.PlotRight = l.PlotLeft + need;
    }
  }

  if (EqualResolution) {
    double dx = m_scaleX.GetEnd() - m_scaleX.GetStart(), dy = m_scaleY.GetEnd() - m_scaleY.GetStart();
    if (std::fabs(dx) > 1e-50 && std::fabs(dy) > 1e-50) {
      double W = l.PlotRight - l.PlotLeft, H = l.PlotBottom - l.PlotTop;
      // Shrinks the longer side, centred, until one unit has the same pixel length on both axes.
      // With dx = dy = 10 and a plot of 400 by 200, w becomes 200 and a plot from 0 to 400 ends up
      // from 100 to 300.
      if (dx * H < dy * W) {
        int w = static_cast<int>(dx * H / dy);
        l.PlotLeft = static_cast<int>(((l.PlotLeft + l.PlotRight) - w) * 0.5);
        l.PlotRight = l.PlotLeft + w;
      } else {
        int h = static_cast<int>(dy * W / dx);
        l.PlotTop = static_cast<int>(((l.PlotTop + l.PlotBottom) - h) * 0.5);
        l.PlotBottom = l.PlotTop + h;
      }
    }
  }
  // Marker table and heading lie above the plot and need no shift.
  l.LegendTop += extra, l.LegendBottom += extra, l.BottomTextTop += extra, l.BottomTextBottom += extra;
  LayoutNeeded = FALSE;
  *out = l;
  if (requiredWidth) *requiredWidth = reqW;
  if (requiredHeight) *requiredHeight = reqH;
  return S_OK;
}
