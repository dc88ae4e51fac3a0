#pragma once
// CHeightMapLines: the line table of plane 0 of a one-channel map, held
// under the store's image lock from Open until Release or destruction.
// Also the few map helpers the computation shares. Used by one thread.
#include <functional>

#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/ImageDataStore.h"

// Store kinds of the topography maps.
constexpr int kHeightMapKind = 3;
constexpr int kIntensityMapKind = 4;
constexpr int kHeightTopLevel = 4095;
constexpr int kHeightCentreLevel = 2048;

class CHeightMapLines {
 public:
  CHeightMapLines() = default;
  CHeightMapLines(const CHeightMapLines&) = delete;
  CHeightMapLines& operator=(const CHeightMapLines&) = delete;

  // FALSE when the store is null, empty, or not of `type` (0: any type) in
  // that channel.
  BOOL Open(CImageDataStore* store, BOOL write, int type = kImageType12Bit, int channel = 0);
  void Release() {
    m_access.Release();
    m_rows = nullptr;
  }
  WORD** Rows() const { return m_rows; }
  WORD* Row(int line) const { return m_rows[line]; }
  int Lines() const { return m_lines; }
  int Samples() const { return m_samples; }

 private:
  CImageDataAccessor m_access;
  WORD** m_rows = nullptr;
  int m_lines = 0, m_samples = 0;
};

// Allocates `map` as a one-plane, one-channel image of lines x samples of
// `type`; FALSE on failure.
BOOL AllocateMap(CImageDataStore* map, int lines, int samples, int type);
// The voxel sizes, plane step and channel-0 scale of `from` into `to`.
void CopyMapCalibration(CImageDataStore* to, CImageDataStore* from);
// Copies plane 0 of channel 0 of `from` into `to` (same size and type).
BOOL CopyMapData(CImageDataStore* to, CImageDataStore* from);
// Lines and samples of a store (0 when empty).
void GetMapSize(CImageDataStore* map, int& lines, int& samples);
// The number of bands of rows a map of `pixels` in `rows` rows is worked on
// in: bands of at least 2^17 pixels, at most eight and the machine's cores.
int BandCount(long long pixels, int rows);
// Runs work(band, firstRow, endRow) for `bands` equal bands of rows
// 0..rows-1: band 0 on the calling thread, the others on threads of their
// own (or on the calling thread when none can be started); returns when all
// are done.
void ForEachBand(int bands, int rows, const std::function<void(int, int, int)>& work);
// A level clipped to 0..4095 and truncated toward zero.
inline WORD ClipLevel(double v) {
  if (!(v >= 0)) return 0;
  if (v > kHeightTopLevel) return kHeightTopLevel;
  return static_cast<WORD>(v);
}
