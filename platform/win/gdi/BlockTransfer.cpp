/*
 * Blit clips the destination rectangle to the painter's region, then fills each visible rectangle
 * by whole-row copies where the formats allow it and pixel by pixel otherwise. The pixel path
 * works backwards: every destination pixel picks one source pixel, which does the scaling and
 * mirroring together. ValueMap turns the source value into one of the target's format before
 * ApplyRop3 combines it with the pattern and the existing pixel.
 */
#include "platform/win/gdi/BlockTransfer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yrel::platform::gdi {

namespace {

// Converts source values to destination values.
class ValueMap {
 public:
  ValueMap(const PixelSurface& from, const PixelSurface& to, const DeviceContext& dest, COLORREF sourceBk)
      : from_(from), to_(to), dest_(dest), sourceBk_(sourceBk) {
    // Values pass through unchanged when the depths match and, at 8 bits or fewer, the colour
    // tables are byte for byte equal. This must be settled before the table below is built.
    same_ = from.BitsPerPixel() == to.BitsPerPixel() &&
            (from.BitsPerPixel() > 8 ||
             (from.Colors().size() == to.Colors().size() &&
              std::memcmp(from.Colors().data(), to.Colors().data(), from.Colors().size() * sizeof(RGBQUAD)) == 0));
    // Converting each palette entry once spares a colour lookup per pixel. Monochrome sources get
    // no table and go through Convert each time.
    if ((from.BitsPerPixel() == 4 || from.BitsPerPixel() == 8) && !same_)
      for (size_t i = 0; i < from.Colors().size(); ++i) table_.push_back(Convert(uint32_t(i)));
  }
  uint32_t operator()(uint32_t v) const {
    if (same_) return v;
    // A pixel value beyond the source's colour table maps to 0.
    if (!table_.empty()) return v < table_.size() ? table_[v] : 0;
    return Convert(v);
  }

 private:
  uint32_t Convert(uint32_t v) const {
    // Monochrome to colour takes the destination's text colour for 0 and its
    // background for 1; colour to monochrome makes the source's background 1.
    if (from_.BitsPerPixel() == 1 && to_.BitsPerPixel() != 1)
      return to_.ValueOf(v ? dest_.state.bkColor : dest_.state.textColor);
    COLORREF color = from_.ColorOf(v);
    if (to_.BitsPerPixel() == 1) return color == sourceBk_ ? 1 : 0;
    return to_.ValueOf(color);
  }
  // Held by reference, so a map must not outlive the surfaces and device context it was built
  // from.
  const PixelSurface& from_;
  const PixelSurface& to_;
  const DeviceContext& dest_;
  COLORREF sourceBk_;
  bool same_ = false;
  std::vector<uint32_t> table_;
};

}  // namespace

void Blit(DeviceContext& dest, int x, int y, int width, int height, const BlitSource* source, DWORD rop) {
  if (!dest.surface || width == 0 || height == 0) return;
  PixelSurface& target = *dest.surface;
  Painter painter(dest);
  // A negative extent runs back from the start pixel, which it includes.
  RECT area{width < 0 ? x + width + 1 : x, height < 0 ? y + height + 1 : y, width < 0 ? x + 1 : x + width,
            height < 0 ? y + 1 : y + height};
  RegionShape visible = RegionShape::Combine(painter.Clip(), RegionShape::FromRect(area), RegionShape::Op::And);
  if (visible.Empty()) return;
  bool useSource = RopUsesSource(rop) && source && source->surface;
  bool usePattern = RopUsesPattern(rop);
  auto brush = CurrentBrush(dest);
  // Operations that invert set bits above the pixel's depth; the mask strips them. A 4-bit target
  // gives (1 << 4) - 1 = 15, and a 32-bit one keeps its fourth byte 0.
  uint32_t mask = target.BitsPerPixel() >= 24 ? 0xFFFFFF : (1u << target.BitsPerPixel()) - 1;
  int aw = std::abs(width), ah = std::abs(height);
  int sw = useSource ? std::abs(source->width) : 0, sh = useSource ? std::abs(source->height) : 0;
  // Only differing signs mirror; two negative extents cancel out.
  bool flipX = useSource && ((width < 0) != (source->width < 0));
  bool flipY = useSource && ((height < 0) != (source->height < 0));
  // Moves a negative source extent to its leftmost pixel: x = 9 with width -4 starts at 6 and
  // covers 6 to 9.
  int sx0 = useSource ? (source->width < 0 ? source->x + source->width + 1 : source->x) : 0;
  int sy0 = useSource ? (source->height < 0 ? source->y + source->height + 1 : source->y) : 0;
  // Without a source the map is a placeholder over the target and is not consulted.
  ValueMap map = useSource ? ValueMap(*source->surface, target, dest, source->bkColor) : ValueMap(target, target, dest, 0);
  bool plainCopy = (rop == SRCCOPY) && useSource;
  // An unscaled copy between two true-colour surfaces of one format moves
  // whole rows (32-bit pixels keep their fourth byte 0, as Set writes them).
  const int bpp = target.BitsPerPixel();
  // The surfaces must differ because memcpy does not allow overlapping ranges.
  const bool rowCopy = plainCopy && source->surface != &target && source->surface->BitsPerPixel() == bpp &&
                       (bpp == 24 || bpp == 32) && aw == sw && ah == sh && !flipX && !flipY;
  for (const RECT& r : visible.Rects()) {
    const int sxFirst = sx0 + (r.left - area.left), syFirst = sy0 + (r.top - area.top);
    // With both corners inside the source, the whole rectangle is. Otherwise the pixel path runs,
    // which substitutes the background for pixels outside.
    if (rowCopy && source->surface->Contains(sxFirst, syFirst) &&
        source->surface->Contains(sxFirst + (r.right - r.left) - 1, syFirst + (r.bottom - r.top) - 1)) {
      for (int py = r.top; py < r.bottom; ++py) {
        const BYTE* in = source->surface->Row(syFirst + (py - r.top)) + static_cast<size_t>(sxFirst) * (bpp / 8);
        BYTE* out = target.Row(py) + static_cast<size_t>(r.left) * (bpp / 8);
        const size_t n = static_cast<size_t>(r.right - r.left);
        if (bpp == 24) {
          std::memcpy(out, in, n * 3);
          continue;
        }
        size_t i = 0;
#if defined(__SSE2__)
        // Four pixels a step; the rest one by one below.
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        // `i` carries over to the loop below: 10 pixels take two steps here and leave 2.
        for (; i + 4 <= n; i += 4)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                           _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i)), colour));
#endif
        for (; i < n; ++i) {
          uint32_t v;
          std::memcpy(&v, in + 4 * i, 4);
          v &= 0x00FFFFFFu;
          std::memcpy(out + 4 * i, &v, 4);
        }
      }
      continue;
    }
    for (int py = r.top; py < r.bottom; ++py) {
      int sy = 0;
      if (useSource) {
        int dy = py - area.top;
        // Samples at pixel centres, which keeps the index within the source. Stretching 2 rows to
        // 4 gives 2/8, 6/8, 10/8 and 14/8, so rows 0, 0, 1, 1; equal sizes give index = dy.
        int index = static_cast<int>((int64_t(2 * dy + 1) * sh) / (2 * ah));
        sy = sy0 + (flipY ? sh - 1 - index : index);
      }
      for (int px = r.left; px < r.right; ++px) {
        uint32_t s = 0;
        if (useSource) {
          int dx = px - area.left;
          int index = static_cast<int>((int64_t(2 * dx + 1) * sw) / (2 * aw));
          int sx = sx0 + (flipX ? sw - 1 - index : index);
          // Pixels outside the source read as its background.
          s = source->surface->Contains(sx, sy) ? map(source->surface->Get(sx, sy))
                                                 : target.ValueOf(source->bkColor);
        }
        // A plain copy needs neither pattern nor destination, so it skips reading both.
        if (plainCopy) {
          target.Set(px, py, s);
          continue;
        }
        uint32_t p = 0;
        if (usePattern) {
          // Where the brush yields no value, the destination pixel stays as it was.
          auto v = BrushValue(dest, target, *brush, px, py);
          if (!v) continue;
          p = *v;
        }
        uint32_t d = target.Get(px, py);
        target.Set(px, py, ApplyRop3(rop, p, s, d) & mask);
      }
    }
  }
}

}  // namespace yrel::platform::gdi
