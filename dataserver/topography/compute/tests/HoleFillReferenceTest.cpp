// The hole fill against a plain pixel-by-pixel fill by the same rules (the
// hull by its chains and a breadth-first flood from the border, the pyramid
// one pixel and one weight at a time) on random maps of many shapes, the
// largest worked on in bands of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/HeightMapHoleFilling.h"
#include "dataserver/topography/compute/TopographyWorker.h"
#include "dataserver/topography/testing/SyntheticZStack.h"

namespace HoleFillReference {
namespace {

using Map = std::vector<std::vector<WORD>>;  // [row][column]
// Marks a hole that is to be filled. A 0, in contrast, means no height and stays as it is, so the
// two must be kept apart until the fill is done.
constexpr WORD kMarker = kHoleMarker;

bool Valid(WORD v) { return v != 0 && v != kMarker; }

// A line of samples: interior runs of 0 and markers between two valid
// samples are interpolated in 16.16; with `extend` the markers of an end
// run take the nearest valid sample (up to a 0).
void ReferenceLine(std::vector<WORD>& v, bool extend) {
  const int n = static_cast<int>(v.size());
  std::vector<int> valid;
  for (int i = 0; i < n; ++i)
    if (Valid(v[i])) valid.push_back(i);
  for (size_t k = 0; k + 1 < valid.size(); ++k) {
    const int l = valid[k], r = valid[k + 1];
    // The slope per sample in 1/65536 levels. Between 100 and 101 two samples apart it is 32768,
    // and the shift below cuts the middle value 100.5 down to 100; the tested fill has to truncate
    // in the same way.
    const int step = static_cast<int>(static_cast<long long>(v[r] - v[l]) * 65536 / (r - l));
    const int left = v[l];
    for (int i = l + 1; i < r; ++i) v[i] = static_cast<WORD>((left * 65536 + (i - l) * step) >> 16);
  }
  if (!extend || valid.empty()) return;
  // The copy stops at the first 0, so markers beyond a sample without height are not reached.
  for (int i = valid.front() - 1; i >= 0 && v[i] == kMarker; --i) v[i] = v[valid.front()];
  for (int i = valid.back() + 1; i < n && v[i] == kMarker; ++i) v[i] = v[valid.back()];
}

void ReferencePyramid(Map& m) {
  const int h = static_cast<int>(m.size()), w = static_cast<int>(m[0].size());
  // Ends the recursion: a map one pixel wide or high is strung into a single line, interpolated
  // and written back in the same order. Sizes are halved rounding up, so 5 x 7 goes to 3 x 4, 2 x
  // 2 and 1 x 1.
  if (w < 2 || h < 2) {
    std::vector<WORD> line;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) line.push_back(m[y][x]);
    ReferenceLine(line, true);
    for (int y = 0, i = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) m[y][x] = line[i++];
    return;
  }
  const int ch = (h + 1) / 2, cw = (w + 1) / 2;
  Map c(ch, std::vector<WORD>(cw));
  for (int i = 0; i < ch; ++i)
    for (int j = 0; j < cw; ++j) {
      unsigned sum = 0, n = 0;
      for (int y = 2 * i; y < std::min(h, 2 * i + 2); ++y)
        for (int x = 2 * j; x < std::min(w, 2 * j + 2); ++x)
          if (Valid(m[y][x])) sum += m[y][x], ++n;
      // The truncated mean of up to four heights. A block without any becomes a marker even if it
      // holds zeros, so the coarser levels fill it; the zeros of the finer map survive because
      // only markers are replaced there.
      c[i][j] = n ? static_cast<WORD>(sum / n) : kMarker;
    }
  // The coarse map must be complete before the fine one reads it, otherwise wide holes would find
  // no neighbours.
  ReferencePyramid(c);
  // the coarse neighbours of a fine index: k at 3/4 and k -+ 1 at 1/4, or k alone
  auto taps = [](int fine, int size, int index[2], unsigned weight[2]) {
    // Fine index 5 takes coarse 2 with weight 3 and coarse 3 with weight 1; fine 4 takes 2 and 1.
    // At index 0 the second neighbour would be -1, so coarse 0 gets the whole weight of 4.
    const int k = fine / 2, other = fine % 2 ? k + 1 : k - 1;
    index[0] = k, weight[0] = 4, index[1] = k, weight[1] = 0;
    if (other >= 0 && other < size) index[1] = other, weight[0] = 3, weight[1] = 1;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (m[y][x] != kMarker) continue;
      int iy[2], ix[2];
      unsigned wy[2], wx[2];
      taps(y, ch, iy, wy);
      taps(x, cw, ix, wx);
      unsigned sum = 0, weights = 0;
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
          const WORD v = c[iy[a]][ix[b]];
          if (!Valid(v)) continue;
          sum += wy[a] * wx[b] * v, weights += wy[a] * wx[b];
        }
      // Dividing by the weights actually used keeps missing neighbours from pulling the level
      // down. The lower bound 1 keeps a filled pixel from reading as no height; without any
      // neighbour the marker stays.
      if (weights) m[y][x] = static_cast<WORD>(std::clamp<unsigned>(sum / weights, 1, 4095));
    }
}

// Sets the markers outside the hull of the measured pixels to 0, so the pyramid fills only those
// on or inside it. Expects a map whose holes are all markers.
void ReferenceHull(Map& m) {
  const int h = static_cast<int>(m.size()), w = static_cast<int>(m[0].size());
  auto cross = [](const POINT& a, const POINT& b, const POINT& c) {
    return static_cast<long long>(b.x - a.x) * (c.y - a.y) - static_cast<long long>(b.y - a.y) * (c.x - a.x);
  };
  std::vector<POINT> left, right;
  for (int y = 0; y < h; ++y) {
    int first = -1, last = -1, count = 0;
    for (int x = 0; x < w; ++x)
      if (m[y][x] != kMarker) last = x, first = first < 0 ? x : first, ++count;
    // A row with fewer than two measured pixels adds no corner to the hull.
    if (count < 2) continue;
    const POINT l{first, y}, r{last, y};
    while (left.size() >= 2 && cross(left[left.size() - 2], left.back(), l) >= 0) left.pop_back();
    // Points that do not bulge outwards were dropped first: after (0, 0) and (5, 1) on the left
    // side, the point (0, 2) gives a cross product of 10 and removes (5, 1). Points on a straight
    // line go as well.
    left.push_back(l);
    while (right.size() >= 2 && cross(right[right.size() - 2], right.back(), r) <= 0) right.pop_back();
    right.push_back(r);
  }
  std::vector<POINT> outline(left);
  // The right chain is appended from bottom to top, which closes the two chains into one ring.
  outline.insert(outline.end(), right.rbegin(), right.rend());
  std::vector<WORD*> rows;
  for (auto& row : m) rows.push_back(row.data());
  auto draw = [&](WORD to, WORD from) {
    for (size_t i = 0; i < outline.size(); ++i) {
      const POINT a = outline[i], b = outline[(i + 1) % outline.size()];
      ReplaceAlongLine(rows.data(), a.x, b.x, a.y, b.y, to, from);
    }
  };
  // Turns the markers on the outline into a wall of zeros that the flood cannot enter; measured
  // pixels on it stay unchanged.
  draw(0, kMarker);
  std::deque<POINT> queue;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && m[y][x] == kMarker) m[y][x] = 0, queue.push_back({x, y});
  while (!queue.empty()) {
    const POINT p = queue.front();
    queue.pop_front();
    const POINT next[] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
    for (const POINT& q : next)
      if (q.x >= 0 && q.y >= 0 && q.x < w && q.y < h && m[q.y][q.x] == kMarker) m[q.y][q.x] = 0, queue.push_back(q);
  }
  // Opens the wall again so that the outline itself is filled. This relies on the map having held
  // no 0 before the hull was drawn: each 0 on the outline then stems from the wall.
  draw(kMarker, 0);
}

std::vector<int> ReferenceFill(const std::vector<int>& source, int w, int h) {
  Map m(h, std::vector<WORD>(w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m[y][x] = static_cast<WORD>(source[y * w + x]);
  if (h == 1) {
    // A single line has no hull: only gaps between two heights are interpolated, and holes at the
    // ends stay 0.
    ReferenceLine(m[0], false);
  } else {
    // The order matters: the holes become markers, the hull returns the outer ones to 0, the
    // pyramid fills the rest, and any marker left over ends as 0.
    for (auto& row : m)
      for (WORD& v : row) v = v ? v : kMarker;
    ReferenceHull(m);
    ReferencePyramid(m);
    for (auto& row : m)
      for (WORD& v : row) v = v == kMarker ? 0 : v;
  }
  std::vector<int> out;
  for (const auto& row : m) out.insert(out.end(), row.begin(), row.end());
  return out;
}

TEST(HoleFillReference, RandomMapsAreFilledAsThePlainFillDoes) {
  struct Shape {
    int w, h;
  } shapes[] = {{1, 1},   {2, 2},   {1, 17}, {23, 1},  {2, 9},   {9, 2},   {3, 3},   {5, 7},
                {16, 16}, {17, 15}, {33, 8}, {64, 48}, {65, 47}, {300, 3}, {3, 300}, {257, 129}, {1031, 517}};
  // A fixed seed gives the same maps in each run, so a failure can be repeated.
  std::mt19937 random(118);
  for (const Shape& shape : shapes)
    for (const double holes : {0.05, 0.3, 0.6, 0.9})
      for (const bool smooth : {true, false}) {
        std::uniform_real_distribution<double> unit(0, 1);
        std::uniform_int_distribution<int> level(1, 4095);
        // smooth maps with patches of holes, or noise with scattered ones
        const double cx = unit(random) * shape.w, cy = unit(random) * shape.h;
        std::vector<int> source(static_cast<size_t>(shape.w) * shape.h);
        for (int y = 0; y < shape.h; ++y)
          for (int x = 0; x < shape.w; ++x) {
            // Smooth maps get one diamond-shaped patch around (cx, cy), sized by the hole share,
            // and a few scattered holes; noise maps lose each pixel with the given probability.
            const bool hole = smooth ? (std::abs(x - cx) + std::abs(y - cy)) < holes * (shape.w + shape.h) / 3 ||
                                           unit(random) < holes / 4
                                     : unit(random) < holes;
            source[y * shape.w + x] = hole ? 0 : smooth ? std::min(4095, 1000 + 7 * x + 3 * y) : level(random);
          }
        CImageDataStore* input = MakeHeightMap(shape.w, shape.h, [&](int x, int y) {
          const int v = source[y * shape.w + x];
          return v ? double(v) : std::nan("");
        });
        // The start level 9 would show up in the comparison wherever the fill failed to write.
        CImageDataStore* output = MakeHeightMap(shape.w, shape.h, FlatSurface(9));
        ASSERT_TRUE(CTopographyWorker::FillHeightMapHoles(output, input));
        EXPECT_EQ(ReadPlane(output), ReferenceFill(source, shape.w, shape.h))
            << shape.w << " x " << shape.h << ", holes " << holes << (smooth ? ", smooth" : ", noise");
        input->Release();
        output->Release();
      }
}

TEST(HoleFillReference, ThePyramidAgreesBesideSamplesWithoutHeightAndOnWideLevels) {
  // maps with 0 (no height) inside, and levels beyond 4095 the pyramid must
  // still average and clamp as the weights give them
  std::mt19937 random(7);
  for (const int top : {4095, 65534})
    for (const int size : {6, 31, 130}) {
      std::uniform_int_distribution<int> level(1, top), kind(0, 9);
      Map map(size, std::vector<WORD>(size + 3));
      for (auto& row : map)
        for (WORD& v : row) {
          const int k = kind(random);
          // About three in ten samples become markers, two in ten 0 and the rest a level.
          v = k < 3 ? kMarker : k < 5 ? 0 : static_cast<WORD>(level(random));
        }
      Map expected = map;
      ReferencePyramid(expected);
      std::vector<WORD*> rows;
      for (auto& row : map) rows.push_back(row.data());
      // Calls the pyramid directly, without the hull step, so zeros can lie right beside markers.
      // The map is three columns wider than high, which would reveal swapped sizes.
      ASSERT_TRUE(FillHolesPyramid(rows.data(), size + 3, size));
      EXPECT_EQ(map, expected) << "levels up to " << top << ", " << size << " rows";
    }
}

}  // namespace
}  // namespace HoleFillReference
