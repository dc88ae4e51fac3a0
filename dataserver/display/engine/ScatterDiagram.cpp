/*
 * Counts how often each pair of display values from two channels occurs in a section, then paints
 * the counts as colours with the region tinted on top. The renderer reads the section row by row
 * into a byte histogram in scratch memory and writes to the target only after the last row is
 * counted, so a failed fetch leaves the picture as it was. The palette is handed in by pointer.
 */
#include "dataserver/display/engine/ScatterDiagram.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRowReader.h"

BYTE* BuildScatterPalette() {
  auto* p = static_cast<BYTE*>(ScratchAlloc(1024));
  if (!p) return nullptr;
  const COLORREF ramp[4] = {0xFF4000, 0x00FF00, 0x00F0FA, 0x0000FF};
  std::memset(p, 0, 4);
  for (int i = 1; i < 256; ++i) {
    // The square root stretches the low counts over more of the ramp. For i = 64, a is 1.5, so the
    // entry lies halfway between ramp[1] and ramp[2]: blue 0, green 247, red 125.
    const double a = 3.0 * std::sqrt(i / 256.0);
    const int b = static_cast<int>(a);
    const double f = a - b;
    const COLORREF c0 = ramp[b], c1 = ramp[std::min(b + 1, 3)];
    for (int lane = 0; lane < 3; ++lane) {
      const int shift = 8 * (2 - lane);  // lane 0 blue = bits 16-23 of the colour
      const double v = ((c0 >> shift) & 0xFF) * (1 - f) + ((c1 >> shift) & 0xFF) * f;
      p[4 * i + lane] = static_cast<BYTE>(v);
    }
    p[4 * i + 3] = 0;
  }
  return p;
}

int RenderScatterDiagram(const ScatterArgs& a) {
  if (!a.bits || !a.root || !a.geometry || !a.table1 || !a.table2 || !a.palette) return 0;
  int W = 0, H = 0;
  if (!GetSectionSize(&W, &H, *a.geometry, a.axisPair)) return 0;
  const int type1 = a.geometry->GetChannelDataType(a.channel1), type2 = a.geometry->GetChannelDataType(a.channel2);
  CScratchBlock countBlock(65536);
  CScratchBlock values(static_cast<size_t>(W > 0 ? W : 1) * 2);
  if (!countBlock || !values) return 0;
  BYTE* count = countBlock.Get();
  std::memset(count, 0, 65536);
  BYTE* p = values.Get();
  BYTE* q = p + W;
  CSectionRowReader reader(a.root, a.axisPair, a.timeIndex, a.planeIndex, a.lineIndex, a.sampleIndex, 0, W, 0);
  if (!reader.Ready()) return 0;
  auto display = [](const BYTE* row, int type, const BYTE* table, BYTE* out, int n) {
    if (type == kImageType12Bit)
      for (int x = 0; x < n; ++x) out[x] = table[reinterpret_cast<const WORD*>(row)[x] & 0xFFF];
    else
      for (int x = 0; x < n; ++x) out[x] = table[row[x]];
  };
  for (int r = 0; r < H; ++r) {
    if (!reader.Fetch(a.channel1, type1, r)) return 0;
    // Converted before the second fetch, so channel 1's source row need not outlive it.
    display(reader.Row(0), type1, a.table1, p, W);
    if (!reader.Fetch(a.channel2, type2, r)) return 0;
    display(reader.Row(0), type2, a.table2, q, W);
    reader.Release();
    const BYTE* mask = a.overlayRows ? a.overlayRows[r] : nullptr;
    for (int x = 0; x < W; ++x) {
      // Columns past the end of a mask row are left out, while a null mask row lets the whole row
      // take part.
      if (mask && (x >= a.overlayRowLength || mask[x])) continue;
      BYTE& c = count[q[x] * 256 + p[x]];
      // Stops at 255, since a wrap to 0 would show the most frequent pairs as empty.
      if (c < 255) ++c;
    }
  }
  if (a.bytesPerPixel != 3 && a.bytesPerPixel != 4) return 1;
  const int h = std::min(a.height, 256), w = std::min(a.width, 256);
  for (int f = 0; f < h; ++f) {
    BYTE* row = a.bits + static_cast<ptrdiff_t>(f) * a.stride;
    for (int i = 0; i < w; ++i) {
      // Row order is reversed: with h = 256, target row 0 shows channel 2 value 255.
      const BYTE* e = a.palette + 4 * count[(h - 1 - f) * 256 + i];
      BYTE* px = row + static_cast<size_t>(i) * a.bytesPerPixel;
      px[0] = e[0], px[1] = e[1], px[2] = e[2];
    }
    if (!a.regionRows) continue;
    const BYTE* region = a.regionRows[f];
    for (int i = 0; i < std::min(w, a.regionRowLength); ++i) {
      // With invert 0 the non-zero region bytes are coloured, otherwise the zero ones.
      if ((region[i] != 0) == (a.invert != 0)) continue;
      BYTE* px = row + static_cast<size_t>(i) * a.bytesPerPixel;
      px[0] = static_cast<BYTE>(a.regionColor >> 16), px[1] = static_cast<BYTE>(a.regionColor >> 8);
      px[2] = static_cast<BYTE>(a.regionColor);
    }
  }
  return 1;
}
