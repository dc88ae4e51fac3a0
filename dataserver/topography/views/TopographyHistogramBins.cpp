#include "dataserver/topography/views/TopographyHistogramBins.h"

#include <algorithm>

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
