/*
 * Converts colours one byte at a time: a COLORREF is resolved, its bytes become doubles, and the
 * results pass through Limited before they are shifted back into place. That limit keeps a large
 * product or sum from spilling into the neighbouring byte. The two packing functions take
 * fractions instead, which LimitedFraction bounds first.
 */
#include "dataserver/render3d/core/ColorConversion.h"

#include "platform/win/gdi/WinGdi.h"

namespace {

// The byte at `shift`, as a double.
double Byte(COLORREF color, int shift) { return static_cast<double>((color >> shift) & 0xFFu); }

// The range checks come before the cast because converting a double that does not fit a DWORD is
// undefined. 254.9 gives 254.
DWORD Limited(double value) {
  if (!(value > 0)) return 0;  // a NaN too
  if (value >= 255) return 255;
  return static_cast<DWORD>(value);
}

double LimitedFraction(double value) {
  if (!(value > 0)) return 0;
  return value > 1 ? 1 : value;
}

}  // namespace

COLORREF ResolveColor(COLORREF color) { return (color & 0xFF000000u) ? GetSysColor(COLOR_BACKGROUND) : color; }

double ColorRedFraction(COLORREF color) { return Byte(ResolveColor(color), 0) / 255; }

double ColorGreenFraction(COLORREF color) { return Byte(ResolveColor(color), 8) / 255; }

double ColorBlueFraction(COLORREF color) { return Byte(ResolveColor(color), 16) / 255; }

// Its own inverse for plain colours: 0x00112233 becomes 0x00332211 and back.
DWORD ColorSwapRedBlue(COLORREF color) {
  color = ResolveColor(color);
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

COLORREF ScaleColor(COLORREF color, double factor) {
  color = ResolveColor(color);
  return Limited(Byte(color, 0) * factor) | (Limited(Byte(color, 8) * factor) << 8) |
         (Limited(Byte(color, 16) * factor) << 16);
}

DWORD ScaleColorForDib(COLORREF color, double factor) { return ColorSwapRedBlue(ScaleColor(color, factor)); }

// A fraction of 0.5 gives 127, as 127.5 is truncated.
DWORD PackRgbForDib(double red, double green, double blue) {
  return (Limited(LimitedFraction(red) * 255) << 16) + (Limited(LimitedFraction(green) * 255) << 8) +
         Limited(LimitedFraction(blue) * 255);
}

COLORREF PackRgb(double red, double green, double blue) {
  return (Limited(LimitedFraction(blue) * 255) << 16) + (Limited(LimitedFraction(green) * 255) << 8) +
         Limited(LimitedFraction(red) * 255);
}

// The weights need not add up to 1; sums above 255 stay at 255.
COLORREF BlendColors(COLORREF a, double weightA, COLORREF b, double weightB) {
  a = ResolveColor(a);
  b = ResolveColor(b);
  COLORREF result = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    result |= Limited(weightA * Byte(a, shift) + weightB * Byte(b, shift)) << shift;
  return result;
}

