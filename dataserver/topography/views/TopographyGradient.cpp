/*
 * Derives an 8-bit slope image from a height map and rescales its calibration to match. The map is
 * read into memory whole first, because an inner pixel needs the lines above and below it. Only
 * then is the target allocated and written line by line, so a failed read leaves it untouched.
 */
#include "dataserver/topography/views/TopographyGradient.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dataserver/image/ImageDataStore.h"

bool ComputeHeightGradient(CImageDataStore* gradient, CImageDataStore* heightMap) {
  if (!gradient || !heightMap || gradient == heightMap || !heightMap->HasData()) return false;
  const CImageGeometry g = heightMap->GetGeometry();
  const int lines = static_cast<int>(g.m_nLines), samples = static_cast<int>(g.m_nSamples);
  if (lines < 1 || samples < 1) return false;
  std::vector<WORD> h(static_cast<size_t>(lines) * samples);
  for (int y = 0; y < lines; ++y)
    if (!heightMap->ReadLine(0, 0, 0, y, samples, kImageType12Bit, &h[static_cast<size_t>(y) * samples])) return false;
  const int types[1] = {kImageType8Bit};
  if (!gradient->Allocate(1, 1, 1, lines, samples, types, 0, nullptr)) return false;
  auto at = [&](int x, int y) { return static_cast<int>(h[static_cast<size_t>(y) * samples + x]); };
  std::vector<BYTE> row(static_cast<size_t>(samples));
  for (int y = 0; y < lines; ++y) {
    std::fill(row.begin(), row.end(), 0);
    // Border lines skip this loop but are still written, as zeros.
    for (int x = 1; y > 0 && y < lines - 1 && x < samples - 1; ++x) {
      if (at(x, y) == 0) continue;
      // The weights 10 and 7 approximate 1 to 1/sqrt(2), since diagonal neighbours lie further
      // apart. A horizontal difference of 32 levels gives 320, hence level 2.
      const int d = std::max({10 * std::abs(at(x + 1, y) - at(x - 1, y)), 10 * std::abs(at(x, y + 1) - at(x, y - 1)),
                              7 * std::abs(at(x + 1, y + 1) - at(x - 1, y - 1)),
                              7 * std::abs(at(x + 1, y - 1) - at(x - 1, y + 1))});
      // 40639 / 160 truncates to 253, so the cap at 254 continues the scale without a gap and fits
      // a BYTE.
      row[static_cast<size_t>(x)] = static_cast<BYTE>(d > 40639 ? 254 : d / 160);
    }
    if (!gradient->WriteLine(0, 0, 0, y, samples, kImageType8Bit, row.data())) return false;
  }
  gradient->SetPlaneStep(heightMap->GetPlaneStep() / 16);
  gradient->SetIntensityFactor(0, heightMap->GetIntensityFactor(0) * 16);
  double dx, dy, dz;
  heightMap->GetVoxelSize(dx, dy, dz);
  gradient->SetVoxelSize(dx, dy, dz);
  return true;
}
