#pragma once
// CDisplayColorBar: the colour bar a display shows beside its image: a
// table of 256 colours (red, green, blue: 256 bytes each), the range of
// values from the first to the last colour and a title. Views that code a
// value in colour set it; the view draws it in a band of its window.
//
// Owner: the display; the display's thread only.
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/win/gdi/GdiTypes.h"

class CDisplayColorBar {
 public:
  void Set(const BYTE table[768], double first, double last, const char* title);
  void Clear() { m_set = false; }
  bool IsSet() const { return m_set; }
  COLORREF GetColor(int index) const;
  double GetFirst() const { return m_first; }
  double GetLast() const { return m_last; }
  const char* GetTitle() const { return m_title.c_str(); }

  // The colours from left to right over the band's upper part, the range's
  // ends ("%.0lf") at its left and right and the title centred below them;
  // FALSE when unset or the band is empty.
  BOOL Draw(HDC dc, const RECT& band) const;
  // Where Draw puts the texts with the font selected into the device
  // context: the first and the last value on one line below the strip (the
  // last on a line of its own when both do not fit side by side), the title
  // centred on the lines below, broken between words to the band's width.
  struct Labels {
    RECT first, last, title;
  };
  Labels LayoutLabels(HDC dc, const RECT& band) const;
  // The band's height for a band `width` pixels wide: the colour strip and
  // the labels' lines.
  static constexpr int kStripHeight = 12;
  int GetBandHeight(HDC dc, int width) const;

 private:
  BYTE m_table[768] = {};
  double m_first = 0, m_last = 0;
  std::string m_title;
  bool m_set = false;
};
