#include "dataserver/display/DisplayPixelCopy.h"

#include <algorithm>
#include <cstring>

int CopyPixels(const PixelGeometry& d, const RECT& dr, const PixelGeometry& s, const RECT& sr) {
  if (!d.bits || !s.bits) return 0;
  if ((d.bytesPerPixel != 3 && d.bytesPerPixel != 4) || (s.bytesPerPixel != 3 && s.bytesPerPixel != 4)) return 0;
  const long long dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  const long long sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
  const int x0 = std::max<int>(dr.left, d.originX), x1 = std::min<int>(dr.right, d.originX + d.visibleWidth);
  const int y0 = std::max<int>(dr.top, d.originY), y1 = std::min<int>(dr.bottom, d.originY + d.visibleHeight);
  if (dw == sw && dh == sh && d.bytesPerPixel == s.bytesPerPixel) {
    // Unscaled: each row's columns inside both held parts in one block.
    const long long shift = sr.left - dr.left - s.originX;  // source column of destination column x is x + shift
    const long long xa = std::max<long long>(x0, -shift), xb = std::min<long long>(x1, s.visibleWidth - shift);
    const int bpp = d.bytesPerPixel;
    for (int y = y0; y < y1 && xa < xb; ++y) {
      const long long sy = sr.top + (y - dr.top) - s.originY;
      if (sy < 0 || sy >= s.visibleHeight) continue;
      std::memcpy(d.bits + static_cast<long long>(y - d.originY) * d.stride + (xa - d.originX) * bpp,
                  s.bits + sy * s.stride + (xa + shift) * bpp, static_cast<size_t>(xb - xa) * bpp);
    }
    return 1;
  }
  for (int y = y0; y < y1; ++y) {
    long long sy = sr.top + (y - dr.top) * sh / dh - s.originY;
    if (sy < 0 || sy >= s.visibleHeight) continue;
    BYTE* out = d.bits + static_cast<long long>(y - d.originY) * d.stride;
    const BYTE* in = s.bits + sy * s.stride;
    for (int x = x0; x < x1; ++x) {
      long long sx = sr.left + (x - dr.left) * sw / dw - s.originX;
      if (sx < 0 || sx >= s.visibleWidth) continue;
      BYTE* p = out + static_cast<long long>(x - d.originX) * d.bytesPerPixel;
      const BYTE* q = in + sx * s.bytesPerPixel;
      p[0] = q[0], p[1] = q[1], p[2] = q[2];
      if (d.bytesPerPixel == 4) p[3] = s.bytesPerPixel == 4 ? q[3] : 0;
    }
  }
  return 1;
}
