/*
 * Gives the map computations direct access to a store's rows and divides their work by rows. Open
 * takes the row table through the accessor and caches the sizes beside it, so the pointers hold
 * until Release. The size, allocation and copy helpers go to the store itself. BandCount's result
 * is meant for ForEachBand, whose bands run at once without a lock, so each must write rows of its
 * own.
 */
#include "dataserver/topography/compute/HeightMapLines.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

BOOL CHeightMapLines::Open(CImageDataStore* store, BOOL write, int type, int channel) {
  Release();
  if (!store || channel < 0) return FALSE;
  m_access.SetStore(store);
  void** rows = m_access.GetPlaneLines(channel, 0, 0, write);
  // Type 0 skips the type test. The accessor already holds the plane here, hence the release
  // before failing.
  if (!rows || (type && m_access.GetChannelDataType(channel) != type)) {
    m_access.Release();
    return FALSE;
  }
  const CImageGeometry g = store->GetGeometry();
  m_lines = static_cast<int>(g.m_nLines), m_samples = static_cast<int>(g.m_nSamples);
  m_rows = reinterpret_cast<WORD**>(rows);
  return TRUE;
}

BOOL AllocateMap(CImageDataStore* map, int lines, int samples, int type) {
  if (!map || lines < 1 || samples < 1) return FALSE;
  const int types[] = {type};
  return map->Allocate(0, 0, 0, lines, samples, types, 0, nullptr) ? TRUE : FALSE;
}

void CopyMapCalibration(CImageDataStore* to, CImageDataStore* from) {
  double x, y, z;
  from->GetVoxelSize(x, y, z);
  to->SetVoxelSize(x, y, z);
  to->SetPlaneStep(from->GetPlaneStep());
  to->SetIntensityFactor(0, from->GetIntensityFactor(0));
}

void GetMapSize(CImageDataStore* map, int& lines, int& samples) {
  lines = samples = 0;
  if (!map || !map->HasData()) return;
  const CImageGeometry g = map->GetGeometry();
  lines = static_cast<int>(g.m_nLines), samples = static_cast<int>(g.m_nSamples);
}

BOOL CopyMapData(CImageDataStore* to, CImageDataStore* from) {
  if (!to || !from || !to->HasData() || !from->HasData()) return FALSE;
  const CImageGeometry a = to->GetGeometry(), b = from->GetGeometry();
  if (a.m_nLines != b.m_nLines || a.m_nSamples != b.m_nSamples) return FALSE;
  const int type = a.GetChannelDataType(0);
  std::vector<BYTE> line(static_cast<size_t>(a.m_nSamples) * 8);
  for (int y = 0; y < static_cast<int>(a.m_nLines); ++y) {
    // A failure part way leaves the lines above y already copied.
    if (!from->ReadLine(0, 0, 0, y, static_cast<int>(a.m_nSamples), type, line.data())) return FALSE;
    if (!to->WriteLine(0, 0, 0, y, static_cast<int>(a.m_nSamples), type, line.data())) return FALSE;
  }
  return TRUE;
}

int BandCount(long long pixels, int rows) {
  const int machine = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // 1,000,000 pixels give 7 bands, or 4 on four cores; below 262,144 pixels there is one.
  // FillLevel keeps one flag per band in arrays of eight, so this cap and those arrays must change
  // together.
  return static_cast<int>(std::clamp<long long>(std::min<long long>(pixels >> 17, rows), 1, std::min(machine, 8)));
}

void ForEachBand(int bands, int rows, const std::function<void(int, int, int)>& work) {
  auto run = [&](int band) {
    // A band ends where the next begins: 10 rows in 3 bands give 0..3, 3..6 and 6..10, ends
    // excluded.
    work(band, static_cast<int>(static_cast<long long>(rows) * band / bands),
         static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands));
  };
  std::vector<std::thread> threads;
  for (int band = 1; band < bands; ++band) {
    try {
      // work must not throw: an exception leaving a started thread terminates the process.
      threads.emplace_back(run, band);
    } catch (const std::exception&) {  // no thread (or no memory for one): the band runs here
      run(band);
    }
  }
  run(0);
  for (std::thread& thread : threads) thread.join();
}
