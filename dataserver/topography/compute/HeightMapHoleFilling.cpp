#include "dataserver/topography/compute/HeightMapHoleFilling.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/TopographyWorker.h"

namespace {
inline bool IsValidLevel(WORD v) { return v != 0 && v != kHoleMarker; }

// A row table over a zero-filled CMultiDimArray of 16-bit elements.
struct PyramidLevel {
  CMultiDimArray array;
  bool Create(int rows, int columns) { return array.Create(sizeof(WORD), 2, rows, columns) != 0; }
  WORD** Rows() const { return static_cast<WORD**>(array.GetAccessRoot()); }
};

long long Cross(const POINT& a, const POINT& b, const POINT& c) {
  return static_cast<long long>(b.x - a.x) * (c.y - a.y) - static_cast<long long>(b.y - a.y) * (c.x - a.x);
}
}  // namespace

void InterpolateRuns(WORD* v, int count, int stride, bool zerosAreHoles, bool extendEnds) {
  auto at = [&](int i) -> WORD& { return v[static_cast<size_t>(i) * stride]; };
  auto isHole = [&](WORD w) { return w == kHoleMarker || (zerosAreHoles && w == 0); };
  int lastValid = -1;
  for (int i = 0; i < count; ++i) {
    if (isHole(at(i))) continue;
    if (at(i) == 0) {  // no height: neither source nor target
      lastValid = -1;
      continue;
    }
    if (lastValid < 0 && extendEnds)
      for (int k = i - 1; k >= 0 && at(k) == kHoleMarker; --k) at(k) = at(i);
    if (lastValid >= 0 && i - lastValid > 1) {
      const int left = at(lastValid), right = at(i), run = i - lastValid - 1;
      const int step = static_cast<int>(static_cast<long long>(right - left) * 65536 / (run + 1));
      for (int k = 1; k <= run; ++k) at(lastValid + k) = static_cast<WORD>((left * 65536 + k * step) >> 16);
    }
    lastValid = i;
  }
  if (extendEnds && lastValid >= 0)
    for (int k = lastValid + 1; k < count && at(k) == kHoleMarker; ++k) at(k) = at(lastValid);
}

void ReplaceAlongLine(WORD** lines, int x0, int x1, int y0, int y1, WORD newValue, WORD oldValue) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int x = x0, y = y0;
  auto put = [&] {
    if (lines[y][x] == oldValue) lines[y][x] = newValue;
  };
  if (dx >= dy) {
    int error = 2 * dy - dx;
    for (int i = 0; i <= dx; ++i) {
      put();
      if (error > 0) y += sy, error -= 2 * dx;
      error += 2 * dy, x += sx;
    }
  } else {
    int error = 2 * dx - dy;
    for (int i = 0; i <= dy; ++i) {
      put();
      if (error > 0) x += sx, error -= 2 * dy;
      error += 2 * dx, y += sy;
    }
  }
}

void FloodFillFrom(WORD** f, std::vector<POINT>& seeds, int x, int y, int width, int height, WORD fillValue,
                   WORD holeValue) {
  FillRegion(f, seeds, x, y, width + 2, height + 2, fillValue, holeValue);
}

void FillRegion(WORD** f, std::vector<POINT>& seeds, int x, int y, int columns, int rows, WORD fillValue,
                WORD holeValue) {
  const int right = columns - 1, bottom = rows - 1;
  seeds.clear();
  seeds.push_back(POINT{x, y});
  while (!seeds.empty()) {
    const POINT p = seeds.back();
    seeds.pop_back();
    WORD* row = f[p.y];
    if (row[p.x] != holeValue) continue;  // filled meanwhile
    int l = p.x, r = p.x;
    while (l > 0 && row[l - 1] == holeValue) --l;
    while (r < right && row[r + 1] == holeValue) ++r;
    std::fill(row + l, row + r + 1, fillValue);
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny > bottom) continue;
      const WORD* next = f[ny];
      for (int i = l; i <= r; ++i)
        if (next[i] == holeValue && (i == l || next[i - 1] != holeValue)) seeds.push_back(POINT{i, ny});
    }
  }
}

BOOL MarkOutsideConvexHull(WORD** lines, int width, int height, WORD fillValue, WORD holeValue) {
  try {
    std::vector<POINT> left, right;
    for (int y = 0; y < height; ++y) {
      // the first and the last sample that is no hole; fewer than two: no hull point
      const WORD* row = lines[y];
      int first = 0, last = width - 1;
      while (first < width && row[first] == holeValue) ++first;
      while (last > first && row[last] == holeValue) --last;
      if (last <= first) continue;
      const POINT l{first, y}, r{last, y};
      while (left.size() >= 2 && Cross(left[left.size() - 2], left.back(), l) >= 0) left.pop_back();
      left.push_back(l);
      while (right.size() >= 2 && Cross(right[right.size() - 2], right.back(), r) <= 0) right.pop_back();
      right.push_back(r);
    }
    std::vector<POINT> outline(left.begin(), left.end());
    outline.insert(outline.end(), right.rbegin(), right.rend());
    auto drawOutline = [&](WORD newValue, WORD oldValue) {
      for (size_t i = 0; i < outline.size(); ++i) {
        const POINT& a = outline[i];
        const POINT& b = outline[(i + 1) % outline.size()];
        ReplaceAlongLine(lines, a.x, b.x, a.y, b.y, newValue, oldValue);
      }
    };
    drawOutline(fillValue, holeValue);
    // A frame of fillValue round the map would stop every fill at the
    // border; filling in place within the map's bounds does the same
    // without copying the map twice.
    std::vector<POINT> seeds;
    seeds.reserve(static_cast<size_t>(width) + height);
    auto seed = [&](int x, int y) {
      if (lines[y][x] == holeValue) FillRegion(lines, seeds, x, y, width, height, fillValue, holeValue);
    };
    for (int x = 0; x < width; ++x) seed(x, 0), seed(x, height - 1);
    for (int y = 0; y < height; ++y) seed(0, y), seed(width - 1, y);
    drawOutline(holeValue, fillValue);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

namespace {
// The two coarse neighbours of a fine index and their weights (3:1, or 4:0
// where the second does not exist); the weights of a pixel sum to 16.
struct Taps {
  int index[2], weight[2];
};
Taps TapsOf(int fine, int coarseSize) {
  const int k = fine / 2;
  const int other = fine % 2 ? k + 1 : k - 1;
  return other >= 0 && other < coarseSize ? Taps{{k, other}, {3, 1}} : Taps{{k, k}, {4, 0}};
}

// One coarse row spread over the fine columns: for each fine column the
// 3:1 sum of its two coarse samples that have a height and their weight
// (of 4). Narrow when no such sample exceeds kHeightTopLevel: then every
// sum of a fine pixel (weights of 16) fits 16 bits.
struct SpreadRow {
  int coarseRow = -1;
  bool narrow = false;
  std::vector<WORD> sums;
  std::vector<BYTE> weights;
};

void Spread(const WORD* c, int cw, std::vector<WORD>& valid, SpreadRow& out) {
  unsigned bits = 0;
  for (int j = 0; j < cw; ++j) {
    const WORD v = c[j];
    valid[j] = IsValidLevel(v) ? v : 0;
    bits |= valid[j];
  }
  out.narrow = bits <= static_cast<unsigned>(kHeightTopLevel);  // no bit above the twelfth
  WORD* s = out.sums.data();
  BYTE* w = out.weights.data();
  const WORD* v = valid.data();
  auto has = [&](int j) { return static_cast<BYTE>(v[j] != 0); };
  // Both fine columns of a coarse one in the same step, so that the stores
  // pair up; at the ends the missing neighbour is the sample itself (4:0).
  // Sums are truncated to 16 bits when not narrow; such rows take the exact road.
  auto pair = [&](int j, int left, int right) {
    s[2 * j] = static_cast<WORD>(3 * v[j] + v[left]);
    s[2 * j + 1] = static_cast<WORD>(3 * v[j] + v[right]);
    w[2 * j] = static_cast<BYTE>(3 * has(j) + has(left));
    w[2 * j + 1] = static_cast<BYTE>(3 * has(j) + has(right));
  };
  pair(0, 0, std::min(1, cw - 1));
  for (int j = 1; j + 1 < cw; ++j) pair(j, j - 1, j + 1);
  if (cw > 1) pair(cw - 1, cw - 2, cw - 1);
}

// Coarse rows i0..i1-1 as the means of the valid samples of their blocks;
// true when a block holds a hole marker.
bool AverageDown(WORD** lines, int width, int height, WORD** c, int cw, int i0, int i1) {
  bool anyHole = false;
  for (int i = i0; i < i1; ++i) {
    // an odd last row or column averages its partial block
    const WORD* a = lines[2 * i];
    const WORD* b = 2 * i + 1 < height ? lines[2 * i + 1] : nullptr;
    WORD* out = c[i];
    const int full = b ? width / 2 : 0;
    // Whole blocks, without branches, so that the loop vectorises; sum / 3
    // by multiplying is exact below 131072, that is for levels below 32768.
    unsigned holes = 0, levels = 0;
    for (int j = 0; j < full; ++j) {
      const unsigned v0 = a[2 * j], v1 = a[2 * j + 1], v2 = b[2 * j], v3 = b[2 * j + 1];
      const unsigned u0 = IsValidLevel(v0), u1 = IsValidLevel(v1), u2 = IsValidLevel(v2), u3 = IsValidLevel(v3);
      const unsigned s0 = u0 * v0, s1 = u1 * v1, s2 = u2 * v2, s3 = u3 * v3;
      const unsigned sum = s0 + s1 + s2 + s3, n = u0 + u1 + u2 + u3;
      levels |= s0 | s1 | s2 | s3;
      holes |= (v0 == kHoleMarker) | (v1 == kHoleMarker) | (v2 == kHoleMarker) | (v3 == kHoleMarker);
      unsigned mean = n == 4 ? sum >> 2 : (sum * 43691u) >> 17;
      mean = n == 2 ? sum >> 1 : mean;
      mean = n == 1 ? sum : mean;
      out[j] = static_cast<WORD>(n == 0 ? kHoleMarker : mean);
    }
    if (levels & 0x8000)  // such levels divide by 3 exactly
      for (int j = 0; j < full; ++j) {
        unsigned sum = 0, n = 0;
        for (WORD w : {a[2 * j], a[2 * j + 1], b[2 * j], b[2 * j + 1]})
          if (IsValidLevel(w)) sum += w, ++n;
        if (n == 3) out[j] = static_cast<WORD>(sum / 3);
      }
    anyHole = anyHole || holes;
    for (int j = full; j < cw; ++j) {
      unsigned sum = 0, n = 0;
      auto add = [&](WORD v) {
        if (IsValidLevel(v)) sum += v, ++n;
        else if (v == kHoleMarker) anyHole = true;
      };
      const int x = 2 * j;
      add(a[x]);
      if (x + 1 < width) add(a[x + 1]);
      if (b) {
        add(b[x]);
        if (x + 1 < width) add(b[x + 1]);
      }
      out[j] = n == 4 ? static_cast<WORD>(sum >> 2) : n ? static_cast<WORD>(sum / n) : kHoleMarker;
    }
  }
  return anyHole;
}

// Back up, fine rows y0..y1-1. Each coarse row is spread over the fine
// columns once (three rows kept: a fine row pair uses its own coarse row
// and the ones above and below); a fine row then sums two spread rows 3:1.
// Every pixel is computed and only hole markers take the result, so the
// holes' pattern costs no branches. A pixel beside coarse hole markers
// would divide by its smaller weight afterwards (the coarse levels of this
// fill hold either no marker or nothing else); markers no coarse sample
// reaches become `unfilled`. False without memory.
bool InterpolateUp(WORD** lines, int width, WORD** c, int cw, int ch, int y0, int y1, WORD unfilled) {
  std::vector<Taps> columns;
  SpreadRow spread[3];
  std::vector<WORD> valid;
  try {
    columns.resize(static_cast<size_t>(width));
    valid.resize(static_cast<size_t>(cw));
    for (SpreadRow& r : spread) r.sums.resize(2 * static_cast<size_t>(cw)), r.weights.resize(2 * static_cast<size_t>(cw));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int x = 0; x < width; ++x) columns[x] = TapsOf(x, cw);
  auto spreadOf = [&](int k) -> const SpreadRow& {
    SpreadRow& r = spread[k % 3];
    if (r.coarseRow != k) Spread(c[k], cw, valid, r), r.coarseRow = k;
    return r;
  };
  // one pixel as the weights give it
  auto exact = [&](int x, const WORD* near, const WORD* far, const Taps& ty) -> WORD {
    const Taps& tx = columns[x];
    const WORD v[4] = {near[tx.index[0]], near[tx.index[1]], far[tx.index[0]], far[tx.index[1]]};
    const unsigned w[4] = {unsigned(ty.weight[0] * tx.weight[0]), unsigned(ty.weight[0] * tx.weight[1]),
                           unsigned(ty.weight[1] * tx.weight[0]), unsigned(ty.weight[1] * tx.weight[1])};
    unsigned sum = 0, weights = 0;
    for (int k = 0; k < 4; ++k) {
      const unsigned used = IsValidLevel(v[k]) ? w[k] : 0;
      sum += used * v[k], weights += used;
    }
    if (weights == 16) return static_cast<WORD>(std::clamp<unsigned>(sum >> 4, 1, kHeightTopLevel));
    if (weights) return static_cast<WORD>(std::clamp<unsigned>(sum / weights, 1, kHeightTopLevel));
    return unfilled;
  };
  constexpr int kChunk = 256;
  for (int y = y0; y < y1; ++y) {
    const Taps ty = TapsOf(y, ch);
    const WORD* nearRow = c[ty.index[0]];
    const WORD* farRow = c[ty.index[1]];
    const SpreadRow& nearSpread = spreadOf(ty.index[0]);
    const SpreadRow& farSpread = spreadOf(ty.index[1]);
    WORD* row = lines[y];
    if (!nearSpread.narrow || !farSpread.narrow) {
      for (int x = 0; x < width; ++x)
        if (row[x] == kHoleMarker) row[x] = exact(x, nearRow, farRow, ty);
      continue;
    }
    const unsigned a = static_cast<unsigned>(ty.weight[0]), b = static_cast<unsigned>(ty.weight[1]);
    const WORD* ns = nearSpread.sums.data();
    const WORD* fs = farSpread.sums.data();
    const BYTE* nw = nearSpread.weights.data();
    const BYTE* fw = farSpread.weights.data();
    for (int x0 = 0; x0 < width; x0 += kChunk) {
      const int x1 = std::min(width, x0 + kChunk);
      unsigned partial = 0;
      for (int x = x0; x < x1; ++x) {
        // with weights of 16 the mean of levels 1..4095 stays in 1..4095
        const WORD filled = static_cast<WORD>(static_cast<WORD>(a * ns[x] + b * fs[x]) >> 4);
        const BYTE weight = static_cast<BYTE>(a * nw[x] + b * fw[x]);
        const WORD r = row[x];
        const bool hole = r == kHoleMarker;
        row[x] = hole && weight == 16 ? filled : hole && weight == 0 ? unfilled : r;
        partial |= hole & (weight != 16) & (weight != 0);
      }
      if (partial)
        for (int x = x0; x < x1; ++x)
          if (row[x] == kHoleMarker) row[x] = exact(x, nearRow, farRow, ty);
    }
  }
  return true;
}

// The pyramid fill of one level; the hole markers it cannot fill become
// `unfilled` (the coarser levels keep their markers).
BOOL FillLevel(WORD** lines, int width, int height, WORD unfilled) {
  if (width < 2 || height < 2) {
    if (height == 1) {
      InterpolateRuns(lines[0], width, 1, true, true);
    } else {  // a single column: its samples lie in separate rows
      std::vector<WORD> column(static_cast<size_t>(height));
      for (int k = 0; k < height; ++k) column[k] = lines[k][0];
      InterpolateRuns(column.data(), height, 1, true, true);
      for (int k = 0; k < height; ++k) lines[k][0] = column[k];
    }
    if (unfilled != kHoleMarker)
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) lines[y][x] = lines[y][x] == kHoleMarker ? unfilled : lines[y][x];
    return TRUE;
  }
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  PyramidLevel coarse;
  if (!coarse.Create(ch, cw)) return FALSE;
  WORD** c = coarse.Rows();
  // large levels in bands of rows on a few threads
  const int downBands = BandCount(static_cast<long long>(width) * height, ch);
  bool holes[8] = {};
  ForEachBand(downBands, ch, [&](int band, int i0, int i1) { holes[band] = AverageDown(lines, width, height, c, cw, i0, i1); });
  if (std::none_of(holes, holes + downBands, [](bool h) { return h; })) return TRUE;
  if (!FillLevel(c, cw, ch, kHoleMarker)) return FALSE;
  const int upBands = BandCount(static_cast<long long>(width) * height, height);
  bool done[8] = {};
  ForEachBand(upBands, height,
              [&](int band, int y0, int y1) { done[band] = InterpolateUp(lines, width, c, cw, ch, y0, y1, unfilled); });
  return std::all_of(done, done + upBands, [](bool d) { return d; }) ? TRUE : FALSE;
}
}  // namespace

BOOL FillHolesPyramid(WORD** lines, int width, int height) { return FillLevel(lines, width, height, kHoleMarker); }

BOOL CTopographyWorker::FillHeightMapHoles(CImageDataStore* outputMap, CImageDataStore* sourceMap) {
  CHeightMapLines output, source;
  if (!source.Open(sourceMap, FALSE) || !output.Open(outputMap, TRUE)) return FALSE;
  const int width = std::min(source.Samples(), output.Samples()), height = std::min(source.Lines(), output.Lines());
  if (height == 1) {
    std::copy(source.Row(0), source.Row(0) + width, output.Row(0));
    InterpolateRuns(output.Row(0), width, 1, true, false);
    return TRUE;
  }
  ForEachBand(BandCount(static_cast<long long>(width) * height, height), height, [&](int, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const WORD* in = source.Row(y);
      WORD* out = output.Row(y);
      for (int x = 0; x < width; ++x) out[x] = in[x] ? in[x] : kHoleMarker;
    }
  });
  if (!MarkOutsideConvexHull(output.Rows(), width, height, 0, kHoleMarker)) return FALSE;
  // the markers the pyramid cannot reach become 0 as it writes back
  return FillLevel(output.Rows(), width, height, 0);
}
