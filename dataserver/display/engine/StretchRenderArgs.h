#pragma once
// The render request of the stretch renderers and their step arithmetic.
// One axis of the section is stretched by a factor (16.16 step); the other
// is drawn one source sample per pixel. The window (dstWidth x dstHeight at
// scrollX, scrollY of the stretched image) is the part of the surface.
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

struct StretchRenderArgs {
  BYTE* dstBits = nullptr;  // memory row 0 of the window
  int dstWidth = 0, dstHeight = 0;
  int scrollX = 0, scrollY = 0;  // window position in the stretched image, pixels
  int dstStride = 0;             // bytes
  int dstBytesPerPixel = 4;
  int axisPair = 0;
  double stretch = 1.0;
  int halfSize = 0;
  const CImageGeometry* geometry = nullptr;
  ImageWord* lineTable = nullptr;
  // Colour mix, channel sum, single channel: per-slot types and channels
  // (-1 empty). Three channel: slots 0, 1, 2 are red, green and blue.
  const int* slotTypes = nullptr;
  const int* slotChannels = nullptr;
  int slotCount = 0;
  int timeIndex = 0, planeIndex = 0, lineIndex = 0, sampleIndex = 0;
  // Colour mix: colour tables of 8-byte entries; the others: byte lookup tables.
  const void* const* slotTables = nullptr;
  const BYTE* paletteTable = nullptr;  // 256 x {b, g, r, unused}
  int reverseT = 0, reverseZ = 0, reverseY = 0, reverseX = 0;
  // Source samples; the stretched axis's end is included.
  const RECT* clipRect = nullptr;
};

// The 16.16 step of a factor: |factor x 65536 + 0.5| truncated.
DWORD StretchStep(double stretch);
// Source index n's first stretched index: floor((0x8000 + n step) / 65536).
inline long long StretchedStart(long long n, DWORD step) { return (0x8000 + n * static_cast<long long>(step)) >> 16; }

// Extents of the pair (srcW halved in half size for V, srcH for H) and the
// reverse flags of its axes; 0 for a pair above 11.
int ResolveStretchAxesV(int* srcW, int* srcH, int* revH, int* revV, int axisPair, const CImageGeometry& geometry,
                        int reverseX, int reverseY, int reverseZ, int reverseT, int halfSize);
int ResolveStretchAxesH(int* srcW, int* srcH, int* revH, int* revV, int axisPair, const CImageGeometry& geometry,
                        int reverseX, int reverseY, int reverseZ, int reverseT, int halfSize);
// 1 + floor((0x8000 + (extent - 1) step) / 65536); 0 for an empty extent or a bad pair.
int GetStretchedHeight(const CImageGeometry& geometry, double stretch, int axisPair, DWORD* step);
int GetStretchedWidth(const CImageGeometry& geometry, double stretch, int axisPair, DWORD* step);
// The stretched row (column) the point mapping gives a source row (column).
int MapLineToStretchedRow(double stretch, int row);
int MapSampleToStretchedColumn(double stretch, int column);
// The run table of the horizontal axis (room for srcW + 1 entries) and the
// inverse step; returns C, 0 for a bad pair or a step below 4.
int BuildStretchRunTable(const CImageGeometry& geometry, double stretch, int axisPair, DWORD* inverseStep,
                         DWORD* runs);
// count 3-byte pixels to successive rows, one stride apart.
void CopyPixels24ToColumn(BYTE* pixel, const BYTE* packed, int stride, int count);

// The stretch renderers: 1 when drawn or nothing to draw, 0 for a bad pair,
// exhausted scratch memory, an unmappable swapped line, or (horizontal) a
// step below 4.
int RenderVStretchColourMix(const StretchRenderArgs& a);
int RenderVStretchChannelSum(const StretchRenderArgs& a);
int RenderVStretchSingleChannel(const StretchRenderArgs& a);
int RenderVStretchThreeChannel(const StretchRenderArgs& a);
int RenderHStretchColourMixByColumns(const StretchRenderArgs& a);
int RenderHStretchChannelSumByColumns(const StretchRenderArgs& a);
int RenderHStretchSingleChannelByColumns(const StretchRenderArgs& a);
int RenderHStretchThreeChannelByColumns(const StretchRenderArgs& a);
int RenderHStretchColourMix(const StretchRenderArgs& a);
int RenderHStretchChannelSum(const StretchRenderArgs& a);
int RenderHStretchThreeChannel(const StretchRenderArgs& a);

// A byte mask (one row per source row) over an image of the vertical family.
struct StretchMaskArgs {
  BYTE* dstBits = nullptr;
  int dstWidth = 0, dstHeight = 0, scrollX = 0, scrollY = 0, dstStride = 0, dstBytesPerPixel = 4;
  int axisPair = 0;
  double stretch = 1.0;
  int halfSize = 0;
  const CImageGeometry* geometry = nullptr;
  BYTE* const* maskRows = nullptr;
  int maskWidth = 0, maskHeight = 0;
  int reverseT = 0, reverseZ = 0, reverseY = 0, reverseX = 0;
  const BYTE* colourTable = nullptr;
};
int PaintOverlayMaskVStretch(const StretchMaskArgs& a);
