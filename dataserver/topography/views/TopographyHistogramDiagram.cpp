#include "dataserver/topography/views/TopographyHistogramDiagram.h"

#include <algorithm>
#include <new>

#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/ValueAxis.h"

std::unique_ptr<CDiagram> BuildHistogramDiagram(const std::vector<DWORD>& bins, CDiagramAxis* xAxis, double xRange,
                                                COLORREF fill, const CDiagram* previous, BOOL keepZoom) {
  std::unique_ptr<CDiagramAxis> x(xAxis);
  if (!x || bins.size() < 2) return nullptr;
  double kept[4] = {};
  const bool keep = keepZoom && previous && previous->GetXAxis() && previous->GetYAxis();
  if (keep) {
    kept[0] = previous->GetXAxis()->m_visibleMinimum, kept[1] = previous->GetXAxis()->m_visibleMaximum;
    kept[2] = previous->GetYAxis()->m_visibleMinimum, kept[3] = previous->GetYAxis()->m_visibleMaximum;
  }
  const int shown = static_cast<int>(bins.size()) - 1;
  std::vector<int> counts(static_cast<size_t>(shown));
  int largest = 0;
  for (int j = 0; j < shown; ++j) {
    counts[static_cast<size_t>(j)] = static_cast<int>(std::min<DWORD>(bins[static_cast<size_t>(j) + 1], 0x7FFFFFFF));
    largest = std::max(largest, counts[static_cast<size_t>(j)]);
  }
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  auto* y = new (std::nothrow) CValueAxis;
  if (!diagram || !y) {
    delete y;
    return nullptr;
  }
  diagram->SetGrid(TRUE, 0xD0D0D0, 0, 0);
  diagram->SetXAxis(x.release());
  y->SetRange(0, largest);
  y->ShowFullRangeExtended();
  y->SetTitle(3700);
  y->SetTickCount(6);
  y->m_labelFontSize = y->m_titleFontSize = 9;
  diagram->SetYAxis(y);
  auto* xs = new (std::nothrow) CDiagramSeries;
  if (!xs || !xs->SetComputed(0, xRange / shown, shown)) {
    delete xs;
    return nullptr;
  }
  xs->SetVisible(TRUE);
  if (!diagram->AddXSeries(xs, TRUE)) {
    delete xs;
    return nullptr;
  }
  auto* ys = new (std::nothrow) CDiagramSeries;
  if (!ys || !ys->SetIntValues(counts.data(), shown, TRUE)) {
    delete ys;
    return nullptr;
  }
  ys->SetBarStyle(0, fill, 1, 0);
  ys->SetVisible(TRUE);
  if (!diagram->AddYSeries(ys, TRUE)) {
    delete ys;
    return nullptr;
  }
  if (keep) {
    diagram->GetXAxis()->m_visibleMinimum = kept[0], diagram->GetXAxis()->m_visibleMaximum = kept[1];
    diagram->GetYAxis()->m_visibleMinimum = kept[2], diagram->GetYAxis()->m_visibleMaximum = kept[3];
    diagram->GetXAxis()->UpdateTicks();
    diagram->GetYAxis()->UpdateTicks();
  }
  return diagram;
}
