#pragma once
// The scatter diagram of two channels: a 256 x 256 picture in which the
// position (value of channel 1, value of channel 2) shows how many pixels
// of the section have that pair, through a blue-green-yellow-red palette,
// with the region drawn in the diagram over it.
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

// 256 x {blue, green, red, 0}, entry 0 black; a scratch block (ScratchFree), or null.
BYTE* BuildScatterPalette();

struct ScatterArgs {
  BYTE* bits = nullptr;
  int width = 0, height = 0, stride = 0, bytesPerPixel = 4;
  int axisPair = 0;
  ImageWord* root = nullptr;
  const CImageGeometry* geometry = nullptr;
  int channel1 = 0, channel2 = 0;
  int timeIndex = 0, planeIndex = 0, lineIndex = 0, sampleIndex = 0;
  const BYTE* table1 = nullptr;  // sample to display value, 256 or 4096 entries
  const BYTE* table2 = nullptr;
  const BYTE* palette = nullptr;
  BYTE* const* regionRows = nullptr;  // 256 rows in diagram orientation, or null
  int regionRowLength = 0;
  BYTE* const* overlayRows = nullptr;  // section size; 0 = the pixel takes part
  int overlayRowLength = 0;
  int invert = 0;
  COLORREF regionColor = 0;
};
// 1, or 0 for a null pointer, a bad axis pair, no scratch memory or an unmappable line.
int RenderScatterDiagram(const ScatterArgs& a);
