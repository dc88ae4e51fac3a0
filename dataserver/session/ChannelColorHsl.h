#pragma once
// The channel colour dialog's own integer colour model: hue 0..239,
// saturation and luminance 0..241, red, green and blue 0..255. Divisions
// truncate; converting a colour there and back may differ by a few steps.
struct ChannelColorHsl {
  int hue = 0;
  int saturation = 241;
  int luminance = 120;
};

struct ChannelColorRgb {
  int red = 0, green = 0, blue = 0;
};

ChannelColorRgb HslToRgb(const ChannelColorHsl& hsl);
// Updates hsl in place: a grey keeps the hue it had.
void RgbToHsl(const ChannelColorRgb& rgb, ChannelColorHsl& hsl);

// Colours as stored: red in bits 0-7, green 8-15, blue 16-23.
inline int PackRgb(const ChannelColorRgb& c) { return c.red | (c.green << 8) | (c.blue << 16); }
inline ChannelColorRgb UnpackRgb(int color) { return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}; }
