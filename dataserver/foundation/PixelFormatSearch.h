#pragma once
// The pixel-format search shared by the OpenGL context holders: the first
// format of a DC that has every required flag, no forbidden one (nor
// PFD_NEED_PALETTE), RGBA pixels and a depth buffer. A suggested index (not
// 0) is tried first; one that cannot be described ends the search.
// `Table` offers DescribePixelFormat as the GDI function does.
#include "platform/gl/WinGl.h"

template <typename Table>
int FindFittingPixelFormat(Table& table, HDC dc, int suggested, DWORD required, DWORD forbidden) {
  forbidden |= PFD_NEED_PALETTE;
  auto fits = [&](const PIXELFORMATDESCRIPTOR& d) {
    return (d.dwFlags & required) == required && !(d.dwFlags & forbidden) && d.iPixelType == PFD_TYPE_RGBA &&
           d.cDepthBits > 0;
  };
  PIXELFORMATDESCRIPTOR d{};
  if (suggested) {
    if (!table.DescribePixelFormat(dc, suggested, sizeof d, &d)) return 0;
    if (fits(d)) return suggested;
  }
  for (int index = 1; table.DescribePixelFormat(dc, index, sizeof d, &d); ++index)
    if (fits(d)) return index;
  return 0;
}
