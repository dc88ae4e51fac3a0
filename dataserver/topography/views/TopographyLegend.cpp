/*
 * Turns the height span between two thresholds into rows of round heights, then measures or paints
 * one row per height as a framed palette colour with its label. Measuring and painting both take
 * their steps from Prepare, so the same source gives the same rows and labels in both. Nothing is
 * kept between calls: fonts, DCs and bitmaps live for one call.
 */
#include "dataserver/topography/views/TopographyLegend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/WinUser.h"

namespace {

struct LegendFont {
  HFONT font = nullptr;
  double scale = 1;
  // A negative scale picks the screen font and leaves scale at 1, which DrawLegend also uses for
  // its box and margins.
  explicit LegendFont(double printScale) {
    const bool print = printScale >= 0;
    scale = print ? printScale : 1.0;
    font = CreateFontByName(print ? "ARIAL" : "MS Sans Serif", static_cast<int>(10 * scale));
  }
  ~LegendFont() {
    if (font) DeleteObject(font);
  }
};

// The lower bound also keeps DrawLegend's division by metresPerLevel away from zero.
bool Prepare(const LegendSource& source, LegendSteps* steps) {
  return source.metresPerLevel >= 1e-20 && ChooseLegendStep(LegendRange(source), steps);
}

int TextHeight(HDC dc) {
  TEXTMETRICA metrics{};
  return GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 0;
}

}  // namespace

BOOL ChooseLegendStep(double r, LegendSteps* steps) {
  // The negated comparison refuses a NaN range too.
  if (!steps || !(r >= 1e-10)) return FALSE;
  int digits = 1;
  for (double v = r * 0.1; v >= 1; v *= 0.1) ++digits;
  // The step is 0.2, 0.5 or 1 times the decade of r / 1.2, giving roughly 5 to 12 rows. For r =
  // 4.095, d is 3.41, so the step is 0.5 with one decimal, field width 3 and 9 rows, 0.0 to 4.0.
  const double d = r / 1.2;
  int k = static_cast<int>(std::floor(std::log10(d)));
  double m = d / std::pow(10.0, k);
  // Rounding in log10 or pow near a power of ten can leave m just outside 1 to 10; m and k are
  // shifted together.
  if (m >= 10) m /= 10, ++k;
  if (m < 1) m *= 10, --k;
  const double unit = std::pow(10.0, k);
  steps->step = m < 2 ? 0.2 * unit : m < 5 ? 0.5 * unit : unit;
  steps->decimals = std::max(0, -k + (m < 5 ? 1 : 0));
  steps->width = steps->decimals > 0 ? digits + steps->decimals + 1 : digits;
  // A hair over the quotient: 1.0 / 0.1 is ten rows past the first.
  steps->count = static_cast<int>(std::floor(r / steps->step * (1 + 1e-12))) + 1;
  return TRUE;
}

std::string LegendLabel(const LegendSteps& steps, int i) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*lf \xC2\xB5m", steps.width, steps.decimals, i * steps.step);
  return text;
}

double LegendRange(const LegendSource& source) {
  // Equal or crossed thresholds count as one level. With thresholds 0 and 255 and 1e-9 metres per
  // level the range is 4.095 µm.
  const int c = std::max(1, source.upper - source.lower);
  return c * source.metresPerLevel * 4095 * 1e6 / 255;
}

BOOL MeasureLegend(const LegendSource& source, double scale, RECT* rect) {
  LegendSteps steps;
  if (!rect || !Prepare(source, &steps)) return FALSE;
  LegendFont font(scale);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc || !font.font) {
    if (dc) DeleteDC(dc);
    return FALSE;
  }
  HGDIOBJ old = SelectObject(dc, font.font);
  const int height = TextHeight(dc);
  int widest = 0;
  for (int i = 0; i < steps.count; ++i) {
    const std::string label = LegendLabel(steps, i);
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(label.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  // The font has to leave the DC before LegendFont's destructor deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  *rect = RECT{0, 0, height / 2 + widest + 35, height * steps.count};
  return TRUE;
}

BOOL DrawLegend(HDC target, const RECT& rect, const LegendSource& source, double scale) {
  LegendSteps steps;
  if (!target || !source.palette || !Prepare(source, &steps)) return FALSE;
  LegendFont font(scale);
  if (!font.font) return FALSE;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return FALSE;
  const DWORD kind = GetObjectType(target);
  const bool direct = kind == OBJ_ENHMETADC;
  HDC dc = target;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  RECT area = rect;
  if (!direct) {
    memory = CreateCompatibleDC(target);
    // Made from target, because a fresh memory DC holds a monochrome bitmap and would yield
    // another one.
    bitmap = memory ? CreateCompatibleBitmap(target, width, height) : nullptr;
    if (!bitmap) {
      if (memory) DeleteDC(memory);
      return FALSE;
    }
    oldBitmap = SelectObject(memory, bitmap);
    dc = memory;
    area = RECT{0, 0, width, height};
    FillRectFast(dc, area, source.background);
  }
  const COLORREF ink = IsDarkColor(source.background) ? 0xCFCFCF : 0x000000;
  HGDIOBJ oldFont = SelectObject(dc, font.font);
  const int row = TextHeight(dc);
  const int box = static_cast<int>(25 * font.scale), margin = static_cast<int>(5 * font.scale);
  const int c = std::max(1, source.upper - source.lower);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldText = SetTextColor(dc, ink);
  for (int i = steps.count - 1, top = area.top; i >= 0; --i, top += row) {
    const RECT frame{area.left + margin, top + 1, area.left + margin + box, top + row - 1};
    FillRectFast(dc, frame, ink);
    const RECT inside{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    // Equals 1 + floor(height / range * 255): in a 4.095 µm range the 4.0 µm row gets entry 250.
    // Row 0 gets entry 1, and the clamp holds a row at the full range to 255.
    const int p = std::clamp(
        1 + static_cast<int>(std::floor(i * steps.step * 0.000255 / source.metresPerLevel * (255.0 / 4095) / c)), 1,
        255);
    FillRectFast(dc, inside, source.palette[p]);
    const std::string label = LegendLabel(steps, i);
    RECT text{frame.right + margin, top, area.right, top + row};
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  }
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  BOOL copied = TRUE;
  if (memory) {
    copied = BitBlt(target, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  return copied;
}
