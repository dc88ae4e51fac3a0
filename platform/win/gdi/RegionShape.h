#pragma once
// A region as bands of rows, each with sorted, disjoint spans of columns
// [left, right). Internal to GDI; the value behind an HRGN and a device
// context's clipping. Copyable value type, no shared state.
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::platform::gdi {

struct Span {
  int left;
  int right;  // exclusive
  bool operator==(const Span&) const = default;
};

struct Band {
  int top;
  int bottom;  // exclusive
  std::vector<Span> spans;
};

class RegionShape {
 public:
  RegionShape() = default;
  static RegionShape FromRect(const RECT& rect);
  // Rows of spans starting at row `top`; rows may be empty.
  static RegionShape FromRows(int top, const std::vector<std::vector<Span>>& rows);

  enum class Op { And, Or, Xor, Diff };
  static RegionShape Combine(const RegionShape& a, const RegionShape& b, Op op);

  bool Empty() const { return bands_.empty(); }
  RECT Box() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  void Offset(int dx, int dy);
  std::vector<RECT> Rects() const;
  const std::vector<Band>& Bands() const { return bands_; }
  // The spans of one row (empty when the row is outside).
  const std::vector<Span>* RowSpans(int y) const;
  bool operator==(const RegionShape& other) const;

 private:
  void Append(int top, int bottom, std::vector<Span> spans);
  std::vector<Band> bands_;
};

}  // namespace yrel::platform::gdi
