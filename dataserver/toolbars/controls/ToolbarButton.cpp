/*
 * Manages a button's image and text and caches the sizes that layout needs. Changing the image or
 * text invalidates the natural size, which GetNaturalSize rebuilds on its next call for a visible
 * button.
 */
#include "dataserver/toolbars/controls/ToolbarButton.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"

using namespace gdi_scope;

namespace {

// A 24-bit top-down DIB section holding a copy of the bitmap; null on failure.
HBITMAP ToDib24(HBITMAP bitmap) {
  RECT size{};
  if (!GetBitmapRect(bitmap, &size) || size.right <= 0 || size.bottom <= 0) return nullptr;
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.right, -size.bottom, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) return nullptr;
  MemoryDC to(nullptr, dib), from(nullptr, bitmap);
  if (!to.ok() || !from.ok() || !BitBlt(to.get(), 0, 0, size.right, size.bottom, from.get(), 0, 0, SRCCOPY)) {
    DeleteObject(dib);
    return nullptr;
  }
  return dib;
}

}  // namespace

CToolbarButton::~CToolbarButton() {
  if (m_image) DeleteObject(m_image);
}

BOOL CToolbarButton::TakeImage(HBITMAP bitmap) {
  HBITMAP copy = nullptr;
  if (bitmap) {
    copy = ToDib24(bitmap);
    DeleteObject(bitmap);
    // The caller's bitmap is already deleted, but the button keeps its previous image because that
    // is released further down.
    if (!copy) return FALSE;
  }
  if (m_image) DeleteObject(m_image);
  m_image = copy;
  // The measured text size stays valid, since a new image does not affect it.
  m_naturalValid = false;
  return TRUE;
}

HBITMAP CToolbarButton::CopyImage() const { return m_image ? ToDib24(m_image) : nullptr; }

SIZE CToolbarButton::GetImageSize() const {
  RECT r{};
  if (!m_image || IsSeparator() || !GetBitmapRect(m_image, &r)) return SIZE{0, 0};
  return SIZE{r.right, r.bottom};
}

void CToolbarButton::SetText(const char* text) {
  m_text = text ? text : "";
  m_naturalValid = m_textValid = false;
}

SIZE CToolbarButton::MeasureText() {
  if (IsSeparator() || m_text.empty()) return SIZE{0, 0};
  if (!m_textValid) {
    RECT r{};
    // A failed measurement is not marked valid, so the next MeasureText call tries again.
    if (!MeasureTextInWindow(m_text.c_str(), nullptr, &r, "MS Sans Serif", 8)) return SIZE{0, 0};
    m_textSize = SIZE{r.right - r.left, r.bottom - r.top};
    m_textValid = true;
  }
  return m_textSize;
}

SIZE CToolbarButton::GetNaturalSize() {
  // Tested ahead of the cache, so hiding or showing a button needs no invalidation.
  if (IsHidden()) return SIZE{0, 0};
  if (!m_naturalValid) {
    const SIZE text = MeasureText(), image = GetImageSize();
    // The image and text heights are stacked: a 24 x 12 image with 30 x 13 text gives 30 + 7 = 37
    // by 12 + 13 + 7 = 32.
    m_naturalSize = SIZE{std::max(image.cx, text.cx) + 7, image.cy + text.cy + 7};
    m_naturalValid = true;
  }
  return m_naturalSize;
}
