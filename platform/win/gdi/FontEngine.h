#pragma once
// Fonts by their Windows parameters, measured and rendered with Qt. The
// faces the system asks for map to metric-compatible Liberation faces, so
// text extents are the same on every machine. Internal to GDI; Qt stays in
// the source file.
//
// Widths: each character advances by its rounded width and no pair is
// kerned, so an extent is the sum of GetCharWidth's values.
// Threads: any; fonts are cached under a lock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/gdi/GdiTypes.h"

namespace yrel::platform::gdi {

// The free face that stands in for a requested one ("Arial" -> "Liberation Sans").
std::string SubstituteFace(const std::string& requested, BYTE pitchAndFamily);

TEXTMETRICA FontMetrics(const LOGFONTA& font);
// The sum of CharAdvances by the font's height; kept for the next time the
// same text is measured in the same font (all of LOGFONTA but the face's
// case), as layouts measure the same labels on every paint.
SIZE TextExtent(const LOGFONTA& font, const std::string& utf8);
// Advances of each character (code point) of a text, in pixels.
std::vector<int> CharAdvances(const LOGFONTA& font, const std::string& utf8);

// Text drawn into a coverage mask (1 = ink). The text's reference point (the
// top left of its unrotated cell) lies at (originX, originY) of the mask.
struct TextMask {
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  std::vector<uint8_t> bits;  // width * height, row-major
  bool At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};
TextMask RenderText(const LOGFONTA& font, const std::string& utf8);

// RenderText's mask, cut to the box of its ink (the same pixels about the
// same reference point), kept for the next time the same text is drawn in
// the same font (all of LOGFONTA but the face's case): a diagram draws the
// same tick labels on every paint. The colour is not part of a mask. A
// bounded number of bytes is kept; the oldest half goes when it is full.
std::shared_ptr<const TextMask> CachedTextMask(const LOGFONTA& font, const std::string& utf8);
// Forgets the kept masks and extents, so the next ones are made again.
void ClearTextCaches();

}  // namespace yrel::platform::gdi
