/*
 * Splits a text at its first caret into a base, one exponent character and a rest, measures the
 * three with two fonts and draws them side by side from the top of the rectangle. Measuring and
 * drawing share one set of format flags, so the extents found first also serve as the drawing
 * positions. Both fonts live for a single call and are deleted on every way out once they have
 * been requested.
 */
#include "dataserver/topography/compute/ValueWithExponent.h"

#include <algorithm>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"

namespace {
constexpr UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP;

HFONT MakeFont(const char* face, int height) {
  return CreateFontA(height, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     PROOF_QUALITY, 0, face);
}

// DT_CALCRECT makes the draw call size the rectangle without drawing. Empty text succeeds with a
// zero extent, so a text without a caret passes with an exponent and a rest of no width.
bool Measure(HDC dc, HFONT font, const std::string& text, SIZE& extent) {
  extent = SIZE{0, 0};
  if (text.empty()) return true;
  RECT r{0, 0, 0, 0};
  if (!DrawTextWithFont(nullptr, dc, text.c_str(), &r, font, kLineFormat | DT_CALCRECT, kNoColor, kNoColor,
                        TRANSPARENT))
    return false;
  extent = SIZE{r.right - r.left, r.bottom - r.top};
  return true;
}
}  // namespace

BOOL DrawValueWithExponent(HDC dc, RECT* rect, const char* text, BOOL alignRight, BOOL measureOnly, COLORREF textColor,
                           COLORREF backColor, int size) {
  if (!rect) return FALSE;
  const bool opaque = size < 0;
  const char* face = opaque ? "MS Sans Serif" : "ARIAL";
  const int scale = opaque ? 1 : size;
  const RECT box = *rect;
  // With measureOnly a failure touches neither the pixels nor the rectangle; otherwise the whole
  // box is filled with the background colour, in the transparent style too.
  auto fail = [&] {
    if (!measureOnly && dc) FillRectFast(dc, box, backColor);
    return FALSE;
  };
  if (!dc || !text) return fail();
  const std::string all(text);
  const size_t caret = all.find('^');
  std::string base = all, exponent, rest;
  if (caret != std::string::npos) {
    base = all.substr(0, caret);
    exponent = all.substr(caret + 1, 1);
    // "mm^3/s" splits into "mm", "3" and "/s". The length test covers a caret at the very end: in
    // "mm^" caret + 2 is 4 while the size is 3, and substr would throw.
    rest = caret + 2 <= all.size() ? all.substr(caret + 2) : "";
  }
  HFONT large = MakeFont(face, scale * 10), small = MakeFont(face, scale * 6);
  auto release = [&] {
    if (large) DeleteObject(large);
    if (small) DeleteObject(small);
  };
  SIZE b, e, r;
  if (!large || !small || !Measure(dc, large, base, b) || !Measure(dc, small, exponent, e) ||
      !Measure(dc, large, rest, r)) {
    release();
    return fail();
  }
  const int width = b.cx + e.cx + r.cx;
  if (measureOnly) {
    rect->right = rect->left + width;
    rect->bottom = rect->top + b.cy;
    release();
    return TRUE;
  }
  int x = alignRight ? box.right - width : box.left;
  const int mode = opaque ? OPAQUE : TRANSPARENT;
  bool ok = true;
  auto part = [&](const std::string& piece, HFONT font, const SIZE& extent) {
    if (piece.empty()) return;
    RECT drawn{x, box.top, x + extent.cx, box.top + extent.cy};
    if (IntersectRect(&drawn, &drawn, &box)) {  // clipped to the rectangle
      // The call stands before "&& ok" so that a failed piece does not keep the later ones from
      // being drawn.
      ok = DrawTextWithFont(nullptr, dc, piece.c_str(), &drawn, font, kLineFormat, textColor,
                            opaque ? backColor : kNoColor, mode) && ok;
    }
    x += extent.cx;
  };
  const int start = x;
  part(base, large, b);
  part(exponent, small, e);
  part(rest, large, r);
  release();
  if (!ok) return fail();
  if (opaque) {
    const RECT inked{std::max(start, box.left), box.top, std::min(start + width, box.right),
                      std::min(box.top + b.cy, box.bottom)};
    FillRectAroundInner(dc, inked, box, backColor);
  }
  return TRUE;
}
