/*
 * Paints a section's label plane, reduced to a target rectangle, over the picture already in the
 * surface. The store's geometry and the axis pair give the section size; labels is sized to that,
 * scratch to the rectangle, and a colour table turns the reduced bytes into pixels. Both buffers
 * belong to the caller and keep their new size afterwards.
 */
#include <algorithm>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/BytemapZoom.h"
#include "dataserver/display/engine/ColorTables.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRenderArgs.h"

using namespace RenderParams;

namespace {
// Swaps red and blue so that the entry's bytes lie in memory as blue, green, red: pure red
// 0x0000FF becomes 0xFF0000, stored as 00 00 FF.
DWORD Entry(COLORREF c) { return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16); }
}  // namespace

int PaintLabelOverlay(CDisplayBitmap* surface, const RECT& target, CRowBuffer* labels, CRowBuffer* scratch,
                      const CRenderParameters* p, CImageDataStore* store, BOOL silent) {
  if (!surface || !store || !p) return ReportEngineFailure(kMsgPaintInvalid, silent);
  const DWORD mode = PaintMode(*p);
  const int tw = static_cast<int>(target.right - target.left), th = static_cast<int>(target.bottom - target.top);
  // Having nothing to draw counts as success, so these cases return 1 with no message.
  if ((mode != 0x150 && mode != 0x160) || !ShowLabels(*p) || !labels || !scratch || tw <= 0 || th <= 0) return 1;
  CEngineStoreAccess access(store);
  int W = 0, H = 0, mirror = 0, rowOrder = 0;
  if (!access.Locked() || !ResolveAxisPair(&W, &H, &mirror, &rowOrder, AxisPair(*p), access.Geometry(), ReverseX(*p),
                                           ReverseY(*p), ReverseZ(*p), ReverseT(*p), 0))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  // Goes on only if the rectangle is smaller both ways: a 512 x 512 section in a 512 x 300
  // rectangle stays unpainted.
  if (tw >= W || th >= H) return 1;
  if (!labels->Resize(W, H, 1, TRUE) || !scratch->Resize(tw, th, 1, TRUE) ||
      !ShrinkLabelPlane(labels->GetRowTable(), W, H, scratch->GetRowTable(), tw, th, silent))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  // Leaves after the reduction but before the table exists, so scratch is filled and nothing needs
  // freeing.
  if (StretchClass(*p) != 0) return 1;
  DWORD* table = BuildByteColorTable8(0xFFFFFF, nullptr, 0);
  if (!table) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  // At least 1, because the count is the divisor below: with 10 colours, value 128 takes colour 8
  // and 130 takes colour 0.
  const int count = std::max(1, LabelColorCount(*p));
  for (int v = 128; v < 256; ++v) table[v] = Entry(LabelColor(*p, v % count));
  // The plane is in section order; the picture under it is mirrored and
  // row-ordered by the axes' flags, so the reduced plane is placed the same
  // way within the rectangle. The rectangle lies in the whole picture; only
  // the surface's visible part is written.
  BYTE* bits = surface->GetBits();
  const int bpp = surface->GetBytesPerPixel(), stride = surface->GetStride();
  const POINT origin = surface->GetVisibleOrigin();
  const int sw = surface->GetVisibleWidth(), sh = surface->GetVisibleHeight();
  // The surface conditions sit in the loop test so that an unsuitable surface still reaches
  // ScratchFree.
  for (int r = 0; bits && (bpp == 3 || bpp == 4) && r < th; ++r) {
    const int y = static_cast<int>(target.top) + r - origin.y;
    if (y < 0 || y >= sh) continue;
    const BYTE* plane = scratch->GetRow(rowOrder ? r : th - 1 - r);
    BYTE* row = bits + static_cast<ptrdiff_t>(y) * stride;
    for (int c = 0; c < tw; ++c) {
      const int x = static_cast<int>(target.left) + c - origin.x;
      const BYTE v = plane[mirror ? tw - 1 - c : c];
      // Label value 0 is transparent and leaves the picture's pixel as it was.
      if (x < 0 || x >= sw || !v) continue;
      const BYTE* e = reinterpret_cast<const BYTE*>(table + v);
      BYTE* px = row + static_cast<ptrdiff_t>(x) * bpp;
      // Three bytes are written even at 4 bytes per pixel; the fourth keeps its value.
      px[0] = e[0], px[1] = e[1], px[2] = e[2];
    }
  }
  ScratchFree(table);
  return 1;
}
