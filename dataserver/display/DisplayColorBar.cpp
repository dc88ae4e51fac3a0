#include "dataserver/display/DisplayColorBar.h"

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
  return RGB(m_table[index], m_table[256 + index], m_table[512 + index]);
}

int CDisplayColorBar::GetBandHeight(HDC dc) {
  TEXTMETRICA metrics{};
  const int line = dc && ::GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 13;
  return kStripHeight + 2 + line;
}

BOOL CDisplayColorBar::Draw(HDC dc, const RECT& band) const {
  const int width = band.right - band.left;
  if (!m_set || !dc || width <= 0 || band.bottom <= band.top) return FALSE;
  const int stripBottom = band.top + kStripHeight < band.bottom ? band.top + kStripHeight : band.bottom;
  // Index k * 255 / (width - 1): the first colour at the left edge, the last at the right.
  for (int k = 0; k < width; ++k) {
    HBRUSH brush = ::CreateSolidBrush(GetColor(width > 1 ? k * 255 / (width - 1) : 0));
    if (!brush) return FALSE;
    const RECT column{band.left + k, band.top, band.left + k + 1, stripBottom};
    ::FillRect(dc, &column, brush);
    ::DeleteObject(brush);
  }
  char first[32], last[32];
  std::snprintf(first, sizeof first, "%.0f", m_first);
  std::snprintf(last, sizeof last, "%.0f", m_last);
  RECT text{band.left, stripBottom + 2, band.right, band.bottom};
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextA(dc, first, -1, &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  ::DrawTextA(dc, last, -1, &text, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  ::DrawTextA(dc, m_title.c_str(), -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  ::SetBkMode(dc, oldMode);
  return TRUE;
}
