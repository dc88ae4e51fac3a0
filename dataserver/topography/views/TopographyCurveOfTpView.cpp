/*
 * Turns the height map's level counts into a cumulative curve and draws the cut level over it.
 * BuildDiagram sums the counts from the top level down, scales them to percent and installs them
 * as the X series, with computed heights as the Y series of the same length. A cursor index
 * therefore names one ratio and its height, which GetCurveTexts reads back for the read-out. The
 * occupied level range found during the build is kept in the view, and DrawCutLine later places
 * the line by it.
 */
#include "dataserver/topography/views/TopographyCurveOfTpView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/views/TopographyHistogramBins.h"
#include "dataserver/topography/views/TopographyReadoutRow.h"

IMPLEMENT_DYNCREATE(CTopographyCurveOfTpView, CTopographyDiagramView)

BOOL CTopographyCurveOfTpView::BuildDiagram(BOOL, BOOL resetCursors) {
  CImageDataStore* map = HeightMap();
  const CImageGeometry g = map ? map->GetGeometry() : CImageGeometry{};
  // A failed build also drops the previous diagram, so no curve of an older map stays on show.
  auto fail = [this] {
    SetDiagram(nullptr);
    return FALSE;
  };
  if (!map || g.m_nLines < 1 || g.m_nSamples < 1) return fail();
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  // The mode is stored in the view here; SetDiagram at the end passes it to the new diagram.
  SetMouseMode(1);
  IDisplayPosition& position = DisplayPosition();
  position.SetTimeIndex(0), position.SetSectionX(0), position.SetSectionY(0), position.SetSectionZ(0);
  const std::vector<DWORD> counts = CountLevels(map);
  const int n = static_cast<int>(counts.size());
  if (n < 2) return fail();
  std::vector<double> h(counts.begin(), counts.end());
  // Level 0 is left out of the search and of the curve. With nothing counted above it, first ends
  // at n and last at 1, a pair DrawCutLine refuses.
  int first = 1;
  while (first < n && h[static_cast<size_t>(first)] == 0) ++first;
  int last = n - 1;
  while (last > 1 && h[static_cast<size_t>(last)] == 0) --last;
  m_firstLevel = first, m_lastLevel = last;
  // Each level takes over the sum of those above it. Counts {5, 0, 2, 3, 0} become {5, 5, 5, 3, 0}
  // with first 2 and last 3; the ratios without level 0 are then 100, 100, 60 and 0 percent.
  for (int i = n - 2; i >= 1; --i) h[static_cast<size_t>(i)] += h[static_cast<size_t>(i) + 1];
  std::vector<double> ratios(h.begin() + 1, h.end());
  const double largest = *std::max_element(ratios.begin(), ratios.end());
  // Without counted pixels the ratios stay 0 instead of being divided by zero.
  if (largest > 1e-20)
    for (double& r : ratios) r /= largest * 0.01;
  int cursors[2] = {};
  // The cursors have to be read before SetDiagram(nullptr) destroys the diagram that holds them.
  const bool keepCursors = GetDiagram() && !resetCursors;
  if (keepCursors) cursors[0] = GetDiagram()->GetCursor1(), cursors[1] = GetDiagram()->GetCursor2();
  SetDiagram(nullptr);
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  // Both axes are plain pointers until SetYAxis and SetXAxis hand them to the diagram, so up to
  // there a failure has to delete them here.
  auto* y = new (std::nothrow) CLengthAxis;
  auto* x = new (std::nothrow) CDiagramAxis;
  if (!diagram || !y || !x) {
    delete y;
    delete x;
    return fail();
  }
  diagram->SetGrid(TRUE, 0xD0D0D0, 0, 0);
  diagram->m_cursor1XLine = diagram->m_cursor2XLine = diagram->m_cursor1YLine = diagram->m_cursor2YLine = TRUE;
  y->SetRange(first * zstep, last * zstep);
  y->ResetZoom();
  y->SetTitle(4098);
  y->SetTickCount(10);
  y->m_labelFontSize = y->m_titleFontSize = 9;
  diagram->SetYAxis(y);
  x->SetUnitFactor(0, 1.0);
  x->SetUnitTextId(0, 4020);
  x->SetAlternateUnitTextId(0, 4020);
  x->SetRange(0, 100);
  x->ShowFullRangeExtended();
  x->SetTitle(4213);
  x->SetTickCount(12);
  x->m_labelFontSize = x->m_titleFontSize = 9;
  diagram->SetXAxis(x);
  auto* heights = new (std::nothrow) CDiagramSeries;
  // Index k is level k + 1: the heights start one level up, as the axis does.
  const double step = zstep * 4095 / (n - 1);
  if (!heights || !heights->SetComputed(step, step, n - 1)) {
    delete heights;
    return fail();
  }
  heights->SetVisible(TRUE);
  if (!diagram->AddYSeries(heights, TRUE)) {
    delete heights;
    return fail();
  }
  auto* shares = new (std::nothrow) CDiagramSeries;
  if (!shares || !shares->SetDoubleValues(ratios.data(), static_cast<int>(ratios.size()), TRUE)) {
    delete shares;
    return fail();
  }
  shares->SetSimpleStyle(0, 1, 0);
  shares->SetVisible(TRUE);
  if (!diagram->AddXSeries(shares, TRUE)) {
    delete shares;
    return fail();
  }
  if (keepCursors) diagram->SetCursor1(cursors[0]), diagram->SetCursor2(cursors[1]);
  SetDiagram(std::move(diagram));
  return TRUE;
}

// The base view calls this before it draws, so the curve turns white on a dark background and
// black on a light one without a rebuild.
void CTopographyCurveOfTpView::UpdateCurveColor() {
  if (CDiagram* d = GetDiagram())
    if (CDiagramSeries* first = d->GetYSeries(0))
      first->SetSimpleStyle(IsDarkColor(GetBackgroundColour()) ? 0xFFFFFF : 0, 1, 0);
}

// The fraction runs from the lower threshold to 255 and is then widened to 12 bits: lower 55 and
// fraction 0.5 give 155, and 155 * 4095 / 255 is cut to 2489.
BOOL CTopographyCurveOfTpView::GetCutLevel(int* level) const {
  CTopographyDialogBar* bar = Bar();
  CZThresholdDialog* thresholds = HeightThresholds();
  if (!level || !bar || !thresholds) return FALSE;
  const double c = bar->GetFillFraction(), lower = thresholds->m_lower;
  *level = static_cast<int>((c * (255 - lower) + lower) * 4095.0 / 255.0);
  return TRUE;
}

BOOL CTopographyCurveOfTpView::DrawCutLine(HDC dc, const RECT& rect) {
  int level = 0;
  // Requiring first < last also keeps the division below from dividing by zero.
  if (!GetCutLevel(&level) || !(m_firstLevel < m_lastLevel) || level < m_firstLevel || level > m_lastLevel)
    return FALSE;
  RECT area = rect, plot{};
  if (!GetDiagram()->LayoutPlotArea(dc, &area, &plot, TRUE)) return FALSE;
  // The first level lies on the plot's bottom edge and the last on its top. With levels 100 to 300
  // and a plot from 10 to 210, level 150 gives 210 - 50 * 200 / 200 = 160.
  const int y = plot.bottom - (level - m_firstLevel) * (plot.bottom - plot.top) / (m_lastLevel - m_firstLevel);
  return DrawLineColor(dc, plot.left, y, plot.right, y, 1, kCutLineColour);
}

BOOL CTopographyCurveOfTpView::DrawDiagram(HDC dc, const RECT& rect) {
  if (!CTopographyDiagramView::DrawDiagram(dc, rect)) return FALSE;
  // Drawn after the base call, which would paint over it. The result is ignored: a cut level
  // outside the curve is no failed paint.
  DrawCutLine(dc, rect);
  return TRUE;
}

BOOL CTopographyCurveOfTpView::DrawDiagramDirect(HDC dc, const RECT& rect) {
  if (!CTopographyDiagramView::DrawDiagramDirect(dc, rect)) return FALSE;
  DrawCutLine(dc, rect);
  return TRUE;
}

BOOL CTopographyCurveOfTpView::GetCurveTexts(CTextTable* table) const {
  CDiagram* d = GetDiagram();
  CDiagramSeries* x = d ? d->GetXSeries(0) : nullptr;
  CDiagramSeries* y = d ? d->GetYSeries(0) : nullptr;
  if (!table || !x || !y) return FALSE;
  const int c1 = d->GetCursor1(), c2 = d->GetCursor2();
  const double p1 = x->GetValue(c1), p2 = x->GetValue(c2), z1 = y->GetValue(c1), z2 = y->GetValue(c2);
  char rdc[64], low[64], high[64];
  // Heights of 2.0e-6 and 3.5e-6 read " 1.500 "; the absolute difference, like min and max below,
  // makes the order of the cursors irrelevant.
  std::snprintf(rdc, sizeof rdc, " %.3lf ", std::fabs(z2 - z1) * 1e6);
  std::snprintf(low, sizeof low, " %.1lf ", std::min(p1, p2));
  std::snprintf(high, sizeof high, " %.1lf ", std::max(p1, p2));
  const char* cells[12] = {"", "Rdc", rdc, "\xC2\xB5m", "", "Rmr1  ", low, "%", "", "Rmr2  ", high, "%"};
  if (!table->Resize(1, 12)) return FALSE;
  for (int c = 0; c < 12; ++c)
    if (!table->SetAt(0, c, cells[c])) return FALSE;
  return TRUE;
}

BOOL CTopographyCurveOfTpView::DrawReadout(RECT* rect, HDC dc, BOOL measureOnly, double fontScale) {
  if (!rect) return FALSE;
  CTextTable table;
  if (!Bar() || !GetCurveTexts(&table)) {
    // A negative scale means screen drawing, where old pixels would otherwise remain.
    if (fontScale < 0 && dc && !measureOnly) FillRectFast(dc, *rect, GetBackgroundColour());
    return FALSE;
  }
  ReadoutStyle style;
  // Cells 0, 4 and 8 are the empty ones, so their factors set the space before each group; cells
  // 2, 6 and 10 hold the numbers.
  style.marginFactors = {1, 0, 0, 0, 3, 0, 0, 0, 3};
  style.rightAligned = {2, 6, 10};
  style.text = IsDarkColor(GetBackgroundColour()) ? kDarkForeground : RGB(0, 0, 0);
  style.background = GetBackgroundColour();
  return DrawReadoutRow(table, m_hWnd, dc, rect, measureOnly, fontScale, style);
}
