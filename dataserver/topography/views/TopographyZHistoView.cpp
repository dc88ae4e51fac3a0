/*
 * Turns the current height map into a new histogram diagram each time the base class asks for one.
 * Level counts are regrouped by the map's plane step, put over a length axis and handed to
 * InstallDiagram, whose result is returned.
 */
#include "dataserver/topography/views/TopographyZHistoView.h"

#include <cstdlib>
#include <new>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/views/TopographyHistogramBins.h"
#include "dataserver/topography/views/TopographyHistogramDiagram.h"

IMPLEMENT_DYNCREATE(CTopographyZHistoView, CTopographyDiagramView)

BOOL CTopographyZHistoView::BuildDiagram(BOOL resetZoom, BOOL) {
  CImageDataStore* map = HeightMap();
  const CImageGeometry g = map ? map->GetGeometry() : CImageGeometry{};
  // Without a map or with an empty plane the old diagram is taken away, so no outdated histogram
  // stays.
  if (!map || g.m_nLines < 1 || g.m_nSamples < 1) {
    SetDiagram(nullptr);
    return FALSE;
  }
  // Height of one level: a factor of 8190 gives 2 per level, and the axis ends at 2 * 4095 = 8190.
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  IDisplayPosition& position = DisplayPosition();
  position.SetTimeIndex(0), position.SetSectionX(0), position.SetSectionY(0), position.SetSectionZ(0);
  // The map's lookup tables are left as they are: they hold the height ramp
  // the image and surface panes draw with, and the levels are counted raw.
  const std::vector<DWORD> levels = CountLevels(map);
  const std::vector<DWORD> bins =
      levels.empty() ? levels : RebinLevels(levels.data(), static_cast<int>(levels.size()), map->GetPlaneStep());
  // Fewer than two bins leave the axis null, as does failed memory.
  auto* x = bins.size() >= 2 ? new (std::nothrow) CLengthAxis : nullptr;
  if (x) {
    x->SetRange(0, zstep * 4095);
    x->ResetZoom();
    x->SetTitle(4098);
    x->SetTickCount(10);
    x->m_labelFontSize = x->m_titleFontSize = 9;
  }
  std::unique_ptr<CDiagram> diagram =
      BuildHistogramDiagram(bins, x, zstep * 4095, 0x0000FF, GetDiagram(), !resetZoom);
  return InstallDiagram(std::move(diagram));
}
