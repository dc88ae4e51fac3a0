#include "dataserver/overlay/BoundaryFill.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/overlay/OverlayBytes.h"

using overlay_bytes::EqualBits8;

namespace {

// The first column of [from, to) holding g, or to.
int FirstOf(const BYTE* line, int from, int to, BYTE g) {
  int c = from;
  for (; c + 8 <= to; c += 8)
    if (const unsigned m = EqualBits8(line + c, g)) return c + __builtin_ctz(m);
  while (c < to && line[c] != g) ++c;
  return c;
}

// The last column of [from, to) holding g, or from - 1.
int LastOf(const BYTE* line, int from, int to, BYTE g) {
  int c = to;
  for (; c - 8 >= from; c -= 8)
    if (const unsigned m = EqualBits8(line + c - 8, g)) return c - 8 + 31 - __builtin_clz(m);
  while (c > from && line[c - 1] != g) --c;
  return c - 1;
}

}  // namespace

BOOL BoundaryFill(BYTE* pixels, int w, int h, int x, int y, BYTE f, BYTE g) {
  return BoundaryFill(pixels, w, h, x, y, f, g, nullptr);
}

BOOL BoundaryFill(BYTE* pixels, int w, int h, int x, int y, BYTE f, BYTE g, size_t* peakRuns) {
  if (peakRuns) *peakRuns = 0;
  if (!pixels || w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w || y >= h) return FALSE;
  const size_t stride = static_cast<size_t>(w);
  if (pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] == g) return TRUE;
  // One entry per waiting run: the position of its first pixel.
  std::vector<size_t> stack;
  size_t peak = 0;
  try {
    stack.reserve(static_cast<size_t>(h) * 2 + 64);
    stack.push_back(static_cast<size_t>(y) * stride + static_cast<size_t>(x));
    // Pushes the first pixel of each run of pixels neither g nor f in row
    // `row` over the columns from..to.
    auto pushRuns = [&](int row, int from, int to) {
      if (row < 0 || row >= h) return;
      const BYTE* line = pixels + static_cast<size_t>(row) * stride;
      bool inRun = false;
      int c = from;
      // Eight pixels at a time: a run starts where an open pixel follows a
      // closed one.
      for (; c + 8 <= to + 1; c += 8) {
        const unsigned open = ~(EqualBits8(line + c, g) | EqualBits8(line + c, f)) & 0xFFu;
        for (unsigned starts = open & ~((open << 1) | (inRun ? 1u : 0u)) & 0xFFu; starts; starts &= starts - 1)
          stack.push_back(static_cast<size_t>(row) * stride + static_cast<size_t>(c + __builtin_ctz(starts)));
        inRun = (open & 0x80u) != 0;
      }
      for (; c <= to; ++c) {
        const BYTE v = line[c];
        const bool open = v != g && v != f;
        if (open && !inRun) stack.push_back(static_cast<size_t>(row) * stride + static_cast<size_t>(c));
        inRun = open;
      }
    };
    while (!stack.empty()) {
      if (stack.size() > peak) peak = stack.size();
      const size_t at = stack.back();
      stack.pop_back();
      const BYTE v = pixels[at];
      if (v == g || v == f) continue;
      const int row = static_cast<int>(at / stride), column = static_cast<int>(at % stride);
      BYTE* line = pixels + static_cast<size_t>(row) * stride;
      const int left = std::max(LastOf(line, 0, column, g) + 1, 0);
      const int right = FirstOf(line, column + 1, w, g) - 1;
      std::memset(line + left, f, static_cast<size_t>(right - left + 1));
      pushRuns(row + 1, left, right);
      pushRuns(row - 1, left, right);
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (peakRuns) *peakRuns = peak;
  return TRUE;
}
