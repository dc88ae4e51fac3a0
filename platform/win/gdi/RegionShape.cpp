/*
 * Builds, combines and queries regions held as bands of rows with column spans. Combine cuts both
 * inputs at their band edges, hands the spans of each strip to CombineSpans and passes the result
 * to Append, which drops empty strips and joins equal neighbours. FromRows ends in the same
 * Append, so equal pixel sets end up with equal bands, and operator== can compare band by band.
 * Append expects its strips from top to bottom; Box and RowSpans depend on that order and on bands
 * without spans being left out.
 */
#include "platform/win/gdi/RegionShape.h"

#include <algorithm>
#include <climits>

namespace yrel::platform::gdi {

namespace {

// Both lists must be sorted and disjoint, because ia and ib only move forward. Diff of [0,10) and
// [4,6) has the edges 0, 4, 6, 10; the stretches 0-4 and 6-10 are kept and 4-6 is dropped.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionShape::Op op) {
  // Walk the column boundaries of both lists and keep the stretches where the
  // operation holds.
  std::vector<int> edges;
  for (const Span& s : a) edges.push_back(s.left), edges.push_back(s.right);
  for (const Span& s : b) edges.push_back(s.left), edges.push_back(s.right);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<Span> out;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    int x = edges[i];
    while (ia < a.size() && a[ia].right <= x) ++ia;
    while (ib < b.size() && b[ib].right <= x) ++ib;
    // The current span ends after x, and no edge lies inside the stretch, so a span that starts at
    // or before x covers the stretch completely.
    bool inA = ia < a.size() && a[ia].left <= x;
    bool inB = ib < b.size() && b[ib].left <= x;
    bool keep = false;
    switch (op) {
      case RegionShape::Op::And: keep = inA && inB; break;
      case RegionShape::Op::Or: keep = inA || inB; break;
      case RegionShape::Op::Xor: keep = inA != inB; break;
      case RegionShape::Op::Diff: keep = inA && !inB; break;
    }
    if (!keep) continue;
    // Or of [0,4) and [4,8) must come out as the single span [0,8), or equal rows would compare as
    // different.
    if (!out.empty() && out.back().right == x) out.back().right = edges[i + 1];
    else out.push_back(Span{x, edges[i + 1]});
  }
  return out;
}

}  // namespace

RegionShape RegionShape::FromRect(const RECT& r) {
  RegionShape shape;
  // An empty or reversed rectangle gives a region without bands.
  if (r.right > r.left && r.bottom > r.top) shape.bands_.push_back(Band{r.top, r.bottom, {Span{r.left, r.right}}});
  return shape;
}

RegionShape RegionShape::FromRows(int top, const std::vector<std::vector<Span>>& rows) {
  RegionShape shape;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Normalise each row: sort and merge touching spans.
    std::vector<Span> spans = rows[i];
    std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.left < q.left; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
      if (s.right <= s.left) continue;
      // The max matters for a span inside the one before: [0,10) followed by [2,5) has to stay
      // [0,10).
      if (!merged.empty() && s.left <= merged.back().right) merged.back().right = std::max(merged.back().right, s.right);
      else merged.push_back(s);
    }
    int y = top + static_cast<int>(i);
    shape.Append(y, y + 1, std::move(merged));
  }
  return shape;
}

void RegionShape::Append(int top, int bottom, std::vector<Span> spans) {
  if (spans.empty() || bottom <= top) return;
  // Only a band that touches the new strip and has the same spans grows; a gap or a different row
  // starts a new band.
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
    bands_.back().bottom = bottom;
    return;
  }
  bands_.push_back(Band{top, bottom, std::move(spans)});
}

RegionShape RegionShape::Combine(const RegionShape& a, const RegionShape& b, Op op) {
  std::vector<int> rows;
  for (const Band& band : a.bands_) rows.push_back(band.top), rows.push_back(band.bottom);
  for (const Band& band : b.bands_) rows.push_back(band.top), rows.push_back(band.bottom);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  static const std::vector<Span> none;
  RegionShape out;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    int y = rows[i];
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y) ++ia;
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y) ++ib;
    // A strip that one region doesn't reach uses the empty list, so Or and Xor still keep the
    // other region's spans there.
    const std::vector<Span>& sa = ia < a.bands_.size() && a.bands_[ia].top <= y ? a.bands_[ia].spans : none;
    const std::vector<Span>& sb = ib < b.bands_.size() && b.bands_[ib].top <= y ? b.bands_[ib].spans : none;
    out.Append(y, rows[i + 1], CombineSpans(sa, sb, op));
  }
  return out;
}

RECT RegionShape::Box() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  // Bands are in order, so top and bottom come from the first and last one, but left and right can
  // lie in any band.
  RECT box{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (const Band& band : bands_) {
    box.left = std::min(box.left, static_cast<LONG>(band.spans.front().left));
    box.right = std::max(box.right, static_cast<LONG>(band.spans.back().right));
  }
  return box;
}

int RegionShape::Complexity() const {
  if (bands_.empty()) return 1;                                 // NULLREGION
  if (bands_.size() == 1 && bands_[0].spans.size() == 1) return 2;  // SIMPLEREGION
  return 3;                                                     // COMPLEXREGION
}

const std::vector<Span>* RegionShape::RowSpans(int y) const {
  // Finds the first band ending below y. With bands 0-5 and 8-10, row 6 finds 8-10, whose top is
  // past 6, so the result is nullptr. The pointer leads into this region and holds only while its
  // bands stay unchanged.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
  if (it == bands_.end() || it->top > y) return nullptr;
  return &it->spans;
}

bool RegionShape::Contains(int x, int y) const {
  const std::vector<Span>* spans = RowSpans(y);
  if (!spans) return false;
  for (const Span& s : *spans)
    if (x >= s.left && x < s.right) return true;
  return false;
}

bool RegionShape::Intersects(const RECT& rect) const {
  return !Combine(*this, FromRect(rect), Op::And).Empty();
}

void RegionShape::Offset(int dx, int dy) {
  for (Band& band : bands_) {
    band.top += dy, band.bottom += dy;
    for (Span& s : band.spans) s.left += dx, s.right += dx;
  }
}

std::vector<RECT> RegionShape::Rects() const {
  std::vector<RECT> rects;
  for (const Band& band : bands_)
    for (const Span& s : band.spans) rects.push_back(RECT{s.left, band.top, s.right, band.bottom});
  return rects;
}

bool RegionShape::operator==(const RegionShape& other) const {
  if (bands_.size() != other.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i)
    if (bands_[i].top != other.bands_[i].top || bands_[i].bottom != other.bands_[i].bottom ||
        bands_[i].spans != other.bands_[i].spans)
      return false;
  return true;
}

}  // namespace yrel::platform::gdi
