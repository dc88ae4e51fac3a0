#include "dataserver/topography/views/TopographyHistogramBins.h"

#include <algorithm>
#include <cstdlib>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/image/ImageDataStore.h"

std::vector<DWORD> RebinLevels(const DWORD* counts, int count, LONG planeStep) {
  std::vector<DWORD> bins;
  if (!counts || count < 1) return bins;
  const long long w = std::max<long long>(planeStep, 0x10000);
  bins.push_back(counts[0]);
  long long limit = w + 0x10000;
  int i = 1;
  for (int j = 1; i < count && j < count; ++j, limit += w) {
    DWORD sum = counts[i++];
    while (i < count && i < limit / 0x10000) sum += counts[i++];
    bins.push_back(sum);
  }
  return bins;
}

std::vector<DWORD> CountLevels(CImageDataStore* map) {
  const CImageGeometry g = map && map->HasData() ? map->GetGeometry() : CImageGeometry{};
  if (g.m_nLines < 1 || g.m_nSamples < 1) return {};
  DWORD* counts = nullptr;
  int n = 0;
  const BOOL counted = ComputeRegionHistogram(&counts, &n, map, 0, 0, 0, 0, 0, 0, static_cast<int>(g.m_nLines) - 1, 0,
                                              static_cast<int>(g.m_nSamples) - 1, TRUE);
  std::vector<DWORD> levels;
  if (counted && counts && n >= 2) levels.assign(counts, counts + n);
  std::free(counts);
  return levels;
}
