/*
 * Paints a strip of 256 colours with the two end values and a title below it. Set stores the data
 * that Draw later paints. Draw and GetBandHeight both take their text positions from LayoutLabels,
 * so the height asked for matches what is drawn as long as the same font is selected and the width
 * is the same.
 */
#include "dataserver/display/DisplayColorBar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/win/gdi/WinGdi.h"

void CDisplayColorBar::Set(const BYTE table[768], double first, double last, const char* title) {
  std::memcpy(m_table, table, sizeof m_table);
  m_first = first;
  m_last = last;
  m_title = title ? title : "";
  m_set = true;
}

COLORREF CDisplayColorBar::GetColor(int index) const {
  index = index < 0 ? 0 : index > 255 ? 255 : index;
  // The table holds three planes and not triples: index 10 reads bytes 10, 266 and 522.
  return RGB(m_table[index], m_table[256 + index], m_table[512 + index]);
}

namespace {

constexpr int kTextGap = 2;  // below the strip, and between the two values on one line

// Without a device context, or when measuring fails, a width of 0 and a height of 13 keep the
// layout usable.
SIZE Extent(HDC dc, const char* text) {
  SIZE size{};
  if (!dc || !::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size)) size = SIZE{0, 13};
  return size;
}

void Format(double value, char* out, size_t size) { std::snprintf(out, size, "%.0f", value); }

}  // namespace

CDisplayColorBar::Labels CDisplayColorBar::LayoutLabels(HDC dc, const RECT& band) const {
  char first[32], last[32];
  Format(m_first, first, sizeof first);
  Format(m_last, last, sizeof last);
  const SIZE a = Extent(dc, first), b = Extent(dc, last);
  const LONG width = band.right - band.left, line = std::max(a.cy, b.cy);
  const LONG top = band.top + kStripHeight + kTextGap;
  Labels labels{};
  labels.first = RECT{band.left, top, band.left + a.cx, top + a.cy};
  // In a band 100 wide, values of 40 and 58 just fit with the gap; 40 and 59 put the last value on
  // the next line.
  const bool oneLine = a.cx + kTextGap + b.cx <= width;
  const LONG lastTop = oneLine ? top : top + line;
  labels.last = RECT{band.right - b.cx, lastTop, band.right, lastTop + b.cy};
  // Stays without height when there is no title, so it adds nothing to the band.
  RECT title{band.left, lastTop + line, band.right, lastTop + line};
  if (!m_title.empty() && dc) {
    title.bottom = title.top + 1;
    ::DrawTextA(dc, m_title.c_str(), -1, &title, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    // Centred on the band: DT_CALCRECT gives the text's own width from the left.
    const LONG w = title.right - title.left;
    title.left = band.left + (width - w) / 2;
    title.right = title.left + w;
  }
  labels.title = title;
  return labels;
}

int CDisplayColorBar::GetBandHeight(HDC dc, int width) const {
  // The band starts at 0, so the lowest bottom edge is the height. With no device context and a
  // width of 200 that is 12 + 2 + 13 = 27.
  const Labels labels = LayoutLabels(dc, RECT{0, 0, std::max(width, 1), 0});
  return static_cast<int>(std::max({labels.first.bottom, labels.last.bottom, labels.title.bottom}));
}

BOOL CDisplayColorBar::Draw(HDC dc, const RECT& band) const {
  const int width = band.right - band.left;
  if (!m_set || !dc || width <= 0 || band.bottom <= band.top) return FALSE;
  const int stripBottom = band.top + kStripHeight < band.bottom ? band.top + kStripHeight : band.bottom;
  // Index k * 255 / (width - 1): the first colour at the left edge, the last at the right.
  for (int k = 0; k < width; ++k) {
    // A band one pixel wide takes the first colour, which avoids a division by zero.
    HBRUSH brush = ::CreateSolidBrush(GetColor(width > 1 ? k * 255 / (width - 1) : 0));
    if (!brush) return FALSE;
    const RECT column{band.left + k, band.top, band.left + k + 1, stripBottom};
    ::FillRect(dc, &column, brush);
    ::DeleteObject(brush);
  }
  char first[32], last[32];
  Format(m_first, first, sizeof first);
  Format(m_last, last, sizeof last);
  Labels labels = LayoutLabels(dc, band);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextA(dc, first, -1, &labels.first, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  ::DrawTextA(dc, last, -1, &labels.last, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  ::DrawTextA(dc, m_title.c_str(), -1, &labels.title, DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  ::SetBkMode(dc, oldMode);
  return TRUE;
}
