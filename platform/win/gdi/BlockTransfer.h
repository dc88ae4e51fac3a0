#pragma once
// Block transfers between surfaces with a ternary raster operation, scaled
// by nearest pixels and mirrored by negative extents. Internal to GDI; the
// one implementation behind BitBlt, StretchBlt, PatBlt and the DIB calls.
#include "platform/win/gdi/DeviceContext.h"

namespace yrel::platform::gdi {

struct BlitSource {
  const PixelSurface* surface = nullptr;
  int x = 0, y = 0, width = 0, height = 0;  // top-down pixel rows; negative extents mirror
  COLORREF bkColor = RGB(255, 255, 255);    // colour that becomes 1 in a monochrome target
};

// Transfers into [x, x + width) x [y, y + height) of the device context's
// surface (device coordinates; a negative extent mirrors and runs back from
// the start pixel, which it includes). `source` may be
// null for operations without a source.
void Blit(DeviceContext& dest, int x, int y, int width, int height, const BlitSource* source, DWORD rop);

}  // namespace yrel::platform::gdi
