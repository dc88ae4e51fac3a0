#include "diagram/render/PixelPath.h"

#include <algorithm>
#include <climits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

CPixelPath::CPixelPath(int clipLeft, int clipTop, int clipRight, int clipBottom, int margin)
    : m_left(static_cast<long long>(clipLeft) - margin),
      m_top(static_cast<long long>(clipTop) - margin),
      m_right(static_cast<long long>(clipRight) + margin),
      m_bottom(static_cast<long long>(clipBottom) + margin) {}

int CPixelPath::Beyond(int x, int y) const {
  return (x < m_left ? 1 : 0) | (x >= m_right ? 2 : 0) | (y < m_top ? 4 : 0) | (y >= m_bottom ? 8 : 0);
}

void CPixelPath::AddAny(int x, int y) {
  const int edges = Beyond(x, y);
  if (m_outsideCount > 0 && (m_outsideEdges & edges) != 0) {
    m_outsideEdges &= edges;
    ++m_outsideCount;
    m_outsideX = x, m_outsideY = y;
    return;
  }
  if (m_outsideCount > 1) AddInside(m_outsideX, m_outsideY);
  m_outsideCount = 0;
  AddInside(x, y);
  if (edges != 0) m_outsideEdges = edges, m_outsideCount = 1, m_outsideX = x, m_outsideY = y;
}

namespace {

// The length of the run of points from the first in `column` with Y in
// [top, bottom], widening [low, high] over their Y.
int ColumnRunScalar(const int* xs, const int* ys, int n, int column, int top, int bottom, int& low, int& high) {
  int j = 0;
  for (; j < n && xs[j] == column && ys[j] >= top && ys[j] <= bottom; ++j) {
    low = ys[j] < low ? ys[j] : low;
    high = ys[j] > high ? ys[j] : high;
  }
  return j;
}

#if defined(__x86_64__) || defined(__i386__)
// Eight points at a time; the eight where the run ends are folded up to it
// by a mask, so the scalar form only takes a tail shorter than eight.
__attribute__((target("avx2"))) int ColumnRunWide(const int* xs, const int* ys, int n, int column, int top,
                                                  int bottom, int& low, int& high) {
  const __m256i c = _mm256_set1_epi32(column), t = _mm256_set1_epi32(top), b = _mm256_set1_epi32(bottom);
  __m256i lows = _mm256_set1_epi32(low), highs = _mm256_set1_epi32(high);
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + j));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + j));
    const __m256i in = _mm256_and_si256(_mm256_cmpeq_epi32(x, c),
                                        _mm256_cmpeq_epi32(y, _mm256_min_epi32(b, _mm256_max_epi32(t, y))));
    const int mask = _mm256_movemask_epi8(in);
    if (mask != -1) {
      // The run ends inside these eight: fold the lanes before the first
      // one out of it and stop there.
      const int inLanes = __builtin_ctz(~static_cast<unsigned>(mask)) / 4;
      const __m256i before = _mm256_cmpgt_epi32(_mm256_set1_epi32(inLanes), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
      lows = _mm256_min_epi32(lows, _mm256_blendv_epi8(lows, y, before));
      highs = _mm256_max_epi32(highs, _mm256_blendv_epi8(highs, y, before));
      n = j + inLanes;
      j = n;
      break;
    }
    lows = _mm256_min_epi32(lows, y), highs = _mm256_max_epi32(highs, y);
  }
  // Folded in registers: lanes stored and read back one by one stall on
  // the store (the runs are short, tens of points a column).
  __m128i l = _mm_min_epi32(_mm256_castsi256_si128(lows), _mm256_extracti128_si256(lows, 1));
  __m128i h = _mm_max_epi32(_mm256_castsi256_si128(highs), _mm256_extracti128_si256(highs, 1));
  l = _mm_min_epi32(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(1, 0, 3, 2)));
  h = _mm_max_epi32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2)));
  l = _mm_min_epi32(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(2, 3, 0, 1)));
  h = _mm_max_epi32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(2, 3, 0, 1)));
  low = _mm_cvtsi128_si32(l), high = _mm_cvtsi128_si32(h);
  return j + ColumnRunScalar(xs + j, ys + j, n - j, column, top, bottom, low, high);
}

bool HasWideColumnRun() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#else
int ColumnRunWide(const int* xs, const int* ys, int n, int column, int top, int bottom, int& low, int& high) {
  return ColumnRunScalar(xs, ys, n, column, top, bottom, low, high);
}
bool HasWideColumnRun() { return false; }
#endif

// The bounds a side run compares with, as ints: x < left, x > right1,
// y < top, y > bottom1 (right1 and bottom1 the last column and row inside).
struct SideBounds {
  int left, right1, top, bottom1;
};

// The length of the run of points from the first beyond the left edge (or
// the right one), and whether all of them lie above the top (below the
// bottom); a point of the run keeps at least its side's edge.
int SideRunScalar(const int* xs, const int* ys, int n, bool left, const SideBounds& b, bool& above, bool& below) {
  int j = 0;
  for (; j < n && (left ? xs[j] < b.left : xs[j] > b.right1); ++j) {
    above = above && ys[j] < b.top;
    below = below && ys[j] > b.bottom1;
  }
  return j;
}

#if defined(__x86_64__) || defined(__i386__)
// Eight points at a time while all eight are beyond the side; the scalar
// form takes the eight where the run ends.
__attribute__((target("avx2"))) int SideRunWide(const int* xs, const int* ys, int n, bool left, const SideBounds& b,
                                                bool& above, bool& below) {
  const __m256i edge = _mm256_set1_epi32(left ? b.left : b.right1);
  const __m256i top = _mm256_set1_epi32(b.top), bottom = _mm256_set1_epi32(b.bottom1);
  __m256i allAbove = _mm256_set1_epi32(above ? -1 : 0), allBelow = _mm256_set1_epi32(below ? -1 : 0);
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + j));
    const __m256i beyond = left ? _mm256_cmpgt_epi32(edge, x) : _mm256_cmpgt_epi32(x, edge);
    if (_mm256_movemask_epi8(beyond) != -1) break;
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + j));
    allAbove = _mm256_and_si256(allAbove, _mm256_cmpgt_epi32(top, y));
    allBelow = _mm256_and_si256(allBelow, _mm256_cmpgt_epi32(y, bottom));
  }
  above = _mm256_movemask_epi8(allAbove) == -1, below = _mm256_movemask_epi8(allBelow) == -1;
  return j + SideRunScalar(xs + j, ys + j, n - j, left, b, above, below);
}
#else
int SideRunWide(const int* xs, const int* ys, int n, bool left, const SideBounds& b, bool& above, bool& below) {
  return SideRunScalar(xs, ys, n, left, b, above, below);
}
#endif

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

}  // namespace

void CPixelPath::AddAll(const int* xs, const int* ys, int n) {
  // The box's rows as ints, both ends in.
  const int top = static_cast<int>(std::max<long long>(m_top, INT_MIN));
  const int bottom = static_cast<int>(std::min<long long>(m_bottom - 1, INT_MAX));
  const bool wide = HasWideColumnRun();
  const SideBounds sides{ClampToInt(m_left), ClampToInt(m_right - 1), ClampToInt(m_top), ClampToInt(m_bottom - 1)};
  int i = 0;
  while (i < n) {
    if (m_outsideCount > 0 && (m_outsideEdges & 3) != 0) {
      // A run beyond the left or right edge (a graph zoomed far in): its
      // points only narrow the edges they share and move its last point.
      const bool left = (m_outsideEdges & 1) != 0;
      bool above = (m_outsideEdges & 4) != 0, below = (m_outsideEdges & 8) != 0;
      const int length = wide ? SideRunWide(xs + i, ys + i, n - i, left, sides, above, below)
                              : SideRunScalar(xs + i, ys + i, n - i, left, sides, above, below);
      if (length > 0) {
        m_outsideEdges = (left ? 1 : 2) | (above ? 4 : 0) | (below ? 8 : 0);
        m_outsideCount += length;
        i += length;
        m_outsideX = xs[i - 1], m_outsideY = ys[i - 1];
        continue;
      }
    }
    if (m_outsideCount == 0 && m_columnOpen && m_columnX >= m_left && m_columnX < m_right) {
      // The run in the open column, inside the box: only its low, high and
      // last Y change.
      const int length = wide ? ColumnRunWide(xs + i, ys + i, n - i, m_columnX, top, bottom, m_lowY, m_highY)
                              : ColumnRunScalar(xs + i, ys + i, n - i, m_columnX, top, bottom, m_lowY, m_highY);
      if (length > 0) {
        i += length;
        m_lastY = ys[i - 1];
        continue;
      }
    }
    AddAny(xs[i], ys[i]);
    ++i;
  }
}

bool CPixelPath::ExtendColumn(int x, int low, int high, int lastY) {
  if (m_outsideCount != 0 || !m_columnOpen || x != m_columnX || x < m_left || x >= m_right || low < m_top ||
      high >= m_bottom)
    return false;
  m_lowY = std::min(m_lowY, low), m_highY = std::max(m_highY, high), m_lastY = lastY;
  return true;
}

void CPixelPath::AddInside(int x, int y) {
  if (m_columnOpen && x == m_columnX) {
    m_lowY = std::min(m_lowY, y), m_highY = std::max(m_highY, y), m_lastY = y;
    return;
  }
  EndColumn();
  m_columnOpen = true;
  m_columnX = x, m_firstY = m_lowY = m_highY = m_lastY = y;
}

void CPixelPath::EndColumn() {
  if (!m_columnOpen) return;
  m_columnOpen = false;
  Keep(m_columnX, m_firstY);
  for (int y : {m_lowY, m_highY, m_lastY})
    if (y != m_ys.back()) Keep(m_columnX, y);
}

void CPixelPath::Keep(int x, int y) {
  m_xs.push_back(x);
  m_ys.push_back(y);
}

void CPixelPath::Finish() {
  if (m_outsideCount > 1) AddInside(m_outsideX, m_outsideY);
  m_outsideCount = 0;
  EndColumn();
}

void CPixelPath::KeepLast() {
  if (m_xs.size() < 2) return;
  m_xs.front() = m_xs.back(), m_ys.front() = m_ys.back();
  m_xs.resize(1), m_ys.resize(1);
}
