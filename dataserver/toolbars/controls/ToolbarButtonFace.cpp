/*
 * Builds a button face in memory and hands it to the target in one copy. One layer receives the
 * frame; a second of the same size starts in the key colour and receives image and text. After GDI
 * is flushed the two are merged pixel by pixel: content that differs from the key lands on the
 * frame either as it is or as a shadow silhouette with a highlight. Failures before the final copy
 * return FALSE with the target untouched.
 */
#include "dataserver/toolbars/controls/ToolbarButtonFace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"

using namespace gdi_scope;

namespace {

// COLORREF keeps red in the low byte while a 32-bit DIB pixel keeps blue there, so the two are
// swapped: RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000.
uint32_t Pack(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// A 32-bit top-down DIB section with a memory context.
class Layer {
 public:
  Layer(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    // The negative height puts row 0 at the top, which lets At index with y * width + x; 32-bit
    // rows need no padding.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    if (m_bitmap) {
      m_dc = CreateCompatibleDC(nullptr);
      if (m_dc) m_old = SelectObject(m_dc, m_bitmap);
    }
  }
  ~Layer() {
    if (m_dc) {
      // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
      // first.
      SelectObject(m_dc, m_old);
      DeleteDC(m_dc);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
  }
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  bool ok() const { return m_dc && m_bits; }
  HDC dc() const { return m_dc; }
  uint32_t& At(int x, int y) { return m_bits[y * m_width + x]; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  int m_width, m_height;
  HBITMAP m_bitmap = nullptr;
  uint32_t* m_bits = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

// Draws the image centred in `box`, clipped to it.
void PutImage(HDC dc, HBITMAP image, SIZE size, const RECT& box) {
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  if (bw <= 0 || bh <= 0) return;
  const int x = box.left + (bw - size.cx) / 2, y = box.top + (bh - size.cy) / 2;
  MemoryDC source(dc, image);
  if (!source.ok()) return;
  // The overlap alone is copied. A 40 wide image in a 20 wide box at 5 starts at x = -5, so the
  // copy begins at source column 10.
  RECT placed{x, y, x + size.cx, y + size.cy}, shown{};
  if (!IntersectRect(&shown, &placed, &box)) return;
  BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, source.get(),
         shown.left - x, shown.top - y, SRCCOPY);
}

void PutText(HDC dc, const std::string& text, RECT box) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  DrawTextWithFontName(nullptr, dc, text.c_str(), &box, "MS Sans Serif", 8, DT_LEFT | DT_NOPREFIX, RGB(0, 0, 0),
                       kNoColor, TRANSPARENT);
}

}  // namespace

BOOL DrawToolbarButtonFace(HDC target, CToolbarButton& button, const RECT& rect, bool pushed, bool down,
                           bool enabled, bool dither) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0 || !target) return FALSE;
  Layer face(w, h), content(w, h);
  if (!face.ok() || !content.ok()) return FALSE;
  const RECT all{0, 0, w, h};
  if (!DrawToolButtonFrame(face.dc(), all, pushed, down, dither)) return FALSE;

  FillRectFast(content.dc(), all, kFaceKeyColor);
  const SIZE image = button.GetImageSize();
  SIZE text = button.MeasureText();
  const bool hasImage = button.GetImage() && image.cx > 0, hasText = text.cx > 0;
  const int shift = (pushed || down) ? 1 : 0;
  if (hasImage && hasText) {
    const int iw = std::min<int>(image.cx, w - 7), ih = std::min<int>(image.cy, h - 7);
    const int tw = std::min<int>(text.cx, w - 7), th = std::min<int>({text.cy, h - 7, h - image.cy - 7});
    // The 7 is the inset of the frame, 3 before and 4 after. With h 50, an image 15 high and text
    // 13 high, the remaining 15 give a gap of 5: unshifted, the image starts at 8 and the text
    // runs from 28 to 41.
    const int gap = std::max<int>((h - image.cy - text.cy - 7) / 3, 0);
    const int imageTop = gap + 3 + shift, imageLeft = (w - iw) / 2 + shift;
    PutImage(content.dc(), button.GetImage(), image, RECT{imageLeft, imageTop, imageLeft + iw, imageTop + ih});
    const int textTop = imageTop + ih + gap, textLeft = (w - tw) / 2 + shift;
    // A text height squeezed below zero becomes an empty box, which PutText skips.
    PutText(content.dc(), button.GetText(), RECT{textLeft, textTop, textLeft + tw, textTop + std::max(th, 0)});
  } else if (hasText) {
    const int tw = std::min<int>(text.cx, w - 7), th = std::min<int>(text.cy, h - 7);
    const int left = (w - tw) / 2 + shift, top = (h - th) / 2 + shift;
    PutText(content.dc(), button.GetText(), RECT{left, top, left + tw, top + th});
  } else if (hasImage) {
    PutImage(content.dc(), button.GetImage(), image, RECT{3 + shift, 3 + shift, w - 4 + shift, h - 4 + shift});
  }
  // GDI may still hold batched drawing; it must reach both bitmaps before their pixels are read or
  // written directly.
  GdiFlush();

  const uint32_t key = Pack(kFaceKeyColor);
  auto inked = [&](int x, int y) { return (content.At(x, y) & 0xFFFFFF) != key; };
  if (enabled || pushed) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (inked(x, y)) face.At(x, y) = content.At(x, y);
  } else {
    const uint32_t highlight = Pack(GetSysColor(COLOR_BTNHIGHLIGHT)), shadow = Pack(GetSysColor(COLOR_BTNSHADOW));
    std::vector<char> mask(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) mask[y * w + x] = inked(x, y);
    // The highlight goes down first, one pixel right and down, and the shadow then covers it
    // wherever the silhouette itself lies. In the other order the highlight would overwrite the
    // shadow. Stopping one short keeps x + 1 and y + 1 inside the layer.
    for (int y = 0; y + 1 < h; ++y)
      for (int x = 0; x + 1 < w; ++x)
        if (mask[y * w + x]) face.At(x + 1, y + 1) = highlight;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (mask[y * w + x]) face.At(x, y) = shadow;
  }
  return BitBlt(target, rect.left, rect.top, w, h, face.dc(), 0, 0, SRCCOPY);
}
