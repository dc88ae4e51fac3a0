#pragma once
// Texts read back from a screen grab: a text is rendered once in its font
// and colours into a bitmap of its own and compared pixel by pixel with the
// grab, at a place or searched for within an area. A text that another
// one runs into, or that its window cuts, is not found whole.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace fcs_demo {

// A 32-bit top-down picture: the screen (empty headless) or a rendered text.
class Pixels {
 public:
  Pixels() = default;
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  ~Pixels() {
    if (m_bitmap) DeleteObject(m_bitmap);
  }
  bool Empty() const { return !m_bits; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // 0xRRGGBB; white outside.
  DWORD At(int x, int y) const {
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFF;
    return m_bits[static_cast<size_t>(y) * m_width + x] & 0xFFFFFF;
  }
  // Darker than light grey: text, or a selected row.
  bool Ink(int x, int y) const {
    const DWORD c = At(x, y);
    return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x90;
  }

 protected:
  void Take(HBITMAP bitmap) {
    m_bitmap = bitmap;
    DIBSECTION dib{};
    if (bitmap && GetObjectA(bitmap, sizeof dib, &dib) == sizeof dib) {
      m_bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
      m_width = dib.dsBm.bmWidth, m_height = dib.dsBm.bmHeight;
    }
  }
  HBITMAP m_bitmap = nullptr;
  const DWORD* m_bits = nullptr;
  int m_width = 0, m_height = 0;
};

// The screen as it is now; empty headless.
class ScreenGrab : public Pixels {
 public:
  ScreenGrab() { Take(yrel::platform::win::GrabScreen()); }
};

// A text drawn in a font, ink on paper, as large as its extent.
class RenderedText : public Pixels {
 public:
  RenderedText(const std::string& text, HFONT font, COLORREF ink, COLORREF paper) : m_text(text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = std::max<LONG>(1, size.cx);
    info.bmiHeader.biHeight = -std::max<LONG>(1, size.cy);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetTextColor(dc, ink);
    SetBkColor(dc, paper);
    SetBkMode(dc, OPAQUE);
    const RECT all{0, 0, size.cx, size.cy};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    GdiFlush();
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    Take(bitmap);
    m_paper = ((GetRValue(paper)) << 16) | (GetGValue(paper) << 8) | GetBValue(paper);
  }
  const std::string& Text() const { return m_text; }
  SIZE Size() const { return SIZE{m_width, m_height}; }
  bool HasInk() const {
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if (At(x, y) != m_paper) return true;
    return false;
  }

 private:
  std::string m_text;
  DWORD m_paper = 0xFFFFFF;
};

// The grab shows the whole text with its top left at (x, y), screen
// coordinates: every pixel within a little of the rendered one.
inline bool ShowsAt(const Pixels& grab, const RenderedText& text, int x, int y) {
  if (grab.Empty() || text.Empty() || !text.HasInk() || x < 0 || y < 0 || x + text.Width() > grab.Width() ||
      y + text.Height() > grab.Height())
    return false;
  for (int j = 0; j < text.Height(); ++j)
    for (int i = 0; i < text.Width(); ++i) {
      const DWORD a = grab.At(x + i, y + j), b = text.At(i, j);
      for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 48) return false;
    }
  return true;
}

// Where the whole text lies within the area (screen coordinates), the
// top left nearest to the area's top left; x = -1 when nowhere.
inline POINT FindText(const Pixels& grab, const RenderedText& text, const RECT& area) {
  for (int y = area.top; y + text.Height() <= area.bottom; ++y)
    for (int x = area.left; x + text.Width() <= area.right; ++x)
      if (ShowsAt(grab, text, x, y)) return POINT{x, y};
  return POINT{-1, -1};
}

}  // namespace fcs_demo
