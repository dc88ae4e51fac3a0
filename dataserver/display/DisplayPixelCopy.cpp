/*
 * Copies a rectangle of one picture onto a rectangle of another, limited to what both buffers
 * hold. CopyPixels clips to the destination, then either moves whole row pieces when neither
 * scaling nor pixel conversion is needed, or picks one source pixel for each destination pixel.
 * UnscaledCopyOrigin predicts when the first path would fill an area completely, so its shifts
 * must stay equal to those in CopyPixels.
 */
#include "dataserver/display/DisplayPixelCopy.h"

#include <algorithm>
#include <cstring>

int CopyPixels(const PixelGeometry& d, const RECT& dr, const PixelGeometry& s, const RECT& sr) {
  if (!d.bits || !s.bits) return 0;
  if ((d.bytesPerPixel != 3 && d.bytesPerPixel != 4) || (s.bytesPerPixel != 3 && s.bytesPerPixel != 4)) return 0;
  const long long dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  const long long sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
  // Clipping comes before any index into bits is formed. It also keeps x >= dr.left and y >=
  // dr.top, so the scaled divisions below see no negative offset and truncation rounds down.
  const int x0 = std::max<int>(dr.left, d.originX), x1 = std::min<int>(dr.right, d.originX + d.visibleWidth);
  const int y0 = std::max<int>(dr.top, d.originY), y1 = std::min<int>(dr.bottom, d.originY + d.visibleHeight);
  if (dw == sw && dh == sh && d.bytesPerPixel == s.bytesPerPixel) {
    // Unscaled: each row's columns inside both held parts in one block.
    const long long shift = sr.left - dr.left - s.originX;  // source column of destination column x is x + shift
    // The source column x + shift must lie in 0 to visibleWidth - 1, which gives these bounds on
    // x. With shift -5 and 20 held columns, x runs from 5 to 24.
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
    // Multiplying before dividing keeps the fraction: 2 source rows stretched to 4 are read as
    // rows 0, 0, 1, 1.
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
      // A 3-byte source has no fourth byte to give, so a 4-byte destination gets 0.
      if (d.bytesPerPixel == 4) p[3] = s.bytesPerPixel == 4 ? q[3] : 0;
    }
  }
  return 1;
}

bool UnscaledCopyOrigin(const PixelGeometry& d, const RECT& dr, const PixelGeometry& s, const RECT& sr,
                        const RECT& area, POINT* origin) {
  if (!d.bits || !s.bits || (d.bytesPerPixel != 3 && d.bytesPerPixel != 4) || d.bytesPerPixel != s.bytesPerPixel)
    return false;
  const long long dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  if (dw <= 0 || dh <= 0 || dw != sr.right - sr.left || dh != sr.bottom - sr.top) return false;
  if (area.left >= area.right || area.top >= area.bottom) return false;
  // Inside the destination rectangle and the destination's held part.
  if (area.left < dr.left || area.right > dr.right || area.top < dr.top || area.bottom > dr.bottom) return false;
  if (area.left < d.originX || area.right > static_cast<long long>(d.originX) + d.visibleWidth ||
      area.top < d.originY || area.bottom > static_cast<long long>(d.originY) + d.visibleHeight)
    return false;
  // Its source inside the source's held part (the shifts CopyPixels applies).
  const long long x0 = area.left + static_cast<long long>(sr.left) - dr.left - s.originX;
  const long long y0 = area.top + static_cast<long long>(sr.top) - dr.top - s.originY;
  const long long x1 = x0 + (area.right - area.left), y1 = y0 + (area.bottom - area.top);
  if (x0 < 0 || y0 < 0 || x1 > s.visibleWidth || y1 > s.visibleHeight) return false;
  // Written only on success; a caller that needs just the answer may pass null.
  if (origin) *origin = POINT{static_cast<LONG>(x0), static_cast<LONG>(y0)};
  return true;
}
