/*
 * Keeps a list of profile lines and turns it into a table of heights sampled along them from the
 * parent view's height map. Setting a line, refreshing and the initial update all go through
 * BuildTable, which replaces the whole painter instead of editing columns. The lines outlive the
 * painter, so a build that finds no window or map loses none of them and a later one can show
 * them.
 */
#include "dataserver/topography/views/TopographyTableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/views/TopographyView.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CTopographyTableView, CMeasurementTableView)

void CTopographyTableView::SetProfileLine(int index, int count, const TopographyProfileLine& line) {
  if (index < 0) return;
  // The count trims lines left from a longer set, but an index beyond it still grows the list:
  // index 3 with count 2 ends with four entries.
  m_lines.resize(static_cast<size_t>(std::max(count, 0)));
  if (static_cast<size_t>(index) >= m_lines.size()) m_lines.resize(static_cast<size_t>(index) + 1);
  m_lines[static_cast<size_t>(index)] = line;
  BuildTable(TRUE);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTopographyTableView::Refresh() {
  BuildTable(TRUE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CTopographyTableView::GetPreferredSize(RECT* rect) const {
  if (!rect) return FALSE;
  if (!GetPainter()) {
    *rect = RECT{0, 0, kDefaultWidth, kDefaultHeight};
    return TRUE;
  }
  return GetTableExtent(rect);
}

BOOL CTopographyTableView::BuildTable(BOOL silent) {
  int keptFirst = -1, keptEnd = -1, keptTop = 0;
  // The scroll state must be read before SetPainter(nullptr) drops the old painter. From then on
  // an early return leaves no table, and GetPreferredSize falls back to the default size.
  if (CMeasurementTablePainter* old = GetPainter())
    keptFirst = old->GetFirstRow(), keptEnd = old->GetEndRow(), keptTop = old->GetTopRow();
  auto painter = std::unique_ptr<CMeasurementTablePainter>(new (std::nothrow) CMeasurementTablePainter);
  SetPainter(nullptr);
  CTopographyView* view = m_hWnd ? dynamic_cast<CTopographyView*>(CWnd::FromHandle(::GetParent(m_hWnd))) : nullptr;
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!painter || !map || !map->HasData()) return FALSE;
  double vx, vy, vz;
  map->GetVoxelSize(vx, vy, vz);
  // Finer voxels get more decimals: a width of 5e-7 m gives 2.
  const int decimals = vx > 1e-6 ? 1 : vx > 1e-7 ? 2 : 3;
  // Heights in metres of the map's own level height (channel-0 scale / 4095).
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  auto makeAxis = [&](const char* title, double range) {
    auto* axis = new (std::nothrow) CLengthAxis;
    if (axis) {
      axis->SetTitleText(title);
      axis->SetRange(0, range);
      axis->m_labelDecimals = decimals;
    }
    return axis;
  };
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const TopographyProfileLine& l = m_lines[i];
    const double from[4] = {l.startX, l.startY, 0, 0}, to[4] = {l.endX, l.endY, 0, 0};
    double* values = nullptr;
    int count = 0;
    if (!GetLineProfileInterpolated(&values, &count, nullptr, map, 0, from, to, silent) || !values) continue;
    std::vector<double> heights(static_cast<size_t>(count));
    // One is taken off each sample before scaling, so a sample of 1 becomes height 0.
    for (int k = 0; k < count; ++k) heights[static_cast<size_t>(k)] = (values[k] - 1) * zstep;
    std::free(values);
    bool ok = true;
    // The distance column is made once, from the first line, and the rows of the other lines have
    // no distances of their own. Its step is the line's length in metres over the sample count: 10
    // um with 100 samples gives 0.1 um.
    if (i == 0) {
      const double dx = (l.endX - l.startX) * vx, dy = (l.endY - l.startY) * vy;
      const double step = count < 1 ? 0 : std::sqrt(dx * dx + dy * dy) / count;
      auto* series = new (std::nothrow) CDiagramSeries;
      CDiagramAxis* axis = makeAxis("Distance", count * step);
      ok = series && axis && series->SetComputed(0, step, count);
      if (ok) series->SetVisible(TRUE), ok = painter->AddColumn(&series, axis, silent) != 0;
      if (!ok) {
        delete series;
        delete axis;
        break;
      }
    }
    char title[32];
    if (m_lines.size() == 1) std::snprintf(title, sizeof title, "z");
    else std::snprintf(title, sizeof title, "z %ld", static_cast<long>(i + 1));
    auto* series = new (std::nothrow) CDiagramSeries;
    CDiagramAxis* axis = makeAxis(title, 4095 * zstep);
    ok = series && axis && series->SetDoubleValues(heights.data(), count, silent);
    if (ok) series->SetVisible(TRUE), ok = painter->AddColumn(&series, axis, silent) != 0;
    // A failed column ends the loop, but the columns added so far are still laid out and shown.
    if (!ok) {
      delete series;
      delete axis;
      break;
    }
  }
  RECT area{};
  GetImageArea(&area);
  painter->Layout(area, silent);
  // The old scroll position is restored only if the new layout covers the same row range;
  // otherwise it could point to a different place in the data.
  if (painter->GetFirstRow() == keptFirst && painter->GetEndRow() == keptEnd) painter->SetTopRow(keptTop);
  SetPainter(std::move(painter));
  LayoutAndUpdateScrollBar(FALSE);
  return TRUE;
}

void CTopographyTableView::OnInitialUpdate() {
  CMeasurementTableView::OnInitialUpdate();
  BuildTable(TRUE);
}
