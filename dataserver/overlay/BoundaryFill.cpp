#include "dataserver/overlay/BoundaryFill.h"

#include <cstring>
#include <new>
#include <vector>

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
      for (int c = from; c <= to; ++c) {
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
      int left = column, right = column;
      while (left > 0 && line[left - 1] != g) --left;
      while (right < w - 1 && line[right + 1] != g) ++right;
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
