/*
 * Converts between source and stretched coordinates in 16.16 fixed point. StretchStep turns the
 * factor into the step used throughout, the size functions derive the stretched extents from it,
 * and BuildStretchRunTable lays out how many pixels each source column yields, in the form that
 * Expand in the stretch kernels walks.
 */
#include <cmath>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/display/engine/SectionRenderArgs.h"
#include "dataserver/display/engine/StretchKernels.h"
#include "dataserver/display/engine/StretchRenderArgs.h"

// Rounded to the nearest step for positive factors: 1.5 gives 98304 (0x18000).
DWORD StretchStep(double stretch) { return static_cast<DWORD>(std::fabs(stretch * 65536.0 + 0.5)); }

namespace {
// Halving rounds down, so an extent of 7 becomes 3 and its odd last line is left out.
int Resolve(int* srcW, int* srcH, int* revH, int* revV, int pair, const CImageGeometry& g, int rx, int ry, int rz,
            int rt, int halfW, int halfH) {
  int w = 0, h = 0;
  if (!ResolveAxisPair(&w, &h, revH, revV, pair, g, rx, ry, rz, rt, 0)) return 0;
  *srcW = halfW ? w >> 1 : w;
  *srcH = halfH ? h >> 1 : h;
  return 1;
}
// The last source element yields a single pixel, hence one more than its start; an empty extent
// gives 0.
int Stretched(int extent, DWORD step) { return extent > 0 ? 1 + static_cast<int>(StretchedStart(extent - 1, step)) : 0; }
}  // namespace

int ResolveStretchAxesV(int* srcW, int* srcH, int* revH, int* revV, int pair, const CImageGeometry& g, int rx, int ry,
                        int rz, int rt, int half) {
  return Resolve(srcW, srcH, revH, revV, pair, g, rx, ry, rz, rt, half, 0);
}

int ResolveStretchAxesH(int* srcW, int* srcH, int* revH, int* revV, int pair, const CImageGeometry& g, int rx, int ry,
                        int rz, int rt, int half) {
  return Resolve(srcW, srcH, revH, revV, pair, g, rx, ry, rz, rt, 0, half);
}

int GetStretchedHeight(const CImageGeometry& g, double stretch, int pair, DWORD* step) {
  int w = 0, h = 0;
  if (!GetSectionSize(&w, &h, g, pair)) return 0;
  const DWORD s = StretchStep(stretch);
  if (step) *step = s;
  return Stretched(h, s);
}

int GetStretchedWidth(const CImageGeometry& g, double stretch, int pair, DWORD* step) {
  int w = 0, h = 0;
  if (!GetSectionSize(&w, &h, g, pair)) return 0;
  const DWORD s = StretchStep(stretch);
  if (step) *step = s;
  return Stretched(w, s);
}

int MapLineToStretchedRow(double stretch, int row) {
  const DWORD step = StretchStep(stretch);
  return static_cast<int>(StretchedStart(row, step)) - (step < 0x10000 ? 1 : 0);
}

int MapSampleToStretchedColumn(double stretch, int column) { return MapLineToStretchedRow(stretch, column); }

int BuildStretchRunTable(const CImageGeometry& g, double stretch, int pair, DWORD* inverseStep, DWORD* runs) {
  DWORD step = 0;
  const int C = GetStretchedWidth(g, stretch, pair, &step);
  if (!C || step < 4) return 0;  // the inverse step of a smaller step overflows
  int w = 0, h = 0;
  GetSectionSize(&w, &h, g, pair);
  // About 2^32 / step, the source distance between two pixels in 16.16. Step 98304 gives 21845 * 2
  // = 43690, or two thirds.
  if (inverseStep) *inverseStep = (0x80000000u / step) * 2;
  if (runs) {
    // Starting at one half rounds the positions. Step 98304 gives the runs 2, 1, 2, 1: the
    // remainder is carried on, so rounding errors do not add up.
    DWORD fraction = 0x8000;
    for (int k = 0; k + 1 < w; ++k) {
      const unsigned long long next = static_cast<unsigned long long>(fraction) + step;
      runs[k] = static_cast<DWORD>(next >> 16);
      fraction = static_cast<DWORD>(next & 0xFFFF);
    }
    // runs must hold w entries: w - 1 run lengths and this mark, at which the last sample gets its
    // one pixel.
    runs[w - 1] = kRunEndMark;
  }
  return C;
}

// The stride may be negative to fill the column upwards; bytes of a pixel past the third are not
// touched.
void CopyPixels24ToColumn(BYTE* pixel, const BYTE* packed, int stride, int count) {
  for (int i = 0; i < count; ++i, pixel += stride, packed += 3) {
    pixel[0] = packed[0];
    pixel[1] = packed[1];
    pixel[2] = packed[2];
  }
}
