/*
 * Sets up a device context's default state, resolves its selected objects and paints pixels, pen
 * strokes and brush fills on its surface. A Painter is built for a drawing call: it fixes the
 * surface, the clipping and the mixing mode, and its methods then turn colours into surface values
 * and write what lies inside the clipping. Copied solid colours and rectangular clips take short
 * paths that write directly; the rest goes through regions or per-pixel mixing. A Painter may
 * point into the context's own clipping, so the context must outlive it and keep its clipping
 * unchanged meanwhile.
 */
#include "platform/win/gdi/DeviceContext.h"

#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/PrintJob.h"
#include "platform/win/gdi/StockObjects.h"

namespace yrel::platform::gdi {

DeviceContext::DeviceContext(DcKind k) : GdiObject(k == DcKind::Memory ? OBJ_MEMDC : OBJ_DC), kind(k) {
  // The base constructor chose between two types only; a metafile's is put right here.
  if (k == DcKind::Metafile) type = OBJ_ENHMETADC;
  // Stock objects are selected from the start, so drawing works before the caller selects
  // anything.
  state.pen = static_cast<HPEN>(StockHandle(BLACK_PEN));
  state.brush = static_cast<HBRUSH>(StockHandle(WHITE_BRUSH));
  state.font = static_cast<HFONT>(StockHandle(SYSTEM_FONT));
}

// Defined here because the header only declares MetafileRecorder and PrintJob, and unique_ptr
// needs the complete types to delete them.
DeviceContext::~DeviceContext() = default;

std::shared_ptr<DeviceContext> FindDc(HDC hdc) { return Find<DeviceContext>(hdc); }

std::shared_ptr<PenObject> CurrentPen(const DeviceContext& dc) {
  // The state holds a handle, not a reference, so the object may have gone since it was selected;
  // the stock pen then stands in.
  if (auto pen = Find<PenObject>(dc.state.pen)) return pen;
  return Find<PenObject>(StockHandle(BLACK_PEN));
}

std::shared_ptr<BrushObject> CurrentBrush(const DeviceContext& dc) {
  if (auto brush = Find<BrushObject>(dc.state.brush)) return brush;
  return Find<BrushObject>(StockHandle(WHITE_BRUSH));
}

std::shared_ptr<FontObject> CurrentFont(const DeviceContext& dc) {
  if (auto font = Find<FontObject>(dc.state.font)) return font;
  return Find<FontObject>(StockHandle(SYSTEM_FONT));
}

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest) {
  // The code minus one is a truth table over (pen, dest) bit pairs.
  unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
  // For example R2_XORPEN is 7, so the table is 6: bits 1 and 2 keep the places where pen and
  // destination differ. The inversions also set bits above the surface's depth, which Mix masks
  // off.
  uint32_t result = 0;
  if (table & 1) result |= ~pen & ~dest;
  if (table & 2) result |= ~pen & dest;
  if (table & 4) result |= pen & ~dest;
  if (table & 8) result |= pen & dest;
  return result;
}

uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  // The index byte is a truth table over (pattern, source, dest) bit triples.
  unsigned table = (rop >> 16) & 0xFF;
  // Copying the source or the pattern, black and white need no walk through the table.
  switch (table) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
  }
  uint32_t result = 0;
  // Bit 2 of the entry number stands for the pattern, bit 1 for the source and bit 0 for the
  // destination. SRCAND has 0x88, entries 3 and 7, which together give source & destination
  // whatever the pattern.
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result;
}

bool RopUsesSource(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  // Compares the entries that differ only in the source bit; if each pair agrees, the source has
  // no effect. 0xCC gives 0x33 against 0, so it is used; 0xF0 gives 0x30 on both sides, so it is
  // not.
  return ((t >> 2) & 0x33) != (t & 0x33);
}

bool RopUsesPattern(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  // The same test for the pattern bit, which parts the upper four entries from the lower four:
  // 0xF0 gives 15 against 0, 0xCC gives 12 twice.
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

namespace {

bool HatchBit(ULONG_PTR hatch, int x, int y) {
  // Hatches repeat every 8 pixels. The mask also works left of or above the origin: -1 becomes 7.
  x &= 7, y &= 7;
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
  }
  return false;
}

// A plain remainder is negative for negative v; with n = 8, -1 becomes 7. n must not be zero.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

std::optional<uint32_t> BrushValue(const DeviceContext& dc, const PixelSurface& target, const BrushObject& brush,
                                   int x, int y) {
  switch (brush.log.lbStyle) {
    case BS_NULL: return std::nullopt;
    case BS_HATCHED:
      // Measured from the brush origin, so neighbouring fills with the same origin join without a
      // seam.
      if (HatchBit(brush.log.lbHatch, x - dc.state.brushOrg.x, y - dc.state.brushOrg.y))
        return target.ValueOf(brush.log.lbColor);
      // Between the hatch lines the background mode decides: transparent leaves the pixel alone,
      // opaque paints the background colour.
      if (dc.state.bkMode == TRANSPARENT) return std::nullopt;
      return target.ValueOf(dc.state.bkColor);
    case BS_PATTERN: {
      if (!brush.pattern) return std::nullopt;
      const PixelSurface& p = *brush.pattern;
      uint32_t v = p.Get(Wrap(x - dc.state.brushOrg.x, p.Width()), Wrap(y - dc.state.brushOrg.y, p.Height()));
      // A monochrome pattern takes the text colour for 0 and the background for 1.
      if (p.BitsPerPixel() == 1) return target.ValueOf(v ? dc.state.bkColor : dc.state.textColor);
      // The pattern may have another depth than the target, so its value goes through a colour
      // first.
      return target.ValueOf(p.ColorOf(v));
    }
    default: return target.ValueOf(brush.log.lbColor);
  }
}

Painter::Painter(DeviceContext& dc, bool mix)
    : dc_(dc), surface_(dc.surface.get()), clip_(&combined_), rop2_(mix ? dc.state.rop2 : R2_COPYPEN) {
  // Without a surface the clipping stays the empty combined_; callers can ask Ready, and the
  // drawing methods return early.
  if (!surface_) return;
  const RECT all{0, 0, surface_->Width(), surface_->Height()};
  if (!dc.state.clip) {
    // Painters are made per call: the whole-surface clipping is made once per size.
    const RECT kept = dc.surfaceClip.Box();
    // Rebuilt only when the surface's size has changed since the last painter, for instance after
    // another bitmap was selected.
    if (dc.surfaceClip.Empty() || kept.left != 0 || kept.top != 0 || kept.right != all.right || kept.bottom != all.bottom)
      dc.surfaceClip = RegionShape::FromRect(all);
    clip_ = &dc.surfaceClip;
    return;
  }
  // A clipping region inside the surface is the clipping as it stands.
  RECT box = dc.state.clip->Box();
  if (box.left >= 0 && box.top >= 0 && box.right <= all.right && box.bottom <= all.bottom)
    clip_ = &*dc.state.clip;
  else
    combined_ = RegionShape::Combine(RegionShape::FromRect(all), *dc.state.clip, RegionShape::Op::And);
}

bool Painter::Visible(int x, int y) const { return surface_ && clip_->Contains(x, y); }

void Painter::Mix(int x, int y, uint32_t pen) {
  // A 1-bit surface gives the mask 1; at 24 and 32 bits only the three colour bytes are kept.
  uint32_t mask = surface_->BitsPerPixel() >= 24 ? 0xFFFFFF : (1u << surface_->BitsPerPixel()) - 1;
  // Copying skips reading the destination. Nothing here tests the clipping or the surface, so
  // callers must have done both.
  uint32_t value = rop2_ == R2_COPYPEN ? pen : ApplyRop2(rop2_, pen, surface_->Get(x, y)) & mask;
  surface_->Set(x, y, value);
}

void Painter::PenPixels(const std::vector<POINT>& pixels, const PenObject& pen) {
  // A null pen draws nothing.
  if (!surface_ || (pen.log.lopnStyle & PS_STYLE_MASK) == PS_NULL) return;
  uint32_t value = surface_->ValueOf(pen.log.lopnColor);
  // Pen widths are logical lengths: a scaled mapping widens them.
  int width = pen.log.lopnWidth.x > 1 ? std::max(1, dc_.LengthX(pen.log.lopnWidth.x)) : pen.log.lopnWidth.x;
  // Widths 0 and 1 both draw single pixels. A pixel listed twice is mixed twice here, whereas
  // WidePenRows mixes it once.
  if (width <= 1) {
    const auto& bands = clip_->Bands();
    // One band with one span is a plain rectangle, equal to its box.
    if (bands.size() == 1 && bands[0].spans.size() == 1) {
      // A rectangular clip: a bounds test instead of a region search per pixel.
      const RECT box = clip_->Box();
      const bool copy = rop2_ == R2_COPYPEN;
      for (const POINT& p : pixels)
        if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom) {
          if (copy) surface_->Set(p.x, p.y, value);
          else Mix(p.x, p.y, value);
        }
      return;
    }
    for (const POINT& p : pixels)
      if (Visible(p.x, p.y)) Mix(p.x, p.y, value);
    return;
  }
  WidePenRows(pixels, width, value);
}

namespace {

// Sorts one row's spans and merges those that overlap or touch.
void MergeSpans(std::vector<Span>& spans) {
  if (spans.size() < 2) return;
  // Sorting by left edge means each span need only be compared with the last one kept: [5,8),
  // [1,3), [3,4) becomes [1,4), [5,8).
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
  size_t kept = 0;
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].left <= spans[kept].right)
      spans[kept].right = std::max(spans[kept].right, spans[i].right);
    else
      spans[++kept] = spans[i];
  }
  spans.resize(kept + 1);
}

}  // namespace

void Painter::WidePenRows(const std::vector<POINT>& pixels, int width, uint32_t value) {
  // A wide pen stamps a square of its width centred on each pixel; each
  // device pixel is mixed once. The union is gathered per row of the clip's
  // box, a stamp extending the row's last span when they meet (consecutive
  // line pixels mostly do), and merged per row: linear in the pixels painted.
  const RECT box = clip_->Box();
  if (pixels.empty() || box.right <= box.left || box.bottom <= box.top) return;
  // An even width reaches one pixel further right and down: width 4 at x = 10 covers 9 to 12,
  // width 5 covers 8 to 12.
  const int before = (width - 1) / 2;
  int low = pixels[0].y, high = pixels[0].y;
  for (const POINT& p : pixels) low = std::min<int>(low, p.y), high = std::max<int>(high, p.y);
  const int top = std::max<int>(box.top, low - before);
  // One past the last row. Only rows that both the stroke and the clip's box reach get a list.
  const int bottom = std::min<int>(box.bottom, high - before + width);
  if (top >= bottom) return;
  std::vector<std::vector<Span>> rows(static_cast<size_t>(bottom - top));
  for (const POINT& p : pixels) {
    const int left = std::max<int>(box.left, p.x - before), right = std::min<int>(box.right, p.x - before + width);
    if (left >= right) continue;
    const int first = std::max(top, static_cast<int>(p.y) - before), end = std::min(bottom, static_cast<int>(p.y) - before + width);
    for (int y = first; y < end; ++y) {
      std::vector<Span>& row = rows[static_cast<size_t>(y - top)];
      // Only the newest span is tried, so a stroke that comes back over a row leaves overlapping
      // spans; MergeSpans joins them before any pixel is mixed.
      if (!row.empty() && left <= row.back().right && right >= row.back().left) {
        row.back().left = std::min(row.back().left, left);
        row.back().right = std::max(row.back().right, right);
      } else {
        row.push_back(Span{left, right});
      }
    }
  }
  const bool copy = rop2_ == R2_COPYPEN;
  for (int y = top; y < bottom; ++y) {
    std::vector<Span>& row = rows[static_cast<size_t>(y - top)];
    if (row.empty()) continue;
    // Null means that the clipping has nothing on this row.
    const std::vector<Span>* clip = clip_->RowSpans(y);
    if (!clip) continue;
    MergeSpans(row);
    // Both lists are sorted and disjoint: one walk intersects them.
    size_t i = 0, j = 0;
    // With the row [0,10), [12,20) and the clip [5,15) this paints [5,10) and [12,15).
    while (i < row.size() && j < clip->size()) {
      const int left = std::max(row[i].left, (*clip)[j].left), right = std::min(row[i].right, (*clip)[j].right);
      if (left < right) {
        if (copy) surface_->FillSpan(y, left, right, value);
        else for (int x = left; x < right; ++x) Mix(x, y, value);
      }
      // The span that ends first cannot meet anything further, so that list moves on.
      if (row[i].right < (*clip)[j].right) ++i;
      else ++j;
    }
  }
}

void Painter::WidePenByRegion(const std::vector<POINT>& pixels, int width, uint32_t value) {
  RegionShape covered;
  int before = (width - 1) / 2;
  for (const POINT& p : pixels) {
    RECT r{p.x - before, p.y - before, p.x - before + width, p.y - before + width};
    // The union comes before any mixing, because a pixel under several stamps would otherwise be
    // mixed several times, and XOR would undo itself.
    covered = RegionShape::Combine(covered, RegionShape::FromRect(r), RegionShape::Op::Or);
  }
  covered = RegionShape::Combine(covered, *clip_, RegionShape::Op::And);
  for (const RECT& r : covered.Rects())
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) Mix(x, y, value);
}

void Painter::BrushRows(const ShapeRows& shape, const BrushObject& brush) {
  if (!surface_ || brush.log.lbStyle == BS_NULL) return;
  const auto& bands = clip_->Bands();
  // Overlapping spans are harmless only when copying, so a mixing mode must not take this path.
  if (brush.log.lbStyle == BS_SOLID && rop2_ == R2_COPYPEN && bands.size() == 1 && bands[0].spans.size() == 1) {
    // Inside a rectangular clip a copied solid colour goes straight into the
    // rows: spans that overlap only write the same pixels twice.
    const RECT box = clip_->Box();
    const uint32_t value = surface_->ValueOf(brush.log.lbColor);
    const int first = std::max(shape.top, static_cast<int>(box.top));
    const int end = std::min(shape.top + static_cast<int>(shape.rows.size()), static_cast<int>(box.bottom));
    for (int y = first; y < end; ++y)
      for (const Span& span : shape.rows[static_cast<size_t>(y - shape.top)]) {
        const int left = std::max(span.left, static_cast<int>(box.left));
        const int right = std::min(span.right, static_cast<int>(box.right));
        surface_->FillSpan(y, left, right, value);
      }
    return;
  }
  RegionShape area = RegionShape::FromRows(shape.top, shape.rows);
  // Clipping the whole area beforehand leaves the loops below free of visibility tests.
  area = RegionShape::Combine(area, *clip_, RegionShape::Op::And);
  bool solid = brush.log.lbStyle == BS_SOLID;
  uint32_t solidValue = surface_->ValueOf(brush.log.lbColor);
  // A copied solid colour under a clipping that is not a rectangle still fills whole spans.
  if (solid && rop2_ == R2_COPYPEN) {
    for (const RECT& r : area.Rects())
      for (int y = r.top; y < r.bottom; ++y) surface_->FillSpan(y, r.left, r.right, solidValue);
    return;
  }
  for (const RECT& r : area.Rects())
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        if (solid) {
          Mix(x, y, solidValue);
        } else if (auto v = BrushValue(dc_, *surface_, brush, x, y)) {
          Mix(x, y, *v);
        }
      }
}

void Painter::BrushRect(const RECT& rect, const BrushObject& brush) {
  // Empty or inverted rectangles stop here, which also keeps the row count below from going
  // negative before its cast to size_t.
  if (!surface_ || brush.log.lbStyle == BS_NULL || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const auto& bands = clip_->Bands();
  if (brush.log.lbStyle == BS_SOLID && rop2_ == R2_COPYPEN && bands.size() == 1 && bands[0].spans.size() == 1) {
    // A copied solid colour inside a rectangular clip: no rows to build.
    const RECT box = clip_->Box();
    const uint32_t value = surface_->ValueOf(brush.log.lbColor);
    const int left = std::max(rect.left, box.left), right = std::min(rect.right, box.right);
    for (int y = std::max(rect.top, box.top); y < std::min(rect.bottom, box.bottom); ++y)
      surface_->FillSpan(y, left, right, value);
    return;
  }
  ShapeRows shape;
  shape.top = rect.top;
  // Each row gets the same single span; BrushRows then does the clipping and mixing.
  shape.rows.assign(static_cast<size_t>(rect.bottom - rect.top), Rows::value_type{Span{rect.left, rect.right}});
  BrushRows(shape, brush);
}

void Painter::ColorPixel(int x, int y, COLORREF color) {
  // The mixing mode is ignored. Visible also covers a missing surface, so ValueOf is not reached
  // without one.
  if (Visible(x, y)) surface_->Set(x, y, surface_->ValueOf(color));
}

void Painter::ColorPixels(const std::vector<POINT>& pixels, COLORREF color) {
  if (!surface_) return;
  const uint32_t value = surface_->ValueOf(color);
  const auto& bands = clip_->Bands();
  if (bands.size() == 1 && bands[0].spans.size() == 1) {
    // A rectangular clip: a bounds test instead of a region search per pixel.
    const RECT box = clip_->Box();
    for (const POINT& p : pixels)
      if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom) surface_->Set(p.x, p.y, value);
    return;
  }
  // Any other clipping is searched for each point; a point outside it is skipped.
  for (const POINT& p : pixels)
    if (clip_->Contains(p.x, p.y)) surface_->Set(p.x, p.y, value);
}

}  // namespace yrel::platform::gdi
