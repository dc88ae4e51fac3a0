/*
 * Draws the legend of a depth image, a framed palette bar with ticks and labels in micrometres,
 * into a plane of integer samples. ChooseScaleBarTicks finds a step by measuring its labels, and
 * DrawDepthScaleBar places bar, ticks and texts from that step. Text is rendered by GDI in black
 * on white into a temporary bitmap, from which the black pixels are copied as white samples.
 * Choosing and drawing both measure through MeasureLegendText, so they need the same font name and
 * size to agree.
 */
#include "dataserver/calc/volume/DepthScaleBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

std::string Label(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.*lf", decimals, value);
  return text;
}

}  // namespace

// Proportional to the width, 12 at 512 and 24 at 1024; every width below 384 gives the minimum of
// 8.
int ScaleBarFontSize(int width) { return std::max(8, static_cast<int>(width * 0.0234375)); }
int ScaleBarMargin(int width) { return std::max(10, static_cast<int>(width * 0.03515625)); }

// On failure width and height keep their old values.
BOOL MeasureLegendText(const std::string& text, const char* fontName, int fontSize, int& width, int& height) {
  RECT r{};
  if (!MeasureTextInWindow(text.c_str(), nullptr, &r, fontName, fontSize)) return FALSE;
  width = r.right - r.left, height = r.bottom - r.top;
  return TRUE;
}

// Tries ten divisions first and goes down to three, so the densest scale whose labels fit wins.
// For 20 micrometres and n = 10 the step is 2 and count is 11, the tick at 0 included. The outputs
// are written only on success.
BOOL ChooseScaleBarTicks(double& step, int& count, int& decimals, double t, int width, const char* fontName,
                         int fontSize) {
  if (t < 1e-10) return FALSE;
  // The number of digits before the decimal point: 1 for 7.5, 2 for 20, 3 for 250.
  const int e = t < 10 ? 1 : static_cast<int>(std::floor(std::log10(t))) + 1;
  for (int n = 10; n >= 3; --n) {
    // The smallest of 1, 2 and 5 times a power of ten that is at least t / n.
    const double least = t / n;
    double power = std::pow(10.0, std::floor(std::log10(least)));
    double s = power;
    // The small tolerance keeps a rounding error in t / n from pushing an exact fit, such as 2, up
    // to 5.
    for (const double f : {1.0, 2.0, 5.0, 10.0})
      if (f * power >= least * (1 - 1e-12)) {
        s = f * power;
        break;
      }
    // A step of 0.5 needs one decimal, a step of 2 none. The 1e-9 keeps a power of ten whose
    // logarithm comes out slightly low from gaining a decimal.
    const int d = std::max(0, -static_cast<int>(std::floor(std::log10(s) + 1e-9)));
    int total = 0, labels = 0;
    for (double v = 0; v <= t + 1e-10; v = ++labels * s) {
      char text[96];
      // Every label is measured padded and with its unit, although the drawing writes the unit
      // once. The surplus becomes space between the labels.
      std::snprintf(text, sizeof text, "%*.*lf \xC2\xB5m", d ? e + d + 3 : e + 2, d, v);
      int w = 0, h = 0;
      if (!MeasureLegendText(text, fontName, fontSize, w, h)) return FALSE;
      total += w;
    }
    if (total < width) {
      step = s, count = labels, decimals = d;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL DrawTextIntoPlane(LegendPlane& plane, const char* text, int x, int y, const char* fontName, int fontSize) {
  int cx = 0, cy = 0;
  if (!text || !MeasureLegendText(text, fontName, fontSize, cx, cy) || cx <= 0 || cy <= 0) return FALSE;
  const int bitmapWidth = (cx + 31) / 32 * 32;
  HDC screen = GetDC(nullptr);
  if (!screen) return FALSE;
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen, because a new memory DC holds a monochrome bitmap and a bitmap
  // compatible with it would be monochrome too.
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, bitmapWidth, cy) : nullptr;
  LOGFONTA face{};
  face.lfHeight = static_cast<LONG>(1.6 * fontSize), face.lfWidth = static_cast<LONG>(0.8 * fontSize);
  face.lfWeight = FW_NORMAL, face.lfCharSet = DEFAULT_CHARSET, face.lfOutPrecision = OUT_TT_PRECIS;
  face.lfQuality = PROOF_QUALITY, face.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  // At most 31 characters are copied into the zeroed 32-byte field, so the name stays terminated.
  std::strncpy(face.lfFaceName, fontName ? fontName : "", 31);
  // Each handle is created only if the one before exists, so a font implies a valid dc and bitmap,
  // and the cleanup can test each by itself.
  HFONT font = bitmap ? CreateFontIndirectA(&face) : nullptr;
  BOOL written = FALSE;
  if (font) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap), oldFont = SelectObject(dc, font);
    const RECT all{0, 0, bitmapWidth, cy};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    written = TextOutA(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
    // Only pure black pixels are copied, so softened glyph edges are dropped and the plane keeps
    // its contents around the letters. Text beyond the plane is clipped.
    if (written)
      for (int by = 0; by < cy; ++by)
        for (int bx = 0; bx < cx; ++bx)
          if (plane.Inside(x + bx, y + by) && GetPixel(dc, bx, by) == RGB(0, 0, 0)) plane.At(x + bx, y + by) = plane.white;
    // The old objects go back first, since GDI does not delete a font or bitmap properly while it
    // is selected into a DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
  }
  if (font) DeleteObject(font);
  if (bitmap) DeleteObject(bitmap);
  if (dc) DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return written;
}

BOOL DrawDepthScaleBar(LegendPlane& plane, const std::vector<int>& palette, int first, double t, double step,
                       int count, int decimals, const char* fontName, int fontSize, int m) {
  const int W = plane.width, H = plane.lines;
  auto set = [&](int x, int y, int v) {
    if (plane.Inside(x, y)) plane.At(x, y) = v;
  };
  const int top = first + static_cast<int>(0.3 * m), bottom = top + m - 1;
  const int tickTop = top + m, tickRows = static_cast<int>(0.6 * m) + 1;
  auto tick = [&](int x) {
    for (int r = 0; r < tickRows; ++r) set(x, tickTop + r, plane.white);
  };
  // Text bottom-aligned on the last plane line.
  auto text = [&](const std::string& s, int x, bool centred) {
    int w = 0, h = 0;
    if (!MeasureLegendText(s, fontName, fontSize, w, h)) return FALSE;
    return DrawTextIntoPlane(plane, s.c_str(), centred ? x - w / 2 : x, H - h, fontName, fontSize);
  };
  BOOL ok = TRUE;
  int x0 = 0, x1 = W - 1;
  if (count > 2 && t >= 1e-10 && step > 0) {
    int halfWidth = 0, h = 0, last = 0, unit = 0;
    if (!MeasureLegendText(Label(0, decimals), fontName, fontSize, halfWidth, h) ||
        !MeasureLegendText(Label((count - 1) * step, decimals), fontName, fontSize, last, h) ||
        !MeasureLegendText(" \xC2\xB5m", fontName, fontSize, unit, h))
      return FALSE;
    const int half = halfWidth / 2;
    x0 = half + 5;
    // The room from the first tick to the last, so that the last label, centred on its tick, stays
    // clear of the unit at the right edge.
    const int u = W - half - last / 2 - unit - 10;
    double spacing = 0;
    // True when a bar over nearly the full width would push the last label into the unit. Ticks
    // then get whole-pixel spacing and the bar's end follows from it. With W = 512, t = 20, step
    // 2, 11 ticks, half = 4, last = 16 and unit = 20, u is 470, the spacing 47 and x1 480; the
    // last tick at 479 meets the frame.
    if ((W - 10.0) * (count - 1) * step >= t * u) {
      spacing = static_cast<double>(u / (count - 1));
      x1 = static_cast<int>(t * spacing / step + half + 6);
    } else {
      x1 = W - 5;
      spacing = step * (W - half - 10) / t;
    }
    for (int i = 0; i < count; ++i) {
      // Multiplying before truncating keeps a fractional spacing from drifting along the bar.
      const int x = x0 + static_cast<int>(i * spacing);
      tick(x);
      // A label that fails is remembered in the result, but the remaining ones are still drawn.
      ok &= text(Label(i * step, decimals), x, true);
    }
    ok &= text(" \xC2\xB5m", W - unit - 5, false);
  } else {
    char total[64];
    std::snprintf(total, sizeof total, "%0.2lf \xC2\xB5m", t);
    int w = 0, h = 0;
    if (!MeasureLegendText(total, fontName, fontSize, w, h)) return FALSE;
    ok &= text("0", 0, false);
    ok &= text(total, W - w, false);
    tick(0);
    // The right frame line is at x1 - 1, which is W - 2 here, so the tick continues it downwards.
    tick(W - 2);
  }
  // The inner width that the palette is stretched over, kept at 1 or more for the division. With C
  // = 470 and 256 entries the first inner column shows entry 0 and the last 469 * 256 / 470 = 255.
  const int C = x1 - x0 - 1 > 0 ? x1 - x0 - 1 : 1;
  const int entries = static_cast<int>(palette.size());
  for (int y = top + 1; y < bottom; ++y) {
    set(x0, y, plane.white);
    for (int x = x0 + 1; x <= x1 - 2; ++x)
      set(x, y, palette[static_cast<size_t>(std::clamp((x - x0) * entries / C, 0, entries - 1))]);
    set(x1 - 1, y, plane.white);
  }
  for (int x = x0; x <= x1 - 1; ++x) set(x, top, plane.white), set(x, bottom, plane.white);
  return ok;
}
