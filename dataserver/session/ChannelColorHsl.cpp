#include "dataserver/session/ChannelColorHsl.h"

#include <algorithm>

ChannelColorRgb HslToRgb(const ChannelColorHsl& hsl) {
  const int h = hsl.hue, s = hsl.saturation, l = hsl.luminance;
  const int hi = (128 * s + 30607) / 241;
  const int lo = (241 - s) * 127 / 241;
  auto ramp = [s](int slope) { return (slope * s + 1224280) / 9640; };
  int c[3];
  if (h < 40) {
    c[0] = hi, c[1] = ramp(255 * h - 5080), c[2] = lo;
  } else if (h < 80) {
    c[0] = ramp(15320 - 255 * h), c[1] = hi, c[2] = lo;
  } else if (h < 120) {
    c[0] = lo, c[1] = hi, c[2] = ramp(255 * h - 25480);
  } else if (h < 160) {
    c[0] = lo, c[1] = ramp(35720 - 255 * h), c[2] = hi;
  } else if (h < 200) {
    c[0] = ramp(255 * h - 45880), c[1] = lo, c[2] = hi;
  } else {
    c[0] = hi, c[1] = lo, c[2] = ramp(56120 - 255 * h);
  }
  for (int& v : c) {
    v = std::min(v, 255);
    if (l < 120) v = l * v / 120;
    else if (l > 120) v = v + (255 - v) * (l - 120) / 121;
  }
  return {c[0], c[1], c[2]};
}

namespace {

int LightSaturation(int luminance, int min) {
  return (61455 * luminance - 29161 * min - 7374600) / (241 - luminance) / 127 + 241;
}

// The six overlapping cases of the conversion; each that applies writes its
// values over those of the cases before it.
template <class Lightness>
void ApplyCases(const ChannelColorRgb& rgb, ChannelColorHsl& hsl, Lightness lightness) {
  const int r = rgb.red, g = rgb.green, b = rgb.blue;
  struct Case {
    bool applies;
    int max, min;
    bool writesHue;
    int hue;
  };
  const Case cases[] = {
      {r >= g && b >= r, b, g, g < b, g < b ? 160 + 40 * (r - g) / (b - g) : 0},
      {r >= g && b < r && b >= g, r, g, g < r, g < r ? 240 + 40 * (g - b) / (r - g) : 0},
      {b >= r && g >= b, g, r, r < g, r < g ? 80 + 40 * (b - r) / (g - r) : 0},
      {b >= r && g < b && g >= r, b, r, r < b, r < b ? 160 + 40 * (r - g) / (b - r) : 0},
      {g >= b && r >= g, r, b, b < r, b < r ? 40 * (g - b) / (r - b) : 0},
      {g >= b && r < g && r >= b, g, b, b < g, b < g ? 80 + 40 * (b - r) / (g - b) : 0},
  };
  for (const Case& c : cases) {
    if (!c.applies) continue;
    lightness(c.max, c.min, hsl);
    if (c.writesHue) hsl.hue = c.hue;
  }
}

}  // namespace

void RgbToHsl(const ChannelColorRgb& rgb, ChannelColorHsl& hsl) {
  // The first saturation formula holds for the dark half only; above the
  // middle luminance the light half's formula gives the saturation (else
  // light colours lose most of theirs and come back shifted).
  ApplyCases(rgb, hsl, [](int max, int min, ChannelColorHsl& out) {
    out.luminance = (15240 * max + 15360 * min) / 32385;
    if (out.luminance > 120 && out.luminance <= 240)
      out.saturation = std::clamp(LightSaturation(out.luminance, min), 0, 241);
    else if (out.luminance > 0)
      out.saturation = 241 - (28920 * min) / (127 * out.luminance);
  });
  if (hsl.luminance < 0 || hsl.luminance > 241 || hsl.saturation < 0 || hsl.saturation > 241) {
    ApplyCases(rgb, hsl, [](int max, int min, ChannelColorHsl& out) {
      out.luminance = (15367 * max + 15488 * min) / 32640;
      if (out.luminance <= 240) out.saturation = LightSaturation(out.luminance, min);
    });
  }
  hsl.luminance = std::clamp(hsl.luminance, 0, 241);
  hsl.saturation = std::clamp(hsl.saturation, 0, 241);
  hsl.hue = std::clamp(hsl.hue, 0, 239);
}
