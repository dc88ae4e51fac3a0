// Region masks of CVectorOverlay: one element's, the union of the enabled
// ones with its cached rectangle, and the flood fill of an ink mask bounded
// by the element outlines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/overlay/BoundaryFill.h"
#include "dataserver/overlay/MaskBits.h"
#include "dataserver/overlay/OverlayRaster.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"
#include "platform/base/LastError.h"

namespace {
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Mask rows are whole 32-bit words: 32 pixels take one word, 33 take two.
size_t RowWords(LONG width) { return static_cast<size_t>((width + 31) / 32); }
}  // namespace

// Merges a row of bits into another, starting at a bit offset and counting from the lowest bit of
// each word. For offset 30 and four set bits, two land in bits 30 and 31 of the first word and the
// carry puts two into bits 0 and 1 of the next. The destination must hold offset + bits bits.
void CVectorOverlay::OrBitRow(DWORD* destination, const DWORD* source, int offset, int bits) {
  if (!destination || !source || bits <= 0 || offset < 0) return;
  DWORD* to = destination + offset / 32;
  const int shift = offset % 32;
  const int words = (bits + 31) / 32;
  for (int i = 0; i < words; ++i) {
    DWORD w = source[i];
    const int left = bits - 32 * i;
    // Clears what lies past the row's end in its last word, so stray source bits are not merged. A
    // full word skips this, as shifting a 32-bit value by 32 is undefined.
    if (left < 32) w &= (1u << left) - 1u;
    if (!w) continue;
    to[i] |= w << shift;
    // Without a shift nothing is carried, and w >> 32 would be undefined.
    if (shift) {
      const DWORD carry = w >> (32 - shift);
      // The carry lands in the next word only when bits reach it.
      if (carry) to[i + 1] |= carry;
    }
  }
}

// Serves one element for an index of 0 or more, and the union of the enabled ones for a negative
// index. With a null mask only the rectangle is worked out. On success a mask that is not null
// passes to the caller.
BOOL CVectorOverlay::MakeRoiMask(DWORD** mask, RECT* rect, const RECT& boundary, int index, double yScale,
                                 BOOL outline) const {
  if (mask) *mask = nullptr;
  Hold hold(*this);
  if (m_elements.empty()) return FALSE;
  const BOOL withOutline = outline ? TRUE : FALSE;
  // The cache holds only a rectangle, so it answers only calls that want no mask, and only if
  // every parameter matches exactly.
  if (!mask && m_cacheValid && SameRect(boundary, m_cacheBoundary) && index == m_cacheIndex &&
      yScale == m_cacheYScale && withOutline == m_cacheOutline) {
    if (rect) *rect = m_cacheRect;
    return TRUE;
  }
  // An element asked for by index is masked even if it is disabled. This path and the one for a
  // single enabled element leave the cache as it is.
  if (index >= 0) {
    const COverlayElement* e = ElementAt(index);
    return e && e->MakeMask(mask, rect, boundary, yScale, withOutline);
  }
  std::vector<const COverlayElement*> enabled;
  for (const COverlayElement* e : m_elements)
    if (e->IsEnabled()) enabled.push_back(e);
  if (enabled.empty()) return FALSE;
  if (enabled.size() == 1) return enabled[0]->MakeMask(mask, rect, boundary, yScale, withOutline);

  struct Part {
    DWORD* bits = nullptr;
    RECT rect{0, 0, 0, 0};
  };
  std::vector<Part> parts(enabled.size());
  auto freeParts = [&] {
    for (Part& p : parts) std::free(p.bits);
  };
  RECT u{0, 0, 0, 0};
  bool any = false;
  for (size_t i = 0; i < enabled.size(); ++i) {
    // MakeMask reports lack of memory through the thread's last error; clearing it first keeps an
    // old code from being taken for a new failure.
    SetLastError(ERROR_SUCCESS);
    if (!enabled[i]->MakeMask(mask ? &parts[i].bits : nullptr, &parts[i].rect, boundary, yScale, withOutline)) {
      // A mask that could not be had is no mask without area: no union.
      if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) {
        freeParts();
        return FALSE;
      }
      parts[i] = Part{};
    }
    const RECT& r = parts[i].rect;
    if (r.left >= r.right || r.top >= r.bottom) continue;
    u = any ? RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                   std::max(u.bottom, r.bottom)}
            : r;
    any = true;
  }
  // Enabled elements without any area are a success with an empty rectangle, and *mask stays null,
  // so callers must check it even after TRUE.
  if (!any) {
    freeParts();
    if (rect) *rect = RECT{0, 0, 0, 0};
    return TRUE;
  }
  if (mask) {
    // For a union 40 wide and 10 high, each row takes 2 words, and 2 * 10 + 1 = 21 words are
    // requested.
    const size_t words = RowWords(u.right - u.left);
    DWORD* bits = AllocateMaskBits(words * static_cast<size_t>(u.bottom - u.top) + 1);
    if (!bits) {
      freeParts();
      return FALSE;
    }
    for (const Part& p : parts) {
      if (!p.bits) continue;
      const LONG width = p.rect.right - p.rect.left;
      const size_t partWords = RowWords(width);
      // Each part has its own row length and origin. A part starting at x 45 in a union starting
      // at 10 is merged at bit offset 35 of its row.
      for (LONG y = p.rect.top; y < p.rect.bottom; ++y)
        OrBitRow(bits + static_cast<size_t>(y - u.top) * words,
                 p.bits + static_cast<size_t>(y - p.rect.top) * partWords, p.rect.left - u.left, width);
    }
    *mask = bits;
  }
  freeParts();
  // Filled in also when a mask was built, so a later question for just the rectangle is answered
  // without rasterizing again.
  m_cacheValid = TRUE;
  m_cacheBoundary = boundary;
  m_cacheIndex = index;
  m_cacheYScale = yScale;
  m_cacheOutline = withOutline;
  m_cacheRect = u;
  if (rect) *rect = u;
  return TRUE;
}

// Works on a raster with a one-pixel frame around the mask: the ink and the element outlines are
// put in, the fill runs from the seed, and the result is copied back. The mask is written only in
// that last step, so a FALSE leaves it as it was.
BOOL CVectorOverlay::FloodFillMask(BYTE* mask, int width, int height, int stride, double yScale, BYTE inside,
                                   BYTE outside, POINT seed) {
  if (!mask || width <= 0 || height <= 0 || stride < width) return FALSE;
  Hold hold(*this);
  // The width is rounded up to a multiple of 4 after adding the frame: 5 becomes 8, enough for the
  // 7 needed.
  const int W = (width + 2 + 3) / 4 * 4, H = height + 2;
  // The number of image rows that one raster row stands for. A yScale of 0.5 gives 2.4, cut to 2,
  // so the image is shifted by two rows to make room for the top frame row.
  const LONG k = yScale > 0.001 ? TruncToLong(1 / yScale + 0.4) : 1;
  CViewMapping fill;
  RECT image{0, 0, W, H};
  OffsetRect(&image, -1, -k);
  if (!fill.SetMapping(RECT{0, 0, W, H}, image, 1.0, yScale)) return FALSE;

  COverlayRaster raster(W, H);
  if (!raster.ok()) return FALSE;
  MoveToEx(raster.dc(), 0, 0, nullptr);
  LineTo(raster.dc(), W - 1, 0);
  LineTo(raster.dc(), W - 1, H - 1);
  LineTo(raster.dc(), 0, H - 1);
  LineTo(raster.dc(), 0, 0);
  // GDI may batch drawing calls, so they must be flushed before the pixels are read directly.
  GdiFlush();
  // The byte value of a drawn line is read from the frame itself. The two other values are derived
  // from it and stay distinct even when the byte wraps: 255 gives 0 and 1.
  const BYTE line = raster.Row(0)[0];
  const BYTE empty = static_cast<BYTE>(line + 1), set = static_cast<BYTE>(line + 2);
  for (int y = 1; y < H - 1; ++y) {
    BYTE* row = raster.Row(y);
    // Only the inside is overwritten. The frame keeps the line value, which stops the fill at the
    // edge and lets the neighbour tests below read one pixel beyond the mask.
    std::fill(row + 1, row + W - 1, empty);
    if (y - 1 < height) {
      const BYTE* in = mask + static_cast<size_t>(y - 1) * static_cast<size_t>(stride);
      for (int x = 0; x < width; ++x)
        if (in[x] == inside) row[x + 1] = set;
    }
  }
  if (m_enabled) {
    for (COverlayElement* e : m_elements) {
      if (!e->IsEnabled()) continue;
      const int lineWidth = e->GetLineWidth();
      const COLORREF colour = e->GetColor();
      // Outlines are drawn thin and black to act as fill borders. The element's own width and
      // colour are put back before the result is checked, so a failed draw does not leave them
      // changed.
      e->SetLineWidth(1);
      e->SetColor(RGB(0, 0, 0));
      const BOOL drawn = e->Draw(raster.dc(), &fill, FALSE);
      e->SetLineWidth(lineWidth);
      e->SetColor(colour);
      if (!drawn) return FALSE;
    }
    GdiFlush();
  }
  OverlayPoint at{static_cast<double>(seed.x), static_cast<double>(seed.y)};
  // The seed arrives in window coordinates and is mapped to the image; without a mapping it is
  // used as an image point.
  if (m_mapping) m_mapping->WindowToImage(at, &at);
  // The 1 accounts for the frame, and the clamp keeps a seed outside the image within the raster.
  const int sx = std::clamp<LONG>(TruncMoved(at.x, 1), 0, W - 1);
  const int sy = std::clamp<LONG>(TruncMoved(at.y * yScale, 1), 0, H - 1);
  const BYTE start = raster.Row(sy)[sx];
  // A seed on empty ground fills with ink, and any other seed erases, so the same call works both
  // ways. The row is handed over counted from the other end: with H = 12, row 3 becomes 8.
  if (!BoundaryFill(raster.Bits(), W, H, sx, H - 1 - sy, start == empty ? set : empty, line)) return FALSE;
  for (int y = 0; y < height; ++y) {
    BYTE* out = mask + static_cast<size_t>(y) * static_cast<size_t>(stride);
    const BYTE* above = raster.Row(y);
    const BYTE* row = raster.Row(y + 1);
    const BYTE* below = raster.Row(y + 2);
    for (int x = 0; x < width; ++x) {
      const BYTE v = row[x + 1];
      if (v == set) {
        out[x] = inside;
      } else if (v == line) {
        // A border pixel belongs to the region if at least one of its eight neighbours is set, so
        // a filled area includes its outline while lines elsewhere vanish from the mask.
        const bool next = above[x] == set || above[x + 1] == set || above[x + 2] == set || row[x] == set ||
                          row[x + 2] == set || below[x] == set || below[x + 1] == set || below[x + 2] == set;
        out[x] = next ? inside : outside;
      } else {
        out[x] = outside;
      }
    }
  }
  // Reached only after the mask is written: the whole overlay is marked for redraw and select mode
  // is requested, here regardless of m_multiDraw.
  MarkEverything();
  m_selectModeRequest = 1;
  m_changed = 1;
  m_listChanged = 1;
  Invalidate();
  return TRUE;
}
