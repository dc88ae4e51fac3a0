/*
 * Adds construction, comparison and arithmetic to SIZE without adding data.
 */
#pragma once
// An extent with the framework's operators.
#include "platform/base/WinTypes.h"

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  // Not explicit, so a plain SIZE can be passed wherever a CSize is expected.
  CSize(SIZE s) : SIZE(s) {}
  bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
  bool operator!=(const SIZE& s) const { return !(*this == s); }
  CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
  CSize operator-(const SIZE& s) const { return CSize(cx - s.cx, cy - s.cy); }
};
