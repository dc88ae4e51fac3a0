// The legend of a diagram: each named Y data set beside its line and symbol.
#include "diagram/model/DiagramModel.h"
#include "diagram/render/DrawContext.h"

namespace {

// Lays the named Y sets out as items that run left to right and wrap at the right edge. A
// measuring pass finds one common name width, symbol width and row height; the drawing pass runs
// it first, which also leaves the legend font set in the context for the names. Both passes take a
// symbol's half size from here, so the reserved room and the drawn symbol agree: line width 4 at
// factor 1.5 gives (4 / 2 + 2) * 1.5 = 6.
int HalfSize(const CDataSet& set, double lineFactor) {
  return static_cast<int>(std::max(set.GetLineWidth() / 2 + 2, 3) * lineFactor + 0.5);
}

}  // namespace

HRESULT CDiagramModel::MeasureLegend(CDrawContext& dc, double textFactor, double lineFactor, LegendSize* size) const {
  *size = LegendSize{};
  dc.SetFontKind(LegendFontKind);
  dc.SetWordWrap(false);
  dc.SetFontHeight(static_cast<int>(GraphNameTextSize * textFactor));
  for (int i = 0; i < m_ySets.GetSize(); ++i) {
    const CDataSet& set = m_ySets.GetAt(i);
    if (set.Name().IsEmpty()) continue;
    const int s = HalfSize(set, lineFactor);
    int w = 0, h = 0;
    if (HRESULT failed = dc.MeasureTextBlock(&w, &h, set.Name())) return failed;
    size->maxNameWidth = std::max(size->maxNameWidth, w);
    // A connected set needs room for its line on both sides of the symbol: half size 3 reserves 18
    // pixels, against 6 for a symbol alone.
    size->maxSymbolWidth = std::max(size->maxSymbolWidth, set.GetConnect() ? 6 * s : 2 * s);
    size->rowHeight = std::max(size->rowHeight, std::max(h, 2 * s));
    ++size->items;
  }
  return S_OK;
}

HRESULT CDiagramModel::DrawLegend(CDrawContext& dc, double textFactor, double lineFactor, int left, int top,
                                  int right, int bottom, bool fill) const {
  LegendSize size;
  if (HRESULT failed = MeasureLegend(dc, textFactor, lineFactor, &size)) return failed;
  const int half = size.rowHeight / 2;
  const int itemWidth = half + size.maxNameWidth + size.maxSymbolWidth;
  const LONG background = fill ? BackgroundColor : ColourNone;
  dc.SetTextColour(m_textColor);
  dc.SetTextAlign(1);
  int x = left, y = top, rowEnd = top;
  for (int i = 0; i < m_ySets.GetSize(); ++i) {
    const CDataSet& set = m_ySets.GetAt(i);
    if (set.Name().IsEmpty()) continue;
    // Needed for each item, since the symbol of the item before left its own fill colour in the
    // context.
    dc.SetBackColour(background);
    // An item wider than the area is still drawn, on a row of its own.
    if (x > left && x + itemWidth > right) {
      if (HRESULT failed = dc.FillRect(x, y, right, rowEnd)) return failed;
      x = left;
      y = rowEnd;
    }
    rowEnd = y + size.rowHeight;
    // The gap is two row heights: with row height 16, name 50 and symbol 18 an item takes 8 + 50 +
    // 18 = 76 and the next starts 108 further on.
    const int next = x + itemWidth + 2 * size.rowHeight;
    if (HRESULT failed = dc.DrawTextBlock(x, y, half + size.maxNameWidth, size.rowHeight, set.Name())) return failed;
    if (HRESULT failed = dc.FillRect(x + half + size.maxNameWidth, y, next, rowEnd)) return failed;
    const int p = static_cast<int>(set.GetLineWidth() * lineFactor + 0.5);
    dc.SetLineColour(set.GetLineColor());
    dc.SetLineWidth(p);
    const int symbolLeft = x + half + size.maxNameWidth;
    if (set.GetConnect()) {
      if (HRESULT failed = dc.MoveTo(symbolLeft + p, y + half)) return failed;
      if (HRESULT failed = dc.LineTo(symbolLeft + size.maxSymbolWidth - p, y + half)) return failed;
    }
    dc.SetBackColour(set.GetFillColor());
    if (HRESULT failed = DrawSymbol(dc, set.GetStyle(), symbolLeft + size.maxSymbolWidth / 2, y + half,
                                    HalfSize(set, lineFactor)))
      return failed;
    x = next;
  }
  dc.SetBackColour(background);
  if (HRESULT failed = dc.FillRect(x, y, right, rowEnd)) return failed;
  // Without a named set rowEnd is still top, so this fill covers the whole area.
  return dc.FillRect(left, rowEnd, right, bottom);
}
